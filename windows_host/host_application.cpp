/*
 * Routes Qt's event delivery through deliverGuarded, using whichever handler is set at that
 * moment.
 */
#include "windows_host/host_application.h"

namespace tavro::host {

// QApplication keeps a reference to argc, so its holder is the first base: built before it,
// destroyed after it.
HostApplication::HostApplication(const char *programName)
    : ProgramNameOnly(programName), QApplication(ProgramNameOnly::argc, ProgramNameOnly::argv) {}

bool HostApplication::notify(QObject *receiver, QEvent *event) {
  return deliverGuarded([&] { return QApplication::notify(receiver, event); }, handler_, "notify");
}

}  // namespace tavro::host
