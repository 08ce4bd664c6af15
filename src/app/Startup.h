#pragma once
#include <QSettings>
#include <QString>
#include <memory>

class MainWindow;

// The user's own settings file.
std::unique_ptr<QSettings> userSettings();

// A session the window joins once shown (address empty: none).
struct JoinAtStart {
  QString address, nick, group, passwordFile;
};

// Makes the main window with the settings given (none: nothing is kept),
// shows it (centred the first time), offers any work a program left
// unsaved, opens file (when not "") and returns it; the program then runs on
// window events until the window closes.
std::unique_ptr<MainWindow> startWindow(const QString& file = QString(), std::unique_ptr<QSettings> settings = {},
                                        const JoinAtStart& join = {});
