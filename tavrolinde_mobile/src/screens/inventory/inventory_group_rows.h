// A gadget shop's variants of one model (products sharing a variant group id) collapse in the inventory
// list into one group row: the model's name and picture, how many variants are listed and their stock
// together, with buttons to add stock to all of them and to add more variants to the group.
#pragma once

#include "tavrolinde_mobile/src/state/inventory_list.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <variant>

namespace tavro {

class InventoryVariantGroupHeader;
class ProviderContainer;
class Router;

struct InventoryGroupHeaderRow {
  QString groupId;  // trimmed
  QString firstProductId;
  QString name;  // of the group's first listed product
  std::optional<QString> nameBn;
  std::optional<QString> manufacturer;  // trimmed, none when blank
  std::optional<QString> image;         // the first listed product's picture that is not blank
  int variantCount = 0;
  qint64 stock = 0;
  bool anySerialized = false;

  bool operator==(const InventoryGroupHeaderRow &) const = default;
};

using InventoryProductRow = inventory::Product;
using InventoryListRow = std::variant<InventoryProductRow, InventoryGroupHeaderRow>;

// The rows of the filtered product list, in its order. Outside the gadget vertical every product is its own
// row. In it, the products of a group with two or more listed members give one group row where the first
// of them stands; a group with one listed product shows as that product.
QList<InventoryListRow> buildInventoryListRows(const QList<inventory::Product> &products, bool gadget);

// The group's name as shown: the Bengali name when the interface is Bengali and it is not blank.
QString inventoryGroupShownName(const InventoryGroupHeaderRow &row, bool bengali);

// Opens the define-variants sheet for the group and, when it made products, reloads the list and says how
// many were added.
QCoro::Task<void> openAddVariantsToGroup(QWidget *context, ProviderContainer &container, InventoryGroupHeaderRow row,
                                         QString shownName);

// One row of the Products tab: a group row, or the shown product at `product` standing alone.
struct InventoryListPlace {
  InventoryVariantGroupHeader *header = nullptr;
  qsizetype product = -1;
};

// The Products tab's group rows, kept by group id between rebuilds; a child object of the tab.
class InventoryGroupRows final : public QObject {
 public:
  // The tab's one instance, made on first use.
  static InventoryGroupRows *of(QWidget *tab, ProviderContainer &container, Router *router);

  // The rows to list for the shown products, in order: group rows (children of `column`, made or updated)
  // and the products that are not folded into one. Group rows no longer listed go.
  QList<InventoryListPlace> arrange(const QList<inventory::Product> &shown, bool gadget, QWidget *column);

 private:
  InventoryGroupRows(QWidget *tab, ProviderContainer &container, Router *router);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QHash<QString, InventoryVariantGroupHeader *> headers_;
};

}  // namespace tavro
