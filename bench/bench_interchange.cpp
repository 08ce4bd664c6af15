// Whole processes side by side, on generated pictures of printable codes
// drawn at random (no repeating pattern for a compressor to find):
// Glyphmill's PNG export against ansilove, its UTF-8 export against iconv
// and its UTF-8 import against iconv's conversion the other way; coloured
// art against ansilove on random binary text and XBin, on the ANSI art
// ansilove ships and on one cell, each program's start. Each process's
// wall time and peak memory.
#include "Processes.h"

#include "core/ColourWrite.h"
#include "core/Utf8Encode.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 1000;
constexpr int kLargest = 4096;

// Codes 32 to 126 and 128 to 254: no control, no DEL, no blank 255; each
// has a character in iconv's code page 437 too.
QByteArray randomRows(int side, const char* lineEnd) {
  std::mt19937 random(side);
  std::uniform_int_distribution<int> pick(0, 221);
  QByteArray rows;
  rows.reserve(qsizetype(side) * (side + 2));
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      const int v = pick(random);
      rows.append(char(v < 95 ? 32 + v : 128 + (v - 95)));
    }
    rows.append(lineEnd);
  }
  return rows;
}

QByteArray utf8Of(const QByteArray& cp437) {
  const auto& table = utf8::table();
  QByteArray out;
  out.reserve(cp437.size() * 3);
  char character[4];
  for (const char code : cp437) {
    if (code == '\r' || code == '\n') {
      out.append(code);
      continue;
    }
    const char* end = utf8::put(table.data(), character, std::uint8_t(code));
    out.append(character, end - character);
  }
  return out;
}

struct Files {
  QTemporaryDir dir;
  std::string out(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
  std::string write(const char* name, const QByteArray& bytes) const {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return f.fileName().toStdString();
  }
};

// The 1000 by 1000 picture: Glyphmill's own file (CR LF) and the same rows with LF for ansilove.
struct Picture : Files {
  std::string crlf;
  std::string lf;
  Picture() {
    crlf = write("picture.txt", randomRows(kSide, "\r\n"));
    lf = write("picture.ans", randomRows(kSide, "\n"));
  }
};

const Picture& picture() {
  static const Picture p;
  return p;
}

// The largest square picture: its code page 437 file, and the same as UTF-8 with CR LF.
struct Largest : Files {
  std::string cp437;
  std::string utf8;
  Largest() {
    const QByteArray rows = randomRows(kLargest, "\r\n");
    cp437 = write("largest.txt", rows);
    utf8 = write("largest.utf8", utf8Of(rows));
  }
};

const Largest& largest() {
  static const Largest p;
  return p;
}

bool installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

void measure(benchmark::State& state, const std::vector<std::string>& args, double cells = double(kSide) * kSide) {
  const double peak = bench::peakMB(args, picture().out("peak.txt"));
  const double total = bench::timeRuns(state, args);
  if (total < 0) return;
  state.counters["peak_MB"] = peak;
  state.counters["seconds"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
  state.counters["s_per_cell"] = benchmark::Counter(total / cells, benchmark::Counter::kAvgIterations);
}

void BM_Interchange_PngGlyphmill(benchmark::State& state) {
  measure(state, {GLYPHMILL_PROGRAM, "--export-png", picture().crlf, picture().out("glyphmill.png")});
}
BENCHMARK(BM_Interchange_PngGlyphmill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Interchange_PngAnsilove(benchmark::State& state) {
  if (!installed("ansilove")) {
    state.SkipWithError("ansilove is not installed (scripts/bench-report.sh installs it)");
    return;
  }
  // 1001 columns, so a line of 1000 cells is not wrapped.
  measure(state, {"ansilove", "-q", "-c", "1001", "-t", "ans", "-o", picture().out("ansilove.png"), picture().lf});
}
BENCHMARK(BM_Interchange_PngAnsilove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Coloured art, 160 columns by 1000 rows of random character and attribute
// pairs as binary text, which both programs read by its name.
constexpr int kBinCols = 160;
constexpr int kBinRows = 1000;
const std::string& binaryText() {
  static const std::string path = [] {
    std::mt19937 random(kBinRows);
    QByteArray pairs(2 * kBinCols * kBinRows, '\0');
    for (char& b : pairs) b = char(random() & 0xFF);
    return picture().write("coloured.bin", pairs);
  }();
  return path;
}

void BM_Interchange_ColourPngGlyphmill(benchmark::State& state) {
  measure(state, {GLYPHMILL_PROGRAM, "--export-png", binaryText(), picture().out("coloured.png"), "--font", "vga8"},
          double(kBinCols) * kBinRows);
}
BENCHMARK(BM_Interchange_ColourPngGlyphmill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Interchange_ColourPngAnsilove(benchmark::State& state) {
  if (!installed("ansilove")) {
    state.SkipWithError("ansilove is not installed (scripts/bench-report.sh installs it)");
    return;
  }
  measure(state, {"ansilove", "-q", "-o", picture().out("coloured-ansilove.png"), binaryText()},
          double(kBinCols) * kBinRows);
}
BENCHMARK(BM_Interchange_ColourPngAnsilove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A side by side coloured picture of random pairs, as an XBin (both
// programs take its size from its header), with no palette or font.
std::string writeXBin(int side, const char* name) {
  std::mt19937 random(side);
  QByteArray bytes("XBIN\x1A", 5);
  for (const int v : {side, side}) bytes.append(char(v & 0xFF)).append(char(v >> 8));
  bytes.append(char(16)).append(char(0));  // the font's height; no flags
  QByteArray pairs(2 * qsizetype(side) * side, '\0');
  for (char& b : pairs) b = char(random() & 0xFF);
  return picture().write(name, bytes + pairs);
}

constexpr int kXBinSide = 1000;
const std::string& colouredXBin() {
  static const std::string path = writeXBin(kXBinSide, "coloured.xb");
  return path;
}

void BM_Interchange_ColourPng1000Glyphmill(benchmark::State& state) {
  measure(state, {GLYPHMILL_PROGRAM, "--export-png", colouredXBin(), picture().out("coloured-xb.png"), "--font", "vga8"},
          double(kXBinSide) * kXBinSide);
}
BENCHMARK(BM_Interchange_ColourPng1000Glyphmill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Interchange_ColourPng1000Ansilove(benchmark::State& state) {
  if (!installed("ansilove")) {
    state.SkipWithError("ansilove is not installed (scripts/bench-report.sh installs it)");
    return;
  }
  measure(state, {"ansilove", "-q", "-o", picture().out("coloured-xb-ansilove.png"), colouredXBin()},
          double(kXBinSide) * kXBinSide);
}
BENCHMARK(BM_Interchange_ColourPng1000Ansilove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The ANSI art ansilove's package ships as its examples, each file a
// process of its own, one after the other; and one cell of ANSI, each
// program's own start.
const std::vector<std::string>& exampleArt() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> out;
    for (const char* name : {"burps/bs-alove.ans", "burps/bs-ansilove.ans", "cleaner/cl!-al02.ans",
                             "cleaner/cl!-al05.ans", "nail/n-silove.ans"}) {
      const std::string path = std::string("/usr/share/doc/ansilove/examples/") + name;
      if (QFile::exists(QString::fromStdString(path))) out.push_back(path);
    }
    return out;
  }();
  return files;
}

void measureEach(benchmark::State& state, const std::vector<std::vector<std::string>>& runs) {
  double total = 0;
  for (auto _ : state) {
    double seconds = 0;
    for (const std::vector<std::string>& args : runs) {
      const bench::Sample s = bench::run(args);
      if (!s.ok) {
        state.SkipWithError("the process failed");
        return;
      }
      seconds += s.seconds;
    }
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["seconds"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

void BM_Interchange_ColourPngExamples(benchmark::State& state, bool ours) {
  if (!installed("ansilove") || exampleArt().size() != 5) {
    state.SkipWithError("ansilove and its five example files are not installed");
    return;
  }
  std::vector<std::vector<std::string>> runs;
  for (const std::string& file : exampleArt()) {
    const std::string out = picture().out(ours ? "example.png" : "example-ansilove.png");
    runs.push_back(ours ? std::vector<std::string>{GLYPHMILL_PROGRAM, "--export-png", file, out, "--font", "vga8"}
                        : std::vector<std::string>{"ansilove", "-q", "-o", out, file});
  }
  measureEach(state, runs);
}
// Names of their own, so that the report pairs them.
void BM_Interchange_ColourPngExamplesGlyphmill(benchmark::State& state) { BM_Interchange_ColourPngExamples(state, true); }
BENCHMARK(BM_Interchange_ColourPngExamplesGlyphmill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_Interchange_ColourPngExamplesAnsilove(benchmark::State& state) { BM_Interchange_ColourPngExamples(state, false); }
BENCHMARK(BM_Interchange_ColourPngExamplesAnsilove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Interchange_ColourPngStart(benchmark::State& state, bool ours) {
  if (!installed("ansilove")) {
    state.SkipWithError("ansilove is not installed (scripts/bench-report.sh installs it)");
    return;
  }
  const std::string cell = picture().write("cell.ans", "A");
  const std::string out = picture().out(ours ? "cell.png" : "cell-ansilove.png");
  measureEach(state, {ours ? std::vector<std::string>{GLYPHMILL_PROGRAM, "--export-png", cell, out, "--font", "vga8"}
                           : std::vector<std::string>{"ansilove", "-q", "-o", out, cell}});
}
void BM_Interchange_ColourPngStartGlyphmill(benchmark::State& state) { BM_Interchange_ColourPngStart(state, true); }
BENCHMARK(BM_Interchange_ColourPngStartGlyphmill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
void BM_Interchange_ColourPngStartAnsilove(benchmark::State& state) { BM_Interchange_ColourPngStart(state, false); }
BENCHMARK(BM_Interchange_ColourPngStartAnsilove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_Interchange_PngGlyphmillLargest(benchmark::State& state) {
  measure(state, {GLYPHMILL_PROGRAM, "--export-png", largest().cp437, largest().out("largest.png")},
          double(kLargest) * kLargest);
}
BENCHMARK(BM_Interchange_PngGlyphmillLargest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The same export of a coloured picture of as many cells.
void BM_Interchange_ColourPngGlyphmillLargest(benchmark::State& state) {
  static const std::string xbin = writeXBin(kLargest, "largest.xb");
  measure(state, {GLYPHMILL_PROGRAM, "--export-png", xbin, largest().out("largest-xb.png")}, double(kLargest) * kLargest);
}
BENCHMARK(BM_Interchange_ColourPngGlyphmillLargest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Interchange_Utf8Glyphmill(benchmark::State& state) {
  measure(state, {GLYPHMILL_PROGRAM, "--export-utf8", picture().crlf, picture().out("glyphmill.utf8")});
}
BENCHMARK(BM_Interchange_Utf8Glyphmill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_Interchange_Utf8Iconv(benchmark::State& state) {
  measure(state, {"iconv", "-f", "CP437", "-t", "UTF-8", "-o", picture().out("iconv.utf8"), picture().crlf});
}
BENCHMARK(BM_Interchange_Utf8Iconv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Terminal text of a coloured 1000 by 1000 picture, as an XBin: the
// characters of the UTF-8 export's picture in random pairs, against iconv
// of the same characters. Art keeps its colours for runs of cells: here
// runs of 1 to 16, a sequence every 8.5 cells; and, the worst case, a pair
// of its own for every cell, where the sequences make the text six times
// the UTF-8's and its writing alone takes about as long as iconv.
std::string colouredSquare(const char* name, int longestRun) {
  const QByteArray rows = randomRows(kSide, "");
  std::mt19937 random(kSide + 1);
  std::uniform_int_distribution<int> run(1, longestRun);
  std::vector<std::uint8_t> attributes(std::size_t(kSide) * kSide);
  for (std::size_t i = 0; i < attributes.size();) {
    const auto a = std::uint8_t(random() & 0xFF);
    for (int n = run(random); n > 0 && i < attributes.size(); --n) attributes[i++] = a;
  }
  CellGrid grid(kSide, kSide);
  for (int i = 0; i < kSide * kSide; ++i) grid.setAtIndex(std::size_t(i), std::uint8_t(rows[i]));
  grid.setColours(std::move(attributes), colour::Look{});
  const colour::Written xbin = colour::writeArt(grid, colour::ArtForm::XBin, nullptr);
  return picture().write(name, xbin.bytes ? QByteArray::fromStdString(*xbin.bytes) : QByteArray());
}

void BM_Interchange_TerminalGlyphmill(benchmark::State& state) {
  static const std::string art = colouredSquare("runs.xb", 16);
  measure(state, {GLYPHMILL_PROGRAM, "--export-ansi", art, picture().out("glyphmill.term")});
}
BENCHMARK(BM_Interchange_TerminalGlyphmill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_Interchange_TerminalGlyphmillEveryCell(benchmark::State& state) {
  static const std::string art = colouredSquare("cells.xb", 1);
  measure(state, {GLYPHMILL_PROGRAM, "--export-ansi", art, picture().out("glyphmill-cells.term")});
}
BENCHMARK(BM_Interchange_TerminalGlyphmillEveryCell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Interchange_TerminalIconv(benchmark::State& state) {
  measure(state, {"iconv", "-f", "CP437", "-t", "UTF-8", "-o", picture().out("iconv-terminal.utf8"), picture().crlf});
}
BENCHMARK(BM_Interchange_TerminalIconv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The same conversion both ways: every character has its own code, and
// the CR LF rows stay as they are.
void BM_Interchange_ImportGlyphmill(benchmark::State& state) {
  measure(state, {GLYPHMILL_PROGRAM, "--import-utf8", largest().utf8, largest().out("glyphmill.txt")},
          double(kLargest) * kLargest);
  QFile ours(QString::fromStdString(largest().out("glyphmill.txt")));
  QFile original(QString::fromStdString(largest().cp437));
  if (!state.error_occurred() && (!ours.open(QIODevice::ReadOnly) || !original.open(QIODevice::ReadOnly) ||
                                  ours.readAll() != original.readAll()))
    state.SkipWithError("the import is not the picture's own file");
}
BENCHMARK(BM_Interchange_ImportGlyphmill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Interchange_ImportIconv(benchmark::State& state) {
  measure(state,
          {"iconv", "-f", "UTF-8", "-t", "CP437//TRANSLIT", "-o", largest().out("iconv.txt"), largest().utf8},
          double(kLargest) * kLargest);
}
BENCHMARK(BM_Interchange_ImportIconv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
