#include "TextFormCheck.h"

#include "document/Document.h"
#include "core/Limits.h"
#include "qtmodel/TextForm.h"
#include "widgets/SourceEdit.h"
#include "window/MainWindow.h"

#include <QTextCursor>
#include <algorithm>
#include <optional>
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

// What the text form of a text is meant to be, worked out without the
// program's own code.
struct Expected {
  std::vector<QByteArray> lines;
  qint64 rows = 0, cols = 0;  // of the picture: at least 1 by 1
  qint64 measuredRows = 0, measuredCols = 0;
  bool fits = false;

  explicit Expected(const QByteArray& input) : lines(splitCrLf(input)) {
    qsizetype longest = 0;
    for (const QByteArray& l : lines) longest = std::max(longest, l.size());
    measuredRows = qint64(lines.size());
    measuredCols = longest;
    rows = std::max<qint64>(1, measuredRows);
    cols = std::max<qint64>(1, measuredCols);
    fits = measuredRows <= limits::kMaxCount && measuredCols <= limits::kMaxCount && rows * cols <= limits::kMaxCells;
  }

  // Empty when the grid holds every line's bytes, the rest empty.
  QString cellsOf(const CellGrid& g) const {
    if (g.rows() != rows || g.cols() != cols)
      return QStringLiteral("dimensions %1x%2, want %3x%4").arg(g.rows()).arg(g.cols()).arg(rows).arg(cols);
    for (int r = 1; r <= g.rows(); ++r)
      for (int c = 1; c <= g.cols(); ++c) {
        const QByteArray line = std::size_t(r) <= lines.size() ? lines[std::size_t(r) - 1] : QByteArray();
        const int want = c <= line.size() ? int(std::uint8_t(line[c - 1])) : -1;
        const CellChar got = g.at(r, c);
        if ((got ? int(*got) : -1) != want) return QStringLiteral("cell %1,%2 wrong").arg(r).arg(c);
      }
    return {};
  }

  // Every line padded with spaces to the width, no final CR LF.
  QByteArray text() const {
    QByteArray out;
    for (qint64 r = 0; r < rows; ++r) {
      const QByteArray line = std::size_t(r) < lines.size() ? lines[std::size_t(r)] : QByteArray();
      out += line + QByteArray(cols - line.size(), ' ');
      if (r + 1 < rows) out += "\r\n";
    }
    return out;
  }
};

QString withWhere(const char* where, const QString& broken) {
  return broken.isEmpty() ? broken : QLatin1String(where) + QStringLiteral(": ") + broken;
}

}  // namespace

QString checkTextForm(MainWindow& w, CheckPrompts& prompts, const QByteArray& input) {
  const Expected want(input);

  // The model, as a file is read and written.
  const textform::Size size = textform::measure(input);
  if (size.rows != want.measuredRows || size.cols != want.measuredCols) return QStringLiteral("measured wrongly");
  const std::optional<CellGrid> grid = textform::textToGrid(input);
  if (grid.has_value() != want.fits) return QStringLiteral("model accepted or refused wrongly");
  if (grid) {
    if (QString broken = want.cellsOf(*grid); !broken.isEmpty()) return withWhere("model", broken);
    const QByteArray text = textform::gridToText(*grid);
    if (text != want.text()) return QStringLiteral("model text form differs");
    // Read back, the text form changes nothing more.
    const std::optional<CellGrid> again = textform::textToGrid(text);
    if (!again || textform::gridToText(*again) != text) return QStringLiteral("model round trip differs");
  }

  // The window: the input as the user's edit of the Source text, taken in
  // on the way to the Editor page. A fresh picture first, with nothing
  // pending from the last input.
  if (!w.newPicture()) return QStringLiteral("no fresh picture");
  // Earlier inputs' steps are of no use here, and would fill the history to its limit.
  w.document().picture().clearHistory();
  w.showPage(MainWindow::Editor);
  w.document().resize(3, 3, false);
  Picture& picture = w.document().picture();
  picture.set(1, 1, std::uint8_t('#'));
  const CellGrid before = picture.grid();
  w.showPage(MainWindow::Source);
  if (w.currentPage() != MainWindow::Source) return QStringLiteral("no Source page");
  auto* box = w.findChild<SourceEdit*>(QStringLiteral("sourceEdit"));
  box->setCodes(input + 'x');
  QTextCursor cursor(box->document());
  cursor.movePosition(QTextCursor::End);
  cursor.deletePreviousChar();
  if (!w.document().pendingEdits()) return QStringLiteral("an edit left nothing pending");
  prompts.told = 0;
  w.showPage(MainWindow::Editor);
  if (!want.fits) {
    if (prompts.told != 1) return QStringLiteral("a refusal told %1 messages").arg(prompts.told);
    if (w.currentPage() != MainWindow::Source) return QStringLiteral("a refusal left the edits");
    if (!w.document().pendingEdits()) return QStringLiteral("a refusal dropped the edits");
    if (picture.grid() != before) return QStringLiteral("a refusal changed the picture");
    return {};
  }
  if (prompts.told != 0) return QStringLiteral("a taken edit told something");
  if (w.currentPage() != MainWindow::Editor) return QStringLiteral("a taken edit stayed on the Source page");
  if (w.document().pendingEdits()) return QStringLiteral("a taken edit stayed pending");
  if (QString broken = want.cellsOf(picture.grid()); !broken.isEmpty()) return withWhere("window", broken);
  w.showPage(MainWindow::Source);
  if (box->codes() != want.text()) return QStringLiteral("the Source page shows another text form");
  if (w.document().pendingEdits()) return QStringLiteral("the Source page left edits pending");
  return {};
}

QString checkSourceEdit(SourceEdit& box, const QByteArray& input) {
  box.setCodes(input);
  if (box.codes() != input) return QStringLiteral("the box changed the bytes");
  const QString shown = SourceEdit::toDisplay(input);
  if (SourceEdit::fromDisplay(shown) != input) return QStringLiteral("display form changed the bytes");
  // A copy carries the glyphs with plain line ends; pasting it back gives the bytes again.
  QString copied = shown;
  copied.replace(QChar(0x2029), QChar(u'\n'));
  if (SourceEdit::fromDisplay(SourceEdit::fromOutside(copied)) != input)
    return QStringLiteral("copy and paste changed the bytes");

  // The picture the box gives is the one the model reads from the same text.
  qint64 rows = -1, cols = -1;
  const std::optional<CellGrid> fromBox = box.picture(&rows, &cols);
  const textform::Size size = textform::measure(input);
  if (rows != size.rows || cols != size.cols) return QStringLiteral("the box measured another size");
  if (fromBox != textform::textToGrid(input)) return QStringLiteral("the box made another picture");

  QString outside(input.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i + 1 < input.size(); i += 2)
    outside[i / 2] = QChar(char16_t(std::uint8_t(input[i]) | (std::uint8_t(input[i + 1]) << 8)));
  const QString entered = SourceEdit::fromOutside(outside);
  if (SourceEdit::toDisplay(SourceEdit::fromDisplay(entered)) != entered)
    return QStringLiteral("outside text did not settle");
  return {};
}
