// Keyboard-wedge scanners type a code's characters and Enter within a few milliseconds. This is the rule that
// tells such a burst from typing, fed one key-down (or repeat) at a time; the widgets that watch the keys
// (widgets/keyboard_barcode_capture.h) feed it.
#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <optional>

namespace tavro {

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

}  // namespace tavro
