// Creating a product on the device while the server cannot be reached: a device-made id ("prd_" + UUID), a
// row in the local catalog mirror so the product can be found and sold at once, and a "product.create"
// outbox row, in one transaction. Also answers whether the shop already has the product locally, so the
// offline path can refuse a duplicate.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/net/product_create_input.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

namespace tavro {

class AppDatabase;
class OutboxWriter;

// The shop's own product an offline create would repeat, and the rule that matched ("catalog_product_id"
// or "name").
struct LocalProductDuplicate {
  QString id;
  QString name;
  QString reason;

  bool operator==(const LocalProductDuplicate &) const = default;
};

class OfflineProductCreator {
 public:
  OfflineProductCreator(std::shared_ptr<AppDatabase> database, std::shared_ptr<OutboxWriter> writer,
                        const Clock &clock = systemClock());

  // The mirror row and the outbox row, or neither: a failure rolls back and is rethrown.
  CreatedProduct create(const CreateProductInput &input, const QString &workspaceId);

  // Among the shop's own products that are not archived: by catalog product id when the input names one
  // (the name is then not checked), else by name ignoring case. An input of a variant group or a catalog
  // variant is never a duplicate.
  std::optional<LocalProductDuplicate> findLocalDuplicate(const CreateProductInput &input) const;

  static QString mintProductId();

 private:
  std::shared_ptr<AppDatabase> database_;
  std::shared_ptr<OutboxWriter> writer_;
  const Clock &clock_;
};

// With an open database: a creator with a writer of its own. StateError "OfflineProductCreator read before DB
// ready" before that.
extern const Provider<std::shared_ptr<OfflineProductCreator>> offlineProductCreatorProvider;

}  // namespace tavro
