// The register of a serialized product's units on the product page: the count of every unit, a chip per
// state with its count, one page of at most 25 units (identifier, variant, asking price, status) newest
// first, and a pager. It reads only the device's units, so it works offline.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QWidget>

namespace tavro {

class ProviderContainer;

class ProductUnitsSection final : public QWidget {
 public:
  // The state keys in the order of their chips.
  static const QStringList &stateKeys();
  // A state key's chip label; any other key unchanged.
  static QString stateLabel(const QString &key, bool bengali);
  // The IMEI, else the serial, else "Unknown device".
  static QString identifierText(const ProductUnit &unit, bool bengali);

  ProductUnitsSection(ProviderContainer &container, const Product &product, QWidget *parent = nullptr);

  const QString &state() const { return state_; }
  int page() const { return page_; }
  void setState(const QString &state);
  void setPage(int page);

 private:
  void rebuild();

  ProviderContainer &container_;
  Product product_;
  QString state_ = QStringLiteral("in_stock");
  int page_ = 1;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
