// The register of a serialized product's units on the product page: the count of every unit, a chip per
// state with its count under the source and condition choices, one page of at most 25 units newest first
// (identifier, variant, condition, battery, warranty, received date, asking price, cost and margin, status)
// and a pager. It reads only the device's units, so it works offline; a store that fails to read says so
// and offers to read again.
#pragma once

#include "tavrolinde_mobile/src/db/product_unit_repository.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class RegisterUnitTile;

// Run after a unit was changed on its sheet: the register reads its page again.
using UnitsChangedCallback = std::function<QCoro::Task<void>()>;

// The filter and page of the register.
struct UnitsRegisterQuery {
  int page = 1;
  QString state = QStringLiteral("in_stock");
  std::optional<bool> usedOnly;  // none: new and used; false: new only; true: used / trade-in only
  std::optional<QString> condition;

  bool operator==(const UnitsRegisterQuery &) const = default;
};

struct ProductUnitsPage {
  ProductUnitStateCounts counts;
  QList<ProductUnit> units;
};

// The counts under the query's source and condition, and its page of units.
ProductUnitsPage loadProductUnitsPage(const ProductUnitRepository &repository, const QString &productId,
                                      const UnitsRegisterQuery &query);

// What the product page opens from a tile: the unit's dossier and its edit sheet.
struct ProductUnitsSectionHooks {
  std::function<void(QWidget *context, const ProductUnit &, const Product &, UnitsChangedCallback)> openDetail;
  std::function<void(QWidget *context, const UsedStockUnit &, UnitsChangedCallback)> openEdit;
};

class ProductUnitsSection final : public QWidget {
 public:
  // The state keys in the order of their chips.
  static const QStringList &stateKeys();
  // A state key's chip label; any other key unchanged.
  static QString stateLabel(const QString &key, bool bengali);
  // "IMEI: " and the IMEI, else "Serial: " and the serial, else "Unknown device".
  static QString identifierText(const ProductUnit &unit, bool bengali);

  ProductUnitsSection(ProviderContainer &container, const Product &product, ProductUnitsSectionHooks hooks = {},
                      QWidget *parent = nullptr);

  const UnitsRegisterQuery &query() const { return query_; }
  const QString &state() const { return query_.state; }
  int page() const { return query_.page; }
  void setQuery(const UnitsRegisterQuery &query);
  void setState(const QString &state);
  void setPage(int page);
  // Reads the page again under the same query, and has the product page reload its product.
  void refresh();

 private:
  void buildFrame();
  // Reads the query's page from the store, then tells it.
  void rebuild();
  // Tells the page last read in the language in force.
  void retell();
  RegisterUnitTile *makeTile();
  UnitsChangedCallback refreshCallback();

  ProviderContainer &container_;
  Product product_;
  ProductUnitsSectionHooks hooks_;
  UnitsRegisterQuery query_;
  ProductUnitsPage loaded_;
  std::optional<QString> failure_;  // what the store said when it failed to read
  QVBoxLayout *column_ = nullptr;
  QLabel *title_ = nullptr;
  QList<QPushButton *> chips_;
  QLabel *sourceLabel_ = nullptr;
  QComboBox *source_ = nullptr;
  QLabel *conditionLabel_ = nullptr;
  QComboBox *condition_ = nullptr;
  // The failed or empty box in place of the tiles.
  QWidget *notice_ = nullptr;
  // Made as a page first needs them, kept for the pages after.
  QList<RegisterUnitTile *> tiles_;
  QWidget *pager_ = nullptr;
  QPushButton *previous_ = nullptr;
  QPushButton *next_ = nullptr;
  QLabel *where_ = nullptr;
};

}  // namespace tavro
