// The sign-up page ("/signup"): one form that creates a workspace and its owner account. The business gets
// a name and a web address (the slug, derived from the name until the user types one, checked for being
// free while typing pauses); the owner gives an e-mail address, proves a mobile number and sets a password,
// or signs up through an outside account instead. Nothing typed is kept when the page is left.
#pragma once

#include <QString>

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

// The finished slug: 3 to 30 of a-z, 0-9 and "-", starting and ending with a letter or digit.
bool matchesSignupSlug(const QString &slug);
// Lower case with every character outside a-z and 0-9 removed ("Green Leaf 24" gives "greenleaf24").
QString slugFromShopName(const QString &name);

// The page, for the route tables outside this folder.
QWidget *makeSignupScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);

}  // namespace tavro
