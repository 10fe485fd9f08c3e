// Small pieces the inventory's side screens (import, expiring soon, catalog updates, website categories)
// share: plain-text labels in a token colour, tinted boxes and tags, the scrolling column of a page body.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>

#include <optional>

class QLabel;
class QToolButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace tavro {

class Router;

// A word-wrapped plain-text label; `pointSizeDelta` adds to the font's size, `weight` is a CSS weight.
QLabel *peripheryLabel(const QString &text, ColorToken color, QWidget *parent, int weight = 400, int pointSizeDelta = 0);

// A rounded box on `background` (with a border of `foreground`) holding a word-wrapped text; an optional
// bundled icon before it.
QWidget *peripheryTintedBox(const QString &key, const QString &text, ColorToken foreground, ColorToken background,
                            QWidget *parent, const std::optional<QString> &icon = std::nullopt);

// A small rounded tag: `text` in `foreground` on `background`.
QLabel *peripheryTag(const QString &text, ColorToken foreground, ColorToken background, QWidget *parent);

// The app bar's back arrow, keyed `key`, when `router` has a page to go back to (else none); a tap pops
// once the tap's own handling is done.
QToolButton *peripheryBackButton(Router *router, const QString &key, QWidget *parent);

// A frameless scroll area over the page's own background.
QScrollArea *peripheryScrollArea(QWidget *parent);

// Content for a scroll area whose wrapping texts must never be squeezed: it keeps its minimum height at
// what its layout needs for its current width, so the area scrolls instead of cutting lines.
QWidget *peripheryScrollContent();

// A frameless scroll area whose content column is `column`, at most `maxWidth` wide and centred.
QScrollArea *peripheryScrollColumn(QWidget *parent, QVBoxLayout *&column, int maxWidth = 1040);

}  // namespace tavro
