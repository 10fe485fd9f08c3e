/*
 * Builds each notice as a child widget of the window and lets one messenger per window place it,
 * raise it and end it. The free functions lead to the messenger's show, which first drops the
 * current notice, then makes the new one and starts its timer; a persistent notice gets buttons
 * instead of a timer. A display time is handed over as a property set before show, while a tone is
 * applied to the current notice after it. The messenger's pointer to the current notice is the
 * shared state, and it is cleared before a notice is hidden.
 */
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar_timed.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar_tone.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QEvent>
#include <QVariant>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace tavro {

namespace snack_bar_detail {

constexpr int kSideMargin = 15;
constexpr int kBottomMargin = 10;

class SnackBarNotice final : public QWidget {
 public:
  // The const is cast away so the colours can be held in a QPointer and connected to; they are
  // only read.
  SnackBarNotice(QWidget *window, const ViraroziColors &colors, const QString &message)
      : QWidget(window), colors_(const_cast<ViraroziColors *>(&colors)) {
    setObjectName(QStringLiteral("app-snack-bar"));
    setProperty("tone", QStringLiteral("plain"));
    // Clicks pass through a plain notice to the page beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    label_ = new QLabel(message, this);
    label_->setObjectName(QStringLiteral("app-snack-bar-text"));
    // A message holding "<b>" is shown as those characters, not read as markup.
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    QFont font(appFontFamilies());
    font.setPixelSize(14);
    label_->setFont(font);
    layout->addWidget(label_);
    applyColors();
    if (colors_) connect(colors_, &ViraroziColors::mapChanged, this, [this] { applyColors(); });
  }

  // With an action button and a close button; the notice then takes clicks.
  void addActions(const QString &actionLabel, const QString &actionKey, std::function<void()> onAction,
                  std::function<void()> onClose) {
    // The attribute covers child widgets too, so the buttons would get no clicks while it is set.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto *layout = static_cast<QHBoxLayout *>(this->layout());
    auto *action = new QPushButton(actionLabel, this);
    action->setObjectName(actionKey);
    action->setCursor(Qt::PointingHandCursor);
    action->setFlat(true);
    action_ = action;
    // Called without a check, so both callbacks must hold a function; showPersistent passes
    // lambdas and tests its caller's action there.
    connect(action, &QPushButton::clicked, this, [onAction = std::move(onAction)] { onAction(); });
    layout->addWidget(action, 0, Qt::AlignVCenter);
    auto *close = new QPushButton(QStringLiteral("✕"), this);
    close->setObjectName(QStringLiteral("app-snack-bar-close"));
    close->setFlat(true);
    close_ = close;
    connect(close, &QPushButton::clicked, this, [onClose = std::move(onClose)] { onClose(); });
    layout->addWidget(close, 0, Qt::AlignVCenter);
    // The constructor's call ran before the buttons existed, so they are coloured here.
    applyColors();
  }

  QString message() const { return label_->text(); }

  // A failure's notice: on `danger`, its text in `dangerFg`.
  void setDanger() { setTone(QStringLiteral("danger"), ColorToken::danger, ColorToken::dangerFg); }
  // A caution's notice: on `warning`, its text in `warningFg`.
  void setWarning() { setTone(QStringLiteral("warning"), ColorToken::warning, ColorToken::warningFg); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(holder().get(background_));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
  }

 private:
  // Falls back to the colours found from the widget itself once the ones given have been
  // destroyed, which can happen while the notice is still showing.
  const ViraroziColors &holder() const { return colors_ ? *colors_ : ViraroziColors::of(this); }
  void setTone(const QString &tone, ColorToken background, ColorToken foreground) {
    setProperty("tone", tone);
    background_ = background;
    foreground_ = foreground;
    applyColors();
  }
  // Again on every change of the colour map, so a brightness switch recolours a notice that stays.
  void applyColors() {
    // HexArgb keeps the alpha: opaque red becomes "#ffff0000".
    label_->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                              .arg(holder().get(foreground_).name(QColor::HexArgb)));
    // The action sits on the notice's inverted ground (the text colour): the accent's pale tint in light and
    // its deep shade in dark read there, where the accent itself is dark on dark or light on light.
    if (action_) {
      action_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; font-weight: 600; padding: 4px 8px; }")
                                 .arg(holder().get(ColorToken::accentSubtle).name(QColor::HexArgb)));
    }
    if (close_) {
      close_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 4px 6px; }")
                                .arg(holder().get(ColorToken::fgInverse).name(QColor::HexArgb)));
    }
    update();
  }

  QPointer<QPushButton> action_;
  QPointer<QPushButton> close_;
  QPointer<ViraroziColors> colors_;
  QLabel *label_;
  // These defaults must be in place before the constructor's body runs, as it already calls
  // applyColors.
  ColorToken background_ = ColorToken::fg;
  ColorToken foreground_ = ColorToken::fgInverse;
};

}  // namespace snack_bar_detail

// Looks at direct children only: a dialog can be a child of this window and have a messenger of
// its own, which a deep search could return.
AppSnackBarMessenger &AppSnackBarMessenger::of(QWidget *context) {
  if (!context) throw StateError("a notice needs a window to show on");
  QWidget *window = context->window();
  if (auto *existing = window->findChild<AppSnackBarMessenger *>(QString(), Qt::FindDirectChildrenOnly)) {
    return *existing;
  }
  // The window owns the messenger as its parent, so nothing else deletes it.
  return *new AppSnackBarMessenger(window);
}

AppSnackBarMessenger::AppSnackBarMessenger(QWidget *window) : QObject(window), window_(window) {
  setObjectName(QStringLiteral("app-snack-bar-messenger"));
  window->installEventFilter(this);
}

// The new notice is already current when this returns, which the tone functions and the naming by
// key rely on.
void AppSnackBarMessenger::show(const ViraroziColors &colors, const QString &message) {
  hideCurrent();
  // A notice asked for through showAppSnackBarForVia stays as long as it was asked to.
  const QVariant asked = property("nextDisplayMs");
  // Cleared once read, so the time counts for one notice: after one asked for at 8000 ms, the next
  // plain one is back to 4000.
  setProperty("nextDisplayMs", QVariant());
  const int displayMs = asked.isValid() ? asked.toInt() : kDisplayMs;
  auto *notice = new snack_bar_detail::SnackBarNotice(window_, colors, message);
  notice->setProperty("displayMs", displayMs);
  current_ = notice;
  place();
  notice->show();
  notice->raise();
  // With the notice as context, the timer's call is dropped if the notice is destroyed first. The
  // comparison keeps an old notice's timer from clearing a newer one.
  QTimer::singleShot(displayMs, notice, [this, notice] {
    if (current_ == notice) current_ = nullptr;
    notice->hide();
    notice->deleteLater();
  });
}

void AppSnackBarMessenger::showPersistent(const ViraroziColors &colors, const QString &message,
                                          const QString &actionLabel, const QString &actionKey,
                                          std::function<void()> onAction) {
  hideCurrent();
  auto *notice = new snack_bar_detail::SnackBarNotice(window_, colors, message);
  // Both buttons may close only the notice they belong to; the guard turns null when that notice
  // is destroyed.
  const QPointer<QWidget> guard(notice);
  const auto close = [this, guard] {
    if (guard && current_ == guard) hideCurrent();
  };
  // The notice is gone from the messenger before the action runs, so a notice the action shows
  // stays. An empty action just closes.
  notice->addActions(actionLabel, actionKey, [close, onAction = std::move(onAction)] {
    close();
    if (onAction) onAction();
  }, close);
  current_ = notice;
  place();
  notice->show();
  notice->raise();
}

// Does nothing when no notice is showing. Deletion is deferred because this can run inside a click
// of the notice's own button, which must outlive its handler.
void AppSnackBarMessenger::hideCurrent() {
  if (!current_) return;
  QWidget *notice = current_;
  current_ = nullptr;
  notice->hide();
  notice->deleteLater();
}

// In a 400 by 800 window a notice 48 high is 370 wide and starts at x 15, y 742. A window narrower
// than both margins gives width 0, not a negative one.
void AppSnackBarMessenger::place() {
  if (!current_) return;
  const int width = std::max(0, window_->width() - 2 * snack_bar_detail::kSideMargin);
  // The wrapped label makes the height depend on the width, so a long message grows the notice
  // upwards.
  const int height = current_->hasHeightForWidth() ? current_->heightForWidth(width) : current_->sizeHint().height();
  current_->setGeometry(snack_bar_detail::kSideMargin, window_->height() - snack_bar_detail::kBottomMargin - height,
                        width, height);
}

// The resize is only observed, not consumed, so the window still handles it.
bool AppSnackBarMessenger::eventFilter(QObject *watched, QEvent *event) {
  if (watched == window_ && event->type() == QEvent::Resize) place();
  return QObject::eventFilter(watched, event);
}

void showAppSnackBarVia(AppSnackBarMessenger &messenger, const ViraroziColors &colors, const QString &message) {
  messenger.show(colors, message);
}

void showAppSnackBarOn(QWidget *context, const QString &message, const QString &key) {
  if (!context || !context->window() || message.isEmpty()) return;
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(context);
  showAppSnackBarVia(messenger, ViraroziColors::of(context), message);
  // The key replaces the default object name, so this notice is no longer found as
  // "app-snack-bar".
  if (!key.isEmpty() && messenger.currentNotice()) messenger.currentNotice()->setObjectName(key);
}

void showAppSnackBarForVia(AppSnackBarMessenger &messenger, const ViraroziColors &colors, const QString &message, int displayMs) {
  // Must come before show, which reads and clears the property.
  messenger.setProperty("nextDisplayMs", displayMs);
  messenger.show(colors, message);
}

void showAppSnackBarDangerVia(AppSnackBarMessenger &messenger, const ViraroziColors &colors, const QString &message) {
  messenger.show(colors, message);
  // The class has no Q_OBJECT, so dynamic_cast is used rather than qobject_cast.
  if (auto *notice = dynamic_cast<snack_bar_detail::SnackBarNotice *>(messenger.currentNotice())) notice->setDanger();
}

void showAppSnackBarWarningVia(AppSnackBarMessenger &messenger, const ViraroziColors &colors, const QString &message,
                               int displayMs) {
  messenger.setProperty("nextDisplayMs", displayMs);
  messenger.show(colors, message);
  if (auto *notice = dynamic_cast<snack_bar_detail::SnackBarNotice *>(messenger.currentNotice())) notice->setWarning();
}

}  // namespace tavro
