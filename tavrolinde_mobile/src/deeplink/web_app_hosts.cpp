/*
 * Maps a business type to its web domain by exact comparison with one fallback, and builds the
 * list of sign-in hosts through the same mapping, so a changed domain reaches both.
 */
#include "tavrolinde_mobile/src/deeplink/web_app_hosts.h"

namespace tavro {

namespace web_app_hosts_detail {
constexpr const char *kPharmacyDomain = "tavrolinde.com";
constexpr const char *kSupermarketDomain = "quorvela.com";
constexpr const char *kGadgetDomain = "brindexa.com";
constexpr const char *kMotorsDomain = "zephorn.com";
}  // namespace web_app_hosts_detail

QString webAppDomainFor(const QString &verticalWireName) {
  using namespace web_app_hosts_detail;
  // The comparison is case-sensitive: "gadget" gives the gadget domain, while "Gadget" or an empty
  // name falls through to the pharmacy one.
  if (verticalWireName == QLatin1String("supermarket")) return QString::fromLatin1(kSupermarketDomain);
  if (verticalWireName == QLatin1String("gadget")) return QString::fromLatin1(kGadgetDomain);
  if (verticalWireName == QLatin1String("motors")) return QString::fromLatin1(kMotorsDomain);
  return QString::fromLatin1(kPharmacyDomain);
}

QStringList magicLinkWebHosts() {
  // The first name matches none of the comparisons, so it yields the fallback domain.
  return {webAppDomainFor(QStringLiteral("virarozi")), webAppDomainFor(QStringLiteral("supermarket")),
          webAppDomainFor(QStringLiteral("gadget"))};
}

QStringList editionUrlSchemes() {
  return {QStringLiteral("tavrolinde"), QStringLiteral("holvastrine"), QStringLiteral("brindexa")};
}

}  // namespace tavro
