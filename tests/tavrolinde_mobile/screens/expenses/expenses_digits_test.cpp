// The Bengali expense report counts its entries in Bengali digits, as its dates and amounts already are;
// the English report and the CSV keep ASCII digits.
#include "tests/tavrolinde_mobile/screens/expenses/expenses_test_support.h"

#include "tavrolinde_mobile/src/state/expenses_export.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace tavro::expenses_test {
namespace {

// Feeds expensesReportLabels with 0 and with 12 expenses and compares the count text exactly. For
// the Bengali cases it joins the count, the total and both halves of each summary pair into one
// string. hasLatinDigit then looks for a character from '0' to '9' in it.
bool hasLatinDigit(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

TEST(ExpensesReportDigits, TheCountAndEveryBengaliSummaryUseBengaliDigits) {
  const struct {
    int entries;
    bool bengali;
    QString count;
  } cases[] = {
      {0, true, QStringLiteral("০টি এন্ট্রি")},
      {12, true, QStringLiteral("১২টি এন্ট্রি")},
      {12, false, QStringLiteral("12 entries")},
  };
  for (const auto &c : cases) {
    ExpensesReportInput input;
    for (int i = 0; i < c.entries; ++i) {
      Expense expense;
      expense.id = QStringLiteral("e%1").arg(i);
      expense.category = QStringLiteral("rent");
      expense.amountMinor = 150'050;
      expense.spentAt = utcMidnight(2026, 6, 1 + i);
      input.expenses.append(expense);
    }
    // Both ends of the range belong to it: 86'399 seconds past midnight is 23:59:59, the last
    // second of 30 June.
    input.filter = ExpensesFilter{utcMidnight(2026, 6, 1), utcMidnight(2026, 6, 30) + 86'399, std::nullopt};
    input.shopName = QStringLiteral("Shapla Pharmacy");
    input.nowMicros = QDateTime(QDate(2026, 6, 30), QTime(19, 0), Qt::UTC).toMSecsSinceEpoch() * 1000;
    input.bengali = c.bengali;
    const ExpensesReportPdfLabels labels = expensesReportLabels(input);
    EXPECT_EQ(labels.countText, c.count) << c.entries;
    if (c.bengali) {
      QString shown = labels.countText + labels.totalText;
      // Headings are scanned along with their values, so an ASCII digit in either half of a pair
      // fails the test.
      for (const auto &pair : labels.summary) shown += pair.first + pair.second;
      EXPECT_FALSE(hasLatinDigit(shown)) << shown.toStdString();
    }
  }
}

}  // namespace
}  // namespace tavro::expenses_test
