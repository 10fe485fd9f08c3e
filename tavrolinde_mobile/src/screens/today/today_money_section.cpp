/*
 * Builds the landing page's money section from the day's metrics: first what came in, one card for
 * each payment method, then what was spent and what customers owe. todayMoneySection has three
 * outcomes: a skeleton on the first load, no widget when there is nothing to show, or the finished
 * section. The result is a snapshot that watches nothing, so new metrics or another language need
 * a new call. The texts are worked out by the small functions above it, from codes and counts.
 */
#include "tavrolinde_mobile/src/screens/today/today_money_section.h"

#include "tavrolinde_mobile/src/l10n/wire_labels.h"

#include "tavrolinde_mobile/src/widgets/today_parts_p.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/kpi_card.h"
#include "tavrolinde_shared/src/widgets/section_header.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace tavro {

namespace today_money_detail {

KpiCard *card(const QString &key, KpiCard::Setup setup) {
  auto *made = new KpiCard(std::move(setup));
  made->setObjectName(key);
  return made;
}

// English needs three forms, Bengali only two: 0 gives "No entries yet", 1 gives "1 entry" and 3
// gives "3 entries", while in Bengali 1 and 3 share one wording. customersOwing follows the same
// pattern.
QString entriesCount(qint64 count, bool bengali) {
  if (count == 0) return trEnBn(bengali, QStringLiteral("No entries yet"), QStringLiteral("এখনো কোনো খরচ নেই"));
  if (bengali) return localizedInt(count, true) + QStringLiteral("টি খরচ");
  return count == 1 ? QStringLiteral("1 entry") : QString::number(count) + QStringLiteral(" entries");
}

QString customersOwing(qint64 count, bool bengali) {
  if (count == 0) return trEnBn(bengali, QStringLiteral("No dues outstanding"), QStringLiteral("কোনো বকেয়া নেই"));
  if (bengali) return localizedInt(count, true) + QStringLiteral("জন গ্রাহক · সব শাখা");
  return count == 1 ? QStringLiteral("1 customer · all branches") : QString::number(count) + QStringLiteral(" customers · all branches");
}

QWidget *skeleton(QWidget *parent) {
  auto *holder = new QWidget(parent);
  holder->setObjectName(QStringLiteral("today-money-skeleton"));
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 12, 0, 0);
  column->setSpacing(12);
  auto *bar = new QWidget(holder);
  auto *barRow = new QVBoxLayout(bar);
  // Indented by the same side inset as the note in the loaded section, so the placeholder for the
  // heading does not start at the very edge.
  barRow->setContentsMargins(TodayTileGrid::kSideInset, 0, 0, 0);
  barRow->addWidget(new Skeleton(160, 20, 6, bar));
  column->addWidget(bar);
  QList<QWidget *> tiles;
  for (int i = 0; i < 4; ++i) tiles.append(new KpiCardSkeleton);
  column->addWidget(new TodayTileGrid(tiles, holder));
  return holder;
}

}  // namespace today_money_detail

namespace tmsd = today_money_detail;

QString todayMoneyMethodLabel(const QString &code, bool bengali) {
  struct Label {
    const char *code;
    const char *en;
    const char *bn;
  };
  // The codes are matched exactly, in lower case. A code outside this table is not an error: it
  // goes on to wirePaymentMethodLabel.
  static const Label labels[] = {{"cash", "Cash", "ক্যাশ"},   {"bkash", "bKash", "বিকাশ"},
                                 {"nagad", "Nagad", "নগদ"},   {"card", "Card", "কার্ড"},
                                 {"bank", "Bank transfer", "ব্যাংক ট্রান্সফার"}, {"on_account", "On account", "বাকি"}};
  for (const Label &label : labels) {
    if (code == QLatin1String(label.code)) return bengali ? QString::fromUtf8(label.bn) : QString::fromUtf8(label.en);
  }
  return wirePaymentMethodLabel(code, bengali);
}

// An unknown code gets the plain coin, and so does an empty one, which the card for unclassified
// money relies on.
QString todayMoneyMethodIcon(const QString &code) {
  if (code == QLatin1String("cash")) return QStringLiteral("cash-stack");
  if (code == QLatin1String("bkash") || code == QLatin1String("nagad")) return QStringLiteral("phone");
  if (code == QLatin1String("card")) return QStringLiteral("credit-card");
  if (code == QLatin1String("bank")) return QStringLiteral("building");
  if (code == QLatin1String("on_account")) return QStringLiteral("person-vcard");
  return QStringLiteral("cash-coin");
}

// May return nullptr, which the caller has to check before adding it to a layout. Otherwise the
// widget belongs to parent.
QWidget *todayMoneySection(const AsyncValue<TodayMetrics> &metrics, bool bengali, const TodayMoneyActions &actions,
                           QWidget *parent) {
  const bool bn = bengali;
  // Only a load without any value shows the skeleton: metrics that are being read again keep their
  // cards on screen. This test comes before the next one, which would answer a first load with
  // nullptr and leave a hole in the page.
  if (metrics.isLoading() && !metrics.hasValue()) return tmsd::skeleton(parent);
  if (metrics.hasError() || !metrics.hasValue() || !metrics.value().moneyToday) return nullptr;
  // A reference into the metrics argument, good for this call only; the cards are given finished
  // strings and keep no hold on it.
  const MoneyToday &money = *metrics.value().moneyToday;

  auto *section = new QWidget(parent);
  section->setObjectName(QStringLiteral("today-money-section"));
  auto *column = new QVBoxLayout(section);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(0);
  SectionHeader::Setup in;
  in.title = trEnBn(bn, QStringLiteral("Money in today"), QStringLiteral("আজ যা এসেছে"));
  // Tested against 0 and not for being positive, so a day whose total went below zero still shows
  // its amount.
  in.subtitle = money.receivedMinor != 0
                    ? todayMoney(money.receivedMinor, bn) + trEnBn(bn, QStringLiteral(" received"), QStringLiteral(" পাওয়া গেছে"))
                    : trEnBn(bn, QStringLiteral("Nothing yet today"), QStringLiteral("আজ এখনো কিছু আসেনি"));
  auto *inHeader = new SectionHeader(in, section);
  inHeader->setObjectName(QStringLiteral("today-money-header"));
  column->addWidget(inHeader);
  auto *note = new QLabel(trEnBn(bn,
                                 QStringLiteral("Sale payments net of change plus due collections, by method. On-account sales are "
                                                "credit given, not counted."),
                                 QStringLiteral("পদ্ধতি অনুযায়ী বিক্রির পেমেন্ট (ফেরত বাদে) ও বকেয়া আদায়। বাকিতে বিক্রি ধার দেওয়া, "
                                                "গোনা হয়নি।")),
                          section);
  note->setObjectName(QStringLiteral("today-money-note"));
  note->setWordWrap(true);
  note->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(note, ColorToken::fgMuted);
  note->setContentsMargins(TodayTileGrid::kSideInset, 0, TodayTileGrid::kSideInset, 8);
  column->addWidget(note);

  QList<QWidget *> methods;
  // The cards follow the order of money.methods, and a method listed without an amount counts as 0
  // and still gets its card.
  for (const QString &code : money.methods) {
    const qint64 amount = money.amountByMethod.value(code, 0);
    const bool credit = money.isCredit(code);
    KpiCard::Setup setup;
    setup.label = todayMoneyMethodLabel(code, bn);
    setup.value = todayMoney(amount, bn);
    setup.icon = todayMoneyMethodIcon(code);
    // The order of the tests matters. Cash comes first and names its due collections even when
    // they are 0; credit comes before the amount, so money lent is never captioned as received.
    // For the rest the amount decides: a card total of 5000 reads "Received today", one of 0
    // "Nothing yet today".
    if (code == QLatin1String("cash")) {
      setup.caption = trEnBn(bn, QStringLiteral("Incl. "), QStringLiteral("এর মধ্যে ")) + todayMoney(money.dueCollectionsMinor, bn) +
                      trEnBn(bn, QStringLiteral(" due collections"), QStringLiteral(" বকেয়া আদায়"));
    } else if (credit) {
      setup.caption = trEnBn(bn, QStringLiteral("Credit given · not received"), QStringLiteral("ধার দেওয়া · পাওয়া যায়নি"));
    } else if (amount != 0) {
      setup.caption = trEnBn(bn, QStringLiteral("Received today"), QStringLiteral("আজ পাওয়া গেছে"));
    } else {
      setup.caption = trEnBn(bn, QStringLiteral("Nothing yet today"), QStringLiteral("আজ এখনো কিছু আসেনি"));
    }
    if (credit) setup.tone = ColorToken::warning;
    // A credit method is money still owed, so its card leads to the due book, like the "Owed to
    // you" card below; the others lead to the reports.
    setup.action = credit ? actions.openDueBook : actions.openReports;
    // The object name is built from the code and not from the label, so it is the same in both
    // languages: "bkash" gives "today-money-bkash".
    methods.append(tmsd::card(QStringLiteral("today-money-") + code, std::move(setup)));
  }
  // Money that fits none of the listed methods gets a card of its own, so that it does not vanish
  // from the section; at 0 the card is left out.
  if (money.unclassifiedMinor != 0) {
    KpiCard::Setup other;
    other.label = trEnBn(bn, QStringLiteral("Other methods"), QStringLiteral("অন্যান্য পদ্ধতি"));
    other.value = todayMoney(money.unclassifiedMinor, bn);
    other.icon = todayMoneyMethodIcon(QString());
    other.action = actions.openReports;
    methods.append(tmsd::card(QStringLiteral("today-money-unclassified"), std::move(other)));
  }
  auto *methodGrid = new TodayTileGrid(methods, section);
  methodGrid->setObjectName(QStringLiteral("today-money-methods"));
  column->addWidget(methodGrid);

  SectionHeader::Setup out;
  out.title = trEnBn(bn, QStringLiteral("Money out & owed"), QStringLiteral("খরচ ও পাওনা"));
  column->addWidget(new SectionHeader(out, section));
  KpiCard::Setup expenses;
  expenses.label = trEnBn(bn, QStringLiteral("Expenses today"), QStringLiteral("আজকের খরচ"));
  expenses.value = todayMoney(money.expensesMinor, bn);
  expenses.caption = tmsd::entriesCount(money.expenseCount, bn);
  expenses.icon = QStringLiteral("receipt");
  // With nothing spent the card stays neutral. The dues card below does the same, but turns to
  // info instead of warning, as money owed to the shop is not a loss.
  expenses.tone = money.expensesMinor < 1 ? ColorToken::accent : ColorToken::warning;
  expenses.action = actions.openExpenses;
  KpiCard::Setup dues;
  dues.label = trEnBn(bn, QStringLiteral("Owed to you"), QStringLiteral("আপনার পাওনা"));
  dues.value = todayMoney(money.duesOutstandingMinor, bn);
  dues.caption = tmsd::customersOwing(money.customersWithDues, bn);
  dues.icon = QStringLiteral("people");
  dues.tone = money.duesOutstandingMinor < 1 ? ColorToken::accent : ColorToken::info;
  dues.action = actions.openDueBook;
  // Both setups are moved from here and must not be read afterwards. Unlike the method cards,
  // these two are there even at 0, where their captions say that there are no entries or no dues.
  auto *outGrid = new TodayTileGrid({tmsd::card(QStringLiteral("today-money-expenses"), std::move(expenses)),
                                     tmsd::card(QStringLiteral("today-money-dues"), std::move(dues))},
                                    section);
  outGrid->setObjectName(QStringLiteral("today-money-out"));
  column->addWidget(outGrid);
  return section;
}

}  // namespace tavro
