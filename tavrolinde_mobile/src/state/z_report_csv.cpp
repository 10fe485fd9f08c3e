/*
 * Turns a Z report into CSV text in one pass from top to bottom. Rows of cells are collected in
 * reading order, and the shared CSV writer renders them at the end. Sections that depend on
 * optional data are left out together with the blank row that would follow them, so no double gaps
 * appear. Expected cash, drawer parts and the counted figure come from the Z report rules
 * functions, not from sums made here. Headings are fixed English text, and amounts are plain
 * integers with the unit in the label.
 */
#include "tavrolinde_mobile/src/state/z_report_csv.h"

#include "tavrolinde_mobile/src/state/z_report_rules.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_shared/src/utils/text.h"


namespace tavro {

namespace z_report_csv_detail {

// Rows as cells; an empty row is the blank line between sections.
class Rows {
 public:
  // Rows may differ in length: heading rows have two cells, product rows five. Nothing is padded
  // here.
  void add(std::initializer_list<QVariant> cells) { rows_.append(QVariantList(cells)); }
  void blank() { rows_.append(QVariantList()); }

  // The first row is always the "Z-Report" line, so it stands where the shared writer puts its header.
  QString text() const { return csvDocument(rows_.first(), rows_.mid(1)); }

 private:
  // Must hold a row before text() is called, since QList::first() needs a non-empty list.
  // buildZReportCsv meets this by adding the title row before anything else.
  QList<QVariantList> rows_;
};

// Gives every number the same 64-bit variant type, whatever integer type the report field has.
QVariant n(qint64 value) { return QVariant::fromValue<qint64>(value); }

// An absent text and one that trims to nothing count the same, so callers may dereference the
// optional once this returns true.
bool present(const std::optional<QString> &text) { return text && !trimText(*text).isEmpty(); }

}  // namespace z_report_csv_detail

namespace zcd = z_report_csv_detail;

QString zReportCashierName(const ZReportCashierRow &row, bool bn) {
  if (row.cashierName && !row.cashierName->isEmpty()) return *row.cashierName;
  // Reached only when the row has no name, so a "system" row that does carry a name keeps it.
  if (row.cashierUserId == QLatin1String("system")) return bn ? QStringLiteral("অনলাইন অর্ডার") : QStringLiteral("Online orders");
  return row.cashierUserId;
}

// The adjustment affects only the Drawer rows (count, variance, notes). hideDrugRegisters drops
// the NCD and antibiotic rows whatever the report holds.
QString buildZReportCsv(const ZReportSummary &r, const std::optional<ZReportCashAdjustment> &adjustment,
                        const std::optional<QString> &businessName, const std::optional<QString> &cashierName,
                        bool hideDrugRegisters) {
  using zcd::n;
  zcd::Rows rows;
  rows.add({QStringLiteral("Z-Report"), r.date});
  // A blank optional field adds no row, so the heading block has between two and five rows.
  if (zcd::present(businessName)) rows.add({QStringLiteral("Business"), trimText(*businessName)});
  rows.add({QStringLiteral("Timezone"), r.timezone});
  // Tested trimmed but written as stored, the same form zReportCsvFilename puts in the file name.
  if (zcd::present(r.branchId)) rows.add({QStringLiteral("Branch"), *r.branchId});
  if (zcd::present(cashierName)) rows.add({QStringLiteral("Cashier"), trimText(*cashierName)});
  rows.blank();
  const QString totals = QStringLiteral("Totals");
  rows.add({QStringLiteral("Section"), QStringLiteral("Metric"), QStringLiteral("Value")});
  rows.add({totals, QStringLiteral("Sales"), n(r.salesCount)});
  rows.add({totals, QStringLiteral("Gross revenue (paisa)"), n(r.salesTotalMinor)});
  rows.add({totals, QStringLiteral("Refunds count"), n(r.refundsCount)});
  rows.add({totals, QStringLiteral("Refunds total (paisa)"), n(r.refundsTotalMinor)});
  rows.add({totals, QStringLiteral("Voids"), n(r.voidsCount)});
  // A net figure from the server wins, even when it is 0. Without one, gross 50000 and refunds
  // 1200 give 48800; voids are not subtracted.
  rows.add({totals, QStringLiteral("Net revenue (paisa)"), n(r.netRevenueMinor.value_or(r.salesTotalMinor - r.refundsTotalMinor))});
  // Computed once and used in both Totals and Drawer, so the two rows cannot disagree.
  const qint64 expected = zReportExpectedCash(r);
  rows.add({totals, QStringLiteral("Cash to count (paisa)"), n(expected)});
  // Shown for information only: it is not added to the expected cash above.
  if (r.onlineCashMinor > 0) rows.add({totals, QStringLiteral("Collected on delivery (paisa)"), n(r.onlineCashMinor)});
  rows.blank();
  // The presence of the breakdown decides, not its numbers, so a channel with zero sales is still
  // listed.
  if (const std::optional<ZReportChannelBreakdown> &c = r.channelBreakdown) {
    const QString channel = QStringLiteral("Channel");
    rows.add({channel, QStringLiteral("Channel"), QStringLiteral("Count"), QStringLiteral("Total (paisa)")});
    rows.add({channel, QStringLiteral("Counter"), n(c->counterCount), n(c->counterTotalMinor)});
    rows.add({channel, QStringLiteral("Online"), n(c->onlineCount), n(c->onlineTotalMinor)});
    rows.blank();
  }
  // The count alone decides; when it is not 0, the missing revenue is written even if that is 0.
  if (r.unbookedDeliveredOrders.count != 0) {
    rows.add({QStringLiteral("Unbooked"), QStringLiteral("Delivered orders with no sale"), n(r.unbookedDeliveredOrders.count)});
    rows.add({QStringLiteral("Unbooked"), QStringLiteral("Missing revenue (paisa)"), n(r.unbookedDeliveredOrders.totalMinor)});
    rows.blank();
  }
  // Counts and amounts share the third column here, which is why each amount label names its unit.
  if (const std::optional<ZReportVehicleMoney> &v = r.vehicleMoney) {
    const QString vehicle = QStringLiteral("Vehicle");
    rows.add({vehicle, QStringLiteral("Deposits taken"), n(v->depositsTaken.count)});
    rows.add({vehicle, QStringLiteral("Deposits taken (paisa)"), n(v->depositsTaken.totalMinor)});
    rows.add({vehicle, QStringLiteral("Deposits refunded"), n(v->depositsRefunded.count)});
    rows.add({vehicle, QStringLiteral("Deposits refunded (paisa)"), n(v->depositsRefunded.totalMinor)});
    rows.add({vehicle, QStringLiteral("Deposit cash in drawer (paisa)"), n(v->depositCashMinor)});
    rows.add({vehicle, QStringLiteral("Purchases"), n(v->purchases.count)});
    rows.add({vehicle, QStringLiteral("Purchases paid out (paisa)"), n(v->purchases.totalMinor)});
    rows.blank();
  }
  const QString payment = QStringLiteral("Payment");
  // This heading and the blank row after the section are written even when there are no payments,
  // unlike the cashier and product sections.
  rows.add({payment, QStringLiteral("Provider"), QStringLiteral("Count"), QStringLiteral("Total (paisa)")});
  // The provider is the raw key, such as "on_account", not the display name from
  // zReportPaymentLabel.
  for (const ZReportPaymentRow &row : r.paymentBreakdown) rows.add({payment, row.provider, n(row.count), n(row.totalMinor)});
  rows.blank();
  if (!r.cashierBreakdown.isEmpty()) {
    const QString cashier = QStringLiteral("Cashier");
    rows.add({cashier, QStringLiteral("Name"), QStringLiteral("Count"), QStringLiteral("Total (paisa)")});
    for (const ZReportCashierRow &row : r.cashierBreakdown) {
      // The false asks for the English wording, to match the fixed English headings.
      rows.add({cashier, zReportCashierName(row, false), n(row.count), n(row.totalMinor)});
    }
    rows.blank();
  }
  if (!r.topProducts.isEmpty()) {
    const QString top = QStringLiteral("Top product");
    rows.add({top, QStringLiteral("SKU"), QStringLiteral("Name"), QStringLiteral("Qty"), QStringLiteral("Total (paisa)")});
    for (const ZReportProductRow &row : r.topProducts) rows.add({top, row.sku, row.name, n(row.totalQty), n(row.totalMinor)});
    rows.blank();
  }
  const QString drawer = QStringLiteral("Drawer");
  // The part's sign is not applied: a refund amount of 500 is written as 500, not -500. Without a
  // cash drawer in the report the loop adds nothing, and the expected cash row still follows.
  for (const ZReportDrawerPart &part : zReportDrawerParts(r)) rows.add({drawer, part.en + QStringLiteral(" (paisa)"), n(part.amountMinor)});
  rows.add({drawer, QStringLiteral("Expected cash (paisa)"), n(expected)});
  // Empty when no count was entered and no shift was closed; both rows are then left out rather
  // than shown as 0.
  if (const std::optional<ZReportDrawerCount> count = zReportDrawerCount(r, adjustment)) {
    rows.add({drawer, QStringLiteral("Counted cash (paisa)"), n(count->countedMinor)});
    rows.add({drawer, QStringLiteral("Variance (paisa)"), n(count->varianceMinor)});
  }
  if (adjustment) {
    // Notes exist only on an entered adjustment, so a count taken from closed shifts has none.
    const QString notes = trimText(adjustment->notes);
    if (!notes.isEmpty()) rows.add({drawer, QStringLiteral("Notes"), notes});
  }
  rows.blank();
  const ZReportShiftReconciliation &s = r.shiftReconciliation;
  // These are the shifts' own totals, copied as they are, so the expected cash here can differ
  // from the one in the Drawer section.
  if (s.shiftCount > 0) {
    const QString recon = QStringLiteral("Reconciliation");
    rows.add({recon, QStringLiteral("Metric"), QStringLiteral("Value")});
    rows.add({recon, QStringLiteral("Shifts closed"), n(s.shiftCount)});
    rows.add({recon, QStringLiteral("Opening float (paisa)"), n(s.totalFloatOpenedMinor)});
    rows.add({recon, QStringLiteral("Expected cash (paisa)"), n(s.totalExpectedCashMinor)});
    rows.add({recon, QStringLiteral("Counted cash (paisa)"), n(s.totalCountedCashMinor)});
    rows.add({recon, QStringLiteral("Over/short (paisa)"), n(s.totalVarianceMinor)});
    rows.add({recon, QStringLiteral("Drift overrides"), n(s.driftOverrideCount)});
    rows.blank();
  }
  // Either kind of dispense opens the section, so the NCD heading also appears when only
  // antibiotics were dispensed. As the last section it needs no blank row after it.
  if (!hideDrugRegisters && (!r.ncdDispenses.isEmpty() || r.antibioticDispensesCount > 0)) {
    rows.add({QStringLiteral("NCD"), QStringLiteral("Class"), QStringLiteral("Count"), QStringLiteral("Total qty")});
    for (const ZReportNcdRow &row : r.ncdDispenses) rows.add({QStringLiteral("NCD"), row.ncdClass, n(row.count), n(row.totalQty)});
    if (r.antibioticDispensesCount > 0) {
      // The empty fourth cell keeps these rows as wide as the four-column NCD heading.
      rows.add({QStringLiteral("Antibiotic"), QStringLiteral("Dispenses"), n(r.antibioticDispensesCount), QString()});
      rows.add({QStringLiteral("Antibiotic"), QStringLiteral("Without Rx"), n(r.antibioticDispensesWithoutRxCount), QString()});
    }
  }
  return rows.text();
}

QString zReportCsvFilename(const ZReportSummary &report) {
  QString name = QStringLiteral("z-report-") + report.date;
  // A branch id of spaces only adds no suffix. Date D with branch "b1" gives "z-report-D-b1.csv".
  if (report.branchId && !trimText(*report.branchId).isEmpty()) name += QLatin1Char('-') + *report.branchId;
  return name + QStringLiteral(".csv");
}

}  // namespace tavro
