// The pieces of the product page that say who the product is and what it is worth: the header card, the
// price and stock tiles, the summary panel and the loading placeholder, with the small badge and flag button
// the page's cards share. They compute every figure from the product and what the page hands them and
// write nothing.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace tavro {

struct TextStyle;

enum class BadgeTone { neutral, accent, success, warning, danger, info };

// The label in a 96-wide muted column and the value beside it.
QWidget *productMetaRow(const QString &label, const QString &value, const std::optional<QString> &icon,
                        const std::optional<QString> &valueKey, QWidget *parent);

// What the page's tiles say about a pack: pieces per pack, the singular word of one piece and its plural.
struct PackFigures {
  qint64 factor = 1;
  QString unitWord;
  QString countWord;
};
PackFigures packFiguresOf(const Product &product, bool bengali);

// The tile grid's columns at an available width: width ÷ 180, held between 2 and 4.
int productStatsColumns(int width);
// "—" in the tile of a service; the on-hand label of a variant member.
QString variantScopeLabel(const Product &product, bool bengali);

// Shared by the page's cards: a plain label in a style and tone.
QLabel *detailText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                   std::optional<int> weight = std::nullopt);
// A bordered card of the page holding `body`.
QWidget *detailCard(QWidget *body, QWidget *parent, bool sunken = false);
// A tinted panel (warning, info, danger) with an icon and lines of text.
QWidget *detailBanner(const QString &key, ColorToken tone, const QString &icon, const std::optional<QString> &title,
                      const QString &text, QWidget *parent);

}  // namespace tavro
