// The shape the shop's money ledgers (its expenses, its cash receipts) share, each page keeping only what
// differs: the page's scroll body with its total card, "From" / "To" day buttons, chip row and list; the add
// button at its foot; the panel that refuses a role without access; the reason a load failed; and the frame of
// the sheet a record is added or edited in (its title, a captioned field, the error line, Cancel and Save).
#pragma once

#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace tavro {

class FlowLayout;
class TonePanel;

struct LedgerBodySetup {
  // "expenses-": the body, its day buttons ("…from", "…to"), chip row ("…chips") and list ("…list") are keyed
  // by it.
  QString keyPrefix;
  bool bengali = false;
  // The page's own total card, made in `holder`; it stands first in the column.
  std::function<QWidget *(QWidget *holder)> card;
  // The caption above the "From" (true) or "To" day button, made in `holder` with `text` in the page's kind
  // of text.
  std::function<QWidget *(bool from, const QString &text, QWidget *holder)> dayCaption;
  // A day button was pressed: "From" (true) or "To".
  std::function<void(bool from)> pickDay;
};

struct LedgerBody {
  QScrollArea *area = nullptr;
  TonePanel *holder = nullptr;
  QPushButton *from = nullptr;
  QPushButton *to = nullptr;
  QWidget *chips = nullptr;
  FlowLayout *chipsLayout = nullptr;
  QWidget *list = nullptr;
  QVBoxLayout *listLayout = nullptr;
};

// The page's body in a scroll area made in `page`: the card, the two day buttons side by side, the chip row
// and the list in one column, kept at the top.
LedgerBody buildLedgerBody(const LedgerBodySetup &setup, QWidget *page);
// The day buttons' texts: the first day and the last day of the range (Unix seconds).
void showLedgerRange(const LedgerBody &body, qint64 fromSeconds, qint64 toSeconds, bool bengali);
// One filter chip of the row, keyed `<keyPrefix>chip-<key>`.
void addLedgerChip(const LedgerBody &body, const QString &keyPrefix, const QString &key, const QString &label, bool selected,
                   std::function<void()> pick);

// The filled add button at the bottom right of the page, laid at the end of `outer`.
QPushButton *addLedgerAddButton(QVBoxLayout *outer, const QString &key, const QString &text, QWidget *page);
// What a role without access sees: the lock, `title` and where to ask.
EmptyState *ledgerNoAccessPanel(const QString &key, const QString &title, bool bengali, QWidget *parent);
// The text of a failed load, as the failure words it; empty for a failure of no known kind.
QString ledgerFailureText(const std::exception_ptr &error);

// The sheet's column on `sheet`, opened by its large title.
QVBoxLayout *ledgerSheetColumn(QWidget *sheet, const QString &title, const QString &titleKey);
// `field` under its caption.
QVBoxLayout *ledgerLabelled(const QString &caption, QWidget *field, QWidget *parent);
// A one-line text field 40 high; no limit on its length for 0.
QLineEdit *ledgerLineField(const QString &key, int maxLength, QWidget *parent);
// The outlined button that shows a record's day and opens the calendar.
QPushButton *ledgerDayField(const QString &key, const QString &text, QWidget *parent);

struct LedgerSheetFoot {
  QLabel *error = nullptr;
  QPushButton *cancel = nullptr;
  QPushButton *save = nullptr;
};
// The hidden error line, then Cancel and Save at the right, keyed `<keyPrefix>error`, `…cancel` and `…save`;
// Cancel calls `cancel`, Save is for the sheet to connect.
LedgerSheetFoot addLedgerSheetFoot(QVBoxLayout *column, const QString &keyPrefix, bool bengali, QWidget *sheet,
                                   std::function<void()> cancel);

// Opens the sheet `make` builds (given how it closes and its parent) as a scrollable modal on the surface; true
// after a save, false on Cancel, none when dismissed.
QCoro::Task<std::optional<bool>> showLedgerSheet(QWidget *context,
                                                 std::function<QWidget *(std::function<void(bool)> close, QWidget *parent)> make);

}  // namespace tavro
