// The Z report the user is looking at: which period was chosen, the business date it maps to, the last
// summary fetched for it (or the failure), and the cash the user counted for that date, kept on the device
// in the encrypted store under "zreport.cash_adj.<slug or _>.<date>".
//
// Business dates are the Dhaka calendar at the fixed offset UTC+6. The current shift and today both mean
// today's date as of the moment the report is asked for, so a report asked for after midnight is the new
// day's. An answer that arrives after the user chose another period or date (or asked again) is dropped:
// one date's summary never shows under another date with that date's counted cash.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/z_report_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class ZReportPeriod { currentShift, today, customDate };

struct ZReportCashAdjustment {
  qint64 countedCashMinor = 0;
  QString notes;

  // {"counted_cash_minor", "notes"}.
  Json toJson() const;
  // Missing or mistyped keys read 0 and the empty text.
  static ZReportCashAdjustment fromJson(const Json &object);
  bool operator==(const ZReportCashAdjustment &) const = default;
};

enum class ZReportStateKind { idle, loading, ready, failed };

struct ZReportState {
  ZReportStateKind kind = ZReportStateKind::idle;
  ZReportPeriod period = ZReportPeriod::currentShift;
  QString businessDate;  // "YYYY-MM-DD"
  std::optional<ZReportCashAdjustment> adjustment;
  std::optional<ZReportSummary> summary;  // ready only
  std::optional<ZReportError> error;      // failed only
  // A shift closed on this device after this report was asked for: its figures are the day's before the
  // close, so the page asks again as soon as it shows.
  bool stale = false;

  bool isReady() const { return kind == ZReportStateKind::ready && summary.has_value(); }
  bool operator==(const ZReportState &) const = default;
};

// The Dhaka business date of an instant: UTC plus exactly six hours, "YYYY-MM-DD".
QString todayDhakaYmd(const QDateTime &now);

// The store key of a date's counted cash.
QString zReportAdjustmentKey(const std::optional<QString> &slug, const QString &businessDate);

class ZReportController : public StateNotifier<ZReportState> {
 public:
  ZReportController(std::shared_ptr<ZReportClient> client, std::optional<QString> slug,
                    std::shared_ptr<SecureStore> store, const Clock &clock = systemClock());

  // Fetches the summary of the state's date (today's, again, unless a custom date was chosen).
  QCoro::Task<void> generate();
  // Back to idle with that period and date (today's unless custom; a custom period without a date keeps
  // the current one), and the stored counted cash of that date.
  void setPeriod(ZReportPeriod period, std::optional<QString> customDate = std::nullopt);
  // Shown at once, then stored; a failed write is ignored.
  QCoro::Task<void> setAdjustment(ZReportCashAdjustment adjustment);

  // A shift has closed here since the report was asked for: a report shown, failed or on its way is marked
  // stale until the next generate. Nothing was asked yet: nothing to mark.
  void markStale();

  // The stored counted cash of the current date has been read (tests wait on it).
  QCoro::Task<void> loadAdjustment();

 private:
  QString adjustmentKey() const;
  void beginLoadAdjustment();

  std::shared_ptr<ZReportClient> client_;
  std::optional<QString> slug_;
  std::shared_ptr<SecureStore> store_;
  const Clock *clock_;
  // Bumped by every period change and fetch: an answer started under another value is stale.
  quint64 reportGeneration_ = 0;
  // Bumped by every date change and every entered adjustment: a read started under another value is stale.
  quint64 adjustmentGeneration_ = 0;
};

// Kept for the app's lifetime; a new controller when the client or the workspace changes.
extern const StateNotifierProvider<ZReportController> zReportControllerProvider;

// The sales, refunds and voids of the report's business date that this device has queued and not yet
// sent: the server's figures leave them out until they arrive. Counted again when the date changes, a row
// is queued and after every drain; 0 without a workspace or a database.
extern const Provider<qint64> zReportUnsentRowsProvider;

}  // namespace tavro
