// What the purchase order, supplier invoice and supplier payment pages share: a status pill, a label with
// a weight, a Dhaka date of Unix seconds, a money row and the plain bottom button.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QString>

#include <exception>
#include <optional>

class QLabel;
class QPushButton;
class QWidget;

namespace tavro {

class ErrorValue;

struct PaperBadgeLook {
  QString en;
  QString bn;
  ColorToken fg = ColorToken::fgMuted;
  ColorToken bg = ColorToken::surfaceSunken;
};

// A fully rounded pill in small semi-bold type; plain text.
QLabel *paperBadge(const QString &text, ColorToken fg, ColorToken bg, const QString &key, QWidget *parent);
// A plain-text label in `style`, with `weight` when given.
QLabel *paperLabel(const QString &text, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent,
                   std::optional<int> weight = std::nullopt);
// The Dhaka calendar date ("yMMMd") of `seconds` in the widget's locale.
QString paperDate(qint64 seconds, const QWidget *context);
// Caption at the left, amount at the right; bold when asked.
QWidget *paperMoneyRow(const QString &caption, const QString &amount, const QString &key, bool bold, QWidget *parent);
// The failure of a purchasing read (a purchasing error, a refused action, anything else by its text) as the
// error texts word it.
ErrorValue purchasingReadError(const std::exception_ptr &failure);
// A full-width button 48 high: "filled", "tonal", "outlined" or "text".
QPushButton *paperButton(const QString &text, const QString &variant, const QString &key, QWidget *parent);

}  // namespace tavro
