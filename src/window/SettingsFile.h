#pragma once
#include <QString>

class QSettings;

// Whether the settings' file holds settings as Glyphmill writes them: text
// of sections and key=value lines. QSettings reads most damage without a
// word (random bytes often give it keys of their own), and its status is not
// always kept, so the file itself is looked at as well. A file not there
// yet is readable: it holds the defaults.
bool settingsReadable(const QSettings& settings);
bool settingsFileReadable(const QString& path);
