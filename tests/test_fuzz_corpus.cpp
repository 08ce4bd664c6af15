// Replays the kept fuzzing corpus through the text form invariants.
#include "TextFormCheck.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FuzzCorpus, EveryKeptInputKeepsTheTextFormInvariants) {
  Window w;
  const QDir dir(QStringLiteral(GLYPHMILL_FUZZ_CORPUS));
  const QStringList files = dir.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty()) << "no corpus in " << dir.path().toStdString();
  for (const QString& name : files) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_EQ(checkTextForm(*w.main, f.readAll()), QString()) << name.toStdString();
  }
}
