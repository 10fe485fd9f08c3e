#include "tavrolinde_mobile/src/hardware/scanner/wedge_scan_buffer.h"

#include <Qt>

#include <utility>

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

}  // namespace tavro
