// The picture's file as others change it on disk: whose picture a change
// belongs to, an undo that brings back a file changed since, a save just
// after another program's write, a file gone, and what a reload says. The
// follower is made to look with check(), at the moment a race needs, and
// the queued question is let run with the events posted.
#include "document/Document.h"
#include "qtmodel/TextForm.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Disk : ::testing::Test, ScratchFolder {
  Disk() {
    w->setFileDialogs(&dialogs);
    document().recovery().setFolder(recoveryDir.path());
  }
  ~Disk() override { w->setFileDialogs(nullptr); }

  Document& document() { return w->document(); }
  QByteArray text() { return textform::gridToText(w.picture().grid()); }
  // Another program's write, straight over the file; seen only when the
  // follower looks.
  static void writeFromOutside(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
  }
  // The follower looks now, and what it found is let run: the question
  // about it is queued.
  void look() {
    document().follower().check();
    settle();
  }
  static void settle() { QCoreApplication::sendPostedEvents(); }
  // The readout's words (shortened where it has no room) and its tooltip's.
  bool readoutSays(const char* shown, const char* told) {
    return w.formLabel()->text().contains(QLatin1String(shown)) &&
           w.formLabel()->toolTip().contains(QLatin1String(told));
  }

  QTemporaryDir recoveryDir;
  Window w;
  ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(Disk, AChangeWaitingIsOfItsOwnFileAndGoesWhenThePictureTakesAnother) {
  // A.txt changes while the picture is about to take another file: the
  // change waits (a dialog up), then the other file comes.
  struct Case {
    const char* name;
    std::function<void(Disk&)> takeAnother;
    QByteArray shown;  // the picture after
  };
  const Case cases[] = {
      {"another opened", [](Disk& t) { ASSERT_TRUE(t.w->openFile(t.path(QStringLiteral("b.txt")))); }, "BB"},
      {"saved as another",
       [](Disk& t) {
         t.dialogs.paths = {t.path(QStringLiteral("c.txt"))};
         ASSERT_TRUE(t.w->saveAs());
       },
       "AA"},
      {"a new picture", [](Disk& t) { ASSERT_TRUE(t.w->newPicture()); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString a = write(QStringLiteral("a.txt"), "AA\r\n");
    const QString b = write(QStringLiteral("b.txt"), "BB\r\n");
    QFile::remove(path(QStringLiteral("c.txt")));
    ASSERT_TRUE(w->openFile(a));
    writeFromOutside(a, "NEW\r\n");
    document().follower().check();
    ASSERT_TRUE(document().hasDiskChange());
    c.takeAnother(*this);
    EXPECT_FALSE(document().hasDiskChange());
    settle();
    EXPECT_EQ(text().left(c.shown.size()), c.shown);
    EXPECT_FALSE(text().contains("NEW"));
    EXPECT_NE(w->document().filePath(), QFileInfo(a).absoluteFilePath());
    EXPECT_FALSE(document().takeDiskChange());
    EXPECT_TRUE(w.prompts.asked.isEmpty());
    // Saved, the file it now is holds its own picture.
    if (!document().filePath().isEmpty()) {
      ASSERT_TRUE(w->save());
      EXPECT_EQ(read(document().filePath()), c.shown + "\r\n");
    }
    EXPECT_EQ(read(b), QByteArray("BB\r\n"));
  }
}

TEST_F(Disk, AChangeOfTheFileItselfIsStillReloaded) {
  const QString a = write(QStringLiteral("a.txt"), "AA\r\n");
  ASSERT_TRUE(w->openFile(a));
  writeFromOutside(a, "NEW\r\n");
  look();
  EXPECT_EQ(text(), QByteArray("NEW"));
  EXPECT_FALSE(document().isModified());
  EXPECT_FALSE(document().hasDiskChange());
}

TEST_F(Disk, AnUndoOrRedoThatBringsBackAFileChangedSinceIsUnsavedAndAsks) {
  struct Case {
    const char* name;
    bool undo;  // else the redo brings back b.txt
    Answer answer;
  };
  const Case cases[] = {
      {"undo, kept", true, Answer::KeepMine},
      {"undo, reloaded", true, Answer::Reload},
      {"redo, kept", false, Answer::KeepMine},
      {"redo, reloaded", false, Answer::Reload},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.prompts.asked.clear();
    const QString a = write(QStringLiteral("a.txt"), "AA\r\n");
    const QString b = write(QStringLiteral("b.txt"), "BB\r\n");
    ASSERT_TRUE(w->openFile(a));
    ASSERT_TRUE(w->openFile(b));
    if (!c.undo) w->undo();
    const QString changed = c.undo ? a : b;
    writeFromOutside(changed, "OUT\r\n");
    w.prompts.answers = {c.answer};
    if (c.undo) w->undo();
    else w->redo();
    EXPECT_EQ(document().filePath(), QFileInfo(changed).absoluteFilePath());
    EXPECT_EQ(text(), c.undo ? QByteArray("AA") : QByteArray("BB"));
    EXPECT_TRUE(document().isModified());
    EXPECT_TRUE(w->isWindowModified());
    EXPECT_TRUE(readoutSays("changed", "changed on disk"));
    settle();
    ASSERT_EQ(w.prompts.asked.size(), 1);
    EXPECT_EQ(w.prompts.choices.back(), Choice::ReloadKeepMine);
    EXPECT_FALSE(readoutSays("changed", "changed on disk"));
    if (c.answer == Answer::Reload) {
      EXPECT_EQ(text(), QByteArray("OUT"));
      EXPECT_FALSE(document().isModified());
    } else {
      // Kept: a save goes over the change without asking again.
      EXPECT_TRUE(document().isModified());
      ASSERT_TRUE(w->save());
      EXPECT_EQ(w.prompts.asked.size(), 1);
      EXPECT_EQ(read(changed), c.undo ? QByteArray("AA\r\n") : QByteArray("BB\r\n"));
    }
  }
}

TEST_F(Disk, AnUndoThatBringsBackAnUnchangedFileIsStillSaved) {
  const QString a = write(QStringLiteral("a.txt"), "AA\r\n");
  ASSERT_TRUE(w->openFile(a));
  ASSERT_TRUE(w->openFile(write(QStringLiteral("b.txt"), "BB\r\n")));
  w->undo();
  settle();
  EXPECT_FALSE(document().isModified());
  EXPECT_FALSE(readoutSays("changed", "changed on disk"));
  EXPECT_TRUE(w.prompts.asked.isEmpty());
}

TEST_F(Disk, ASaveJustAfterAnotherProgramsWriteAsksFirst) {
  // The write comes too late for the follower to have seen it: only the
  // save's own look at the disk finds it.
  struct Case {
    const char* name;
    bool edited;
    Answer answer;
    bool saved;
    QByteArray file;    // after
    QByteArray picture; // after
  };
  const Case cases[] = {
      {"clean, overwritten", false, Answer::Overwrite, true, "AA\r\n", "AA"},
      {"edited, overwritten", true, Answer::Overwrite, true, "ZA\r\n", "ZA"},
      {"edited, reloaded", true, Answer::Reload, false, "OUT\r\n", "OUT"},
      {"edited, cancelled", true, Answer::Cancel, false, "OUT\r\n", "ZA"},
      {"edited, dismissed", true, Answer::None, false, "OUT\r\n", "ZA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.prompts.asked.clear();
    const QString a = write(QStringLiteral("a.txt"), "AA\r\n");
    ASSERT_TRUE(w->openFile(a));
    if (c.edited) w.setCell(1, 1, std::uint8_t('Z'));
    writeFromOutside(a, "OUT\r\n");
    w.prompts.answers = {c.answer};
    EXPECT_EQ(w->save(), c.saved);
    ASSERT_EQ(w.prompts.asked.size(), 1);
    EXPECT_EQ(w.prompts.choices.back(), Choice::OverwriteReloadCancel);
    EXPECT_TRUE(w.prompts.asked.back().contains(QStringLiteral("a.txt was changed on disk")));
    EXPECT_EQ(read(a), c.file);
    EXPECT_EQ(text(), c.picture);
    EXPECT_EQ(document().isModified(), c.edited && c.answer != Answer::Overwrite && c.answer != Answer::Reload);
    // Overwritten or reloaded, the follower's later look finds nothing new;
    // else it finds the change and asks as it always does.
    const bool settled = c.answer == Answer::Overwrite || c.answer == Answer::Reload;
    w.prompts.answers = {Answer::KeepMine};
    look();
    EXPECT_EQ(text(), c.picture);
    EXPECT_EQ(w.prompts.asked.size(), settled ? 1 : 2);
    EXPECT_EQ(w.prompts.choices.back(), settled ? Choice::OverwriteReloadCancel : Choice::ReloadKeepMine);
  }
}

TEST_F(Disk, ASaveOverItsOwnBytesOrToAnotherFileAsksNothing) {
  const QString a = write(QStringLiteral("a.txt"), "AA\r\n");
  ASSERT_TRUE(w->openFile(a));
  w.setCell(1, 1, std::uint8_t('Z'));
  ASSERT_TRUE(w->save());
  w.setCell(1, 2, std::uint8_t('Y'));
  ASSERT_TRUE(w->save());
  EXPECT_EQ(read(a), QByteArray("ZY\r\n"));
  // Save As onto another file: its dialog is what asks.
  writeFromOutside(a, "OUT\r\n");
  const QString other = write(QStringLiteral("other.txt"), "OTHER\r\n");
  dialogs.paths = {other};
  ASSERT_TRUE(w->saveAs());
  EXPECT_EQ(read(other), QByteArray("ZY\r\n"));
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  // Nor a file gone: it is written anew.
  ASSERT_TRUE(QFile::remove(other));
  ASSERT_TRUE(w->save());
  EXPECT_EQ(read(other), QByteArray("ZY\r\n"));
  EXPECT_TRUE(w.prompts.asked.isEmpty());
}

TEST_F(Disk, AFileGoneIsUnsavedWorkUntilItComesBack) {
  const QString a = write(QStringLiteral("a.txt"), "AA\r\n");
  ASSERT_TRUE(w->openFile(a));
  ASSERT_TRUE(QFile::rename(a, path(QStringLiteral("moved.txt"))));
  look();
  EXPECT_TRUE(readoutSays("not on disk", "no longer on disk"));
  EXPECT_TRUE(document().isModified());
  EXPECT_TRUE(w->isWindowModified());
  // A recovery copy keeps it.
  document().recovery().flush();
  const QString copy = document().recovery().path();
  ASSERT_TRUE(QFile::exists(copy));
  EXPECT_EQ(Recovery::read(copy)->fileName, QFileInfo(a).absoluteFilePath());
  // The close asks; cancelled, the window stays.
  w.prompts.answers = {Answer::Cancel};
  EXPECT_FALSE(w->close());
  EXPECT_EQ(w.prompts.asked, QStringList{QStringLiteral("Glyphmill|Save changes to a.txt?")});
  // Back in its place with the bytes read: nothing unsaved, no copy.
  ASSERT_TRUE(QFile::rename(path(QStringLiteral("moved.txt")), a));
  look();
  EXPECT_FALSE(readoutSays("not on disk", "no longer on disk"));
  EXPECT_FALSE(document().isModified());
  document().recovery().flush();
  EXPECT_FALSE(QFile::exists(copy));
  // Gone again, saved at the close: written anew.
  ASSERT_TRUE(QFile::remove(a));
  look();
  w.prompts.answers = {Answer::Save};
  EXPECT_TRUE(w->close());
  EXPECT_EQ(read(a), QByteArray("AA\r\n"));
}

TEST_F(Disk, AReloadSaysWhatAnOpenSaysAndALossyOneOfACleanPictureAsksFirst) {
  // A UTF-8 file; ☃ has no glyph, ─ has one, a tab becomes spaces.
  const QByteArray lost = "\xE2\x98\x83 lost\n", tab = "\tx\n";
  const QString lostNote = QStringLiteral("1 character has no code page 437 glyph and became ?.");
  const QString tabNote = QStringLiteral("1 tab became spaces up to the next multiple of 8 columns.");
  struct Case {
    const char* name;
    QByteArray outside;
    bool edited;
    Answer answer;         // to the one question, if any
    QString asked;         // a part of it; empty for none
    QString told;          // empty for nothing
    QByteArray picture;    // after
  };
  const Case cases[] = {
      {"clean, no loss", tab, false, Answer::None, {}, tabNote, "        x"},
      {"clean, loss, reloaded", lost, false, Answer::Reload, lostNote, {}, "? lost"},
      {"clean, loss, kept", lost, false, Answer::KeepMine, lostNote, {}, "\xC4\xC4"},
      {"edited, loss, reloaded", lost, true, Answer::Reload, QStringLiteral("lose the changes made here"), lostNote,
       "? lost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString a = write(QStringLiteral("a.txt"), "\xE2\x94\x80\xE2\x94\x80\n");
    w.prompts.answers = {Answer::Yes};  // read as UTF-8
    ASSERT_TRUE(w->openFile(a));
    if (c.edited) w.setCell(1, 1, std::uint8_t('E'));
    w.prompts.asked.clear();
    w.prompts.told.clear();
    w.prompts.answers = {c.answer};
    writeFromOutside(a, c.outside);
    look();
    if (c.asked.isEmpty()) {
      EXPECT_TRUE(w.prompts.asked.isEmpty());
    } else {
      ASSERT_EQ(w.prompts.asked.size(), 1);
      EXPECT_TRUE(w.prompts.asked.back().contains(c.asked)) << w.prompts.asked.back().toStdString();
    }
    EXPECT_EQ(w.prompts.told, c.told.isEmpty() ? QStringList() : QStringList{c.told});
    EXPECT_EQ(textform::gridToText(w.picture().grid()).trimmed(), c.picture.trimmed());
    // Kept, the picture differs from its file and a save goes over it as asked.
    EXPECT_EQ(document().isModified(), c.answer == Answer::KeepMine);
    EXPECT_EQ(w->findChild<QAction*>(QStringLiteral("undoAction"))->text(),
              c.answer == Answer::KeepMine ? QStringLiteral("Undo Open") : QStringLiteral("Undo Reload"));
  }
}
