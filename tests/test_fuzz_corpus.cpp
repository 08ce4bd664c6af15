// Replays the kept fuzzing corpus through the text form invariants, on a
// window made as the fuzzer makes its own.
#include "TextFormCheck.h"
#include "widgets/SourceEdit.h"
#include "window/MainWindow.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FuzzCorpus, EveryKeptInputKeepsTheTextFormInvariants) {
  CheckPrompts prompts;
  MainWindow window(&prompts);
  SourceEdit box(nullptr);
  const QDir dir(QStringLiteral(GLYPHMILL_FUZZ_CORPUS));
  const QStringList files = dir.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty()) << "no corpus in " << dir.path().toStdString();
  for (const QString& name : files) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray input = f.readAll();
    EXPECT_EQ(checkTextForm(window, prompts, input).toStdString(), "") << name.toStdString();
    EXPECT_EQ(checkSourceEdit(box, input).toStdString(), "") << name.toStdString();
  }
}
