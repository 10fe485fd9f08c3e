/*
 * Shows the deposits currently held on vehicle bookings as a paged report, with summary tiles
 * above the rows and a CSV export of the rows loaded so far. A page is fetched first and touches
 * the tab's rows and totals only when its `take` callback runs; the header, the rows and the CSV
 * are all built from that state. One day count, `daysUntilDhaka`, decides the lapsed tile, the red
 * rows, the captions and the CSV's days left, so they agree on when a hold has ended.
 */
#include "tavrolinde_mobile/src/screens/vehicles/reports/deposits_tab_p.h"

#include "tavrolinde_mobile/src/state/vehicle_stock.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QVBoxLayout>

namespace tavro {

// The comparison is strict, so a hold with 0 days left still counts as running and one at -1 has
// lapsed. A booking without a hold date never lapses.
bool vehicleHoldLapsed(const VehicleDepositHeldRowDto &row, qint64 nowMillis) {
  return row.holdUntil && daysUntilDhaka(*row.holdUntil, nowMillis) < 0;
}

// Without a hold date this is the bare phone number, which may be empty; `rowSetup` checks for
// that before adding its separator.
QString vehicleHoldSubtitle(const VehicleDepositHeldRowDto &row, bool bn) {
  if (!row.holdUntil) return row.buyerPhone;
  const QString date = vehicleReportShownDate(*row.holdUntil, bn);
  return bn ? row.buyerPhone + QStringLiteral(" · ") + date + QStringLiteral(" পর্যন্ত")
            : row.buyerPhone + QStringLiteral(" · held until ") + date;
}

QString buildVehicleDepositsCsv(const QList<VehicleDepositHeldRowDto> &rows, qint64 nowMillis) {
  QList<QVariantList> lines;
  lines.reserve(rows.size());
  for (const VehicleDepositHeldRowDto &row : rows) {
    // Both stay null without a hold date, which keeps the row at seven values, in line with the
    // headers.
    QVariant date, daysLeft;
    if (row.holdUntil) {
      date = vehicleReportCsvDate(*row.holdUntil);
      // Negative once the hold has lapsed: a hold that ended two days ago gives -2.
      daysLeft = daysUntilDhaka(*row.holdUntil, nowMillis);
    }
    // The order must match the header list below. The deposit goes out as raw paisa, not as
    // formatted money.
    lines.append(QVariantList{row.id, row.vehicleUnitId, row.buyerName, row.buyerPhone, row.depositPaisa, date, daysLeft});
  }
  return csvDocument({QStringLiteral("booking_id"), QStringLiteral("vehicle_unit_id"), QStringLiteral("buyer_name"), QStringLiteral("buyer_phone"),
                      QStringLiteral("deposit_paisa"), QStringLiteral("hold_until"), QStringLiteral("days_left")},
                     lines);
}

VehicleDepositsTab::VehicleDepositsTab(ProviderContainer &container, QWidget *parent)
    : PagedReportTab(container, QStringLiteral("vehicle-deposits-tab"), parent) {
  // Called here and not left to the base constructor, where virtual calls would not yet reach this
  // class's overrides.
  start();
}

int VehicleDepositsTab::lapsedCount() const {
  // Read once, so that all rows are judged against the same moment.
  const qint64 now = nowMillis();
  int lapsed = 0;
  for (const VehicleDepositHeldRowDto &row : rows_) lapsed += vehicleHoldLapsed(row, now) ? 1 : 0;
  return lapsed;
}

QCoro::Task<PagedReportTab::PageAnswer> VehicleDepositsTab::fetchPage(std::shared_ptr<VehicleReports> client,
                                                                     std::optional<QString> cursor) {
  // Taken before the first suspension, so the code after each `co_await` need not read the member
  // through `this`.
  ProviderContainer &container = container_;
  auto result = co_await client->depositsHeld(VehicleReports::kPageSize, std::move(cursor));
  PageAnswer answer;
  if (result.isErr()) {
    answer.error = result.error();
    co_return answer;
  }
  // Shared with the `take` callback below, which can run after this coroutine has finished.
  auto report = std::make_shared<VehicleDepositsHeldReportDto>(std::move(result.value()));
  // Each booking names its vehicle, which the report gives by id only: units not on the device yet are
  // fetched first.
  QStringList unitIds;
  for (const VehicleDepositHeldRowDto &row : report->items) unitIds.append(row.vehicleUnitId);
  co_await mirrorMissingVehicleUnits(container, unitIds);
  answer.nextCursor = report->nextCursor;
  // Rows add up from page to page, while the total and count are replaced by the newest page's
  // figures; adding them would count the same deposits again.
  answer.take = [this, report] {
    rows_.append(report->items);
    totalPaisa_ = report->totalDepositPaisa;
    count_ = report->count;
  };
  co_return answer;
}

ReportListRowSetup VehicleDepositsTab::rowSetup(int index) const {
  const VehicleDepositHeldRowDto &row = rows_.at(index);
  const bool bn = bn_;
  ReportListRowSetup setup;
  setup.title = row.buyerName;
  // The vehicle the deposit holds, before the buyer's phone and the hold.
  const QString vehicle = vehicleUnitLabel(container_, row.vehicleUnitId)
                              .value_or(trEnBn(bn, QStringLiteral("Unknown vehicle"), QStringLiteral("অজানা গাড়ি")));
  const QString hold = vehicleHoldSubtitle(row, bn);
  setup.subtitle = hold.isEmpty() ? vehicle : vehicle + QStringLiteral(" · ") + hold;
  setup.open = unitOpener(row.vehicleUnitId);
  setup.value = reportMoney(row.depositPaisa, bn);
  // Tells an open-ended hold apart from a dated one, since there is no day count to phrase.
  if (!row.holdUntil) {
    setup.valueCaption = trEnBn(bn, QStringLiteral("No expiry"), QStringLiteral("মেয়াদ নেই"));
  } else {
    setup.valueCaption = holdPhrase(daysUntilDhaka(*row.holdUntil, nowMillis()), bn);
  }
  if (vehicleHoldLapsed(row, nowMillis())) setup.tone = ColorToken::danger;
  return setup;
}

void VehicleDepositsTab::fillHeader(QWidget *holder, QVBoxLayout *column) {
  const bool bn = bn_;
  if (!rows_.isEmpty()) {
    // The click handler can outlive the tab, so it holds a guarded pointer and does nothing once
    // the tab is gone. It reads the rows at the click, not when the button was made.
    const QPointer<VehicleDepositsTab> self(this);
    auto *share = new ReportCsvShareButton([self] {
      if (!self) return;
      fireAndForget(shareVehicleReportCsv(QPointer<QWidget>(self.data()), self->container_, buildVehicleDepositsCsv(self->rows_, self->nowMillis()),
                                          QStringLiteral("vehicle-deposits-held.csv"),
                                          trEnBn(self->bn_, QStringLiteral("Deposits held (CSV)"), QStringLiteral("জমা রাখা টাকা (CSV)"))),
                    QStringLiteral("vehicle-reports.share"));
    }, QStringLiteral("vehicle-deposits-share-csv"), holder);
    column->addWidget(share, 0, Qt::AlignRight);
  }
  auto *total = makeReportSummaryTile(trEnBn(bn, QStringLiteral("Total deposits held"), QStringLiteral("মোট জমা")), reportMoney(totalPaisa_, bn));
  total->setObjectName(QStringLiteral("vehicle-deposits-total"));
  auto *count = makeReportSummaryTile(trEnBn(bn, QStringLiteral("Pending bookings"), QStringLiteral("বুকিং সংখ্যা")), localizedInt(count_, bn));
  count->setObjectName(QStringLiteral("vehicle-deposits-count"));
  column->addWidget(reportTileGrid({total, count}, 2, holder));
  // Counts loaded rows only, unlike the two totals above, which come from the report; it can rise
  // as further pages arrive.
  const int lapsed = lapsedCount();
  auto *lapsedTile = makeReportSummaryTile(trEnBn(bn, QStringLiteral("Hold expired (among rows below)"), QStringLiteral("মেয়াদ পেরিয়েছে (দেখানো সারির মধ্যে)")),
                                           localizedInt(lapsed, bn), lapsed == 0 ? ColorToken::success : ColorToken::danger, holder);
  lapsedTile->setObjectName(QStringLiteral("vehicle-deposits-lapsed"));
  column->addWidget(lapsedTile);
}

// Joins the figures shown in the tiles, such as "500000,3,1" for 500000 paisa, three bookings and
// one lapsed. The lapsed count belongs here because it can change with the clock while the rows
// stay the same.
QString VehicleDepositsTab::headerState() const {
  return QStringList{QString::number(totalPaisa_), QString::number(count_), QString::number(lapsedCount())}.join(QLatin1Char(','));
}

QWidget *VehicleDepositsTab::makeEmpty(QWidget *parent) {
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("calendar-event");
  setup.title = trEnBn(bn_, QStringLiteral("No deposits currently held"), QStringLiteral("কোনো জমা রাখা বুকিং নেই"));
  auto *empty = new EmptyState(setup, parent);
  empty->setObjectName(QStringLiteral("vehicle-deposits-empty"));
  return empty;
}

}  // namespace tavro
