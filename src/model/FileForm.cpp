#include "model/FileForm.h"

#include "model/Utf8.h"

namespace fileform {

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

Form guess(const QByteArray& bytes) {
  Form form;
  if (utf8::isGlyphText(bytes)) form.encoding = Encoding::Utf8;
  if (bytes.contains('\n') && !bytes.contains("\r\n")) form.lineEnd = LineEnd::Lf;
  return form;
}

Read fromFile(QByteArray bytes, Form form) {
  Read read;
  if (form.encoding == Encoding::Utf8) {
    utf8::Decoded d = utf8::toText(bytes);
    read.text = std::move(d.text);
    read.unmapped = d.unmapped;
  } else if (form.lineEnd == LineEnd::Lf) {
    read.text = std::move(bytes);
    read.text.replace('\n', "\r\n");
  } else {
    read.text = std::move(bytes);
  }
  // The line end that save adds is not a row of the picture.
  if (read.text.endsWith("\r\n")) read.text.chop(2);
  return read;
}

QByteArray toFile(const QByteArray& text, Form form) {
  const QByteArray end = lineEnd(form);
  if (form.encoding == Encoding::Utf8) return utf8::fromText(text, end, 0, true);
  if (form.lineEnd == LineEnd::Lf) {
    QByteArray out = text;
    out.replace("\r\n", "\n");
    return out + end;
  }
  return text + end;
}

QString unmappedMessage(std::int64_t count) {
  return count == 1 ? QStringLiteral("1 character has no code page 437 glyph and became ?")
                    : QStringLiteral("%1 characters have no code page 437 glyph and became ?").arg(count);
}

}  // namespace fileform
