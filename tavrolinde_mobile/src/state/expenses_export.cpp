/*
 * Turns expenses into text for two outputs that format differently on purpose. The CSV keeps dates
 * and amounts in one fixed form whatever the language, while the report's labels and rows go
 * through expenseDayLabel and expenseMoneyText and follow the interface language. Both outputs
 * take an expense's day from utcDayOf, so a row carries the same date in each. Everything is
 * computed from the arguments, including the current time, and the expenses keep the order they
 * are given in.
 */
#include "tavrolinde_mobile/src/state/expenses_export.h"

#include "tavrolinde_mobile/src/state/expense_categories.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/utils/icu_format.h"
#include "tavrolinde_shared/src/utils/money.h"

#include <QDateTime>
#include <QTimeZone>
#include <QVariant>

namespace tavro {

QString expenseCsvDay(qint64 spentAt) {
  const QDate day = utcDayOf(spentAt);
  return QStringLiteral("%1-%2-%3")
      .arg(day.year(), 4, 10, QLatin1Char('0'))
      .arg(day.month(), 2, 10, QLatin1Char('0'))
      .arg(day.day(), 2, 10, QLatin1Char('0'));
}

// The sign is written separately because whole taka alone would lose it: for -5 the magnitude is
// 5, 5 / 100 is 0 and 5 % 100 pads to "05", giving "-0.05".
QString expenseCsvAmount(qint64 amountMinor) {
  const qint64 magnitude = amountMinor < 0 ? -amountMinor : amountMinor;
  return (amountMinor < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + u'.' +
         QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// The caller's function names the category, so language and custom names are settled outside. The
// cells of a row must stay in the header's order, as nothing else links a value to its column.
QString expensesCsv(const QList<Expense> &expenses, const std::function<QString(const Expense &)> &categoryLabel) {
  const QVariantList header{QStringLiteral("date"), QStringLiteral("category"), QStringLiteral("description"),
                            QStringLiteral("amount_taka"), QStringLiteral("paid_from")};
  QList<QVariantList> rows;
  rows.reserve(expenses.size());
  for (const Expense &expense : expenses) {
    // The amount is a number cell: a negative one stays a number a spreadsheet adds up.
    rows.append(QVariantList{expenseCsvDay(expense.spentAt), categoryLabel(expense),
                             expense.description.value_or(QString()), csvDecimal(expense.amountMinor, 2),
                             expense.paidFromMethod.value_or(QString())});
  }
  // With the byte-order mark, as every report CSV: Bengali labels read garbled in Excel without it.
  return QChar(0xFEFF) + csvDocumentLf(header, rows);
}

// The date is built at midnight UTC and formatted in UTC. The two zones must agree: formatting in
// a zone west of UTC would print the day before.
QString expenseDayLabel(const QDate &day, bool bengali) {
  return IcuFormat::dateTime(QDateTime(day, QTime(0, 0), QTimeZone::utc()), QStringLiteral("d MMM yyyy"),
                             bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD"), QStringLiteral("UTC"));
}

QString expenseMoneyText(qint64 amountMinor, bool bengali) {
  MoneyFormatOptions options;
  options.locale = bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(amountMinor).format(options);
}

// The filter's bounds are read as UTC days, and its inclusive end still falls on the last day:
// 1738367999 prints as 31 January 2025, where one second more would print 1 February. The
// generation date comes from Dhaka's calendar instead, so shortly after midnight there it is
// already the new day.
ExpensesReportPdfLabels expensesReportLabels(const ExpensesReportInput &input) {
  const bool bn = input.bengali;
  const auto tr = [bn](const char *en, const char *bengali) { return QString::fromUtf8(bn ? bengali : en); };
  QString categoryText = tr("All categories", "সব ধরন");
  // The filter's own label: the server's name stored with some expense is not consulted here.
  if (input.filter.category) categoryText = expenseCategoryLabel(*input.filter.category, bn, input.customNames);
  // Summed from the expenses passed in, not taken from a view's total, so the printed total
  // matches the printed rows even when the list was cut short.
  qint64 total = 0;
  for (const Expense &expense : input.expenses) total += expense.amountMinor;
  ExpensesReportPdfLabels labels;
  labels.title = tr("Expense report", "খরচের রিপোর্ট");
  labels.heading = input.shopName;
  labels.summary = {
      {tr("Period", "সময়কাল"), expenseDayLabel(utcDayOf(input.filter.from), bn) + QStringLiteral(" – ") +
                                    expenseDayLabel(utcDayOf(input.filter.to), bn)},
      {tr("Category", "ধরন"), categoryText},
      {tr("Generated", "তৈরি"), expenseDayLabel(dhakaToday(input.nowMicros), bn)},
  };
  labels.dateHeading = tr("Date", "তারিখ");
  labels.categoryHeading = tr("Category", "ধরন");
  labels.descriptionHeading = tr("Description", "বিবরণ");
  labels.amountHeading = tr("Amount", "পরিমাণ");
  labels.totalLabel = tr("Total", "মোট");
  labels.totalText = expenseMoneyText(total, bn);
  // The English text brings its own leading space and the Bengali one attaches directly to the
  // number.
  labels.countText = localizedInt(input.expenses.size(), bn) + tr(" entries", "টি এন্ট্রি");
  labels.emptyText = tr("No expenses.", "কোনো খরচ নেই।");
  return labels;
}

// Here the server's name stored with the expense is passed along, so a custom category missing
// from the cached names can still be named in its row. The initialiser is positional: day,
// category, description, amount.
QList<ExpensesReportPdfRow> expensesReportRows(const ExpensesReportInput &input) {
  QList<ExpensesReportPdfRow> rows;
  rows.reserve(input.expenses.size());
  for (const Expense &expense : input.expenses) {
    rows.append(ExpensesReportPdfRow{expenseDayLabel(utcDayOf(expense.spentAt), input.bengali),
                                     expenseCategoryLabel(expense.category, input.bengali, input.customNames,
                                                          expense.categoryName),
                                     expense.description.value_or(QString()),
                                     expenseMoneyText(expense.amountMinor, input.bengali)});
  }
  return rows;
}

}  // namespace tavro
