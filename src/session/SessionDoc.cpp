#include "session/SessionDoc.h"

#include "core/Cp437.h"
#include "core/Limits.h"
#include "qtmodel/SauceFields.h"

#include <QDate>

namespace session {

namespace {

// Text as code page 437 bytes, the rest past size cut.
std::string cp437Bytes(const QString& text, std::size_t size) {
  // Each UTF-16 unit gives one byte, so a character outside the basic plane takes two of the size.
  std::string out;
  for (QChar ch : text) {
    if (out.size() == size) break;
    out.push_back(char(cp437::map(ch.unicode()).code));
  }
  return out;
}

QString unicodeOf(const std::string& bytes) {
  QString out;
  for (char b : bytes) out.append(QChar(cp437::toUnicode(std::uint8_t(b))));
  return out;
}

}  // namespace

Block blockOf(CellChar c, std::uint8_t attribute) {
  // An empty cell becomes a space but keeps its attribute's colours.
  return Block{c.value_or(std::uint8_t(' ')), colour::foreground(attribute), colour::background(attribute)};
}

SauceFields sauceOf(const sauce::Record* record) {
  if (!record) return {};
  const sauce::Fields f = sauce::fieldsOf(record, 0, 0);
  return {f.title, f.author, f.group, f.comments.join(QLatin1Char('\n'))};
}

sauce::Record withSauce(const sauce::Record* record, const SauceFields& fields) {
  // Without a record a new one is dated today; with one, whatever is not set below is carried over
  // from the copy.
  sauce::Record out = record ? *record : sauce::Record::made(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString());
  out.setField(sauce::Field::Title, cp437Bytes(fields.title, sauce::fieldSize(sauce::Field::Title)));
  out.setField(sauce::Field::Author, cp437Bytes(fields.author, sauce::fieldSize(sauce::Field::Author)));
  out.setField(sauce::Field::Group, cp437Bytes(fields.group, sauce::fieldSize(sauce::Field::Group)));
  std::vector<std::string> lines;
  // Splitting an empty string would give one empty line, and so a comment line nobody wrote.
  if (!fields.comments.isEmpty())
    for (const QString& line : fields.comments.split(QLatin1Char('\n'))) {
      // Lines past the limit are dropped, and a long line is cut, not wrapped.
      if (lines.size() == sauce::kMaxComments) break;
      lines.push_back(cp437Bytes(line, sauce::kCommentSize));
    }
  out.setComments(lines);
  return out;
}

std::optional<DocPicture> toPicture(const Doc& doc, QString* problem) {
  const auto refuse = [&](const QString& why) {
    if (problem) *problem = why;
    return std::nullopt;
  };
  // This comes before the multiplication, where a negative size would turn into a huge unsigned
  // count.
  if (doc.columns < 1 || doc.rows < 1 || !limits::fits(doc.rows, doc.columns))
    return refuse(QString::fromStdString(limits::tooLargeText(doc.rows, doc.columns)));
  const std::size_t count = std::size_t(doc.columns) * std::size_t(doc.rows);
  if (doc.cells.size() != count)
    return refuse(QStringLiteral("The session's document does not hold its %1 by %2 cells.").arg(doc.columns).arg(doc.rows));
  colour::Look look;
  for (std::size_t i = 0; i < 16; ++i)
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint8_t v = std::uint8_t(doc.palette[i][k] & 63);
      look.palette[i][k] = std::uint8_t(v << 2 | v >> 4);
    }
  look.ice = doc.ice;
  look.nineColumns = doc.nineColumns;
  look.fontName = doc.fontName.toStdString();
  CellRows rows(doc.rows, doc.columns);
  // One row of codes, refilled for each row, while the attributes gather for the whole grid: at 80
  // columns, row 2, column 5 is index 165.
  std::vector<std::uint8_t> codes(std::size_t(doc.columns));
  std::vector<std::uint8_t> attributes(count);
  for (int r = 0; r < doc.rows; ++r) {
    const std::size_t from = std::size_t(r) * std::size_t(doc.columns);
    for (std::size_t k = 0; k < codes.size(); ++k) {
      codes[k] = doc.cells[from + k].code;
      attributes[from + k] = attributeOf(doc.cells[from + k]);
    }
    rows.append(codes.data(), doc.columns);
  }
  // This record only fills the member until the dated one replaces it below.
  DocPicture out{std::move(rows).finish(), sauce::Record::made("")};
  out.grid.setColours(std::move(attributes), std::move(look));
  std::string date = cp437Bytes(doc.date, sauce::fieldSize(sauce::Field::Date));
  out.record = sauce::Record::made(date, doc.columns, doc.rows);
  out.record.setType(1, 1);  // character, ANSI
  // Passing the record itself keeps the date, size and type just set.
  out.record = withSauce(&out.record, doc.sauce);
  out.record.setFontName(cp437Bytes(doc.fontName, 22));
  // Ice with nine columns gives 5, neither gives 2.
  out.record.setFlags(std::uint8_t((doc.ice ? 1 : 0) | (doc.nineColumns ? 4 : 2)));
  return out;
}

Doc toDoc(const CellGrid& grid, const sauce::Record* record) {
  Doc d;
  d.columns = grid.cols();
  d.rows = grid.rows();
  d.sauce = sauceOf(record);
  if (record) d.date = unicodeOf(record->field(sauce::Field::Date));
  const colour::Look& look = grid.look();
  for (std::size_t i = 0; i < 16; ++i)
    for (std::size_t k = 0; k < 3; ++k) d.palette[i][k] = std::uint8_t(look.palette[i][k] >> 2);
  d.fontName = QString::fromStdString(look.fontName);
  d.ice = look.ice;
  d.nineColumns = look.nineColumns;
  d.cells.resize(grid.cellCount());
  for (std::size_t i = 0; i < grid.cellCount(); ++i) d.cells[i] = blockOf(grid.atIndex(i), grid.attributeAtIndex(i));
  return d;
}

}  // namespace session
