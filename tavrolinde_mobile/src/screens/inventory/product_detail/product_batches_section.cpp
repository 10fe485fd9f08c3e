/*
 * Builds the batch list of the product page and works out the cost and margin figures shown in it.
 * A change in the running promotions can give a new selling price; the section keeps that price
 * and rebuilds its heading, cost summary and tiles from it. Tiles made later, while scrolling,
 * reuse the price and permission kept by that rebuild, so one list agrees with itself. A tile does
 * not redraw its own flags: after a successful change it invalidates the product's provider and
 * relies on new tiles. Amounts are whole minor units throughout, and a cost below 1 counts as not
 * recorded.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_batches_section_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_batches_section_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/pos/promotions.h"
#include "tavrolinde_mobile/src/pos/batch_eligibility.h"
#include "tavrolinde_mobile/src/pos/grn_pack_math.h"
#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pos_money.h"
#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_detail_parts_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/batch_actions.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/product_promotions.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/int_math.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/accessible_heading.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Takes minor units; the language only picks the locale of the formatted text. The margin row
// passes a magnitude here, because its words carry the sign.
QString lotMoney(qint64 minor, bool bengali) {
  MoneyFormatOptions options;
  options.locale = bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(minor).format(options);
}

// Both templates need a %1, which is filled with the count in the digits of the chosen language.
QString batchesCount(const QString &en, const QString &bn, bool bengali, qint64 count) {
  return trEnBn(bengali, en, bn).arg(localizedInt(count, bengali));
}

// What a lot holds at its cost: a weighed lot's thousandths at its cost per kilogram or litre.
qint64 lotStockValueMinor(const Batch &batch, bool weighed) {
  // 1500 thousandths at a cost of 20000 per kilogram come to 30000. A lot sold by the unit that
  // has no value to give counts as 0.
  return weighed ? weightLineNetMinor(batch.stockQty, batch.costMinor) : batch.lotValueMinor().value_or(0);
}

// "Bought at …/unit · … in this lot" and the margin row. `packWord` names the sellable pack whose price the
// margin is set against when it holds more than one base unit ("strip"); none for a product sold by the unit.
QWidget *lotCostLine(const Batch &batch, qint64 effectivePrice, bool weighed, qint64 piecesPerPack,
                     const std::optional<QString> &packWord, bool bengali, QWidget *parent) {
  auto *line = new QWidget(parent);
  line->setObjectName(QStringLiteral("batch-cost-line"));
  auto *column = new QVBoxLayout(line);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  // Without a cost there is neither a lot value nor a margin to work out, so the hint replaces the
  // whole line.
  if (batch.costMinor < 1) {
    QLabel *missing = detailText(trEnBn(bengali, QStringLiteral("Purchase cost not recorded — add it from Adjust stock"),
                                        QStringLiteral("ক্রয়মূল্য লেখা নেই — স্টক সমন্বয় থেকে যোগ করুন")),
                                 kitTextTheme().bodySmall, ColorToken::fgMuted, line);
    missing->setObjectName(QStringLiteral("batch-cost-missing"));
    missing->setWordWrap(true);
    column->addWidget(missing);
    return line;
  }
  const QString perWhat = packWord ? *packWord : trEnBn(bengali, QStringLiteral("unit"), QStringLiteral("একক"));
  QStringList parts{trEnBn(bengali, QStringLiteral("Bought at %1/unit"), QStringLiteral("কেনা %1/একক")).arg(lotMoney(batch.costMinor, bengali))};
  // Cost is per base unit while the price is per pack, so the pack size has to go in as well; it
  // is 1 for goods sold by the unit or by weight.
  const std::optional<PackMargin> margin = packMarginAt(batch.costMinor, piecesPerPack, effectivePrice);
  // The pack's cost is added only when a pack word exists. At 70 a piece and 10 pieces to a strip,
  // the line shows the unit cost of 70 and then 700 per strip.
  if (packWord) {
    parts.append(QStringLiteral("%1/%2").arg(lotMoney(mulMinor(batch.costMinor, piecesPerPack), bengali), perWhat));
  }
  // A sold-out lot still shows its cost and margin, but no stock value.
  if (batch.stockQty > 0) {
    parts.append(trEnBn(bengali, QStringLiteral("%1 in this lot"), QStringLiteral("এই লটে %1")).arg(lotMoney(lotStockValueMinor(batch, weighed), bengali)));
  }
  QLabel *bought = detailText(parts.join(QStringLiteral(" · ")), kitTextTheme().bodySmall, ColorToken::fgMuted, line);
  bought->setWordWrap(true);
  column->addWidget(bought);
  // There is no margin when the selling price is below 1, and the row is then left out.
  if (margin) {
    // The sign is dropped because the wording and the colour tell profit from loss. Breaking even
    // counts as a profit of zero.
    const QString amount = lotMoney(std::abs(margin->marginMinor), bengali);
    const bool profit = margin->marginMinor >= 0;
    const QString text = profit ? trEnBn(bengali, QStringLiteral("%1/%3 profit (%2%)"), QStringLiteral("%1/%3 লাভ (%2%)"))
                                : trEnBn(bengali, QStringLiteral("%1/%3 LOSS (%2%)"), QStringLiteral("%1/%3 লোকসান (%2%)"));
    // All three values go in through one arg call, so they are matched by number: %1 is the
    // amount, %2 the percentage and %3 the unit or pack word. A translation may reorder them
    // freely.
    QLabel *row = detailText(text.arg(amount, tenthsPercentText(margin->marginTenths, bengali), perWhat), kitTextTheme().bodySmall,
                             profit ? ColorToken::successStrong : ColorToken::dangerStrong, line, QFont::DemiBold);
    row->setObjectName(QStringLiteral("batch-margin"));
    column->addWidget(row);
  }
  return line;
}

// The word of a product's sellable pack when it holds more than one base unit: its hierarchy's pack level,
// else "pack"; none for a product priced per base unit (or per kilogram or litre).
std::optional<QString> batchSectionPackWord(const Product &product, qint64 piecesPerPack, bool bengali) {
  if (piecesPerPack <= 1) return std::nullopt;
  const QString unit = declaredPackUom(product.uomHierarchyJson, product.packSize).value_or(QStringLiteral("pack"));
  return uomWordLocalized(unit, bengali);
}

// Base units covered by the product's price. Weighed goods return 1 because their price and their
// cost are both per kilogram or litre. The tiles and the summary both take the factor from here,
// which keeps their margins on the same footing.
qint64 batchSectionPiecesPerPack(const Product &product) {
  if (product.isWeightSold()) return 1;
  return sellablePackFactor(product.uom, product.form, product.packSize, product.uomHierarchyJson);
}

// The object name goes on the figure and not on the box around it, so a lookup by that name finds
// the label holding the value.
QWidget *costStat(const QString &label, const QString &value, const QString &key, ColorToken tone, QWidget *parent) {
  auto *stat = new QWidget(parent);
  auto *column = new QVBoxLayout(stat);
  column->setContentsMargins(0, 0, 12, 0);
  column->setSpacing(1);
  column->addWidget(detailText(label, kitTextTheme().labelSmall, ColorToken::fgMuted, stat));
  QLabel *figure = detailText(value, kitTextTheme().titleSmall, tone, stat, QFont::DemiBold);
  figure->setObjectName(key);
  column->addWidget(figure);
  return stat;
}

// Only lays out figures already worked out by summarizeBatchCosts. A figure that is none is shown
// as a dash, which keeps it apart from a real zero.
QWidget *costSummaryBox(const BatchCostSummary &summary, bool bengali, QWidget *parent) {
  auto *body = new QWidget(parent);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(detailText(trEnBn(bengali, QStringLiteral("Purchase cost & margin"), QStringLiteral("ক্রয়মূল্য ও মার্জিন")),
                               kitTextTheme().titleSmall, ColorToken::fg, body, QFont::DemiBold));
  auto *stats = new DetailWrapRow(10, body);
  const QString dash = QStringLiteral("—");
  stats->add(costStat(trEnBn(bengali, QStringLiteral("Stock value at cost"), QStringLiteral("ক্রয়মূল্যে স্টকের মূল্য")),
                      lotMoney(summary.stockValueMinor, bengali), QStringLiteral("batch-cost-stat-value"), ColorToken::fg, stats));
  stats->add(costStat(trEnBn(bengali, QStringLiteral("Average unit cost"), QStringLiteral("গড় একক মূল্য")),
                      summary.averageCostMinor ? lotMoney(*summary.averageCostMinor, bengali) : dash,
                      QStringLiteral("batch-cost-stat-avg"), ColorToken::fg, stats));
  QString range = dash;
  // isMixed is true only when both ends of the range are set and differ, so both can be read here.
  // When every costed lot has the same cost, the next branch shows that single amount.
  if (summary.isMixed()) {
    range = lotMoney(*summary.lowestCostMinor, bengali) + QStringLiteral(" – ") + lotMoney(*summary.highestCostMinor, bengali);
  } else if (summary.lowestCostMinor) {
    range = lotMoney(*summary.lowestCostMinor, bengali);
  }
  stats->add(costStat(trEnBn(bengali, QStringLiteral("Cost per unit"), QStringLiteral("প্রতি এককের মূল্য")), range,
                      QStringLiteral("batch-cost-stat-range"), ColorToken::fg, stats));
  QString margin = dash;
  ColorToken marginTone = ColorToken::fg;
  if (summary.marginTenths) {
    // tenthsPercentText drops the sign, so a loss gets its minus back here: -45 becomes "-4.5%".
    margin = (*summary.marginTenths < 0 ? QStringLiteral("-") : QString()) + tenthsPercentText(*summary.marginTenths, bengali) + QChar(u'%');
    marginTone = *summary.marginTenths >= 0 ? ColorToken::successStrong : ColorToken::dangerStrong;
  }
  stats->add(costStat(trEnBn(bengali, QStringLiteral("Margin"), QStringLiteral("মার্জিন")), margin,
                      QStringLiteral("batch-cost-stat-margin"), marginTone, stats));
  column->addWidget(stats);
  if (summary.isMixed()) {
    QLabel *note = detailText(trEnBn(bengali,
                                     QStringLiteral("You bought these lots at different prices, so your profit per unit depends on which lot "
                                                    "sells. The counter sells the earliest expiry first."),
                                     QStringLiteral("আপনি এই লটগুলো ভিন্ন দামে কিনেছেন, তাই কোন লট বিক্রি হয় তার ওপর প্রতি এককের লাভ নির্ভর "
                                                    "করে। কাউন্টার আগে মেয়াদ শেষ হবে এমনটি আগে বিক্রি করে।")),
                              kitTextTheme().bodySmall, ColorToken::fgMuted, body);
    note->setObjectName(QStringLiteral("batch-cost-mixed-note"));
    note->setWordWrap(true);
    column->addWidget(note);
  }
  // With 30 costed and 20 uncosted units the note reads "30 of 50". It tells the reader that the
  // average and the margin leave part of the stock out.
  if (summary.uncostedUnits > 0) {
    QLabel *note = detailText(trEnBn(bengali,
                                     QStringLiteral("These figures cover %1 of %2 units — the rest were received without a purchase cost."),
                                     QStringLiteral("এই হিসাব %2টির মধ্যে %1টি এককের — বাকিগুলো ক্রয়মূল্য ছাড়া গ্রহণ করা হয়েছে।"))
                                  .arg(localizedInt(summary.costedUnits, bengali),
                                       localizedInt(summary.costedUnits + summary.uncostedUnits, bengali)),
                              kitTextTheme().bodySmall, ColorToken::fgMuted, body);
    note->setObjectName(QStringLiteral("batch-cost-coverage-note"));
    note->setWordWrap(true);
    column->addWidget(note);
  }
  QWidget *box = detailCard(body, parent, true);
  box->setObjectName(QStringLiteral("batch-cost-summary"));
  return box;
}

}  // namespace

// A cost of 70, 10 pieces and a pack price of 1000 give a pack cost of 700, a margin of 300 and
// 300 tenths, shown as 30.0%. The percentage is of the price, not of the cost.
std::optional<PackMargin> packMarginAt(qint64 unitCostMinor, qint64 piecesPerPack, qint64 packPriceMinor) {
  // A cost below 1 means none was recorded, and treating it as free stock would show the whole
  // price as profit. The price is the divisor of the percentage, so it must be at least 1.
  if (unitCostMinor < 1 || packPriceMinor < 1) return std::nullopt;
  PackMargin margin;
  // A pack factor of zero or less is taken as 1, so the pack never costs less than one piece.
  margin.packCostMinor = mulMinor(unitCostMinor, std::max<qint64>(1, piecesPerPack));
  margin.marginMinor = subMinor(packPriceMinor, margin.packCostMinor);
  margin.marginTenths = percentTenths(margin.marginMinor, packPriceMinor);
  return margin;
}

// One pass gathers totals and the lowest and highest cost; the average and the margin are then
// derived from the totals. Lots therefore weigh in by quantity: 10 units at 50 and 30 units at 70
// average 65, not 60.
BatchCostSummary summarizeBatchCosts(const QList<Batch> &batches, qint64 effectivePriceMinor, const QDateTime &now, bool weighed,
                                     qint64 piecesPerPack) {
  BatchCostSummary summary;
  for (const Batch &batch : batches) {
    // Lots that are empty, recalled, samples or expired are left out of every figure, including
    // the uncosted count.
    if (batch.stockQty < 1 || batch.isRecalled || batch.isSample || isExpiredAt(batch, now)) continue;
    // Uncosted units are counted apart. Adding them to the costed units at a cost of zero would
    // pull the average down and inflate the margin.
    if (batch.costMinor < 1) {
      summary.uncostedUnits += batch.stockQty;
      continue;
    }
    summary.costedUnits += batch.stockQty;
    summary.stockValueMinor += lotStockValueMinor(batch, weighed);
    // The first costed lot seeds both ends through value_or, so the range starts from a real cost
    // and not from zero.
    summary.lowestCostMinor = std::min(summary.lowestCostMinor.value_or(batch.costMinor), batch.costMinor);
    summary.highestCostMinor = std::max(summary.highestCostMinor.value_or(batch.costMinor), batch.costMinor);
  }
  // Guards the division, since all sellable lots may lack a cost. For weighed goods the factor
  // 1000 turns thousandths back into a kilogram or litre: 2500 thousandths worth 50000 average
  // 20000.
  if (summary.costedUnits > 0) {
    // Per kilogram or litre for weighed lots, whose units are thousandths.
    summary.averageCostMinor = weighed ? mulDiv(summary.stockValueMinor, 1000, summary.costedUnits, RoundingMode::halfAwayFromZero)
                                       : divRounded(summary.stockValueMinor, summary.costedUnits, RoundingMode::halfAwayFromZero);
  }
  // An average that rounds below 1, or a missing price, leaves the margin as none, and the box
  // shows a dash.
  if (summary.averageCostMinor && *summary.averageCostMinor >= 1 && effectivePriceMinor >= 1) {
    // The average pack is worked from the stock value, not from the rounded average piece: 10 pieces at an
    // average of Tk 0.695 cost Tk 6.95, not Tk 7.00.
    const qint64 pieces = weighed ? 1 : std::max<qint64>(1, piecesPerPack);
    // Weighed goods use the average directly, because it is already per kilogram or litre, the
    // same measure as the price.
    const std::optional<qint64> packCost =
        weighed ? summary.averageCostMinor
                : mulDiv(summary.stockValueMinor, pieces, summary.costedUnits, RoundingMode::halfAwayFromZero);
    if (packCost) {
      // A pack cost of 695 at a price of 1000 gives 305 tenths, or 30.5%. A pack cost of 1200
      // gives -200, so the sign is kept for the caller.
      summary.marginTenths = mulDiv(effectivePriceMinor - *packCost, 1000, effectivePriceMinor, RoundingMode::halfAwayFromZero);
    }
  }
  return summary;
}

// The magnitude is taken first because the remainder of a negative number is negative too: -45
// would otherwise come out as "-4.-5" instead of "4.5". Callers add the sign or a word for it.
QString tenthsPercentText(qint64 tenths, bool bengali) {
  const qint64 magnitude = std::abs(tenths);
  return toBengaliDigits(QStringLiteral("%1.%2").arg(magnitude / 10).arg(magnitude % 10), bengali);
}

// The texts, badges and button actions are fixed from the batch as it is passed in, so a changed
// batch needs a new tile.
ProductBatchTile::ProductBatchTile(ProviderContainer &container, const Batch &batch, bool canViewCosts,
                                   qint64 effectivePriceMinor, const Product &product, bool notPharmacy,
                                   bool showExpiry, const std::optional<QString> &weighedUnit, QWidget *parent)
    : TonePanel(ColorToken::surface, ColorToken::border, 10, parent), container_(container), batch_(batch), productId_(product.id) {
  const qint64 piecesPerPack = batchSectionPiecesPerPack(product);
  setObjectName(QStringLiteral("batch-tile-") + batch.id);
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(4);
  auto *head = new QHBoxLayout;
  QLabel *number = detailText(trEnBn(bn, QStringLiteral("Batch %1"), QStringLiteral("ব্যাচ %1")).arg(batch.batchNo),
                              kitTextTheme().titleSmall, ColorToken::fg, this, QFont::DemiBold);
  number->setWordWrap(true);
  head->addWidget(number, 1);
  const QString qty = weighedUnit ? weightWithUnitText(batch.stockQty, *weighedUnit, bn)
                                  : trEnBn(bn, QStringLiteral("%1 qty"), QStringLiteral("%1 পরিমাণ")).arg(localizedInt(batch.stockQty, bn));
  head->addWidget(detailText(qty,
                             kitTextTheme().labelMedium, ColorToken::fgMuted, this, QFont::DemiBold));
  column->addLayout(head);
  if (showExpiry) {
    DhakaDateOptions options;
    options.locale = locale();
    options.pattern = QStringLiteral("yMMMd");
    // A dash stands for no expiry, which can be given in three ways: the batch's own flag, a date
    // that isNoExpiryDate recognises, or a day in Dhaka from 1 January 2100 on. A date in 2150 is
    // thus never printed.
    const QString date = batch.isNoExpiry || isNoExpiryDate(batch.expiryDate) || dhakaCalendarDay(batch.expiryDate) >= QDate(2100, 1, 1) ? QStringLiteral("—") : formatDhakaDate(batch.expiryDate, options);
    QLabel *expiry = detailText(trEnBn(bn, QStringLiteral("Expires %1"), QStringLiteral("মেয়াদ %1")).arg(date),
                                kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    expiry->setObjectName(QStringLiteral("batch-expiry"));
    column->addWidget(expiry);
  }
  if (canViewCosts) {
    column->addWidget(lotCostLine(batch, effectivePriceMinor, weighedUnit.has_value(), piecesPerPack,
                                  batchSectionPackWord(product, piecesPerPack, bn), bn, this));
  }
  const bool pharmacy = !notPharmacy;
  // The sample badge appears in any shop, the other two only in a pharmacy. The outer test repeats
  // the conditions inside so that no empty row is added.
  if (batch.isSample || (pharmacy && (batch.isRecalled || batch.isColdChain))) {
    auto *badges = new DetailWrapRow(6, this);
    if (pharmacy && batch.isRecalled) badges->add(new DetailBadge(trEnBn(bn, QStringLiteral("Recalled"), QStringLiteral("প্রত্যাহৃত")), BadgeTone::danger));
    if (batch.isSample) badges->add(new DetailBadge(trEnBn(bn, QStringLiteral("Sample"), QStringLiteral("নমুনা")), BadgeTone::warning));
    if (pharmacy && batch.isColdChain) badges->add(new DetailBadge(trEnBn(bn, QStringLiteral("Cold-chain broken"), QStringLiteral("কোল্ড-চেইন ভাঙা")), BadgeTone::warning));
    column->addWidget(badges);
  }
  if (pharmacy) {
    auto *buttons = new QHBoxLayout;
    QPointer<ProductBatchTile> self(this);
    // The click asks for the opposite of the flag as it stood when the tile was built. The other
    // flag is passed as nullopt, which is how toggle knows which one is meant.
    recall_ = new FlagButton(batch.isRecalled ? trEnBn(bn, QStringLiteral("Unmark recalled"), QStringLiteral("প্রত্যাহার তুলে নিন"))
                                              : trEnBn(bn, QStringLiteral("Mark recalled"), QStringLiteral("প্রত্যাহৃত চিহ্নিত করুন")),
                             QStringLiteral("flag"),
                             [self, recalled = batch.isRecalled] {
                               if (self) fireAndForget(self->toggle(!recalled, std::nullopt), "batch-flag-recall");
                             },
                             this);
    recall_->setObjectName(QStringLiteral("batch-toggle-recall"));
    coldChain_ = new FlagButton(batch.isColdChain ? trEnBn(bn, QStringLiteral("Unmark cold-chain"), QStringLiteral("কোল্ড-চেইন চিহ্ন তুলুন"))
                                                  : trEnBn(bn, QStringLiteral("Mark cold-chain broken"), QStringLiteral("কোল্ড-চেইন ভাঙা চিহ্নিত করুন")),
                                QStringLiteral("snow"),
                                [self, broken = batch.isColdChain] {
                                  if (self) fireAndForget(self->toggle(std::nullopt, !broken), "batch-flag-cold-chain");
                                },
                                this);
    coldChain_->setObjectName(QStringLiteral("batch-toggle-cold-chain"));
    buttons->addWidget(recall_);
    buttons->addWidget(coldChain_);
    buttons->addStretch(1);
    column->addLayout(buttons);
  }
}

// One busy state covers both buttons, so the two flags of a batch cannot be changed at the same
// time from one tile. Outside a pharmacy neither button is made, hence the null checks.
void ProductBatchTile::setBusy(bool busy) {
  busy_ = busy;
  if (recall_) recall_->setBusy(busy);
  if (coldChain_) coldChain_->setBusy(busy);
}

// Asks for the PIN, sends the change, then reports the outcome. The tile can be destroyed during
// either wait, so `self` is checked after each one before members are touched.
QCoro::Task<void> ProductBatchTile::toggle(std::optional<bool> isRecalled, std::optional<bool> isColdChainBroken) {
  if (busy_) co_return;
  QPointer<ProductBatchTile> self(this);
  const bool bn = isBengaliContext(this);
  ManagerPinOptions options;
  options.actionLabel = trEnBn(bn, QStringLiteral("Confirm"), QStringLiteral("নিশ্চিত করুন"));
  options.pinFieldKey = QStringLiteral("batch-flag-pin");
  options.submitKey = QStringLiteral("batch-flag-submit");
  QString title;
  // A given recall value decides the wording; otherwise the call is about the cold chain. Setting
  // a flag is styled as destructive, clearing it is not.
  if (isRecalled) {
    title = *isRecalled ? trEnBn(bn, QStringLiteral("Mark batch recalled"), QStringLiteral("ব্যাচ প্রত্যাহৃত চিহ্নিত করুন"))
                        : trEnBn(bn, QStringLiteral("Clear recall"), QStringLiteral("প্রত্যাহার তুলে নিন"));
    options.destructive = *isRecalled;
    options.icon = QStringLiteral("flag");
  } else {
    title = isColdChainBroken.value_or(false) ? trEnBn(bn, QStringLiteral("Mark cold-chain broken"), QStringLiteral("কোল্ড-চেইন ভাঙা চিহ্নিত করুন"))
                                              : trEnBn(bn, QStringLiteral("Clear cold-chain"), QStringLiteral("কোল্ড-চেইন চিহ্ন তুলুন"));
    options.destructive = isColdChainBroken.value_or(false);
    options.icon = QStringLiteral("snow");
  }
  ProviderContainer &container = container_;
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(this, &container, title, options);
  // busy_ is set only after the dialog, so it is checked again here: another call may have passed
  // the first check and started its change while this dialog was open.
  if (!pin || !self || busy_) co_return;
  setBusy(true);
  const std::shared_ptr<BatchActionsController> actions = container.read(batchActionsControllerProvider);
  const QString batchId = batch_.id;
  // The cold-chain value goes first and the recall value second, the reverse of this method's own
  // parameters. Both have the same type, so the compiler would not notice a swap.
  const BatchActionResult<QString> result = co_await actions->setFlags(batchId, isColdChainBroken, isRecalled);
  if (!self) co_return;
  // Released before the result is looked at, so the buttons work again after a failure.
  setBusy(false);
  QWidget *window = this->window();
  const ViraroziColors &colors = ViraroziColors::of(this);
  if (result.isOk()) {
    showAppSnackBarVia(AppSnackBarMessenger::of(window), colors, trEnBn(bn, QStringLiteral("Batch updated"), QStringLiteral("ব্যাচ হালনাগাদ হয়েছে")));
    // The page reloads from the local store and rebuilds every tile, this one included.
    container.invalidate(productDetailProvider(productId_));
  } else {
    showAppSnackBarVia(AppSnackBarMessenger::of(window), colors, humanErrorText(ErrorValue(result.error()), bn));
  }
}

ProductBatchesSection::ProductBatchesSection(ProviderContainer &container, const ProductWithBatches &product,
                                             bool notPharmacy, bool gadget, QWidget *parent)
    : QWidget(parent), container_(container), product_(product), notPharmacy_(notPharmacy), gadget_(gadget) {
  setObjectName(QStringLiteral("product-batches-section"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  const Clock *clock = container_.read(clockProvider);
  // The callback captures the clock pointer, so the clock must live as long as the watch.
  watch(this, container_, runningPromotionsProvider(), [this, clock](const AsyncValue<QList<PromotionRule>> &rules) {
    // While the promotions are loading or have failed, the list is empty and the price is worked
    // out without any promotion.
    const QList<PromotionRule> list = rules.hasValue() ? rules.value() : QList<PromotionRule>{};
    const EffectiveUnitPrice price = effectiveUnitPrice(clock->nowMillis(), product_.product, list);
    // A list price of 1000 with 150 off gives 850. A discount larger than the price stops at 0,
    // which the margin code treats as no price.
    const qint64 effective = std::max<qint64>(0, price.listPriceMinor - price.promoDiscountMinor);
    // An unchanged price skips the rebuild, which would discard the tiles already made and start
    // again from the first step. The very first call still builds, even at a price of 0.
    if (content_ && effective == effectivePrice_) return;
    effectivePrice_ = effective;
    rebuild();
  });
  // Covers the case where the watch has not called back by now; the content is then built with a
  // price of 0, so without margins, until a price arrives.
  if (!content_) rebuild();
}

// Replaces the whole content. The old widget is only scheduled for deletion, while the member
// pointers are moved on to the new widgets below.
void ProductBatchesSection::rebuild() {
  if (content_) content_->deleteLater();
  content_ = new QWidget(this);
  layout()->addWidget(content_);
  const bool bn = isBengaliContext(this);
  const bool canViewCosts = container_.read(canProvider(QStringLiteral("reports.view")));
  auto *column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QLabel *title = detailText(batchesCount(QStringLiteral("Batches (%1)"), QStringLiteral("ব্যাচ (%1)"), bn, product_.batches.size()),
                             kitTextTheme().titleMedium, ColorToken::fg, content_, QFont::DemiBold);
  title->setObjectName(QStringLiteral("product-batches-title"));
  markAccessibleHeading(title);
  column->addWidget(title);
  // Returns before tail_ is set. The product is not changed after construction, so tail_ stays
  // null for an empty list and fillVisible stops at once.
  if (product_.batches.isEmpty()) {
    QLabel *none = detailText(trEnBn(bn, QStringLiteral("No batches for this product."), QStringLiteral("এই পণ্যের কোনো ব্যাচ নেই।")),
                              kitTextTheme().bodyMedium, ColorToken::fgMuted, content_);
    QWidget *box = detailCard(none, content_, true);
    box->setObjectName(QStringLiteral("product-batches-empty"));
    column->addWidget(box);
    return;
  }
  if (canViewCosts) {
    const BatchCostSummary summary = summarizeBatchCosts(product_.batches, effectivePrice_, container_.read(clockProvider)->nowUtc(),
                                                         product_.product.isWeightSold(), batchSectionPiecesPerPack(product_.product));
    if (!summary.isEmpty()) column->addWidget(costSummaryBox(summary, bn, content_));
  }
  // Kept for the tiles added later, so they follow the same permission as the summary and the
  // first tiles.
  canViewCosts_ = canViewCosts;
  tiles_ = new QVBoxLayout;
  tiles_->setSpacing(8);
  column->addLayout(tiles_);
  // A marker below the last tile: while any of it shows, there is room for more tiles. It needs a
  // height, since a widget without area has no visible region.
  tail_ = new QWidget(content_);
  tail_->setFixedHeight(1);
  column->addWidget(tail_);
  nextTile_ = 0;
  addTiles(kTilesPerStep);
  // Deferred to the event loop so that the new widgets can be laid out before the marker's
  // position is tested.
  QTimer::singleShot(0, this, [this] { fillVisible(); });
}

// nextTile_ is both the next index and the number of tiles made, and the end is capped at the list
// size: 23 batches arrive as 10, 20, then 23.
void ProductBatchesSection::addTiles(int count) {
  const int end = std::min<int>(product_.batches.size(), nextTile_ + count);
  for (; nextTile_ < end; ++nextTile_) {
    tiles_->addWidget(new ProductBatchTile(container_, product_.batches[nextTile_], canViewCosts_, effectivePrice_,
                                           product_.product, notPharmacy_, !gadget_,
                                           weighedUnitFor(product_.product.soldBy, product_.product.weightUom), content_));
  }
}

void ProductBatchesSection::fillVisible() {
  if (!tail_ || nextTile_ >= product_.batches.size()) return;
  // The scroll area is looked up here because the section may be placed in the page after
  // construction. Once found, it is not searched for again while its bar exists, so the signal and
  // the filter are attached once.
  if (!watchedBar_) {
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
      if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
        watchedBar_ = scroll->verticalScrollBar();
        connect(watchedBar_, &QScrollBar::valueChanged, this, [this] { fillVisible(); });
        scroll->viewport()->installEventFilter(this);
        break;
      }
    }
  }
  // Without a scrolling page every tile is made.
  if (!watchedBar_) {
    // This also applies if the section is not yet inside its scroll area when the first deferred
    // call runs: all tiles are then made at once.
    addTiles(int(product_.batches.size()));
    return;
  }
  // The region is empty when the marker is scrolled out of view or the section is hidden. Filling
  // stops here and is resumed by scrolling, a resize or a show event.
  if (tail_->visibleRegion().isEmpty()) return;
  addTiles(kTilesPerStep);
  // The new tiles push the marker down only after layout, so the next test waits for the event
  // loop. The steps end once the marker leaves the view or the batches run out.
  QTimer::singleShot(0, this, [this] { fillVisible(); });
}

// A taller viewport can uncover the marker without any scrolling. The filter runs before the
// viewport handles its resize, so the check is deferred, and the event is passed on.
bool ProductBatchesSection::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Resize) QTimer::singleShot(0, this, [this] { fillVisible(); });
  return QWidget::eventFilter(watched, event);
}

// Nothing counts as visible while the section is hidden, so filling has to be started again when
// it is shown.
void ProductBatchesSection::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  QTimer::singleShot(0, this, [this] { fillVisible(); });
}

}  // namespace tavro
