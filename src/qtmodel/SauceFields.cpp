/*
 * Carries a SAUCE record to editable Unicode text and back. fieldsOf decodes a record for showing,
 * problemWith finds the first reason edited text cannot be stored, and recordOf runs that check
 * itself before encoding the text into a copy of the base record. A field or the comment list is
 * written only when its encoded bytes differ from the record's, so untouched parts survive as they
 * were.
 */
#include "qtmodel/SauceFields.h"

#include "core/Cp437.h"

#include <QDate>
#include <algorithm>

namespace sauce {
namespace {

QString fromCp437(const std::string& bytes) {
  QString out;
  out.reserve(qsizetype(bytes.size()));
  // char may be signed, so the cast keeps bytes from 0x80 up in the range 128 to 255 instead of
  // letting them turn negative.
  for (const char b : bytes) out += QChar(cp437::toUnicode(std::uint8_t(b)));
  return out;
}

// The code page 437 bytes of text, or the first character it lacks.
std::optional<std::string> toCp437(const QString& text, QChar* lacking) {
  std::string out;
  for (const QChar ch : text) {
    const std::optional<std::uint8_t> code = cp437::fromUnicode(ch.unicode());
    // Control codes would break the record's fixed fields in other readers.
    if (!code || ch.unicode() < 0x20 || ch.unicode() == 0x7F) {
      if (lacking) *lacking = ch;
      return std::nullopt;
    }
    out += char(*code);
  }
  return out;
}

// Ties a record field to its name in messages and its member in Fields, so one table serves
// decoding, checking and encoding alike.
struct Named {
  Field field;
  const char* name;
  QString Fields::*text;
};
constexpr Named kNamed[] = {{Field::Title, "title", &Fields::title},
                            {Field::Author, "author", &Fields::author},
                            {Field::Group, "group", &Fields::group},
                            {Field::Date, "date", &Fields::date}};

}  // namespace

Fields fieldsOf(const Record* record, int width, int rows) {
  Fields f;
  // With no record, type and font come from a blank one made for this size, and present stays
  // false.
  const Record made = Record::made("", width, rows);
  const Record& about = record ? *record : made;
  f.type = QString::fromStdString(about.typeName());
  f.font = fromCp437(about.fontName());
  if (about.givesSize()) {
    f.width = width;
    f.rows = rows;
  }
  if (!record) return f;
  f.present = true;
  for (const Named& n : kNamed) f.*n.text = fromCp437(record->field(n.field));
  for (const std::string& line : record->comments()) f.comments << fromCp437(line);
  return f;
}

QString problemWith(const Fields& fields) {
  if (!fields.present) return QString();
  const auto check = [](const QString& text, const QString& what, std::size_t size) -> QString {
    QChar lacking;
    const std::optional<std::string> bytes = toCp437(text, &lacking);
    if (!bytes)
      return QStringLiteral("The %1 holds %2, which code page 437 has no glyph for.").arg(what, QString(lacking));
    if (bytes->size() > size)
      return QStringLiteral("The %1 takes at most %2 characters; it has %3.").arg(what).arg(size).arg(bytes->size());
    return QString();
  };
  for (const Named& n : kNamed)
    if (QString why = check(fields.*n.text, QLatin1String(n.name), fieldSize(n.field)); !why.isEmpty()) return why;
  // Readers take the date for one: a real day, or none at all.
  const QString& date = fields.date;
  // Compared with plain 0 to 9 because QChar::isDigit would also accept digits of other scripts.
  const bool digits =
      date.size() == 8 && std::all_of(date.begin(), date.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  // A date of spaces alone passes as none; 19960231 has eight digits but fails isValid().
  if (!date.trimmed().isEmpty() && (!digits || !QDate::fromString(date, QStringLiteral("yyyyMMdd")).isValid()))
    return QStringLiteral("The date is a day written CCYYMMDD, as 19960412 for 12 April 1996, or nothing; %1 is "
                          "no such day.")
        .arg(date);
  if (std::size_t(fields.comments.size()) > kMaxComments)
    return QStringLiteral("The comments take at most %1 lines; they have %2.")
        .arg(kMaxComments)
        .arg(fields.comments.size());
  for (qsizetype i = 0; i < fields.comments.size(); ++i)
    if (QString why = check(fields.comments[i], QStringLiteral("comment line %1").arg(i + 1), kCommentSize);
        !why.isEmpty())
      return why;
  return QString();
}

std::optional<Record> recordOf(const Fields& fields, const Record* base, const QString& today) {
  // Past this check every toCp437 below yields a value, which is why its results are dereferenced
  // untested.
  if (!fields.present || !problemWith(fields).isEmpty()) return std::nullopt;
  Record record = base ? *base : Record::made(today.toStdString(), fields.width, fields.rows);
  // A field as it was keeps its own padding.
  for (const Named& n : kNamed)
    if (const std::string bytes = *toCp437(fields.*n.text, nullptr); bytes != record.field(n.field))
      record.setField(n.field, bytes);
  std::vector<std::string> lines;
  for (const QString& line : fields.comments) lines.push_back(*toCp437(line, nullptr));
  // Comments as they were stay byte for byte, their padding included.
  if (lines != (base ? base->comments() : std::vector<std::string>())) record.setComments(lines);
  return record;
}

}  // namespace sauce
