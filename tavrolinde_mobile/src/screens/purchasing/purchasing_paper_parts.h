// What the purchase order, supplier invoice, supplier and supplier payment pages share: a status pill, a label
// with a weight, a Dhaka date of Unix seconds, money in the page's language, a money row and the plain bottom
// button; the page's scroll body, its header card and the number with its status, the spinner while it loads,
// and the page and the action bar put in place of those shown before; and what their forms share: the form's
// page and its save bar, the notes and amount fields, and the supplier and branch pickers.
#pragma once

#include "tavrolinde_mobile/src/widgets/branch_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"
#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace tavro {

class BusinessPageHeader;
class ErrorValue;
class ProviderContainer;
class Router;
class TonePanel;
struct OrderProductHit;
struct PaisaValidationResult;
struct PickFieldProps;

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
// "100 tablets": the count in the language's digits and the unit word it takes; the count alone without a unit.
QString paperCount(qint64 count, const std::optional<QString> &uom, bool bengali);
// "৳1,250.00": two decimals, grouped and with digits as the language writes them ("bn_BD" or "en_BD").
QString paperMoney(qint64 minor, bool bengali);
// A fact of a paper: its caption 120 wide at the left in small muted type, its value beside it (in
// `valueWeight` when given), the row keyed `key` and the value "<key>-value".
QWidget *paperFactRow(const QString &caption, const QString &value, const QString &key, QWidget *parent,
                      std::optional<int> valueWeight = std::nullopt);
// Caption at the left, amount at the right; bold when asked.
QWidget *paperMoneyRow(const QString &caption, const QString &amount, const QString &key, bool bold, QWidget *parent);
// The failure of a purchasing read (a purchasing error, a refused action, anything else by its text) as the
// error texts word it.
ErrorValue purchasingReadError(const std::exception_ptr &failure);
// A full-width button 48 high: "filled", "tonal", "outlined" or "text".
QPushButton *paperButton(const QString &text, const QString &variant, const QString &key, QWidget *parent);

// Calls `retell` whenever the language in force at `page` is switched away from `bengali`, which follows it
// first (not now: the page tells its words once itself).
void watchPaperLanguage(QWidget *page, bool &bengali, std::function<void()> retell);
// Makes the page again through `rebuild`, its new body (`content` once rebuilt) scrolled where the old one was.
void rebuildPaperInPlace(QWidget *const &content, const std::function<void()> &rebuild);
// The caption of a field made by entryCaptioned, told anew; it is the field's accessible name as well.
void setPaperCaption(QWidget *captioned, const QString &caption);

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
// A paper form's page: the page's column with `header` at its top and the form's body under it, which fills
// the rest; the form's bar goes at the column's foot. The body is closed with closePaperBody once filled.
struct PaperFormPage {
  QVBoxLayout *outer = nullptr;
  PaperBody body;
};
PaperFormPage paperFormPage(QWidget *page, BusinessPageHeader *header);
// The form's filled button keyed `key`, alone in its bar at the foot of the page's column `outer`.
QPushButton *paperSaveBar(QVBoxLayout *outer, const QString &key, QWidget *page);
// The form's notes field keyed `key`: two lines high, Tab moving on to the next field.
QPlainTextEdit *paperNotesField(const QString &key, QWidget *parent);
// An amount field keyed `key` in taka: only what an amount may hold is typed, after the currency's symbol.
QLineEdit *paperAmountField(const QString &key, QWidget *parent);
// A required amount as its field holds it (trimmed): its paisa when above zero, else the validator's words.
PaisaValidationResult paperPositiveAmount(const QLineEdit *field, bool bengali);
// The supplier field of a form: its caption, the name picked (blank: none yet) and what a tap does.
PickFieldProps paperSupplierField(const QString &name, bool bengali, std::function<void()> onTap);
// The product field of a line sheet: its caption, the product picked and its variant (blank: none yet) and
// what a tap does.
PickFieldProps paperProductField(const QString &name, const std::optional<QString> &variant, bool bengali, std::function<void()> onTap);
// The supplier, the branch or the product (searched for `query` first) picked in their sheets; none when the
// sheet is dismissed or fails.
QCoro::Task<std::optional<SupplierPick>> pickPaperSupplier(ProviderContainer &container, QWidget *context);
QCoro::Task<std::optional<BranchPick>> pickPaperBranch(ProviderContainer &container, QWidget *context);
QCoro::Task<std::optional<OrderProductHit>> pickPaperProduct(ProviderContainer &container, QWidget *context, QString query);
// The paper's number in large bold type at the left and its status pill at the top right, in the page's language.
QHBoxLayout *paperTitleRow(const QString &number, const QString &numberKey, const PaperBadgeLook &status, const QString &statusKey,
                           bool bengali, QWidget *card);
// The page shown while the paper loads: the accent spinner in its middle.
QWidget *paperLoadingPage(const QString &key, QWidget *parent);
// `page` shown in `stack` in place of `shown`, which goes (hidden now, deleted once the event loop runs again).
void showPaperPage(QStackedWidget *stack, QWidget *&shown, QWidget *page);
// Empties `column`: its widgets are hidden at once (a row awaiting its deletion would still show) and deleted
// once the event loop runs again.
void clearPaperColumn(QLayout *column);
// `next` (none: no bar) at the foot of `screen`'s layout in place of `bar`, which goes the same way.
void showPaperBar(QWidget *screen, QWidget *&bar, QWidget *next);

}  // namespace tavro
