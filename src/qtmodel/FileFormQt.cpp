/*
 * Gives the window Qt types over the file reading and writing of core/FileForm.h. Bytes go in as
 * views without a copy, results come back as QByteArray or QString, and the form names are put
 * together here.
 */
#include "qtmodel/FileFormQt.h"

#include "qtmodel/Utf8.h"

namespace fileform {
namespace {

// The length is passed along, so a zero byte does not end the text early.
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

// The string_view argument picks the core's guess, not this overload again.
Form guess(QByteArrayView bytes) { return guess(std::string_view(bytes.data(), std::size_t(bytes.size()))); }

Read fromFile(QByteArrayView bytes, Form form) {
  return readBytes(std::string_view(bytes.data(), std::size_t(bytes.size())), form);
}

// The bytes are copied into the QByteArray, as the string ends with this function.
QByteArray toFile(const CellGrid& grid, Form form) {
  const std::string bytes = fileBytes(grid, form);
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString unheldMessage(Unheld unheld, Form form) { return fromUtf8(unheldText(unheld, form)); }

QString readMessage(const Read& read) { return fromUtf8(readText(read)); }

}  // namespace fileform
