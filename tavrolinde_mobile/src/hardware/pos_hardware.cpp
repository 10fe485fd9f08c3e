#include "tavrolinde_mobile/src/hardware/pos_hardware.h"

#include <QMetaObject>
#include <QPointer>

namespace tavro {

void ScanCodeStream::add(const QString &code) {
  if (closed_) return;
  // Delivered on the next turn: a listener never runs inside the code that produced the scan.
  QMetaObject::invokeMethod(
      this, [this, code] { if (!closed_) emit scanned(code); }, Qt::QueuedConnection);
}

void ScanCodeStream::close() {
  if (closed_) return;
  closed_ = true;
  emit finished();
}

}  // namespace tavro
