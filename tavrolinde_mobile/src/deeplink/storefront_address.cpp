/*
 * Joins slug and business domain into a host, then host and product id into an https address. Each
 * step gives none when its input is refused, so no partly built address is returned.
 */
#include "tavrolinde_mobile/src/deeplink/storefront_address.h"

#include "tavrolinde_mobile/src/deeplink/web_app_hosts.h"
#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

namespace tavro {

QString storefrontDomainFor(const QString &businessType) { return webAppDomainFor(businessType); }

std::optional<QString> storefrontHost(const QString &slug, const QString &businessType) {
  if (!isValidWorkspaceSlug(slug)) return std::nullopt;
  return slug + QLatin1Char('.') + storefrontDomainFor(businessType);
}

std::optional<QUrl> storefrontProductAddress(const QString &slug, const QString &businessType, const QString &productId) {
  const std::optional<QString> host = storefrontHost(slug, businessType);
  if (!host) return std::nullopt;
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(productId, QStringLiteral("product id"));
  if (segment.isErr()) return std::nullopt;
  // The text is taken as already percent-encoded, so escapes in the segment are not encoded twice;
  // strict mode rejects malformed text instead of repairing it.
  const QUrl url = QUrl::fromEncoded(QStringLiteral("https://%1/product/%2").arg(*host, segment.value()).toLatin1(), QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  return url;
}

}  // namespace tavro
