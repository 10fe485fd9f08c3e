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
  // A new connection to `scanned` means someone listens: no need to ask Qt, which must not be re-entered
  // from here.
  if (signal == QMetaMethod::fromSignal(&ScanCodeStream::scanned)) setListening(true);
}

void ScanCodeStream::disconnectNotify(const QMetaMethod &signal) {
  // Qt also calls this, with an invalid method, from a destroyed receiver's destructor while it holds the
  // connection locks; asking `isSignalConnected` there can wait on a lock this thread already holds. The
  // question is asked on the next turn instead; until then a burst is still checked against the live
  // connections before it is published.
  if (signal.isValid() && signal != QMetaMethod::fromSignal(&ScanCodeStream::scanned)) return;
  QMetaObject::invokeMethod(this, [this] { setListening(hasListeners()); }, Qt::QueuedConnection);
}

void ScanCodeStream::setListening(bool listening) {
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
