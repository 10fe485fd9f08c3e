// The widgets behind inventory_command_menu.h (InventoryCommandMenu), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_command_menu.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QToolButton>

class QMenu;

namespace tavro {

class ProviderContainer;
class Router;

class InventoryCommandMenu final : public QToolButton {
  Q_OBJECT

 public:
  InventoryCommandMenu(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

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
  bool wide_ = false;
  bool formKnown_ = false;
  QMenu *menu_ = nullptr;
  QPointer<QWidget> watchedWindow_;
};

}  // namespace tavro
