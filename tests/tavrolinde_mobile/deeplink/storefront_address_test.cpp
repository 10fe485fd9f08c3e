/*
 * Checks how a shop's slug, business type and product id become the https address of a product
 * page. The business type selects the domain, the slug becomes the label in front of it, and the
 * product id becomes the last path segment. A slug or id that does not qualify gives no address at
 * all, not a repaired one. A second test checks that the domains differ and tries the slug rule on
 * the host alone.
 */
#include "tavrolinde_mobile/src/deeplink/storefront_address.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavro::storefront_address_test {

TEST(StorefrontAddress, HostComesOnlyFromAValidSlugAndTheIdIsOneEncodedSegment) {
  struct Case {
    QString slug;
    QString businessType;
    QString productId;
    std::optional<QByteArray> expected;  // the encoded address, or none: nothing opens
  };
  const QString gadgetHost = QStringLiteral("shop.") + storefrontDomainFor(QStringLiteral("gadget"));
  const QString pharmacyHost = QStringLiteral("shop.") + storefrontDomainFor(QStringLiteral("virarozi"));
  // In x/../y?z#w the slashes, question mark and hash are encoded, so the dots between them stay
  // part of one segment. An id of just two dots has nothing to encode and is refused. Slugs with a
  // capital letter or a trailing newline are refused too.
  const std::vector<Case> cases = {
      {"shop", "gadget", "prd_1", ("https://" + gadgetHost + "/product/prd_1").toLatin1()},
      {"shop", "gadget", "a b", ("https://" + gadgetHost + "/product/a%20b").toLatin1()},
      {"shop", "gadget", "x/../y?z#w", ("https://" + gadgetHost + "/product/x%2F..%2Fy%3Fz%23w").toLatin1()},
      {"shop", "gadget", QString::fromUtf8("ঔষধ"), ("https://" + gadgetHost + "/product/%E0%A6%94%E0%A6%B7%E0%A6%A7").toLatin1()},
      // An unknown business type takes the pharmacy storefront.
      {"shop", "bakery", "p1", ("https://" + pharmacyHost + "/product/p1").toLatin1()},
      {"", "gadget", "p1", std::nullopt},
      {"sh/op", "gadget", "p1", std::nullopt},
      {"evil.com", "gadget", "p1", std::nullopt},
      {"shop@evil.com", "gadget", "p1", std::nullopt},
      {"Shop", "gadget", "p1", std::nullopt},
      {"shop\n", "gadget", "p1", std::nullopt},
      {"shop", "gadget", "", std::nullopt},
      {"shop", "gadget", "..", std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE((c.slug + QLatin1String(" | ") + c.productId).toStdString());
    const std::optional<QUrl> url = storefrontProductAddress(c.slug, c.businessType, c.productId);
    ASSERT_EQ(url.has_value(), c.expected.has_value());
    // The refused cases end here, as there is no address to look into.
    if (!url) continue;
    EXPECT_EQ(url->toEncoded(), *c.expected);
    EXPECT_EQ(url->host(), c.slug + QLatin1Char('.') + storefrontDomainFor(c.businessType));
    EXPECT_EQ(url->scheme(), QStringLiteral("https"));
  }
}

TEST(StorefrontAddress, EachVerticalHasItsOwnDomain) {
  const QStringList domains = {storefrontDomainFor(QStringLiteral("virarozi")), storefrontDomainFor(QStringLiteral("supermarket")),
                               storefrontDomainFor(QStringLiteral("gadget")), storefrontDomainFor(QStringLiteral("motors"))};
  // Compares each pair once, six comparisons for four domains.
  for (int i = 0; i < domains.size(); ++i) {
    EXPECT_FALSE(domains[i].isEmpty());
    for (int j = i + 1; j < domains.size(); ++j) EXPECT_NE(domains[i], domains[j]);
  }
  // A hyphen inside the slug is accepted, but one at its start is not.
  EXPECT_EQ(storefrontHost(QStringLiteral("my-shop"), QStringLiteral("motors")), QStringLiteral("my-shop.") + domains[3]);
  EXPECT_EQ(storefrontHost(QStringLiteral("-shop"), QStringLiteral("motors")), std::nullopt);
}

}  // namespace tavro::storefront_address_test
