// The addresses of the editions' web applications and their own URL schemes: the one place the build
// keeps them, read by the slug preview and by the recognition of sign-in links.
#pragma once

#include <QString>
#include <QStringList>

namespace tavro {

// The web-app domain of a business type's wire name; the pharmacy domain also serves any other name.
QString webAppDomainFor(const QString &verticalWireName);

// The hosts whose https links may carry a magic sign-in: the pharmacy, supermarket and gadget editions.
QStringList magicLinkWebHosts();

// The custom URL schemes of those three editions, in lower case.
QStringList editionUrlSchemes();

}  // namespace tavro
