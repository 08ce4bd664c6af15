// Drawing together through the real collaboration server on 127.0.0.1:
// another client's cells shown, a large document joined, a stroke of the
// user's reaching another client.
#include "../tests/session/MoebiusServer.h"
#include "core/ColourWrite.h"
#include "core/Picture.h"
#include "session/Client.h"
#include "session/PictureLink.h"
#include "session/SessionDoc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

namespace {

constexpr char kPassword[] = "bench";

// A coloured picture of random cells and colours, as ANSI art: the worst
// case for the document's runs.
QByteArray randomArt(int rows, int cols) {
  CellGrid g(rows, cols);
  g.setLook(colour::Look{});
  std::mt19937 random(7);
  for (std::size_t i = 0; i < g.cellCount(); ++i) {
    g.setAtIndex(i, CellChar(std::uint8_t(32 + random() % 95)));
    g.setAttributeAtIndex(i, std::uint8_t(random() % 128));
  }
  const colour::Written w = colour::writeArt(g, colour::ArtForm::Ansi, nullptr, {"bench", "", "", "20270101"});
  return w.bytes ? QByteArray::fromStdString(*w.bytes) : QByteArray();
}

// The one server of a benchmark run, on a 160 by 1,000 coloured picture.
MoebiusServer* server() {
  static std::unique_ptr<MoebiusServer> s;
  static QString why;
  if (!s && why.isEmpty()) {
    s = std::make_unique<MoebiusServer>();
    why = s->start(randomArt(1000, 160), kPassword);
    if (!why.isEmpty()) s.reset();
  }
  return s.get();
}

// Runs the event loop until pred holds, waking on each event: a test's
// wait sleeps between its looks, which would add to the figures.
bool waitUntil(const std::function<bool()>& pred, int ms) {
  QElapsedTimer t;
  t.start();
  QTimer wake;
  wake.start(ms);
  while (!pred()) {
    if (t.elapsed() >= ms) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// A session of this program's without its window.
struct Session {
  session::Client client;
  Picture picture;
  std::unique_ptr<session::PictureLink> link;

  Session() {
    QObject::connect(&client, &session::Client::joined, [this](const session::Joined& j) {
      std::optional<session::DocPicture> d = session::toPicture(j.doc);
      if (!d) return;
      picture.open(std::move(d->grid), "", fileform::Form{}, std::move(d->record), false, false, {}, "Join");
      link = std::make_unique<session::PictureLink>(picture, client);
    });
  }
  bool join(const QString& nick) {
    session::JoinRequest r;
    r.address = *session::Address::parse(server()->address());
    r.nick = nick;
    r.password = kPassword;
    client.join(r);
    return waitUntil([&] { return link != nullptr || client.state() != session::Client::State::Connecting; }, 10000) &&
           link != nullptr;
  }
};

// Counts the cells the picture tells of, and when the last came.
struct Shown : PictureObserver {
  std::size_t cells = 0;
  qint64 lastNs = 0;
  QElapsedTimer* clock = nullptr;
  void cellChanged(int, int) override {
    ++cells;
    lastNs = clock->nsecsElapsed();
  }
  void pictureReset() override {}
};

// work_ms: 10,000 cells of another client's shown (read, in the picture,
// its observers told) as they would be were they all to arrive at once:
// each is shown before the next is read, so no cell waits longer.
// span_ms: from the first of them arriving through the real server to the
// last shown, the other (node) sending them all at once: the sender's and
// the server's pace.
void BM_Session_OthersCellsShown(benchmark::State& state) {
  if (!MoebiusServer::haveNode() || !server()) {
    state.SkipWithError("no node, or the server did not start");
    return;
  }
  constexpr int kCells = 10000;
  Session me;
  if (!me.join("me")) {
    state.SkipWithError("could not join");
    return;
  }
  NodePeer other;
  other.start(server()->url());
  other.join("other", kPassword);
  if (!other.next(0, 10000)) {
    state.SkipWithError("the node client could not join");
    return;
  }
  std::vector<double> spans, applied;
  for (auto _ : state) {
    QElapsedTimer clock;
    Shown shown;
    shown.clock = &clock;
    qint64 firstNs = -1;
    const auto first = QObject::connect(&me.client, &session::Client::drew, [&] {
      if (firstNs < 0) firstNs = clock.nsecsElapsed();
    });
    me.picture.addObserver(&shown);
    clock.start();
    other.burst(kCells);
    const bool all = waitUntil([&] { return shown.cells >= std::size_t(kCells); }, 20000);
    me.picture.removeObserver(&shown);
    QObject::disconnect(first);
    if (!all) {
      state.SkipWithError("the cells did not all come");
      return;
    }
    const double span = double(shown.lastNs - firstNs) / 1e6;
    state.SetIterationTime(span / 1e3);
    spans.push_back(span);
    // The showing alone: the same 10,000 frames as they come in, read and
    // applied, with no network between.
    std::vector<QString> frames;
    frames.reserve(kCells);
    for (int i = 0; i < kCells; ++i)
      frames.push_back(QString::fromUtf8(session::write::draw(9, i % 160, i / 160, {std::uint8_t(65 + i % 26), std::uint8_t(i % 16), std::uint8_t(i % 8)})));
    shown.cells = 0;
    me.picture.addObserver(&shown);
    QElapsedTimer work;
    work.start();
    for (const QString& f : frames) {
      const session::Read r = session::read(f.toUtf8());
      emit me.client.drew(r.message->id, r.message->x, r.message->y, r.message->block);
    }
    const double workMs = double(work.nsecsElapsed()) / 1e6;
    me.picture.removeObserver(&shown);
    if (shown.cells != std::size_t(kCells)) {
      state.SkipWithError("the frames were not all shown");
      return;
    }
    applied.push_back(workMs);
  }
  std::sort(spans.begin(), spans.end());
  std::sort(applied.begin(), applied.end());
  state.counters["span_ms"] = spans[spans.size() / 2];
  state.counters["work_ms"] = applied[applied.size() / 2];
}
BENCHMARK(BM_Session_OthersCellsShown)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// join_ms: from asking to join the 160 by 1,000 coloured document to the
// picture holding it and linked to the session.
void BM_Session_Join160x1000(benchmark::State& state) {
  if (!MoebiusServer::haveNode() || !server()) {
    state.SkipWithError("no node, or the server did not start");
    return;
  }
  std::vector<double> joins;
  for (auto _ : state) {
    Session s;
    QElapsedTimer t;
    t.start();
    if (!s.join("joiner")) {
      state.SkipWithError("could not join");
      return;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    state.SetIterationTime(ms / 1e3);
    joins.push_back(ms);
    if (s.picture.rows() != 1000 || s.picture.cols() != 160) {
      state.SkipWithError("the document joined is not 160 by 1,000");
      return;
    }
  }
  std::sort(joins.begin(), joins.end());
  state.counters["join_ms"] = joins[joins.size() / 2];
}
BENCHMARK(BM_Session_Join160x1000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// stroke_ms: a stroke of 20 cells drawn in one session, from its first
// cell written to its last in another session's picture, through the
// server (both sessions in this one process, as its clock is one).
void BM_Session_StrokeReachesAnother(benchmark::State& state) {
  if (!MoebiusServer::haveNode() || !server()) {
    state.SkipWithError("no node, or the server did not start");
    return;
  }
  Session a, b;
  if (!a.join("a") || !b.join("b")) {
    state.SkipWithError("could not join");
    return;
  }
  std::vector<double> strokes;
  int round = 0;
  for (auto _ : state) {
    ++round;
    const CellChar code(std::uint8_t(33 + round % 90));
    const int row = 1 + round % 1000;
    QElapsedTimer t;
    t.start();
    a.picture.beginStep();
    for (int c = 1; c <= 20; ++c) a.picture.setCell(row, c, code, std::uint8_t(round % 128));
    a.picture.endStep();
    if (!waitUntil([&] { return b.picture.at(row, 20) == code; }, 5000)) {
      state.SkipWithError("the stroke did not arrive");
      return;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    state.SetIterationTime(ms / 1e3);
    strokes.push_back(ms);
  }
  std::sort(strokes.begin(), strokes.end());
  state.counters["stroke_ms"] = strokes[strokes.size() / 2];
  state.counters["worst_ms"] = strokes.back();
}
BENCHMARK(BM_Session_StrokeReachesAnother)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// This program's share of a join: the server's welcome read, its document
// made a picture and linked, with no network.
void BM_Session_JoinWork160x1000(benchmark::State& state) {
  CellGrid g(1000, 160);
  g.setLook(colour::Look{});
  std::mt19937 random(7);
  for (std::size_t i = 0; i < g.cellCount(); ++i) {
    g.setAtIndex(i, CellChar(std::uint8_t(32 + random() % 95)));
    g.setAttributeAtIndex(i, std::uint8_t(random() % 128));
  }
  const QByteArray frame = session::write::connected(1, session::toDoc(g, nullptr));
  double readMs = 0, pictureMs = 0, openMs = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    session::Read r = session::read(frame);
    readMs += double(t.nsecsElapsed()) / 1e6;
    t.restart();
    std::optional<session::DocPicture> d = session::toPicture(*r.message->doc);
    pictureMs += double(t.nsecsElapsed()) / 1e6;
    t.restart();
    Picture p;
    p.open(std::move(d->grid), "", fileform::Form{}, std::move(d->record));
    session::Client c;
    session::PictureLink link(p, c);
    openMs += double(t.nsecsElapsed()) / 1e6;
  }
  const double n = double(state.iterations());
  state.counters["read_ms"] = readMs / n;
  state.counters["picture_ms"] = pictureMs / n;
  state.counters["open_ms"] = openMs / n;
  state.counters["frame_MB"] = double(frame.size()) / (1 << 20);
}
BENCHMARK(BM_Session_JoinWork160x1000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
