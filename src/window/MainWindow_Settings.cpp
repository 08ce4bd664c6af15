// What the window keeps between runs, in the user's settings file.
#include "window/MainWindow.h"

#include "window/SettingsFile.h"

#include "canvas/CanvasPane.h"
#include "glyphs/GlyphTables.h"
#include "tools/CharacterSlots.h"
#include "tools/Tool.h"
#include "tools/ToolBox.h"
#include "widgets/Prompts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

// A slot's code as kept: -1 for an empty slot.
int slotValue(CellChar c) { return c ? int(*c) : -1; }

}  // namespace

// Takes ownership of the settings; null leaves the window without any, and saveSettings then does
// nothing. A readable file is restored first and joined to settingsChanged only afterwards:
// restoring toggles actions that emit that signal, and a save at that moment would write the still
// empty recent files over the kept list before it is read.
void MainWindow::useSettings(std::unique_ptr<QSettings> settings) {
  settings_ = std::move(settings);
  if (!settings_) return;
  if (!settingsReadable(*settings_)) {
    // Whatever could be read of it is not trusted: the defaults replace it.
    const QString path = settings_->fileName();
    // Path and format are copied out because the next line destroys the object that knows them.
    const QSettings::Format format = settings_->format();
    // The old object goes before its file: a QSettings writes unsaved changes when destroyed,
    // which could bring the file back after its removal.
    settings_.reset();
    QFile::remove(path);
    settings_ = std::make_unique<QSettings>(path, format);
    // Replaced before the message, which may be the last the program shows.
    saveSettings();
    prompts().tell(this, QStringLiteral("The settings in %1 could not be read; Glyphmill starts with its defaults.")
                             .arg(QDir::toNativeSeparators(path)));
    return;
  }
  restoreSettings();
  connect(this, &MainWindow::settingsChanged, this, [this] {
    if (!settings_) return;
    saveViewSettings();
    settings_->setValue(QStringLiteral("files/recent"), recentFiles_);
    settings_->setValue(QStringLiteral("files/lastFolder"), lastFolder_);
    // Written at once rather than when the event loop next gets to it.
    settings_->sync();
  });
}

// Needs settings_ set. Each value stands alone: a missing or out-of-range one is skipped or falls
// to its default, and the rest are still read.
void MainWindow::restoreSettings() {
  QSettings& s = *settings_;
  const bool classic = s.value(QStringLiteral("window/layout")).toString() == QStringLiteral("classic");
  // Comes before the panels' state is read below, since a switch to classic sets workspaceState_
  // from saveState() and would overwrite it.
  setLayoutMode(classic ? Layout::Classic : Layout::Workspace);
  if (const QByteArray geometry = s.value(QStringLiteral("window/geometry")).toByteArray(); !geometry.isEmpty())
    restoreGeometry(geometry);
  // Full screen is for this run: the window opens as it was before it (a
  // file kept by an older Glyphmill may say otherwise).
  if (isFullScreen()) setWindowState(windowState() & ~Qt::WindowFullScreen);
  // The panels' arrangement, kept for the workspace while classic.
  workspaceState_ = s.value(QStringLiteral("window/state")).toByteArray();
  // In classic the state is only held; setLayoutMode applies it when the user goes back to the
  // workspace.
  if (!classic && !workspaceState_.isEmpty()) restoreState(workspaceState_);
  bool sized = false;
  // A size that is not among kIconSizes is dropped by setToolIconSize itself.
  const int iconSize = s.value(QStringLiteral("view/iconSize")).toInt(&sized);
  if (sized) setToolIconSize(iconSize);

  bool ok = false;
  const std::string font = s.value(QStringLiteral("view/font")).toString().toStdString();
  if (const std::optional<glyph_tables::Face> face = glyph_tables::faceNamed(font)) canvasPane_->setFace(*face);
  // A zoom between the steps (a fit) fits another window: the steps only.
  if (const int zoom = s.value(QStringLiteral("view/zoom")).toInt(&ok); ok) canvasPane_->setZoom(zoom);
  // The same range that the Guide Column prompt allows. The column is set before the guide is
  // switched on, so a kept 72 is drawn at 72 from the start.
  if (const int column = s.value(QStringLiteral("view/guideColumn")).toInt(&ok); ok && column >= 1 && column <= 32767)
    setGuideColumn(column);
  columnGuideAction_->setChecked(s.value(QStringLiteral("view/columnGuide")).toBool());
  gridAction_->setChecked(s.value(QStringLiteral("view/grid")).toBool());
  // Blink and rulers are on when the file has no value for them; the guide and the grid are off.
  blinkAction_->setChecked(s.value(QStringLiteral("view/blink"), true).toBool());
  rulersAction_->setChecked(s.value(QStringLiteral("view/rulers"), true).toBool());

  const QString toolName = s.value(QStringLiteral("paint/tool")).toString();
  // Tools are matched by their action's object name, so renaming an action loses the kept choice.
  // With no match the current tool stays.
  for (const auto& t : toolBox_->tools())
    if (QAction* a = toolBox_->actionFor(*t); a && a->objectName() == toolName) toolBox_->choose(*t);
  // Checked before the cast, so that no number outside the styles becomes a Style.
  if (const int style = s.value(QStringLiteral("paint/boxStyle")).toInt(&ok); ok && style >= 0 && style < drawing::kStyleCount)
    toolBox_->setStyle(drawing::Style(style));
  const char* const slotKeys[2] = {"paint/primary", "paint/secondary"};
  for (int i = 0; i < 2; ++i) {
    const int code = s.value(QLatin1String(slotKeys[i])).toInt(&ok);
    // -1 empties the slot and 65 sets code 65. Without the upper limit 300 would wrap to 44 in the
    // byte cast.
    if (!ok || code < -1 || code > 255) continue;
    characters_->setCode(CharacterSlots::Slot(i + 1), code < 0 ? CellChar() : CellChar(std::uint8_t(code)));
  }
  if (const int pen = s.value(QStringLiteral("paint/colours")).toInt(&ok); ok && pen >= 0 && pen <= 255)
    characters_->setAttribute(std::uint8_t(pen));

  QStringList recent = s.value(QStringLiteral("files/recent")).toStringList();
  // Blank names go before the cut, so they take no place among the kRecentFiles kept.
  recent.removeAll(QString());
  recentFiles_ = recent.mid(0, kRecentFiles);
  showRecentFiles();
  lastFolder_ = s.value(QStringLiteral("files/lastFolder")).toString();
}

void MainWindow::saveSettings() {
  if (!settings_) return;
  QSettings& s = *settings_;
  // In full screen the geometry from before it is kept, if there is one, so that the next run
  // opens as an ordinary window.
  s.setValue(QStringLiteral("window/geometry"),
             isFullScreen() && !geometryBeforeFullScreen_.isEmpty() ? geometryBeforeFullScreen_ : saveGeometry());
  // The classic layout is kept as asked; the workspace is the default.
  if (layout_ == Layout::Classic) s.setValue(QStringLiteral("window/layout"), QStringLiteral("classic"));
  else s.remove(QStringLiteral("window/layout"));
  // In classic the panels are hidden and saveState() would record that, so the arrangement saved
  // at the switch is written instead.
  s.setValue(QStringLiteral("window/state"), layout_ == Layout::Workspace ? saveState() : workspaceState_);
  s.setValue(QStringLiteral("view/iconSize"), toolIconSize_);
  s.setValue(QStringLiteral("view/zoom"), canvasPane_->zoom());
  const std::string_view font = glyph_tables::faceName(userFace_);
  // Built from pointer and length, as a string_view need not end in a null.
  s.setValue(QStringLiteral("view/font"), QString::fromLatin1(font.data(), qsizetype(font.size())));
  saveViewSettings();
  // A tool without an action leaves the earlier kept name as it is.
  if (QAction* a = toolBox_->actionFor(toolBox_->current())) s.setValue(QStringLiteral("paint/tool"), a->objectName());
  s.setValue(QStringLiteral("paint/boxStyle"), int(toolBox_->style()));
  s.setValue(QStringLiteral("paint/primary"), slotValue(characters_->code(CharacterSlots::Primary)));
  s.setValue(QStringLiteral("paint/secondary"), slotValue(characters_->code(CharacterSlots::Secondary)));
  s.setValue(QStringLiteral("paint/colours"), int(characters_->attribute()));
  s.setValue(QStringLiteral("files/recent"), recentFiles_);
  s.setValue(QStringLiteral("files/lastFolder"), lastFolder_);
  s.sync();
}

// Needs settings_ set, which both callers check, and leaves the sync to them.
void MainWindow::saveViewSettings() {
  QSettings& s = *settings_;
  s.setValue(QStringLiteral("view/columnGuide"), columnGuideAction_->isChecked());
  s.setValue(QStringLiteral("view/guideColumn"), guideColumn_);
  s.setValue(QStringLiteral("view/grid"), gridAction_->isChecked());
  s.setValue(QStringLiteral("view/blink"), blinkAction_->isChecked());
  s.setValue(QStringLiteral("view/rulers"), rulersAction_->isChecked());
}
