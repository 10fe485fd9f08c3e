// The icon buttons of a page's header bar: keyed, the bundled icon at 20 in the text colour, at least 40
// square, with a tooltip; and the bar's back arrow, which leaves the page at once for the one below it or,
// with nothing below, for where the page says.
#pragma once

#include <QString>

#include <functional>

class QToolButton;
class QWidget;

namespace tavro {

class Router;

QToolButton *pageBarButton(const QString &key, const QString &icon, const QString &tip, QWidget *parent);
// The back arrow keyed `key` on `page`: pops `router` when a page is below, else goes to `fallback()`, asked
// at the click; nothing once the router has gone. Escape and Alt+Left anywhere on `page` press it.
QToolButton *pageBackButton(const QString &key, const QString &tip, Router *router, std::function<QString()> fallback, QWidget *page);

}  // namespace tavro
