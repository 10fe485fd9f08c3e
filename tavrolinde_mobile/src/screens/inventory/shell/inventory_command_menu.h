// The Actions control of the inventory home: every stock operation and catalogue task in four groups
// (Receive, Control, Transfer, Catalog). From 900 pixels wide a button with a drop-down, below that an icon
// button opening the same entries in a sheet. An entry opens its route, or its form directly.
#pragma once

#include <QList>
#include <QString>

namespace tavro {

struct InventoryAction {
  QString key;  // route entries: the last part of "/home/inventory/<key>"
  QString icon;
  QString title;
  QString subtitle;
};

struct InventoryActionGroup {
  QString title;
  QList<InventoryAction> actions;
};

// The groups with at least one entry: every entry that adds or sets stock or products (receiving, opening
// stock, serialized stock-in, adjust, write-off, add, import, serial conversion) needs `mayManage`, the bulk
// price editor `mayRepriceInBulk`; storefront categories a gadget shop or a supermarket; gadget-only entries
// a gadget shop.
QList<InventoryActionGroup> inventoryActionGroups(bool mayManage, bool mayRepriceInBulk, bool isGadget, bool isSupermarket,
                                                  bool bengali);

}  // namespace tavro
