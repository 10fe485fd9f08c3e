// "/home/inventory/categories": the departments shoppers see on the shop's website, taken from one product
// field chosen by the server per business type, with their product counts. Staff with "inventory.manage"
// rename a category, or merge it into another by choosing that one's name, through the rename sheet; anyone
// can open the products that have no category in the inventory home.
#pragma once

#include "tavrolinde_mobile/src/state/storefront_categories.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The rename sheet's rules over the typed text: the label normalised (runs of spaces made one, trimmed, cut
// to 64), whether it is unchanged, whether it merges into another category, and whether it may be confirmed.
struct CategoryRenameEntry {
  QString normalized;
  bool unchanged = false;
  bool isMerge = false;
  bool canConfirm = false;
};
CategoryRenameEntry evaluateCategoryRename(const QString &typed, const QString &current, const QStringList &allValues);

// The snack bar text of a finished rename.
QString categoryRenameOutcomeText(const CategoryRenameResult &result, bool bengali);

// The rename sheet: completes with the confirmed name, or nothing when dismissed or cancelled.
QCoro::Task<std::optional<QString>> showStorefrontCategoryRenameSheet(QWidget *context, QStringList allValues,
                                                                      StorefrontCategory category);

}  // namespace tavro
