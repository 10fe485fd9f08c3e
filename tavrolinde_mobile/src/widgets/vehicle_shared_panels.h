// The pieces the list pages of the motors vertical share beyond their frame (tabbed_list_page.h), so that the
// stock list, the bookings, the leads inbox and the test drives look alike: the row cards, the chip bar and
// the notice shown when the shop is not a motors dealership.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

namespace tavro {

class LineCappedLabel;
struct TextStyle;

// A list row drawn as a card (16 px in from the page's sides, 6 px above and below): the card's column.
QVBoxLayout *vehicleRowCard(QWidget *row);
// The first line of a row's card: one line in the title style, cut with an ellipsis, the whole text as
// its tip.
LineCappedLabel *vehicleRowTitle(const QString &key, const QString &text, QWidget *card);

// A word-wrapped plain-text label in a token colour, in the form fields' tone (entryText) and, when given, a
// weight of its own.
QLabel *vehicleEntryText(const QString &text, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent,
                         std::optional<int> weight = std::nullopt);

// A row of filter chips under a list page's header that scrolls sideways when they do not fit, keyed `key`.
// The caller adds its chips to `row` (in `bar`), then finishes the bar.
struct VehicleChipBar {
  QScrollArea *scroll = nullptr;
  QWidget *bar = nullptr;
  QHBoxLayout *row = nullptr;
};
VehicleChipBar vehicleChipBar(const QString &key, QWidget *parent);
// Ends the row with its stretch and holds the bar at the chips' height and `slack` pixels more.
void finishVehicleChipBar(const VehicleChipBar &chips, int slack);

// The page in place of a motors page in a shop of another vertical, keyed `key`: the "Motors-vertical feature"
// notice with `message` (already in the screen's language), a third of the way down.
QWidget *vehicleNotMotorsNotice(const QString &key, const QString &message, bool bn, QWidget *parent);

// Puts `made` where `slot` sits in its parent's layout (a part made again in another language) and lets the
// one it replaces go; `slot` then names `made`.
void replaceVehiclePanel(QWidget *&slot, QWidget *made);

}  // namespace tavro
