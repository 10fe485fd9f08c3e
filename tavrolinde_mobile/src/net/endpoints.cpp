#include "tavrolinde_mobile/src/net/endpoints.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QUrl>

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

const char *serviceOriginVariable(ServiceOrigin which) {
  switch (which) {
    case ServiceOrigin::api: return "TAVRO_API_ORIGIN";
    case ServiceOrigin::catalog: return "TAVRO_CATALOG_ORIGIN";
    case ServiceOrigin::surgicalCatalogImages: return "TAVRO_SURGICAL_IMAGE_ORIGIN";
    case ServiceOrigin::status: return "TAVRO_STATUS_ORIGIN";
  }
  return "";
}

QString configuredOrigin(ServiceOrigin which, const QString &builtIn) {
  // An origin that could leak tokens or pictures' requests (plain http off this machine, userinfo) is ignored.
  const QString chosen = qEnvironmentVariable(serviceOriginVariable(which)).trimmed();
  if (!chosen.isEmpty() && isTrustedWorkerUrl(chosen)) {
    const QUrl url(chosen);
    if (url.path().isEmpty() || url.path() == QLatin1String("/")) {
      return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    }
  }
  return builtIn;
}

QString apiOrigin() { return configuredOrigin(ServiceOrigin::api, QStringLiteral("https://api.tavrolinde.com")); }

QString catalogOrigin() {
  return configuredOrigin(ServiceOrigin::catalog, QStringLiteral("https://catalog.tavrolinde.com"));
}

QString surgicalCatalogImageOrigin() {
  return configuredOrigin(ServiceOrigin::surgicalCatalogImages, QStringLiteral("https://surgical-catalog.tavrolinde.com"));
}

bool isTrustedWorkerUrl(const QString &url) {
  const QString trimmed = trimText(url);
  if (trimmed.isEmpty()) return false;
  const QUrl parsed(trimmed, QUrl::StrictMode);
  if (!parsed.isValid() || parsed.isRelative()) return false;
  if (parsed.authority().isEmpty() || parsed.host().isEmpty()) return false;
  // "https://user@host" would send credentials to whoever the name points at, and hides the real host
  // from a reader of the address.
  if (!parsed.userInfo().isEmpty()) return false;
  const QString scheme = parsed.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http")) return false;
  const QString host = parsed.host().toLower();
  return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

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
