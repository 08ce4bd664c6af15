#pragma once
// The main window: the file bar, and three pages (the Editor with the
// canvas, the tools, the slots, the palette and the dimensions; the Source
// text; the About roll). Its parts are split by aspect over the files of
// this folder; its state is its own. Widgets carry object names, so tests
// and styles find them.
#include "core/ColourLook.h"
#include "core/ColourWrite.h"
#include "core/Drawing.h"
#include "core/HalfBlock.h"
#include "glyphs/GlyphTables.h"
#include "qtmodel/FileFormQt.h"

#include <QByteArray>
#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class ActionStrip;
class BrushBar;
class QDockWidget;
class QScrollArea;
class QSlider;
class QSpinBox;
class QToolBar;
class QToolButton;
class KeysDialog;
class QMenu;
class QSettings;
class Anchors;
class CanvasPane;
class CanvasView;
class CellReadout;
class CharacterSlots;
class CodeChart;
class ColourBar;
class ColorBox;
class Document;
class FileDialogs;
class GlyphLabel;
class PageTabs;
class PaletteList;
class PropertiesEditor;
class Prompts;
class QAction;
class QActionGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RollDisplay;
class RollStack;
class SelectTool;
class SourceEdit;
class ToolBox;
class JoinAsker;
class SessionPanel;
struct SessionSide;
namespace session {
class Client;
struct JoinRequest;
}  // namespace session

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  enum Page { Editor, Source, About };

  // Questions and messages go through prompts (the real message boxes when
  // none is given); the file dialogs through the seam set below.
  explicit MainWindow(Prompts* prompts = nullptr);
  ~MainWindow() override;

  void setPrompts(Prompts* prompts);
  // nullptr: Qt's own dialogs.
  void setFileDialogs(FileDialogs* dialogs);
  // nullptr: the real Properties dialog.
  void setPropertiesEditor(PropertiesEditor* editor);

  Document& document() { return *document_; }
  ToolBox& toolBox() { return *toolBox_; }
  CharacterSlots& characters() { return *characters_; }
  CanvasPane& canvasPane() { return *canvasPane_; }
  CanvasView& canvas();

  // Workspace: the canvas in the middle, the slots and palette, the brush
  // and the dimensions in dock panels ("charactersPanel", "brushPanel",
  // "dimensionsPanel"), the tools and file commands on tool bars ("toolBar",
  // "fileToolBar") and the readouts and zoom in the status bar. Classic:
  // the window of earlier versions, every control in its fixed place
  // (StartLayout.h), which scripted checks click at. A new window is a
  // workspace; the settings' window/layout=classic makes it classic.
  enum class Layout { Workspace, Classic };
  Layout layoutMode() const { return layout_; }
  void setLayoutMode(Layout layout);
  // With no place kept: classic, its own size; a workspace, three quarters
  // of the screen, at least the least size.
  QSize openingSize() const;
  // The tool bars' icons: 16, 24 or 32 pixels (View > Icon Size).
  static constexpr int kIconSizes[] = {16, 24, 32};
  int toolIconSize() const { return toolIconSize_; }
  void setToolIconSize(int pixels);
  // The panel for a dock's contents, in the panels' menu; the colour bar
  // joins them so.
  QDockWidget* addPanel(const QString& title, const char* name, QWidget* contents, Qt::DockWidgetArea area);

  Page currentPage() const;
  // Shows a page as the user's pick of its tab does, questions included.
  void showPage(Page page);

  // The file commands. Each asks before unsaved work would be lost, and
  // tells what went wrong; false when nothing was done.
  bool newPicture();
  bool open();
  // Opens a file without the dialog, as open does once it has a name.
  bool openFile(const QString& path);
  // Saves to the current file at once; with none, as saveAs.
  bool save();
  // Always asks for a name and a form, the current ones filled in; a name
  // ending in .ans, .bin or .xb is saved as that coloured art.
  // coloursAnswered: the user has agreed to leave a coloured picture's
  // colours out of a text form.
  bool saveAs(bool coloursAnswered = false);
  bool exportPng();
  // File > Export for Terminal: the picture as terminal text (TerminalText.h).
  bool exportTerminal();
  // File > Properties: edits the SAUCE record, adds one or removes it, as
  // a step of the history; false when nothing changed.
  bool editProperties();
  // With unsaved work, asks "Save changes to NAME?": Save saves, Discard goes
  // on; false when cancelled or the save failed.
  bool mayDiscardWork();
  // At start: offers each copy of unsaved work left by a program that did
  // not end cleanly; a restored one is unsaved work with its old file name.
  void offerRecovery();

  void undo();
  void redo();

  // Drawing together in a session of the collaboration server
  // (MainWindow_Session.cpp). File > Join Session... asks through the
  // asker (nullptr: the real dialog) for the address, the name, the group
  // and the password; the session's picture takes the document's place
  // once joined, the one before offered for saving first. A refusal, an
  // address with no session or a server that does not answer is told, and
  // the picture stays. False when no join was started.
  void setJoinAsker(JoinAsker* asker);
  bool joinSession();
  bool joinSession(const session::JoinRequest& request);
  // The join of the command line: the password, if any, read from a file's
  // first line, never given on the line itself.
  bool joinFromLine(const QString& address, const QString& nick, const QString& group, const QString& passwordFile);
  // File > Reconnect, after a drop: joins again and takes the session's
  // picture, asking first when this one has changes made since the drop.
  bool reconnectSession();
  // File > Leave Session: the picture stays, a local unsaved one.
  void leaveSession();
  bool inSession() const;
  session::Client& sessionClient();
  SessionPanel& sessionPanel() { return *sessionPanel_; }
  // How often the user's own cursor goes to the others at most.
  static constexpr int kCursorSendMs = 40;

  // The files opened and saved last, newest first (at most kRecentFiles),
  // in File > Open Recent.
  static constexpr int kRecentFiles = 10;
  const QStringList& recentFiles() const { return recentFiles_; }
  void setRecentFiles(const QStringList& files);
  // Shows the list of every key.
  void showKeys();

  // What the window keeps between runs: its size and place, the view, the
  // tool and its style, the slots, the recent files and the last folder.
  // Read now (a file that cannot be read is replaced by the defaults, with
  // one message) and written as the window closes; the recent files and
  // the folder as they change. Without a call, nothing is kept.
  void useSettings(std::unique_ptr<QSettings> settings);
  void saveSettings();
  // One checkable action a font of the canvas ("terminusFontAction",
  // "vga8FontAction", "vga9FontAction"), in one exclusive group: the checked
  // one is the font shown.
  QActionGroup* fontActions() const { return fontActions_; }
  // The face the user chose, which every picture is drawn in but a
  // coloured one whose record names a font of the bundled faces.
  glyph_tables::Face userFace() const { return userFace_; }
  // The bundled face that draws a coloured picture's look: none when it
  // names no font they draw, or brings its own.
  static std::optional<glyph_tables::Face> faceOf(const colour::Look& look);

  // The workspace's look of the canvas, the palette, the slots and the
  // Source page, off at first (the window's look as it always was): on,
  // the picture stands centred in its frame with bars only where it is
  // larger, with rulers (View > Rulers); the palette is the code chart in
  // the canvas's face, the slots draw in that face; the Source text shows
  // in it and zooms with Ctrl and the wheel and the zoom keys.
  void setWorkspaceLook(bool on);
  bool workspaceLook() const { return workspaceLook_; }
  // The palette's chart, made the first time the look is on; null before.
  CodeChart* codeChart() const { return codeChart_; }
  QAction* rulersAction() const { return rulersAction_; }

  // The About page's rolls, the newest playing.
  RollStack& aboutRolls() { return *aboutRolls_; }
  static constexpr int kAboutFrameLapse = 15;  // ms a pixel

  // Where the dialogs start: the current file's folder, else the last
  // folder a file was opened from or saved to, else the home folder.
  static QString dialogFolderFor(const QString& currentFile, const QString& lastFolder);

 signals:
  // Something the settings keep as it changes (the recent files) changed.
  void settingsChanged();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // MainWindow.cpp: the controls where the window opens them, and the keys.
  void buildLayout();
  QAction* makeAction(const QString& objectName, const QString& text, const QList<QKeySequence>& keys,
                      const QList<QKeySequence>& namedKeys = {});
  // MainWindow_File.cpp
  void connectFiles();
  bool saveTo(const QString& path, fileform::Form form, bool coloursAnswered = false);
  bool saveArtTo(const QString& path, colour::ArtForm form);
  // Asks before a save over bytes another program wrote; false: not saved.
  bool mayWriteOver(const QString& path);
  // The document's save, its failure told.
  bool writeFile(const QString& path, fileform::Form form);
  void updateTitle();
  void showForm();
  QString dialogFolder() const;
  void copyPictureAsText();
  QString partialMessage() const;
  // Another picture takes the document's place: the hold on the one before
  // and the Source page's edits of it go, then the canvas, the dimensions,
  // the Source text and the title show the new one.
  void replacingPicture();
  void pictureReplaced();
  // Kept Source text restored as pending edits on the Source page.
  void sourceRestored(const QByteArray& codes);
  // MainWindow_Disk.cpp: the file followed on disk, and its properties.
  void connectDisk();
  // Lets the document settle its change on disk once the user is not in
  // the middle of something.
  void settleDiskChange();
  // Another picture takes the canvas: the typing, the pasted block and the
  // selection made on the one before go.
  void forgetToolHold();
  // Says, once the user is not in the middle of something, that the
  // recovery copy could not be written, unless one has been since.
  void tellRecoveryFailure();
  // MainWindow_Edit.cpp
  void connectEdit();
  void undoOrRedo(bool undo);
  void updateHistoryActions();
  SelectTool& selectTool();
  // MainWindow_View.cpp
  void connectView();
  void showZoom();
  // The column the guide stands after, shown or not.
  void setGuideColumn(int column);
  void showPosition(int row, int col);
  // The readouts, the slots and the palette follow a picture's colours.
  void showColours();
  bool exportColourPng();
  // MainWindow_Pages.cpp: pages, the Source text and the dimensions panel.
  void connectPages();
  void pagePicked(int previous);
  void sourceEdited();
  void cancelDimensions();
  void setDimensions();
  void showDimensions();
  void refreshSource();
  // The Source text's edits taken into the picture; false (told) when too large.
  bool takeSourceEdits();
  // MainWindow_Paint.cpp: the tools, the slots and the palette.
  void connectPaint();
  // The ramp, the brush's size and the gradient's way, and their keys.
  void connectBrushBar();
  void showSlot(int slot);
  void showActiveSlot();
  void showPaletteCategory();
  void updateEditorKeys();
  // MainWindow_Pen.cpp: the colour bar, the pen's keys and the Image menu.
  void connectPen();
  // Image > Colours: the picture made coloured (every cell in the default
  // pair) or plain, asking first when colours would be lost; one step.
  void setPictureColoured(bool on);
  // The half the readouts name: the pointer's, while the half-block brush
  // is current.
  std::optional<halfblock::Half> readoutHalf() const;
  // MainWindow_Menus.cpp
  void connectMenus();
  void rememberFile(const QString& path);
  void showRecentFiles();
  // MainWindow_Workspace.cpp
  void buildWorkspace();
  // The default for the screen: larger icons where its text is scaled.
  int defaultIconSize() const;
  // A control moves to the workspace's panels; where it stood is kept for
  // the classic layout.
  void moveToPanel(QWidget* w);
  void showPointer(drawing::Cell cell, Qt::MouseButtons buttons);
  void showWorkspaceZoom();
  // MainWindow_Settings.cpp
  void restoreSettings();
  void saveViewSettings();
  // MainWindow_Session.cpp
  void connectSession();
  void buildSessionPanel();
  void sessionJoined();
  void sessionEnded(const QString& message, bool dropped);
  void showPeople();
  void showPeers();
  void sendOwnMarks();
  void sessionChangedDocument();
  void leaveWith(const QString& why);
  // "session ADDRESS" while joined, for the title; "" else.
  QString sessionTitle() const;
  // MainWindow_About.cpp
  void connectAbout();
  void startAboutRoll();
  // MainWindow_Fonts.cpp
  void connectFonts();
  // The canvas in the face of the picture shown, once for each look.
  void showPictureFace();
  // MainWindow_Workspace.cpp
  void connectLook();
  void showWorkspaceFace();
  void fitChartScroll();
  // The zoom keys zoom the Source text: the look is on and its page shows.
  bool sourceZooms() const;

  Prompts& prompts() { return *prompts_; }
  FileDialogs& fileDialogs();

  std::unique_ptr<Prompts> ownPrompts_;
  Prompts* prompts_ = nullptr;
  FileDialogs* fileDialogs_ = nullptr;
  PropertiesEditor* propertiesEditor_ = nullptr;
  std::unique_ptr<Document> document_;
  std::unique_ptr<CharacterSlots> characters_;

  QWidget* body_ = nullptr;  // everything below the menu bar
  Anchors* anchors_ = nullptr;
  ActionStrip* fileBar_ = nullptr;
  PageTabs* pages_ = nullptr;
  QLabel* versionLabel_ = nullptr;
  ActionStrip* toolStrip_ = nullptr;
  QLabel* toolCaption_ = nullptr;
  CanvasPane* canvasPane_ = nullptr;
  CellReadout* positionLabel_ = nullptr;
  QLabel* formLabel_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  QLabel* slotCaption_[2] = {};
  ColorBox* slotBox_[2] = {};
  GlyphLabel* slotGlyph_[2] = {};
  QLabel* slotCode_[2] = {};
  QGroupBox* paletteBox_ = nullptr;
  QComboBox* paletteCategory_ = nullptr;
  PaletteList* palette_ = nullptr;
  QGroupBox* dimensionsBox_ = nullptr;
  QLineEdit* rowsEdit_ = nullptr;
  QLineEdit* columnsEdit_ = nullptr;
  QPushButton* cancelDimensionsButton_ = nullptr;
  QPushButton* setDimensionsButton_ = nullptr;
  SourceEdit* sourceEdit_ = nullptr;
  RollDisplay* rollView_ = nullptr;  // the About page's panel
  RollStack* aboutRolls_ = nullptr;  // the rolls on it, the newest playing
  QActionGroup* fontActions_ = nullptr;
  glyph_tables::Face userFace_ = glyph_tables::kDefaultFace;
  std::shared_ptr<const colour::Look> faceLook_;  // the look the face was last shown for
  bool showingPictureFace_ = false;
  BrushBar* brushBar_ = nullptr;

  // The workspace's parts, made once; hidden in the classic layout.
  Layout layout_ = Layout::Classic;  // as built; the constructor makes it a workspace
  QToolBar* fileToolBar_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QDockWidget* charactersDock_ = nullptr;
  QDockWidget* brushDock_ = nullptr;
  QDockWidget* dimensionsDock_ = nullptr;
  QList<QDockWidget*> panels_;
  QWidget* slotsPlace_ = nullptr;    // the slots' row in the Characters panel
  QWidget* palettePlace_ = nullptr;  // the palette's place in the Characters panel
  QWidget* dimensionsPlace_ = nullptr;
  QWidget* brushPlace_ = nullptr;
  QComboBox* boxStyleBox_ = nullptr;
  CellReadout* cellLabel_ = nullptr;
  QLabel* selectionLabel_ = nullptr;
  QLabel* statusFormLabel_ = nullptr;
  QSpinBox* zoomBox_ = nullptr;
  QToolButton* fitButton_ = nullptr;
  QSlider* zoomSlider_ = nullptr;
  QLabel* statusVersionLabel_ = nullptr;
  QMenu* panelsMenu_ = nullptr;
  QMenu* iconSizeMenu_ = nullptr;
  QActionGroup* iconSizeActions_ = nullptr;
  QAction* classicLayoutAction_ = nullptr;
  int toolIconSize_ = 24;
  // Where each control the panels take stood in the classic layout.
  struct ClassicPlace {
    QWidget* widget;
    QWidget* parent;
    QRect geometry;
  };
  std::vector<ClassicPlace> classicPlaces_;
  // The panels' and bars' arrangement (saveState), kept while classic.
  QByteArray workspaceState_;

  // The session and what the window keeps of it; it goes before the document.
  std::unique_ptr<SessionSide> session_;
  JoinAsker* joinAsker_ = nullptr;
  QDockWidget* sessionDock_ = nullptr;
  SessionPanel* sessionPanel_ = nullptr;
  QLabel* sessionStatusLabel_ = nullptr;
  QAction* joinAction_ = nullptr;
  QAction* reconnectAction_ = nullptr;
  QAction* leaveAction_ = nullptr;

  // Made after the canvas and gone before it: the tools refer to it.
  std::unique_ptr<ToolBox> toolBox_;

  QAction* newAction_ = nullptr;
  QAction* openAction_ = nullptr;
  QAction* saveAction_ = nullptr;
  QAction* saveAsAction_ = nullptr;
  QAction* quitAction_ = nullptr;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  QList<QKeySequence> redoKeys_;  // named in the redo tooltip
  QAction* exportAction_ = nullptr;
  QAction* exportTerminalAction_ = nullptr;
  QAction* copyTextAction_ = nullptr;
  QAction* propertiesAction_ = nullptr;
  QAction* zoomInAction_ = nullptr;
  QAction* zoomOutAction_ = nullptr;
  QAction* zoomResetAction_ = nullptr;
  QAction* styleAction_ = nullptr;
  QAction* fullScreenAction_ = nullptr;
  QAction* columnGuideAction_ = nullptr;
  QAction* gridAction_ = nullptr;
  QAction* blinkAction_ = nullptr;
  ColourBar* colourBar_ = nullptr;
  QDockWidget* coloursDock_ = nullptr;
  QWidget* coloursPlace_ = nullptr;
  QAction* coloursAction_ = nullptr;
  QAction* iceAction_ = nullptr;
  QAction* colourOnlyAction_ = nullptr;
  QAction* rulersAction_ = nullptr;
  CodeChart* codeChart_ = nullptr;
  QScrollArea* chartScroll_ = nullptr;
  bool workspaceLook_ = false;
  int guideColumn_ = 80;
  QAction* keysAction_ = nullptr;
  QAction* clearRecentAction_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* toolsMenu_ = nullptr;
  QAction* toolsMenuEnd_ = nullptr;
  KeysDialog* keysDialog_ = nullptr;
  QStringList recentFiles_;
  QString lastFolder_;
  std::unique_ptr<QSettings> settings_;
  bool wasMaximized_ = false;
  // The window's geometry as it was when full screen began, which the
  // settings keep in its place. The window manager passes through other
  // states on the way, so it is taken here, not from the state changes.
  QByteArray geometryBeforeFullScreen_;
  // The keys of the Editor page: its tools and what they do with the
  // selection, on while the Editor page shows.
  QList<QAction*> editorKeys_;
  bool sourceEdited_ = false;  // the Source text holds edits the picture has not taken
  // The file last told, at a save, that its record follows a picture holding
  // code 26: said once for each file, not at every save.
  QString endMarkToldFor_;
  // The file a coloured picture's characters were saved to, its colours left out.
  QString coloursLeftOutFor_;
  // The file of coloured art the user agreed to leave part of the look out of.
  QString leftOutAskedFor_;
  bool askingToClose_ = false;
  bool recoveryFailureDue_ = false;
};
