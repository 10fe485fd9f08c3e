// What the purchase order, supplier invoice, supplier and supplier payment pages share: a status pill, a label
// with a weight, a Dhaka date of Unix seconds, a money row and the plain bottom button; the page's scroll body,
// its header card and the number with its status, the spinner while it loads, and the page and the action bar
// put in place of those shown before.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <exception>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace tavro {

class BusinessPageHeader;
class ErrorValue;
class Router;
class TonePanel;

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

// The page's back arrow keyed `key`: back to where the user came from, the purchasing hub when nothing is behind.
QToolButton *paperBackButton(const QString &key, Router *router, QWidget *page);
// The page's column: `header` over the stack its bodies are shown in, which fills the rest.
QStackedWidget *paperPageStack(QWidget *page, BusinessPageHeader *header);
// Asks for `rebuild` of the screen on the next turn of the event loop, once however often it is asked before
// then, and not once the screen has gone.
template <class Screen>
void rebuildPaperLater(Screen *screen, bool &pending, void (Screen::*rebuild)()) {
  if (pending) return;
  pending = true;
  const QPointer<Screen> self(screen);
  QTimer::singleShot(0, screen, [self, &pending, rebuild] {
    if (!self) return;
    pending = false;
    (self.data()->*rebuild)();
  });
}
// A paper page's body: a scroll area keyed `key` in `parent`, its panel on the page's ground and the panel's
// column, 12 apart within 16 (12 at the top).
struct PaperBody {
  QScrollArea *scroll = nullptr;
  TonePanel *content = nullptr;
  QVBoxLayout *column = nullptr;
};
PaperBody paperBody(const QString &key, QWidget *parent);
// Ends the column with its stretch and gives the scroll area the panel; the body's page.
QScrollArea *closePaperBody(const PaperBody &body);
// A bordered card on the surface keyed `key`, and its column within 16 by 14, `spacing` apart.
struct PaperCard {
  TonePanel *card = nullptr;
  QVBoxLayout *column = nullptr;
};
PaperCard paperCard(const QString &key, int spacing, QWidget *parent);
// The paper's number in large bold type at the left and its status pill at the top right, in the page's language.
QHBoxLayout *paperTitleRow(const QString &number, const QString &numberKey, const PaperBadgeLook &status, const QString &statusKey,
                           bool bengali, QWidget *card);
// The page shown while the paper loads: the accent spinner in its middle.
QWidget *paperLoadingPage(const QString &key, QWidget *parent);
// `page` shown in `stack` in place of `shown`, which goes (hidden now, deleted once the event loop runs again).
void showPaperPage(QStackedWidget *stack, QWidget *&shown, QWidget *page);
// `next` (none: no bar) at the foot of `screen`'s layout in place of `bar`, which goes the same way.
void showPaperBar(QWidget *screen, QWidget *&bar, QWidget *next);

}  // namespace tavro
