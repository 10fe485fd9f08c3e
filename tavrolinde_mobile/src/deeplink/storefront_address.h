// The public storefront address of a workspace and of one product on it: "https://", the workspace slug, a
// dot and the storefront domain of the workspace's business type, then "/product/" and the product id as one
// percent-encoded path segment. The one place these addresses are made, so that every screen that opens or
// probes the storefront reaches the same host.
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tavro {

// The storefront domain of a business type's wire name: one each for "supermarket", "gadget" and
// "motors", the pharmacy one for any other name. These are settings of the build, kept with the editions'
// web-app hosts.
QString storefrontDomainFor(const QString &businessType);

// The slug, a dot and the domain; none unless the slug is a valid workspace slug, so that a stored slug such
// as "evil.com/x" can never pick another host.
std::optional<QString> storefrontHost(const QString &slug, const QString &businessType);

// The product's page on the storefront; none without a valid slug, or for an id that cannot stand as one
// path segment (empty, "." or "..").
std::optional<QUrl> storefrontProductAddress(const QString &slug, const QString &businessType, const QString &productId);

}  // namespace tavro
