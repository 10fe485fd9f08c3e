// A row of the used-stock list and the list's filters, apart from the repository that reads them.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <optional>

namespace tavro {

enum class UsedStockFilter { inStock, draft, sold, all };
// "UsedStockFilter.inStock" and so on.
QString toString(UsedStockFilter filter);
inline std::size_t qHash(UsedStockFilter filter, std::size_t seed = 0) noexcept { return ::qHash(int(filter), seed); }

// A row of the used-stock list: the unit with what the list shows of its product.
struct UsedStockUnit {
  ProductUnit unit;
  std::optional<QString> productName;
  std::optional<QString> productVariantLabel;
  bool productListed = true;                      // true when the product is not found
  QString productStatus = QStringLiteral("active");  // "active" when the product is not found

  // The product's name, else the unit's variant label, else the product's, else colour and storage joined
  // by " · "; none when all are blank.
  std::optional<QString> displayName() const;
  bool operator==(const UsedStockUnit &) const = default;
};

}  // namespace tavro
