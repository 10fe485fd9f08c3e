/*
 * Runs the shutdown hook when the window closes and turns termination signals into that same
 * close. The signal handler only writes a byte to a socket pair; the event loop reads it at the
 * other end and calls close(), which leads to closeEvent.
 */
#include "windows_host/host_window.h"

#include <QCloseEvent>
#include <QPointer>
#include <QSocketNotifier>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace tavro::host {

HostWindow::HostWindow(QWidget *parent) : QMainWindow(parent) {
  setWindowTitle(QString::fromLatin1(kWindowTitle));
  setGeometry(10, 10, 1280, 720);
}

void HostWindow::closeEvent(QCloseEvent *event) {
  if (shutdownHook_) {
    // Emptied before the call, so a second close, even one made from inside the hook, does not run
    // it again.
    auto hook = std::move(shutdownHook_);
    shutdownHook_ = nullptr;
    hook();
  }
  event->accept();
}

#if defined(Q_OS_UNIX)
namespace {
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, where write() is allowed but Qt calls are not.
void onTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(g_signalPipe[0], &byte, 1);
}
}  // namespace

void closeOnTerminationSignals(QMainWindow *window) {
  // -1 means no pair exists yet; after a successful call the first window keeps the signals.
  if (g_signalPipe[0] != -1) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
  auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, window);
  QPointer<QMainWindow> target(window);
  QObject::connect(notifier, &QSocketNotifier::activated, window, [target] {
    char byte = 0;
    [[maybe_unused]] const auto read = ::read(g_signalPipe[1], &byte, 1);
    if (target) target->close();
  });
  // Installed last, so that a signal finds the pair and its notifier ready.
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}
#else
void closeOnTerminationSignals(QMainWindow *) {}
#endif

}  // namespace tavro::host
