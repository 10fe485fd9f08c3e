// The pieces every list page of the motors vertical is built from, so that the stock list, the bookings, the
// leads inbox and the test drives look and answer alike: the panel in place of a list's rows (loading, failed
// with "Retry", empty), the spinner under a list while its next page loads, the filled "New …" button and the
// notice shown when the shop is not a motors dealership.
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

// A header's icon button (refresh, sort, a page it leads to), keyed `key`, its tip also its accessible name.
QToolButton *vehicleHeaderAction(const QString &key, const QString &icon, const QString &tip, QWidget *parent);
// The refresh action's tip and accessible name in the language now shown.
void tellVehicleRefresh(QToolButton *refresh, bool bn);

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

// What a list page shows where its rows go.
enum class VehicleListState { loading, failed, empty, rows };
// Loading before failed, failed before empty: the rows only when none of the three holds.
VehicleListState vehicleListStateOf(bool loading, bool failed, bool empty);

struct VehicleListPanelSetup {
  // The panel is keyed `key` + "-loading", "-failed" or "-empty"; the failed panel's button `key` + "-retry".
  QString key;
  bool bn = false;
  // Under "Could not load"; none when absent.
  std::optional<QString> failedMessage;
  std::function<void()> retry;
  QString emptyIcon;
  QString emptyTitle;
  std::optional<QString> emptyMessage;
};

// The panel for `state`, made into `parent` and not yet shown; null for `rows`.
QWidget *vehicleListPanel(VehicleListState state, const VehicleListPanelSetup &setup, QWidget *parent);

// The small spinner under the rows while a further page loads, keyed `key`; hidden until the list asks.
QWidget *vehicleListMoreFooter(const QString &key, QWidget *parent);


// The page in place of a motors page in a shop of another vertical, keyed `key`: the "Motors-vertical feature"
// notice with `message` (already in the screen's language), a third of the way down.
QWidget *vehicleNotMotorsNotice(const QString &key, const QString &message, bool bn, QWidget *parent);

// Puts `made` where `slot` sits in its parent's layout (a part made again in another language) and lets the
// one it replaces go; `slot` then names `made`.
void replaceVehiclePanel(QWidget *&slot, QWidget *made);

}  // namespace tavro
