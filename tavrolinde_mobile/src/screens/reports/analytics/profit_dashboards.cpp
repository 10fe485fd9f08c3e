/*
 * Builds the pages of three profit reports: a period's profit and loss, profit per product, and
 * profit grouped by a chosen dimension. Each screen's constructor ends in watchRange, which
 * follows a report provider for the current period and turns a report into a page through
 * dataView. dataView builds a new scroll page rather than updating the old one, and leaves early
 * with the shared no-sales panel when the report is empty. The product and grouped screens share
 * their tiles, cost note and row cards, while the daily screen lays out its own sections. Amounts
 * stay whole paisa until they are formatted as English or Bengali text.
 */
#include "tavrolinde_mobile/src/screens/reports/analytics/profit_dashboards_p.h"

#include "tavrolinde_mobile/src/util/strings.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/state/expense_categories.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/dosage_forms.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace tavro {

namespace profit_dashboards_detail {

// Both literals are decoded as UTF-8, which the Bengali ones need. The English text comes before
// the Bengali one, and since the two have the same type, swapped arguments would still compile.
QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// Zero counts as success here: 0 and 1 give success, -1 gives danger.
ColorToken profitTone(qint64 paisa) { return paisa < 0 ? ColorToken::danger : ColorToken::success; }
// Unlike profitTone, a result of zero or more gets no tone at all, so a list row stands out only
// when it shows a loss.
std::optional<ColorToken> rowTone(qint64 paisa) { return paisa < 0 ? std::optional<ColorToken>(ColorToken::danger) : std::nullopt; }

// "No sales in this period" with the dashboard's icon; with a message, also "Ring up a sale", which opens
// the point of sale in place of the page stack.
QWidget *noSalesPanel(bool bn, const QString &icon, std::optional<QString> message, const QPointer<Router> &router, QWidget *parent) {
  ReportEmptySetup setup;
  setup.icon = icon;
  setup.title = tr(bn, "No sales in this period", "এই সময়ে কোনো বিক্রয় নেই");
  // Message and button come as a pair: a caller that passes no message gets the icon and title
  // alone.
  if (message) {
    setup.message = std::move(message);
    setup.actionLabel = tr(bn, "Ring up a sale", "বিক্রি করুন");
    // The QPointer is captured by value and tested on the tap, because the router may be destroyed
    // while the panel still stands; the tap then does nothing.
    setup.action = [router] {
      if (router) router->go(QStringLiteral("/home/pos"));
    };
  }
  return reportEmptyPanel(std::move(setup), parent);
}

// The note on sale lines without a batch cost that the item and grouped dashboards show alike.
QLabel *noBatchCostNote(bool bn, QWidget *parent) {
  // A line without a cost still brings in its revenue. One sold for 500 paisa adds 500 to revenue
  // and 0 to COGS, so the whole 500 counts as profit.
  return reportNote(tr(bn, "Some sale lines have no batch cost recorded and contribute 0 to COGS — profit may be overstated.",
                       "কিছু বিক্রয়ের ব্যাচ-ক্রয়মূল্য নেই, সেগুলো ক্রয়মূল্যে ০ ধরা হয়েছে — মুনাফা বেশি দেখাতে পারে।"),
                    ColorToken::fgMuted, QStringLiteral("profit-no-cost-note"), parent);
}

// Revenue, COGS and profit (toned by its sign): the tiles the item and grouped dashboards share.
QList<QWidget *> revenueCogsProfitTiles(bool bn, qint64 revenue, qint64 cogs, qint64 profit) {
  // The tiles have no parent yet, so a caller must place them, as both do through reportTileGrid.
  // The order is also the order on the page: one screen appends its own tile after these and the
  // other puts one before them.
  return {new ReportSummaryTile(tr(bn, "Revenue", "রাজস্ব"), reportMoney(revenue, bn)),
          new ReportSummaryTile(tr(bn, "COGS", "ক্রয়মূল্য"), reportMoney(cogs, bn)),
          new ReportSummaryTile(tr(bn, "Profit", "মুনাফা"), reportMoney(profit, bn), profitTone(profit))};
}

// A pill with an outline and label in its tone.
QLabel *toneChip(const QString &label, ColorToken tone, QWidget *parent) {
  QLabel *chip = reportsLabel(label, kitTextTheme().labelSmall, tone, parent, QFont::DemiBold);
  chip->setObjectName(QStringLiteral("profit-chip"));
  // The tone is kept apart from the style sheet, where the text may carry a more readable shade
  // instead of the tone itself.
  chip->setProperty("tone", int(tone));
  bindStyleSheet(chip, [tone](const ViraroziColors &colors) {
    // The label in the tone's readable shade on the chip's own fill (a dark theme's danger red is a fill).
    const ColorToken text = readableTextToken(colors, tone, ColorToken::surfaceSunken);
    // The three colours are filled in by one call: %1 is the fill, %2 the readable text shade and
    // %3 the outline, which keeps the tone as it is.
    return QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; border-radius: 9px; padding: 2px 8px; }")
        .arg(cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, text), cssColor(colors, tone));
  });
  return chip;
}

// A profit row: title (2 lines), a muted line, optional chips on the left; profit and margin on the right.
class ProfitRowTile final : public QWidget {
 public:
  // The name becomes the object name, and a placeholder title is shown muted and italic. The
  // caller decides on the divider, since a tile does not know whether it is the last in its card.
  ProfitRowTile(const QString &name, const QString &title, bool placeholder, const QString &detail, const QList<QWidget *> &chips, qint64 profit,
                double margin, bool bn, bool divider, QWidget *parent)
      : QWidget(parent), divider_(divider) {
    setObjectName(name);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(12);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    auto *titleLabel = new LineCappedLabel(2, placeholder ? ColorToken::fgMuted : ColorToken::fg, this);
    titleLabel->setObjectName(QStringLiteral("profit-row-title"));
    QFont font = kitFont(kitTextTheme().bodyLarge, QFont::DemiBold);
    font.setItalic(placeholder);
    titleLabel->setFont(font);
    titleLabel->setText(title);
    left->addWidget(titleLabel);
    QLabel *detailLabel = reportsLabel(detail, kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    detailLabel->setObjectName(QStringLiteral("profit-row-detail"));
    // The label's natural width is ignored, so a long detail line cannot widen the row or push the
    // amounts out; it takes the width that the column gets.
    detailLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    left->addWidget(detailLabel);
    if (!chips.isEmpty()) {
      left->addSpacing(8);
      auto *chipRow = new QHBoxLayout;
      chipRow->setSpacing(8);
      for (QWidget *chip : chips) {
        // The chips arrive as children of the card. The tile takes them over, so that they move
        // with it and are deleted with it.
        chip->setParent(this);
        chipRow->addWidget(chip);
      }
      // Takes up the spare width, so the chips keep their natural size at the left instead of
      // being stretched across the row.
      chipRow->addStretch(1);
      left->addLayout(chipRow);
    }
    // With a stretch of 1 the left column gets the spare width, and the amounts keep just the
    // width they need.
    line->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    // A loss is red, but a profit stays in the normal text colour; the success tone is left to the
    // summary tiles.
    QLabel *value = reportsLabel(reportMoney(profit, bn), kitTextTheme().bodyLarge, profit < 0 ? ColorToken::danger : ColorToken::fg, this,
                                 QFont::DemiBold);
    value->setObjectName(QStringLiteral("profit-row-value"));
    value->setAlignment(Qt::AlignRight);
    right->addWidget(value);
    QLabel *marginLabel = reportsLabel(toBengaliDigits(reportPercent(margin), bn), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    marginLabel->setObjectName(QStringLiteral("profit-row-margin"));
    marginLabel->setAlignment(Qt::AlignRight);
    right->addWidget(marginLabel);
    // Keeps the amount and margin at the top, beside the first title line, when the title wraps or
    // chips make the left side taller.
    right->addStretch(1);
    line->addLayout(right);
    // The divider is the one thing this tile paints itself from a theme colour, so a tile without
    // it need not ask for repaints.
    if (divider_) repaintOnThemeChange(this);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    if (!divider_) return;
    QPainter painter(this);
    // The rule is the tile's own bottom pixel row: in a tile 60 high it fills y = 59. That lies
    // within the 12-pixel bottom margin, so it doesn't touch the text. The colour is looked up at
    // each paint and so follows the theme.
    painter.fillRect(QRect(0, height() - 1, width(), 1), ViraroziColors::of(this).get(ColorToken::border));
  }

 private:
  // Fixed when the tile is built, from its place in the card.
  bool divider_;
};

// A card of `count` profit rows; `make(i, divider, card)` builds the i-th, a rule under all but the last.
QWidget *profitRowsCard(qsizetype count, const std::function<QWidget *(qsizetype, bool, QWidget *)> &make, QWidget *parent) {
  auto *card = new ReportCard({}, parent);
  // For three rows the divider flag is true, true, false; for a count of zero the card stays
  // empty. The rows are built here and now, so `make` is not needed after this function returns.
  for (qsizetype i = 0; i < count; ++i) card->add(make(i, i + 1 < count, card));
  return card;
}

}  // namespace profit_dashboards_detail

namespace pdd = profit_dashboards_detail;

// --- Daily profit -----------------------------------------------------------------------------------------

DailyProfitScreen::DailyProfitScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : RangeReportPage(container, router, QStringLiteral("daily-profit-screen"), QStringLiteral("Daily profit"), QString::fromUtf8("দৈনিক মুনাফা"),
                      ReportDatePreset::last7, parent) {
  // Called from this constructor and not left to the base one: while a base constructor runs, a
  // virtual call does not reach the override of the derived class.
  watchRange();
}

void DailyProfitScreen::watchRange() {
  // The lambda returns a whole page for the report it is given, so no widget of an earlier page
  // has to be kept in step with new figures.
  follow(profitReportProvider, range_, [this](const ProfitReport &report) { return dataView(report); });
}

// The sections go from the general to the particular: gross figures, expenses, VAT and discounts,
// categories, then branches. An optional section adds its own spacing before itself, so one that
// is left out leaves no gap.
QWidget *DailyProfitScreen::dataView(const ProfitReport &report) {
  const bool bn = bengali();
  QVBoxLayout *column = nullptr;
  // rangeList sets `column` through the reference, so it has to run before the column is used.
  QScrollArea *area = rangeList(column);
  // The widget that the column lays out; it is the parent for what is built below.
  QWidget *inner = column->parentWidget();
  const auto money = [bn](qint64 paisa) { return reportMoney(paisa, bn); };
  // A period with costs but no sales is not meant to end here: it goes on to show its expenses,
  // and is told apart further down by hasCostsButNoSales.
  if (report.isEmpty()) {
    column->addWidget(pdd::noSalesPanel(bn, QStringLiteral("receipt"),
                                        pdd::tr(bn, "When you make sales in this window, your revenue, cost and profit will show here.",
                                                "এই সময়ে বিক্রয় হলে এখানে আপনার রাজস্ব, খরচ ও মুনাফা দেখা যাবে।"),
                                        router_, inner));
    // Takes the spare height, so a short page keeps its content at the top instead of spreading it
    // out.
    column->addStretch(1);
    return area;
  }
  QList<QWidget *> tiles{new ReportSummaryTile(pdd::tr(bn, "Revenue", "রাজস্ব"), money(report.revenuePaisa)),
                         new ReportSummaryTile(pdd::tr(bn, "COGS", "ক্রয়মূল্য"), money(report.cogsPaisa)),
                         new ReportSummaryTile(pdd::tr(bn, "Gross profit", "মোট মুনাফা"), money(report.grossProfitPaisa),
                                               pdd::profitTone(report.grossProfitPaisa)),
                         new ReportSummaryTile(pdd::tr(bn, "Margin", "মার্জিন"), toBengaliDigits(reportPercent(report.marginPct), bn))};
  // The index relies on the order of the list above, where gross profit is the third tile. A tile
  // inserted before it would take this name instead.
  tiles[2]->setObjectName(QStringLiteral("profit-tile-gross"));
  column->addWidget(reportTileGrid(tiles, 2, inner));
  // Without expenses a net figure would have nothing to take off, so both tiles are left out
  // together.
  if (report.hasExpenses) {
    column->addSpacing(16);
    auto *expenses = new ReportSummaryTile(pdd::tr(bn, "Operating expenses", "পরিচালন ব্যয়"), money(report.operatingExpensesPaisa));
    expenses->setObjectName(QStringLiteral("profit-tile-expenses"));
    auto *net = new ReportSummaryTile(pdd::tr(bn, "Net profit", "নিট মুনাফা"), money(report.netAfterExpensesPaisa),
                                      pdd::profitTone(report.netAfterExpensesPaisa));
    net->setObjectName(QStringLiteral("profit-tile-net"));
    column->addWidget(reportTileGrid({expenses, net}, 2, inner));
    // This amount is already part of the operating expenses in the tile above; the note explains
    // it and adds nothing to any total.
    if (report.unassignedOperatingExpensesPaisa > 0) {
      column->addSpacing(8);
      const QString amount = money(report.unassignedOperatingExpensesPaisa);
      // Put together from pieces because the amount stands in the middle of the sentence, at a
      // different place in each language.
      column->addWidget(reportNote(bn ? QStringLiteral("এর মধ্যে ") + amount + QStringLiteral(" শাখা-বহির্ভূত ব্যয়।")
                                      : QStringLiteral("Includes ") + amount + QStringLiteral(" not tied to any branch."),
                                   ColorToken::fgMuted, QStringLiteral("profit-unassigned-note"), inner));
    }
  }
  if (report.hasVatAndDiscounts) {
    column->addSpacing(16);
    auto *vat = new ReportSummaryTile(pdd::tr(bn, "VAT (Mushak)", "ভ্যাট (মুশক)"), money(report.vatPaisa));
    vat->setObjectName(QStringLiteral("profit-tile-vat"));
    auto *discounts = new ReportSummaryTile(pdd::tr(bn, "Discounts given", "প্রদত্ত ছাড়"), money(report.discountPaisa));
    discounts->setObjectName(QStringLiteral("profit-tile-discounts"));
    column->addWidget(reportTileGrid({vat, discounts}, 2, inner));
  }
  if (!report.expensesByCategory.isEmpty()) {
    column->addSpacing(16);
    column->addWidget(reportHeading(pdd::tr(bn, "Operating expenses by category", "পরিচালন ব্যয় — শ্রেণিভিত্তিক"), inner));
    column->addSpacing(8);
    QList<ReportCardRow> rows;
    for (const ProfitExpenseLine &line : report.expensesByCategory) {
      ReportListRowSetup row;
      // A built-in category takes the app's own label in the page's language. Any other shows the
      // name sent with the line, and one whose name is missing or empty falls back to
      // "Uncategorized".
      if (isBuiltinExpenseCategory(line.category)) {
        row.title = builtinExpenseCategoryLabel(line.category, bn);
      } else if (line.categoryName && !line.categoryName->isEmpty()) {
        row.title = *line.categoryName;
      } else {
        row.title = pdd::tr(bn, "Uncategorized", "শ্রেণীবিহীন");
      }
      // The share of this category in the operating expenses: 2500 of 10000 paisa gives 25. The
      // casts matter, because whole-number division would give 0 here, and the test keeps a total
      // of zero from being divided by.
      if (report.operatingExpensesPaisa > 0) row.subtitle = toBengaliDigits(reportPercent(double(line.amountPaisa) / double(report.operatingExpensesPaisa) * 100.0), bn);
      row.value = money(line.amountPaisa);
      // Named by the category key and not by the title, since several lines may show the same
      // "Uncategorized".
      rows << ReportCardRow{QStringLiteral("profit-expense-") + line.category, row};
    }
    column->addWidget(reportRowsCard(QStringLiteral("profit-expense-card"), rows, inner));
  }
  // With no sales there is nothing to divide among branches, so the note takes the place of the
  // branch card.
  if (report.hasCostsButNoSales()) {
    column->addSpacing(12);
    column->addWidget(reportNote(pdd::tr(bn, "No sales in this period, so the net is a loss of exactly these costs. Per-branch lines appear once there are sales to attribute.",
                                         "এই সময়ে বিক্রয় নেই, তাই নিট ঠিক এই ব্যয়ের সমান ক্ষতি। বিক্রয় হলে শাখাভিত্তিক লাইন দেখা যাবে।"),
                                 ColorToken::fgMuted, QStringLiteral("profit-costs-no-sales"), inner));
  } else {
    column->addSpacing(16);
    QList<ReportCardRow> rows;
    for (const ProfitBranchRow &branch : report.branches) {
      ReportListRowSetup row;
      // The branch id goes along with the name, for a branch that has no name to show.
      row.title = reportNameOr(branch.branchName, branch.branchId);
      const QString sales = localizedInt(branch.salesCount, bn);
      // The subtitle carries the figure that the row's value doesn't: the net after expenses when
      // there are expenses, otherwise the margin.
      if (report.hasExpenses) {
        row.subtitle = sales + (bn ? QStringLiteral(" বিক্রয় · নিট ") : QStringLiteral(" sales · net ")) + money(branch.netAfterExpensesPaisa);
      } else {
        QString margin = reportPercent(branch.marginPct);
        // Drops the last character, the percent sign, because the text added below brings its own:
        // "25%" becomes "25" and then "25% margin". It has to happen before the digits are
        // localized and the words appended.
        margin.chop(1);
        row.subtitle = sales + (bn ? QStringLiteral(" বিক্রয় · ") : QStringLiteral(" sales · ")) + toBengaliDigits(margin, bn) +
                       (bn ? QStringLiteral("% মার্জিন") : QStringLiteral("% margin"));
      }
      row.value = money(branch.grossProfitPaisa);
      // The tone follows the gross profit shown as the value, not the net in the subtitle. A
      // branch with a gross of 500 and a net of -300 paisa keeps the plain tone.
      row.tone = pdd::rowTone(branch.grossProfitPaisa);
      row.valueCaption = money(branch.revenuePaisa);
      rows << ReportCardRow{QStringLiteral("profit-branch-") + branch.branchId, row};
    }
    column->addWidget(reportRowsCard(QStringLiteral("profit-branch-card"), rows, inner));
  }
  // Stands outside the branch choice above, so the warning appears whichever of the two was shown.
  if (report.linesWithoutCost > 0) {
    column->addSpacing(12);
    const QString count = localizedInt(report.linesWithoutCost, bn);
    column->addWidget(reportNote(bn ? count + QStringLiteral("টি লাইনে ক্রয়মূল্য নেই — মুনাফা বেশি দেখাতে পারে।")
                                    : count + QStringLiteral(" line(s) had no cost basis — profit may be overstated."),
                                 ColorToken::fgMuted, QStringLiteral("profit-no-cost-note"), inner));
  }
  column->addStretch(1);
  return area;
}

// --- Profit per item --------------------------------------------------------------------------------------

ProductProfitScreen::ProductProfitScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : RangeReportPage(container, router, QStringLiteral("product-profit-screen"), QStringLiteral("Profit per item"),
                      QString::fromUtf8("প্রতি পণ্যে মুনাফা"), ReportDatePreset::last30, parent) {
  // Must be called here for the override to be reached, as in the daily screen.
  watchRange();
}

void ProductProfitScreen::watchRange() {
  follow(productProfitReportProvider, range_, [this](const ProductProfitReport &report) { return dataView(report); });
}

// Rows are shown in the order in which the report lists them; nothing is sorted here.
QWidget *ProductProfitScreen::dataView(const ProductProfitReport &report) {
  const bool bn = bengali();
  QVBoxLayout *column = nullptr;
  QScrollArea *area = rangeList(column);
  QWidget *inner = column->parentWidget();
  if (report.isEmpty()) {
    column->addWidget(pdd::noSalesPanel(bn, QStringLiteral("tag"),
                                        pdd::tr(bn, "Once you sell items, each product's profit and margin will appear here.",
                                                "পণ্য বিক্রি হলে প্রতিটি পণ্যের মুনাফা ও মার্জিন এখানে দেখা যাবে।"),
                                        router_, inner));
    column->addStretch(1);
    return area;
  }
  QList<QWidget *> tiles = pdd::revenueCogsProfitTiles(bn, report.revenuePaisa, report.cogsPaisa, report.profitPaisa);
  // The fourth tile, which fills the two-column grid to two full rows. It counts the rows of the
  // report, so it matches the number of tiles in the card below.
  tiles << new ReportSummaryTile(pdd::tr(bn, "Products", "পণ্য"), localizedInt(report.items.size(), bn));
  column->addWidget(reportTileGrid(tiles, 2, inner));
  if (report.linesWithoutCost > 0) {
    column->addSpacing(12);
    column->addWidget(pdd::noBatchCostNote(bn, inner));
  }
  column->addSpacing(16);
  // Capturing by reference is fine here because profitRowsCard calls the lambda before it returns
  // and does not keep it.
  column->addWidget(pdd::profitRowsCard(report.items.size(), [&](qsizetype i, bool divider, QWidget *card) -> QWidget * {
    const ProductProfitRow &row = report.items.at(i);
    QList<QWidget *> chips;
    // There are two looks for movement: whatever is not fast is shown as slow.
    chips << (row.movement == ProfitMovement::fast ? pdd::toneChip(pdd::tr(bn, "Fast", "দ্রুত"), ColorToken::success, card)
                                                   : pdd::toneChip(pdd::tr(bn, "Slow", "ধীর"), ColorToken::warning, card));
    // An action outside these three adds no chip, and the row then shows its movement alone. A new
    // action therefore needs its own case here.
    switch (row.action) {
      case ProfitAction::reorder: chips << pdd::toneChip(pdd::tr(bn, "Reorder", "পুনরায় অর্ডার"), ColorToken::success, card); break;
      case ProfitAction::stopStocking: chips << pdd::toneChip(pdd::tr(bn, "Stop stocking", "মজুদ বন্ধ করুন"), ColorToken::danger, card); break;
      case ProfitAction::monitor: chips << pdd::toneChip(pdd::tr(bn, "Monitor", "পর্যবেক্ষণ"), ColorToken::warning, card); break;
    }
    const QString units = localizedInt(row.unitsSold, bn) + (bn ? QStringLiteral(" একক বিক্রি") : QStringLiteral(" units sold"));
    // The product id makes the object name distinct even when two products share a brand name. The
    // title is a product's own name, so the placeholder look is off.
    return new pdd::ProfitRowTile(QStringLiteral("profit-row-") + row.productId, row.brandName, false, units, chips, row.profitPaisa, row.marginPct,
                                  bn, divider, card);
  }, inner));
  column->addStretch(1);
  return area;
}

// --- Profit by dimension ----------------------------------------------------------------------------------

std::optional<ProfitByDimension> profitByDimensionFromKey(const QString &key) {
  // The keys are compared with what profitByDimensionKey returns, so their spelling is kept in one
  // place. A dimension missing from this list could not be reached by its key, even if it had one.
  for (ProfitByDimension dimension : {ProfitByDimension::manufacturer, ProfitByDimension::brand, ProfitByDimension::supplier, ProfitByDimension::category,
                                      ProfitByDimension::generic, ProfitByDimension::dosageForm, ProfitByDimension::cashier}) {
    if (profitByDimensionKey(dimension) == key) return dimension;
  }
  // The second spelling is tried after the real keys. The comparison is exact: "dosageForm" is
  // accepted here, while "DosageForm" gives no dimension.
  if (key == QLatin1String("dosageForm")) return ProfitByDimension::dosageForm;
  return std::nullopt;
}

// The motors flag changes the wording for the manufacturer and cashier dimensions alone. Being
// static, it can be called in the constructor before the object is complete.
std::pair<QString, QString> ProfitByDimensionScreen::titleFor(ProfitByDimension dimension, bool motors) {
  const auto pair = [](const char *en, const char *bn) { return std::pair<QString, QString>(QString::fromUtf8(en), QString::fromUtf8(bn)); };
  switch (dimension) {
    case ProfitByDimension::manufacturer: return motors ? pair("Profit by make", "মেকভিত্তিক মুনাফা") : pair("Profit by manufacturer", "প্রস্তুতকারকভিত্তিক মুনাফা");
    case ProfitByDimension::brand: return pair("Profit by brand", "ব্র্যান্ডভিত্তিক মুনাফা");
    case ProfitByDimension::supplier: return pair("Profit by supplier", "সরবরাহকারীভিত্তিক মুনাফা");
    case ProfitByDimension::category: return pair("Profit by category", "ক্যাটাগরিভিত্তিক মুনাফা");
    case ProfitByDimension::generic: return pair("Profit by generic", "জেনেরিকভিত্তিক মুনাফা");
    case ProfitByDimension::dosageForm: return pair("Profit by dosage form", "ডোজ ফর্মভিত্তিক মুনাফা");
    case ProfitByDimension::cashier: return motors ? pair("Profit by salesperson", "সেলসপারসনভিত্তিক মুনাফা") : pair("Profit by cashier", "ক্যাশিয়ারভিত্তিক মুনাফা");
  }
  // Reached just for a value that is none of the cases above, and gives two empty titles.
  return pair("", "");
}

// The base is built before dimension_, so its titles are taken from the parameter; reading the
// member at that point would read it uninitialized. The titles start with the general wording.
ProfitByDimensionScreen::ProfitByDimensionScreen(ProviderContainer &container, Router *router, ProfitByDimension dimension, QWidget *parent)
    : RangeReportPage(container, router, QStringLiteral("profit-by-screen"), titleFor(dimension, false).first, titleFor(dimension, false).second,
                      ReportDatePreset::last30, parent),
      dimension_(dimension) {
  // Corrects the titles when the business turns out to be a motor dealer, and again if that
  // changes while the page is open.
  watch(this, container_, isMotorsProvider, [this](bool motors) {
    const auto [title, titleBn] = titleFor(dimension_, motors);
    setTitle(title, titleBn);
  });
  // Needs dimension_, which the initializer list has set by now.
  watchRange();
}

void ProfitByDimensionScreen::watchRange() {
  // The dimension is part of the request as well as the period, so the grouping is done by the
  // provider and not on this page.
  ProfitByArgs args;
  args.dimension = dimension_;
  args.range = range_;
  follow(profitByReportProvider, args, [this](const ProfitByReport &report) { return dataView(report); });
}

QWidget *ProfitByDimensionScreen::dataView(const ProfitByReport &report) {
  const bool bn = bengali();
  QVBoxLayout *column = nullptr;
  QScrollArea *area = rangeList(column);
  QWidget *inner = column->parentWidget();
  if (report.isEmpty()) {
    // No message is passed, so this panel has no button for ringing up a sale, unlike those of the
    // other two dashboards.
    column->addWidget(pdd::noSalesPanel(bn, QStringLiteral("lightbulb"), std::nullopt, router_, inner));
    column->addStretch(1);
    return area;
  }
  // Units come first here, so the shared revenue, COGS and profit tiles follow in the second to
  // fourth places.
  QList<QWidget *> tiles{new ReportSummaryTile(pdd::tr(bn, "Units", "একক"), localizedInt(report.unitsSold, bn))};
  tiles << pdd::revenueCogsProfitTiles(bn, report.revenuePaisa, report.cogsPaisa, report.profitPaisa);
  column->addWidget(reportTileGrid(tiles, 2, inner));
  if (report.linesWithoutCost > 0) {
    column->addSpacing(12);
    column->addWidget(pdd::noBatchCostNote(bn, inner));
  }
  column->addSpacing(16);
  // A supplier or cashier is someone a sale is assigned to, while the other dimensions describe
  // the product; the wording of the placeholder follows that.
  const bool assigned = dimension_ == ProfitByDimension::supplier || dimension_ == ProfitByDimension::cashier;
  const QString placeholder = assigned ? pdd::tr(bn, "(Unassigned)", "(অনির্ধারিত)") : pdd::tr(bn, "(Unspecified)", "(অনির্দিষ্ট)");
  column->addWidget(pdd::profitRowsCard(report.items.size(), [&](qsizetype i, bool divider, QWidget *card) -> QWidget * {
    const ProfitByRow &row = report.items.at(i);
    const bool unspecified = row.isUnspecified();
    QString title = placeholder;
    if (!unspecified) {
      // A row can be specified and still carry no label; it then gets an empty title instead of
      // reading an empty optional.
      title = row.label.value_or(QString());
      if (dimension_ == ProfitByDimension::dosageForm) {
        const QString mapped = dosageFormLabel(title, bn);
        // The stored form is replaced when a label is found for it. An unknown form keeps its
        // stored text, so the row doesn't lose its title.
        if (!mapped.isEmpty()) title = mapped;
      }
    }
    const QString detail =
        localizedInt(row.unitsSold, bn) + (bn ? QStringLiteral(" একক · রাজস্ব ") : QStringLiteral(" units · rev ")) + reportMoney(row.revenuePaisa, bn);
    // The unspecified flag also mutes the title and sets it in italics, which tells the
    // placeholder from a real group of the same name. This dashboard passes no chips.
    return new pdd::ProfitRowTile(QStringLiteral("profit-by-row-") + row.key, title, unspecified, detail, {}, row.profitPaisa, row.marginPct, bn,
                                  divider, card);
  }, inner));
  column->addStretch(1);
  return area;
}

}  // namespace tavro
