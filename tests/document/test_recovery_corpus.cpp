// Replays the kept recovery copy fuzzing corpus through the reader's invariants.
#include "RecoveryCheck.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(RecoveryCorpus, EveryKeptInputKeepsTheCopyInvariants) {
  const QDir dir(QStringLiteral(GLYPHMILL_RECOVERY_CORPUS));
  const QStringList files = dir.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty()) << "no corpus in " << dir.path().toStdString();
  for (const QString& name : files) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_EQ(checkRecoveryCopy(f.readAll()).toStdString(), "") << name.toStdString();
  }
}
