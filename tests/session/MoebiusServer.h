#pragma once
// The real collaboration server of the peer editor, started for a test or
// a benchmark from its script beside the project (../shared), on a free
// port of 127.0.0.1, and a small node client of the tests' own (peer.js)
// that speaks to it. Header-only: the tests and the benchmarks share it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

#ifndef GLYPHMILL_MOEBIUS_SERVER
#error "GLYPHMILL_MOEBIUS_SERVER names the folder of the server's start.sh"
#endif
#ifndef GLYPHMILL_SESSION_PEER
#error "GLYPHMILL_SESSION_PEER names the tests' node client"
#endif

class MoebiusServer {
 public:
  static bool haveNode() { return !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty(); }
  // Whether the server's folder was found when the tests were configured.
  static bool found() { return QFile::exists(QStringLiteral(GLYPHMILL_MOEBIUS_SERVER "/start.sh")); }
  // Where start.sh installs the server's npm packages, ws among them.
  static QString modules() {
    const QByteArray set = qgetenv("MOEBIUS_MODULES");
    return (set.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/moebius-server") : QString::fromLocal8Bit(set)) +
           QStringLiteral("/node_modules");
  }

  ~MoebiusServer() { stop(); }

  // Starts the server on the picture file's bytes (name gives the form, and
  // the session's path); empty when it accepts connections, else why not.
  QString start(const QByteArray& picture, const QString& password, const QString& name = QStringLiteral("art.ans")) {
    if (!dir_.isValid()) return QStringLiteral("no scratch folder");
    file_ = dir_.filePath(name);
    QFile f(file_);
    if (!f.open(QIODevice::WriteOnly) || f.write(picture) != picture.size()) return QStringLiteral("cannot write the picture");
    f.close();
    {
      QTcpServer probe;
      if (!probe.listen(QHostAddress::LocalHost, 0)) return QStringLiteral("no free port");
      port_ = probe.serverPort();
    }
    process_ = std::make_unique<QProcess>();
    process_->setWorkingDirectory(dir_.path());  // its hourly backups go there
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(QStringLiteral("bash"), {QStringLiteral(GLYPHMILL_MOEBIUS_SERVER) + QStringLiteral("/start.sh"),
                                             QString::number(port_), password, file_});
    // The first start installs the server's npm packages.
    const bool up = QTest::qWaitFor(
        [&] {
          output_ += process_->readAll();
          return output_.contains(": started") || process_->state() == QProcess::NotRunning;
        },
        240000);
    if (!up || !output_.contains(": started"))
      return QStringLiteral("the server did not start: ") + QString::fromLocal8Bit(output_);
    return {};
  }

  quint16 port() const { return port_; }
  QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
  QString url() const { return QStringLiteral("ws://127.0.0.1:%1/").arg(port_); }

  // The server gone at once, as a crash or a pulled cable leaves it.
  void kill() {
    if (!process_) return;
    process_->kill();
    process_->waitForFinished(5000);
  }
  void stop() {
    if (!process_ || process_->state() == QProcess::NotRunning) return;
    process_->terminate();
    if (!process_->waitForFinished(5000)) kill();
  }

 private:
  QTemporaryDir dir_;
  QString file_;
  quint16 port_ = 0;
  std::unique_ptr<QProcess> process_;
  QByteArray output_;
};

// The tests' node client: sends what it is given (its id put in), prints
// what it receives, and holds the document as it knows it.
class NodePeer {
 public:
  ~NodePeer() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(3000);
    }
  }

  bool start(const QString& url) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NODE_PATH"), MoebiusServer::modules());
    process_.setProcessEnvironment(env);
    process_.start(QStringLiteral("node"), {QStringLiteral(GLYPHMILL_SESSION_PEER), url});
    return process_.waitForStarted(5000);
  }

  void send(const QJsonObject& message) {
    process_.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
  }
  void join(const QString& nick, const QString& password) {
    send({{"type", 0}, {"data", QJsonObject{{"nick", nick}, {"group", "node"}, {"pass", password}}}});
  }
  void draw(int x, int y, int code, int fg, int bg) {
    send({{"type", 9},
          {"data", QJsonObject{{"x", x}, {"y", y}, {"block", QJsonObject{{"code", code}, {"fg", fg}, {"bg", bg}}}}}});
  }

  void burst(int cells) { process_.write("burst " + QByteArray::number(cells) + '\n'); }

  // The next message received of this type (-1 for any), waiting up to ms.
  std::optional<QJsonObject> next(int type, int ms = 5000) {
    std::optional<QJsonObject> found;
    (void)QTest::qWaitFor(
        [&] {
          take();
          for (std::size_t i = 0; i < lines_.size(); ++i) {
            const QJsonObject o = lines_[i];
            if (o.contains("type") && (type < 0 || o.value("type").toInt() == type)) {
              found = o;
              lines_.erase(lines_.begin() + std::ptrdiff_t(i));
              return true;
            }
          }
          return false;
        },
        ms);
    return found;
  }
  // The document as this client holds it: columns, rows, data [[code, fg, bg]...].
  std::optional<QJsonObject> dump(int ms = 5000) {
    process_.write("dump\n");
    std::optional<QJsonObject> found;
    (void)QTest::qWaitFor(
        [&] {
          take();
          for (std::size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i].contains("dump")) {
              found = lines_[i].value("dump").toObject();
              lines_.erase(lines_.begin() + std::ptrdiff_t(i));
              return true;
            }
          return false;
        },
        ms);
    return found;
  }
  void forget() {
    take();
    lines_.clear();
  }

 private:
  void take() {
    pending_ += process_.readAllStandardOutput();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
      const QByteArray line = pending_.left(end);
      pending_.remove(0, end + 1);
      const QJsonDocument d = QJsonDocument::fromJson(line);
      if (d.isObject()) lines_.push_back(d.object());
    }
  }

  QProcess process_;
  QByteArray pending_;
  std::vector<QJsonObject> lines_;
};
