/*
 * Reads the program's arguments and decides whether it goes on or ends with an exit status. The
 * constructor sets the application's name and version and defines the options; parseEarly can then
 * look at the raw arguments, and parse at those with Qt's own options removed. Each call replaces
 * the parser's earlier results, so file() answers for the last line parsed.
 */
#include "app/CommandLine.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

void print(std::FILE* to, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), to);
  std::fflush(to);
}

}  // namespace

CommandLine::CommandLine() {
  QCoreApplication::setApplicationName(QStringLiteral("Glyphmill"));
  QCoreApplication::setApplicationVersion(
      QStringLiteral("%1.%2.%3").arg(GLYPHMILL_VERSION_MAJOR).arg(GLYPHMILL_VERSION_MINOR).arg(GLYPHMILL_VERSION_PATCH));
  parser_.setApplicationDescription(QStringLiteral("Glyphmill, an editor of code page 437 character pictures."));
  // This defines --help-all beside --help, which is why both names are tested below.
  parser_.addHelpOption();
  parser_.addVersionOption();
  parser_.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A picture to open at start."),
                                QStringLiteral("[FILE]"));
}

std::optional<int> CommandLine::parseEarly(const QStringList& arguments) {
  (void)parser_.parse(arguments);
  if (!parser_.isSet(QStringLiteral("help")) && !parser_.isSet(QStringLiteral("help-all")) &&
      !parser_.isSet(QStringLiteral("version")))
    return std::nullopt;
  // parse reads the line again and prints; with one of these options set it returns 0, so
  // value_or(0) does not change the outcome.
  return parse(arguments).value_or(0);
}

std::optional<int> CommandLine::parse(const QStringList& arguments) {
  const QString program = arguments.value(0, QStringLiteral("glyphmill"));
  // Help and version win over a fault elsewhere in the line.
  const bool parsed = parser_.parse(arguments);
  if (parser_.isSet(QStringLiteral("help")) || parser_.isSet(QStringLiteral("help-all"))) {
    // Before an application object exists the parser knows no program name.
    QString help = parser_.helpText();
    // Only the file name goes in: "/usr/bin/glyphmill" is shown as "glyphmill".
    help.replace(QStringLiteral("<executable_name>"), QFileInfo(program).fileName());
    print(stdout, help);
    return 0;
  }
  if (parser_.isSet(QStringLiteral("version"))) {
    print(stdout, QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                               QCoreApplication::applicationVersion()));
    return 0;
  }
  if (!parsed) {
    print(stderr, QStringLiteral("%1: %2\n").arg(program, parser_.errorText()));
    return 1;
  }
  if (parser_.positionalArguments().size() > 1) {
    print(stderr, QStringLiteral("%1: give at most one FILE to open.\n").arg(program));
    return 1;
  }
  return std::nullopt;
}

// value(0) gives an empty string for an empty list, so no check is needed for a line without FILE.
QString CommandLine::file() const { return parser_.positionalArguments().value(0); }

QStringList CommandLine::arguments(int argc, char** argv) {
  QStringList out;
  for (int i = 0; i < argc; ++i) out << QFile::decodeName(argv[i]);
  return out;
}
