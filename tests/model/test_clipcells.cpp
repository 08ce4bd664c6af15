#include "qtmodel/ClipCells.h"

#include "support/ColouredCells.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace std::literals;

namespace {

CellGrid sample() {
  CellGrid g(3, 4);
  g.set(1, 1, CellChar(201));
  g.set(1, 2, CellChar('A'));
  g.set(2, 3, CellChar(0));
  g.set(3, 4, CellChar(219));
  return g;
}

QString str(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

}  // namespace

// Code 0 is a space, as in a UTF-8 file: a NUL would cut the text short
// elsewhere. Each row ends at its last cell that is not empty, as text from
// other programs does, so nothing pasted elsewhere carries padding.
TEST(ClipCells, TextIsEachGlyphWithRowsByLineBreaks) {
  EXPECT_EQ(clipcells::toText(sample(), {1, 1, 3, 4}), str(u"╔A\n   \n   █"sv));
  EXPECT_EQ(clipcells::toText(sample(), {1, 2, 2, 3}), str(u"A\n  "sv));
  EXPECT_EQ(clipcells::toText(sample(), {2, 1, 2, 2}), QString());
}

TEST(ClipCells, BytesComeBackExactEmptyCellsAndCodeZeroIncluded) {
  const CellGrid g = sample();
  const std::optional<CellGrid> back = clipcells::fromBytes(clipcells::toBytes(g, {1, 1, 3, 4}));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, g);
  const std::optional<CellGrid> part = clipcells::fromBytes(clipcells::toBytes(g, {2, 3, 3, 4}));
  ASSERT_TRUE(part.has_value());
  EXPECT_EQ(part->rows(), 2);
  EXPECT_EQ(part->at(1, 1), CellChar(0));
  EXPECT_EQ(part->at(1, 2), CellChar());
  EXPECT_EQ(part->at(2, 2), CellChar(219));
}

TEST(ClipCells, BytesThatAreNoBlockAreRefused) {
  QByteArray good = clipcells::toBytes(sample(), {1, 1, 3, 4});
  const QByteArray cases[] = {QByteArray(), good.left(7), good.left(good.size() - 1), good + "x",
                              QByteArray::fromHex("0000000001000000"), QByteArray::fromHex("ffffffff01000000"),
                              QByteArray::fromHex("0100000001000000" "0241")};
  for (const QByteArray& b : cases) EXPECT_FALSE(clipcells::fromBytes(b).has_value()) << b.toHex().toStdString();
}

// A coloured picture's copy carries each cell's attribute with its code; a
// plain picture's stays in the form before colours, two bytes a cell.
TEST(ClipCells, ColouredCellsComeBackWithTheirAttributesAndPlainOnesAsBefore) {
  colour::Look ice;
  ice.ice = true;
  struct Case {
    const char* name;
    CellGrid grid;
    drawing::Rect r;
  };
  const Case cases[] = {{"plain", sample(), {1, 1, 3, 4}},
                        {"coloured", colouredCells(sample()), {1, 1, 3, 4}},
                        {"coloured part", colouredCells(sample(), ice), {2, 2, 3, 4}}};
  for (const Case& k : cases) {
    const QByteArray bytes = clipcells::toBytes(k.grid, k.r);
    const qsizetype cells = qsizetype(k.r.rows()) * k.r.cols();
    EXPECT_EQ(bytes.size(), 8 + cells * (k.grid.coloured() ? 3 : 2)) << k.name;
    const std::optional<CellGrid> back = clipcells::fromBytes(bytes);
    ASSERT_TRUE(back.has_value()) << k.name;
    const CellGrid want = drawing::copyBlock(k.grid, k.r);
    EXPECT_EQ(back->coloured(), k.grid.coloured()) << k.name;
    for (int r = 1; r <= want.rows(); ++r)
      for (int c = 1; c <= want.cols(); ++c) {
        EXPECT_EQ(back->at(r, c), want.at(r, c)) << k.name << " " << r << "," << c;
        EXPECT_EQ(back->attributeAt(r, c), want.attributeAt(r, c)) << k.name << " " << r << "," << c;
      }
  }
  // The text is the characters alone, the same as a plain copy's.
  EXPECT_EQ(clipcells::toText(colouredCells(sample()), {1, 1, 3, 4}), clipcells::toText(sample(), {1, 1, 3, 4}));
}

// Bytes as a copy made before colours wrote them: one row, "A" and an empty
// cell whose code byte is not 0.
TEST(ClipCells, TheFormBeforeColoursStillReads) {
  const std::optional<CellGrid> old = clipcells::fromBytes(QByteArray::fromHex("0100000002000000" "0141" "0020"));
  ASSERT_TRUE(old.has_value());
  EXPECT_FALSE(old->coloured());
  EXPECT_EQ(old->at(1, 1), CellChar('A'));
  EXPECT_EQ(old->at(1, 2), CellChar());
}

TEST(ClipCells, ColouredBytesThatAreNoBlockAreRefused) {
  const QByteArray good = clipcells::toBytes(colouredCells(sample()), {1, 1, 3, 4});
  ASSERT_TRUE(clipcells::fromBytes(good).has_value());
  QByteArray badFlag = good;
  badFlag[8 + 3] = 2;  // the second cell's flag
  const QByteArray cases[] = {good.left(good.size() - 1), good + "x", badFlag,
                              QByteArray::fromHex("0100000001000000" "014107" "00")};
  for (const QByteArray& b : cases) EXPECT_FALSE(clipcells::fromBytes(b).has_value()) << b.toHex().toStdString();
}

TEST(ClipCells, AnyTextBecomesCodesWithAQuestionMarkWhereNoneFits) {
  const std::optional<CellGrid> g = clipcells::fromText(QString::fromUtf16(u"é€╬\r\nab\n\U0001F600x\n"));
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(g->rows(), 3);
  EXPECT_EQ(g->cols(), 3);
  EXPECT_EQ(g->at(1, 1), CellChar(130));
  EXPECT_EQ(g->at(1, 2), CellChar('?'));
  EXPECT_EQ(g->at(1, 3), CellChar(206));
  EXPECT_EQ(g->at(2, 2), CellChar('b'));
  EXPECT_EQ(g->at(2, 3), CellChar());  // a short line leaves its end empty
  EXPECT_EQ(g->at(3, 1), CellChar('?'));  // one character outside UTF-16's first plane
  EXPECT_EQ(g->at(3, 2), CellChar('x'));
  EXPECT_FALSE(clipcells::fromText(QString()).has_value());
  EXPECT_FALSE(clipcells::fromText(QStringLiteral("\n\n")).has_value());
  EXPECT_FALSE(clipcells::fromText(QStringLiteral("\n")).has_value());
  EXPECT_FALSE(clipcells::fromText(QString(5000, QLatin1Char('x')) + QString(4000, QLatin1Char('\n'))).has_value());
}

// A paste reads text as open reads a UTF-8 file: the same line ends, the
// same nearest glyphs, tabs to the next multiple of 8 columns.
TEST(ClipCells, PastedTextIsReadAsAUtf8FileIs) {
  const std::optional<CellGrid> g = clipcells::fromText(str(u"┏━╸\ra\tb\r\n♪◙"sv));
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(g->rows(), 3);
  EXPECT_EQ(g->cols(), 9);
  const CellChar want[3][3] = {{0xDA, 0xC4, 0xC4}, {'a', ' ', ' '}, {13, 10, std::nullopt}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g->at(r + 1, c + 1), want[r][c]) << r << c;
  EXPECT_EQ(g->at(2, 8), CellChar(' '));
  EXPECT_EQ(g->at(2, 9), CellChar('b'));

  // Half of a surrogate pair is no character: one "?".
  const QChar lone[] = {QChar(0xD83D), QChar(u'x')};
  const std::optional<CellGrid> half = clipcells::fromText(QString(lone, 2));
  ASSERT_TRUE(half.has_value());
  EXPECT_EQ(half->cols(), 2);
  EXPECT_EQ(half->at(1, 1), CellChar('?'));
  EXPECT_EQ(half->at(1, 2), CellChar('x'));
}
