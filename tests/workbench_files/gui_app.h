// Painting text needs a Qt GUI application (fonts); tests make one on first use and keep it for
// the rest of the run. Without a display the offscreen platform is used.
#pragma once

#include <QGuiApplication>
#include <cstdlib>

namespace arvena::testing {

inline void ensureGuiApp() {
  if (QCoreApplication::instance() != nullptr) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "test_workbench_files";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace arvena::testing
