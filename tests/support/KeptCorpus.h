#pragma once
// The inputs of a kept fuzzing corpus, each read whole, in name order, for
// a test to replay through its reader's invariants. Plain C++, so the tests
// of the Qt-free rooms use it too.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct KeptInput {
  std::string name;
  std::string bytes;
};

inline std::vector<KeptInput> keptCorpus(const char* folder) {
  std::vector<KeptInput> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    inputs.push_back({entry.path().filename().string(), bytes.str()});
  }
  std::sort(inputs.begin(), inputs.end(), [](const KeptInput& a, const KeptInput& b) { return a.name < b.name; });
  return inputs;
}
