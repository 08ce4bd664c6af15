// The document reading its file, reading it again as it changes on disk,
// and saying so, with no window: its questions are answered from a script
// that may act while a question is open, as another program may.
#include "document/Document.h"
#include "qtmodel/TextForm.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Answers from a queue (None when it runs out) and records "title|text";
// during runs while the question is open.
struct ScriptedQuestions : DocumentQuestions {
  Answer ask(const QString& text, Choice choice, const QString& title) override {
    asked << (title + u'|' + text);
    choices.push_back(choice);
    if (during) std::exchange(during, nullptr)();
    if (answers.empty()) return Answer::None;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  void tell(const QString& text) override { told << text; }

  std::deque<Answer> answers;
  std::function<void()> during;
  QStringList asked;
  std::vector<Choice> choices;
  QStringList told;
};

struct DocumentFiles : ::testing::Test, ScratchFolder {
  DocumentFiles() { document.recovery().setFolder(recoveryDir.path()); }

  QByteArray text() const { return textform::gridToText(document.picture().grid()); }
  // Another program's write, and the follower's look at it.
  void changeOutside(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    document.follower().check();
  }

  QTemporaryDir recoveryDir;
  Document document;
  ScriptedQuestions questions;
};

const fileform::Form kUtf8Lf{fileform::Encoding::Utf8, fileform::LineEnd::Lf};

}  // namespace

TEST_F(DocumentFiles, AFileThatLooksLikeAnotherFormIsAskedAboutAndReadInTheFormChosen) {
  struct Case {
    const char* name;
    QByteArray bytes;
    Answer answer;
    bool opened;
    fileform::Form form;
    QByteArray picture;
  };
  const QString question = QStringLiteral("Open File|This file looks like UTF-8 text with LF line ends. Read it as such?");
  const Case cases[] = {
      {"yes", "\xE2\x94\x80\n", Answer::Yes, true, kUtf8Lf, "\xC4"},
      {"no: code page 437 with CR LF", "\xE2\x94\x80\n", Answer::No, true, fileform::Form(), "\xE2\x94\x80\n"},
      {"dismissed", "\xE2\x94\x80\n", Answer::None, false, fileform::Form(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(document.openFile(write(QStringLiteral("start.txt"), "S\r\n"), questions));
    questions.asked.clear();
    QSignalSpy replaced(&document, &Document::pictureReplaced);
    const QString file = write(QStringLiteral("a.txt"), c.bytes);
    questions.answers = {c.answer};
    EXPECT_EQ(document.openFile(file, questions), c.opened);
    EXPECT_EQ(questions.asked, QStringList{question});
    EXPECT_EQ(replaced.size(), c.opened ? 1 : 0);
    if (c.opened) {
      EXPECT_EQ(document.filePath(), QFileInfo(file).absoluteFilePath());
      EXPECT_TRUE(document.form() == c.form);
      EXPECT_EQ(text().left(c.picture.size()), c.picture);
      EXPECT_FALSE(document.isModified());
    } else {
      EXPECT_TRUE(document.filePath().endsWith(QStringLiteral("start.txt")));
      EXPECT_EQ(text(), QByteArray("S"));
    }
  }
}

TEST_F(DocumentFiles, AFileThatCannotBeReadIsToldAndThePictureStays) {
  ASSERT_TRUE(document.openFile(write(QStringLiteral("start.txt"), "S\r\n"), questions));
  QSignalSpy replacing(&document, &Document::replacingPicture);
  EXPECT_FALSE(document.openFile(path(QStringLiteral("none.txt")), questions));
  ASSERT_EQ(questions.told.size(), 1);
  EXPECT_TRUE(questions.told.back().startsWith(QStringLiteral("Could not open ")));
  EXPECT_TRUE(questions.asked.isEmpty());
  EXPECT_EQ(replacing.size(), 0);
  EXPECT_EQ(text(), QByteArray("S"));
}

TEST_F(DocumentFiles, TheCanvasHearsOfAnotherPictureBeforeItComesAndAfter) {
  ASSERT_TRUE(document.openFile(write(QStringLiteral("a.txt"), "A\r\n"), questions));
  QStringList seen;
  const auto shown = [&](const char* when) {
    return QLatin1String(when) + u' ' + document.displayName() + u' ' + QString::fromLatin1(text().left(1));
  };
  QObject::connect(&document, &Document::replacingPicture, [&] { seen << shown("before"); });
  QObject::connect(&document, &Document::pictureReplaced, [&] { seen << shown("after"); });
  ASSERT_TRUE(document.openFile(write(QStringLiteral("b.txt"), "B\r\n"), questions));
  document.newPicture();
  ASSERT_EQ(seen.size(), 4);
  EXPECT_EQ(seen.mid(0, 3), (QStringList{"before a.txt A", "after b.txt B", "before b.txt B"}));
  EXPECT_TRUE(seen[3].startsWith(QStringLiteral("after Untitled")));
}

TEST_F(DocumentFiles, AReloadIsAStepOfItsOwnAndKeepsTheRowsOfItsOwnRead) {
  // Ragged rows are saved ragged, whole rows whole: as the file now is,
  // not as it was first read. (Each change has another length, so the
  // follower never takes it for the bytes it knows.)
  struct Case {
    const char* name;
    QByteArray first, outside;
  };
  const Case cases[] = {
      {"whole, then ragged", "AB\r\nCD\r\n", "A\r\nCDEF\r\n"},
      {"ragged, then whole", "A\r\nCDE\r\n", "AB \r\nCDE\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = write(QStringLiteral("a.txt"), c.first);
    ASSERT_TRUE(document.openFile(file, questions));
    changeOutside(file, c.outside);
    ASSERT_TRUE(document.hasDiskChange());
    document.settleDiskChange(questions);
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.picture().undoName(), step_name::kReload);
    QString why;
    ASSERT_TRUE(document.save(file, document.form(), &why)) << why.toStdString();
    EXPECT_EQ(read(file), c.outside);
  }
}

TEST_F(DocumentFiles, AReloadOfAFewChangedCellsKeepsThemAloneAndUndoAndRedoGiveBackEachSide) {
  // Another program lengthens one short row: the picture keeps its size,
  // so the step keeps that row's cells, not a copy of the picture.
  QByteArray first, outside;
  for (int r = 0; r < 30; ++r) {
    const QByteArray row(r == 5 ? 30 : 40, char('A' + r % 26));
    first += row + "\r\n";
    outside += (r == 5 ? QByteArray(31, 'x') : row) + "\r\n";
  }
  const QString file = write(QStringLiteral("a.txt"), first);
  ASSERT_TRUE(document.openFile(file, questions));
  const CellGrid before = document.picture().grid();
  const std::size_t bytes = document.picture().historyBytes();
  changeOutside(file, outside);
  document.settleDiskChange(questions);
  const CellGrid after = document.picture().grid();
  EXPECT_EQ(after.rows(), before.rows());
  EXPECT_EQ(after.cols(), before.cols());
  EXPECT_EQ(document.picture().at(6, 31), CellChar('x'));
  EXPECT_EQ(document.picture().undoName(), step_name::kReload);
  EXPECT_LT(document.picture().historyBytes() - bytes, before.cellCount() * sizeof(CellChar));

  ASSERT_TRUE(document.picture().undo());
  EXPECT_EQ(document.picture().grid(), before);
  EXPECT_TRUE(document.isModified());  // the file no longer holds it
  ASSERT_TRUE(document.picture().redo());
  EXPECT_EQ(document.picture().grid(), after);
  EXPECT_FALSE(document.isModified());
  QString why;
  ASSERT_TRUE(document.save(file, document.form(), &why)) << why.toStdString();
  EXPECT_EQ(read(file), outside);
  EXPECT_TRUE(questions.asked.isEmpty());
}

TEST_F(DocumentFiles, TheAnswerAboutAChangeOnDiskTakesTheBytesThereWhenItIsGiven) {
  // Unsaved work: asked whether to reload; the file changes again while
  // the question is open, and another settle meanwhile asks nothing more.
  const QString file = write(QStringLiteral("a.txt"), "AA\r\n");
  ASSERT_TRUE(document.openFile(file, questions));
  document.picture().set(1, 1, CellChar('Z'));
  ASSERT_TRUE(document.isModified());
  changeOutside(file, "FIRST\r\n");
  questions.answers = {Answer::Reload};
  questions.during = [&] {
    changeOutside(file, "SECOND\r\n");
    document.settleDiskChange(questions);
  };
  document.settleDiskChange(questions);
  ASSERT_EQ(questions.asked.size(), 1);
  EXPECT_TRUE(questions.asked.back().startsWith(QStringLiteral("Glyphmill|a.txt was changed on disk by another "
                                                               "program.\nReload it")));
  EXPECT_EQ(questions.choices.back(), Choice::ReloadKeepMine);
  EXPECT_EQ(text(), QByteArray("SECOND"));
  EXPECT_FALSE(document.isModified());
  EXPECT_FALSE(document.hasDiskChange());
}

TEST_F(DocumentFiles, ALossyReloadAskedAboutIsAskedAgainOfTheNewerBytesThatCameMeanwhile) {
  // A clean picture: a read that loses characters is asked about; the
  // bytes it would have read are gone by the answer, so it is not taken.
  const QString file = write(QStringLiteral("a.txt"), "\xE2\x94\x80\n");
  questions.answers = {Answer::Yes};  // read as UTF-8
  ASSERT_TRUE(document.openFile(file, questions));
  questions.asked.clear();
  changeOutside(file, "\xE2\x98\x83\n");  // ☃ has no glyph
  questions.answers = {Answer::Reload};
  questions.during = [&] { changeOutside(file, "plain\n"); };
  document.settleDiskChange(questions);
  ASSERT_EQ(questions.asked.size(), 1);
  EXPECT_TRUE(questions.asked.back().contains(QStringLiteral("reading it again changes it")));
  EXPECT_EQ(text(), QByteArray("plain"));
  EXPECT_FALSE(document.isModified());
  EXPECT_TRUE(questions.told.isEmpty());
}

TEST_F(DocumentFiles, AChangeOnDiskTooLargeForAPictureIsToldAndKeptOver) {
  const QString file = write(QStringLiteral("a.txt"), "A\r\n");
  ASSERT_TRUE(document.openFile(file, questions));
  QSignalSpy replaced(&document, &Document::pictureReplaced);
  // More columns than a picture holds, in one row.
  changeOutside(file, QByteArray(40000, 'x') + "\r\n");
  document.settleDiskChange(questions);
  ASSERT_EQ(questions.told.size(), 1);
  EXPECT_TRUE(questions.told.back().startsWith(QStringLiteral("A picture of 1 row by 40000 columns")));
  EXPECT_EQ(replaced.size(), 0);
  EXPECT_EQ(text(), QByteArray("A"));
  // Kept over: unsaved, and a save goes over the file without asking.
  EXPECT_TRUE(document.isModified());
  EXPECT_FALSE(document.overwrites(file));
}
