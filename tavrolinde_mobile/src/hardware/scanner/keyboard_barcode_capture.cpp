#include "tavrolinde_mobile/src/hardware/scanner/keyboard_barcode_capture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace tavro {

std::optional<QString> WedgeScanBuffer::onKey(int key, const QString &text, qint64 nowMicros) {
  // A slow key starts a new buffer with itself; every key, modifiers too, moves the time on.
  if (lastKeyMicros_ && nowMicros - *lastKeyMicros_ > std::chrono::microseconds(maxGap_).count()) buffer_.clear();
  lastKeyMicros_ = nowMicros;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    const QString code = std::exchange(buffer_, QString());
    lastKeyMicros_.reset();
    if (code.size() >= minLength_) return code;
    return std::nullopt;
  }
  if (!text.isEmpty() && text.at(0).unicode() >= 32) buffer_ += text;
  return std::nullopt;
}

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

}  // namespace tavro
