#include "launcher/CommandLine.h"
#include "launcher/Commands.h"
#include "launcher/WindowProgram.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

void print(std::FILE* to, const std::string& text) { std::fwrite(text.data(), 1, text.size(), to); }

}  // namespace

// Loads no Qt: the conversions, the help and the version are done here, at
// a converter's speed; the window is the window program's.
int main(int argc, char** argv) {
  const cli::Line line = cli::parse(argc, argv);
  const std::string program = argc > 0 ? argv[0] : "glyphmill";
  switch (line.action) {
    case cli::Line::Action::Help:
      print(stdout, cli::helpText(program));
      return 0;
    case cli::Line::Action::Version:
      print(stdout, cli::versionText());
      return 0;
    case cli::Line::Action::Fault:
      if (!line.faultOfWindow) {
        commands::say(line.fault);
        return 1;
      }
      // Told as the window would be: no display comes first.
      if (launcher::displayMissing(line.qtOptions)) return launcher::noDisplay();
      commands::say(line.fault);
      return 1;
    case cli::Line::Action::Window: {
      if (launcher::displayMissing(line.qtOptions)) return launcher::noDisplay();
      std::vector<std::string> join;
      if (!line.join.address.empty()) {
        join = {"--join", line.join.address};
        for (const auto& [option, value] : {std::pair<const char*, const std::string&>{"--nick", line.join.nick},
                                            {"--group", line.join.group},
                                            {"--password-file", line.join.passwordFile}})
          if (!value.empty()) join.insert(join.end(), {option, value});
      }
      return launcher::runWindow(argv[0], line.files.empty() ? std::string() : line.files[0], line.qtOptions, join);
    }
    default:
      return commands::run(line);
  }
}
