// The one object through which screens reach the counter's hardware: the barcode scanner, the receipt
// printer's connection check and the cash drawer. One per application container (posHardwareProvider).
// Failures are values: false, none or a PosHardwareError; nothing here throws to its caller.
#pragma once

#include "tavrolinde_mobile/src/hardware/pos_hardware_capabilities.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QWidget;

namespace tavro {

// A broadcast stream of scanned codes: every connected listener gets every code added after it connected,
// delivered on a later turn of the event loop. `finished` comes once, when the stream is closed; codes
// added after that are dropped.
class ScanCodeStream final : public QObject {
  Q_OBJECT

 public:
  explicit ScanCodeStream(QObject *parent = nullptr) : QObject(parent) {}

  void add(const QString &code);
  // Idempotent; the first call emits `finished`.
  void close();
  bool isClosed() const { return closed_; }
  // Whether anything is connected to `scanned` now.
  bool hasListeners() const;
  // Told with true when the first listener connects to `scanned` and with false when the last one leaves.
  void setListeningHook(std::function<void(bool)> hook) { hook_ = std::move(hook); }

 signals:
  void scanned(const QString &code);
  void finished();

 protected:
  void connectNotify(const QMetaMethod &signal) override;
  void disconnectNotify(const QMetaMethod &signal) override;

 private:
  void setListening(bool listening);

  bool closed_ = false;
  bool listening_ = false;
  std::function<void(bool)> hook_;
};

// Thrown by a platform that cannot do an operation at all (no such port or device on it), as opposed to
// one that tried and failed.
class UnsupportedHardwareOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PosHardware {
 public:
  virtual ~PosHardware() = default;
  PosHardware(const PosHardware &) = delete;
  PosHardware &operator=(const PosHardware &) = delete;

  // Idempotent: prepares the hardware's own receipt printer and the cash drawer once.
  virtual QCoro::Task<void> init() = 0;
  virtual PosHardwareCapabilities capabilities() const = 0;
  virtual ScanCodeStream &scanStream() = 0;
  // Opens the full-window scan page over `context`'s window and answers the first code, or none when the
  // user closes it.
  virtual QCoro::Task<std::optional<QString>> scanOnce(QWidget *context) = 0;
  // True when the hardware's own receipt printer has a system printer selected; sets lastConnectError.
  virtual QCoro::Task<bool> connectPrinter() = 0;
  // True when the drawer's kick was written.
  virtual QCoro::Task<bool> openCashDrawer() = 0;
  virtual std::optional<PosHardwareError> lastConnectError() const = 0;
  // Releases the printer selection and the drawer's port and ends the scan stream. Safe to call twice.
  virtual void dispose() = 0;

 protected:
  PosHardware() = default;
};

// The platform's hardware, created uninitialised; disposed with the container.
extern const Provider<std::shared_ptr<PosHardware>> posHardwareProvider;

}  // namespace tavro
