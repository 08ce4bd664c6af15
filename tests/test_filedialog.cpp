// The real file dialog, driven by key events and clicks, and the filters it is given.
#include "support/Fixtures.h"
#include "widgets/FileDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Drives a real modal file dialog from inside its own event loop. Choosing blocks until the dialog
// closes, so each dialog test first arms a script with whenShown, then makes the blocking call;
// the script types, confirms and records what it sees, and the recorded values are checked once
// the call returns. Questions and messages from the dialog go to a scripted prompts object, whose
// answers are queued beforehand and whose logs are read afterwards. The filter table needs no
// dialog.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

TEST(FileFilter, PairsBecomeNameFilters) {
  struct Case {
    const char* filter;
    QStringList want;
  };
  // Names and patterns alternate between bars. "*.*" becomes "*", semicolons become spaces, and a
  // name with no pattern after it, such as Orphan, is dropped; empty or bar-only input gives an
  // empty list.
  const Case cases[] = {
      {"All Files|*.*", {"All Files (*)"}},
      {"All Files|*.*|", {"All Files (*)"}},
      {"Text|*.txt;*.asc|All Files|*.*", {"Text (*.txt *.asc)", "All Files (*)"}},
      {"Pictures|*.ans|Orphan", {"Pictures (*.ans)"}},
      {"", {}},
      {"|", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(nameFiltersOf(QString::fromLatin1(c.filter)), c.want) << c.filter;
}

namespace {

// Drives the real dialog once it is up: `script` gets it and the file name box.
void whenShown(const std::function<void(FileDialog*, QLineEdit*)>& script) {
  // The script is captured by value because this function returns before it runs. Locals that the
  // script itself holds by reference stay alive, as the test is still inside the blocking call.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, script] {
    auto* dialog = qobject_cast<FileDialog*>(QApplication::activeModalWidget());
    // An early tick, before the dialog is up, does nothing and the next one tries again.
    if (!dialog || !dialog->isVisible()) return;
    // Stopped before the script runs, since simulated input can process events and another tick
    // would start the script twice. Deletion is deferred because the timer is still emitting its
    // signal.
    poll->stop();
    poll->deleteLater();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // Typing goes to the focused name box, as for a person; the dialog
    // keeps its view's selection in step with the name only then.
    QApplication::setActiveWindow(dialog);
    name->setFocus();
    // Rejecting ends the modal loop; without it the blocking call would never return and the test
    // would hang.
    if (!name->hasFocus()) {
      ADD_FAILURE() << "the name box has no focus";
      dialog->reject();
      return;
    }
    script(dialog, name);
    // A script has to leave the dialog closed. One that doesn't is a failure, and the dialog is
    // rejected so that the run can go on.
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the dialog is still open";
      dialog->reject();
    }
  });
  poll->start(10);
}

void typeName(QLineEdit* box, const QString& name) {
  // Clearing lets a script type twice: missing.txt followed by here.txt would otherwise run
  // together. Key clicks, unlike setText, also emit the box's textEdited signal.
  box->clear();
  QTest::keyClicks(box, name);
}

void confirm(FileDialog* dialog) {
  // The name completer's list, once filled, would take the click for itself.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  // The accepting button is Save or Open according to the dialog's mode, so one helper serves both
  // kinds.
  QPushButton* ok = buttons->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                      : QDialogButtonBox::Open);
  // A click on a disabled button does nothing, so accept() is called directly and the dialog still
  // gets to judge the name.
  if (ok && ok->isEnabled())
    QTest::mouseClick(ok, Qt::LeftButton);
  else
    dialog->accept();  // as Enter would try it
}

// Each test gets its own prompts and its own temporary folder, which is removed with its files at
// the end. Call whenShown before run, which returns the chosen path, or an empty string on cancel.
struct RealDialog : ::testing::Test {
  QString run(FileDialogs::Kind kind) {
    return StandardFileDialogs::shared().choose(kind, nullptr, prompts, nameFiltersOf("Text|*.txt|All Files|*.*"),
                                                QStringLiteral("Pick"), dir.path());
  }
  QString make(const QString& name) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return f.fileName();
  }
  ScriptedPrompts prompts;
  QTemporaryDir dir;
};

}  // namespace

TEST_F(RealDialog, OpensInTheGivenFolderWithTheFiltersAndTitle) {
  QString title, folder;
  QStringList filters;
  bool nativeOff = false;
  // The dialog's state is read while it is up and compared only after run returns.
  whenShown([&](FileDialog* d, QLineEdit*) {
    title = d->windowTitle();
    folder = d->directory().absolutePath();
    filters = d->nameFilters();
    nativeOff = d->testOption(QFileDialog::DontUseNativeDialog);
    d->reject();
  });
  EXPECT_EQ(run(FileDialogs::Kind::Open), QString());
  EXPECT_EQ(title, QStringLiteral("Pick"));
  EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
  EXPECT_EQ(filters, (QStringList{"Text (*.txt)", "All Files (*)"}));
  EXPECT_TRUE(nativeOff);
}

TEST_F(RealDialog, CancelGivesNothing) {
  // A script fires once, so each kind needs its own whenShown. The typed name gives Escape
  // something to discard.
  for (auto kind : {FileDialogs::Kind::Open, FileDialogs::Kind::Save}) {
    whenShown([](FileDialog* d, QLineEdit* name) {
      typeName(name, QStringLiteral("typed"));
      QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(run(kind), QString());
  }
  EXPECT_TRUE(prompts.asked.isEmpty());
}

// A save dialog is for new names: one is taken without a question.
TEST_F(RealDialog, SaveTakesANewNameWithoutAQuestion) {
  whenShown([&](FileDialog* d, QLineEdit* name) {
    typeName(name, QStringLiteral("picture"));
    confirm(d);
  });
  const QString want = dir.filePath(QStringLiteral("picture"));
  EXPECT_EQ(run(FileDialogs::Kind::Save), want);  // no extension added
  EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'\n').toStdString();
  EXPECT_FALSE(QFile::exists(want));  // the dialog only chooses
}

// A directory that ends in a file name opens its folder with the name offered.
TEST_F(RealDialog, SaveOffersTheNameItIsGiven) {
  const QString offered = dir.filePath(QStringLiteral("picture.png"));
  QString folder, shownName;
  whenShown([&](FileDialog* d, QLineEdit* name) {
    folder = d->directory().absolutePath();
    shownName = name->text();
    confirm(d);
  });
  const FileDialogs::Chosen chosen = StandardFileDialogs::shared().chooseFiltered(
      FileDialogs::Kind::Save, nullptr, prompts, nameFiltersOf(QStringLiteral("PNG|*.png")), 0,
      QStringLiteral("png"), QStringLiteral("Export"), offered);
  EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
  EXPECT_EQ(shownName, QStringLiteral("picture.png"));
  EXPECT_EQ(chosen.path, offered);
  EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(RealDialog, SaveAsksBeforeReplacing) {
  const QString existing = make(QStringLiteral("old.txt"));
  prompts.answers = {Answer::No, Answer::Yes};
  bool openAfterNo = false;
  whenShown([&](FileDialog* d, QLineEdit* name) {
    typeName(name, QStringLiteral("old.txt"));
    confirm(d);
    openAfterNo = d->isVisible();
    confirm(d);
  });
  EXPECT_EQ(run(FileDialogs::Kind::Save), existing);
  EXPECT_TRUE(openAfterNo);
  ASSERT_EQ(prompts.asked.size(), 2);
  EXPECT_TRUE(prompts.asked[0].contains(QStringLiteral("already exists"))) << prompts.asked[0].toStdString();
  EXPECT_TRUE(prompts.asked[0].contains(QDir::toNativeSeparators(existing)));
}

TEST_F(RealDialog, OpenTakesOnlyAFileThatIsThere) {
  const QString existing = make(QStringLiteral("here.txt"));
  bool openAfterMissing = false;
  whenShown([&](FileDialog* d, QLineEdit* name) {
    typeName(name, QStringLiteral("missing.txt"));
    confirm(d);
    openAfterMissing = d->isVisible();
    typeName(name, QStringLiteral("here.txt"));
    confirm(d);
  });
  EXPECT_EQ(run(FileDialogs::Kind::Open), existing);
  EXPECT_TRUE(openAfterMissing);
  // A missing file is told, not asked: the message needs no answer, and none is queued.
  ASSERT_EQ(prompts.told.size(), 1);
  EXPECT_TRUE(prompts.told[0].contains(QStringLiteral("missing.txt"))) << prompts.told[0].toStdString();
  EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(RealDialog, LongPathsAreFine) {
  QString deep = dir.path();
  for (int i = 0; i < 12; ++i) deep += QStringLiteral("/folder-with-a-rather-long-name-%1").arg(i);
  ASSERT_TRUE(QDir().mkpath(deep));
  ASSERT_GT(deep.size(), 300);
  whenShown([&](FileDialog* d, QLineEdit* name) {
    typeName(name, deep + QStringLiteral("/picture.txt"));
    confirm(d);
  });
  EXPECT_EQ(run(FileDialogs::Kind::Save), deep + QStringLiteral("/picture.txt"));
}

// The save dialog of a form or an export: it opens on the given filter, a
// name typed without an extension gets the default one, and the filter the
// name was chosen under comes back.
TEST_F(RealDialog, AFilteredSaveGivesTheChosenFilterAndTheDefaultSuffix) {
  const QStringList filters = nameFiltersOf(QStringLiteral("Small|*.png|Large|*.png"));
  struct Case {
    const char* typed;
    qsizetype switchTo;  // -1: the filter it opened on
    const char* file;
    qsizetype filter;
  };
  const Case cases[] = {
      {"picture", -1, "picture.png", 1},
      {"picture", 0, "picture.png", 0},
      {"picture.PNG", -1, "picture.PNG", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    QString openedOn;
    whenShown([&](FileDialog* d, QLineEdit* name) {
      openedOn = d->selectedNameFilter();
      if (c.switchTo >= 0) d->selectNameFilter(filters[c.switchTo]);
      typeName(name, QString::fromLatin1(c.typed));
      confirm(d);
    });
    const FileDialogs::Chosen chosen = StandardFileDialogs::shared().chooseFiltered(
        FileDialogs::Kind::Save, nullptr, prompts, filters, 1, QStringLiteral("png"), QStringLiteral("Export"),
        dir.path());
    EXPECT_EQ(openedOn, filters[1]);
    const QString want = dir.filePath(QString::fromLatin1(c.file));
    EXPECT_EQ(chosen.path, want);
    EXPECT_EQ(chosen.filter, c.filter);
  }
  EXPECT_TRUE(prompts.asked.isEmpty());
}

// The replace question is about the file that will be written: the name with
// the default suffix, when that one is there.
TEST_F(RealDialog, AFilteredSaveAsksAboutTheNameWithItsSuffix) {
  const QString existing = make(QStringLiteral("picture.png"));
  prompts.answers = {Answer::Yes};
  whenShown([&](FileDialog* d, QLineEdit* name) {
    typeName(name, QStringLiteral("picture"));
    confirm(d);
  });
  const FileDialogs::Chosen chosen = StandardFileDialogs::shared().chooseFiltered(
      FileDialogs::Kind::Save, nullptr, prompts, nameFiltersOf(QStringLiteral("PNG|*.png")), 0,
      QStringLiteral("png"), QStringLiteral("Export"), dir.path());
  EXPECT_EQ(chosen.path, existing);
  ASSERT_EQ(prompts.asked.size(), 1);
  EXPECT_TRUE(prompts.asked[0].contains(QDir::toNativeSeparators(existing))) << prompts.asked[0].toStdString();
}
