/*
 * Turns the owner's options and typed row values into the list of products to make, and decides
 * whether a submit may start. An option added or removed here runs recompute(), which rebuilds the
 * combinations and gives each a key. Typed prices, ticks and barcodes live apart in entries_,
 * found by that key, so they outlast a rebuild. evaluate() then reads options, entries,
 * createdKeys and the chosen current row together, and returns pending rows, row errors, summary
 * and block reason without changing the state.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_define_state.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_sheet_widgets.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/taka_amount.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

QStringList gadgetDefineValueSuggestions(const QString &optionName) {
  const QString key = variantOptionKey(optionName);
  if (key == QLatin1String("color")) {
    return {QStringLiteral("Black"),  QStringLiteral("White"), QStringLiteral("Blue"),   QStringLiteral("Silver"),
            QStringLiteral("Gold"),   QStringLiteral("Gray"),  QStringLiteral("Green"),  QStringLiteral("Red"),
            QStringLiteral("Purple"), QStringLiteral("Pink"),  QStringLiteral("Titanium")};
  }
  if (key == QLatin1String("storage")) {
    return {QStringLiteral("64GB"),  QStringLiteral("128GB"), QStringLiteral("256GB"),
            QStringLiteral("512GB"), QStringLiteral("1TB"),   QStringLiteral("2TB")};
  }
  if (key == QLatin1String("ram")) {
    return {QStringLiteral("2GB"),  QStringLiteral("3GB"),  QStringLiteral("4GB"),  QStringLiteral("6GB"),
            QStringLiteral("8GB"),  QStringLiteral("12GB"), QStringLiteral("16GB"), QStringLiteral("24GB"),
            QStringLiteral("32GB"), QStringLiteral("48GB"), QStringLiteral("64GB"), QStringLiteral("128GB")};
  }
  if (key == QLatin1String("region")) {
    return {QStringLiteral("Global"), QStringLiteral("USA"),   QStringLiteral("UK"),         QStringLiteral("HK"),
            QStringLiteral("China"),  QStringLiteral("India"), QStringLiteral("Middle East")};
  }
  // Tested on the typed name rather than the key, and only after the four exact keys have failed.
  // A name that fits nothing gets an empty list.
  if (variantLabelContainsAny(trimText(optionName).toLower(), {u"type", u"connectivity", u"edition"})) {
    return {QStringLiteral("ANC"), QStringLiteral("Regular"), QStringLiteral("Wi-Fi"), QStringLiteral("Cellular")};
  }
  return {};
}

QString gadgetDefineTooManyText(const TooManyVariantCombos &tooMany, bool bengali) {
  const QString count = QString::number(tooMany.count);
  const QString limit = QString::number(tooMany.limit);
  return bengali ? QStringLiteral("অনেক বেশি কম্বিনেশন (") + count + QStringLiteral(" টি) — একসাথে সর্বোচ্চ ") + limit +
                       QStringLiteral(" টি তৈরি করা যায়; কিছু মান সরিয়ে দিন")
                 : QStringLiteral("Too many combinations (") + count + QStringLiteral(") — at most ") + limit +
                       QStringLiteral(" can be made at once; remove some values");
}

GadgetDefineState::GadgetDefineState(QString baseName, bool convertMode, QString basePriceText)
    : baseName_(std::move(baseName)), convertMode_(convertMode), basePriceText_(std::move(basePriceText)) {
  // One blank option is there from the start, and removeOption keeps the last one.
  options_.append(VariantOption{});
  recompute();
}

void GadgetDefineState::addOption() {
  // With three options already present the call is ignored and nothing is recomputed.
  if (options_.size() >= 3) return;
  options_.append(VariantOption{});
  recompute();
}

void GadgetDefineState::removeOption(int index) {
  if (options_.size() < 2 || index < 0 || index >= options_.size()) return;
  options_.removeAt(index);
  if (options_.isEmpty()) options_.append(VariantOption{});
  recompute();
}

// The old result is cleared first, so a failed build leaves tooMany_ set and combos_ empty;
// evaluate() relies on that pairing. entries_ is left alone: a combination that disappears and
// later returns finds its typed price and tick again.
void GadgetDefineState::recompute() {
  combos_.clear();
  tooMany_.reset();
  auto built = buildFreeformVariantCombos(options_);
  if (built.isErr()) {
    tooMany_ = built.error();
    return;
  }
  for (FreeformVariantPairs &pairs : built.value()) {
    // The key has to be taken before the pairs are moved into the combo below.
    const QString key = frozenFreeformAttrsJson(pairs).value_or(QString());
    // Called for its side effect: it creates the row's entry, so a later base price reaches it and
    // the const readers find it.
    entry(key);
    combos_.append({key, std::move(pairs)});
  }
}

GadgetDefineRowEntry &GadgetDefineState::entry(const QString &key) {
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    GadgetDefineRowEntry made;
    // A new row starts from the base price as it stands now.
    made.priceText = trimText(basePriceText_);
    found = entries_.insert(key, made);
  }
  return found.value();
}

void GadgetDefineState::setBasePriceText(const QString &text) {
  basePriceText_ = text;
  const QString trimmed = trimText(text);
  for (GadgetDefineRowEntry &row : entries_) {
    // Only untouched rows follow the base price. With a base changed from 500 to 550, a row
    // showing 500 becomes 550, while one typed as 480 stays. Entries of combinations not listed at
    // the moment are updated too.
    if (!row.priceEdited) row.priceText = trimmed;
  }
}

void GadgetDefineState::setRowPriceText(const QString &key, const QString &text) {
  GadgetDefineRowEntry &row = entry(key);
  row.priceText = text;
  // Set even when the text is emptied or equals the base price, so later base price changes pass
  // this row by.
  row.priceEdited = true;
}

// The chosen key counts only while its combination is listed. currentKey itself is not cleared, so
// the choice applies again if the combination comes back.
std::optional<QString> GadgetDefineState::effectiveCurrentKey() const {
  if (!convertMode_ || combos_.isEmpty() || !currentKey) return std::nullopt;
  for (const GadgetDefineCombo &combo : combos_) {
    if (combo.key == *currentKey) return currentKey;
  }
  return std::nullopt;
}

QList<GadgetDefineCombo> GadgetDefineState::pending() const {
  const std::optional<QString> current = effectiveCurrentKey();
  QList<GadgetDefineCombo> out;
  for (const GadgetDefineCombo &combo : combos_) {
    if (createdKeys.contains(combo.key) || (current && *current == combo.key)) continue;
    // Ticks matter only outside convert mode. When converting, every listed row but the current
    // and the created ones is pending: four combinations with one current and one created give
    // two.
    if (!convertMode_ && !entries_.value(combo.key).selected) continue;
    out.append(combo);
  }
  return out;
}

// True when another listed combination was created but the current one was not. The current row is
// never in pending(), so without this a run with only the conversion left could not be submitted
// again.
bool GadgetDefineState::convertRetryPending() const {
  const std::optional<QString> current = effectiveCurrentKey();
  if (!current || createdKeys.contains(*current)) return false;
  for (const GadgetDefineCombo &combo : combos_) {
    if (combo.key != *current && createdKeys.contains(combo.key)) return true;
  }
  return false;
}

std::optional<qint64> GadgetDefineState::listPriceMinor(const GadgetDefineRowEntry &row) const {
  if (!showListPrice || trimText(row.listPriceText).isEmpty()) return std::nullopt;
  const qint64 list = paisaOf(row.listPriceText).value_or(0);
  return list >= 1 ? std::optional<qint64>(list) : std::nullopt;
}

std::optional<QString> GadgetDefineState::rowError(const GadgetDefineCombo &combo, bool bengali) const {
  // evaluate() calls rowErrorWith directly, because finding the current key scans the combinations
  // and would otherwise be repeated for each row.
  return rowErrorWith(combo, effectiveCurrentKey(), bengali);
}

std::optional<QString> GadgetDefineState::rowErrorWith(const GadgetDefineCombo &combo, const std::optional<QString> &current,
                                                       bool bengali) const {
  // These exits skip the same rows as pending(), so a row that will not be created cannot block
  // the submit.
  if (createdKeys.contains(combo.key)) return std::nullopt;
  if (current && *current == combo.key) return std::nullopt;
  const auto found = entries_.constFind(combo.key);
  const GadgetDefineRowEntry &row = found != entries_.constEnd() ? found.value() : GadgetDefineRowEntry{};
  if (!convertMode_ && !row.selected) return std::nullopt;
  const qint64 selling = paisaOf(row.priceText).value_or(0);
  if (selling < 1) return trEnBn(bengali, QStringLiteral("Enter a selling price"), QStringLiteral("বিক্রয় মূল্য দিন"));
  const qint64 list = listPriceMinor(row).value_or(0);
  // Equal prices pass: selling 50000 with list 50000 is accepted, list 49900 is not.
  if (list > 0 && list < selling) {
    return trEnBn(bengali, QStringLiteral("List price must be at least the selling price"),
                  QStringLiteral("তালিকা মূল্য বিক্রয় মূল্যের চেয়ে কম হতে পারে না"));
  }
  const QString barcode = trimText(row.barcodeText);
  if (!barcode.isEmpty() && !isValidBarcode(barcode)) {
    return trEnBn(bengali, QStringLiteral("Invalid barcode"), QStringLiteral("অবৈধ বারকোড"));
  }
  return std::nullopt;
}

GadgetDefineEvaluation GadgetDefineState::evaluate(bool bengali) const {
  GadgetDefineEvaluation out;
  out.pending = pending();
  const std::optional<QString> current = effectiveCurrentKey();
  QStringList errors;
  out.rowErrors.reserve(combos_.size());
  for (const GadgetDefineCombo &combo : combos_) {
    // Appended for each combination, with or without an error, so rowErrors keeps the same indexes
    // as combos_.
    out.rowErrors.append(rowErrorWith(combo, current, bengali));
    if (out.rowErrors.last()) errors.append(*out.rowErrors.last());
  }
  const bool nameless = trimText(baseName_).isEmpty();
  const bool work = !out.pending.isEmpty() || convertRetryPending();
  // Too many combinations need no test here: combos_ is then empty, so there is no work.
  out.canSubmit = !submitting && work && !nameless && (!convertMode_ || current) && errors.isEmpty();

  const QString pendingCount = QString::number(out.pending.size());
  if (createdCount == 0) {
    out.summary = bengali ? pendingCount + QStringLiteral(" টি তৈরি হবে") : pendingCount + QStringLiteral(" to create");
  } else {
    const QString made = QString::number(createdCount);
    out.summary = bengali ? made + QStringLiteral(" টি তৈরি · ") + pendingCount + QStringLiteral(" টি বাকি")
                          : made + QStringLiteral(" created · ") + pendingCount + QStringLiteral(" to create");
  }

  // The block reason: the first that applies.
  if (submitting) return out;
  // Outside a running submit, some branch applies exactly when canSubmit is false. The order
  // matters: tooMany_ also means an empty combos_, so it must be tested first or the owner would
  // be asked to add values.
  if (nameless) {
    out.blockReason = trEnBn(bengali, QStringLiteral("This product has no name"), QStringLiteral("এই পণ্যের নাম নেই"));
  } else if (tooMany_) {
    out.blockReason = gadgetDefineTooManyText(*tooMany_, bengali);
  } else if (combos_.isEmpty()) {
    out.blockReason = trEnBn(bengali, QStringLiteral("Name an option and add its values"), QStringLiteral("একটি অপশনের নাম দিন ও মান যোগ করুন"));
  } else if (convertMode_ && !current) {
    out.blockReason = trEnBn(bengali, QStringLiteral("Select the row that is this product"), QStringLiteral("যে সারিটি এই পণ্য সেটি বেছে নিন"));
  } else if (!work && !convertMode_) {
    out.blockReason = trEnBn(bengali, QStringLiteral("Tick at least one variant to create"), QStringLiteral("অন্তত একটি ভ্যারিয়েন্ট টিক করুন"));
  } else if (!work) {
    // Reached, for example, when the current row is the only combination listed, since it does not
    // count as pending.
    out.blockReason = trEnBn(bengali, QStringLiteral("Add one more value — this product is already that variant"),
                             QStringLiteral("আরেকটি মান যোগ করুন — এই পণ্যটিই এখন ওই ভ্যারিয়েন্ট"));
  } else if (!errors.isEmpty()) {
    // n counts rows, not different messages. Two rows without a price and one bad barcode give
    // "Fix 3 variant rows below"; three without a price give that message with "3 variants below";
    // a single row gives its message alone.
    const QString n = QString::number(errors.size());
    QStringList distinct = errors;
    distinct.removeDuplicates();
    if (distinct.size() > 1) {
      out.blockReason = bengali ? QStringLiteral("নিচের ") + n + QStringLiteral(" টি ভ্যারিয়েন্ট ঠিক করুন")
                                : QStringLiteral("Fix ") + n + QStringLiteral(" variant rows below");
    } else if (errors.size() == 1) {
      out.blockReason = errors.first();
    } else {
      out.blockReason = bengali ? errors.first() + QStringLiteral(" — নিচের ") + n + QStringLiteral(" টি ভ্যারিয়েন্টে")
                                : errors.first() + QStringLiteral(" — ") + n + QStringLiteral(" variants below");
    }
  }
  return out;
}

}  // namespace tavro
