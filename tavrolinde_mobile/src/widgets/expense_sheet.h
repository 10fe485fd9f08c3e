// The form in which an expense is recorded or edited. It writes through the expenses controller, so a save
// works offline: the row and its outbox entry are stored at once and the sync sends them later. It closes
// with true after a save and false on Cancel; a dismissed or cancelled sheet writes nothing.
#pragma once

#include "tavrolinde_mobile/src/state/expenses.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class ProviderContainer;

// Opens a calendar limited to [first, last] at `initial`; none when dismissed. Replaceable so that tests
// pick a day as a user would without driving the calendar; the default opens the kit's calendar panel.
using ExpenseDatePicker = std::function<QCoro::Task<std::optional<QDate>>(QWidget *context, QDate initial, QDate first,
                                                                           QDate last)>;
ExpenseDatePicker &expenseDatePicker();
// A list's new first day (its start) or last day (its final second), picked between 2020 and 2030 from the
// current bound; none when dismissed.
QCoro::Task<std::optional<qint64>> pickRangeBound(QWidget *context, bool from, qint64 fromSeconds, qint64 toSeconds);
// A record's day, picked from 2020 up to a year after `nowSeconds`; none when dismissed.
QCoro::Task<std::optional<QDate>> pickRecordDay(QWidget *context, QDate current, qint64 nowSeconds);

// "1500" for 150000, "1500.50" for 150050: what the amount field shows when an expense is edited.
QString expenseAmountFieldText(qint64 amountMinor);

struct ExpenseSheetInputs {
  std::optional<Expense> editing;       // none: a new expense
  QStringList defaultCategories;        // the vertical's built-in keys, in order
  QList<ExpenseCategory> customCategories;  // as known when the sheet opened
};

// Opens the sheet in the shared modal panel; true after a save.
QCoro::Task<std::optional<bool>> openExpenseSheet(QWidget *context, ProviderContainer &container, ExpenseSheetInputs inputs);

}  // namespace tavro
