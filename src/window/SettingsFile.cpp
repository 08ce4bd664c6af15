/*
 * Judges settings in two steps, first by QSettings' own status, then by the file's bytes, which
 * are read whole, decoded and gone through line by line until something is wrong.
 */
#include "window/SettingsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

bool settingsReadable(const QSettings& settings) {
  return settings.status() == QSettings::NoError && settingsFileReadable(settings.fileName());
}

bool settingsFileReadable(const QString& path) {
  const QFileInfo info(path);
  // exists() follows links, so a link whose target is gone goes on to the open, which fails, and
  // is not taken for a file not yet made.
  if (!info.exists() && !info.isSymLink()) return true;
  QFile file(path);
  if (info.isDir() || !file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return false;
  // Qt writes its INI files in UTF-8, with no control codes but line ends.
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes);
  if (utf8.hasError()) return false;
  for (const QChar c : text)
    if ((c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c.unicode() == 0x7f) return false;
  bool continued = false;
  for (const QStringView line : QStringView(text).split(u'\n')) {
    const QStringView t = line.trimmed();
    // The line after one ending in a backslash carries on its value, so it needs no "=".
    const bool wasContinued = continued;
    continued = t.endsWith(u'\\');
    if (wasContinued || t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#')) continue;
    if (t.startsWith(u'[') ? !t.endsWith(u']') : !t.contains(u'=')) return false;
  }
  return true;
}
