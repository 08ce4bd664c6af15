// Replays the kept recovery copy fuzzing corpus through the reader's invariants.
#include "RecoveryCheck.h"
#include "support/KeptCorpus.h"

#include <QByteArray>
#include <gtest/gtest.h>

TEST(RecoveryCorpus, EveryKeptInputKeepsTheCopyInvariants) {
  const std::vector<KeptInput> inputs = keptCorpus(GLYPHMILL_RECOVERY_CORPUS);
  ASSERT_FALSE(inputs.empty()) << "no corpus in " << GLYPHMILL_RECOVERY_CORPUS;
  for (const KeptInput& input : inputs)
    EXPECT_EQ(checkRecoveryCopy(QByteArray::fromStdString(input.bytes)).toStdString(), "") << input.name;
}
