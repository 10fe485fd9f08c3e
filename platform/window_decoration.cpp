/*
 * Puts the program's icon and a theme-following title bar on a top-level window under Windows, and
 * leaves the window alone on other platforms. The theme is applied once directly; afterwards an
 * application-wide native event filter picks out the messages for that one window and applies it
 * again. The filter object is a child of the window, so Qt deletes it with the window and nobody
 * else has to own it.
 */
#include "platform/window_decoration.h"

#include <QWidget>

#ifdef _WIN32
#include "platform/win32/title_bar_theme_win32.h"
#include "platform/win32/window_win32.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#endif

namespace tavro {

#ifdef _WIN32
namespace {

// Re-applies the title-bar theme on the messages that mean it may have changed; removes itself with the
// window.
class TitleBarThemeFollower final : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit TitleBarThemeFollower(QWidget *window) : QObject(window), window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~TitleBarThemeFollower() override {
    // The window may outlive the application object, and then there is no filter list left to
    // leave.
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
    // The filter sees the messages of every window in the thread. window_ turns null when the
    // widget is destroyed, so a late message never asks a dead widget for its handle.
    if (eventType != "windows_generic_MSG" || !window_) return false;
    const MSG *msg = static_cast<const MSG *>(message);
    const auto hwnd = reinterpret_cast<HWND>(window_->winId());
    if (msg->hwnd == hwnd &&
        win32::reappliesTitleBarTheme(msg->message, reinterpret_cast<const wchar_t *>(msg->lParam))) {
      win32::ApplyTitleBarTheme(hwnd);
    }
    return false;  // the window handles the message as before
  }

 private:
  QPointer<QWidget> window_;
};

}  // namespace
#endif

void decorateHostWindow(QWidget *window) {
#ifdef _WIN32
  const auto hwnd = reinterpret_cast<HWND>(window->winId());
  win32::UseProgramIcon(hwnd);
  win32::ApplyTitleBarTheme(hwnd);
  new TitleBarThemeFollower(window);
#else
  (void)window;
#endif
}

}  // namespace tavro
