// The application library's entry point and shutdown hook.
#include "tavrolinde_mobile/app_entry.h"
#include "tavrolinde_mobile/src/app/placeholder_root_view.h"

#include <QMainWindow>
#include <QPointer>

namespace {
QPointer<QWidget> g_rootView;
}

extern "C" TAVRO_APP_EXPORT int tavrolinde_app_main(QMainWindow *window, int argc, const char *const *argv) {
  (void)argc;  // the application reads no command-line arguments
  (void)argv;
  if (window == nullptr) return 1;
  auto *root = new tavro::PlaceholderRootView(window);
  g_rootView = root;
  window->setCentralWidget(root);
  return 0;
}

extern "C" TAVRO_APP_EXPORT void tavrolinde_app_shutdown() {
  // The root view goes before the window does, so nothing of the application outlives its own code.
  delete g_rootView.data();
  g_rootView = nullptr;
}
