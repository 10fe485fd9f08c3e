// The small explaining views of the Facebook & Instagram page: the two status chips, the catalog policy
// card, the feed preview with what it leaves out and why, the Commerce Manager set-up steps, and the
// label of a data-sharing level.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tavro {

// "Standard — order events only; …" for "standard", "enhanced" and "maximum"; any other text as it is.
QString metaSharingLevelLabel(bool bengali, const QString &level);

// A card frame of the page: the surface colour, a one-pixel border, corners of 12 and an inner margin of 16.
QWidget *metaCard(QWidget *content, QWidget *parent);
// A rounded panel in a tone's subtle colour holding its icon and a wrapping text in the tone's colour.
QWidget *metaBanner(const QString &icon, ColorToken tone, ColorToken subtle, const QString &text, QWidget *parent);
// A small muted wrapping line.
QLabel *metaMutedLine(const QString &text, QWidget *parent);
// One reason row: the label filling the row, the count at its end in medium weight.
QWidget *metaCountRow(const QString &label, qint64 count, QWidget *parent);

// A button of the page named `key` in `variant` ("filled", "outlined", "text"), with its icon in `tone`; while
// `busy` a small spinner stands in place of the icon. A `danger` button writes in the danger colour.
QPushButton *metaButton(const QString &icon, const QString &text, const QString &key, const QString &variant, bool busy,
                        QWidget *parent, bool danger = false);

}  // namespace tavro
