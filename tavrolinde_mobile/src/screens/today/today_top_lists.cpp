/*
 * Builds the two ranking sections of the landing page from one metrics value. Each builder returns
 * a new widget under the given parent, or null when there is nothing to show, in which case the
 * screen hides that section's holder. Sellers become fixed-size cards in a row that scrolls
 * sideways, cashiers full-width rows stacked below each other. The builders keep no state and do
 * not update a widget later: changed data means calling them again.
 */
#include "tavrolinde_mobile/src/screens/today/today_top_lists.h"

#include "tavrolinde_mobile/src/util/strings.h"

#include "tavrolinde_mobile/src/widgets/today_parts_p.h"
#include "tavrolinde_mobile/src/widgets/one_line_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/section_header.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

namespace tavro {

namespace today_top_lists_detail {

// sellerCard and sellerSkeleton take both sizes, and sidewaysRow derives its fixed height from
// kRowHeight, so a taller card needs only this one change.
constexpr int kCardWidth = 200;
constexpr int kRowHeight = 140;

// Zero has its own wording in both languages. Bengali uses one form for all other counts, while
// English splits off the singular: 1 gives "1 transaction", 12 gives "12 transactions".
QString transactions(qint64 count, bool bengali) {
  if (count == 0) return trEnBn(bengali, QStringLiteral("No transactions"), QStringLiteral("কোনো লেনদেন নেই"));
  if (bengali) return localizedInt(count, true) + QStringLiteral("টি লেনদেন");
  return count == 1 ? QStringLiteral("1 transaction") : QString::number(count) + QStringLiteral(" transactions");
}

// Has no wording for zero, as todayCashierLine calls it only for counts above zero.
QString voids(qint64 count, bool bengali) {
  if (bengali) return localizedInt(count, true) + QStringLiteral("টি বাতিল");
  return count == 1 ? QStringLiteral("1 void") : QString::number(count) + QStringLiteral(" voids");
}

// The sideways row: a scroll area of fixed height holding `cards` 12 apart.
QWidget *sidewaysRow(const char *key, const QList<QWidget *> &cards, QWidget *parent) {
  auto *scroll = new QScrollArea(parent);
  scroll->setObjectName(QString::fromLatin1(key));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The strip fills the viewport while the cards fit and keeps its minimum width once they don't,
  // which is when the bar appears. Three cards need 16 + 3 × 200 + 2 × 12 + 16 = 656 pixels.
  scroll->setWidgetResizable(true);
  scroll->viewport()->setAutoFillBackground(false);
  auto *strip = new QWidget(scroll);
  strip->setAutoFillBackground(false);
  auto *row = new QHBoxLayout(strip);
  // The same inset as the tile grid, so the first card lines up with the tiles' left edge.
  row->setContentsMargins(TodayTileGrid::kSideInset, 0, TodayTileGrid::kSideInset, 0);
  row->setSpacing(12);
  // The cards arrive without a parent; adding them to the strip's layout makes them children of
  // the strip, which then owns them.
  for (QWidget *card : cards) row->addWidget(card);
  // Keeps a few cards at the left instead of spreading them over a wide strip.
  row->addStretch(1);
  scroll->setWidget(strip);
  // setWidget turns the strip's fill on: the page's ground shows between the cards instead.
  strip->setAutoFillBackground(false);
  // The scroll bar's height is reserved whether or not it shows. Without it a visible bar would
  // cut into the 140 pixels of the cards, and vertical scrolling has no bar to reveal the rest.
  scroll->setFixedHeight(kRowHeight + scroll->horizontalScrollBar()->sizeHint().height());
  return scroll;
}

QWidget *sellerCard(const TopSeller &seller, bool bengali, bool pharmacy) {
  auto *card = new TonePanel(ColorToken::surface, ColorToken::borderSubtle, 12);
  card->setObjectName(QStringLiteral("today-top-seller-card"));
  card->setFixedSize(kCardWidth, kRowHeight);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(4);
  // Names are the shop's own text: painted as plain text, one line each.
  auto *name = new OneLineLabel(seller.brandName, kitFont(kitTextTheme().titleSmall, 600), ColorToken::fg, card);
  name->setObjectName(QStringLiteral("today-top-seller-name"));
  column->addWidget(name);
  if (pharmacy) {
    auto *generic = new OneLineLabel(seller.genericName, kitFont(kitTextTheme().bodySmall), ColorToken::fgMuted, card);
    generic->setObjectName(QStringLiteral("today-top-seller-generic"));
    // Holds one line of height even for an empty generic name, so the line does not collapse.
    generic->setMinimumHeight(generic->fontMetrics().height());
    column->addWidget(generic);
  }
  // Pushes revenue and units sold to the bottom edge, so they sit at the same height on every card
  // of the row.
  column->addStretch(1);
  auto *revenue = new OneLineLabel(todayMoney(seller.revenueMinor, bengali), kitFont(kitTextTheme().titleMedium, 700), ColorToken::accent, card);
  revenue->setObjectName(QStringLiteral("today-top-seller-revenue"));
  column->addWidget(revenue);
  auto *sold = new OneLineLabel(localizedInt(seller.unitsSold, bengali) + trEnBn(bengali, QStringLiteral(" sold"), QStringLiteral(" বিক্রি")),
                                kitFont(kitTextTheme().bodySmall), ColorToken::fgMuted, card);
  sold->setObjectName(QStringLiteral("today-top-seller-sold"));
  column->addWidget(sold);
  return card;
}

// Shares its size, margins and panel style with sellerCard, so a change to one belongs in the
// other too. The second bar stands for the generic name and is drawn whether or not the shop shows
// generics.
QWidget *sellerSkeleton() {
  auto *card = new TonePanel(ColorToken::surface, ColorToken::borderSubtle, 12);
  card->setObjectName(QStringLiteral("today-top-seller-placeholder"));
  card->setFixedSize(kCardWidth, kRowHeight);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);
  column->addWidget(new Skeleton(140, 14, 4, card));
  column->addWidget(new Skeleton(100, 10, 4, card));
  column->addStretch(1);
  column->addWidget(new Skeleton(90, 16, 4, card));
  column->addWidget(new Skeleton(60, 10, 4, card));
  return card;
}

QWidget *cashierRow(const TopCashier &cashier, bool bengali, QWidget *parent) {
  auto *row = new TonePanel(ColorToken::surface, ColorToken::borderSubtle, 12, parent);
  // Without an id the row stays unnamed; otherwise all such rows would share the bare prefix as
  // their name.
  if (!cashier.cashierUserId.isEmpty()) row->setObjectName(QStringLiteral("today-cashier-") + cashier.cashierUserId);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(14, 10, 14, 10);
  layout->setSpacing(12);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto *name = new OneLineLabel(todayCashierName(cashier, bengali), kitFont(kitTextTheme().titleSmall, 600), ColorToken::fg, row);
  name->setObjectName(QStringLiteral("today-cashier-name"));
  texts->addWidget(name);
  auto *line = new OneLineLabel(todayCashierLine(cashier, bengali), kitFont(kitTextTheme().bodySmall),
                                cashier.voidCount > 0 ? ColorToken::danger : ColorToken::fgMuted, row);
  line->setObjectName(QStringLiteral("today-cashier-line"));
  // Mirrors the colour choice above as a readable property; both test voidCount > 0 and have to
  // change together.
  line->setProperty("tone", cashier.voidCount > 0 ? QStringLiteral("danger") : QStringLiteral("muted"));
  texts->addWidget(line);
  // The stretch gives the spare width to the name and its line, which keeps the revenue at the
  // right edge.
  layout->addLayout(texts, 1);
  auto *revenue = new OneLineLabel(todayMoney(cashier.revenueMinor, bengali), kitFont(kitTextTheme().titleMedium, 700), ColorToken::accent, row);
  revenue->setObjectName(QStringLiteral("today-cashier-revenue"));
  revenue->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  layout->addWidget(revenue, 0, Qt::AlignVCenter);
  return row;
}

}  // namespace today_top_lists_detail

namespace ttld = today_top_lists_detail;

// The void part is left out when there are none: 12 transactions with 1 void read "12 transactions
// ·  1 void", and with 0 voids just "12 transactions".
QString todayCashierLine(const TopCashier &cashier, bool bengali) {
  QString line = ttld::transactions(cashier.transactionCount, bengali);
  if (cashier.voidCount > 0) line += QStringLiteral("  ·  ") + ttld::voids(cashier.voidCount, bengali);
  return line;
}

// A missing name, an empty one and one that trims to nothing all read as the unknown cashier.
QString todayCashierName(const TopCashier &cashier, bool bengali) {
  const QString name = trimText(cashier.cashierName.value_or(QString()));
  return name.isEmpty() ? trEnBn(bengali, QStringLiteral("Unknown cashier"), QStringLiteral("অজানা ক্যাশিয়ার")) : name;
}

// The checks run in order: a first load shows three placeholder cards, an error or a missing value
// gives null, an empty list gives the "no sales" panel, and anything else the cards. A reload that
// still holds a value passes the first check, so the cards stay instead of turning back into
// placeholders.
QWidget *todayTopSellersSection(const AsyncValue<TodayMetrics> &metrics, bool bengali, bool pharmacy, QWidget *parent) {
  if (metrics.isLoading() && !metrics.hasValue()) {
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 16, 0, 0);
    column->addWidget(ttld::sidewaysRow("today-top-sellers-skeleton", {ttld::sellerSkeleton(), ttld::sellerSkeleton(), ttld::sellerSkeleton()},
                                        holder));
    return holder;
  }
  if (metrics.hasError() || !metrics.hasValue()) return nullptr;
  const QList<TopSeller> &sellers = metrics.value().topSellers;
  if (sellers.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("cart3");
    setup.title = trEnBn(bengali, QStringLiteral("No sales yet today"), QStringLiteral("আজ এখনো কোনো বিক্রি হয়নি"));
    setup.message = trEnBn(bengali, QStringLiteral("Sales will appear here once you ring the first transaction."),
                           QStringLiteral("প্রথম বিক্রি হলেই এখানে দেখা যাবে।"));
    auto *empty = new EmptyState(setup, parent);
    empty->setObjectName(QStringLiteral("today-top-sellers-empty"));
    return empty;
  }
  auto *section = new QWidget(parent);
  section->setObjectName(QStringLiteral("today-top-sellers-section"));
  auto *column = new QVBoxLayout(section);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(0);
  SectionHeader::Setup header;
  header.title = trEnBn(bengali, QStringLiteral("Top sellers"), QStringLiteral("সেরা বিক্রি"));
  column->addWidget(new SectionHeader(header, section));
  QList<QWidget *> cards;
  for (const TopSeller &seller : sellers) cards.append(ttld::sellerCard(seller, bengali, pharmacy));
  column->addWidget(ttld::sidewaysRow("today-top-sellers", cards, section));
  return section;
}

// Unlike the sellers, this section has neither a placeholder nor an empty panel: loading without a
// value, an error and an empty list all give null.
QWidget *todayTopCashiersSection(const AsyncValue<TodayMetrics> &metrics, bool bengali, QWidget *parent) {
  if (metrics.hasError() || !metrics.hasValue() || metrics.value().topCashiers.isEmpty()) return nullptr;
  auto *section = new QWidget(parent);
  section->setObjectName(QStringLiteral("today-top-cashiers"));
  auto *column = new QVBoxLayout(section);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(8);
  SectionHeader::Setup header;
  header.title = trEnBn(bengali, QStringLiteral("Top cashiers"), QStringLiteral("সেরা ক্যাশিয়ার"));
  column->addWidget(new SectionHeader(header, section));
  auto *rows = new QVBoxLayout;
  rows->setContentsMargins(TodayTileGrid::kSideInset, 0, TodayTileGrid::kSideInset, 0);
  rows->setSpacing(8);
  // The rows layout has no parent widget until addLayout below, so it cannot adopt the rows yet;
  // each one is given the section as its parent directly.
  for (const TopCashier &cashier : metrics.value().topCashiers) rows->addWidget(ttld::cashierRow(cashier, bengali, section));
  column->addLayout(rows);
  return section;
}

}  // namespace tavro
