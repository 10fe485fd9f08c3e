/*
 * Builds four reports on stock: its value, dead stock, coming expiries and wastage. A page follows
 * a provider from its constructor on, and its dataView turns the answer held there into a fresh
 * widget tree, with an empty panel when there is nothing to list. The day window, the date range,
 * the language and the pharmacy flag are read while a tree is built, so a change to one of them
 * has to start the follow again before it shows. The helpers at the top give the pages the same
 * brand fallback, row keys and cost warning.
 */
#include "tavrolinde_mobile/src/screens/reports/analytics/stock_dashboards_p.h"

#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTimeZone>
#include <QVBoxLayout>

#include <cmath>

namespace tavro {

namespace stock_dashboards_detail {

QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// A missing brand and an empty one both show as a dash, so a row keeps a visible title either way.
QString brandOf(const std::optional<QString> &brand) { return brand && !brand->isEmpty() ? *brand : QStringLiteral("—"); }

// A card of the rows, each keyed `prefix` and its key, or its place when it has none.
QWidget *rowsCard(const QList<ReportListRowSetup> &rows, const QString &prefix, const QStringList &keys, QWidget *parent) {
  QList<ReportCardRow> keyed;
  // QStringList::value returns its second argument when the index is past the end, so a short or
  // empty key list is allowed. With no keys the second row of "dead-row-" becomes "dead-row-1";
  // with the key "expired" a row of "wastage-reason-" becomes "wastage-reason-expired".
  for (int i = 0; i < rows.size(); ++i) keyed << ReportCardRow{prefix + keys.value(i, QString::number(i)), rows.at(i)};
  return reportRowsCard(QString(), keyed, parent);
}

// The warning that some products cost more than their selling price, with its usual cause.
QWidget *costExceedsBanner(qint64 count, bool bn, const QString &priceLabel, QWidget *parent) {
  auto *banner = new TonePanel(ColorToken::warningSubtle, ColorToken::warning, 12, parent);
  banner->setObjectName(QStringLiteral("cost-exceeds-mrp-banner"));
  auto *line = new QHBoxLayout(banner);
  line->setContentsMargins(12, 12, 12, 12);
  line->setSpacing(10);
  auto *icon = new QLabel(banner);
  icon->setPixmap(themedIcon(QStringLiteral("exclamation-triangle"), ColorToken::warning, icon).pixmap(20, 20));
  line->addWidget(icon, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(4);
  QLabel *title = reportsLabel(tr(bn, "Some items cost more than their selling price", "কিছু পণ্যের ক্রয়মূল্য বিক্রয়মূল্যের চেয়ে বেশি"), kitTextTheme().bodyMedium,
                               ColorToken::warning, banner, QFont::Bold);
  title->setWordWrap(true);
  texts->addWidget(title);
  // The count is put into digits of the chosen language once, then joined to a sentence built
  // separately for Bengali and English, because the price label stands at a different place in the
  // two.
  const QString number = localizedInt(count, bn);
  QLabel *text = reportNote(
      bn ? number + QStringLiteral(" টি পণ্যের ক্রয়মূল্য তাদের ") + priceLabel +
               QStringLiteral("-এর চেয়ে বেশি দেখাচ্ছে। সাধারণত এর মানে একক পিসের বিপরীতে প্যাক-প্রতি কস্ট রেকর্ড হয়েছে (স্টক গ্রহণ বা ইম্পোর্টে এককের অমিল) — প্রকৃত লোকসানি বিক্রি নয়। ঐ ক্রয়ের একক যাচাই করুন।")
         : number + QStringLiteral(" product(s) show stock cost above their ") + priceLabel +
               QStringLiteral(". This usually means a per-pack cost was recorded against a single piece (a unit mismatch at stock receive or import) — not a real "
                              "below-cost sale. Check the cost unit on those purchases."),
      ColorToken::fg, banner);
  text->setObjectName(QStringLiteral("cost-exceeds-mrp-text"));
  texts->addWidget(text);
  // The stretch of 1 gives the text column the width the icon leaves, which the wrapping title
  // needs to break its lines sensibly.
  line->addLayout(texts, 1);
  return banner;
}

}  // namespace stock_dashboards_detail

namespace skd = stock_dashboards_detail;

// Bengali goes through localizedInt for its digits, while English prints the plain number with no
// grouping: 1200 gives "qty 1200".
QString stockQuantityText(qint64 quantity, bool bn) {
  return bn ? QStringLiteral("মজুদ ") + localizedInt(quantity, true) : QStringLiteral("qty ") + QString::number(quantity);
}

// --- Stock valuation --------------------------------------------------------------------------------------

StockValuationScreen::StockValuationScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : ReportPage(container, router, QStringLiteral("stock-valuation-screen"), QStringLiteral("Stock valuation"), QString::fromUtf8("মজুদ মূল্যায়ন"), parent) {
  watch(this, container_, isNonViraroziProvider, [this](bool other) {
    // The flag and the field have opposite senses, so equal values mean a change. With pharmacy_
    // true, an incoming true is a change and sets it to false; an incoming false leaves it true
    // and nothing is rebuilt.
    const bool changed = pharmacy_ == other;
    pharmacy_ = !other;
    // pharmacy_ is stored before this call, since dataView picks the MRP or retail wording from it
    // while building.
    if (changed) watchReport();
  });
  watchReport();
  // The texts are fixed when the tree is built, so a language switch has to go through the follow
  // again to replace them.
  followLanguage([this] { watchReport(); });
}

void StockValuationScreen::watchReport() {
  // The second argument is the step that asks for the report anew: it invalidates the same
  // provider that is followed, and the two must stay the same one.
  follow<StockValuationReport>(stockValuationReportProvider, [](ProviderContainer &c) { c.invalidate(stockValuationReportProvider); },
                               [this](const StockValuationReport &report) { return dataView(report); });
}

QWidget *StockValuationScreen::dataView(const StockValuationReport &report) {
  const bool bn = bengali();
  QVBoxLayout *column = nullptr;
  // dataList hands back the scroll area and sets column to the layout to fill. The widget that
  // carries this layout is the parent for what follows, while the area is what the method returns.
  QScrollArea *area = dataList(column);
  QWidget *inner = column->parentWidget();
  const auto money = [bn](qint64 paisa) { return reportMoney(paisa, bn); };
  // One label serves the banner and the row captions, so the warning names the same price the rows
  // show. Total labels are separate texts because the Bengali wording is not just a prefix to it.
  const QString priceLabel = pharmacy_ ? skd::tr(bn, "MRP", "এমআরপি") : skd::tr(bn, "Retail", "খুচরা");
  const QString totalLabel = pharmacy_ ? skd::tr(bn, "Total MRP", "মোট এমআরপি") : skd::tr(bn, "Total retail", "মোট খুচরা মূল্য");
  // An empty report still shows a zero tile above the panel, under its own object name, and
  // returns before the banner and the rows are considered.
  if (report.isEmpty()) {
    auto *tile = new ReportSummaryTile(skd::tr(bn, "Total stock value", "মোট মজুদ মূল্য"), money(0));
    tile->setObjectName(QStringLiteral("valuation-tile-zero"));
    column->addWidget(reportTileGrid({tile}, 2, inner));
    column->addSpacing(16);
    column->addWidget(reportEmptyPanel({QStringLiteral("file-earmark-text"), skd::tr(bn, "No stock on hand yet", "হাতে কোনো মজুদ নেই"),
                                      skd::tr(bn, "Add products and receive stock to see its value here.", "পণ্য যোগ করে মজুদ গ্রহণ করলে এখানে তার মূল্য দেখা যাবে।")}, inner));
    column->addStretch(1);
    return area;
  }
  if (report.costExceedsMrpCount > 0) {
    column->addWidget(skd::costExceedsBanner(report.costExceedsMrpCount, bn, priceLabel, inner));
    column->addSpacing(16);
  }
  auto *cost = new ReportSummaryTile(skd::tr(bn, "Total cost", "মোট ক্রয়মূল্য"), money(report.totalCostPaisa));
  auto *value = new ReportSummaryTile(totalLabel, money(report.totalMrpPaisa), ColorToken::success);
  value->setObjectName(QStringLiteral("valuation-tile-total"));
  column->addWidget(reportTileGrid({cost, value}, 2, inner));
  // Quantity without a recorded cost can't be part of a cost total, so the caveat stands directly
  // under the tiles it qualifies.
  if (report.qtyMissingCost > 0) {
    column->addSpacing(12);
    column->addWidget(missingCostCaveat(report.qtyMissingCost, bn, inner));
  }
  column->addSpacing(16);
  QList<ReportListRowSetup> rows;
  for (const StockValuationRow &item : report.items) {
    ReportListRowSetup setup;
    setup.title = (item.costExceedsMrp ? QStringLiteral("⚠ ") : QString()) + skd::brandOf(item.brandName);
    setup.subtitle = stockQuantityText(item.qty, bn);
    setup.value = money(item.costPaisaTotal);
    setup.valueCaption = priceLabel + QLatin1Char(' ') + money(item.mrpPaisaTotal);
    // A flagged row gets both the sign in its title and the warning tone; other rows keep the
    // default tone of the setup.
    if (item.costExceedsMrp) setup.tone = ColorToken::warning;
    rows << setup;
  }
  // No keys are passed, so rows are named by their place in report.items. A changed order gives
  // the same name to a different product.
  column->addWidget(skd::rowsCard(rows, QStringLiteral("valuation-row-"), {}, inner));
  column->addStretch(1);
  return area;
}

// --- Window pages -----------------------------------------------------------------------------------------

void WindowReportPage::select(int days) {
  // Choosing the window already shown does nothing, so a second press of the active chip does not
  // start a new follow.
  if (days == window_.days) return;
  // The window must be replaced before watchWindow runs, because the subclasses pass window_ to
  // their provider as its key.
  window_ = ReportDayWindow{days};
  watchWindow();
}

DeadStockScreen::DeadStockScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : WindowReportPage(container, router, QStringLiteral("dead-stock-screen"), QStringLiteral("Dead stock"), QString::fromUtf8("অচল মজুদ"), parent) {
  // This virtual call is made here and not in the base constructor, where the override would not
  // yet be reachable. The class is final, so the call lands on the version below.
  watchWindow();
  followLanguage([this] { watchWindow(); });
}

QString DeadStockScreen::rowSubtitle(const DeadStockRow &row, bool bn) {
  QString text;
  // neverSold is tested first, so a row that has it set ignores daysSinceSold altogether.
  if (row.neverSold) {
    text = skd::tr(bn, "Never sold", "কখনো বিক্রি হয়নি");
  } else {
    // The day count is optional. A sold row that lacks it reads as 0, giving "0d ago", instead of
    // reading an empty optional.
    const qint64 days = row.daysSinceSold.value_or(0);
    text = bn ? localizedInt(days, true) + QStringLiteral(" দিন আগে") : QString::number(days) + QStringLiteral("d ago");
  }
  if (!row.batchNo.isEmpty()) text += QStringLiteral(" · ") + row.batchNo;
  return text;
}

void DeadStockScreen::watchWindow() {
  // window_ is the provider's key: 30 and 90 days are separate reports, and this call follows the
  // one for the window now chosen.
  follow(deadStockReportProvider, window_, [this](const DeadStockReport &report) { return dataView(report); });
}

QWidget *DeadStockScreen::dataView(const DeadStockReport &report) {
  const bool bn = bengali();
  QVBoxLayout *column = nullptr;
  QScrollArea *area = dataList(column);
  QWidget *inner = column->parentWidget();
  // The chips keep a callback to the page. The guarded pointer turns it into no action once the
  // page has been destroyed.
  const QPointer<DeadStockScreen> self(this);
  // The chips come before the empty check, so a window with no results can still be left for
  // another one.
  column->addWidget(new ReportWindowChips({30, 60, 90, 180}, window_.days, [self](int days) { if (self) self->select(days); },
                                          QStringLiteral("No sale in"), QString::fromUtf8("বিক্রয় নেই গত"), inner));
  column->addSpacing(16);
  if (report.isEmpty()) {
    column->addWidget(reportEmptyPanel({QStringLiteral("box-seam"), skd::tr(bn, "Nothing stale in this window", "এই সময়ে কিছু অচল নেই"),
                                      skd::tr(bn, "Stock on hand with no sale in the selected window will appear here.",
                                              "নির্বাচিত সময়ে বিক্রি না-হওয়া মজুদ থাকলে এখানে দেখা যাবে।")}, inner));
    column->addStretch(1);
    return area;
  }
  auto *capital = new ReportSummaryTile(skd::tr(bn, "Capital frozen", "আটকে থাকা মূলধন"), reportMoney(report.tiedUpCapitalPaisa, bn), ColorToken::warning);
  auto *count = new ReportSummaryTile(skd::tr(bn, "Dead items", "অচল আইটেম"), localizedInt(report.deadCount, bn));
  count->setObjectName(QStringLiteral("dead-tile-count"));
  column->addWidget(reportTileGrid({capital, count}, 2, inner));
  if (report.qtyMissingCost > 0) {
    column->addSpacing(12);
    column->addWidget(missingCostCaveat(report.qtyMissingCost, bn, inner));
  }
  // From here on the list is shown in the order of report.items; nothing is sorted or filtered on
  // this page.
  column->addSpacing(16);
  QList<ReportListRowSetup> rows;
  for (const DeadStockRow &item : report.items) {
    ReportListRowSetup setup;
    setup.title = skd::brandOf(item.brandName);
    setup.subtitle = rowSubtitle(item, bn);
    setup.value = reportMoney(item.tiedUpCapitalPaisa, bn);
    setup.valueCaption = stockQuantityText(item.qtyOnHand, bn);
    rows << setup;
  }
  column->addWidget(skd::rowsCard(rows, QStringLiteral("dead-row-"), {}, inner));
  column->addStretch(1);
  return area;
}

ExpiryReportScreen::ExpiryReportScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : WindowReportPage(container, router, QStringLiteral("expiry-report-screen"), QStringLiteral("Expiry report"), QString::fromUtf8("মেয়াদ রিপোর্ট"), parent) {
  watchWindow();
  followLanguage([this] { watchWindow(); });
}

QString ExpiryReportScreen::rowSubtitle(const ExpiryRow &row, bool bn) {
  // The expiry is a Dhaka calendar day, on every machine whatever its own zone.
  DhakaDateOptions options;
  // The locale decides month names and digits. It is chosen from the argument and not from the
  // system, so the result depends on the row and bn alone.
  options.locale = bn ? QLocale(QStringLiteral("bn_BD")) : QLocale(QStringLiteral("en_US"));
  options.pattern = QStringLiteral("yMMMd");
  // The stored seconds are read as a UTC instant and then formatted for Dhaka, six hours ahead. An
  // expiry at 18:00 UTC on 30 June 2026 therefore reads as 1 July; formatting the UTC day would
  // show the day before.
  QString text = formatDhakaDate(QDateTime::fromSecsSinceEpoch(row.expiryDate, QTimeZone::utc()), options);
  if (!row.batchNo.isEmpty()) text += QStringLiteral(" · ") + row.batchNo;
  return text;
}

void ExpiryReportScreen::watchWindow() {
  follow(expiryReportProvider, window_, [this](const ExpiryReport &report) { return dataView(report); });
}

QWidget *ExpiryReportScreen::dataView(const ExpiryReport &report) {
  const bool bn = bengali();
  QVBoxLayout *column = nullptr;
  QScrollArea *area = dataList(column);
  QWidget *inner = column->parentWidget();
  const QPointer<ExpiryReportScreen> self(this);
  // The offered windows stop at 90 days here, and 90 is also the value window_ starts with, so a
  // chip is marked when the page opens.
  column->addWidget(new ReportWindowChips({30, 60, 90}, window_.days, [self](int days) { if (self) self->select(days); }, QStringLiteral("Within"),
                                          QString::fromUtf8("এর মধ্যে"), inner));
  column->addSpacing(16);
  if (report.isEmpty()) {
    column->addWidget(reportEmptyPanel({QStringLiteral("calendar-x"), skd::tr(bn, "No batches expiring in this window", "এই সময়ে কোনো মেয়াদোত্তীর্ণ ব্যাচ নেই"), std::nullopt}, inner));
    column->addStretch(1);
    return area;
  }
  QList<ReportListRowSetup> rows;
  for (const ExpiryRow &item : report.items) {
    ReportListRowSetup setup;
    setup.title = skd::brandOf(item.brandName);
    setup.subtitle = rowSubtitle(item, bn);
    setup.value = bn ? localizedInt(item.daysUntilExpiry, true) + QStringLiteral(" দিন") : QString::number(item.daysUntilExpiry) + QLatin1Char('d');
    setup.valueCaption = stockQuantityText(item.qtyOnHand, bn);
    // The limit is inclusive: 30 days left is danger, 31 is warning. Zero and negative counts fall
    // on the danger side too.
    setup.tone = item.daysUntilExpiry <= 30 ? ColorToken::danger : ColorToken::warning;
    rows << setup;
  }
  column->addWidget(skd::rowsCard(rows, QStringLiteral("expiry-row-"), {}, inner));
  column->addStretch(1);
  return area;
}

// --- Wastage ----------------------------------------------------------------------------------------------

WastageReportScreen::WastageReportScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : RangeReportPage(container, router, QStringLiteral("wastage-report-screen"), QStringLiteral("Wastage / shrink"), QString::fromUtf8("অপচয় / ক্ষতি"),
                      ReportDatePreset::last30, parent) {
  watch(this, container_, isNonViraroziProvider, [this](bool other) {
    // The same inverted comparison as on the valuation page. Here the flag decides whether product
    // rows carry the generic name, so a change rebuilds the current range.
    const bool changed = pharmacy_ == other;
    pharmacy_ = !other;
    if (changed) watchRange();
  });
  watchRange();
}

QString WastageReportScreen::reasonLabel(const QString &code, bool bn) {
  // Several codes share one label, such as "expired" and "expiry". The lookup is a plain scan in
  // which the first match wins, and the comparison is case-sensitive.
  static const struct {
    const char *code, *en, *bn;
  } labels[] = {{"expired", "Expired", "মেয়াদোত্তীর্ণ"}, {"expiry", "Expired", "মেয়াদোত্তীর্ণ"}, {"damaged", "Damaged", "ক্ষতিগ্রস্ত"},
                {"damage", "Damaged", "ক্ষতিগ্রস্ত"},     {"spoiled", "Spoiled", "নষ্ট"},          {"wastage", "Spoiled", "নষ্ট"},
                {"theft", "Theft", "চুরি"},               {"lost", "Lost", "হারানো"},             {"written_off", "Written off (serialized)", "রাইট-অফ (সিরিয়ালাইজড)"}};
  for (const auto &label : labels) {
    if (code == QLatin1String(label.code)) return QString::fromUtf8(bn ? label.bn : label.en);
  }
  // An unlisted code is shown as it came, so a loss under a new reason still has a title.
  return code;
}

QString WastageReportScreen::unitsText(double units, bool bn) {
  // The cast to qint64 is reached only for finite whole numbers below 9e15, where a double still
  // holds whole numbers exactly and the cast can't overflow. 12.0 gives "12 units" and 2.5 keeps
  // one decimal; 2.04 also takes the second path and is rounded to "2.0 units".
  const QString number = std::isfinite(units) && units == std::trunc(units) && std::fabs(units) < 9e15 ? localizedInt(qint64(units), bn)
                                                                                                       : QString::number(units, 'f', 1);
  return number + (bn ? QStringLiteral(" ইউনিট") : QStringLiteral(" units"));
}

void WastageReportScreen::watchRange() {
  follow(wastageReportProvider, range_, [this](const WastageReport &report) { return dataView(report); });
}

QWidget *WastageReportScreen::dataView(const WastageReport &report) {
  const bool bn = bengali();
  QVBoxLayout *column = nullptr;
  QScrollArea *area = rangeList(column);
  QWidget *inner = column->parentWidget();
  if (report.isEmpty()) {
    column->addWidget(reportEmptyPanel({QStringLiteral("arrow-repeat"), skd::tr(bn, "No stock lost in this period", "এই সময়ে কোনো অপচয় নেই"), std::nullopt}, inner));
    column->addStretch(1);
    return area;
  }
  auto *value = new ReportSummaryTile(skd::tr(bn, "Value lost (at cost)", "ক্ষতির মূল্য (ক্রয়মূল্যে)"), reportMoney(report.valueMinor, bn), ColorToken::danger);
  auto *units = new ReportSummaryTile(skd::tr(bn, "Units lost", "ইউনিট নষ্ট"), unitsText(report.units, bn));
  units->setObjectName(QStringLiteral("wastage-tile-units"));
  column->addWidget(reportTileGrid({value, units}, 2, inner));
  // The two breakdowns are independent: either may be empty, and then its heading and spacing are
  // left out with it.
  if (!report.byReason.isEmpty()) {
    column->addSpacing(16);
    column->addWidget(reportHeading(skd::tr(bn, "By reason", "কারণ অনুযায়ী"), inner));
    column->addSpacing(8);
    QList<ReportListRowSetup> rows;
    QStringList keys;
    for (const WastageReasonRow &row : report.byReason) {
      ReportListRowSetup setup;
      setup.title = reasonLabel(row.reasonCode, bn);
      setup.value = reportMoney(row.valueMinor, bn);
      setup.valueCaption = unitsText(row.units, bn);
      rows << setup;
      // The raw code is the key, not the label. "expired" and "expiry" have the same title, and
      // only the code keeps their row names apart. keys must grow in step with rows, since
      // rowsCard pairs them by index.
      keys << row.reasonCode;
    }
    column->addWidget(skd::rowsCard(rows, QStringLiteral("wastage-reason-"), keys, inner));
  }
  if (!report.byProduct.isEmpty()) {
    column->addSpacing(16);
    column->addWidget(reportHeading(skd::tr(bn, "By product", "পণ্য অনুযায়ী"), inner));
    column->addSpacing(8);
    QList<ReportListRowSetup> rows;
    for (const WastageProductRow &row : report.byProduct) {
      ReportListRowSetup setup;
      setup.title = skd::brandOf(row.brandName);
      // Outside a pharmacy the subtitle stays unset, as a generic name is a matter of medicines.
      if (pharmacy_) setup.subtitle = row.genericName;
      setup.value = reportMoney(row.valueMinor, bn);
      setup.valueCaption = unitsText(row.units, bn);
      rows << setup;
    }
    column->addWidget(skd::rowsCard(rows, QStringLiteral("wastage-product-"), {}, inner));
  }
  column->addStretch(1);
  return area;
}

}  // namespace tavro
