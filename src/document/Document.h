#pragma once
// The picture as a document: the picture and its history, the file it
// belongs to and that file's form, whether it differs from that file, and
// the recovery copy of unsaved work. It reads files, reloads them as they
// change and restores kept work, deciding what to ask; it knows no widget,
// and whoever shows it puts the questions (DocumentQuestions).
#include "document/FileFollower.h"
#include "document/Questions.h"
#include "document/Recovery.h"
#include "qtmodel/FileFormQt.h"
#include "core/ColourWrite.h"
#include "core/Picture.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Document : public QObject, private PictureObserver {
  Q_OBJECT
 public:
  explicit Document(QObject* parent = nullptr);
  ~Document() override;

  Picture& picture() { return picture_; }
  const Picture& picture() const { return picture_; }

  // The file the picture belongs to (absolute; empty for none), its form,
  // and its name without the folder ("Untitled" for none).
  QString filePath() const;
  fileform::Form form() const { return picture_.form(); }
  QString displayName() const;

  // Whether there is work its file does not hold: changes to the picture,
  // edits of its text not yet taken into it, or a file gone from its place.
  bool isModified() const;
  // The picture's file was removed or renamed away on disk.
  bool fileGone() const;
  // The file on disk holds other bytes than the picture last read or
  // wrote, as last seen (the readout says so).
  bool changedOnDisk() const;
  // Edits of the picture's text (on the Source page) are pending or not.
  void setPendingEdits(bool pending);
  bool pendingEdits() const { return pendingEdits_; }
  // Where the recovery copy finds the picture pending edits make (none
  // when too large for one: the text of the edits is kept instead).
  void setPendingPicture(std::function<std::optional<CellGrid>()> picture, std::function<QByteArray()> text) {
    pendingPicture_ = std::move(picture);
    pendingText_ = std::move(text);
  }

  // A blank picture of 50 rows by 80 columns with no file: a step of the
  // history, as an open is.
  void newPicture();
  // A picture that belongs to no file and comes with no history (a shared
  // session's): it counts as saved, as the blank one at the start does,
  // and undo never goes back past it.
  void takePicture(CellGrid grid, std::optional<sauce::Record> record);
  // Reads the file at path and opens its picture. Coloured art (.ans, .bin,
  // .xb by name, in any case) is read with its colours and look; a file it
  // refuses is told and left, and one cut short, or naming a font Glyphmill
  // lacks, is told after. Other files are text: one that looks like
  // UTF-8 text or LF line ends is asked about ("Read it as such?"), one
  // that cannot be read or is too large is told and left, and what the
  // read changed is told after. False when nothing was opened.
  bool openFile(const QString& path, DocumentQuestions& questions);
  // The picture of a file, in its form, and the SAUCE record taken off its
  // end: a step of the history whose undo brings back the earlier picture
  // with its own file. Partial: the file holds more than the picture (the
  // colours of ANSI art a copy of an older Glyphmill kept), so a save must
  // not go over it.
  // onDisk: the file's bytes as just read, so the follower need not read
  // them again. Ragged: read from rows of more than one length, which a
  // save keeps.
  void open(CellGrid grid, const QString& path, fileform::Form form, std::optional<sauce::Record> record = {},
            bool partial = false, const QByteArray* onDisk = nullptr, bool ragged = false);
  // The change on disk waiting (hasDiskChange), settled: with no unsaved
  // work it is reloaded, else the user is asked to reload it or keep the
  // picture and save over it. Nothing while that question is open: its
  // answer takes the latest bytes.
  void settleDiskChange(DocumentQuestions& questions);
  bool askingAboutDisk() const { return askingAboutDisk_; }
  // The file's picture read again from these bytes, its new ones: a step
  // of the history ("Reload") whose undo brings back the picture shown
  // before, which its file no longer holds; of a picture that keeps its
  // size and colours, the step keeps only the cells that changed. What the
  // read changed is told, as an open tells it; a read that would lose
  // characters is asked about first (askIfLosing). Bytes not reloaded are
  // kept over (keepOverFile).
  void reload(const QByteArray& onDisk, DocumentQuestions& questions, bool askIfLosing = false);
  // The file changed on disk to these bytes and the picture is kept as it
  // is: it differs from its file whatever is undone, and a save goes over
  // them without asking again.
  void keepOverFile(const QByteArray& onDisk);

  // The bytes of a change on disk not yet reloaded or kept over: only ever
  // of the picture's own file, as read when the change came. An open, a
  // new picture, a save or another file drops it; so does taking it.
  bool hasDiskChange() const;
  std::optional<QByteArray> takeDiskChange();
  // Just before a save to path: the bytes there when they are not the ones
  // the picture last read or wrote from it (another program wrote them,
  // perhaps too lately for the follower to have seen); none when the file
  // is another, is gone, or holds them.
  std::optional<QByteArray> overwrites(const QString& path) const;
  // The SAUCE record saved after the picture; none for none.
  const sauce::Record* record() const { return picture_.record(); }
  // Whether a save over the file would lose what it has beyond the picture.
  bool partial() const { return picture_.partial(); }
  bool ragged() const { return picture_.ragged(); }
  // Unsaved work brought back from a recovery copy: no history, and unsaved
  // whatever its file holds. basedOn: the fingerprint of the file's bytes
  // the work was made over, when the copy knows it, so that a save over a
  // file changed since asks first.
  void restore(CellGrid grid, const QString& path, fileform::Form form, std::optional<sauce::Record> record = {},
               bool partial = false, bool ragged = false, const QByteArray& basedOn = {});
  // At start: offers each copy of unsaved work left by a program that did
  // not end cleanly, until one is restored; a copy that cannot be read is
  // set aside and told of, never removed unasked. A restored one is
  // unsaved work with its old file name; its Source text, when too large
  // for a picture, comes back over a blank untitled one (sourceRestored).
  void offerRecovery(DocumentQuestions& questions);
  // Resizes the picture (counts below 1 become 1); false, with no change,
  // for a size too large.
  bool resize(int rows, int cols, bool preserve);

  // Writes the picture to path in a form; a success makes it the picture's
  // file and form and its saved state. On failure why says what went wrong
  // and whether a file already there was kept. A name of coloured art
  // (artFormFor) is written in that form whatever form says, its record
  // after it (the picture's own made true, else a new one dated today); a
  // form that cannot hold the picture is refused before anything is written.
  bool save(const QString& path, fileform::Form form, QString* why);
  // The coloured form a save to path writes by its name (.ans, .bin, .xb,
  // in any case); none for the text forms.
  static std::optional<colour::ArtForm> artFormFor(const QString& path);
  // The picture as a file of the form, as a save would write it: a plain
  // picture in the default colours. Its bytes, or why the form refuses it,
  // and what of the look the form leaves out.
  colour::Written art(colour::ArtForm form) const;

  Recovery& recovery() { return *recovery_; }
  // The file's changes on disk; it follows the picture's file.
  FileFollower& follower() { return follower_; }

 signals:
  // A change on disk waits to be reloaded or kept over (hasDiskChange).
  void diskChanged();
  // Whether the document is modified may have changed.
  void modifiedChanged();
  // The file or its form changed.
  void fileChanged();
  // The picture has other dimensions (a resize, an open, an undo of one).
  void resized();
  // What can be undone or redone may have changed.
  void undoStateChanged();
  // Another picture is about to take the document's place (a new one, an
  // open, a reload, a restore): what is held over the one shown goes now.
  void replacingPicture();
  // Another picture has taken it; the one before is the undo's, if any.
  void pictureReplaced();
  // Kept Source text too large for a picture, for the Source page to show
  // as pending edits.
  void sourceRestored(const QByteArray& codes);

 private:
  void cellChanged(int row, int col) override;
  void areaChanged(int, int, int, int) override { cellChanged(0, 0); }
  void pictureReset() override;
  void historyChanged() override;
  void documentChanged() override;
  void changed();
  // Follows the file at path (absolute), whose bytes are known or read now;
  // a change waiting for another file is dropped.
  void follow(const QString& path, const QByteArray* known = nullptr);
  void follow(const QString& path, const FileFollower::Known& known);
  // open, with what the follower keeps of the file's bytes.
  void open(CellGrid grid, const QString& path, fileform::Form form, std::optional<sauce::Record> record,
            bool partial, const FileFollower::Known* onDisk, bool ragged);
  void outsideChange(const QByteArray& bytes);
  void reloadPicture(CellGrid grid, std::optional<sauce::Record> record, bool partial, bool ragged,
                     const QByteArray& onDisk);

  Picture picture_;
  bool pendingEdits_ = false;
  bool modifiedShown_ = false;
  int rows_ = 0;
  int cols_ = 0;
  std::function<std::optional<CellGrid>()> pendingPicture_;
  std::function<QByteArray()> pendingText_;
  std::unique_ptr<Recovery> recovery_;
  FileFollower follower_;
  // The change on disk waiting: the file it is of, and what tells the
  // bytes it changes (those the picture then came from).
  struct DiskChange {
    QString path;
    std::string over;
    QByteArray bytes;
  };
  std::optional<DiskChange> diskChange_;
  // The question about a change on disk is open.
  bool askingAboutDisk_ = false;
};
