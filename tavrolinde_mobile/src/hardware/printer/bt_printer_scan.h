// Discovery of Bluetooth receipt printers. The scan runs on the platform's Bluetooth LE adapter; the
// desktop has none, so its scan ends at once with adapterOff (and the settings never offer it there:
// the capabilities report no Bluetooth printer).
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tavro {

enum class BtScanError { adapterOff, permissionDenied, scanFailed };
// "BtScanError.adapterOff" and so on.
QString toString(BtScanError error);

struct BtScanException {
  BtScanError error = BtScanError::scanFailed;
  std::optional<QString> message;

  // "BtScanException(BtScanError.scanFailed: <message>)", without ": <message>" when there is none.
  QString toString() const;
  bool operator==(const BtScanException &) const = default;
};

// One printer found, keyed by its device id.
struct BtPrinterCandidate {
  QString deviceId;
  QString name;
  bool operator==(const BtPrinterCandidate &) const = default;
};

enum class BtAdapterState { unknown, unavailable, unauthorized, off, on };

// The platform's Bluetooth LE adapter as the scan uses it. startScan and stopScan may throw.
class BtAdapter {
 public:
  virtual ~BtAdapter() = default;
  // Reports the adapter's state, at once or later, or never.
  virtual void watchState(std::function<void(BtAdapterState)> onState) = 0;
  virtual void startScan(std::function<void(const QList<BtPrinterCandidate> &)> onResults,
                         std::function<void(const QString &)> onError) = 0;
  virtual void stopScan() = 0;
};

// The desktop: no Bluetooth LE stack.
class DesktopBtAdapter final : public BtAdapter {
 public:
  void watchState(std::function<void(BtAdapterState)> onState) override { onState(BtAdapterState::unavailable); }
  void startScan(std::function<void(const QList<BtPrinterCandidate> &)>, std::function<void(const QString &)>) override {}
  void stopScan() override {}
};

// One scan, listened to once. Nothing happens until listen(); after `finished` nothing more is emitted.
class BtPrinterScan final : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kStateWait{2000};
  static constexpr std::chrono::milliseconds kScanLength{6250};

  BtPrinterScan(BtAdapter &adapter, TimerFactory &timers);
  ~BtPrinterScan() override;

  void listen();
  // The listener leaves: the scan stops at once.
  void cancel() { cleanUp(); }
  bool isClosed() const { return closed_; }

 signals:
  // Every printer found so far, sorted by name and then device id.
  void candidates(const QList<BtPrinterCandidate> &found);
  void failed(const BtScanException &error);
  void finished();

 private:
  void proceed(BtAdapterState state);
  void emitCandidates();
  void fail(BtScanException error);
  void cleanUp();

  BtAdapter &adapter_;
  TimerFactory &timers_;
  bool listened_ = false;
  bool stateSeen_ = false;
  bool scanning_ = false;
  bool closed_ = false;
  std::unique_ptr<Timer> stateTimer_;
  std::unique_ptr<Timer> scanTimer_;
  std::map<QString, BtPrinterCandidate> found_;
};

std::unique_ptr<BtPrinterScan> scanForBtPrinters(BtAdapter &adapter, TimerFactory &timers);

// The adapter the printer settings scan with: the desktop's, which has none.
extern const Provider<std::shared_ptr<BtAdapter>> btAdapterProvider;

}  // namespace tavro
