// Replays the kept font fuzzing corpus through the font readers' invariants.
#include "FontCheck.h"
#include "support/KeptCorpus.h"

#include <gtest/gtest.h>

TEST(FontCorpus, EveryKeptInputKeepsTheFontInvariants) {
  const std::vector<KeptInput> inputs = keptCorpus(GLYPHMILL_FONT_CORPUS);
  ASSERT_FALSE(inputs.empty()) << "no corpus in " << GLYPHMILL_FONT_CORPUS;
  for (const KeptInput& input : inputs) EXPECT_EQ(checkFont(input.bytes), "") << input.name;
}
