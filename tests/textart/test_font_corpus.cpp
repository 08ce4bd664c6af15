// Replays the kept font fuzzing corpus through the font readers' invariants.
#include "FontCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

TEST(FontCorpus, EveryKeptInputKeepsTheFontInvariants) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GLYPHMILL_FONT_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(checkFont(bytes.str()), "") << entry.path();
    ++files;
  }
  EXPECT_GT(files, 0) << "no corpus in " << GLYPHMILL_FONT_CORPUS;
}
