/*
 * Carries paths, bytes and messages between Qt's types and the plain file reader's.
 */
#include "files/PictureFile.h"

#include "files/PlainFile.h"

#include <QFile>

namespace picturefile {

QString tooLong(qint64 size, qint64 maxBytes) { return QString::fromStdString(plainfile::tooLong(size, maxBytes)); }

Bytes read(const QString& path, qint64 maxBytes) {
  const plainfile::Bytes in = plainfile::read(QFile::encodeName(path).constData(), maxBytes);
  Bytes out;
  out.bytes = QByteArray(in.bytes.data(), qsizetype(in.bytes.size()));
  // The cast goes by number, so both Failure enums must list their values in the same order.
  out.failure = Bytes::Failure(int(in.failure));
  out.why = QString::fromStdString(in.why);
  return out;
}

}  // namespace picturefile
