// Draws resources/about_logo.png, the About page's logo: the program's name
// between two stacks of shade glyphs. Build against glyphmill_core, run once:
//   g++ -std=c++20 -fPIC -Isrc scripts/make_about_logo.cpp build/libglyphmill_core.a \
//       $(pkg-config --cflags --libs Qt6Widgets) -o /tmp/make_about_logo
//   QT_QPA_PLATFORM=offscreen /tmp/make_about_logo resources/about_logo.png
#include "canvas/GlyphFont.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  QImage logo(119, 25, QImage::Format_RGB888);
  logo.fill(Qt::black);
  QPainter p(&logo);
  const GlyphFont& glyphs = GlyphFont::forPixels(12);
  const QColor shade[3] = {QColor(255, 140, 40), QColor(255, 192, 128), QColor(255, 230, 200)};
  const std::uint8_t left[3] = {178, 177, 176};  // dark, medium, light shade
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 3; ++i) {
      p.setPen(shade[i]);
      glyphs.drawCode(p, QPoint(i * 6, row * 12), left[i]);
      glyphs.drawCode(p, QPoint(118 - 5 - i * 6, row * 12), left[i]);
    }
  p.setPen(QColor(255, 140, 40));
  p.drawLine(0, 24, 118, 24);
  QFont name(QStringLiteral("DejaVu Sans"));
  name.setPixelSize(15);
  name.setBold(true);
  p.setFont(name);
  p.setPen(Qt::white);
  p.drawText(QRect(18, 0, 83, 24), Qt::AlignCenter, QStringLiteral("Glyphmill"));
  p.end();
  return logo.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
