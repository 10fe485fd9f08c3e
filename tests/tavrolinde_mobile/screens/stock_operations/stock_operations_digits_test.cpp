// The new stock take's hint in Bengali writes its "stock > 0" with a Bengali digit.
#include "tavrolinde_mobile/src/screens/inventory/stock_take_new_screen_p.h"
#include "tests/tavrolinde_mobile/screens/stock_operations/stock_operations_test_support.h"

#include <QLabel>

#include <algorithm>

#include <gtest/gtest.h>

namespace tavro::stock_operations_test {
namespace {

// Shows the new stock take screen once in each language, finds its hint among the visible labels
// and checks the digit in it. The hint is recognised by "> " alone, so the search works whichever
// digit follows, and if several labels match, the last one is used. Bengali text must also hold no
// digit from 0 to 9, which this helper tests by character range.
bool hasLatinDigit(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

TEST(StockTakeNewDigits, TheHintCountsStockInTheLanguagesDigits) {
  const struct {
    bool bengali;
    QString fragment;
  } cases[] = {
      {true, QStringLiteral("স্টক > ০ থাকা")},
      {false, QStringLiteral("with stock > 0.")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bengali ? "bn" : "en");
    StockOpsRig rig;
    rig.bindNamedBranch(QStringLiteral("brn_a"), QStringLiteral("Dhanmondi"), QStringLiteral("Road 2"));
    // The branch is bound locally and served with the same name and address before the screen is
    // built.
    rig.serveBranches({{"brn_a", "Dhanmondi"}}, QStringLiteral("Road 2"));
    rig.router->go(QStringLiteral("/home/inventory/stock-takes"));
    rig.router->push(QStringLiteral("/home/inventory/stock-takes/new"));
    rig.show([&](QWidget *parent) { return new StockTakeNewScreen(*rig.container, rig.router.get(), parent); }, {}, c.bengali);
    QString hint;
    ASSERT_TRUE(rig.settleUntil([&] {
      for (QLabel *label : rig.window()->findChildren<QLabel *>()) {
        if (label->isVisibleTo(rig.window()) && label->text().contains(QStringLiteral("> "))) hint = label->text();
      }
      return !hint.isEmpty();
    }));
    EXPECT_TRUE(hint.contains(c.fragment)) << hint.toStdString();
    // Only the Bengali hint is tested this way, as the English one rightly contains a Latin 0.
    if (c.bengali) { EXPECT_FALSE(hasLatinDigit(hint)) << hint.toStdString(); }
  }
}

}  // namespace
}  // namespace tavro::stock_operations_test
