// The plain Qt window the pointer benchmark holds Glyphmill against: a
// picture of cells drawn with QPainter::drawText, a QLabel naming the cell
// under the pointer, that cell drawn inverted and the 3 by 3 cells around it
// repainted on each move; with the left button held each move also writes
// them. Written as a developer would write it first, nothing made faster.
//
//   glyphmill_pointer_peer FILE WIDTH HEIGHT
//
// FILE: code page 437 bytes, rows ending in CR LF. WIDTH by HEIGHT: the
// canvas's size in pixels, that of Glyphmill's canvas frame.
#include "core/Cp437.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCellWidth = 6;
constexpr int kCellHeight = 12;
constexpr std::uint8_t kStamp = 219;  // the full block

class Canvas : public QWidget {
 public:
  Canvas(std::vector<std::vector<std::uint8_t>> rows, QLabel* readout) : rows_(std::move(rows)), readout_(readout) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(kCellHeight);
    setFont(font);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override { pointAt(e->position().toPoint(), e->buttons()); }
  void mouseMoveEvent(QMouseEvent* e) override { pointAt(e->position().toPoint(), e->buttons()); }

  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    const QRect area = e->rect();
    const int firstRow = area.top() / kCellHeight, lastRow = area.bottom() / kCellHeight;
    const int firstCol = area.left() / kCellWidth, lastCol = area.right() / kCellWidth;
    for (int r = firstRow; r <= lastRow; ++r) {
      for (int c = firstCol; c <= lastCol; ++c) {
        const QRect cell(c * kCellWidth, r * kCellHeight, kCellWidth, kCellHeight);
        const bool under = r == row_ && c == col_;
        p.fillRect(cell, under ? Qt::white : Qt::black);
        p.setPen(under ? Qt::black : Qt::lightGray);
        p.drawText(cell, Qt::AlignCenter, QString(QChar(cp437::toUnicode(code(r, c)))));
      }
    }
  }

 private:
  std::uint8_t code(int r, int c) const {
    if (r < 0 || r >= int(rows_.size()) || c < 0 || c >= int(rows_[r].size())) return ' ';
    return rows_[r][c];
  }

  void pointAt(QPoint at, Qt::MouseButtons held) {
    const int r = at.y() / kCellHeight, c = at.x() / kCellWidth;
    if (r == row_ && c == col_) return;
    update(QRect(col_ * kCellWidth, row_ * kCellHeight, kCellWidth, kCellHeight));  // the old mark
    row_ = r;
    col_ = c;
    readout_->setText(QStringLiteral("Row: %1 Col: %2").arg(r + 1).arg(c + 1));
    if (held & Qt::LeftButton) {
      for (int y = r - 1; y <= r + 1; ++y)
        for (int x = c - 1; x <= c + 1; ++x)
          if (y >= 0 && y < int(rows_.size()) && x >= 0 && x < int(rows_[y].size())) rows_[y][x] = kStamp;
    }
    update(QRect((c - 1) * kCellWidth, (r - 1) * kCellHeight, 3 * kCellWidth, 3 * kCellHeight));
  }

  std::vector<std::vector<std::uint8_t>> rows_;
  QLabel* readout_;
  int row_ = -1, col_ = -1;
};

std::vector<std::vector<std::uint8_t>> readRows(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::vector<std::vector<std::uint8_t>> rows;
  for (const QByteArray& line : file.readAll().split('\n')) {
    QByteArray cells = line.endsWith('\r') ? line.chopped(1) : line;
    if (cells.isEmpty()) continue;
    rows.emplace_back(cells.begin(), cells.end());
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 4) {
    std::fputs("usage: glyphmill_pointer_peer FILE WIDTH HEIGHT\n", stderr);
    return 2;
  }
  auto rows = readRows(args[1]);
  if (rows.empty()) {
    std::fprintf(stderr, "glyphmill_pointer_peer: no picture in %s\n", qPrintable(args[1]));
    return 1;
  }
  QWidget window;
  window.setWindowTitle(QStringLiteral("Pointer peer"));
  auto* readout = new QLabel(QStringLiteral("Row: - Col: -"));
  auto* canvas = new Canvas(std::move(rows), readout);
  canvas->setFixedSize(args[2].toInt(), args[3].toInt());
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(canvas);
  column->addWidget(readout);
  window.show();
  return app.exec();
}
