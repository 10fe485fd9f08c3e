#include "tavrolinde_mobile/src/net/endpoints.h"

#include "tavrolinde_mobile/src/state/workspace.h"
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

QString apiOrigin() {
  // A local server (the API stand-in, a developer's own) can take the place of the cloud; an origin that
  // could leak tokens (plain http off this machine, userinfo) is ignored.
  const QString chosen = qEnvironmentVariable("TAVRO_API_ORIGIN").trimmed();
  if (!chosen.isEmpty() && isTrustedWorkerUrl(chosen)) {
    const QUrl url(chosen);
    if (url.path().isEmpty() || url.path() == QLatin1String("/")) {
      return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    }
  }
  return QStringLiteral("https://api.tavrolinde.com");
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
