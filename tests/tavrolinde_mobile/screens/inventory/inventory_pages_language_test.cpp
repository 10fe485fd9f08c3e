// The inventory pages opened in English and switched to Bengali while they show, over a real database file and
// a loopback server as the cloud API: a new stock take (with a refusal shown, and without a branch) and one
// being counted (with a count typed) or not found; a new stock transfer with a destination chosen, lines added
// and refused, or with the branch list failed and a destination typed, and transfers sent with a device and
// not found; a new batch receipt with lines and a refusal, or empty, and a draft receipt scrolled or not found;
// the opening stock entry with rows staged and scrolled, or a search typed and answered; the bulk price editor
// with a price changed and the list scrolled, or its products failed; a new distribution with a line filled in
// and refused, or without a second branch; a rapid receive session with a known and an unknown scan, a batch
// number typed; network stock with a search typed and the list scrolled; the used stock register with a
// search typed and a unit ticked, and in a shop without gadgets; a variant group's bulk stock with quantities,
// costs and a batch number typed and scrolled, and in a shop without gadgets; the storefront categories,
// scrolled.
// None of them may keep an English text the page has in Bengali, lose what the user changed, or ask the server
// again.
#include "tavrolinde_mobile/src/screens/inventory/batch_receipt_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receipts_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/bulk_prices_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/distribution_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/network_stock_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/opening_stock_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/rapid_receive_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/storefront_categories_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_line_tile_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/used_stock_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/variant_bulk_stock_screen_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"
#include "tavrolinde_mobile/src/state/bulk_price_list.h"
#include "tavrolinde_mobile/src/state/opening_stock.h"
#include "tavrolinde_mobile/src/state/rapid_receive.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tests/tavrolinde_mobile/screens/inventory/periphery_test_support.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"
#include "tests/tavrolinde_mobile/screens/stock_operations/stock_operations_test_support.h"
#include "tests/tavrolinde_mobile/screens/units/units_test_support.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tavro::inventory_pages_language_test {

using Json = nlohmann::ordered_json;
using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using stock_operations_test::StockOpsRig;

// One page to check: how to open it, how to tell it is drawn, what the user does to it and what
// must hold once the language has turned. Rig is a template parameter because the pages need
// different test rigs; checkSwitches builds it from the options alone, so a rig used here must
// have a constructor that takes a RigOptions. A new case fills the fields in this order, since the
// lists below are written without field names.
template <class Rig>
struct PageCase {
  // Put in the trace of a failing check, so it should tell the cases of one test apart.
  const char *page;
  // Serves and opens the page in the language asked for.
  std::function<void(Rig &rig, bool bengali)> open;
  // What shows once the page is drawn.
  const char *shown;
  // What the user changes before the switch, and what must still hold after it.
  std::function<void(Rig &rig)> change;
  // Runs after the switch while the app is still in Bengali, so the texts it compares are Bengali
  // ones. It may be null, as may the change before it: checkSwitches tests both before calling
  // them.
  std::function<void(Rig &rig)> kept;
  // Handed unchanged to the three rigs of the case. A case that leaves it out gets the default
  // shop.
  RigOptions options = {};
};

// Each page opened in English, in Bengali, and in English then switched to Bengali.
template <class Rig>
void checkSwitches(const std::vector<PageCase<Rig>> &cases) {
  // The app locale is shared by the whole process. The destructor puts back the locale found on
  // entry however the function is left, also when a case throws, as storedDraft can, so the tests
  // that run afterwards do not start in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // Each case takes three rigs. The first two give the texts of the page opened in English and in
  // Bengali, with the same change made to both; the third is opened in English and switched while
  // it shows. A text of the third counts as left over by comparison with the other two, so the
  // case must serve and change the same things each time it runs.
  for (const PageCase<Rig> &c : cases) {
    SCOPED_TRACE(c.page);
    // Opens the page, waits for it, makes the user's change and reads the texts that show then.
    // The change belongs in here, not only in the switched rig, because it brings texts of its
    // own, such as a refusal, and those have to be known in both languages before the switch can
    // be judged.
    const auto opened = [&](Rig &rig, bool bengali) {
      c.open(rig, bengali);
      // The widget is looked for by its object name, not by its text, so the same wait works in
      // both languages. A miss is recorded and the case goes on, with the name in the message.
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; })) << c.shown;
      // What the user changes is changed on the page drawn whole: an answer drawn later rebuilds what it holds.
      test::settledTextsIn(rig.window());
      if (c.change) c.change(rig);
      // Read again after the change; the texts read before it were wanted for the settling, and
      // their result is dropped.
      return test::settledTextsIn(rig.window());
    };
    // A rig of its own for each opening, so the rows stored, the edits staged and the requests
    // made by one do not reach the next.
    Rig english(c.options);
    const QSet<QString> englishTexts = opened(english, false);
    Rig bengali(c.options);
    const QSet<QString> bengaliTexts = opened(bengali, true);
    // The page that is really switched. Its texts from opening are dropped, because the set from
    // the English rig already stands for them.
    Rig rig(c.options);
    opened(rig, false);
    // Counted after the page was opened, changed and settled, so the requests that belong to those
    // steps are not blamed on the switch. A change that starts a request should therefore wait for
    // it before it returns.
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    // The texts are read after the locale has turned and the page has settled. This comes before
    // the requests are counted again, so that a request sent while the page redraws is in that
    // count.
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Proves that the check above can fail. The English texts are passed as if they were the
    // switched page, and something must be reported; if nothing were, the page would have no text
    // that differs between the languages, and an empty list above would mean nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    // Must stay ahead of the return to English below, because the expected texts are Bengali.
    if (c.kept) c.kept(rig);
    // The next case begins in English again. The struct above covers only the way out of the
    // function, not the step from one case to the next.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

// Opens the new stock take page as a user reaches it, pushed over the list, so the router has a
// page to go back to. The branch and the branch list are left to the case, which has to set them
// before calling this. The window is only 400 high; the scrolled case needs the page to be taller
// than that.
void openNewTake(StockOpsRig &rig, bool bengali) {
  rig.router->go(QStringLiteral("/home/inventory/stock-takes"));
  rig.router->push(QStringLiteral("/home/inventory/stock-takes/new"));
  rig.show([&](QWidget *parent) { return new StockTakeNewScreen(*rig.container, rig.router.get(), parent); }, {600, 400}, bengali);
}

// Opens the page of one take by its local id. The id may be one that no take has, which is how the
// not-found case gets its page.
void openTake(StockOpsRig &rig, bool bengali, const QString &localId) {
  rig.router->go(QStringLiteral("/home/inventory/stock-takes"));
  rig.router->push(stockTakeLocation(localId));
  rig.show([&](QWidget *parent) { return new StockTakeDetailScreen(*rig.container, rig.router.get(), localId, parent); }, {600, 500}, bengali);
}

// Scrolls `area` down to `place`, in pixels, once it can go that far. A failed ASSERT leaves this
// function only; the change that called it goes on.
template <class Rig>
void scrollTo(Rig &rig, QScrollArea *area, int place) {
  ASSERT_NE(area, nullptr);
  // A scroll bar cuts a value down to its maximum, and the maximum is known only once the content
  // is laid out. With a range of 0 to 12, asking for 30 would give 12, and the later check for 30
  // would fail for the wrong reason. The result of the wait is not needed, as the next line checks
  // the same thing and reports it.
  rig.settleUntil([&] { return area->verticalScrollBar()->maximum() >= place; });
  ASSERT_GE(area->verticalScrollBar()->maximum(), place) << "the page scrolls";
  area->verticalScrollBar()->setValue(place);
}

// The scroll area that shows below the page named `screen` in `window`.
QScrollArea *scrollBelow(QWidget *window, const char *screen) {
  // A page may hold several scroll areas, some of them hidden. The first one found that is not
  // hidden within the page is taken; null comes back when the page is not there or has none
  // showing.
  auto *page = window->findChild<QWidget *>(QString::fromLatin1(screen));
  if (!page) return nullptr;
  for (QScrollArea *area : page->findChildren<QScrollArea *>()) {
    // Asks whether the area would show if the page did, so the answer does not depend on the
    // window itself being on screen.
    if (area->isVisibleTo(page)) return area;
  }
  return nullptr;
}

// For pages whose scroll area is found through the page and not by a name of its own. It looks the
// area up afresh on each call, so a caller after the switch gets the one that shows then, even if
// the page was built anew.
template <class Rig>
QScrollArea *pageScroll(Rig &rig, const char *screen) {
  return scrollBelow(static_cast<QWidget *>(rig.window()), screen);
}

// Covers a refusal, a page that can do nothing, a count half done and a missing take. The counting
// case matters most: it holds one count that was saved and one that was refused, and both have to
// come through the switch as typed.
TEST(InventoryPagesLanguageTest, StockTakesTurnBengaliWithWhatTheUserChanged) {
  const std::vector<PageCase<StockOpsRig>> cases{
      {"new stock take refused for want of stock, scrolled",
       [](StockOpsRig &rig, bool bengali) {
         // Only the branch is set up here and no batch is added, which is what makes the creation
         // fail later.
         rig.bindNamedBranch(QStringLiteral("brn_a"), QStringLiteral("Dhanmondi"), QStringLiteral("Road 27"));
         rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
         openNewTake(rig, bengali);
       },
       "stock-take-branch-hint",
       [](StockOpsRig &rig) {
         rig.click(QStringLiteral("stock-take-create-button"));
         // The scrolling has to wait for the refusal: its text takes room on the page and so
         // changes how far the page can scroll.
         ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-new-error")));
         scrollTo(rig, pageScroll(rig, "stock-take-new-screen"), 20);
       },
       [](StockOpsRig &rig) {
         // The refusal says that there is no batch in stock and that stock should be added before
         // counting. It was first shown in English, so finding it in Bengali means that the page
         // tells it anew and does not keep the finished sentence.
         EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-new-error")), QStringLiteral("স্টকে কোনো ব্যাচ নেই — গণনার আগে স্টক যোগ করুন।"))
             << "the refusal is told again";
         // A branch name is data, not a text of the app, so it reads the same in both languages.
         EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-branch-name")), QStringLiteral("Dhanmondi"));
         EXPECT_EQ(pageScroll(rig, "stock-take-new-screen")->verticalScrollBar()->value(), 20) << "where it was scrolled";
         // The refused creation stored nothing, and the redraw did not try it again.
         EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM stock_takes")), 0);
       }},
      {"new stock take without a branch",
       [](StockOpsRig &rig, bool bengali) {
         // An empty optional stands for no branch chosen. The branch list is still served, so the
         // page lacks the choice and not the list.
         rig.container->set(branchContextProvider, std::optional<BranchContext>());
         rig.serveBranches({{"brn_a", "Dhanmondi"}});
         openNewTake(rig, bengali);
       },
       "stock-take-no-branch", nullptr,
       [](StockOpsRig &rig) { EXPECT_FALSE(rig.isEnabled(QStringLiteral("stock-take-create-button"))); }},
      {"stock take being counted",
       [](StockOpsRig &rig, bool bengali) {
         // Stock of 11 to 18 for b1 to b8. The batches have to exist before the take is made on
         // the next line, as they are what it counts: the progress text checked later speaks of
         // eight.
         for (int i = 1; i <= 8; ++i) rig.addBatch(QStringLiteral("b%1").arg(i), QStringLiteral("p1"), 10 + i);
         openTake(rig, bengali, rig.newTake().localId);
       },
       "stock-take-count-b1",
       [](StockOpsRig &rig) {
         QTest::keyClicks(rig.visible(QStringLiteral("stock-take-count-b1")), QStringLiteral("7"));
         // The count is saved only once typing has paused for the debounce time, so the rig's
         // clock is moved on by exactly that much. The variance that shows next tells that the 7
         // was taken.
         rig.advance(StockTakeLineTile::kDebounceMs);
         ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-take-variance-b1")));
         // A count with a decimal point, which the tile refuses. The text stays in the field with
         // a word about it, but it is not a count: below, the progress still says one of eight and
         // one update is queued.
         QTest::keyClicks(rig.visible(QStringLiteral("stock-take-count-b2")), QStringLiteral("4.5"));
         scrollTo(rig, rig.visible<QScrollArea>(QStringLiteral("stock-take-lines")), 30);
       },
       [](StockOpsRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("stock-take-count-b1"))->text(), QStringLiteral("7"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("stock-take-count-b2"))->text(), QStringLiteral("4.5"));
         // The count of 7 against a stock of 11, so 7 - 11 = -4. The expected text has Latin
         // digits here, while the progress text below has Bengali ones.
         EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-variance-b1")), QStringLiteral("তারতম্য: -4"));
         EXPECT_TRUE(rig.visible(QStringLiteral("stock-take-count-word-b2"))) << "the refused point is told again";
         // Says that 1 of 8 is counted: b1 is in, and the refused 4.5 for b2 is not.
         EXPECT_EQ(rig.textOf(QStringLiteral("stock-take-progress")), QStringLiteral("৮টির মধ্যে ১টি গণনা হয়েছে"));
         EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("stock-take-lines"))->verticalScrollBar()->value(), 30) << "where it was scrolled";
         // One row, for b1. A second would mean that the redraw put the kept text back in a way
         // that passed for typing and saved it again.
         EXPECT_EQ(rig.outboxRows(QStringLiteral("stock_take.update_count")).size(), 1);
       }},
      {"stock take not found",
       [](StockOpsRig &rig, bool bengali) { openTake(rig, bengali, QStringLiteral("no-such-take")); }, "stock-take-not-found", nullptr,
       nullptr},
  };
  checkSwitches(cases);
}

// Puts 5 of b1 and 9 of b2 in branch brn_a, makes that the branch in use and opens the page over
// the transfer list. The case says beforehand whether the branch list is served or fails, and that
// decides if the page offers a dropdown or a plain field for the destination.
void openNewTransfer(StockOpsRig &rig, bool bengali) {
  rig.addBranchBatch(QStringLiteral("b1"), QStringLiteral("p1"), 5, QStringLiteral("brn_a"));
  rig.addBranchBatch(QStringLiteral("b2"), QStringLiteral("p2"), 9, QStringLiteral("brn_a"));
  rig.bindNamedBranch(QStringLiteral("brn_a"), QStringLiteral("Dhanmondi"));
  rig.router->go(QStringLiteral("/home/inventory/transfers"));
  rig.router->push(QStringLiteral("/home/inventory/transfers/new"));
  rig.show([&](QWidget *parent) { return new StockTransferNewScreen(*rig.container, rig.router.get(), parent); }, {700, 700}, bengali);
}

// Adds one line through the picker, as a user would: open it, wait for the batch, choose it, wait
// for its quantity field. The last wait lets the caller type a quantity or open the picker again
// straight away.
void addTransferBatch(StockOpsRig &rig, const QString &batchId) {
  rig.click(QStringLiteral("stock-transfer-add-line-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-pick-") + batchId));
  rig.click(QStringLiteral("stock-transfer-pick-") + batchId);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-qty-") + batchId));
}

// Opens the page of one transfer, pushed over the list, by a local id that need not exist.
void openTransfer(StockOpsRig &rig, bool bengali, const QString &localId) {
  rig.router->go(QStringLiteral("/home/inventory/transfers"));
  rig.router->push(stockTransferLocation(localId));
  rig.show([&](QWidget *parent) { return new StockTransferDetailScreen(*rig.container, rig.router.get(), localId, parent); }, {600, 520},
           bengali);
}

// Covers a form full of input that was refused, the same form without its branch list, a transfer
// on its way and a missing one. The first case checks the fields and the screen's own lines,
// because the two could drift apart when the fields are built again.
TEST(InventoryPagesLanguageTest, StockTransfersTurnBengaliWithWhatTheUserChanged) {
  const std::vector<PageCase<StockOpsRig>> cases{
      {"new stock transfer with a destination, two lines and a refused quantity",
       [](StockOpsRig &rig, bool bengali) {
         rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
         openNewTransfer(rig, bengali);
       },
       "stock-transfer-to-dropdown",
       [](StockOpsRig &rig) {
         auto *box = rig.visible<QComboBox>(QStringLiteral("stock-transfer-to-dropdown"));
         // Found by the id kept as the item's data, so neither the order of the branches nor the
         // language of the labels matters.
         box->setCurrentIndex(box->findData(QStringLiteral("brn_b")));
         // Setting the index in code does not make a combo box emit activated, which Qt keeps for
         // a choice made by the user. It is emitted by hand, after the index is set, so that the
         // page hears of the choice.
         emit box->activated(box->currentIndex());
         addTransferBatch(rig, QStringLiteral("b1"));
         addTransferBatch(rig, QStringLiteral("b2"));
         // One more than the 5 in stock, so the creation below is refused.
         rig.retype(QStringLiteral("stock-transfer-qty-b1"), QStringLiteral("6"));
         // Emptied on purpose. The screen counts it as 0, but the field must not come back showing
         // a 0 that the user never typed.
         rig.retype(QStringLiteral("stock-transfer-qty-b2"), QString());
         rig.visible<QPlainTextEdit>(QStringLiteral("stock-transfer-notes-field"))->setPlainText(QStringLiteral("For the kiosk"));
         rig.click(QStringLiteral("stock-transfer-create-button"));
         ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-error-text")));
       },
       [](StockOpsRig &rig) {
         EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("stock-transfer-to-dropdown"))->currentData().toString(), QStringLiteral("brn_b"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("stock-transfer-qty-b1"))->text(), QStringLiteral("6"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("stock-transfer-qty-b2"))->text(), QString()) << "an emptied quantity stays empty";
         EXPECT_TRUE(rig.visible(QStringLiteral("stock-transfer-exceeds-b1"))) << "6 of 5 is told again";
         // Names the product, the 6 asked for and the 5 in stock. The sentence is Bengali around
         // the same product name and Latin digits.
         EXPECT_EQ(rig.textOf(QStringLiteral("stock-transfer-error-text")), QStringLiteral("Napa 500: চাওয়া হয়েছে 6, কিন্তু স্টকে আছে 5।"));
         EXPECT_EQ(rig.visible<QPlainTextEdit>(QStringLiteral("stock-transfer-notes-field"))->toPlainText(), QStringLiteral("For the kiosk"));
         auto *screen = static_cast<StockTransferNewScreen *>(rig.visible<QWidget>(QStringLiteral("stock-transfer-new-screen")));
         ASSERT_EQ(screen->lines().size(), 2);
         EXPECT_EQ(screen->lines()[0].qty, 6);
         // The emptied field: 0 in the screen's lines while the text checked above is still empty.
         EXPECT_EQ(screen->lines()[1].qty, 0);
         EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM stock_transfers")), 0);
       }},
      {"new stock transfer whose branch list failed, a destination typed",
       [](StockOpsRig &rig, bool bengali) {
         // Without a branch list there is nothing to choose from, and the page shows a text field
         // for the destination instead of the dropdown.
         rig.failBranches();
         openNewTransfer(rig, bengali);
       },
       "stock-transfer-to-field", [](StockOpsRig &rig) { rig.retype(QStringLiteral("stock-transfer-to-field"), QStringLiteral("brn_c")); },
       [](StockOpsRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("stock-transfer-to-field"))->text(), QStringLiteral("brn_c"));
       }},
      {"stock transfer sent with a device, scrolled",
       [](StockOpsRig &rig, bool bengali) {
         // The product is serialized, so its stock goes as single devices: u1 enters the draft as
         // a unit, beside the six ordinary batch lines.
         rig.addProduct(QStringLiteral("ph"), QStringLiteral("Galaxy A15"), {{"inventory_mode", "serialized"}});
         rig.addDevice(QStringLiteral("u1"), QStringLiteral("ph"), QStringLiteral("356938035643809"));
         QList<StockTransferDraftItem> items;
         // Six lines, each moving 2 of the 8 in its batch, so that the list is long enough to
         // scroll.
         for (int i = 1; i <= 6; ++i) {
           const QString id = QStringLiteral("b%1").arg(i);
           rig.addBranchBatch(id, QStringLiteral("p1"), 8, QStringLiteral("brn_a"));
           items.append(StockTransferDraftItem{id, QStringLiteral("p1"), 2});
         }
         rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
         const StockTransfer draft = rig.newTransfer(items, {StockTransferDraftUnit{QStringLiteral("u1"), QStringLiteral("ph")}});
         // Sent before the page opens, because only a transfer on its way offers the receive
         // button that this case waits for.
         const auto sent = test::awaitTask(
             rig.container->read(stockTransferActionsControllerProvider)->send(draft.localId, QStringLiteral("1234")));
         ASSERT_TRUE(sent.isOk());
         openTransfer(rig, bengali, draft.localId);
       },
       "stock-transfer-receive-button",
       [](StockOpsRig &rig) {
         // The name Uttara comes from the served branch list, which may be answered after the page
         // is first drawn. The scrolling waits for it, so that a late redraw or request does not
         // fall into the part that is checked after the switch.
         rig.settleUntil([&] { return rig.textOf(QStringLiteral("stock-transfer-branches")).contains(QStringLiteral("Uttara")); });
         scrollTo(rig, rig.visible<QScrollArea>(QStringLiteral("stock-transfer-lines")), 30);
       },
       [](StockOpsRig &rig) {
         EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("stock-transfer-lines"))->verticalScrollBar()->value(), 30) << "where it was scrolled";
         // Only the start is compared, the Bengali word that tells that the device is on its way;
         // whatever follows it is left open.
         EXPECT_TRUE(rig.textOf(QStringLiteral("stock-transfer-unit-place-u1")).startsWith(QStringLiteral("চলমান")));
       }},
      {"stock transfer not found",
       [](StockOpsRig &rig, bool bengali) {
         rig.serveBranches({{"brn_a", "Dhanmondi"}});
         openTransfer(rig, bengali, QStringLiteral("no-such-transfer"));
       },
       "stock-transfer-not-found", nullptr, nullptr},
  };
  checkSwitches(cases);
}

// A receipt line as the page holds it before saving: the input that gets stored, and beside it the
// product name, which is for display only. Expiry, cost and VAT are fixed, since the cases do not
// look at them. The expiry is given in UTC, so it does not hang on the time zone of the machine.
BatchReceivePendingLine pendingLine(const QString &productId, const QString &name, const QString &batchNo, qint64 qty) {
  BatchReceivePendingLine line;
  line.input.productId = productId;
  line.input.batchNo = batchNo;
  line.input.qtyReceived = qty;
  line.input.expiryDate = QDateTime(QDate(2027, 3, 31), QTime(0, 0), Qt::UTC);
  line.input.costPriceMinor = 4500;
  line.input.vatMinor = 0;
  line.productName = name;
  return line;
}

// Opens the new receipt page with no branch chosen. It has the signature of PageCase::open, so the
// cases name it directly without a lambda around it.
void openNewReceipt(ReceivingRig &rig, bool bengali) {
  rig.container->set(branchContextProvider, std::optional<BranchContext>());
  rig.router->go(QStringLiteral("/home/inventory/receive"));
  rig.router->push(QStringLiteral("/home/inventory/receive/new"));
  rig.show([&](QWidget *parent) { return new BatchReceiveNewScreen(*rig.container, rig.router.get(), parent); }, {700, 520}, bengali);
}

// Opens the page of one receipt by its local id. The receipt, if there is to be one, must be
// stored first.
void openReceipt(ReceivingRig &rig, bool bengali, const QString &localId) {
  rig.router->go(QStringLiteral("/home/inventory/receive"));
  rig.router->push(batchReceiptLocation(localId));
  rig.show([&](QWidget *parent) { return new BatchReceiptDetailScreen(*rig.container, rig.router.get(), localId, parent); }, {600, 520},
           bengali);
}

// Stores a draft of six products with one batch each, in quantities of 10 to 60, and returns its
// local id. It goes through the actions controller and not through SQL, so the draft is one the
// app itself would write.
QString storedDraft(ReceivingRig &rig) {
  QList<BatchReceiptLineInput> inputs;
  for (int i = 1; i <= 6; ++i) {
    const QString id = QStringLiteral("p%1").arg(i);
    rig.addProduct(id, QStringLiteral("Product %1").arg(i));
    // Only the stored part of the pending line is used here, so the product name is left empty.
    inputs.append(pendingLine(id, QString(), QStringLiteral("NX-%1").arg(i), 10 * i).input);
  }
  const BatchReceiptResult<BatchReceipt> created = test::awaitTask(rig.container->read(batchReceiptActionsControllerProvider)->create(inputs, std::nullopt));
  // The ASSERT macros return without a value and so cannot be used in a function that returns one.
  // Throwing makes GoogleTest fail the test, and no page is opened with an id that was never made.
  if (created.isErr()) throw std::runtime_error("draft refused");
  return created.value().localId;
}

// Covers a receipt being put together and refused, one without lines, a stored draft and a missing
// one. The lines of the first case live in the screen alone, as nothing has been saved, so a
// screen that was made anew on the switch would lose them.
TEST(InventoryPagesLanguageTest, BatchReceiptsTurnBengaliWithWhatTheUserChanged) {
  const std::vector<PageCase<ReceivingRig>> cases{
      {"new batch receipt with lines, a supplier wanted for a device",
       openNewReceipt, "batch-receive-create-button",
       [](ReceivingRig &rig) {
         auto *screen = static_cast<BatchReceiveNewScreen *>(rig.visible<QWidget>(QStringLiteral("batch-receive-new-screen")));
         // Added through the screen's own method and not through its dialogs; what is checked here
         // is the page and what it keeps.
         screen->addLine(pendingLine(QStringLiteral("p1"), QStringLiteral("Napa 500"), QStringLiteral("NX-1"), 12));
         // A phone, known by its IMEI and not by a batch number, so the batch number is empty. The
         // fixed expiry of the helper makes no sense for it and is replaced by the date that
         // stands for no expiry.
         BatchReceivePendingLine phones = pendingLine(QStringLiteral("ph"), QStringLiteral("Galaxy A15"), QString(), 1);
         GrnUnitInput phone;
         phone.imei = QStringLiteral("356938035643809");
         phones.input.units.append(phone);
         phones.input.expiryDate = kNoExpirySentinelDate;
         screen->addLine(phones);
         rig.click(QStringLiteral("batch-receive-create-button"));
         // Waits on the screen's state and not on a text, so it works alike in both languages.
         ASSERT_TRUE(rig.settleUntil([&] { return screen->errorText().has_value(); }));
       },
       [](ReceivingRig &rig) {
         auto *screen = static_cast<BatchReceiveNewScreen *>(rig.visible<QWidget>(QStringLiteral("batch-receive-new-screen")));
         EXPECT_EQ(screen->lines().size(), 2);
         // Asks for a supplier to be chosen, which is needed to receive goods with an IMEI or
         // serial number. The phone line is what brings this refusal; no supplier was set.
         EXPECT_EQ(rig.textOf(QStringLiteral("batch-receive-error")), QStringLiteral("সিরিয়াল (IMEI/সিরিয়াল) পণ্য গ্রহণ করতে সরবরাহকারী বাছাই করুন।"))
             << "the refusal is told again";
         // The name is made up of the place in the list, the product and the batch number, so it
         // also tells that the first line is still first.
         EXPECT_TRUE(rig.visible(QStringLiteral("pending-line-0-p1-NX-1")));
         EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM batch_receipts")), 0);
       }},
      {"new batch receipt with no lines yet", openNewReceipt, "batch-receive-empty", nullptr,
       [](ReceivingRig &rig) { EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("batch-receive-create-button"))->isEnabled()); }},
      {"draft batch receipt, scrolled",
       [](ReceivingRig &rig, bool bengali) { openReceipt(rig, bengali, storedDraft(rig)); }, "batch-receipt-finalize-button",
       [](ReceivingRig &rig) { scrollTo(rig, rig.visible<QScrollArea>(QStringLiteral("batch-receipt-lines")), 40); },
       [](ReceivingRig &rig) {
         EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("batch-receipt-lines"))->verticalScrollBar()->value(), 40) << "where it was scrolled";
         // Counts 6 batches and 6 products, as the draft has one batch of each product. Both
         // numbers must turn to Bengali digits with the words around them.
         EXPECT_EQ(rig.textOf(QStringLiteral("batch-receipt-summary")), QStringLiteral("৬টি ব্যাচ · ৬টি পণ্য"));
       }},
      {"batch receipt not found",
       [](ReceivingRig &rig, bool bengali) { openReceipt(rig, bengali, QStringLiteral("no-such-receipt")); }, "batch-receipt-not-found", nullptr,
       nullptr},
  };
  checkSwitches(cases);
}

// Opens the opening stock page with one product in the shop and one in the catalog, both called
// Napa, so that one search finds a local and a catalog result. The route gives the same answer
// whatever is searched for.
void openOpeningStock(ReceivingRig &rig, bool bengali) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"),
                   test::LoopbackHttpResponse::json(
                       200, Json{{"ok", true},
                                 {"data", {{"items", Json::array({Json{{"id", "cat_1"}, {"brand_name", "Napa Extra"}, {"generic_name", "Paracetamol"}}})}}}}));
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa 500"));
  rig.router->go(QStringLiteral("/home/inventory"));
  rig.show([&](QWidget *parent) { return new OpeningStockScreen(*rig.container, rig.router.get(), parent); }, {700, 560}, bengali);
}

// The staged rows live in a controller outside the page, while the search text and its results
// belong to what the page shows. The two cases check one kind each.
TEST(InventoryPagesLanguageTest, OpeningStockTurnsBengaliWithWhatTheUserChanged) {
  const std::vector<PageCase<ReceivingRig>> cases{
      {"opening stock with rows staged, scrolled", openOpeningStock, "opening-stock-empty",
       [](ReceivingRig &rig) {
         // Staged through the controller, which the page listens to, to save filling in the form
         // eight times. Eight rows make the page long enough to scroll by 60.
         for (int n = 1; n <= 8; ++n) {
           OpeningStockController::NewRow row;
           row.name = QStringLiteral("Row %1").arg(n);
           row.qty = n;
           row.mrpPaisa = 1000;
           row.batchNo = QStringLiteral("B-%1").arg(n);
           rig.container->notifier(openingStockControllerProvider).addRow(row);
         }
         // The rows must be drawn before the scrolling, because they are what gives the page its
         // height.
         ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("opening-stock-row-edit-")).size() == 8; }));
         scrollTo(rig, pageScroll(rig, "opening-stock-screen"), 60);
       },
       [](ReceivingRig &rig) {
         EXPECT_EQ(pageScroll(rig, "opening-stock-screen")->verticalScrollBar()->value(), 60) << "where it was scrolled";
         EXPECT_EQ(rig.visibleNamed(QStringLiteral("opening-stock-row-edit-")).size(), 8);
         // Says 8 products. The controller is asked as well below, to tell a wrong text from lost
         // rows.
         EXPECT_EQ(rig.textOf(QStringLiteral("opening-stock-running-count")), QStringLiteral("৮টি পণ্য"));
         EXPECT_EQ(rig.container->read(openingStockControllerProvider).rows.size(), 8);
       }},
      {"opening stock with a search answered", openOpeningStock, "opening-stock-search",
       [](ReceivingRig &rig) {
         auto *field = rig.visible<QLineEdit>(QStringLiteral("opening-stock-search"));
         field->setFocus();
         QTest::keyClicks(field, QStringLiteral("Napa"));
         // The search waits for a pause in the typing, measured on the rig's timers, so the time
         // is moved on by hand and the test does not sleep.
         rig.timers.advance(std::chrono::milliseconds(250));
         ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("opening-stock-catalog-result-cat_1")) != nullptr; }));
       },
       [](ReceivingRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("opening-stock-search"))->text(), QStringLiteral("Napa"));
         // The results must still show after the switch, although the request count in
         // checkSwitches allows no new search. They have to be drawn from the answer already held.
         EXPECT_TRUE(rig.visible(QStringLiteral("opening-stock-local-result-p1")));
         EXPECT_TRUE(rig.visible(QStringLiteral("opening-stock-catalog-result-cat_1")));
       }},
  };
  checkSwitches(cases);
}

// Serves 20 products, priced from 10001 to 10020 in minor units, or a server error when `fails` is
// true. The answer says that there is no more to load, so scrolling down the list has no next page
// to ask for.
void openBulkPrices(ReceivingRig &rig, bool bengali, bool fails) {
  Json items = Json::array();
  for (int n = 1; n <= 20; ++n) {
    items.push_back(Json{{"id", QStringLiteral("p%1").arg(n).toStdString()}, {"sku", QStringLiteral("SKU-%1").arg(n).toStdString()},
                         {"name", QStringLiteral("Product %1").arg(n).toStdString()}, {"unit_price_minor", 10000 + n}, {"stock_on_hand", n},
                         {"avg_unit_cost_minor", 8000}, {"margin_bps", 2000}, {"listed", true}, {"status", "active"}});
  }
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/bulk-prices"),
                   fails ? test::LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "server_error"}, {"message", "Down"}}}})
                         : test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"items", items}, {"can_view_cost", true}, {"has_more", false}}}}));
  rig.router->go(QStringLiteral("/home/inventory"));
  rig.show([&](QWidget *parent) { return new BulkPricesScreen(*rig.container, rig.router.get(), parent); }, {700, 560}, bengali);
}

// A staged price is kept in the controller until it is saved, so the switch must leave both the
// edit and its count alone. The failed list is opened to check the texts that stand in place of
// the rows.
TEST(InventoryPagesLanguageTest, BulkPricesTurnBengaliWithWhatTheUserChanged) {
  const std::vector<PageCase<ReceivingRig>> cases{
      {"bulk prices with a price changed, searched and scrolled",
       [](ReceivingRig &rig, bool bengali) { openBulkPrices(rig, bengali, false); }, "bulk-price-row-p1",
       [](ReceivingRig &rig) {
         BulkPriceEdit edit;
         // In minor units, against the 10002 served for p2. It has to differ from the served price
         // to be a change at all.
         edit.unitPriceMinor = 12'500;
         rig.container->notifier(bulkPriceListControllerProvider).stageEdit(QStringLiteral("p2"), edit);
         // Looked up as the wider QAbstractScrollArea, so scrollTo, which takes a QScrollArea,
         // does not fit. The wait for the range is written out here for the same reason as there:
         // a value past the maximum would be cut down.
         auto *list = rig.visible<QAbstractScrollArea>(QStringLiteral("bulk-prices-list"));
         ASSERT_NE(list, nullptr);
         ASSERT_TRUE(rig.settleUntil([&] { return list->verticalScrollBar()->maximum() >= 50; }));
         list->verticalScrollBar()->setValue(50);
       },
       [](ReceivingRig &rig) {
         EXPECT_EQ(rig.visible<QAbstractScrollArea>(QStringLiteral("bulk-prices-list"))->verticalScrollBar()->value(), 50) << "where it was scrolled";
         // Says that 1 is not saved, which is the one edit staged for p2.
         EXPECT_EQ(rig.textOf(QStringLiteral("bulk-prices-pending-count")), QStringLiteral("১টি সংরক্ষণ হয়নি"));
         EXPECT_EQ(rig.container->read(bulkPriceListControllerProvider).pendingCount(), 1);
       }},
      {"bulk prices that failed", [](ReceivingRig &rig, bool bengali) { openBulkPrices(rig, bengali, true); }, "bulk-prices-empty", nullptr,
       nullptr},
  };
  checkSwitches(cases);
}

// Opens a new distribution with 5 of batch b1 in stock and the given number of branches, from 1 to
// 3, as there are three names. With two or more, brn_1 is the warehouse and the others are shops;
// with one, there is nowhere to send goods to.
void openNewDistribution(ReceivingRig &rig, bool bengali, int branches) {
  Json items = Json::array();
  const char *names[] = {"Main Store", "Central Warehouse", "North"};
  for (int i = 0; i < branches; ++i) {
    items.push_back(Json{{"id", QStringLiteral("brn_%1").arg(i).toStdString()}, {"name", names[i]},
                         {"branch_kind", i == 1 ? "warehouse" : "retail"}, {"is_active", true}});
  }
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"items", items}}}}));
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
  rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 5);
  rig.show([&](QWidget *parent) { return new DistributionNewScreen(*rig.container, rig.router.get(), parent); }, {700, 700}, bengali);
}

// Fills in the whole form and has it refused, then checks that each entry is still there. The
// second case needs no change, since the page has no form to fill in without a second branch.
TEST(InventoryPagesLanguageTest, NewDistributionTurnsBengaliWithWhatTheUserChanged) {
  const std::vector<PageCase<ReceivingRig>> cases{
      {"new distribution with a line filled in and refused",
       [](ReceivingRig &rig, bool bengali) { openNewDistribution(rig, bengali, 3); }, "distribution-create-button",
       [](ReceivingRig &rig) {
         rig.click(QStringLiteral("distribution-add-line-button"));
         ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-pick-b1")) != nullptr; }));
         QTest::mouseClick(rig.visible(QStringLiteral("distribution-pick-b1")), Qt::LeftButton);
         ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-dest-b1")) != nullptr; }));
         auto *dest = rig.visible<QComboBox>(QStringLiteral("distribution-dest-b1"));
         dest->setCurrentIndex(dest->findData(QStringLiteral("brn_2")));
         // As with the transfer page, activated is what tells the page of a user's choice, and
         // setting the index does not emit it.
         emit dest->activated(dest->currentIndex());
         auto *qty = rig.visible<QLineEdit>(QStringLiteral("distribution-qty-b1"));
         // Typing replaces the selected text. Without this the 6 would be added to whatever number
         // the field already holds.
         qty->selectAll();
         QTest::keyClicks(qty, QStringLiteral("6"));
         rig.visible<QPlainTextEdit>(QStringLiteral("distribution-notes-field"))->setPlainText(QStringLiteral("Weekly restock"));
         rig.click(QStringLiteral("distribution-create-button"));
         ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-error-banner")) != nullptr; }));
       },
       [](ReceivingRig &rig) {
         EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("distribution-dest-b1"))->currentData().toString(), QStringLiteral("brn_2"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("distribution-qty-b1"))->text(), QStringLiteral("6"));
         EXPECT_TRUE(rig.visible(QStringLiteral("distribution-qty-error-b1"))) << "6 of 5 is told again";
         EXPECT_EQ(rig.visible<QPlainTextEdit>(QStringLiteral("distribution-notes-field"))->toPlainText(), QStringLiteral("Weekly restock"));
         // Says that the quantity must be from 1 to 5. The 1 is part of the Bengali sentence and
         // has a Bengali digit, while the 5 is the stock filled in and stays Latin.
         EXPECT_EQ(rig.textOf(QStringLiteral("distribution-error-banner")), QStringLiteral("Napa: পরিমাণ ১–5 এর মধ্যে হতে হবে।"));
         // Nothing in this case chooses where the goods come from: the page itself starts with the
         // warehouse, and the switch must not move that.
         EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("distribution-from-dropdown"))->currentData().toString(), QStringLiteral("brn_1"));
       }},
      {"new distribution without a second branch", [](ReceivingRig &rig, bool bengali) { openNewDistribution(rig, bengali, 1); },
       "distribution-need-two-branches", nullptr, nullptr},
  };
  checkSwitches(cases);
}

// Opens a rapid receive session in a shop that knows one barcode. A scan of that code finds Napa
// 500; another code has no product.
void openRapidReceive(ReceivingRig &rig, bool bengali) {
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa 500"), {{"barcode", "8941100500012"}});
  rig.router->go(QStringLiteral("/home/inventory"));
  rig.router->push(QStringLiteral("/home/inventory/receive"));
  rig.show([&](QWidget *parent) { return new RapidReceiveScreen(*rig.container, rig.router.get(), parent); }, {700, 560}, bengali);
}

// The scans are held in a controller and the batch number is typed into a field of the page. The
// first case checks that the two still agree after the switch.
TEST(InventoryPagesLanguageTest, RapidReceiveTurnsBengaliWithWhatTheUserChanged) {
  const std::vector<PageCase<ReceivingRig>> cases{
      {"rapid receive with a known and an unknown scan, a batch number typed", openRapidReceive, "rapid-receive-finalize",
       [](ReceivingRig &rig) {
         RapidReceiveController &controller = rig.container->notifier(rapidReceiveControllerProvider);
         // Scans are fed to the controller directly, in place of a scanner. The line that comes
         // back has the id needed to find its field on the page.
         const std::optional<RapidReceiveLine> known = controller.onScan(QStringLiteral("8941100500012"));
         ASSERT_TRUE(known.has_value());
         // An unknown code makes a line too, one that still has to be matched to a product.
         ASSERT_TRUE(controller.onScan(QStringLiteral("0000000000017")).has_value());
         const QString batchKey = QStringLiteral("rapid-receive-line-batch-") + known->lineId;
         ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(batchKey) != nullptr; }));
         auto *batch = rig.visible<QLineEdit>(batchKey);
         batch->setFocus();
         QTest::keyClicks(batch, QStringLiteral("NX-7"));
         rig.settle();
       },
       [](ReceivingRig &rig) {
         const QList<RapidReceiveLine> lines = rig.container->notifier(rapidReceiveControllerProvider).state();
         // Guards the two lookups below, which would read past the end of a shorter list. The
         // lines are in the order of the scans: first the known code, then the unknown one.
         ASSERT_EQ(lines.size(), 2);
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("rapid-receive-line-batch-") + lines[0].lineId)->text(), QStringLiteral("NX-7"));
         // The text in the field is not enough: the number must also be in the line, which is what
         // the session keeps.
         EXPECT_EQ(lines[0].batchNo, QStringLiteral("NX-7"));
         EXPECT_TRUE(rig.visible(QStringLiteral("rapid-receive-line-resolve-") + lines[1].lineId)) << "the unknown scan still asks to be resolved";
       }},
      {"rapid receive before any scan", openRapidReceive, "rapid-receive-empty", nullptr, nullptr},
  };
  checkSwitches(cases);
}

// Serves two branches and ten products. The products have stock in brn_a alone, from 1 to 10, with
// 2 more on the way, so brn_b is a branch with no figures. The stock route answers alike with or
// without a search, and the list stays full after one.
void openNetworkStock(ReceivingRig &rig, bool bengali) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   test::LoopbackHttpResponse::json(
                       200, Json{{"ok", true},
                                 {"data", {{"items", Json::array({Json{{"id", "brn_a"}, {"name", "Dhanmondi"}, {"is_active", true}},
                                                                  Json{{"id", "brn_b"}, {"name", "Uttara"}, {"is_active", true}}})}}}}));
  Json items = Json::array();
  for (int n = 1; n <= 10; ++n) {
    items.push_back(Json{{"product_id", QStringLiteral("p%1").arg(n).toStdString()}, {"brand_name", QStringLiteral("Brand %1").arg(n).toStdString()},
                         {"generic_name", "Paracetamol"}, {"manufacturer", "Square"},
                         {"branches", Json::array({Json{{"branch_id", "brn_a"}, {"stock_qty", n}, {"in_transit_qty", 2}}})},
                         {"total_stock_qty", n}, {"total_in_transit_qty", 2}});
  }
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/inventory/network-stock"),
                   test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"items", items}}}}));
  rig.show([&](QWidget *parent) { return new NetworkStockScreen(*rig.container, rig.router.get(), parent); }, {700, 560}, bengali);
}

// A search here is asked of the server, so the change has to see it through. A search still
// waiting when the requests are counted would look as if the switch had asked again.
TEST(InventoryPagesLanguageTest, NetworkStockTurnsBengaliWithWhatTheUserChanged) {
  const std::vector<PageCase<ReceivingRig>> cases{
      {"network stock with a search typed, scrolled", openNetworkStock, "inventory-network-list",
       [](ReceivingRig &rig) {
         auto *field = rig.visible<QLineEdit>(QStringLiteral("network-stock-search-field"));
         field->setFocus();
         QTest::keyClicks(field, QStringLiteral("Bra"));
         rig.timers.advance(std::chrono::milliseconds(1000));
         // The list already shows before the search, so seeing it proves nothing by itself. The
         // wait is for a request that carries the typed text, and for the list to show after it.
         ASSERT_TRUE(rig.settleUntil([&] {
           for (const test::LoopbackHttpRequest &request : rig.server.requests()) {
             if (request.query.queryItemValue(QStringLiteral("q")) == QStringLiteral("Bra")) return rig.visible(QStringLiteral("inventory-network-list")) != nullptr;
           }
           return false;
         }));
         // Lets the answer be drawn before scrolling, as a list filled again could lose its place.
         rig.settle();
         scrollTo(rig, rig.visible<QScrollArea>(QStringLiteral("inventory-network-list")), 40);
       },
       [](ReceivingRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("network-stock-search-field"))->text(), QStringLiteral("Bra"));
         EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("inventory-network-list"))->verticalScrollBar()->value(), 40) << "where it was scrolled";
       }},
  };
  checkSwitches(cases);
}

// The units rig in the shop the case asks for.
class UsedStockRig : public units_test::UnitsRig {
 public:
  // Gives the units rig the constructor that checkSwitches calls. Of the options only the kind of
  // shop is passed on, so setting another one in a case has no effect here.
  explicit UsedStockRig(RigOptions options) : UnitsRig(std::nullopt, options.vertical) {}
};

// Opens the used stock page with two used units of one phone, one known by its IMEI and the other
// by a serial number. It adds them in the shop without gadgets too, so what that page shows does
// not come from a lack of stock.
void openUsedStock(UsedStockRig &rig, bool bengali) {
  rig.addPhone(QStringLiteral("p1"), QStringLiteral("iPhone 13"));
  rig.addUnit(QStringLiteral("a"), QStringLiteral("p1"), {{"is_used", 1}, {"imei", "356938035643809"}, {"color", "Starlight"}}, 3);
  rig.addUnit(QStringLiteral("b"), QStringLiteral("p1"), {{"is_used", 1}, {"serial_no", "F2LXK0"}}, 2);
  rig.show([&](QWidget *parent) { return new UsedStockScreen(*rig.container, rig.router.get(), std::nullopt, parent); }, {900, 700}, bengali);
}

// The kind of shop is part of the case here, as it decides whether the page shows the register or
// a note in its place.
TEST(InventoryPagesLanguageTest, UsedStockTurnsBengaliWithWhatTheUserChanged) {
  RigOptions shop;
  shop.vertical = BusinessVertical::gadget;
  RigOptions pharmacy;
  pharmacy.vertical = BusinessVertical::virarozi;
  const std::vector<PageCase<UsedStockRig>> cases{
      {"used stock with a search typed and a unit ticked", openUsedStock, "used-stock-select-a",
       [](UsedStockRig &rig) {
         auto *field = rig.visible<QLineEdit>(QStringLiteral("used-stock-search"));
         // Typed in lower case against the product name iPhone 13. Both units are of that product
         // and both still show afterwards, so the search does not mind the case of letters.
         QTest::keyClicks(field, QStringLiteral("iphone"));
         rig.settle(10);
         // Ticked after the search has settled, since a list drawn again by the search could
         // replace the box.
         rig.visible<QCheckBox>(QStringLiteral("used-stock-select-a"))->click();
         rig.settle(10);
       },
       [](UsedStockRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("used-stock-search"))->text(), QStringLiteral("iphone"));
         ASSERT_NE(rig.visible<QCheckBox>(QStringLiteral("used-stock-select-a")), nullptr);
         EXPECT_TRUE(rig.visible<QCheckBox>(QStringLiteral("used-stock-select-a"))->isChecked());
         // Unit b was never ticked. Checking it as well tells a kept choice from one that has
         // spread to the whole list.
         EXPECT_FALSE(rig.visible<QCheckBox>(QStringLiteral("used-stock-select-b"))->isChecked());
       },
       shop},
      {"used stock in a shop without gadgets", openUsedStock, "used-stock-not-gadget", nullptr, nullptr, pharmacy},
  };
  checkSwitches(cases);
}

// Adds six variants of one group, labelled from 64 to 384 by steps of 64, and opens the bulk stock
// page of that group. The products and the page have to name the same group, vg1.
void openVariantBulk(ReceivingRig &rig, bool bengali) {
  for (int n = 1; n <= 6; ++n) {
    rig.addProduct(QStringLiteral("v%1").arg(n), QStringLiteral("Galaxy A15 %1").arg(n),
                   {{"variant_group_id", "vg1"}, {"variant_label", QStringLiteral("8GB / %1").arg(n * 64)}});
  }
  rig.router->go(QStringLiteral("/home/inventory/variant-bulk-stock/vg1"));
  rig.show([&](QWidget *parent) { return new VariantBulkStockScreen(*rig.container, rig.router.get(), QStringLiteral("vg1"), parent); },
           {700, 560}, bengali);
}

// What is typed here is not saved anywhere yet, so it must come through the switch in the page
// itself.
TEST(InventoryPagesLanguageTest, VariantBulkStockTurnsBengaliWithWhatTheUserChanged) {
  RigOptions gadget;
  gadget.vertical = BusinessVertical::gadget;
  const std::vector<PageCase<ReceivingRig>> cases{
      {"variant bulk stock with quantities and costs typed, scrolled", openVariantBulk, "variant-bulk-qty-v1",
       [](ReceivingRig &rig) {
         // Types into one field by name. An ASSERT that fails in here leaves this lambda only, so
         // the lines after the call still run, and the message names the field that was missing.
         const auto type = [&](const QString &key, const QString &text) {
           auto *edit = rig.visible<QLineEdit>(key);
           ASSERT_NE(edit, nullptr) << key.toStdString();
           edit->setFocus();
           QTest::keyClicks(edit, text);
         };
         type(QStringLiteral("variant-bulk-batch-no"), QStringLiteral("LOT-9"));
         type(QStringLiteral("variant-bulk-qty-v1"), QStringLiteral("3"));
         type(QStringLiteral("variant-bulk-cost-v1"), QStringLiteral("15000"));
         // A quantity with no cost beside it, unlike v1, so the switch is checked with one line
         // filled in whole and one in part.
         type(QStringLiteral("variant-bulk-qty-v2"), QStringLiteral("5"));
         scrollTo(rig, pageScroll(rig, "variant-bulk-stock-screen"), 80);
       },
       [](ReceivingRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("variant-bulk-batch-no"))->text(), QStringLiteral("LOT-9"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("variant-bulk-qty-v1"))->text(), QStringLiteral("3"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("variant-bulk-cost-v1"))->text(), QStringLiteral("15000"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("variant-bulk-qty-v2"))->text(), QStringLiteral("5"));
         EXPECT_EQ(pageScroll(rig, "variant-bulk-stock-screen")->verticalScrollBar()->value(), 80) << "where it was scrolled";
         // Two variants have a quantity, v1 and v2. The cost of v1 does not count as a third, and
         // the missing cost of v2 does not leave it out.
         EXPECT_EQ(static_cast<VariantBulkStockScreen *>(rig.visible<QWidget>(QStringLiteral("variant-bulk-stock-screen")))->stagedCount(), 2);
       },
       gadget},
      {"variant bulk stock in a shop without gadgets", openVariantBulk, "variant-bulk-not-gadget", nullptr, nullptr},
  };
  checkSwitches(cases);
}

// The side screens' rig of a gadget shop.
class CategoriesRig : public periphery_test::PeripheryRig {
 public:
  // Takes the options only because checkSwitches passes them, and ignores them: the shop is always
  // a gadget shop. The side screens' rig has a RigOptions type of its own, so the two cannot
  // simply be handed on.
  explicit CategoriesRig(RigOptions) : PeripheryRig(periphery_test::RigOptions{.vertical = BusinessVertical::gadget}) {}
};

// The page has nothing to type into, so the place it was scrolled to is the one thing to keep.
TEST(InventoryPagesLanguageTest, StorefrontCategoriesTurnBengaliWhereTheyWereScrolled) {
  const std::vector<PageCase<CategoriesRig>> cases{
      {"storefront categories, scrolled",
       [](CategoriesRig &rig, bool bengali) {
         Json list = Json::array();
         // Twelve categories, enough to scroll by 90 in a window 560 high. Their names come from
         // the server and stay as they are in Bengali.
         for (int n = 1; n <= 12; ++n) {
           list.push_back(Json{{"value", QStringLiteral("Phones %1").arg(n).toStdString()}, {"product_count", n}, {"listed_count", 1}});
         }
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/categories"),
                          test::LoopbackHttpResponse::json(
                              200, Json{{"ok", true}, {"data", {{"column", "device_category"}, {"categories", list}, {"uncategorized_count", 3}}}}));
         rig.show([&](QWidget *parent) { return new StorefrontCategoriesScreen(*rig.container, rig.router.get(), parent); }, {700, 560},
                  bengali);
       },
       "storefront-categories-uncategorized",
       [](CategoriesRig &rig) { scrollTo(rig, rig.visible<QScrollArea>(QStringLiteral("storefront-categories-body")), 90); },
       [](CategoriesRig &rig) {
         EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("storefront-categories-body"))->verticalScrollBar()->value(), 90)
             << "where it was scrolled";
       }},
  };
  checkSwitches(cases);
}

}  // namespace tavro::inventory_pages_language_test
