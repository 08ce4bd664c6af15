#include "files/PictureFile.h"

#include "files/PlainFile.h"

#include <QFile>
#include <QLocale>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace picturefile {
namespace {

// What a path is, when it is not a file that can hold a picture.
QString notAFile(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("it is a folder, not a file");
  if (S_ISFIFO(mode)) return QStringLiteral("it is a pipe, not a file");
  if (S_ISSOCK(mode)) return QStringLiteral("it is a socket, not a file");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("it is a device, not a file");
  return QStringLiteral("it is not a plain file");
}

}  // namespace

QString tooLong(qint64 size, qint64 maxBytes) {
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::DefaultNumberOptions);  // digits in groups of three
  return QStringLiteral("it is %1 bytes long, and the largest picture takes at most %2 bytes")
      .arg(c.toString(size), c.toString(maxBytes));
}

Bytes read(const QString& path, qint64 maxBytes) {
  Bytes out;
  auto refuse = [&](Bytes::Failure f, const QString& why) {
    out.failure = f;
    out.why = why;
    out.bytes.clear();
    return out;
  };
  const auto tooLarge = [&](qint64 size) { return refuse(Bytes::Failure::Open, tooLong(size, maxBytes)); };
  const plainfile::Opened opened = plainfile::open(QFile::encodeName(path).constData(), maxBytes);
  switch (opened.refusal) {
    case plainfile::Opened::Refusal::None:
      break;
    case plainfile::Opened::Refusal::Open:
      return refuse(Bytes::Failure::Open, QString::fromLocal8Bit(std::strerror(opened.error)));
    case plainfile::Opened::Refusal::NotPlain:
      return refuse(Bytes::Failure::Open, notAFile(opened.info.st_mode));
    case plainfile::Opened::Refusal::TooLarge:
      return tooLarge(opened.info.st_size);
  }
  QFile file;
  if (!file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(opened.fd);
    return refuse(Bytes::Failure::Open, file.errorString());
  }
  // A file growing while it is read is still read no further than a picture can go.
  out.bytes = file.read(maxBytes + 1);
  if (file.error() != QFileDevice::NoError) return refuse(Bytes::Failure::Read, file.errorString());
  if (out.bytes.size() > maxBytes) return tooLarge(out.bytes.size());
  return out;
}

}  // namespace picturefile
