#pragma once

#include <QMainWindow>

#include <functional>

namespace tavro::host {

inline constexpr const char *kWindowTitle = "Tavrolinde";

// The runner's main window. It knows nothing of the application but the hook to call when it closes.
class HostWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit HostWindow(QWidget *parent = nullptr);
  // Runs once, when the window accepts a close, while the window and its children still exist.
  void setShutdownHook(std::function<void()> hook) { shutdownHook_ = std::move(hook); }

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  std::function<void()> shutdownHook_;
};

// Closes `window` when the process is asked to terminate (SIGTERM, SIGINT, SIGHUP), so that a session logout
// or Ctrl+C ends the program as if the user had closed the window. Does nothing where there are no signals.
void closeOnTerminationSignals(QMainWindow *window);

}  // namespace tavro::host
