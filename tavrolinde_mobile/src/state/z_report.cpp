/*
 * Holds the state of one Z report together with the cash counted against it, and loads both
 * asynchronously. generate and loadAdjustment each note a generation counter and the date before
 * they wait, and discard the answer if either has moved. setPeriod clears the report and starts
 * reading the stored count; generate starts that read only when the date has rolled over;
 * setAdjustment changes the count in the state first and writes it to the store afterwards. A
 * separate provider counts the local rows of the same day that are still unsent.
 */
#include "tavrolinde_mobile/src/state/z_report.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QDateTime>
#include <QTimeZone>

namespace tavro {

Json ZReportCashAdjustment::toJson() const {
  Json object = Json::object();
  object["counted_cash_minor"] = countedCashMinor;
  object["notes"] = utf8FromQString(notes);
  return object;
}

ZReportCashAdjustment ZReportCashAdjustment::fromJson(const Json &object) {
  ZReportCashAdjustment adjustment;
  adjustment.countedCashMinor = readWholeNumber(object, "counted_cash_minor").value_or(0);
  adjustment.notes = readString(object, "notes").value_or(QString());
  return adjustment;
}

QString todayDhakaYmd(const QDateTime &now) {
  // 17:59 UTC still belongs to the same date, while 18:00 UTC is already the next one.
  return now.toUTC().addSecs(6 * 3600).date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString zReportAdjustmentKey(const std::optional<QString> &slug, const QString &businessDate) {
  // An unset slug and an empty one share the underscore, so both lead to the same stored count.
  const QString workspace = slug && !slug->isEmpty() ? *slug : QStringLiteral("_");
  return QStringLiteral("zreport.cash_adj.") + workspace + QLatin1Char('.') + businessDate;
}

ZReportController::ZReportController(std::shared_ptr<ZReportClient> client, std::optional<QString> slug,
                                     std::shared_ptr<SecureStore> store, const Clock &clock)
    : StateNotifier(ZReportState{ZReportStateKind::idle, ZReportPeriod::currentShift, todayDhakaYmd(clock.nowUtc()),
                                 std::nullopt, std::nullopt, std::nullopt}),
      client_(std::move(client)),
      slug_(std::move(slug)),
      store_(std::move(store)),
      clock_(&clock) {}

QString ZReportController::adjustmentKey() const { return zReportAdjustmentKey(slug_, state().businessDate); }

void ZReportController::beginLoadAdjustment() { fireAndForget(loadAdjustment(), QStringLiteral("zreport.load_adjustment")); }

QCoro::Task<void> ZReportController::generate() {
  const auto alive = keepAlive();
  ZReportState current = state();
  // No counter is raised on this path: client_ is set only in the constructor, so without one no
  // fetch can be under way.
  if (!client_) {
    current.kind = ZReportStateKind::failed;
    current.summary.reset();
    current.error = ZReportError::noWorkspace();
    current.stale = false;
    setState(std::move(current));
    co_return;
  }
  // If a second fetch starts while the first is waiting, the first finds 2 where it noted 1 and is
  // dropped, whichever answer comes first.
  const quint64 generation = ++reportGeneration_;
  bool dateMoved = false;
  if (current.period != ZReportPeriod::customDate) {
    const QString today = todayDhakaYmd(clock_->nowUtc());
    if (today != current.businessDate) {
      // Midnight has passed since the period was chosen: the counted cash of yesterday is not today's.
      current.businessDate = today;
      current.adjustment.reset();
      // A read still waiting for the old date's count gives up when it sees the new value.
      ++adjustmentGeneration_;
      dateMoved = true;
    }
  }
  current.kind = ZReportStateKind::loading;
  current.summary.reset();
  current.error.reset();
  current.stale = false;
  const QString date = current.businessDate;
  setState(std::move(current));
  // This has to follow setState: loadAdjustment takes its date from the state, and earlier it
  // would read the old day's key.
  if (dateMoved) beginLoadAdjustment();

  ZReportRequest request;
  request.date = date;
  Result<ZReportSummary, ZReportError> answer = co_await client_->generateZReport(std::move(request));
  if (!mounted() || generation != reportGeneration_ || state().businessDate != date) co_return;
  // The state is read afresh because the count or the stale mark may have changed during the wait.
  // The mark is kept, so a report whose shift closed while it was on its way arrives both ready
  // and stale.
  ZReportState next = state();
  if (answer.isOk()) {
    next.kind = ZReportStateKind::ready;
    next.summary = std::move(answer.value());
    next.error.reset();
  } else {
    next.kind = ZReportStateKind::failed;
    next.summary.reset();
    next.error = answer.error();
  }
  setState(std::move(next));
}

void ZReportController::markStale() {
  if (state().kind == ZReportStateKind::idle || state().stale) return;
  ZReportState next = state();
  next.stale = true;
  setState(std::move(next));
}

void ZReportController::setPeriod(ZReportPeriod period, std::optional<QString> customDate) {
  // Answers on their way belong to the earlier choice, even if the same date is chosen again, so
  // both counters move.
  ++reportGeneration_;
  ++adjustmentGeneration_;
  // Starting from a default state clears summary, error, stale mark and count together; the count
  // then comes back from the store.
  ZReportState next;
  next.kind = ZReportStateKind::idle;
  next.period = period;
  if (period == ZReportPeriod::customDate) {
    next.businessDate = customDate.value_or(state().businessDate);
  } else {
    next.businessDate = todayDhakaYmd(clock_->nowUtc());
  }
  setState(std::move(next));
  beginLoadAdjustment();
}

QCoro::Task<void> ZReportController::setAdjustment(ZReportCashAdjustment adjustment) {
  const auto alive = keepAlive();
  ++adjustmentGeneration_;
  ZReportState next = state();
  next.adjustment = adjustment;
  // The key is fixed before the wait, so the amount is stored under the date it was entered for
  // even if the period changes meanwhile.
  const QString key = adjustmentKey();
  setState(std::move(next));
  if (!store_) co_return;
  QString text = dumpJson(adjustment.toJson());
  try {
    co_await store_->write(key, std::move(text));
  } catch (const std::exception &) {
    // The entered amount stays shown; it is simply not kept for the next start.
  }
}

QCoro::Task<void> ZReportController::loadAdjustment() {
  const auto alive = keepAlive();
  if (!store_) co_return;
  // The counter is noted, not raised, so a plain read does not cancel another read of the same
  // date.
  const quint64 generation = adjustmentGeneration_;
  const QString date = state().businessDate;
  std::optional<QString> stored;
  try {
    stored = co_await store_->read(zReportAdjustmentKey(slug_, date));
  } catch (const std::exception &) {
    co_return;
  }
  // A newer date or an amount entered meanwhile wins over what was stored before.
  if (!mounted() || generation != adjustmentGeneration_ || state().businessDate != date) co_return;
  // Absent, empty, unreadable or non-object text leaves the state as it is instead of showing a
  // count of 0.
  if (!stored || stored->isEmpty()) co_return;
  const std::optional<Json> decoded = parseJson(*stored);
  if (!decoded || !decoded->is_object()) co_return;
  ZReportState next = state();
  next.adjustment = ZReportCashAdjustment::fromJson(*decoded);
  setState(std::move(next));
}

const StateNotifierProvider<ZReportController> zReportControllerProvider{
    QStringLiteral("zReportControllerProvider"), [](Ref &ref) {
      std::shared_ptr<ZReportClient> client = ref.watch(zReportClientProvider);
      std::optional<QString> slug = watchActiveWorkspaceSlug(ref);
      std::shared_ptr<SecureStore> store = ref.watch(secureStoreProvider);
      const Clock *clock = ref.watch(clockProvider);
      auto controller = std::make_shared<ZReportController>(std::move(client), std::move(slug), std::move(store), *clock);
      // The constructor leaves the count unset, so the first read starts here.
      fireAndForget(controller->loadAdjustment(), QStringLiteral("zreport.load_adjustment"));
      return controller;
    }};

const Provider<qint64> zReportUnsentRowsProvider{QStringLiteral("zReportUnsentRowsProvider"), [](Ref &ref) -> qint64 {
  // The values of these two watches are ignored; they are there so that a change in either runs
  // the count again.
  ref.watch(syncHealthBumpProvider);
  (void)ref.watch(outboxCounterProvider);
  // Selecting the date alone keeps changes such as loading to ready from repeating the query.
  const QString date = ref.watch(zReportControllerProvider.select([](const ZReportState &state) { return state.businessDate; }));
  const std::optional<QString> slug = watchActiveWorkspaceSlug(ref);
  const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
  if (!slug || !day.isValid()) return 0;
  try {
    const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
    if (!database) return 0;
    // The Dhaka day runs from its date's midnight at UTC+6.
    const QDateTime from = QDateTime(day, QTime(0, 0), QTimeZone::utc()).addSecs(-6 * 3600);
    // For the 10th of a month the bounds are 18:00 UTC on the 9th and 18:00 UTC on the 10th.
    return OutboxWriter(database).unsentSaleRowsBetween(*slug, isoUtcTimestamp(from), isoUtcTimestamp(from.addDays(1)));
  } catch (...) {
    // A failure also reads as 0, so 0 alone does not prove that nothing is queued.
    return 0;
  }
}};

}  // namespace tavro
