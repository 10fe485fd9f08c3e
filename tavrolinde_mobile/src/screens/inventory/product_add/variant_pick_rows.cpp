/*
 * Holds the pick state of a variant sheet and turns it into checked answers. ids_ carries the
 * order and rows_ the data, so work that depends on order walks ids_, while bulk changes run
 * straight over the hash. rowError() is the one place where a ticked row is judged; canSubmit()
 * asks it row by row, and choices() asks canSubmit() first, so the text it converts has already
 * passed.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_pick_rows.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_sheet_widgets.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/taka_amount.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

void VariantPickRows::append(const QString &id, VariantPickRow row) {
  if (rows_.contains(id)) return;
  ids_.append(id);
  rows_.insert(id, std::move(row));
}

const VariantPickRow &VariantPickRows::row(const QString &id) const {
  // An unknown id reads as this one shared default row and nothing is inserted, unlike the
  // non-const row(), where the hash adds an entry.
  static const VariantPickRow none;
  const auto found = rows_.constFind(id);
  return found == rows_.constEnd() ? none : *found;
}

std::optional<QString> VariantPickRows::rowError(const QString &id, bool bengali) const {
  const VariantPickRow &r = row(id);
  if (!r.checked) return std::nullopt;
  const std::optional<qint64> price = paisaOf(r.priceText);
  if (!price || *price < 1) return trEnBn(bengali, QStringLiteral("Enter a selling price"), QStringLiteral("বিক্রয় মূল্য দিন"));
  if (showListPrice && !trimText(r.listPriceText).isEmpty()) {
    // Text that does not parse counts as 0 and raises no error; choices() then leaves the list
    // price out. Equal amounts pass: against a price of 10000 paisa, a list price of 10000 is
    // accepted and 9999 is refused.
    const qint64 list = paisaOf(r.listPriceText).value_or(0);
    if (list > 0 && list < *price) {
      return trEnBn(bengali, QStringLiteral("List price must be at least the selling price"),
                    QStringLiteral("তালিকা মূল্য বিক্রয় মূল্যের চেয়ে কম হতে পারে না"));
    }
  }
  const QString barcode = trimText(r.barcodeText);
  if (!barcode.isEmpty() && !isValidBarcode(barcode)) return trEnBn(bengali, QStringLiteral("Invalid barcode"), QStringLiteral("অবৈধ বারকোড"));
  return std::nullopt;
}

int VariantPickRows::checkedCount() const {
  int count = 0;
  for (const QString &id : ids_) count += rows_.value(id).checked ? 1 : 0;
  return count;
}

bool VariantPickRows::canSubmit(bool bengali) const {
  if (checkedCount() == 0) return false;
  for (const QString &id : ids_) {
    if (rowError(id, bengali)) return false;
  }
  return true;
}

QList<VariantPickChoice> VariantPickRows::choices() const {
  QList<VariantPickChoice> out;
  // The language only picks the wording of an error, so false gives the same verdict.
  if (!canSubmit(false)) return out;
  for (const QString &id : ids_) {
    const VariantPickRow &r = row(id);
    if (!r.checked) continue;
    VariantPickChoice choice;
    choice.id = id;
    choice.sellingPriceMinor = paisaOf(r.priceText).value_or(0);
    if (showListPrice && !trimText(r.listPriceText).isEmpty()) {
      const std::optional<qint64> list = paisaOf(r.listPriceText);
      if (list && *list >= 1) choice.listPriceMinor = list;
    }
    const QString barcode = trimText(r.barcodeText);
    if (!barcode.isEmpty()) choice.barcode = barcode;
    choice.listed = r.listed;
    out.append(choice);
  }
  return out;
}

void VariantPickRows::setAllChecked(bool checked) {
  for (VariantPickRow &r : rows_) r.checked = checked;
}

void VariantPickRows::applyBulkPrice(const QString &text) {
  const QString price = trimText(text);
  if (price.isEmpty()) return;
  for (VariantPickRow &r : rows_) {
    if (r.checked) r.priceText = price;
  }
}

}  // namespace tavro
