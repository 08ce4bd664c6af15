// Replays the kept corpus of the file forms' fuzzing through their invariants.
#include "FileFormCheck.h"
#include "support/KeptCorpus.h"

#include <gtest/gtest.h>

TEST(FileFormCorpus, EveryKeptInputKeepsTheSplitAndTheFormsInvariants) {
  const std::vector<KeptInput> inputs = keptCorpus(GLYPHMILL_FILEFORM_CORPUS);
  ASSERT_FALSE(inputs.empty()) << "no corpus in " << GLYPHMILL_FILEFORM_CORPUS;
  for (const KeptInput& input : inputs) {
    EXPECT_EQ(checkSauceSplit(input.bytes), "") << input.name;
    EXPECT_EQ(checkFileForms(input.bytes), "") << input.name;
  }
}
