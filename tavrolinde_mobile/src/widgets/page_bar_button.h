// The icon buttons of a page's header bar: keyed, the bundled icon at 20 in the text colour, at least 40
// square, with a tooltip; and the bar's back arrow, which leaves the page at once for the one below it or,
// with nothing below, for where the page says.
#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QToolButton;
class QWidget;

namespace tavro {

class Router;

QToolButton *pageBarButton(const QString &key, const QString &icon, const QString &tip, QWidget *parent);
// The back arrow keyed `key` on `page`: pops `router` when a page is below, else goes to `fallback()`, asked
// at the click; nothing once the router has gone. Escape and Alt+Left anywhere on `page` press it.
QToolButton *pageBackButton(const QString &key, const QString &tip, Router *router, std::function<QString()> fallback, QWidget *page);

// The keys a person goes back with: Escape, Alt+Left (the browser's back) and the Back key.
bool isGoBackKey(const QKeyEvent *event);
// The control that leaves `page` as its back arrow does, whoever made it: the shown, enabled button of the
// page keyed "…-back" or "…_back" that stands highest (the header's arrow before a step's own back); none
// when the page has no such control. The router's view presses it for a go-back key no control of the page
// took, so a page with an arrow of its own answers the keys as pageBackButton's do.
QAbstractButton *pageBackControl(QWidget *page);

}  // namespace tavro
