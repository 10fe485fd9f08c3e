// The print station: a device that prints its branch's receipts for the other counters. They queue their
// receipts on the server; while the station mode is on and the program is in the foreground, the station
// fetches the next job every 4 seconds (up to 5 a tick), prints it on this device's receipt printer, opens
// the cash drawer when the job asks, and acknowledges every job as printed or failed.
//
// PrintStationService polls; PrintStationController builds, starts and stops it as the sign-in, the
// branch, the receipt printer and the station-mode switch change; the printer settings show the
// PrintStationStatus it publishes.
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/printer.h"
#include "tavrolinde_mobile/src/hardware/printer/receipt_doc.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavro {

struct PrintStationStatus {
  // The poll timer is armed.
  bool running = false;
  // When the last poll ended, in milliseconds since the epoch.
  std::optional<qint64> lastPollAtMs;
  // "no jobs", "printed <id>", "print failed", "print refused" (over the bounds), "no printer", "poll error",
  // "waiting for branch", "no printer configured" or "device revoked" (the server revoked this device).
  std::optional<QString> lastResult;
  qint64 jobsPrintedThisSession = 0;
  // The last failure's code or message; none after a success.
  std::optional<QString> lastError;

  bool operator==(const PrintStationStatus &) const = default;
};

// A job the station cannot read (a `width` or `source_sale_id` that is not a text).
class PrintStationJobError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PrintStationJob {
  // What one job may ask of the station: another counter's job never holds the branch's printer for long.
  static constexpr qint64 kMaxCopies = 5;
  static constexpr int kMaxLines = 400;
  static constexpr int kMaxLineLength = 200;  // UTF-16 code units

  QString id;
  ReceiptWidth width = ReceiptWidth::mm58;
  QStringList lines;
  QString qrUrl;
  bool openDrawer = false;
  qint64 copies = 1;
  std::optional<QString> sourceSaleId;

  // The queue's `job`: none when it is not an object with a non-empty text `id` and an object `doc` (an
  // empty queue). Throws PrintStationJobError for a non-text `doc.width` or `source_sale_id`.
  static std::optional<PrintStationJob> tryParse(const Json &job);
  // The receipt of the job's width, lines and QR link.
  ReceiptDoc toReceiptDoc() const;
  // The acknowledgement's error code when the job asks more than the bounds allow ("too_many_copies",
  // "too_many_lines", "line_too_long", "qr_too_long": a link longer than one QR code holds), else none.
  std::optional<QString> boundsError() const;
  // The drawer opens only for a job that names the sale it belongs to.
  bool opensDrawer() const;

  // Lines past kMaxLines are not kept; this says the job had more.
  bool linesCut = false;
};

class PrintStationService final : public std::enable_shared_from_this<PrintStationService> {
 public:
  static constexpr std::chrono::seconds kPollInterval{4};
  static constexpr int kJobsPerTick = 5;

  using PrinterSource = std::function<std::shared_ptr<Printer>()>;
  using StatusSink = std::function<void(const PrintStationStatus &)>;
  // Sends the drawer pulse to the current receipt printer; false without sending for the placeholder.
  using DrawerOpener = std::function<QCoro::Task<bool>()>;

  PrintStationService(std::shared_ptr<ApiClient> api, PrinterSource printer, QString branchId, QString stationLabel,
                      StatusSink statusSink, DrawerOpener drawerOpener, Clock *clock, TimerFactory *timers);

  // Not started: starts with a fresh count, and polls at once and every 4 seconds while in the foreground.
  void start();
  // Stops after the job in hand.
  void stop();
  // Leaving the foreground stops polling after the job in hand; coming back polls at once.
  void setForeground(bool foreground);
  // Stops without publishing anything more than the job in hand's outcome.
  void dispose();

  const PrintStationStatus &status() const { return status_; }
  bool started() const { return started_; }
  bool polling() const { return polling_; }
  const QString &branchId() const { return branchId_; }
  const QString &stationLabel() const { return stationLabel_; }

 private:
  void maybeArmTimer();
  void cancelTimer();
  void pollSoon();
  QCoro::Task<void> pollOnce();
  QCoro::Task<void> printAndAck(PrintStationJob job);
  QCoro::Task<void> ack(QString jobId, Json body);
  bool canContinue() const { return started_ && foreground_; }
  // A disposed service finishing its job in hand publishes nothing, so it needs no clock either.
  qint64 nowMs() const { return disposed_ ? 0 : clock_->nowMillis(); }
  void setStatus(PrintStationStatus status);

  std::shared_ptr<ApiClient> api_;
  PrinterSource printer_;
  QString branchId_;
  QString stationLabel_;
  StatusSink statusSink_;
  DrawerOpener drawerOpener_;
  Clock *clock_;
  TimerFactory *timers_;
  std::unique_ptr<Timer> timer_;
  bool started_ = false;
  bool foreground_ = true;
  bool polling_ = false;
  bool disposed_ = false;
  PrintStationStatus status_;
};

// The drawer opener of the station: the pulse (kCashDrawerPulse) to `printer`, or false without sending
// anything when it is none or the placeholder printer.
QCoro::Task<bool> openStationDrawer(std::shared_ptr<Printer> printer);

// Queues the audit record of a drawer opened outside a sale ("cash_drawer.open": who, when, which device and
// why) for the active workspace, as shops' theft-signal reports read them. Throws StateError without a
// workspace or a signed-in user; store errors propagate.
QCoro::Task<void> recordDrawerOpening(ProviderContainer &container, QString reason);

class PrintStationController final : public QObject, public std::enable_shared_from_this<PrintStationController> {
  Q_OBJECT
 public:
  explicit PrintStationController(ProviderContainer &container);
  ~PrintStationController() override;

  // Follows the station-mode switch (start or stop), and the API client, the branch, whether a receipt
  // printer is set up and the device's binding (rebuild); the provider calls it once.
  void followProviders();
  // Rebuilds the service once, right after the current event (several changes of one turn make one rebuild).
  void refresh();
  void setEnabled(bool enabled);
  void setForeground(bool foreground);
  void dispose();

  // The service polling now; none while something it needs is missing.
  const std::shared_ptr<PrintStationService> &service() const { return service_; }
  bool rebuildScheduled() const { return rebuildScheduled_; }
  bool foreground() const { return foreground_; }

  // The branch's business name trimmed, else "station".
  static QString stationLabelFor(const std::optional<BranchContext> &branch);

 private:
  void rebuild();
  void setStatus(const PrintStationStatus &status);
  // Before the first station of a run for `slug`: what the server last said of the binding, kept from an
  // earlier run, is published (a revoked device then stays stopped), and the rebuild runs again.
  QCoro::Task<void> readStoredBinding(quint64 generation, QString slug);

  ProviderContainer &container_;
  std::shared_ptr<PrintStationService> service_;
  bool foreground_ = true;
  bool disposed_ = false;
  bool rebuildScheduled_ = false;
  // Bumped by every rebuild: a replaced service finishing its job in hand publishes nothing.
  quint64 generation_ = 0;
  std::vector<ProviderSubscription> follows_;
  // Workspaces whose stored binding was read this run.
  QStringList bindingRead_;
};

// Made by the root view at start-up and kept for the run; follows the station-mode switch, the API client,
// the branch, whether a receipt printer is set up and the device's binding: a device the server revoked is
// no longer its branch's print station (it would keep fetching other counters' receipts and kicking its
// drawer).
extern const Provider<std::shared_ptr<PrintStationController>> printStationControllerProvider;
// What the printer settings show; kept for the run.
extern const StateProvider<PrintStationStatus> printStationStatusProvider;

}  // namespace tavro
