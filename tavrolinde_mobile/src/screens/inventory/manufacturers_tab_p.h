// The Manufacturers tab of a pharmacy's inventory home: the makers the current inventory page carries, with
// their licence grade and whether they are functional or suspended. Read-only.
#pragma once

#include "tavrolinde_mobile/src/state/inventory_list.h"

#include <QWidget>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

class ManufacturersTab final : public QWidget {
 public:
  explicit ManufacturersTab(ProviderContainer &container, QWidget *parent = nullptr);

  // The page's manufacturers, listed as they come.
  void setSnapshot(const InventorySnapshot &snapshot);
  const QList<inventory::Manufacturer> &manufacturers() const { return manufacturers_; }

 protected:
  void changeEvent(QEvent *event) override;

 private:
  void rebuild();

  ProviderContainer &container_;
  QList<inventory::Manufacturer> manufacturers_;
  bool built_ = false;
  QVBoxLayout *outer_ = nullptr;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
