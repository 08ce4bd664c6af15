// Replays the kept recovery copy fuzzing corpus through the reader's invariants.
#include "RecoveryCheck.h"
#include "support/KeptCorpus.h"
#include "document/Recovery.h"

#include <QByteArray>
#include <gtest/gtest.h>

TEST(RecoveryCorpus, EveryKeptInputKeepsTheCopyInvariants) {
  const std::vector<KeptInput> inputs = keptCorpus(GLYPHMILL_RECOVERY_CORPUS);
  ASSERT_FALSE(inputs.empty()) << "no corpus in " << GLYPHMILL_RECOVERY_CORPUS;
  for (const KeptInput& input : inputs)
    EXPECT_EQ(checkRecoveryCopy(QByteArray::fromStdString(input.bytes)).toStdString(), "") << input.name;
}

TEST(RecoveryCorpus, TheKeptCopiesOfColouredPicturesAreReadWithTheirColours) {
  // Seeds that reach the reader of colours, not only its refusals.
  int coloured = 0;
  for (const KeptInput& input : keptCorpus(GLYPHMILL_RECOVERY_CORPUS)) {
    if (input.name != "v6_coloured_cells" && input.name != "v6_own_font_unknown_file") continue;
    const std::optional<RecoveredWork> work = Recovery::decode(QByteArray::fromStdString(input.bytes));
    ASSERT_TRUE(work && work->grid) << input.name;
    EXPECT_TRUE(work->grid->coloured()) << input.name;
    ++coloured;
  }
  EXPECT_EQ(coloured, 2);
}
