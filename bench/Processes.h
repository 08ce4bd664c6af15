#pragma once
// Whole processes timed from outside, for benchmarks that set the program
// beside another or beside its own plainest run.
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

struct Sample {
  double seconds = 0;
  bool ok = false;
};

// Runs a program to its end with its output dropped.
inline Sample run(const std::vector<std::string>& args) {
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
    if (waitpid(pid, &status, 0) == pid) s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&files);
  return s;
}

// A process spawned from here starts in this program's memory, and the
// kernel counts that toward its peak; /usr/bin/time forks the program from
// its own small process and reports the program's peak alone. Megabytes,
// or -1 when the program failed. report is a scratch file.
inline double peakMB(const std::vector<std::string>& args, const std::string& report) {
  std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", report};
  timed.insert(timed.end(), args.begin(), args.end());
  if (!run(timed).ok) return -1;
  QFile f(QString::fromStdString(report));
  return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toDouble() / 1024.0 : -1;  // kilobytes
}

// Times one whole process an iteration, as the iteration's own time; the
// seconds of all of them, or a negative count when one failed (the state
// is then skipped with the error).
inline double timeRuns(benchmark::State& state, const std::vector<std::string>& args) {
  double total = 0;
  for (auto _ : state) {
    const Sample s = run(args);
    if (!s.ok) {
      state.SkipWithError("the process failed");
      return -1;
    }
    state.SetIterationTime(s.seconds);
    total += s.seconds;
  }
  return total;
}

}  // namespace bench
