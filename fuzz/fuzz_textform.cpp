// libFuzzer target: any bytes through the text form and back.
#include "TextFormCheck.h"
#include "canvas/GlyphFont.h"
#include "widgets/SourceEdit.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

// Lives until the process ends and is never destroyed: libFuzzer leaves
// through exit(), after Qt's own globals are gone, so tearing the
// application down then would touch freed state.
template <typename T>
class Immortal {
 public:
  template <typename... Args>
  void emplace(Args&&... args) { ptr_ = new (storage_) T(std::forward<Args>(args)...); }
  T& operator*() { return *ptr_; }
  T* operator->() { return ptr_; }

 private:
  alignas(T) unsigned char storage_[sizeof(T)];
  T* ptr_ = nullptr;
};

CheckPrompts prompts;
Immortal<QApplication> app;
Immortal<MainWindow> window;
Immortal<SourceEdit> box;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  app.emplace(*argc, *argv);
  // Copies of unsaved work go to Qt's test folder, never the user's.
  QStandardPaths::setTestModeEnabled(true);
  window.emplace(&prompts);
  box.emplace(nullptr);
  // The application is never destroyed, so the canvas's fonts are released
  // at exit, before Qt's own globals (made earlier) go.
  std::atexit(GlyphFont::releaseAll);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
  QString broken = checkTextForm(*window, prompts, input);
  if (broken.isEmpty()) broken = checkSourceEdit(*box, input);
  if (!broken.isEmpty()) {
    std::fprintf(stderr, "invariant broken: %s\n", qPrintable(broken));
    std::abort();
  }
  return 0;
}
