#include "tavrolinde_mobile/src/net/endpoints.h"

#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace endpoints_detail {

const QString &slugPattern() {
  static const QString pattern = QStringLiteral("[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?");
  return pattern;
}

QString &runtimeFlavorVertical() {
  static QString vertical = QStringLiteral("virarozi");
  return vertical;
}

}  // namespace endpoints_detail

QString apiOrigin() { return QStringLiteral("https://api.tavrolinde.com"); }

bool isValidWorkspaceSlug(QStringView slug) {
  // Whole-text match: a plain `$` would also accept a final newline.
  return matchesWhole(slug, endpoints_detail::slugPattern());
}

Result<QString, InvalidArgument> workerUrlForSlug(const QString &slug, const std::optional<QString> &) {
  if (!isValidWorkspaceSlug(trimText(slug))) {
    return Err(InvalidArgument{QStringLiteral("slug"), QStringLiteral("invalid RFC-1035 subdomain"), slug});
  }
  return Ok(apiOrigin());
}

QString signupWorkerBaseUrl(const QString &) { return apiOrigin(); }

void setAppFlavorVertical() { endpoints_detail::runtimeFlavorVertical() = QStringLiteral("virarozi"); }

QString appFlavorVertical() { return endpoints_detail::runtimeFlavorVertical(); }

}  // namespace tavro
