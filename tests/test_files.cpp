#include "document/Document.h"
#include "qtmodel/LimitsQt.h"
#include "qtmodel/TextForm.h"
#include "support/FileSizeLimit.h"
#include "qtmodel/FileFormQt.h"
#include "support/Fixtures.h"
#include "widgets/PageTabs.h"
#include "widgets/SourceEdit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <deque>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr MainWindow::Page Editor = MainWindow::Editor, Source = MainWindow::Source, About = MainWindow::About;

struct Files : ::testing::Test, ScratchFolder {
  Files() { w->setFileDialogs(&dialogs); }
  ~Files() override { w->setFileDialogs(nullptr); }

  // Work left unsaved by an earlier step is thrown away, as Discard does.
  void open(const QString& p) {
    if (unsaved()) w.prompts.answers.push_front(Answer::Discard);
    dialogs.paths = {p};
    QTest::mouseClick(w.button("openAction"), Qt::LeftButton);
  }
  // The file bar's save button, which asks for a name.
  void save(const QString& p) {
    dialogs.paths = {p};
    QTest::mouseClick(w.button("saveAsAction"), Qt::LeftButton);
  }
  void draw() {
    w.setCell(1, 1, std::uint8_t('A'));
    w.setCell(2, 3, std::uint8_t(219));
  }
  bool unsaved() { return w->document().isModified(); }
  bool pending() { return w->document().pendingEdits(); }
  QByteArray source() { return w.sourceEdit()->codes(); }

  Window w;
  ScriptedDialogs dialogs;
};

}  // namespace

// Never the program's own folder: with no file and no folder used yet, home.
TEST_F(Files, DialogsGetTheFilterTitleAndTheHomeFolder) {
  open(QString());
  save(QString());
  ASSERT_EQ(dialogs.calls.size(), 2u);
  const QString home = QDir::homePath();
  EXPECT_EQ(dialogs.calls[0].kind, FileDialogs::Kind::Open);
  EXPECT_EQ(dialogs.calls[0].title, QStringLiteral("Open File"));
  EXPECT_EQ(dialogs.calls[1].kind, FileDialogs::Kind::Save);
  EXPECT_EQ(dialogs.calls[1].title, QStringLiteral("Save File"));
  EXPECT_EQ(dialogs.calls[0].filters, (QStringList{QStringLiteral("Pictures (*.txt *.asc *.nfo *.diz *.ans *.bin *.xb)"),
                                                   QStringLiteral("All Files (*)")}));
  // Save offers the forms of the file, code page 437 with CR LF first, then
  // the coloured ones by their endings.
  const QString pictures = QStringLiteral(" (*.txt *.asc *.nfo *.diz)");
  EXPECT_EQ(dialogs.calls[1].filters, (QStringList{QStringLiteral("Code page 437 text with CR LF line ends") + pictures,
                                                   QStringLiteral("UTF-8 text with LF line ends") + pictures,
                                                   QStringLiteral("UTF-8 text with CR LF line ends") + pictures,
                                                   QStringLiteral("Code page 437 text with LF line ends") + pictures,
                                                   QStringLiteral("ANSI art (*.ans)"), QStringLiteral("Binary text (*.bin)"),
                                                   QStringLiteral("XBin art (*.xb)")}));
  for (const auto& c : dialogs.calls) EXPECT_EQ(c.directory, home);
}

TEST_F(Files, CancelledDialogsChangeNothing) {
  w->showPage(Source);
  draw();
  w.sourceEdit()->setCodes("kept");
  open(QString());
  save(QString());
  EXPECT_EQ(source(), QByteArray("kept"));
  EXPECT_FALSE(pending());
  EXPECT_EQ(w.picture().rows(), 50);
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(Files, NewClearsTheCanvasAndTheSourceTextAsOneStep) {
  w->showPage(Source);
  w->document().resize(3, 3, false);
  draw();
  w.sourceEdit()->setCodes("old");
  w.prompts.answers = {Answer::Discard};
  QTest::mouseClick(w.button("newAction"), Qt::LeftButton);
  EXPECT_EQ(w.prompts.asked, QStringList{QStringLiteral("Glyphmill|Save changes to Untitled?")});
  EXPECT_EQ(w.picture().rows(), 50);
  EXPECT_EQ(w.picture().cols(), 80);
  EXPECT_FALSE(w.picture().at(1, 1).has_value());
  // A save on the Source page writes the box: it shows the new picture.
  EXPECT_EQ(source(), textform::gridToText(w.picture().grid()));
  EXPECT_FALSE(pending());
  EXPECT_FALSE(unsaved());
  EXPECT_EQ(w->currentPage(), Source);
  EXPECT_TRUE(dialogs.calls.empty());
  // Undone, the old picture is back, and differs from the new save point.
  w->undo();
  EXPECT_EQ(w.picture().rows(), 3);
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
  EXPECT_TRUE(unsaved());
}

// The Source text is the picture's text form, as the Source page shows it:
// short rows filled out with spaces.
TEST_F(Files, OpenFillsTheSourceTextAndTheCanvas) {
  struct Case {
    QByteArray content;
    QByteArray source;
    int rows, cols;
  };
  const Case cases[] = {
      {"AB\r\nCDEF\r\nG", "AB  \r\nCDEF\r\nG   ", 3, 4},
      {"AB\r\n", "AB", 1, 2},                // the line end that save adds
      {"AB\r\n\r\n", "AB\r\n  ", 2, 2},      // only one is dropped
      {"A\nB\rC", "A\nB\rC", 1, 5},      // asked about its LF, and kept as bytes
      {"\r\n", " ", 1, 1},
  };
  w->showPage(Source);
  for (const Case& c : cases) {
    w.prompts.answers = {Answer::No};
    open(write(QStringLiteral("pic.txt"), c.content));
    EXPECT_EQ(w.prompts.answers.empty(), c.content.contains('\n') && !c.content.contains("\r\n"));
    SCOPED_TRACE(c.content.toHex().toStdString());
    EXPECT_EQ(source(), c.source);
    EXPECT_FALSE(pending());  // the program filled the box, not the user
    EXPECT_EQ(w.picture().rows(), c.rows);
    EXPECT_EQ(w.picture().cols(), c.cols);
    EXPECT_TRUE(w.prompts.told.isEmpty());
  }
  EXPECT_EQ(w.picture().at(1, 1), CellChar());  // the last case: an empty row
  open(write(QStringLiteral("pic.txt"), "AB\r\nCDEF"));
  EXPECT_EQ(w.picture().at(1, 2), CellChar(std::uint8_t('B')));
  EXPECT_FALSE(w.picture().at(1, 3).has_value());
  EXPECT_EQ(w.picture().at(2, 4), CellChar(std::uint8_t('F')));
}

TEST_F(Files, AnEmptyFileOpensAsOneEmptyCell) {
  w->showPage(Source);
  draw();
  w.sourceEdit()->setCodes("old text");
  open(write(QStringLiteral("empty.txt"), QByteArray()));
  EXPECT_EQ(source(), QByteArray(" "));
  EXPECT_EQ(w.picture().rows(), 1);
  EXPECT_EQ(w.picture().cols(), 1);
  EXPECT_FALSE(w.picture().at(1, 1).has_value());
}

TEST_F(Files, ASavedPictureOpensWithTheSameRows) {
  w->showPage(Source);
  draw();
  w.sourceEdit()->setCodes(textform::gridToText(w.picture().grid()));
  const QString p = path(QStringLiteral("pic.txt"));
  save(p);
  open(p);
  EXPECT_EQ(w.picture().rows(), 50);
  EXPECT_EQ(w.picture().cols(), 80);
  EXPECT_EQ(w.picture().at(2, 3), CellChar(std::uint8_t(219)));
}

TEST_F(Files, SaveAwayFromTheSourcePageWritesTheCanvas) {
  struct Case {
    MainWindow::Page page;
    QByteArray written;
  };
  const Case cases[] = {
      {Editor, "A \r\n \xDB\r\n"},
      {About, "A \r\n \xDB\r\n"},
      // A text the program left in the box is no edit: the picture is saved.
      {Source, "A \r\n \xDB\r\n"},
  };
  for (const Case& c : cases) {
    w->document().resize(2, 2, false);
    w.setCell(1, 1, std::uint8_t('A'));
    w.setCell(2, 2, std::uint8_t(219));
    w->showPage(c.page);
    w.sourceEdit()->setCodes("stale");
    const QString p = path(QStringLiteral("out%1.txt").arg(int(c.page)));
    save(p);
    EXPECT_EQ(read(p), c.written) << int(c.page);
  }
}

// The Source text, never filled, is not the picture: the blank canvas is.
TEST_F(Files, SaveOnTheSourcePageBeforeAnythingWritesTheBlankCanvas) {
  // Shown by the program, the page's box is not filled.
  w.pages()->setCurrentPage(Source);
  ASSERT_TRUE(source().isEmpty());
  const QString p = path(QStringLiteral("blank.txt"));
  save(p);
  EXPECT_EQ(read(p), (QByteArray(80, ' ') + "\r\n").repeated(50));
}

TEST_F(Files, EveryByteSurvivesOpenAndSave) {
  // Three lines of 128 codes: all 256 codes, then lone LFs and CRs, ending
  // in a CR just before the final line end.
  QByteArray content;
  for (int i = 0; i < 128; ++i) content.append(char(i));
  content += "\r\n";
  for (int i = 128; i < 256; ++i) content.append(char(i));
  content += "\r\n" + QByteArray(64, '\n') + QByteArray(64, '\r') + "\r\n";
  for (const MainWindow::Page page : {Source, Editor}) {
    w->showPage(page);
    open(write(QStringLiteral("all.dat"), content));
    EXPECT_EQ(w.picture().rows(), 3);
    EXPECT_EQ(w.picture().cols(), 128);
    EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t(0)));
    EXPECT_EQ(w.picture().at(1, 14), CellChar(std::uint8_t(13)));
    EXPECT_EQ(w.picture().at(3, 1), CellChar(std::uint8_t(10)));
    const QString out = path(QStringLiteral("copy.dat"));
    save(out);
    EXPECT_EQ(read(out), content) << "page " << int(page);
  }
}

TEST_F(Files, AFileThatCannotBeReadIsReportedAndChangesNothing) {
  QDir(dir.path()).mkdir(QStringLiteral("folder"));
  const QString cases[] = {path(QStringLiteral("missing.txt")), path(QStringLiteral("folder"))};
  w->showPage(Source);
  for (const QString& p : cases) {
    draw();
    w.sourceEdit()->setCodes("kept");
    w.prompts.told.clear();
    open(p);
    ASSERT_EQ(w.prompts.told.size(), 1) << p.toStdString();
    EXPECT_TRUE(w.prompts.told[0].contains(QDir::toNativeSeparators(p))) << w.prompts.told[0].toStdString();
    EXPECT_EQ(source(), QByteArray("kept"));
    EXPECT_EQ(w.picture().rows(), 50);
    EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
  }
}

TEST_F(Files, AFileTooLargeForTheCanvasIsRefusedBeforeAnythingChanges) {
  w->showPage(Source);
  draw();
  w.sourceEdit()->setCodes("kept");
  open(write(QStringLiteral("wide.txt"), QByteArray(40000, 'x') + "\r\nab"));
  EXPECT_EQ(w.prompts.told, QStringList{limits::tooLargeMessage(2, 40000)});
  EXPECT_EQ(source(), QByteArray("kept"));
  EXPECT_FALSE(pending());
  EXPECT_EQ(w.picture().rows(), 50);
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
}

TEST_F(Files, AFailedSaveKeepsTheOldFileAndSaysWhy) {
  w->showPage(Source);
  w.sourceEdit()->setCodes(QByteArray(4096, 'n'));
  write(QStringLiteral("plain"), "a file");
  QDir(dir.path()).mkdir(QStringLiteral("folder"));
  write(QStringLiteral("folder/inside"), "untouched");
  const QString cases[] = {path(QStringLiteral("folder")), path(QStringLiteral("plain/under-a-file.txt"))};
  for (const QString& p : cases) {
    w.prompts.told.clear();
    save(p);
    ASSERT_EQ(w.prompts.told.size(), 1) << p.toStdString();
    EXPECT_TRUE(w.prompts.told[0].startsWith(QStringLiteral("Could not save ") + QDir::toNativeSeparators(p)))
        << w.prompts.told[0].toStdString();
  }
  EXPECT_EQ(read(path(QStringLiteral("plain"))), QByteArray("a file"));
  EXPECT_EQ(read(path(QStringLiteral("folder/inside"))), QByteArray("untouched"));
}

TEST_F(Files, ASaveThatRunsOutOfRoomKeepsTheOldFileTheMarkAndTheRecoveryCopy) {
  // A file size limit stops the writes part way, as a full disk does, and
  // holds for root too. A small picture is written in one piece at the very
  // end, where a failure is easiest to miss.
  struct Case {
    const char* name;
    int oldRows, oldCols;  // 0: no file there yet
    std::int16_t rows, cols;
    rlim_t limit;
  };
  const Case cases[] = {{"small", 50, 80, 50, 80, 1000},
                        {"grown", 60, 60, 100, 100, 4096},
                        {"large", 50, 80, 400, 400, 100000},
                        {"new", 0, 0, 50, 80, 1000}};
  w->document().recovery().setFolder(path(QStringLiteral("recovery")));
  QStringList files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.prompts.told.clear();
    const QString p = path(QString::fromLatin1(c.name) + QStringLiteral(".txt"));
    QByteArray old;
    if (c.oldRows > 0) {
      old = (QByteArray(c.oldCols, '.') + "\r\n").repeated(c.oldRows);
      open(write(QFileInfo(p).fileName(), old));
      ASSERT_TRUE(w.prompts.told.isEmpty()) << w.prompts.told.join(u'|').toStdString();
      files << QFileInfo(p).fileName();
    }
    w->document().resize(c.rows, c.cols, false);
    draw();
    w->document().recovery().flush();
    const QString copy = w->document().recovery().path();
    ASSERT_TRUE(QFile::exists(copy));
    const QString current = w->document().filePath();
    {
      const FileSizeLimit limit(c.limit);
      ASSERT_TRUE(limit.set());
      save(p);
    }
    EXPECT_EQ(w.prompts.told, QStringList{QStringLiteral("Could not save %1:\nFile too large.\nA file already there "
                                                         "is left as it was.")
                                              .arg(QDir::toNativeSeparators(p))});
    EXPECT_EQ(read(p), c.oldRows > 0 ? old : QByteArray("<unreadable>")) << "as it was, or still absent";
    QStringList sorted = files;
    sorted.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), sorted) << "no temporary left";
    EXPECT_TRUE(w->document().isModified());
    EXPECT_TRUE(w->isWindowModified());
    EXPECT_EQ(w->document().filePath(), current);
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_EQ(Recovery::read(copy)->picture(), w.picture().grid());

    // With room again the same save goes through.
    w.prompts.told.clear();
    save(p);
    EXPECT_TRUE(w.prompts.told.isEmpty());
    EXPECT_EQ(read(p), fileform::toFile(w.picture().grid(), fileform::Form()));
    EXPECT_FALSE(w->isWindowModified());
    EXPECT_FALSE(QFile::exists(copy));
    if (c.oldRows == 0) files << QFileInfo(p).fileName();
  }
}

TEST_F(Files, AnythingButAPlainFileIsRefusedUnread) {
  QDir(dir.path()).mkdir(QStringLiteral("folder"));
  const QString pipe = path(QStringLiteral("pipe"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  struct Case {
    QString path;
    const char* why;
  };
  // A pipe with no writer would block a reader for ever, and /dev/zero never ends.
  const Case cases[] = {{path(QStringLiteral("folder")), "it is a folder, not a file"},
                        {pipe, "it is a pipe, not a file"},
                        {QStringLiteral("/dev/zero"), "it is a device, not a file"}};
  draw();
  for (const Case& c : cases) {
    w.prompts.told.clear();
    open(c.path);
    EXPECT_EQ(w.prompts.told, QStringList{QStringLiteral("Could not open %1:\n%2.")
                                              .arg(QDir::toNativeSeparators(c.path), QLatin1String(c.why))});
    EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
  }
}

TEST_F(Files, SavingOverAnythingButAPlainFileIsRefusedAtOnceAndKeepsTheWork) {
  QDir(dir.path()).mkdir(QStringLiteral("folder"));
  const QString pipe = path(QStringLiteral("pipe"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  struct Case {
    QString path;
    const char* why;
  };
  // Opening a pipe nobody reads for writing would wait for ever.
  const Case cases[] = {{path(QStringLiteral("folder")), "it is a folder, not a file"},
                        {pipe, "it is a pipe, not a file"},
                        {QStringLiteral("/dev/null"), "it is a device, not a file"}};
  draw();
  for (const Case& c : cases) {
    w.prompts.told.clear();
    save(c.path);
    EXPECT_EQ(w.prompts.told, QStringList{QStringLiteral("Could not save %1:\n%2.")
                                              .arg(QDir::toNativeSeparators(c.path), QLatin1String(c.why))});
    EXPECT_TRUE(w->isWindowModified());
    EXPECT_TRUE(w->document().filePath().isEmpty());
  }
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(Files, ASaveOverAFileWithAnotherNameKeepsThemOneFile) {
  const QString p = write(QStringLiteral("pic.txt"), "the old picture\r\n");
  const QString other = path(QStringLiteral("other.txt"));
  ASSERT_EQ(::link(QFile::encodeName(p).constData(), QFile::encodeName(other).constData()), 0);
  open(p);
  w.setCell(1, 1, std::uint8_t('Z'));
  save(p);
  EXPECT_TRUE(w.prompts.told.isEmpty()) << w.prompts.told.join(u'|').toStdString();
  EXPECT_FALSE(w->isWindowModified());
  EXPECT_EQ(read(other), QByteArray("Zhe old picture\r\n"));
  struct stat a {};
  struct stat b {};
  ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &a), 0);
  ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &b), 0);
  EXPECT_EQ(a.st_ino, b.st_ino);
  EXPECT_EQ(a.st_nlink, 2u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"other.txt", "pic.txt"}));
}

TEST_F(Files, AFileLongerThanAnyPictureIsRefusedUnread) {
  // Sparse, so the test writes nothing; a reader would still get every byte.
  const QString p = path(QStringLiteral("huge.txt"));
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_TRUE(f.resize(qint64(3) << 30));
  f.close();
  draw();
  open(p);
  // The longest picture's file is a UTF-8 one, four bytes a cell.
  EXPECT_EQ(w.prompts.told,
            QStringList{QStringLiteral("Could not open %1:\nit is 3,221,225,472 bytes long, and the largest picture "
                                       "takes at most 67,174,401 bytes.")
                            .arg(QDir::toNativeSeparators(p))});
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
}

TEST_F(Files, ACodePage437FileLongerThanAnyPictureIsRefusedWithoutAQuestion) {
  // Text with LF line ends, one byte a cell, longer than the longest code
  // page 437 picture: refused before its line ends are asked about.
  const QString p = write(QStringLiteral("long.txt"), QByteArray("x\n").repeated(8'421'376));
  draw();
  open(p);
  EXPECT_FALSE(w.prompts.asked.join(u'\n').contains(QStringLiteral("Open File|"))) << w.prompts.asked.join(u'\n').toStdString();
  EXPECT_EQ(w.prompts.told,
            QStringList{QStringLiteral("Could not open %1:\nit is 16,842,752 bytes long, and the largest picture "
                                       "takes at most 16,842,750 bytes.")
                            .arg(QDir::toNativeSeparators(p))});
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
}

TEST_F(Files, AWritableFileInAFolderThatTakesNoNewFilesIsSavedInPlace) {
  const QString folder = path(QStringLiteral("closed"));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("closed")));
  const QString p = write(QStringLiteral("closed/pic.txt"), "the old picture");
  using P = QFileDevice;
  QFile::setPermissions(dir.path(), P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadOther | P::ExeOther);
  QFile::setPermissions(folder, P::ReadOwner | P::ExeOwner | P::ReadOther | P::ExeOther);
  QFile::setPermissions(p, P::ReadOwner | P::WriteOwner | P::ReadOther | P::WriteOther);
  const auto reopen = qScopeGuard([&] { QFile::setPermissions(folder, P::ReadOwner | P::WriteOwner | P::ExeOwner); });
  w->document().resize(1, 3, false);
  w.setCell(1, 2, std::uint8_t('Z'));

  // The command the save button runs, without the click: a forked child
  // has none of the painting threads, so nothing may be drawn there.
  const auto saved = [&] {
    dialogs.paths = {p};
    w->saveAs();
    for (const QString& t : w.prompts.told) std::fprintf(stderr, "told: %s\n", qPrintable(t));
    const bool whole = w.prompts.told.isEmpty() && read(p) == QByteArray(" Z \r\n") &&
                       QDir(folder).entryList(QDir::Files | QDir::Hidden) == QStringList{QStringLiteral("pic.txt")};
    // Written in place, a failed save cannot promise the old file.
    w.setCell(1, 1, std::uint8_t('Y'));
    {
      const FileSizeLimit limit(2);
      dialogs.paths = {p};
      w->saveAs();
    }
    const bool said = w.prompts.told ==
                      QStringList{QStringLiteral("Could not save %1:\nFile too large.\nIts folder takes no new files, "
                                                 "so it was written in place and may now be incomplete.")
                                      .arg(QDir::toNativeSeparators(p))};
    if (!said) std::fprintf(stderr, "told: %s\n", qPrintable(w.prompts.told.join(u'|')));
    return whole && said && w->isWindowModified();
  };
  EXPECT_EQ(asNobody(saved), 0) << "1: not saved in place, 2: could not become nobody";
  // The file itself, as far as the failed save got.
  EXPECT_EQ(read(p), QByteArray("YZ"));
}
