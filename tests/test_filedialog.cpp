#include "files/MDialog.h"
#include "support/Fixtures.h"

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

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

TEST(FileFilter, PairsBecomeNameFilters) {
  struct Case {
    const char* filter;
    QStringList want;
  };
  const Case cases[] = {
      {"All Files|*.*", {"All Files (*)"}},
      {"All Files|*.*|", {"All Files (*)"}},
      {"Text|*.txt;*.asc|All Files|*.*", {"Text (*.txt *.asc)", "All Files (*)"}},
      {"Pictures|*.ans|Orphan", {"Pictures (*.ans)"}},
      {"", {}},
      {"|", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(MDialog::ConvertFilter(QString::fromLatin1(c.filter)), c.want) << c.filter;
}

namespace {

// Drives the real dialog once it is up: `script` gets it and the file name box.
void whenShown(const std::function<void(GlyphFileDialog*, QLineEdit*)>& script) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, script] {
    auto* dialog = qobject_cast<GlyphFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // Typing goes to the focused name box, as for a person; the dialog
    // keeps its view's selection in step with the name only then.
    QApplication::setActiveWindow(dialog);
    name->setFocus();
    if (!name->hasFocus()) {
      ADD_FAILURE() << "the name box has no focus";
      dialog->reject();
      return;
    }
    script(dialog, name);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the dialog is still open";
      dialog->reject();
    }
  });
  poll->start(10);
}

void typeName(QLineEdit* box, const QString& name) {
  box->clear();
  QTest::keyClicks(box, name);
}

void confirm(GlyphFileDialog* dialog) {
  // The name completer's list, once filled, would take the click for itself.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  QPushButton* ok = buttons->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                      : QDialogButtonBox::Open);
  if (ok && ok->isEnabled())
    QTest::mouseClick(ok, Qt::LeftButton);
  else
    dialog->accept();  // as Enter would try it
}

struct RealDialog : ::testing::Test {
  QString run(FileDialogs::Kind kind) {
    return QtFileDialogs::shared().Choose(kind, nullptr, prompts, MDialog::ConvertFilter("Text|*.txt|All Files|*.*"),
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
  whenShown([&](GlyphFileDialog* d, QLineEdit*) {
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
  for (auto kind : {FileDialogs::Kind::Open, FileDialogs::Kind::Save}) {
    whenShown([](GlyphFileDialog* d, QLineEdit* name) {
      typeName(name, QStringLiteral("typed"));
      QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(run(kind), QString());
  }
  EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(RealDialog, SaveAsksBeforeCreatingAndNoKeepsTheDialogOpen) {
  bool openAfterNo = false;
  prompts.answers = {Answer::No, Answer::Yes};
  whenShown([&](GlyphFileDialog* d, QLineEdit* name) {
    typeName(name, QStringLiteral("picture"));
    confirm(d);
    openAfterNo = d->isVisible();
    confirm(d);
  });
  const QString want = dir.filePath(QStringLiteral("picture"));
  EXPECT_EQ(run(FileDialogs::Kind::Save), want);  // no extension added
  EXPECT_TRUE(openAfterNo);
  ASSERT_EQ(prompts.asked.size(), 2);
  EXPECT_TRUE(prompts.asked[0].contains(QStringLiteral("Do you want to create it?"))) << prompts.asked[0].toStdString();
  EXPECT_TRUE(prompts.asked[0].contains(QDir::toNativeSeparators(want)));
  EXPECT_FALSE(QFile::exists(want));  // the dialog only chooses
}

TEST_F(RealDialog, SaveAsksBeforeReplacing) {
  const QString existing = make(QStringLiteral("old.txt"));
  prompts.answers = {Answer::No, Answer::Yes};
  bool openAfterNo = false;
  whenShown([&](GlyphFileDialog* d, QLineEdit* name) {
    typeName(name, QStringLiteral("old.txt"));
    confirm(d);
    openAfterNo = d->isVisible();
    confirm(d);
  });
  EXPECT_EQ(run(FileDialogs::Kind::Save), existing);
  EXPECT_TRUE(openAfterNo);
  ASSERT_EQ(prompts.asked.size(), 2);
  EXPECT_TRUE(prompts.asked[0].contains(QStringLiteral("already exists"))) << prompts.asked[0].toStdString();
}

TEST_F(RealDialog, OpenTakesOnlyAFileThatIsThere) {
  const QString existing = make(QStringLiteral("here.txt"));
  bool openAfterMissing = false;
  whenShown([&](GlyphFileDialog* d, QLineEdit* name) {
    typeName(name, QStringLiteral("missing.txt"));
    confirm(d);
    openAfterMissing = d->isVisible();
    typeName(name, QStringLiteral("here.txt"));
    confirm(d);
  });
  EXPECT_EQ(run(FileDialogs::Kind::Open), existing);
  EXPECT_TRUE(openAfterMissing);
  ASSERT_EQ(prompts.told.size(), 1);
  EXPECT_TRUE(prompts.told[0].contains(QStringLiteral("missing.txt"))) << prompts.told[0].toStdString();
  EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(RealDialog, LongPathsAreFine) {
  QString deep = dir.path();
  for (int i = 0; i < 12; ++i) deep += QStringLiteral("/folder-with-a-rather-long-name-%1").arg(i);
  ASSERT_TRUE(QDir().mkpath(deep));
  ASSERT_GT(deep.size(), 300);
  prompts.answers = {Answer::Yes};
  whenShown([&](GlyphFileDialog* d, QLineEdit* name) {
    typeName(name, deep + QStringLiteral("/picture.txt"));
    confirm(d);
  });
  EXPECT_EQ(run(FileDialogs::Kind::Save), deep + QStringLiteral("/picture.txt"));
}
