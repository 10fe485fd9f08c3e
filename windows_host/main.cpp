// The runner: prepares the process (console, COM, the command line), hands an app link to a program that
// already runs, else opens the main window, loads the application library from the data folder beside the
// program and runs the event loop until the window is closed.
#include "platform/app_links.h"
#include "platform/process_start.h"
#include "platform/window_decoration.h"
#include "windows_host/app_library.h"
#include "windows_host/host_application.h"
#include "windows_host/host_window.h"
#include "windows_host/link_forwarding.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int runHost(const char *programName, const std::vector<std::string> &arguments) {
  tavro::host::HostApplication application(programName);
  QApplication::setApplicationName(QStringLiteral("Tavrolinde"));
  QApplication::setOrganizationName(QStringLiteral("Tavrolinde"));
  QApplication::setApplicationVersion(QStringLiteral(TAVRO_VERSION));

  QStringList texts;
  for (const std::string &argument : arguments) texts.append(QString::fromStdString(argument));
  // A link opened while the program runs belongs to the running one; this start then has nothing to show.
  if (const std::optional<QUrl> link = tavro::launchLinkIn(texts); link && tavro::host::offerToRunningInstance(*link)) {
    return 0;
  }
  tavro::host::AppLinkServer links;
  links.listen();
  tavro::registerAppLinkSchemes();

  tavro::host::AppLibrary library;
  if (!library.load(tavro::host::dataDirBesideProgram())) {
    std::fprintf(stderr, "Tavrolinde: %s\n", qPrintable(library.errorText()));
    return 1;
  }
  if (TavroAppEscapedExceptionFn handler = library.escapedExceptionHandler()) {
    application.setEscapedExceptionHandler(handler);
  }

  tavro::host::HostWindow window;
  QObject::connect(&links, &tavro::host::AppLinkServer::linkReceived, &window, &tavro::host::HostWindow::appLinkReceived);
  tavro::decorateHostWindow(&window);
  tavro::host::closeOnTerminationSignals(&window);
  if (!library.start(&window, arguments)) {
    std::fprintf(stderr, "Tavrolinde: %s\n", qPrintable(library.errorText()));
    return 1;
  }
  window.setShutdownHook([&library] { library.shutdown(); });
  window.show();  // only once the application has built its view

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

}  // namespace

int main(int argc, char **argv) {
  tavro::attachConsole();
  // Before the application object, whose OLE start joins this apartment; it ends after the window and the
  // application are gone, which may hold COM objects until then.
  const tavro::ComApartment com;
  // Every argument is the application's; Qt gets none of them.
  const std::vector<std::string> arguments = tavro::collectArguments(argc, argv);
  return runHost(argc > 0 ? argv[0] : nullptr, arguments);
}
