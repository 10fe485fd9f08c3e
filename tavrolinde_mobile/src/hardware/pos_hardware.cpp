#include "tavrolinde_mobile/src/hardware/pos_hardware.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QPointer>

namespace tavro {

void ScanCodeStream::add(const QString &code) {
  if (closed_) return;
  // Delivered on the next turn: a listener never runs inside the code that produced the scan.
  QMetaObject::invokeMethod(
      this, [this, code] { if (!closed_) emit scanned(code); }, Qt::QueuedConnection);
}

bool ScanCodeStream::hasListeners() const {
  static const QMetaMethod scannedSignal = QMetaMethod::fromSignal(&ScanCodeStream::scanned);
  return isSignalConnected(scannedSignal);
}

void ScanCodeStream::connectNotify(const QMetaMethod &signal) {
  if (signal == QMetaMethod::fromSignal(&ScanCodeStream::scanned)) listeningChanged();
}

void ScanCodeStream::disconnectNotify(const QMetaMethod &signal) {
  // Qt also calls this with an invalid method when a receiver is destroyed.
  if (!signal.isValid() || signal == QMetaMethod::fromSignal(&ScanCodeStream::scanned)) listeningChanged();
}

void ScanCodeStream::listeningChanged() {
  const bool listening = hasListeners();
  if (listening == listening_) return;
  listening_ = listening;
  if (hook_) hook_(listening);
}

void ScanCodeStream::close() {
  if (closed_) return;
  closed_ = true;
  emit finished();
}

}  // namespace tavro
