// Keyboard-wedge scanners type a code's characters and Enter within a few milliseconds. The capture
// watches every key the application receives, whichever control has the focus, and hands a burst that
// ends in Enter to its callback. It never consumes a key: a focused field still receives the scan.
#pragma once

#include "tavrolinde_shared/src/utils/clock.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

class QKeyEvent;

namespace tavro {

// The key logic alone, fed one key-down (or repeat) at a time.
class WedgeScanBuffer {
 public:
  WedgeScanBuffer(int minLength, std::chrono::milliseconds maxGap) : minLength_(minLength), maxGap_(maxGap) {}

  // A completed code when this key is the Enter closing a burst of at least the minimum length.
  std::optional<QString> onKey(int key, const QString &text, qint64 nowMicros);
  const QString &buffer() const { return buffer_; }

 private:
  int minLength_;
  std::chrono::milliseconds maxGap_;
  QString buffer_;
  std::optional<qint64> lastKeyMicros_;
};

class KeyboardBarcodeCapture final : public QWidget {
 public:
  static constexpr int kDefaultMinLength = 4;
  static constexpr std::chrono::milliseconds kDefaultMaxGap{100};

  // Wraps `child` (shown unchanged, may be null). The handler is registered with the application now and
  // removed when the capture is destroyed.
  KeyboardBarcodeCapture(std::function<void(const QString &)> onScan, QWidget *child, int minLength,
                         std::chrono::milliseconds maxGap, const Clock &clock, QWidget *parent = nullptr);
  ~KeyboardBarcodeCapture() override;

  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // Whether this delivery is the same key event handed on from a receiver to its parent.
  bool isPropagation(QObject *watched, const QKeyEvent *key) const;

  std::function<void(const QString &)> onScan_;
  const Clock &clock_;
  WedgeScanBuffer buffer_;
  // The last key event counted and where it was last seen.
  const QKeyEvent *lastEvent_ = nullptr;
  int lastKey_ = 0;
  QString lastText_;
  QPointer<QObject> lastReceiver_;
};

}  // namespace tavro
