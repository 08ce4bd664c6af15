// Replays the kept corpus of the coloured art readers, and the ANSI
// reader's, through the coloured readers' invariants.
#include "ColourCheck.h"
#include "support/KeptCorpus.h"

#include <gtest/gtest.h>

TEST(ColourCorpus, EveryKeptInputKeepsTheColourInvariants) {
  for (const char* folder : {GLYPHMILL_COLOUR_CORPUS, GLYPHMILL_ANSI_CORPUS}) {
    const std::vector<KeptInput> inputs = keptCorpus(folder);
    ASSERT_FALSE(inputs.empty()) << "no corpus in " << folder;
    for (const KeptInput& input : inputs) EXPECT_EQ(checkColourArt(input.bytes), "") << folder << ": " << input.name;
  }
}
