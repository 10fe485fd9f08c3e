// The program's transient notice: a floating bar near the bottom of the window, in `fg` with the message in
// `fgInverse`. A new notice replaces the one showing at once instead of queueing behind it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QWidget;

namespace tavro {

class ViraroziColors;

// Shows the notices of one window; made on first use and kept for the window's life.
class AppSnackBarMessenger final : public QObject {
  Q_OBJECT

 public:
  // The messenger of the window that holds `context`.
  static AppSnackBarMessenger &of(QWidget *context);

  // How long a notice stays, as the toolkit's standard notices do.
  static constexpr int kDisplayMs = 4000;

  // Hides the notice showing now (if any) at once and shows `message`, coloured from `colors`.
  void show(const ViraroziColors &colors, const QString &message);
  // A notice that stays until its action is pressed or it is dismissed by its close button; the action
  // hides the notice, then runs. `actionKey` names the action button for automation.
  void showPersistent(const ViraroziColors &colors, const QString &message, const QString &actionLabel,
                      const QString &actionKey, std::function<void()> onAction);
  void hideCurrent();
  // The notice showing now; null when none.
  QWidget *currentNotice() const { return current_; }

  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  explicit AppSnackBarMessenger(QWidget *window);
  void place();

  QWidget *window_;
  QPointer<QWidget> current_;
};

// The one way to show a notice. Returns nothing: a notice is never awaited.
void showAppSnackBarVia(AppSnackBarMessenger &messenger, const ViraroziColors &colors, const QString &message);
// The same on the window `context` is in, in its colours; `key` (when given) names the notice for automation.
// Nothing when there is no context or window, or no message.
void showAppSnackBarOn(QWidget *context, const QString &message, const QString &key = {});

}  // namespace tavro
