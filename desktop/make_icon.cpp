// Writes the window's own icon, drawn in code, as the PNG files a desktop
// shows for the installed program. Usage: glyphmill_icon SIZE FILE [SIZE FILE...]
#include "widgets/Icons.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 3 || argc % 2 == 0) return 2;
  const QIcon icon = icons::windowIcon();
  for (int i = 1; i + 1 < argc; i += 2) {
    const int size = QString::fromLocal8Bit(argv[i]).toInt();
    // The icon's own strikes: 48 pixels at ratio 1, 96 at ratio 2, never scaled.
    const QPixmap pm = icon.pixmap(QSize(48, 48), size / 48.0);
    if (pm.width() != size || !pm.toImage().save(QString::fromLocal8Bit(argv[i + 1]))) return 1;
  }
  return 0;
}
