// Replays the kept fuzzing corpus through the text form invariants.
#include "TextFormCheck.h"
#include "app/SourceBox.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FuzzCorpus, EveryKeptInputKeepsTheTextFormInvariants) {
  Window w;
  SourceBox box(nullptr);
  const QDir dir(QStringLiteral(GLYPHMILL_FUZZ_CORPUS));
  const QStringList files = dir.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty()) << "no corpus in " << dir.path().toStdString();
  for (const QString& name : files) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray input = f.readAll();
    EXPECT_EQ(checkTextForm(*w.main, input), QString()) << name.toStdString();
    EXPECT_EQ(checkSourceBox(box, input), QString()) << name.toStdString();
  }
}
