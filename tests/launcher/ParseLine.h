#pragma once
// The program's line as the tests write it: the arguments after its name.
#include "launcher/CommandLine.h"

#include <string>
#include <vector>

inline cli::Line parse(std::vector<std::string> args) {
  args.insert(args.begin(), "glyphmill");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return cli::parse(int(argv.size()), argv.data());
}
