// The brand colour preset of the shop's public website, saved straight to the site configuration
// ("/api/site-config"); a direct request, never queued.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class StorefrontBrandErrorKind { noWorkspace, forbidden, rejected, network };

struct StorefrontBrandError {
  StorefrontBrandErrorKind kind = StorefrontBrandErrorKind::network;
  QString message;                                // the API error's, shown as it is
  std::optional<QString> code = std::nullopt;     // rejected only

  // "StorefrontBrandNoWorkspace", "StorefrontBrandForbidden", "StorefrontBrandRejected",
  // "StorefrontBrandNetworkError".
  QString typeName() const;
  bool operator==(const StorefrontBrandError &) const = default;
};

class StorefrontBrandController {
 public:
  explicit StorefrontBrandController(ProviderContainerHandle container) : container_(std::move(container)) {}

  // Sends {"theme_preset": slug} as given (the offered slugs are the caller's). On success the site
  // configuration loads again; a failure leaves it as it was.
  QCoro::Task<Result<void, StorefrontBrandError>> save(QString presetSlug);

 private:
  ProviderContainerHandle container_;
};

extern const Provider<std::shared_ptr<StorefrontBrandController>> storefrontBrandControllerProvider;

}  // namespace tavro
