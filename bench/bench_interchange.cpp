// Whole processes side by side, each on the same generated 1000 by 1000
// cell picture of printable codes: Glyphmill's PNG export against ansilove,
// its UTF-8 export against iconv. Each process's wall time and peak memory.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kSide = 1000;

// The picture's files: Glyphmill's own (CR LF) and the same rows with LF for ansilove.
struct Picture {
  QTemporaryDir dir;
  std::string crlf;
  std::string lf;
  std::string out(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
  Picture() {
    QByteArray rows[2];
    for (int r = 0; r < kSide; ++r) {
      QByteArray line;
      for (int c = 0; c < kSide; ++c) {
        // Codes 32 to 126 and 128 to 254: no control, no DEL, no blank 255.
        const int v = (r * 31 + c * 7) % 222;
        line.append(char(v < 95 ? 32 + v : 128 + (v - 95)));
      }
      rows[0] += line + "\r\n";
      rows[1] += line + "\n";
    }
    crlf = write("picture.txt", rows[0]);
    lf = write("picture.ans", rows[1]);
  }
  std::string write(const char* name, const QByteArray& bytes) const {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return f.fileName().toStdString();
  }
};

const Picture& picture() {
  static const Picture p;
  return p;
}

struct Sample {
  double seconds = 0;
  double peakMB = 0;
  bool ok = false;
};

// Runs a program to its end with its output dropped.
Sample run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  Sample s;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) == pid) {
      s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      s.peakMB = double(usage.ru_maxrss) / 1024.0;  // kilobytes
    }
  }
  s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&files);
  return s;
}

bool installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A process spawned from here starts in this program's memory, and the
// kernel counts that toward its peak; /usr/bin/time forks the program from
// its own small process and reports the program's peak alone.
double peakMB(const std::vector<std::string>& args) {
  const std::string report = picture().out("peak.txt");
  std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", report};
  timed.insert(timed.end(), args.begin(), args.end());
  if (!run(timed).ok) return -1;
  QFile f(QString::fromStdString(report));
  return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toDouble() / 1024.0 : -1;  // kilobytes
}

void measure(benchmark::State& state, const std::vector<std::string>& args) {
  const double peak = peakMB(args);
  double total = 0;
  for (auto _ : state) {
    const Sample s = run(args);
    if (!s.ok) {
      state.SkipWithError("the process failed");
      return;
    }
    state.SetIterationTime(s.seconds);
    total += s.seconds;
  }
  state.counters["peak_MB"] = peak;
  state.counters["s_per_cell"] =
      benchmark::Counter(total / (double(kSide) * kSide), benchmark::Counter::kAvgIterations);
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

void BM_Interchange_Utf8Glyphmill(benchmark::State& state) {
  measure(state, {GLYPHMILL_PROGRAM, "--export-utf8", picture().crlf, picture().out("glyphmill.utf8")});
}
BENCHMARK(BM_Interchange_Utf8Glyphmill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_Interchange_Utf8Iconv(benchmark::State& state) {
  measure(state, {"iconv", "-f", "CP437", "-t", "UTF-8", "-o", picture().out("iconv.utf8"), picture().crlf});
}
BENCHMARK(BM_Interchange_Utf8Iconv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
