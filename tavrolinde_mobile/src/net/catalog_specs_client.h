// The specifications of a product, read into one model whichever record they come from: the entry of a
// master catalogue the product was adopted from (key features, titled groups of rows, description,
// warranty, questions and answers), or the shop's own rows on the product itself.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_specs.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class ApiClient;

// The catalogue by source first ("supershop" is the grocery catalogue), by the vertical second.
WorkerPath specsPathFor(const std::optional<QString> &catalogSource, const QString &catalogProductId,
                        BusinessVertical vertical);

class CatalogSpecsClient {
 public:
  // `api` is none without a workspace; every fetch then gives none.
  explicit CatalogSpecsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // Single attempts; every failure gives none.
  QCoro::Task<std::optional<CatalogSpecs>> fetchForCatalogPointer(QString catalogProductId,
                                                                  std::optional<QString> catalogSource,
                                                                  BusinessVertical vertical);
  // The catalogue entry of an adopted product, else the product's own rows.
  QCoro::Task<std::optional<CatalogSpecs>> fetchForProduct(QString productId, BusinessVertical vertical);

 private:
  std::shared_ptr<ApiClient> api_;
};

// Always a client, over the active workspace's API client or none.
extern const Provider<std::shared_ptr<CatalogSpecsClient>> catalogSpecsClientProvider;

}  // namespace tavro
