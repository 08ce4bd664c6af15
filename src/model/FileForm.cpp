/*
 * Puts Qt types around the plain byte and string functions for file forms, and guesses a form from
 * a file's bytes. fromFile and toFile only convert containers around readBytes and fileBytes, so
 * reading and writing rules belong there. guess settles encoding and line end separately, and
 * whatever it finds no sign of keeps Form's default.
 */
#include "model/FileForm.h"

#include "model/Utf8.h"

namespace fileform {
namespace {

// Whether bytes with LF line ends are text: a binary file (a program, an
// image) has NULs, or control codes in most of its bytes.
bool isText(QByteArrayView bytes) {
  qsizetype controls = 0;
  qsizetype lines = 0;
  for (const char ch : bytes) {
    const auto b = std::uint8_t(ch);
    if (b == 0) return false;
    if (b == '\n') ++lines;
    else if ((b < 0x20 && b != '\t') || b == 0x7F) ++controls;
  }
  // Line feeds are left out of both counts: 10 bytes with 2 of them pass with up to 4 control
  // codes, as 8 <= 8.
  return 2 * controls <= bytes.size() - lines;
}

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

QByteArray lineEnd(Form form) { return form.lineEnd == LineEnd::Lf ? QByteArray("\n") : QByteArray("\r\n"); }

QString shortName(Form form) {
  return QStringLiteral("%1, %2")
      .arg(form.encoding == Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("CP437"),
           form.lineEnd == LineEnd::Lf ? QStringLiteral("LF") : QStringLiteral("CR LF"));
}

QString description(Form form) {
  return QStringLiteral("%1 text with %2 line ends")
      .arg(form.encoding == Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Code page 437"),
           form.lineEnd == LineEnd::Lf ? QStringLiteral("LF") : QStringLiteral("CR LF"));
}

Form guess(QByteArrayView bytes) {
  Form form;
  if (utf8::isWideText(bytes)) form.encoding = Encoding::Utf8;
  // One CR LF anywhere is enough to keep the default: "a\nb" is taken as LF, "a\nb\r\n" is not.
  // isText guards against a binary file that merely contains the byte 10.
  if (bytes.contains('\n') && !bytes.contains("\r\n") && isText(bytes)) form.lineEnd = LineEnd::Lf;
  return form;
}

Read fromFile(QByteArrayView bytes, Form form) {
  return readBytes(std::string_view(bytes.data(), std::size_t(bytes.size())), form);
}

QByteArray toFile(const CellGrid& grid, Form form) {
  const std::string bytes = fileBytes(grid, form);
  // Copies the bytes out of the local string; giving the size keeps any NUL among them.
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString unheldMessage(Unheld unheld, Form form) { return fromUtf8(unheldText(unheld, form)); }

QString readMessage(const Read& read) { return fromUtf8(readText(read)); }

}  // namespace fileform
