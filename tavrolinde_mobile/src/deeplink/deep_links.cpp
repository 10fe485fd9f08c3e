/*
 * Sorts an address by its host, path and scheme first, and only then judges the query value it
 * carries. Both parsers give none for an address that is not theirs; a verification link with an
 * unclear status still counts as one, while a sign-in link with a malformed token does not.
 */
#include "tavrolinde_mobile/src/deeplink/deep_links.h"

#include "tavrolinde_mobile/src/deeplink/web_app_hosts.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace tavro {

namespace deep_links_detail {

bool hostOrSegmentIs(const QUrl &uri, QLatin1String name) {
  if (uri.host() == name) return true;
  const QStringList segments = uri.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return segments.contains(name);
}

std::optional<QString> queryValue(const QUrl &uri, const QString &key) {
  const QUrlQuery query(uri);
  if (!query.hasQueryItem(key)) return std::nullopt;
  return query.queryItemValue(key, QUrl::FullyDecoded);
}

}  // namespace deep_links_detail

std::optional<VerifyStatus> parseVerifyDeepLink(const QUrl &uri) {
  if (!deep_links_detail::hostOrSegmentIs(uri, QLatin1String("verify-email"))) return std::nullopt;
  const std::optional<QString> status = deep_links_detail::queryValue(uri, QStringLiteral("status"));
  // An absent status compares unequal to both words and so ends as error.
  if (status == QLatin1String("ok")) return VerifyStatus::ok;
  if (status == QLatin1String("expired")) return VerifyStatus::expired;
  return VerifyStatus::error;
}

std::optional<MagicLoginLink> parseMagicLoginDeepLink(const QUrl &uri) {
  const QString token = trimText(deep_links_detail::queryValue(uri, QStringLiteral("token")).value_or(QString()));
  const QString scheme = uri.scheme().toLower();
  if (scheme == QLatin1String("https")) {
    if (!magicLinkWebHosts().contains(uri.host().toLower())) return std::nullopt;
    if (uri.path() != QLatin1String("/login/magic")) return std::nullopt;
  } else {
    if (!editionUrlSchemes().contains(scheme)) return std::nullopt;
    if (!deep_links_detail::hostOrSegmentIs(uri, QLatin1String("magic-login"))) return std::nullopt;
  }
  // Anchored, so the whole token must fit and not just a part of it.
  static const QRegularExpression shape(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{16,512}")));
  if (!shape.match(token).hasMatch()) return std::nullopt;
  return MagicLoginLink{token};
}

}  // namespace tavro
