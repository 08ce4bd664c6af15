#pragma once
// Reading the bytes of a picture's file, refusing before reading anything
// that cannot be one: not a plain file, or longer than a picture's text.
// The window's form of core/PlainFile.h.
#include <QByteArray>
#include <QString>

namespace picturefile {

struct Bytes {
  enum class Failure { None, Open, Read };
  QByteArray bytes;
  Failure failure = Failure::None;
  QString why;  // "it is a folder, not a file"; empty when read
};

// plainfile::read.
Bytes read(const QString& path, qint64 maxBytes);

// plainfile::tooLong.
QString tooLong(qint64 size, qint64 maxBytes);

}  // namespace picturefile
