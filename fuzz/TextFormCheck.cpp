#include "TextFormCheck.h"

#include "app/FMain.h"
#include "app/SourceBox.h"
#include "model/Limits.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<QByteArray> splitCrLf(const QByteArray& text) {
  std::vector<QByteArray> lines;
  if (text.isEmpty()) return lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') {
      lines.push_back(text.mid(start, i - start));
      start = i + 2;
      ++i;
    }
  lines.push_back(text.mid(start));
  return lines;
}

}  // namespace

QString checkTextForm(FMain& w, const QByteArray& input) {
  const std::vector<QByteArray> lines = splitCrLf(input);
  qsizetype longest = 0;
  for (const QByteArray& l : lines) longest = std::max(longest, l.size());
  const qint64 rows = std::max<qint64>(1, qint64(lines.size()));
  const qint64 cols = std::max<qint64>(1, longest);
  const bool fits = lines.size() <= 32767 && longest <= 32767 && rows * cols <= limits::kMaxCells;

  w.SetDimensions(3, 3, false);
  w.SetCell(1, 1, std::uint8_t('#'));
  if (w.BuildImage(input) != fits) return QStringLiteral("accepted or refused wrongly");
  if (!fits) {
    if (w.iRows != 3 || w.iCols != 3 || w.sCells.at(1, 1) != CellChar('#')) return QStringLiteral("refusal changed the canvas");
    return {};
  }
  if (w.iRows != rows || w.iCols != cols) return QStringLiteral("dimensions %1x%2, want %3x%4").arg(w.iRows).arg(w.iCols).arg(rows).arg(cols);
  for (std::size_t r = 0; r < lines.size(); ++r)
    for (int c = 1; c <= w.iCols; ++c) {
      const int want = c <= lines[r].size() ? int(std::uint8_t(lines[r][c - 1])) : -1;
      const CellChar got = w.sCells.at(int(r) + 1, c);
      if ((got ? int(*got) : -1) != want) return QStringLiteral("cell %1,%2 wrong").arg(r + 1).arg(c);
    }

  // The text form: every line padded with spaces to the width, no final CR LF.
  QByteArray expected;
  for (std::size_t r = 0; r < std::size_t(rows); ++r) {
    const QByteArray line = r < lines.size() ? lines[r] : QByteArray();
    expected += line + QByteArray(cols - line.size(), ' ');
    if (r + 1 < std::size_t(rows)) expected += "\r\n";
  }
  const QByteArray source = w.BuildSource();
  if (source != expected) return QStringLiteral("text form differs");
  if (w.bSourceChanged) return QStringLiteral("flag left set");

  // Rebuilding from the text form changes nothing more.
  if (!w.BuildImage(source) || w.BuildSource() != source) return QStringLiteral("round trip differs");
  return {};
}

QString checkSourceBox(SourceBox& box, const QByteArray& input) {
  box.SetText(input);
  if (box.Text() != input) return QStringLiteral("the box changed the bytes");
  const QString shown = SourceBox::toDisplay(input);
  if (SourceBox::fromDisplay(shown) != input) return QStringLiteral("display form changed the bytes");
  // A copy carries the glyphs with plain line ends; pasting it back gives the bytes again.
  QString copied = shown;
  copied.replace(QChar(0x2029), QChar(u'\n'));
  if (SourceBox::fromDisplay(SourceBox::fromOutside(copied)) != input) return QStringLiteral("copy and paste changed the bytes");

  QString outside(input.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i + 1 < input.size(); i += 2)
    outside[i / 2] = QChar(char16_t(std::uint8_t(input[i]) | (std::uint8_t(input[i + 1]) << 8)));
  const QString entered = SourceBox::fromOutside(outside);
  if (SourceBox::toDisplay(SourceBox::fromDisplay(entered)) != entered) return QStringLiteral("outside text did not settle");
  return {};
}
