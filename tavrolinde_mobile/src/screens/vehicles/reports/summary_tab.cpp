/*
 * Turns one summary answer and one deposits answer into the page's figures, status bars and
 * salesman list, and the salesman rollups into CSV. A load ends in run(), which stores both
 * answers and calls show(); show() rebuilds the whole body from what is stored, so a redraw needs
 * no new request. The three add methods read summary_ without checking it and rely on show()
 * having returned early when it is empty. The deposits are optional throughout: without them only
 * their tile changes. Text and numbers follow bn_ at the time of building.
 */
#include "tavrolinde_mobile/src/screens/vehicles/reports/summary_tab_p.h"

#include "tavrolinde_mobile/src/widgets/report_controls.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tavro {

namespace summary_tab_detail {

// English only; the Bengali texts do not call it. 1 gives "unit", while 0 and 2 give "units".
QString plural(qint64 n) { return n == 1 ? QString() : QStringLiteral("s"); }

}  // namespace summary_tab_detail

namespace svd = summary_tab_detail;

// The order of the cases matters. A hidden margin ends it first, then a count of lines without
// cost replaces the average, and only then is a division tried. With a margin of 900000 paisa, 3
// units and no line lacking cost, the hint shows 300000 paisa per unit; with 2 such lines it reads
// "2 without cost" instead.
QString vehicleMarginHint(const VehicleReportSummaryDto &summary, bool bn) {
  if (!summary.grossMarginPaisa) return trEnBn(bn, QStringLiteral("Not visible to your role"), QStringLiteral("এই রোলে দেখা যায় না"));
  // An absent count is treated as 0, so it does not hold back the per-unit figure.
  const qint64 withoutCost = summary.linesWithoutCost.value_or(0);
  if (withoutCost > 0) {
    const QString n = localizedInt(withoutCost, bn);
    return bn ? n + QStringLiteral(" টিতে ক্রয়মূল্য নেই") : n + QStringLiteral(" without cost");
  }
  // Keeps a zero divisor away from the quotient below.
  if (summary.unitsSold < 1) return trEnBn(bn, QStringLiteral("No sales"), QStringLiteral("বিক্রি নেই"));
  const QString money = reportMoney(roundedQuotient(*summary.grossMarginPaisa, summary.unitsSold), bn);
  return bn ? QStringLiteral("প্রতি ইউনিটে ") + money : money + QStringLiteral(" per unit");
}

std::optional<QString> vehicleMarginPerUnit(const VehicleSalesmanRollupDto &row, bool bn) {
  // Both tests come before the division: the first guards the dereference, the second the divisor.
  // A margin of 250000 paisa over 2 units passes and gives 125000 paisa per unit; a loss passes
  // too and stays negative.
  if (!row.marginPaisa || row.unitsSold <= 0) return std::nullopt;
  const QString money = reportMoney(roundedQuotient(*row.marginPaisa, row.unitsSold), bn);
  return bn ? QStringLiteral("প্রতি ইউনিটে ") + money : money + QStringLiteral(" / unit");
}

// Amounts go out as plain paisa and counts as plain numbers, without the localized digits and
// money format used on screen.
QString buildVehicleSalesmanCsv(const QList<VehicleSalesmanRollupDto> &rows) {
  QList<QVariantList> lines;
  lines.reserve(rows.size());
  for (const VehicleSalesmanRollupDto &row : rows) {
    // An absent id, name or margin becomes an invalid QVariant, which keeps "no margin given"
    // apart from a margin of 0. The values must stay in the order of the column names below, since
    // only position links them.
    lines.append(QVariantList{row.cashierUserId ? QVariant(*row.cashierUserId) : QVariant(), row.cashierName ? QVariant(*row.cashierName) : QVariant(),
                              row.unitsSold, row.marginPaisa ? QVariant(*row.marginPaisa) : QVariant()});
  }
  return csvDocument({QStringLiteral("cashier_user_id"), QStringLiteral("cashier_name"), QStringLiteral("units_sold"), QStringLiteral("margin_paisa")},
                     lines);
}

VehicleSummaryTab::VehicleSummaryTab(ProviderContainer &container, std::function<void(int)> jumpTo, QWidget *parent)
    : VehicleWindowedReportTab(container, QStringLiteral("vehicle-summary-tab"), QStringLiteral("vehicle-reports.summary"), parent), jumpTo_(std::move(jumpTo)) {
  // Called from this constructor's body, when jumpTo_ is set and virtual calls reach this class's
  // overrides. From the base constructor they would not.
  load();
}

// Clears what belongs to the chosen window. deposits_ is left alone because its request takes no
// from or to.
void VehicleSummaryTab::forget() {
  error_.reset();
  summary_.reset();
}

QCoro::Task<void> VehicleSummaryTab::run(int generation, std::shared_ptr<VehicleReports> client, qint64 from, qint64 to) {
  // The widget can be destroyed while the coroutine is suspended, so a guarded pointer is taken
  // before the first co_await.
  const QPointer<VehicleSummaryTab> self(this);
  // Both start here and run together; the tab waits for both before it shows anything.
  auto summaryTask = client->summary(from, to);
  auto depositsTask = client->depositsHeld(1);
  auto summary = co_await std::move(summaryTask);
  auto deposits = co_await std::move(depositsTask);
  // self is tested first because generation_ is a member and must not be read once the widget is
  // gone. Nothing between the awaits and this line touches the object, and an outdated run leaves
  // without changing loading_, which belongs to the newer one.
  if (!self || generation != generation_) co_return;
  loading_ = false;
  if (summary.isOk()) {
    summary_ = std::move(summary.value());
    error_.reset();
  } else {
    // This error decides the whole tab: show() passes it on as a failure even if an earlier
    // summary_ is still held.
    error_ = summary.error();
  }
  if (deposits.isOk()) {
    deposits_ = std::move(deposits.value());
  } else {
    // A failed deposits request does not set error_, so the rest of the tab still appears. The
    // reset prevents an earlier total from being shown as if it were current.
    deposits_.reset();
  }
  show();
}

void VehicleSummaryTab::show() {
  // Past this line summary_ holds a value and error_ is empty, which the add methods below depend
  // on.
  if (showLoadingOrFailure(error_ || !summary_)) return;
  const QPointer<VehicleSummaryTab> self(this);
  QVBoxLayout *column = nullptr;
  QWidget *inner = nullptr;
  QWidget *list = scrollingList(column, inner);
  // The chips are rebuilt with the body, so the marked one comes from windowDays() each time. The
  // callback goes through a guarded pointer because it may run after the tab is gone.
  column->addWidget(makeReportWindowChips({7, 30, 90}, windowDays(), [self](int days) {
    if (self) self->selectWindow(days);
  }, QStringLiteral("Window"), QStringLiteral("সময়কাল"), inner));
  addFigures(inner, column);
  addLotMix(inner, column);
  addSalesmen(inner, column);
  column->addStretch(1);
  // Handed over last, once the list has all its sections.
  setBody(list);
}

void VehicleSummaryTab::addFigures(QWidget *inner, QVBoxLayout *column) {
  const bool bn = bn_;
  const VehicleReportSummaryDto &summary = *summary_;
  const QPointer<VehicleSummaryTab> self(this);
  // Makes a click handler for one tab index. The handler checks that the tab still lives and that
  // a callback was given, so a tab built with an empty jumpTo has tiles that do nothing.
  const auto jump = [self](int index) {
    return [self, index] {
      if (self && self->jumpTo_) self->jumpTo_(index);
    };
  };
  // The caption takes the number of days from the answer itself, not from the selected chip, so it
  // describes the figures beside it.
  const QString window = localizedInt(summary.windowDays, bn);
  auto *sold = new ReportJumpTile(trEnBn(bn, QStringLiteral("Units sold"), QStringLiteral("বিক্রিত ইউনিট")), localizedInt(summary.unitsSold, bn),
                                  bn ? QStringLiteral("গত ") + window + QStringLiteral(" দিন") : QStringLiteral("last ") + window + QStringLiteral(" days"),
                                  ColorToken::accent, {}, QStringLiteral("vehicle-kpi-units-sold"));
  std::optional<ColorToken> marginTone;
  // The tone stays unset when the margin is hidden, so a missing figure is not coloured as good or
  // bad. A margin of 0 counts as success; -1 paisa is already danger.
  if (summary.grossMarginPaisa) marginTone = *summary.grossMarginPaisa < 0 ? ColorToken::danger : ColorToken::success;
  auto *margin = new ReportJumpTile(trEnBn(bn, QStringLiteral("Gross margin"), QStringLiteral("গ্রস মার্জিন")),
                                    summary.grossMarginPaisa ? reportMoney(*summary.grossMarginPaisa, bn)
                                                             : trEnBn(bn, QStringLiteral("Manager+ only"), QStringLiteral("ম্যানেজার+ প্রয়োজন")),
                                    vehicleMarginHint(summary, bn), marginTone, {}, QStringLiteral("vehicle-kpi-gross-margin"));
  const QString booked = localizedInt(summary.booked, bn);
  const QString listed = localizedInt(summary.listed, bn);
  // The index 1 must match the stock-ageing entry in the page's tab order; the deposits tile below
  // relies on 2 in the same way.
  auto *lot = new ReportJumpTile(trEnBn(bn, QStringLiteral("Available now"), QStringLiteral("এখন উপলব্ধ")), localizedInt(summary.available, bn),
                                 bn ? booked + QStringLiteral(" বুকড · ") + listed + QStringLiteral(" লিস্টেড")
                                    : booked + QStringLiteral(" booked · ") + listed + QStringLiteral(" listed"),
                                 ColorToken::info, jump(1), QStringLiteral("vehicle-kpi-lot"));
  // The dash and "Could not load" are the starting values and remain when deposits_ is empty. A
  // loaded total of 0 is shown as money, so the two cases look different.
  QString depositValue = QStringLiteral("—");
  QString depositCaption = trEnBn(bn, QStringLiteral("Could not load"), QStringLiteral("লোড করা যায়নি"));
  if (deposits_) {
    depositValue = reportMoney(deposits_->totalDepositPaisa, bn);
    const QString c = localizedInt(deposits_->count, bn);
    depositCaption = bn ? c + QStringLiteral(" টি খোলা বুকিং") : c + QStringLiteral(" open booking") + svd::plural(deposits_->count);
  }
  auto *deposits = new ReportJumpTile(trEnBn(bn, QStringLiteral("Deposits held"), QStringLiteral("জমা রাখা টাকা")), depositValue, depositCaption,
                                      ColorToken::warning, jump(2), QStringLiteral("vehicle-kpi-deposits"));
  // One fixed height keeps the tiles even when their captions differ in length.
  for (ReportJumpTile *tile : {sold, margin, lot, deposits}) tile->setFixedHeight(108);
  column->addWidget(reportTileGrid({sold, margin, lot, deposits}, 2, inner));
  // Needs a visible margin as well as missing costs, since the note explains a figure that a role
  // without access does not see.
  if (summary.grossMarginPaisa && summary.linesWithoutCost.value_or(0) > 0) {
    const QString n = localizedInt(*summary.linesWithoutCost, bn);
    QLabel *note = reportNote(bn ? n + QStringLiteral(" বিক্রিত ইউনিটে ক্রয়মূল্য নেই — মার্জিন কম হতে পারে।")
                                 : n + QStringLiteral(" sold unit(s) have no acquisition cost recorded — margin may understate."),
                              ColorToken::fgMuted, inner);
    note->setObjectName(QStringLiteral("vehicle-summary-missing-cost"));
    column->addWidget(note);
  }
}

void VehicleSummaryTab::addLotMix(QWidget *inner, QVBoxLayout *column) {
  const bool bn = bn_;
  const VehicleReportSummaryDto &summary = *summary_;
  // Listed units are left out because they overlap the available and booked ones. With 12
  // available, 3 booked, 5 sold and 9 listed the total is 20, not 29.
  const qint64 total = summary.available + summary.booked + summary.sold;
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, inner);
  card->setObjectName(QStringLiteral("vehicle-lot-mix"));
  auto *inside = new QVBoxLayout(card);
  inside->setContentsMargins(16, 14, 16, 14);
  inside->setSpacing(6);
  auto *heading = new QHBoxLayout;
  heading->setSpacing(8);
  heading->addWidget(reportHeading(trEnBn(bn, QStringLiteral("Lot status (now)"), QStringLiteral("লটের অবস্থা (এখন)")), card));
  heading->addStretch(1);
  const QString t = localizedInt(total, bn);
  QLabel *units = vehicleReportText(bn ? t + QStringLiteral(" টি ইউনিট") : t + QStringLiteral(" unit") + svd::plural(total), kitTextTheme().bodySmall,
                                    ColorToken::fgMuted, card);
  units->setObjectName(QStringLiteral("vehicle-lot-mix-total"));
  heading->addWidget(units);
  inside->addLayout(heading);
  const struct {
    const char *en, *bn;
    qint64 count;
    ColorToken tone;
  } bars[] = {{"Available", "উপলব্ধ", summary.available, ColorToken::success},
              {"Booked", "বুকড", summary.booked, ColorToken::warning},
              {"Sold", "বিক্রীত", summary.sold, ColorToken::fgMuted}};
  // The three bars share one total, so their lengths can be compared; in the example above they
  // stand for 12, 3 and 5 out of 20.
  for (const auto &bar : bars) {
    const QString label = trEnBn(bn, QString::fromUtf8(bar.en), QString::fromUtf8(bar.bn));
    inside->addWidget(new ReportBucketBar(vehicleReportText(label, kitTextTheme().bodySmall, ColorToken::fg, nullptr), bar.count, total, bar.tone,
                                          label + QStringLiteral(": ") + localizedInt(bar.count, bn) + QStringLiteral(" / ") + t,
                                          QStringLiteral("vehicle-lot-mix-") + label, card));
  }
  const QString listed = localizedInt(summary.listed, bn);
  inside->addWidget(reportNote(bn ? listed + QStringLiteral(" টি মার্কেটপ্লেসে লিস্টেড (উপলব্ধ ও বুকড ইউনিটের সাথে ওভারল্যাপ করে)।")
                                  : listed + QStringLiteral(" listed on the marketplace (overlaps available + booked)."),
                               ColorToken::fgMuted, card));
  column->addWidget(card);
}

void VehicleSummaryTab::addSalesmen(QWidget *inner, QVBoxLayout *column) {
  const bool bn = bn_;
  // A reference into summary_, good only while this method builds the rows. The share handler
  // below therefore does not capture it.
  const QList<VehicleSalesmanRollupDto> &rows = summary_->bySalesman;
  auto *heading = new QHBoxLayout;
  heading->addWidget(reportHeading(trEnBn(bn, QStringLiteral("By salesman"), QStringLiteral("সেলসম্যান অনুযায়ী")), inner));
  heading->addStretch(1);
  if (!rows.isEmpty()) {
    const QPointer<VehicleSummaryTab> self(this);
    heading->addWidget(new ReportCsvShareButton([self] {
      // The click can come long after the build, so summary_ is read and tested again here:
      // forget() may have emptied it during a reload. What gets shared is the report held at the
      // moment of the click.
      if (!self || !self->summary_) return;
      // The click handler cannot await the share, so the task is let run on its own under the name
      // given last.
      fireAndForget(shareVehicleReportCsv(QPointer<QWidget>(self.data()), self->container_, buildVehicleSalesmanCsv(self->summary_->bySalesman),
                                          QStringLiteral("vehicle-sales-by-salesman.csv"),
                                          trEnBn(self->bn_, QStringLiteral("Sales by salesman (CSV)"), QStringLiteral("সেলসম্যান রিপোর্ট (CSV)"))),
                    QStringLiteral("vehicle-reports.share"));
    }, QStringLiteral("vehicle-summary-share-csv"), inner));
  }
  column->addLayout(heading);
  // The heading is already in place, so an empty window still shows its section, with a notice in
  // place of the card and no share button.
  if (rows.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("people");
    setup.title = trEnBn(bn, QStringLiteral("No sales in this window"), QStringLiteral("এই সময়ে কোনো বিক্রি নেই"));
    auto *empty = new EmptyState(setup, inner);
    empty->setObjectName(QStringLiteral("vehicle-summary-no-sales"));
    column->addWidget(empty);
    return;
  }
  auto *card = makeReportCard({}, inner);
  card->setObjectName(QStringLiteral("vehicle-summary-salesmen"));
  for (int i = 0; i < rows.size(); ++i) {
    const VehicleSalesmanRollupDto &row = rows.at(i);
    ReportListRowSetup setup;
    setup.title = salesmanLabel(row, bn);
    const QString u = localizedInt(row.unitsSold, bn);
    setup.subtitle = bn ? u + QStringLiteral(" ইউনিট বিক্রি") : u + QStringLiteral(" unit(s) sold");
    // A dash marks a margin that was not given; a real 0 is shown as money.
    setup.value = row.marginPaisa ? reportMoney(*row.marginPaisa, bn) : QStringLiteral("—");
    // A row without a margin or without units gets an empty caption.
    setup.valueCaption = vehicleMarginPerUnit(row, bn).value_or(QString());
    // Draws lines between rows only: with 3 rows, rows 0 and 1 have a divider and row 2 has none.
    setup.divider = i + 1 < rows.size();
    auto *line = makeReportListRow(setup, card);
    line->setObjectName(QStringLiteral("vehicle-summary-salesman-") + QString::number(i));
    addToReportCard(card, line);
  }
  column->addWidget(card);
}

}  // namespace tavro
