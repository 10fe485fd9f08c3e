#include "tavrolinde_mobile/src/widgets/keyboard_barcode_capture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace tavro {

namespace keyboard_capture_detail {

// A key a scanner may type as part of a code: one visible character, at most Shift held.
bool isWedgeCodeKey(const QKeyEvent *key) {
  if (key->isAutoRepeat() || key->text().size() != 1) return false;
  const QChar c = key->text().at(0);
  if (c.unicode() <= 0x20 || c.unicode() == 0x7f) return false;
  return (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
}

bool isModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

}  // namespace keyboard_capture_detail

KeyboardBarcodeCapture::KeyboardBarcodeCapture(std::function<void(const QString &)> onScan, QWidget *child,
                                               int minLength, std::chrono::milliseconds maxGap, const Clock &clock,
                                               QWidget *parent)
    : QWidget(parent), onScan_(std::move(onScan)), clock_(clock), buffer_(minLength, maxGap) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child) layout->addWidget(child);
  if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
}

KeyboardBarcodeCapture::~KeyboardBarcodeCapture() {
  if (QCoreApplication *app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool KeyboardBarcodeCapture::isPropagation(QObject *watched, const QKeyEvent *key) const {
  if (key != lastEvent_ || key->key() != lastKey_ || key->text() != lastText_ || !lastReceiver_) return false;
  // A key event goes to the window, then to the focused widget, then up its parents while ignored: each
  // later receiver is the focused widget of that window or an ancestor of the previous receiver.
  auto *widget = qobject_cast<QWidget *>(watched);
  if (!widget) return false;
  if (auto *window = qobject_cast<QWindow *>(lastReceiver_.data())) {
    return widget->window()->windowHandle() == window;
  }
  auto *previous = qobject_cast<QWidget *>(lastReceiver_.data());
  return previous && previous != widget && widget->isAncestorOf(previous);
}

bool KeyboardBarcodeCapture::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto *key = static_cast<QKeyEvent *>(event);
  const bool handedOn = isPropagation(watched, key);
  lastEvent_ = key;
  lastKey_ = key->key();
  lastText_ = key->text();
  lastReceiver_ = watched;
  if (handedOn) return false;
  if (std::optional<QString> code = buffer_.onKey(key->key(), key->text(), clock_.nowMicros())) {
    if (onScan_) onScan_(*code);
  }
  return false;
}

std::unique_ptr<QObject> startKeyboardWedge(std::function<void(const QString &)> onScan, int minLength,
                                            std::chrono::milliseconds maxGap, const Clock &clock) {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return nullptr;
  return std::make_unique<KeyboardBarcodeCapture>(std::move(onScan), nullptr, minLength, maxGap, clock);
}

KeyboardScanInterceptor::KeyboardScanInterceptor(Claims claims, std::function<void(const QString &)> onScan,
                                                 int minLength, std::chrono::milliseconds maxGap, const Clock &clock,
                                                 TimerFactory &timers, QObject *parent)
    : QObject(parent),
      claims_(std::move(claims)),
      onScan_(std::move(onScan)),
      minLength_(minLength),
      maxGap_(maxGap),
      clock_(clock),
      flushTimer_(timers.createTimer(TimerKind::SingleShot, [this] { flush(); })) {
  if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
}

KeyboardScanInterceptor::~KeyboardScanInterceptor() {
  if (QCoreApplication *app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool KeyboardScanInterceptor::isCodeKey(const QKeyEvent *key) { return keyboard_capture_detail::isWedgeCodeKey(key); }

bool KeyboardScanInterceptor::eventFilter(QObject *watched, QEvent *event) {
  if (replaying_ || event->type() != QEvent::KeyPress) return false;
  // A key reaches the window first, then the focused widget, then its parents while ignored: it is judged
  // once, where it is delivered to the focused widget.
  QWidget *focus = QApplication::focusWidget();
  if (!focus || watched != focus) return false;
  auto *key = static_cast<QKeyEvent *>(event);
  switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
      return false;  // a scanner holds Shift for capitals: modifiers alone end nothing
    default:
      break;
  }
  const qint64 now = clock_.nowMicros();
  const bool inBurst = !held_.isEmpty() && now - lastMicros_ <= std::chrono::microseconds(maxGap_).count() &&
                       held_.last().target == focus;
  if (!held_.isEmpty() && !inBurst) flush();

  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    if (inBurst && held_.size() >= minLength_) {
      flushTimer_->stop();
      QString code;
      for (const HeldKey &held : std::exchange(held_, {})) code += held.text;
      if (onScan_) onScan_(code);
      return true;
    }
    flush();
    return false;
  }
  if (!isCodeKey(key) || !claims_ || !claims_(focus)) {
    flush();
    return false;
  }
  held_.append({focus, key->key(), key->modifiers(), key->text(), key->nativeScanCode(), key->nativeVirtualKey(),
                key->nativeModifiers()});
  lastMicros_ = now;
  flushTimer_->start(maxGap_);
  return true;
}

void KeyboardScanInterceptor::flush() {
  flushTimer_->stop();
  if (held_.isEmpty()) return;
  const QList<HeldKey> keys = std::exchange(held_, {});
  const bool wasReplaying = std::exchange(replaying_, true);
  for (const HeldKey &held : keys) {
    // As typed now: a key that opened a dialog sends the next one to the dialog's field.
    QWidget *to = QApplication::focusWidget();
    if (!to) to = held.target;
    if (!to) continue;
    QKeyEvent press(QEvent::KeyPress, held.key, held.modifiers, held.nativeScanCode, held.nativeVirtualKey,
                    held.nativeModifiers, held.text);
    QCoreApplication::sendEvent(to, &press);
  }
  replaying_ = wasReplaying;
}

KeyboardScanRefusal::KeyboardScanRefusal(QWidget *area, std::function<void()> onRefused, int minLength,
                                         std::chrono::milliseconds maxGap, const Clock &clock)
    : QObject(area), area_(area), onRefused_(std::move(onRefused)), minLength_(minLength), maxGap_(maxGap), clock_(clock) {
  if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
}

KeyboardScanRefusal::~KeyboardScanRefusal() {
  if (QCoreApplication *app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void KeyboardScanRefusal::forgetRun() {
  runTarget_ = nullptr;
  runKeys_ = 0;
  textBeforeRun_.reset();
}

bool KeyboardScanRefusal::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress) return false;
  // A key reaches the window first, then the focused widget, then its parents while ignored: it is judged
  // once, where it is delivered to the focused widget, before that widget acts on it.
  QWidget *focus = QApplication::focusWidget();
  if (!focus || watched != focus) return false;
  if (!area_ || !area_->isVisible() || (focus != area_ && !area_->isAncestorOf(focus))) {
    forgetRun();
    return false;
  }
  auto *key = static_cast<QKeyEvent *>(event);
  if (keyboard_capture_detail::isModifierKey(key->key())) return false;  // a scanner holds Shift for capitals
  const qint64 now = clock_.nowMicros();
  const qint64 gap = std::chrono::microseconds(maxGap_).count();
  const bool inRun = runKeys_ > 0 && runTarget_ == focus && now - runLastMicros_ <= gap;

  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    const bool burst = inRun && runKeys_ >= minLength_ &&
                       runLastMicros_ - runFirstMicros_ <= std::chrono::microseconds(kMaxAveragePerKey).count() * runKeys_;
    if (!burst) {
      forgetRun();
      return false;
    }
    // The burst's characters go back out of the field through its own editing, so whatever follows the
    // field's edits sees it as it was.
    if (auto *field = qobject_cast<QLineEdit *>(focus); field && textBeforeRun_ && field->text() != *textBeforeRun_) {
      field->selectAll();
      field->insert(*textBeforeRun_);
      field->setCursorPosition(cursorBeforeRun_);
    }
    forgetRun();
    if (onRefused_) onRefused_();
    return true;
  }
  if (!keyboard_capture_detail::isWedgeCodeKey(key)) {
    forgetRun();
    return false;
  }
  if (!inRun) {
    forgetRun();
    runTarget_ = focus;
    runFirstMicros_ = now;
    if (auto *field = qobject_cast<QLineEdit *>(focus)) {
      textBeforeRun_ = field->text();
      cursorBeforeRun_ = field->cursorPosition();
    }
  }
  ++runKeys_;
  runLastMicros_ = now;
  return false;
}

}  // namespace tavro
