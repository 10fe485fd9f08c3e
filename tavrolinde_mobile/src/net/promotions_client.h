// The promotions in force now, for the counter ("/api/promotions/active"). Selling never waits for them: a
// failed read is an empty list. Only an answer whose keys hold the wrong JSON types is an error.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/pos/promotions.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>

namespace tavro {

// A promotion entry with a key of the wrong JSON type.
class PromotionTypeError : public std::runtime_error {
 public:
  explicit PromotionTypeError(const PosJsonError &error);
};

class PromotionsClient {
 public:
  explicit PromotionsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}
  // The rules of "promotions"; entries that are not objects are skipped. A request failure gives an empty
  // list; an entry with a wrongly typed key throws PromotionTypeError.
  QCoro::Task<QList<PromotionRule>> fetchActive();
  // The rules of an answer's data, as fetchActive reads them.
  static QList<PromotionRule> parse(const Json &data);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<PromotionsClient>> promotionsClientProvider;
// Empty without a client; reloads only when the client changes or on invalidation.
extern const FutureProvider<QList<PromotionRule>> activePromotionsProvider;

}  // namespace tavro
