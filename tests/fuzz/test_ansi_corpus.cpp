// Replays the kept ANSI fuzzing corpus through the ANSI reader's invariants.
#include "AnsiCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

TEST(AnsiCorpus, EveryKeptInputKeepsTheAnsiInvariants) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GLYPHMILL_ANSI_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(checkAnsi(bytes.str()), "") << entry.path();
    ++files;
  }
  EXPECT_GT(files, 0) << "no corpus in " << GLYPHMILL_ANSI_CORPUS;
}
