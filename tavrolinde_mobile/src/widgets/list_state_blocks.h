// What a list shows in place of its rows while it has none to show: placeholder bars or a spinner while the
// first page loads, the failed load with a button that asks again, and the panel that says there is nothing
// yet. A list that shows them in its scroll area lays them on a page of their own (`ListStatePage`), which
// takes the place of what the area showed before.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QMargins>
#include <QString>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace tavro {

class TonePanel;

// `rows` full-width placeholder bars, each `height` tall with rounded corners of 10, 12 apart within a margin
// of 16: where the rows will stand once they have loaded.
QWidget *loadingRowsBlock(const QString &objectName, int rows, int height, QWidget *parent);

// The accent spinner a list shows while it loads (the caller aligns it in its layout).
QWidget *loadingSpinnerBlock(const QString &objectName, QWidget *parent);

struct LoadFailure {
  QString title;    // what could not be loaded
  QString message;  // why, in the page's language
  std::function<void()> retry{};        // loads again; none: the panel has no button
  std::optional<QString> retryLabel{};  // "Retry" in the page's language unless given
};

// A failed load: the warning glyph on a danger disc, the failure's title and message, and the retry button.
EmptyState *loadFailedBlock(const QString &objectName, bool bengali, LoadFailure failure, QWidget *parent);

// Nothing to show: the panel `setup` describes, under the name tests and walks find it by.
EmptyState *nothingYetBlock(const QString &objectName, EmptyState::Setup setup, QWidget *parent);

// A page of one block for a list's scroll area: a panel in `background` whose column (no spacing, within
// `margins`) holds what the caller lays in it, then a stretch that keeps it at the top.
class ListStatePage {
 public:
  ListStatePage(ColorToken background, QMargins margins, QWidget *parent);

  // The panel the blocks are made in, and its column.
  TonePanel *panel() const { return panel_; }
  QVBoxLayout *column() const { return column_; }
  // Lays `block` `lowered` pixels below what the column holds so far.
  void place(QWidget *block, int lowered = 0);
  // Ends the column with its stretch and puts the page in `area` in place of what it showed, which is
  // deleted once the event loop next runs (a click on it may still be on the stack).
  void showIn(QScrollArea *area);

 private:
  TonePanel *panel_;
  QVBoxLayout *column_;
};

// Puts `page` in `area` in place of what it showed, deleting that once the event loop next runs.
void replaceScrolledPage(QScrollArea *area, QWidget *page);

}  // namespace tavro
