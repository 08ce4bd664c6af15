// Replays the kept corpus of the session's message reader through its invariants.
#include "SessionCheck.h"
#include "support/KeptCorpus.h"

#include <gtest/gtest.h>

TEST(SessionCorpus, EveryKeptFrameKeepsTheReadersInvariants) {
  const std::vector<KeptInput> inputs = keptCorpus(GLYPHMILL_SESSION_CORPUS);
  ASSERT_FALSE(inputs.empty());
  for (const KeptInput& input : inputs) EXPECT_EQ(checkSessionFrame(input.bytes), "") << input.name;
}
