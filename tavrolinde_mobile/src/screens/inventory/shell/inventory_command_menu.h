// The Actions control of the inventory home: every stock operation and catalogue task in four groups
// (Receive, Control, Transfer, Catalog). From 900 pixels wide a button with a drop-down, below that an icon
// button opening the same entries in a sheet. An entry opens its route, or its form directly.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QToolButton>

class QMenu;

namespace tavro {

class ProviderContainer;
class Router;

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

class InventoryCommandMenu final : public QToolButton {
  Q_OBJECT

 public:
  InventoryCommandMenu(ProviderContainer &container, Router *router, bool isGadget, QWidget *parent = nullptr);

  // The groups for the signed-in user and vertical as they are now.
  QList<InventoryActionGroup> groups() const;
  bool isWideForm() const { return wide_; }
  // The drop-down of the wide form (filled each time it opens).
  QMenu *dropDown() const { return menu_; }
  // Opens the drop-down under the button, or closes it when it is open.
  void openDropDown();

  // Carries out one entry: the three forms open over the screen, everything else is pushed as a route.
  void dispatch(const QString &key);
  // The narrow form's sheet.
  void openSheet();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void applyForm();
  void fillMenu();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool isGadget_;
  bool wide_ = false;
  bool formKnown_ = false;
  QMenu *menu_ = nullptr;
  QPointer<QWidget> watchedWindow_;
};

}  // namespace tavro
