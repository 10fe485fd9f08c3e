// What the expenses screen hands out for the listed expenses: the CSV text (UTF-8 without a byte-order
// mark, a line feed after every line, the raw paid-from key) and the texts and rows of the PDF report, in
// the interface language.
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/register_reports.h"
#include "tavrolinde_mobile/src/state/expenses.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace tavro {

// "2025-01-05": the UTC day of `spentAt`, the year padded to four digits.
QString expenseCsvDay(qint64 spentAt);
// The amount in taka with exactly two decimals and a point, no symbol nor grouping: 150050 → "1500.50".
QString expenseCsvAmount(qint64 amountMinor);

// The byte-order mark, the header "date,category,description,amount_taka,paid_from", then one line per
// expense in the given order: text cells defused and quoted as spreadsheets need, the amount a number.
QString expensesCsv(const QList<Expense> &expenses, const std::function<QString(const Expense &)> &categoryLabel);

// "d MMM yyyy" of the UTC day, in "bn_BD" or "en_BD".
QString expenseDayLabel(const QDate &day, bool bengali);
// The amount with the symbol and two decimals, in the language's locale.
QString expenseMoneyText(qint64 amountMinor, bool bengali);

struct ExpensesReportInput {
  QList<Expense> expenses;  // the listed ones
  ExpensesFilter filter;
  QHash<QString, QString> customNames;
  QString shopName;
  qint64 nowMicros = 0;
  bool bengali = false;
};

ExpensesReportPdfLabels expensesReportLabels(const ExpensesReportInput &input);
QList<ExpensesReportPdfRow> expensesReportRows(const ExpensesReportInput &input);

}  // namespace tavro
