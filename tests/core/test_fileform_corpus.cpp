// Replays the kept corpus of the file forms' fuzzing through their invariants.
#include "FileFormCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

TEST(FileFormCorpus, EveryKeptInputKeepsTheSplitAndTheFormsInvariants) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GLYPHMILL_FILEFORM_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(checkSauceSplit(bytes.str()), "") << entry.path();
    EXPECT_EQ(checkFileForms(bytes.str()), "") << entry.path();
    ++files;
  }
  EXPECT_GT(files, 0) << "no corpus in " << GLYPHMILL_FILEFORM_CORPUS;
}
