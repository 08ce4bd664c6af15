#pragma once
// Reading the bytes of a picture's file, refusing before reading anything
// that cannot be one: not a plain file, or longer than a picture's text.
#include <QByteArray>
#include <QString>

namespace picturefile {

struct Bytes {
  enum class Failure { None, Open, Read };
  QByteArray bytes;
  Failure failure = Failure::None;
  QString why;  // "it is a folder, not a file"; empty when read
};

// The file's bytes, if it is a plain file of at most maxBytes bytes.
Bytes read(const QString& path, qint64 maxBytes);

// Why a file of size bytes is refused: "it is 20,000,000 bytes long, and
// the largest picture takes at most 16,842,750 bytes".
QString tooLong(qint64 size, qint64 maxBytes);

}  // namespace picturefile
