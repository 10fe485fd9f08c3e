// The runner: opens the main window, loads the application library from the data folder beside the program
// and runs the event loop until the window is closed.
#include "windows_host/app_library.h"
#include "windows_host/host_application.h"
#include "windows_host/host_window.h"

#include <cstdio>

int main(int argc, char **argv) {
  tavro::host::HostApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavrolinde"));
  QApplication::setOrganizationName(QStringLiteral("Tavrolinde"));
  QApplication::setApplicationVersion(QStringLiteral(TAVRO_VERSION));

  tavro::host::AppLibrary library;
  if (!library.load(tavro::host::dataDirBesideProgram())) {
    std::fprintf(stderr, "Tavrolinde: %s\n", qPrintable(library.errorText()));
    return 1;
  }

  if (TavroAppEscapedExceptionFn handler = library.escapedExceptionHandler()) {
    application.setEscapedExceptionHandler(handler);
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

  // Exceptions out of event handlers are caught in notify; this catches what escapes the loop itself.
  const bool finished = tavro::host::deliverGuarded(
      [&] {
        application.exec();
        return true;
      },
      application.escapedExceptionHandler(), "event_loop");
  if (!finished) {
    library.shutdown();
    return 3;
  }
  return 0;
}
