// The runner: opens the main window, loads the application library from the data folder beside the program
// and runs the event loop until the window is closed.
#include "windows_host/app_library.h"
#include "windows_host/host_window.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavrolinde"));
  QApplication::setOrganizationName(QStringLiteral("Tavrolinde"));
  QApplication::setApplicationVersion(QStringLiteral(TAVRO_VERSION));

  tavro::host::AppLibrary library;
  if (!library.load(tavro::host::dataDirBesideProgram())) {
    std::fprintf(stderr, "Tavrolinde: %s\n", qPrintable(library.errorText()));
    return 1;
  }

  tavro::host::HostWindow window;
  QStringList arguments = QApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();  // the program path
  if (!library.start(&window, arguments)) {
    std::fprintf(stderr, "Tavrolinde: %s\n", qPrintable(library.errorText()));
    return 1;
  }
  window.setShutdownHook([&library] { library.shutdown(); });
  tavro::host::closeOnTerminationSignals(&window);
  window.show();

  application.exec();
  return 0;
}
