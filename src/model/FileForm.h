#pragma once
// The form a picture's file has: its encoding and its line ends. The
// picture itself is always held in the text form (one code a byte, CR LF
// between lines); these turn a file's bytes into it and back.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace fileform {

enum class Encoding { Cp437, Utf8 };
enum class LineEnd { CrLf, Lf };

struct Form {
  Encoding encoding = Encoding::Cp437;
  LineEnd lineEnd = LineEnd::CrLf;
  bool operator==(const Form&) const = default;
};

// Code page 437 with CR LF first: the form save as offers first.
inline constexpr Form kForms[] = {{Encoding::Cp437, LineEnd::CrLf},
                                  {Encoding::Utf8, LineEnd::Lf},
                                  {Encoding::Utf8, LineEnd::CrLf},
                                  {Encoding::Cp437, LineEnd::Lf}};

QByteArray lineEnd(Form form);
// "UTF-8, LF": for the window's readout.
QString shortName(Form form);
// "UTF-8 text with LF line ends": for questions and file type filters.
QString description(Form form);

// The form a file's bytes look like: UTF-8 when every character of more than
// one byte has a code page 437 glyph (and there is one); LF line ends when it
// has an LF and no CR LF anywhere. Otherwise code page 437 with CR LF.
Form guess(const QByteArray& bytes);

struct Read {
  QByteArray text;            // the text form, without the file's final line end
  std::int64_t unmapped = 0;  // characters with no glyph, now "?"
};
// A file's bytes read in a form. UTF-8 takes any line end; code page 437
// with LF takes each LF as a line end and a CR as a code of its own.
// Taken by value: bytes moved in become the text without a copy.
Read fromFile(QByteArray bytes, Form form);
// The text form as a file of the form, ending in a line end.
QByteArray toFile(const QByteArray& text, Form form);

// "3 characters have no code page 437 glyph and became ?"
QString unmappedMessage(std::int64_t count);

}  // namespace fileform
