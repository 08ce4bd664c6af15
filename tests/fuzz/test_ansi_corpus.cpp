// Replays the kept ANSI fuzzing corpus through the ANSI reader's invariants.
#include "AnsiCheck.h"
#include "support/KeptCorpus.h"

#include <gtest/gtest.h>

TEST(AnsiCorpus, EveryKeptInputKeepsTheAnsiInvariants) {
  const std::vector<KeptInput> inputs = keptCorpus(GLYPHMILL_ANSI_CORPUS);
  ASSERT_FALSE(inputs.empty()) << "no corpus in " << GLYPHMILL_ANSI_CORPUS;
  for (const KeptInput& input : inputs) EXPECT_EQ(checkAnsi(input.bytes), "") << input.name;
}
