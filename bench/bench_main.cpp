/*
 * Starts Qt, then runs either the single window start or the benchmarks the command line selects.
 */
#include "StartOnly.h"

#include <QApplication>
#include <cstring>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  // Set before QApplication is built, since that loads the platform plugin; a platform already
  // named in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--start-only") == 0) return bench::startOnly(argv[2], argv[3]);
  // Copies of unsaved work go to Qt's test folder, never the user's.
  QStandardPaths::setTestModeEnabled(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
