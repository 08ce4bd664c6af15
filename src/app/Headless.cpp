/*
 * Converts pictures from the command line and turns the outcome into an exit status. run decides
 * whether a QApplication is needed and passes the arguments to execute, which checks them and
 * calls one of three converters. Each converter reads IN whole and checks it before writeOut
 * touches OUT, so a refused input leaves OUT alone. A failure travels up as false or an empty
 * optional, with its text in the one Failure that execute owns and prints. requested is a
 * separate, earlier test that needs no parser.
 */
#include "app/Headless.h"

#include "canvas/PngExport.h"
#include "files/PictureFile.h"
#include "files/SafeFile.h"
#include "model/FileForm.h"
#include "model/Limits.h"
#include "model/Utf8.h"
#include "model/Utf8Encode.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <optional>
#include <string_view>

namespace headless {
namespace {

// These must match the long names in Options, without the dashes: requested compares against this
// list before a parser exists, while execute asks the parser.
const char* const kCommands[] = {"export-png", "export-utf8", "import-utf8"};

struct Options {
  QCommandLineOption exportPng{QStringLiteral("export-png"),
                               QStringLiteral("Write the code page 437 file IN as a PNG image OUT, drawn as the "
                                              "canvas draws it, without a window.")};
  QCommandLineOption exportUtf8{QStringLiteral("export-utf8"),
                                QStringLiteral("Write the code page 437 file IN as UTF-8 text OUT with LF line ends.")};
  QCommandLineOption importUtf8{QStringLiteral("import-utf8"),
                                QStringLiteral("Write the UTF-8 text IN (any line ends) as a code page 437 file OUT "
                                               "with CR LF line ends.")};
  // The default "1" also comes back from value() when the option is absent, so execute can convert
  // it without a special case.
  QCommandLineOption scale{QStringLiteral("scale"),
                           QStringLiteral("With --export-png: 1 for 6 by 12 pixels a cell (the default), "
                                          "2 for 12 by 24."),
                           QStringLiteral("N"), QStringLiteral("1")};
  QCommandLineOption crlf{QStringLiteral("crlf"), QStringLiteral("With --export-utf8: CR LF line ends instead of LF.")};
};

// Built on the first call and then shared, so that addOptions registers the same options execute
// later queries.
const Options& options() {
  static const Options o;
  return o;
}

// A failure of the command: the message, and the status 1.
struct Failure {
  QString message;
};

// The text must hold no line break and brings its own full stop; the prefix and the newline are
// added here, and the line goes out in the local 8-bit encoding.
void say(const QString& text) {
  const QByteArray line = (QStringLiteral("glyphmill: ") + text + u'\n').toLocal8Bit();
  std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// Returns the whole file, or nullopt with failure filled in. Just an Open failure is worded "could
// not open"; the others read "could not read".
std::optional<QByteArray> readIn(const QString& path, qint64 maxBytes, Failure& failure) {
  const picturefile::Bytes in = picturefile::read(path, maxBytes);
  if (in.failure == picturefile::Bytes::Failure::None) return in.bytes;
  failure.message = QStringLiteral("could not %1 %2: %3.")
                        .arg(in.failure == picturefile::Bytes::Failure::Open ? QStringLiteral("open")
                                                                             : QStringLiteral("read"),
                             shown(path), in.why);
  return std::nullopt;
}

// Writes OUT from IN: beside it, then in its place once whole, so that a
// failure leaves it as it was (and IN, which it may be, whole). Synced
// only over IN, the one file that may hold the user's only copy.
template <typename Body>
bool writeOut(const QString& in, const QString& out, Body writeBody, Failure& failure) {
  const QByteArray name = QFile::encodeName(out);
  const bool overIn = safefile::sameFile(QFile::encodeName(in).constData(), name.constData());
  safefile::Writer file(name.toStdString(), {.inPlace = !overIn, .sync = overIn});
  QString why;
  // The order matters: a body that returns false stops the chain before commit, so a partial
  // result is not committed.
  if (file.open() && writeBody(file, why) && file.commit()) return true;
  // A file error outranks what the body said. The body's own reason stands only when the writer
  // has no error code, as when the PNG encoder itself gives up.
  if (file.error() != 0) why = QString::fromLocal8Bit(safefile::reason(file.error()));
  failure.message = QStringLiteral("could not write %1: %2.").arg(shown(out), why);
  return false;
}

bool writeBytes(const QString& in, const QString& out, const QByteArray& bytes, Failure& failure) {
  return writeOut(
      in, out,
      [&](safefile::Writer& f, QString&) {
        return f.write(std::string_view(bytes.constData(), std::size_t(bytes.size())));
      },
      failure);
}

// A file's bytes as the picture open makes of them in a form.
std::optional<CellGrid> gridOf(const QByteArray& bytes, fileform::Form form, fileform::Read& read, Failure& failure) {
  // read is filled for the caller as well: importUtf8 needs it afterwards to report what the
  // reading changed.
  read = fileform::fromFile(bytes, form);
  if (!read.grid) failure.message = limits::tooLargeMessage(read.size.rows, read.size.cols);
  // The grid is moved out, so the caller must use the returned one and not read.grid. Without a
  // grid this returns an empty optional, and the message is already set.
  return std::move(read.grid);
}

// A code page 437 file as the picture open would make of it.
std::optional<CellGrid> readPicture(const QString& in, Failure& failure) {
  const std::optional<QByteArray> bytes = readIn(in, limits::kMaxTextBytes, failure);
  if (!bytes) return std::nullopt;
  fileform::Read read;
  return gridOf(*bytes, fileform::Form(), read, failure);
}

// scale must already have passed png_export::isScale, which execute sees to.
bool exportPng(const QString& in, const QString& out, int scale, Failure& failure) {
  const std::optional<CellGrid> grid = readPicture(in, failure);
  if (!grid) return false;
  return writeOut(
      in, out,
      [&](safefile::Writer& f, QString& why) {
        return png_export::write(*grid, scale, [&f](std::string_view b) { return f.write(b); }, &why);
      },
      failure);
}

bool exportUtf8(const QString& in, const QString& out, bool crlf, Failure& failure) {
  const std::optional<QByteArray> bytes = readIn(in, limits::kMaxTextBytes, failure);
  if (!bytes) return false;
  // Straight from the text, with no grid built, a piece at a time.
  const utf8::FilePicture picture(std::string_view(bytes->constData(), std::size_t(bytes->size())));
  // Checked before writeOut, so a picture that is too large never opens OUT. picture works on a
  // view of bytes, which therefore has to stay alive until the write is done.
  if (!picture.fits()) {
    failure.message = limits::tooLargeMessage(picture.size.rows, picture.size.cols);
    return false;
  }
  return writeOut(
      in, out,
      [&](safefile::Writer& f, QString&) {
        return picture.write(crlf ? "\r\n" : "\n", [&f](std::string_view piece) { return f.write(piece); });
      },
      failure);
}

bool importUtf8(const QString& in, const QString& out, Failure& failure) {
  // UTF-8 can take up to three bytes for a character that code page 437 holds in one, hence a byte
  // limit separate from the one for code page files.
  const std::optional<QByteArray> bytes = readIn(in, limits::kMaxUtf8Bytes, failure);
  if (!bytes) return false;
  // Tested before the text is decoded, so that the message can name the place. A stray byte FF
  // after five plain letters is reported as byte offset 5 (0xff).
  if (const std::optional<qsizetype> at = utf8::firstInvalid(*bytes)) {
    failure.message = QStringLiteral("%1 is not UTF-8 text: the bytes from byte offset %2 (0x%3) are no "
                                     "UTF-8 character.")
                          .arg(shown(in))
                          .arg(*at)
                          .arg(std::uint8_t((*bytes)[*at]), 2, 16, QLatin1Char('0'));
    return false;
  }
  fileform::Read read;
  const std::optional<CellGrid> grid = gridOf(*bytes, {fileform::Encoding::Utf8, fileform::LineEnd::CrLf}, read, failure);
  if (!grid) return false;
  // Written anyway, the file would open as another picture.
  const fileform::Form cp437;
  // A grid read from UTF-8 may hold something the code page form cannot; the first such thing
  // stops the import before OUT is touched.
  if (const std::optional<fileform::Unheld> unheld = fileform::firstUnheld(*grid, cp437)) {
    failure.message = QStringLiteral("%1 cannot be written as a code page 437 file: %2.")
                          .arg(shown(in), fileform::unheldMessage(*unheld, cp437));
    return false;
  }
  if (!writeBytes(in, out, fileform::toFile(*grid, cp437), failure)) return false;
  // A note, not a failure: OUT is already written, and the status stays 0 even when this line is
  // printed.
  if (const QString changed = fileform::readMessage(read); !changed.isEmpty()) say(changed + u'.');
  return true;
}

// arguments includes the program name first, which parse skips. parse, unlike process, only
// reports an error and leaves the exit to this function.
int execute(const QStringList& arguments) {
  const Options& o = options();
  QCommandLineParser parser;
  addOptions(parser);
  parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("The file to read."));
  parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The file to write."));
  if (!parser.parse(arguments)) {
    say(parser.errorText());
    return 1;
  }
  const bool png = parser.isSet(o.exportPng);
  const bool toUtf8 = parser.isSet(o.exportUtf8);
  const bool fromUtf8 = parser.isSet(o.importUtf8);
  // The sum is 0 when no command is given and 2 or 3 when several are; both are refused. After
  // this, exactly one of the three flags is true.
  if (int(png) + int(toUtf8) + int(fromUtf8) != 1) {
    say(QStringLiteral("give one of --export-png, --export-utf8 and --import-utf8."));
    return 1;
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() != 2) {
    say(QStringLiteral("the command takes two files, IN and OUT; %1 given.").arg(files.size()));
    return 1;
  }
  // isSet is true only for an option the user gave, so the default scale does not trip this for
  // the text commands.
  if (parser.isSet(o.scale) && !png) {
    say(QStringLiteral("--scale goes only with --export-png."));
    return 1;
  }
  if (parser.isSet(o.crlf) && !toUtf8) {
    say(QStringLiteral("--crlf goes only with --export-utf8."));
    return 1;
  }
  bool numeric = false;
  const int scale = parser.value(o.scale).toInt(&numeric);
  // "2x" fails the conversion and "3" fails isScale; both get the same message, quoting the text
  // as typed.
  if (!numeric || !png_export::isScale(scale)) {
    say(QStringLiteral("--scale is 1 or 2, not \"%1\".").arg(parser.value(o.scale)));
    return 1;
  }
  Failure failure;
  const bool ok = png      ? exportPng(files[0], files[1], scale, failure)
                  : toUtf8 ? exportUtf8(files[0], files[1], parser.isSet(o.crlf), failure)
                           : importUtf8(files[0], files[1], failure);
  if (ok) return 0;
  say(failure.message);
  return 1;
}

// Qt's own notes (a missing runtime folder and the like) are not the
// command's output: it writes its one line, or nothing.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // Qt ends the program after a fatal message, so this line is the last chance to say why.
  if (type == QtFatalMsg) say(message);
}

}  // namespace

void addOptions(QCommandLineParser& parser) {
  const Options& o = options();
  parser.addOptions({o.exportPng, o.exportUtf8, o.importUtf8, o.scale, o.crlf});
}

// Only an exact "--name" counts, and the search ends at a bare "--", after which arguments are
// file names.
bool requested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    for (const char* command : kCommands)
      if (argv[i][0] == '-' && argv[i][1] == '-' && std::strcmp(argv[i] + 2, command) == 0) return true;
  }
  return false;
}

int run(int argc, char** argv) {
  // Installed before anything else of Qt runs, so that notes made while the application starts are
  // caught too.
  qInstallMessageHandler(quiet);
  // Chosen before the application exists: no display is needed, or used.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Only the PNG needs glyphs and the style's colours; text needs no GUI at all.
  bool png = false;
  // This only settles whether an application object is made; which command runs is still decided
  // by execute.
  for (int i = 1; i < argc; ++i) png = png || std::strcmp(argv[i], "--export-png") == 0;
  if (!png) {
    // No application object: the text commands are done before one would be made.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return execute(arguments);
  }
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Glyphmill"));
  return execute(QCoreApplication::arguments());
}

}  // namespace headless
