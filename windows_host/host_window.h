#pragma once

#include <QMainWindow>

#include <functional>

namespace tavro::host {

inline constexpr const char *kWindowTitle = "Tavrolinde";

// The runner's main window, titled "Tavrolinde" at (10, 10) with 1280 × 720 logical pixels (Qt scales them
// for the screen). It knows nothing of the application but the hook to call when it closes.
class HostWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit HostWindow(QWidget *parent = nullptr);
  // Runs once, when the window accepts a close, while the window and its children still exist.
  void setShutdownHook(std::function<void()> hook) { shutdownHook_ = std::move(hook); }

 signals:
  // An app link a later start of the program handed over. The application connects to it by this name
  // (platform/app_links.h): keep the name and the argument type.
  void appLinkReceived(const QString &link);

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  std::function<void()> shutdownHook_;
};

// Closes `window` when the process is asked to terminate (SIGTERM, SIGINT, SIGHUP), so that a session logout
// or Ctrl+C ends the program as if the user had closed the window. Does nothing where there are no signals.
void closeOnTerminationSignals(QMainWindow *window);

}  // namespace tavro::host
