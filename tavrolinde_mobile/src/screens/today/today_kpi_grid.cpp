/*
 * Turns the day's metrics into key figure cards in two steps. todayKpiCards makes plain
 * descriptions (texts, icon, tone, trend, tap action) and decides which cards there are;
 * todayKpiGrid then makes the widgets from that list, in its order. The first step creates no
 * widget, so the choice of cards and their texts can be checked without a screen. The skeleton
 * uses the same tile grid while there are no figures to describe.
 */
#include "tavrolinde_mobile/src/screens/today/today_kpi_grid.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/widgets/today_parts_p.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"

#include <cmath>

namespace tavro {

namespace today_kpi_grid_detail {

QString oneDecimal(double value, bool bengali) { return toBengaliDigits(QString::number(value, 'f', 1), bengali); }

}  // namespace today_kpi_grid_detail

namespace tkgd = today_kpi_grid_detail;

KpiTrend todayTrendOf(double changePct) {
  if (changePct > 0) return KpiTrend::up;
  if (changePct < 0) return KpiTrend::down;
  return KpiTrend::flat;
}

QString todayChangeText(double changePct, bool bengali) {
  // A change that is not a number reads as none at all.
  const double change = std::isfinite(changePct) ? changePct : 0.0;
  // Only the plus is added by hand, as a negative number brings its own minus: 12.44 gives
  // "+12.4%", -3.1 gives "-3.1%" and 0 gives "0.0%".
  return (change > 0 ? QStringLiteral("+") : QString()) + tkgd::oneDecimal(change, bengali) + QStringLiteral("%");
}

// 29 days is danger, 30 and 89 are warning, 90 is success; a negative count, a date already past,
// is danger too.
ColorToken todayLicenseTone(qint64 days) {
  if (days < 30) return ColorToken::danger;
  if (days < 90) return ColorToken::warning;
  return ColorToken::success;
}

QList<TodayKpi> todayKpiCards(const TodayMetrics &metrics, const TodayKpiContext &context, const TodayKpiActions &actions) {
  const bool bn = context.bengali;
  const bool redacted = metrics.financialsRedacted;
  const AppLocalizations &texts = lookupAppLocalizations(localeOf(bn ? AppLanguage::bn : AppLanguage::en));
  QList<TodayKpi> cards;

  KpiCard::Setup sales;
  sales.label = trEnBn(bn, QStringLiteral("Sales today"), QStringLiteral("আজকের বিক্রি"));
  // Redaction has to reach each part that could give the figure away: the dashes replace the
  // amount, and the caption, trend, change and tap are left out as well.
  sales.value = redacted ? QStringLiteral("— — —") : todayMoney(metrics.sales.totalMinor, bn);
  if (!redacted) sales.caption = texts.transactionsCount(metrics.sales.transactionCount);
  sales.icon = QStringLiteral("cash-stack");
  sales.trend = redacted ? KpiTrend::flat : todayTrendOf(metrics.sales.changePct);
  // The change is left out only when there are neither sales nor a change. No sales after a day
  // with some still shows its fall, for example "-100.0%".
  if (!redacted && (metrics.sales.transactionCount != 0 || metrics.sales.changePct != 0)) {
    sales.trendLabel = todayChangeText(metrics.sales.changePct, bn);
  }
  if (!redacted) sales.action = actions.openSales;
  sales.semanticLabel = sales.label + QStringLiteral(": ") + sales.value;
  cards.append({QString(), sales});

  // An absent profit drops the card altogether, while a profit of 0 is a figure and keeps it.
  if (metrics.profitTodayMinor) {
    const qint64 profit = *metrics.profitTodayMinor;
    KpiCard::Setup card;
    card.label = trEnBn(bn, QStringLiteral("Profit today"), QStringLiteral("আজকের লাভ"));
    card.value = todayMoney(profit, bn);
    // Keeps the division below from a total of zero or less. The casts come before the division,
    // which in whole numbers would drop the fraction: a profit of 2500 on sales of 10000 gives
    // 0.25 and the caption "25.0% margin".
    if (metrics.sales.totalMinor < 1) {
      card.caption = trEnBn(bn, QStringLiteral("No sales yet"), QStringLiteral("এখনো বিক্রি নেই"));
    } else {
      const double margin = double(profit) / double(metrics.sales.totalMinor) * 100.0;
      card.caption = tkgd::oneDecimal(margin, bn) + trEnBn(bn, QStringLiteral("% margin"), QStringLiteral("% মার্জিন"));
    }
    card.icon = QStringLiteral("graph-up-arrow");
    card.tone = profit < 0 ? ColorToken::danger : ColorToken::success;
    card.semanticLabel = card.label + QStringLiteral(": ") + card.value;
    cards.append({QStringLiteral("today-kpi-profit"), card});
  }

  KpiCard::Setup cash;
  cash.label = trEnBn(bn, QStringLiteral("Cash position"), QStringLiteral("নগদ অবস্থান"));
  // Cash has a redaction flag of its own, so it can be hidden while sales are shown, or the other
  // way round. This card has no tap in either case.
  cash.value = metrics.cashRedacted ? QStringLiteral("— — —") : todayMoney(metrics.cash.totalMinor, bn);
  cash.icon = QStringLiteral("wallet2");
  cash.trend = metrics.cashRedacted ? KpiTrend::flat : todayTrendOf(metrics.cash.changePct);
  if (!metrics.cashRedacted && (metrics.cash.totalMinor != 0 || metrics.cash.changePct != 0)) {
    cash.trendLabel = todayChangeText(metrics.cash.changePct, bn);
  }
  cards.append({QString(), cash});

  KpiCard::Setup low;
  low.label = trEnBn(bn, QStringLiteral("Low stock"), QStringLiteral("কম স্টক"));
  low.value = localizedInt(metrics.lowStockCount, bn);
  low.caption = todayItemsCount(metrics.lowStockCount, bn);
  low.icon = QStringLiteral("box-seam");
  // A count of 0 takes the neutral accent, so that the warning colour is seen only when there is
  // something to act on; the expiry and prescription cards follow the same rule.
  low.tone = metrics.lowStockCount == 0 ? ColorToken::accent : ColorToken::warning;
  low.action = actions.drillLowStock;
  cards.append({QString(), low});

  if (context.hasExpiry) {
    KpiCard::Setup expiring;
    expiring.label = trEnBn(bn, QStringLiteral("Expiring soon"), QStringLiteral("শীঘ্রই মেয়াদ শেষ"));
    expiring.value = localizedInt(metrics.expiringSoonCount, bn);
    expiring.caption = todayItemsCount(metrics.expiringSoonCount, bn);
    expiring.icon = QStringLiteral("calendar-x");
    expiring.tone = metrics.expiringSoonCount == 0 ? ColorToken::accent : ColorToken::danger;
    expiring.action = actions.openExpiring;
    cards.append({QStringLiteral("today-expiring-soon-tile"), expiring});
  }

  if (context.pharmacy) {
    KpiCard::Setup rx;
    rx.label = trEnBn(bn, QStringLiteral("Pending Rx"), QStringLiteral("অপেক্ষমাণ প্রেসক্রিপশন"));
    rx.value = localizedInt(metrics.pendingRx, bn);
    rx.icon = QStringLiteral("file-earmark-text");
    rx.tone = metrics.pendingRx == 0 ? ColorToken::accent : ColorToken::info;
    rx.action = actions.openRx;
    cards.append({QString(), rx});

    // Only a figure the metrics carry: a day count nobody sent is no licence ending today.
    if (metrics.licenseExpiresInDays) {
      const qint64 days = *metrics.licenseExpiresInDays;
      KpiCard::Setup license;
      license.label = trEnBn(bn, QStringLiteral("License expiry"), QStringLiteral("লাইসেন্সের মেয়াদ"));
      license.value = localizedInt(days, bn) + trEnBn(bn, QStringLiteral(" days left"), QStringLiteral(" দিন বাকি"));
      license.icon = QStringLiteral("shield-fill-check");
      license.tone = todayLicenseTone(days);
      license.action = actions.openBranches;
      cards.append({QString(), license});
    }
  }
  return cards;
}

// Each tile gets its index and the full count along with the shared entrance, so the order of the
// list is also the order used for the staggering. Only a card with a key gets an object name.
QWidget *todayKpiGrid(const QList<TodayKpi> &cards, const TodayEntrance *entrance, QWidget *parent) {
  QList<QWidget *> tiles;
  const int count = int(cards.size());
  for (int i = 0; i < count; ++i) {
    auto *card = new KpiCard(cards.at(i).setup);
    if (!cards.at(i).key.isEmpty()) card->setObjectName(cards.at(i).key);
    tiles.append(new TodayStaggeredTile(card, i, count, entrance));
  }
  auto *grid = new TodayTileGrid(tiles, parent);
  grid->setObjectName(QStringLiteral("today-kpi-grid"));
  return grid;
}

QWidget *todayKpiGridSkeleton(QWidget *parent) {
  QList<QWidget *> tiles;
  // Six whatever the context, since the metrics that decide are not there yet; the loaded grid
  // holds from three cards (sales, cash, low stock) to seven.
  for (int i = 0; i < 6; ++i) tiles.append(new KpiCardSkeleton);
  auto *grid = new TodayTileGrid(tiles, parent);
  grid->setObjectName(QStringLiteral("today-kpi-skeleton"));
  return grid;
}

}  // namespace tavro
