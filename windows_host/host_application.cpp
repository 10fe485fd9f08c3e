#include "windows_host/host_application.h"

namespace tavro::host {

HostApplication::HostApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool HostApplication::notify(QObject *receiver, QEvent *event) {
  return deliverGuarded([&] { return QApplication::notify(receiver, event); }, handler_, "notify");
}

}  // namespace tavro::host
