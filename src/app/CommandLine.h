#pragma once
// The program's command line: an optional FILE to open, --help and
// --version. Other options (the ones that need no window) are added to
// parser() before parse().
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

class CommandLine {
 public:
  // Names the program and its version for the help and version texts; no
  // application object is needed, so the line can be read before one exists.
  CommandLine();

  QCommandLineParser& parser() { return parser_; }

  // Before the application object: prints the help or the version when
  // asked and returns 0, the exit status; nullopt otherwise. Faults wait for
  // parse, since Qt's own options (-platform and the like) are still there.
  std::optional<int> parseEarly(const QStringList& arguments);
  // Reads the arguments (the program's name first; Qt's own options taken
  // out, as QCoreApplication::arguments gives them). Returns the exit status
  // when the program ends here: 0 after the help or the version, 1 after a
  // fault in the line, told on standard error.
  std::optional<int> parse(const QStringList& arguments);

  // The file to open at start, as given; "" for none.
  QString file() const;

  // The process's arguments, decoded as Qt decodes them.
  static QStringList arguments(int argc, char** argv);

 private:
  QCommandLineParser parser_;
};
