/*
 * Builds two report pages, one on sales staff with branch shrinkage and one on suspicious
 * activity, from reports that providers deliver for the page's date range. Each constructor calls
 * watchRange, which gives follow a callback, and the callback has dataView turn a report into a
 * scrollable column of tiles, cards and notes. Language and wording are read while dataView runs,
 * so a change in them needs a newly built view. The alert tiles take their texts from the second
 * page's static functions and paint their own frame.
 */
#include "tavrolinde_mobile/src/screens/reports/analytics/staff_dashboards_p.h"

#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/section_header.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace tavro {

namespace staff_dashboards_detail {

// Both texts are decoded as UTF-8, since the Bengali literals are multi-byte. The screens call it
// as sdd::tr because inside a Q_OBJECT class a bare tr would find QObject::tr first.
QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// One signal: a tinted alert box, the rule's label and the detail line.
class SignalTile final : public QWidget {
 public:
  SignalTile(const TheftSignal &signal, int index, bool bn, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("theft-signal-") + QString::number(index));
    // Exact, case-sensitive match: any other severity, "info" included, gets the warning colours.
    const bool critical = signal.severity == QLatin1String("critical");
    setProperty("critical", critical);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(12);
    auto *box = new QLabel(this);
    box->setObjectName(QStringLiteral("theft-signal-icon"));
    box->setFixedSize(32, 32);
    box->setAlignment(Qt::AlignCenter);
    const ColorToken fore = critical ? ColorToken::danger : ColorToken::warning;
    const ColorToken back = critical ? ColorToken::dangerSubtle : ColorToken::warningSubtle;
    box->setProperty("tone", int(fore));
    box->setPixmap(themedIcon(QStringLiteral("exclamation-triangle"), fore, box).pixmap(18, 18));
    // The token is captured by value, since the local variable is gone once the constructor
    // returns and the lambda may run after that.
    bindStyleSheet(box, [back](const ViraroziColors &colors) {
      return QStringLiteral("QLabel { background: %1; border-radius: 8px; }").arg(cssColor(colors, back));
    });
    line->addWidget(box, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *label = reportsLabel(TheftSignalsScreen::ruleLabel(signal.rule, bn), kitTextTheme().bodyLarge, ColorToken::fg, this, QFont::DemiBold);
    label->setObjectName(QStringLiteral("theft-signal-label"));
    texts->addWidget(label);
    const QString detail = TheftSignalsScreen::signalDetail(signal, bn);
    // A signal with no actor, amount, seconds or value gives an empty detail; no label is made
    // then, so the tile has no blank second line.
    if (!detail.isEmpty()) {
      QLabel *detailLabel = reportNote(detail, ColorToken::fgMuted, this);
      detailLabel->setObjectName(QStringLiteral("theft-signal-detail"));
      texts->addWidget(detailLabel);
    }
    line->addLayout(texts, 1);
    // paintEvent looks its colours up on every call and keeps none, so a repaint is enough to
    // bring the frame to the new theme.
    repaintOnThemeChange(this);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainterPath path;
    // The half-pixel inset keeps the one-pixel border inside the widget and sharp: at width 100
    // the path runs from 0.5 to 99.5, so the stroke covers 0 to 1 and 99 to 100. Without it, half
    // of the stroke would be clipped at each edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(path, colors.get(ColorToken::surface));
    painter.setPen(QPen(colors.get(ColorToken::border), 1));
    painter.drawPath(path);
  }
};

}  // namespace staff_dashboards_detail

namespace sdd = staff_dashboards_detail;

// --- Cashier performance ----------------------------------------------------------------------------------

CashierPerformanceScreen::CashierPerformanceScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : RangeReportPage(container, router, QStringLiteral("cashier-performance-screen"), QStringLiteral("Cashier performance"),
                      QString::fromUtf8("ক্যাশিয়ার পারফরম্যান্স"), ReportDatePreset::last7, parent) {
  watch(this, container_, isMotorsProvider, [this](bool motors) {
    // Compared before motors_ is overwritten; after the assignment the two would always be equal
    // and the view would never be rebuilt from here.
    const bool changed = motors != motors_;
    motors_ = motors;
    if (motors) {
      setTitle(QStringLiteral("Sales team performance"), QString::fromUtf8("সেলস টিম পারফরম্যান্স"));
    } else {
      setTitle(QStringLiteral("Cashier performance"), QString::fromUtf8("ক্যাশিয়ার পারফরম্যান্স"));
    }
    // The wording of the data view follows too.
    if (changed) watchRange();
  });
  // Called from this constructor because a virtual call made in the constructor of RangeReportPage
  // would not reach this class's override.
  watchRange();
}

// Expects a fraction, not a percentage: the scaling by 100 happens here, so passing 12.5 would
// print as 1250 percent.
QString CashierPerformanceScreen::pct(double fraction, bool bn) {
  QString text = reportPercent(fraction * 100.0);
  return toBengaliDigits(text, bn);
}

void CashierPerformanceScreen::watchRange() {
  follow(cashierPerformanceReportProvider, range_, [this](const CashierPerformanceReport &report) { return dataView(report); });
}

QWidget *CashierPerformanceScreen::dataView(const CashierPerformanceReport &report) {
  const bool bn = bengali();
  QVBoxLayout *column = nullptr;
  // rangeList sets column through its argument, so it must run before column is used. The layout's
  // parent widget then serves as the parent for the content made below.
  QScrollArea *area = rangeList(column);
  QWidget *inner = column->parentWidget();
  const auto money = [bn](qint64 paisa) { return reportMoney(paisa, bn); };
  // An empty report ends here with the panel alone: no tiles, no cards and no closing note.
  if (report.isEmpty()) {
    column->addWidget(reportEmptyPanel({QStringLiteral("people"),
                                        bn ? QString::fromUtf8("এই সময়ে কোনো কার্যকলাপ নেই")
                                           : (motors_ ? QStringLiteral("No sales activity in this period") : QStringLiteral("No cashier activity in this period"))},
                                       inner));
    column->addStretch(1);
    return area;
  }
  const std::optional<qint64> average = report.teamAvgTicketPaisa();
  const qint64 voids = report.totalVoidCount();
  auto *revenue = new ReportSummaryTile(sdd::tr(bn, "Team revenue", "দলের রাজস্ব"), money(report.totalRevenuePaisa()), ColorToken::success);
  auto *sales = new ReportSummaryTile(sdd::tr(bn, "Sales", "বিক্রয়"), localizedInt(report.totalSalesCount(), bn));
  // The average is optional; when the report has none, a dash is shown instead of an amount that
  // could be read as a real zero.
  auto *avg = new ReportSummaryTile(sdd::tr(bn, "Avg ticket", "গড় বিল"), average ? money(*average) : QStringLiteral("—"));
  avg->setObjectName(QStringLiteral("cashier-tile-avg"));
  auto *voidTile = new ReportSummaryTile(sdd::tr(bn, "Voids", "বাতিল"), localizedInt(voids, bn),
                                         voids >= 1 ? std::optional<ColorToken>(ColorToken::warning) : std::nullopt);
  voidTile->setObjectName(QStringLiteral("cashier-tile-voids"));
  sales->setObjectName(QStringLiteral("cashier-tile-sales"));
  column->addWidget(reportTileGrid({revenue, sales, avg, voidTile}, 2, inner));
  column->addSpacing(16);
  QList<ReportCardRow> cashiers;
  for (const CashierRow &cashier : report.cashiers) {
    ReportListRowSetup setup;
    setup.title = reportNameOr(cashier.cashierName, cashier.cashierUserId);
    // With 40 sales, 5 voids and a rate of 0.125 the English line reads "40 sales · 5 voids
    // (12.5%)". The rate is taken from the report, not computed from the two counts.
    setup.subtitle = localizedInt(cashier.salesCount, bn) + (bn ? QStringLiteral(" বিক্রয় · ") : QStringLiteral(" sales · ")) +
                     localizedInt(cashier.voidCount, bn) + (bn ? QStringLiteral(" বাতিল (") : QStringLiteral(" voids (")) + pct(cashier.voidRate, bn) +
                     QLatin1Char(')');
    setup.value = money(cashier.totalRevenuePaisa);
    // The limit itself is not marked: a rate of 0.1 keeps the default tone, 0.12 turns the row's
    // tone to danger.
    if (cashier.voidRate > 0.1) setup.tone = ColorToken::danger;
    setup.valueCaption = (bn ? QStringLiteral("গড় ") : QStringLiteral("avg ")) + money(cashier.avgTicketPaisa);
    // The row is keyed by user id, not by name, so two cashiers with the same name still get
    // different keys.
    cashiers << ReportCardRow{QStringLiteral("cashier-row-") + cashier.cashierUserId, setup};
  }
  column->addWidget(reportRowsCard(QStringLiteral("cashier-card"), cashiers, inner));
  // Without branch rows the heading is left out together with the card.
  if (!report.branchShrinkage.isEmpty()) {
    SectionHeader::Setup header;
    header.title = sdd::tr(bn, "Branch shrinkage", "শাখার ঘাটতি");
    header.insets = QMargins(0, 16, 0, 8);
    column->addWidget(new SectionHeader(header, inner));
    QList<ReportCardRow> shrinkage;
    for (const ShrinkageRow &branch : report.branchShrinkage) {
      ReportListRowSetup setup;
      setup.title = reportNameOr(branch.branchName, branch.branchId);
      setup.subtitle = localizedInt(branch.stockTakesFinalized, bn) + (bn ? QStringLiteral(" গণনা · ") : QStringLiteral(" stock-takes · ")) +
                       localizedInt(branch.negativeVarianceUnits, bn) + (bn ? QStringLiteral(" একক ঘাটতি") : QStringLiteral(" units short"));
      setup.value = money(branch.shrinkageCostPaisa);
      // Every branch listed gets the danger tone, whatever its cost; there is no threshold as
      // there is for cashiers.
      setup.tone = ColorToken::danger;
      shrinkage << ReportCardRow{QStringLiteral("shrinkage-row-") + branch.branchId, setup};
    }
    column->addWidget(reportRowsCard(QStringLiteral("shrinkage-card"), shrinkage, inner));
  }
  column->addSpacing(16);
  column->addWidget(reportNote(
      motors_ ? sdd::tr(bn, "Shrinkage is per-branch — it cannot be attributed to one salesperson. Void rate is a behavioral indicator.",
                        "ঘাটতি শাখাভিত্তিক — নির্দিষ্ট সেলসপারসনের সাথে যুক্ত করা যায় না। বাতিল হার একটি আচরণগত সূচক।")
              : sdd::tr(bn, "Shrinkage is per-branch — it cannot be attributed to one cashier. Void rate is a behavioral indicator.",
                        "ঘাটতি শাখাভিত্তিক — নির্দিষ্ট ক্যাশিয়ারের সাথে যুক্ত করা যায় না। বাতিল হার একটি আচরণগত সূচক।"),
      ColorToken::fgMuted, QStringLiteral("cashier-note"), inner));
  column->addStretch(1);
  return area;
}

// --- Theft signals ----------------------------------------------------------------------------------------

TheftSignalsScreen::TheftSignalsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : RangeReportPage(container, router, QStringLiteral("theft-signals-screen"), QStringLiteral("Theft signals"), QString::fromUtf8("চুরির সংকেত"),
                      ReportDatePreset::last30, parent) {
  watchRange();
}

// Searches a small fixed table for an exact match of the code. A new rule needs a row here to get
// a label in either language; until then its code is what the tile shows.
QString TheftSignalsScreen::ruleLabel(const QString &rule, bool bn) {
  static const struct {
    const char *rule, *en, *bn;
  } labels[] = {{"VOID_RATE_OUTLIER", "High void rate", "উচ্চ বাতিল হার"},
                {"REFUND_RATE_OUTLIER", "High refund rate", "উচ্চ ফেরত হার"},
                {"CASH_REFUND_CONCENTRATION", "Cash-heavy refunds", "নগদ-কেন্দ্রিক ফেরত"},
                {"FAST_REFUND", "Refund right after sale", "বিক্রয়ের পরপরই ফেরত"},
                {"OVERRIDE_FREQUENCY", "Frequent manager overrides", "ঘন ঘন ম্যানেজার ওভাররাইড"}};
  for (const auto &label : labels) {
    if (rule == QLatin1String(label.rule)) return QString::fromUtf8(bn ? label.bn : label.en);
  }
  return rule;
}

QString TheftSignalsScreen::signalDetail(const TheftSignal &signal, bool bn) {
  QStringList parts;
  if (signal.actorName && !signal.actorName->isEmpty()) parts << *signal.actorName;
  // An amount of zero or less is left out, just like a missing one.
  if (signal.detailPaisa && *signal.detailPaisa > 0) parts << reportMoney(*signal.detailPaisa, bn);
  // Tests presence, not size, so 0 seconds still gives "0s after sale". When the seconds are
  // there, the value is not shown at all.
  if (signal.secondsAfterSale) {
    parts << (bn ? localizedInt(*signal.secondsAfterSale, true) + QStringLiteral(" সেকেন্ড পরে") : QString::number(*signal.secondsAfterSale) + QStringLiteral("s after sale"));
  } else if (signal.value && std::isfinite(*signal.value)) {
    const QString number = QString::number(*signal.value, 'f', 2);
    parts << (bn ? QStringLiteral("মান ") + toBengaliDigits(number, true) : QStringLiteral("value ") + number);
  }
  return parts.join(QStringLiteral(" · "));
}

void TheftSignalsScreen::watchRange() {
  follow(theftSignalsReportProvider, range_, [this](const TheftSignalsReport &report) { return dataView(report); });
}

QWidget *TheftSignalsScreen::dataView(const TheftSignalsReport &report) {
  const bool bn = bengali();
  QVBoxLayout *column = nullptr;
  QScrollArea *area = rangeList(column);
  QWidget *inner = column->parentWidget();
  if (report.isEmpty()) {
    column->addWidget(reportEmptyPanel({QStringLiteral("shield-check"), sdd::tr(bn, "No out-of-pattern activity detected", "কোনো অস্বাভাবিক কার্যকলাপ পাওয়া যায়নি")}, inner));
  } else {
    const qint64 critical = report.criticalCount(), warning = report.warningCount(), info = report.infoCount();
    // The danger tone appears from the first critical signal; at zero the tile keeps its default
    // look, so a quiet period raises no alarm colour.
    auto *criticalTile = new ReportSummaryTile(sdd::tr(bn, "Critical", "গুরুতর"), localizedInt(critical, bn),
                                               critical >= 1 ? std::optional<ColorToken>(ColorToken::danger) : std::nullopt);
    criticalTile->setObjectName(QStringLiteral("theft-tile-critical"));
    auto *warningTile = new ReportSummaryTile(sdd::tr(bn, "Warning", "সতর্কতা"), localizedInt(warning, bn),
                                              warning >= 1 ? std::optional<ColorToken>(ColorToken::warning) : std::nullopt);
    warningTile->setObjectName(QStringLiteral("theft-tile-warning"));
    auto *infoTile = new ReportSummaryTile(sdd::tr(bn, "Info", "তথ্য"), localizedInt(info, bn));
    infoTile->setObjectName(QStringLiteral("theft-tile-info"));
    column->addWidget(reportTileGrid({criticalTile, warningTile, infoTile}, 3, inner));
    column->addSpacing(16);
    for (int i = 0; i < report.theftSignals.size(); ++i) {
      // The gap goes before each tile but the first, which already has the 16 pixels under the
      // grid above it.
      if (i > 0) column->addSpacing(8);
      // The position in the report becomes part of the tile's object name, counted from 0: the
      // first is "theft-signal-0". The names therefore follow the report's order, not the signal's
      // identity.
      column->addWidget(new sdd::SignalTile(report.theftSignals.at(i), i, bn, inner));
    }
  }
  // Stands outside the branches above, so the note depends on the report's flag alone and not on
  // the number of tiles.
  if (report.fastRefundTruncated) {
    column->addSpacing(12);
    QLabel *note = reportNote(sdd::tr(bn, "Showing the 100 most-suspicious fast refunds.", "সবচেয়ে সন্দেহজনক ১০০টি দ্রুত-ফেরত দেখানো হচ্ছে।"), ColorToken::fgMuted, inner);
    note->setObjectName(QStringLiteral("theft-truncated-note"));
    column->addWidget(note);
  }
  // The stretch takes the spare height, so a short list stays at the top instead of being spread
  // over the page.
  column->addStretch(1);
  return area;
}

}  // namespace tavro
