/*
 * Runs one Bluetooth scan as a one-way sequence: wait for the adapter's state, start discovery,
 * pass on a growing sorted list, stop after a fixed time. The first state to arrive decides,
 * whether it comes from the adapter or from the wait timer. Normal ends, early refusals and
 * cancels all leave through cleanUp, which emits finished once.
 */
#include "tavrolinde_mobile/src/hardware/printer/bt_printer_scan.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace tavro {

QString toString(BtScanError error) {
  switch (error) {
    case BtScanError::adapterOff: return QStringLiteral("BtScanError.adapterOff");
    case BtScanError::permissionDenied: return QStringLiteral("BtScanError.permissionDenied");
    case BtScanError::scanFailed: return QStringLiteral("BtScanError.scanFailed");
  }
  return QString();
}

QString BtScanException::toString() const {
  // The qualified name is needed: inside this method a bare toString finds the member, which takes
  // no argument.
  QString text = QStringLiteral("BtScanException(") + tavro::toString(error);
  if (message) text += QStringLiteral(": ") + *message;
  return text + QLatin1Char(')');
}

BtPrinterScan::BtPrinterScan(BtAdapter &adapter, TimerFactory &timers) : adapter_(adapter), timers_(timers) {}

BtPrinterScan::~BtPrinterScan() {
  // No signal from a dying object: only the adapter is stopped.
  closed_ = true;
  stateTimer_.reset();
  scanTimer_.reset();
  if (scanning_) {
    try {
      adapter_.stopScan();
    } catch (...) {
    }
  }
}

void BtPrinterScan::listen() {
  if (listened_ || closed_) return;
  listened_ = true;
  // A state that does not come within the wait counts as unknown.
  stateTimer_ = timers_.createTimer(TimerKind::SingleShot, [this] { proceed(BtAdapterState::unknown); });
  // Started before the adapter is asked, because watchState may answer at once; proceed then
  // clears stateTimer_, and a start after that would go through a null pointer.
  stateTimer_->start(kStateWait);
  QPointer<BtPrinterScan> self(this);
  adapter_.watchState([self](BtAdapterState state) {
    if (self) self->proceed(state);
  });
}

void BtPrinterScan::proceed(BtAdapterState state) {
  if (stateSeen_ || closed_) return;
  stateSeen_ = true;
  stateTimer_.reset();
  // The unknown state passes on to the scan just as on does, so an adapter that stays silent for
  // 2000 ms is still tried.
  if (state == BtAdapterState::off || state == BtAdapterState::unavailable) {
    fail({BtScanError::adapterOff, std::nullopt});
    cleanUp();
    return;
  }
  if (state == BtAdapterState::unauthorized) {
    fail({BtScanError::permissionDenied, std::nullopt});
    cleanUp();
    return;
  }
  QPointer<BtPrinterScan> self(this);
  try {
    emitCandidates();
    // Set before the call, so cleanUp also asks for a stop when startScan throws.
    scanning_ = true;
    adapter_.startScan(
        [self](const QList<BtPrinterCandidate> &batch) {
          if (!self || self->closed_) return;
          // A device reported again replaces its earlier entry, so it is listed once, with its
          // latest name.
          for (const BtPrinterCandidate &candidate : batch) self->found_[candidate.deviceId] = candidate;
          self->emitCandidates();
        },
        [self](const QString &text) {
          if (self) self->fail({BtScanError::scanFailed, text});
        });
    scanTimer_ = timers_.createTimer(TimerKind::SingleShot, [this] { cleanUp(); });
    scanTimer_->start(kScanLength);
  } catch (const std::exception &e) {
    const QString text = QString::fromUtf8(e.what());
    // The kind of failure is read from the text in any letter case: "Permission denied" gives
    // permissionDenied without a message, "Busy" gives scanFailed with "Busy".
    if (text.contains(QStringLiteral("permission"), Qt::CaseInsensitive)) {
      fail({BtScanError::permissionDenied, std::nullopt});
    } else {
      fail({BtScanError::scanFailed, text});
    }
    cleanUp();
  }
}

void BtPrinterScan::emitCandidates() {
  if (closed_) return;
  QList<BtPrinterCandidate> list;
  for (const auto &[id, candidate] : found_) list.append(candidate);
  std::stable_sort(list.begin(), list.end(), [](const BtPrinterCandidate &a, const BtPrinterCandidate &b) {
    const int byName = QString::compare(a.name, b.name, Qt::CaseInsensitive);
    // Names that differ only in case count as equal, so "pos" with id A comes before "POS" with id
    // B.
    return byName != 0 ? byName < 0 : a.deviceId < b.deviceId;
  });
  emit candidates(list);
}

void BtPrinterScan::fail(BtScanException error) {
  if (!closed_) emit failed(error);
}

void BtPrinterScan::cleanUp() {
  if (closed_) return;
  // Set before the stop and the signal, so a cancel made by a listener of finished returns at
  // once.
  closed_ = true;
  stateTimer_.reset();
  scanTimer_.reset();
  if (std::exchange(scanning_, false)) {
    try {
      adapter_.stopScan();
    } catch (...) {
    }
  }
  emit finished();
}

std::unique_ptr<BtPrinterScan> scanForBtPrinters(BtAdapter &adapter, TimerFactory &timers) {
  return std::make_unique<BtPrinterScan>(adapter, timers);
}

const Provider<std::shared_ptr<BtAdapter>> btAdapterProvider{
    QStringLiteral("btAdapterProvider"), [](Ref &) -> std::shared_ptr<BtAdapter> { return std::make_shared<DesktopBtAdapter>(); }};

}  // namespace tavro
