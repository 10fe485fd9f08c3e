// The inventory pages opened in English and switched to Bengali while they show, over a real database file and
// a loopback server as the cloud API: a new stock take (with a refusal shown, and without a branch) and one
// being counted (with a count typed) or not found.
// None of them may keep an English text the page has in Bengali, lose what the user changed, or ask the server
// again.
#include "tavrolinde_mobile/src/screens/inventory/stock_take_detail_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_line_tile.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_new_screen.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/stock_operations/stock_operations_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tavro::inventory_pages_language_test {

using receiving_test::RigOptions;
using stock_operations_test::StockOpsRig;

template <class Rig>
struct PageCase {
  const char *page;
  // Serves and opens the page in the language asked for.
  std::function<void(Rig &rig, bool bengali)> open;
  // What shows once the page is drawn.
  const char *shown;
  // What the user changes before the switch, and what must still hold after it.
  std::function<void(Rig &rig)> change;
  std::function<void(Rig &rig)> kept;
  RigOptions options = {};
};

// Each page opened in English, in Bengali, and in English then switched to Bengali.
template <class Rig>
void checkSwitches(const std::vector<PageCase<Rig>> &cases) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  for (const PageCase<Rig> &c : cases) {
    SCOPED_TRACE(c.page);
    const auto opened = [&](Rig &rig, bool bengali) {
      c.open(rig, bengali);
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; })) << c.shown;
      if (c.change) c.change(rig);
      return test::settledTextsIn(rig.window());
    };
    Rig english(c.options);
    const QSet<QString> englishTexts = opened(english, false);
    Rig bengali(c.options);
    const QSet<QString> bengaliTexts = opened(bengali, true);
    Rig rig(c.options);
    opened(rig, false);
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    if (c.kept) c.kept(rig);
    setAppLocale(localeOf(AppLanguage::en));
  }
}

void openNewTake(StockOpsRig &rig, bool bengali) {
  rig.router->go(QStringLiteral("/home/inventory/stock-takes"));
  rig.router->push(QStringLiteral("/home/inventory/stock-takes/new"));
  rig.show([&](QWidget *parent) { return new StockTakeNewScreen(*rig.container, rig.router.get(), parent); }, {600, 400}, bengali);
}

void openTake(StockOpsRig &rig, bool bengali, const QString &localId) {
  rig.router->go(QStringLiteral("/home/inventory/stock-takes"));
  rig.router->push(stockTakeLocation(localId));
  rig.show([&](QWidget *parent) { return new StockTakeDetailScreen(*rig.container, rig.router.get(), localId, parent); }, {600, 500}, bengali);
}

void scrollTo(StockOpsRig &rig, QScrollArea *area, int place) {
  ASSERT_NE(area, nullptr);
  rig.settleUntil([&] { return area->verticalScrollBar()->maximum() >= place; });
  ASSERT_GE(area->verticalScrollBar()->maximum(), place) << "the page scrolls";
  area->verticalScrollBar()->setValue(place);
}

QScrollArea *pageScroll(StockOpsRig &rig, const char *screen) {
  auto *page = rig.visible<QWidget>(QString::fromLatin1(screen));
  if (!page) return nullptr;
  for (QScrollArea *area : page->findChildren<QScrollArea *>()) {
    if (area->isVisibleTo(page)) return area;
  }
  return nullptr;
}

TEST(InventoryPagesLanguageTest, StockTakesTurnBengaliWithWhatTheUserChanged) {
  const std::vector<PageCase<StockOpsRig>> cases{
      {"new stock take refused for want of stock, scrolled",
       [](StockOpsRig &rig, bool bengali) {
         rig.bindNamedBranch(QStringLiteral("brn_a"), QStringLiteral("Dhanmondi"), QStringLiteral("Road 27"));
         rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
         openNewTake(rig, bengali);
       },
       "stock-take-branch-hint",
       [](StockOpsRig &rig) {
         rig.click(QStringLiteral("stock-take-create-button"));
         ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-new-error")));
         scrollTo(rig, pageScroll(rig, "stock-take-new-screen"), 20);
       },
       [](StockOpsRig &rig) {
         EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-new-error")), QStringLiteral("স্টকে কোনো ব্যাচ নেই — গণনার আগে স্টক যোগ করুন।"))
             << "the refusal is told again";
         EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-branch-name")), QStringLiteral("Dhanmondi"));
         EXPECT_EQ(pageScroll(rig, "stock-take-new-screen")->verticalScrollBar()->value(), 20) << "where it was scrolled";
         EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM stock_takes")), 0);
       }},
      {"new stock take without a branch",
       [](StockOpsRig &rig, bool bengali) {
         rig.container->set(branchContextProvider, std::optional<BranchContext>());
         rig.serveBranches({{"brn_a", "Dhanmondi"}});
         openNewTake(rig, bengali);
       },
       "stock-take-no-branch", nullptr,
       [](StockOpsRig &rig) { EXPECT_FALSE(rig.isEnabled(QStringLiteral("stock-take-create-button"))); }},
      {"stock take being counted",
       [](StockOpsRig &rig, bool bengali) {
         for (int i = 1; i <= 8; ++i) rig.addBatch(QStringLiteral("b%1").arg(i), QStringLiteral("p1"), 10 + i);
         openTake(rig, bengali, rig.newTake().localId);
       },
       "stock-take-count-b1",
       [](StockOpsRig &rig) {
         QTest::keyClicks(rig.visible(QStringLiteral("stock-take-count-b1")), QStringLiteral("7"));
         rig.advance(StockTakeLineTile::kDebounceMs);
         ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-variance-b1")));
         QTest::keyClicks(rig.visible(QStringLiteral("stock-take-count-b2")), QStringLiteral("4.5"));
         scrollTo(rig, rig.visible<QScrollArea>(QStringLiteral("stock-take-lines")), 30);
       },
       [](StockOpsRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("stock-take-count-b1"))->text(), QStringLiteral("7"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("stock-take-count-b2"))->text(), QStringLiteral("4.5"));
         EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-variance-b1")), QStringLiteral("তারতম্য: -4"));
         EXPECT_TRUE(rig.visible(QStringLiteral("stock-take-count-word-b2"))) << "the refused point is told again";
         EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-progress")), QStringLiteral("8টির মধ্যে 1টি গণনা হয়েছে"));
         EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("stock-take-lines"))->verticalScrollBar()->value(), 30) << "where it was scrolled";
         EXPECT_EQ(rig.outboxRows(QStringLiteral("stock_take.update_count")).size(), 1);
       }},
      {"stock take not found",
       [](StockOpsRig &rig, bool bengali) { openTake(rig, bengali, QStringLiteral("no-such-take")); }, "stock-take-not-found", nullptr,
       nullptr},
  };
  checkSwitches(cases);
}

}  // namespace tavro::inventory_pages_language_test
