// The pieces the pairing screen is put together from: its card, its primary button, the narrow layout's
// pinned action bar, and a few small builders of labels, boxes and scroll areas.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;

namespace tavro {

// A wrapping label in the style and tone given.
QLabel *pairLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                  std::optional<int> weight = std::nullopt);
// A toned box with an icon and a text (plain); `label`, when given, receives the text's label.
QWidget *pairNoticeBox(const QString &key, const QString &icon, const QString &text, ColorToken tone, ColorToken fill,
                       QWidget *parent, QLabel **label = nullptr);
// A frameless vertical scroll area over `content`.
QScrollArea *pairScrollArea(QWidget *content, QWidget *parent);
// `child` centred in a row at most `maxWidth` wide.
QWidget *pairCentred(QWidget *child, int maxWidth, QWidget *parent);
// Fades the panel in over 180 ms (at once under reduced motion).
void pairFadeIn(QWidget *panel);

}  // namespace tavro
