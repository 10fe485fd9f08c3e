// Small pieces the shift, cash drop, shift history and Z report pages share: plain-text labels, money at the
// page's locale, times at the fixed offset UTC+6, the page header with its back control, and dividers.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;

class QWidget;

namespace tavro {

class Router;

// A label that shows its text as typed (never as markup), in the style and colour token.
QLabel *reportsLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                     std::optional<int> weight = std::nullopt);

// Taka with the symbol in "bn_BD" or "en_BD"; `alwaysDecimals` shows the paisa even when there are none.
QString reportsMoney(qint64 minor, bool bn, bool alwaysDecimals);

// Taka typed as a decimal number (optional sign, fraction and exponent; no separators or currency marks),
// read exactly and rounded half away from zero to paisa. None for anything else and above 10^12 paisa.
std::optional<qint64> reportsExactPaisa(QStringView text);

// "HH:mm" of the instant plus exactly six hours, ASCII digits.
QString reportsDhakaClock(qint64 epochSeconds);

// The page's header: a back control (pop, else go to `fallback`), the title, and the given actions.
QWidget *reportsPageHeader(const QString &title, Router *router, const QString &fallback, const QList<QWidget *> &actions,
                           QWidget *parent);

// A one-pixel divider in the border colour.
QWidget *reportsDivider(QWidget *parent);

// Shows `text` and, while busy, a small spinner at the button's start; a busy button cannot be pressed.
void reportsBusyButton(QPushButton *button, bool busy, const QString &text);

// A full-width button in the kit's "filled" or "outlined" variant, at least 48 pixels high.
QPushButton *reportsButton(const QString &name, const QString &text, const QString &variant, QWidget *parent,
                           const QString &icon = QString());

// The window's notice with one text.
void reportsSnack(QWidget *page, const QString &message);

}  // namespace tavro
