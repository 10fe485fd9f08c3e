// The bulk price editor against a loopback server: the debounced search, paging by scrolling (also over
// ten thousand products with cards only where seen), the product sheet's fields and checks, and saves
// through the manager PIN dialog with their per-product outcomes.
#include "tavrolinde_mobile/src/screens/inventory/bulk_price_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/bulk_prices_screen_p.h"
#include "tavrolinde_mobile/src/state/bulk_price_list.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tavro::bulk_prices_screen_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Runs the bulk price screen against a paged fake of the product API and checks both what is shown
// and what is sent. ProductsServer answers GET with pages of its rows and PATCH through onSave;
// both use this path. A test fills the rows, opens the screen, stages edits through the sheet or
// straight through the controller, and saves through the PIN dialog. Rows must be in place before
// open, which waits for the first page, and onSave before the first save. Prices are in paisa, 100
// to the taka.
const QString kPath = QStringLiteral("/api/products/bulk-prices");

// Builds one server row whose values follow from n: 7 gives p00007 at 10007 paisa. The margin is
// fixed at 2000 and not worked out from price and cost, so a test that overrides the price still
// gets 20%. Entries in extra replace or add fields, and a nullptr there sends a JSON null where
// the field would be.
Json product(int n, Json extra = Json::object()) {
  Json row = {{"id", QStringLiteral("p%1").arg(n, 5, 10, QLatin1Char('0')).toStdString()},
              {"sku", QStringLiteral("SKU-%1").arg(n).toStdString()},
              {"name", QStringLiteral("Product %1").arg(n).toStdString()},
              {"unit_price_minor", 10000 + n},
              {"stock_on_hand", n % 50},
              {"avg_unit_cost_minor", 8000},
              {"margin_bps", 2000},
              {"listed", true},
              {"status", "active"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) row[it.key()] = it.value();
  return row;
}

// The server's products, served 30 (the client's page) at a time after the cursor's offset, and every
// save answered by `onSave`.
struct ProductsServer {
  QList<Json> rows;
  // Read at each request, like the rows and onSave, because the handlers hold this object and not
  // copies. Tests can change them after install.
  int delayMs = 0;
  std::function<LoopbackHttpResponse(const LoopbackHttpRequest &)> onSave;

  void install(test::LoopbackHttpServer &server) {
    server.route(QStringLiteral("GET"), kPath, [this](const LoopbackHttpRequest &request) {
      // A first request has no cursor; the empty text converts to 0 and so starts at the first
      // row. The search text q is not looked at, so tests of the search check the request and not
      // the rows that come back.
      const int offset = request.query.queryItemValue(QStringLiteral("cursor")).toInt();
      const int limit = request.query.queryItemValue(QStringLiteral("limit")).toInt();
      Json items = Json::array();
      for (int i = offset; i < std::min<int>(int(rows.size()), offset + limit); ++i) items.push_back(rows[i]);
      // With 65 rows and a limit of 30 the pages start at 0, 30 and 60; the last brings 5 rows and
      // no cursor, since 90 is not below 65. Exactly 60 rows end after two pages, without an empty
      // third.
      const bool more = offset + limit < rows.size();
      Json data = {{"items", items}, {"can_view_cost", true}, {"has_more", more}};
      if (more) data["next_cursor"] = std::to_string(offset + limit);
      return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}).withDelay(delayMs);
    });
    // Calls through to whatever onSave holds at that moment. An empty std::function throws when
    // called, so a test that saves must set it.
    server.route(QStringLiteral("PATCH"), kPath, [this](const LoopbackHttpRequest &request) { return onSave(request); });
  }
};

// Answers a save row by row: 200 and ok as a whole, with the refused ids marked inside results.
// Three rows with one refused give applied 2 and failed 1. The failed count is the size of the
// set, so it should name just ids that the request contains.
LoopbackHttpResponse allSaved(const LoopbackHttpRequest &request, const QSet<QString> &refused = {}) {
  Json results = Json::array();
  int applied = 0;
  // Held in a variable so that the parsed body outlives the loop; a range-for over a part of a
  // temporary would leave its rows dangling.
  const Json body = request.bodyJson();
  for (const Json &row : body["rows"]) {
    const QString id = QString::fromStdString(row["product_id"].get<std::string>());
    if (refused.contains(id)) {
      results.push_back(Json{{"product_id", row["product_id"]}, {"ok", false}, {"error", "compare_at_below_selling"}});
    } else {
      results.push_back(Json{{"product_id", row["product_id"]}, {"ok", true}});
      ++applied;
    }
  }
  return LoopbackHttpResponse::json(
      200, Json{{"ok", true},
                {"data", {{"results", results}, {"applied", applied}, {"failed", refused.size()}, {"rows_written", applied}}}});
}

// Holds the rig, the fake server and the opened screen for one test. The vertical comes in through
// the constructor because the rig is built from it in the initializer list, before a test body
// could set it.
class BulkPricesScreenTest : public ::testing::Test {
 protected:
  explicit BulkPricesScreenTest(BusinessVertical vertical = BusinessVertical::virarozi) : rig(options(vertical)) {}
  static RigOptions options(BusinessVertical vertical) {
    RigOptions o;
    o.vertical = vertical;
    return o;
  }
  // Adds count products to the rows already there, so a test with rows of its own calls open(0).
  // At least one row is needed, as the wait ends when rows have arrived. It uses EXPECT because
  // ASSERT cannot be used in a function that returns a value.
  BulkPricesScreen *open(int count, QSize size = {1000, 800}) {
    for (int n = 0; n < count; ++n) server.rows.append(product(n));
    server.install(rig.server);
    screen = rig.show([&](QWidget *parent) { return new BulkPricesScreen(*rig.container, rig.router.get(), parent); }, size);
    EXPECT_TRUE(rig.settleUntil([&] { return !state().rows.isEmpty() && !state().loading; }));
    return screen;
  }
  // Returns the state by value, a snapshot of the moment. Call it again after an action, and use a
  // pointer found in its pending edits within the same expression.
  BulkPriceListState state() { return rig.container->read(bulkPriceListControllerProvider); }
  BulkPriceListController &controller() { return rig.container->notifier(bulkPriceListControllerProvider); }
  QList<LoopbackHttpRequest> pages() { return rig.server.requestsTo(QStringLiteral("GET"), kPath); }
  // Joins the texts of the notice's labels with spaces, or gives an empty string when no notice is
  // up, so a missing one fails a comparison instead of crashing.
  QString snack() {
    QWidget *notice = AppSnackBarMessenger::of(rig.window()).currentNotice();
    if (!notice) return QString();
    QStringList texts;
    for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
    return texts.join(QChar(u' '));
  }
  QString buttonText(const QString &key) {
    auto *button = rig.visible<QAbstractButton>(key);
    return button ? button->text() : QString();
  }
  // Stages a price without the sheet. Here n is an index into the server's rows; it equals the
  // product number when the rows came from open(count).
  void stagePrice(int n, qint64 price) {
    BulkPriceEdit edit;
    edit.unitPriceMinor = price;
    controller().stageEdit(QString::fromStdString(server.rows[n]["id"].get<std::string>()), edit);
  }
  // Save, the PIN dialog answered with 1357.
  void saveWithPin() {
    // The click opens the PIN dialog; the PATCH follows when the PIN is submitted. A failed ASSERT
    // in here ends the helper and not the test.
    rig.click(QStringLiteral("bulk-prices-save"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("manager-pin-field")) != nullptr; }));
    QTest::keyClicks(rig.visible(QStringLiteral("manager-pin-field")), QStringLiteral("1357"));
    rig.click(QStringLiteral("manager-pin-submit"));
    // Both conditions are needed: saving is false before the save starts as well as after it, so
    // the dialog must be seen to be gone too.
    ASSERT_TRUE(rig.settleUntil([&] { return !state().saving && rig.visible(QStringLiteral("manager-pin-field")) == nullptr; }));
    // Lets a reload that may follow the save finish, without demanding one.
    rig.settleUntil([&] { return !state().loading; });
  }
  QWidget *openSheetFor(const QString &id) {
    // Scrolls the product into view first, since a card exists just where it is seen. Null comes
    // back when there is no card or the sheet does not appear, and the callers assert on it.
    QWidget *card = screen->revealRow(id);
    if (!card) return nullptr;
    QTest::mouseClick(card, Qt::LeftButton);
    rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-price-sheet")) != nullptr; });
    return rig.visible(QStringLiteral("bulk-price-sheet"));
  }

  ReceivingRig rig;
  ProductsServer server;
  BulkPricesScreen *screen = nullptr;
};

// The same fixture for a gadget shop, whose sheet has the warranty and category fields.
class GadgetBulkPricesTest : public BulkPricesScreenTest {
 protected:
  GadgetBulkPricesTest() : BulkPricesScreenTest(BusinessVertical::gadget) {}
};

TEST_F(BulkPricesScreenTest, TypingSearchesOnceAfterAPauseAndScrollingNearTheEndAsksForOnePage) {
  open(65);
  ASSERT_EQ(pages().size(), 1);
  auto *search = rig.visible<QLineEdit>(QStringLiteral("bulk-prices-search"));
  QTest::keyClicks(search, QStringLiteral("ab"));
  // The timers are moved by hand. The letter c comes 200 ms after "ab" and starts the pause of 350
  // ms anew, so 349 ms later, 549 ms after the first keys, there must still be no search.
  rig.timers.advance(std::chrono::milliseconds(200));
  QTest::keyClicks(search, QStringLiteral("c"));
  rig.timers.advance(std::chrono::milliseconds(349));
  // Gives a request sent too early the chance to arrive before the pages are counted.
  rig.settle();
  EXPECT_EQ(pages().size(), 1) << "still typing";
  rig.timers.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(rig.settleUntil([&] { return pages().size() == 2; }));
  EXPECT_EQ(pages().last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("abc"));
  // "abc " trims to the query already shown. The wait of 400 ms is longer than the pause, so the
  // search did come due and was found to be unchanged.
  QTest::keyClicks(search, QStringLiteral(" "));
  rig.timers.advance(std::chrono::milliseconds(400));
  rig.settle();
  EXPECT_EQ(pages().size(), 2) << "the trimmed query is unchanged";
  // Back to the empty query, which is a change from "abc" and loads the first page again. The
  // scrolling below thus starts from 30 rows and an unfiltered list.
  search->clear();
  rig.timers.advance(std::chrono::milliseconds(350));
  ASSERT_TRUE(rig.settleUntil([&] { return pages().size() == 3 && !state().loading; }));

  // Scrolling to the end twice while the next page is still on its way asks for it once.
  server.delayMs = 300;
  QScrollBar *bar = screen->list()->verticalScrollBar();
  // Near the end is enough to ask for the next page. The second move arrives while that answer is
  // held back for 300 ms and must not ask again.
  bar->setValue(bar->maximum() - 100);
  bar->setValue(bar->maximum());
  ASSERT_TRUE(rig.settleUntil([&] { return state().rows.size() == 60; }));
  // Counts the requests that carry a cursor, which leaves out the three first pages asked for
  // above.
  int cursorRequests = 0;
  for (const LoopbackHttpRequest &request : pages()) cursorRequests += request.query.hasQueryItem(QStringLiteral("cursor")) ? 1 : 0;
  EXPECT_EQ(cursorRequests, 1);
  EXPECT_EQ(pages().last().query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("30"));
}

TEST_F(BulkPricesScreenTest, CardsShowTheirPriceMarginAndWeightUnit) {
  // 2549 and 2550 sit on either side of the rounding step, giving 25% and 26%. A margin sent as a
  // string is not taken for a number and its part is left out. A null price or cost shows a dash,
  // while the margin, which comes from its own field, stays.
  server.rows = {product(1, {{"margin_bps", 2549}}), product(2, {{"margin_bps", 2550}}), product(3, {{"margin_bps", "2550"}}),
                 product(4, {{"sold_by", "weight"}, {"weight_uom", "kg"}, {"unit_price_minor", 12050}}),
                 product(5, {{"unit_price_minor", nullptr}, {"avg_unit_cost_minor", nullptr}})};
  open(0);
  struct Case {
    const char *id;
    const char *price;
    const char *facts;
  };
  for (const Case &c : {Case{"p00001", "Tk 100.01", "Stock: 1  ·  Cost: Tk 80  ·  Margin: 25%"},
                        Case{"p00002", "Tk 100.02", "Stock: 2  ·  Cost: Tk 80  ·  Margin: 26%"},
                        Case{"p00003", "Tk 100.03", "Stock: 3  ·  Cost: Tk 80"},
                        Case{"p00004", "Tk 120.50", "Stock: 4  ·  Cost: Tk 80  ·  Margin: 20%"},
                        Case{"p00005", "—", "Stock: 5  ·  Cost: —  ·  Margin: 20%"}}) {
    SCOPED_TRACE(c.id);
    QWidget *card = screen->revealRow(QString::fromLatin1(c.id));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(rig.textOf(QStringLiteral("bulk-price-value-%1").arg(c.id)), QString::fromUtf8(c.price));
    QStringList texts;
    // The facts are compared as one whole label, so separators and order count as well.
    for (QLabel *label : card->findChildren<QLabel *>()) texts.append(label->text());
    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.facts))) << texts.join(QStringLiteral(" | ")).toStdString();
    // Checked on each card: the unit must appear for the product sold by weight and be absent from
    // the others.
    EXPECT_EQ(texts.contains(QStringLiteral("per kg")), QString::fromLatin1(c.id) == QLatin1String("p00004"));
  }
  EXPECT_EQ(buttonText(QStringLiteral("bulk-prices-save")), QStringLiteral("No changes to save"));
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("bulk-prices-save"))->isEnabled());
  EXPECT_EQ(rig.visible(QStringLiteral("bulk-prices-discard")), nullptr);
}

TEST_F(BulkPricesScreenTest, TheSheetShowsPricesAsTypedAndStagesOnlyChanges) {
  // The stored price is for the whole pack: 12000 over 10 strips is echoed as Tk 12.00 per strip.
  // The third product has no base_uom and falls back to "piece".
  server.rows = {product(1, {{"unit_price_minor", 12000}, {"sellable_pack_factor", 10}, {"base_uom", "strip"}}),
                 product(2, {{"unit_price_minor", 12050}, {"compare_at_price_minor", 15000}}),
                 product(3, {{"unit_price_minor", 9000}, {"sellable_pack_factor", 3}})};
  open(0);
  ASSERT_NE(openSheetFor(QStringLiteral("p00001")), nullptr);
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("bulk-price-sheet-price"))->text(), QStringLiteral("120"));
  EXPECT_EQ(rig.textOf(QStringLiteral("bulk-price-sheet-price-echo")), QStringLiteral("= Tk 12.00 per strip"));
  EXPECT_EQ(rig.visible(QStringLiteral("bulk-price-sheet-category")), nullptr) << "a pharmacy has no category here";
  EXPECT_EQ(rig.visible(QStringLiteral("bulk-price-sheet-warranty")), nullptr);
  rig.click(QStringLiteral("bulk-price-sheet-apply"));
  EXPECT_EQ(state().pendingCount(), 0) << "Apply without a change stages nothing";

  ASSERT_NE(openSheetFor(QStringLiteral("p00002")), nullptr);
  // Whole taka are shown without decimals and others with two: 12000 is "120", 12050 is "120.50".
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("bulk-price-sheet-price"))->text(), QStringLiteral("120.50"));
  // Emptying the field means removing the compare-at price. It is staged as a flag of its own,
  // because an edit without a value would look the same as a field left alone.
  rig.visible<QLineEdit>(QStringLiteral("bulk-price-sheet-compare-at"))->clear();
  rig.click(QStringLiteral("bulk-price-sheet-apply"));
  ASSERT_NE(state().pending.find(QStringLiteral("p00002")), nullptr);
  EXPECT_TRUE(state().pending.find(QStringLiteral("p00002"))->clearCompareAt);
  EXPECT_EQ(rig.textOf(QStringLiteral("bulk-price-pending-p00002")), QStringLiteral("Unsaved change"));
  EXPECT_EQ(screen->revealRow(QStringLiteral("p00002"))->property("tone").toString(), QStringLiteral("accent"));

  ASSERT_NE(openSheetFor(QStringLiteral("p00003")), nullptr);
  auto *price = rig.visible<QLineEdit>(QStringLiteral("bulk-price-sheet-price"));
  // Selects the old text so that the typed digits replace it and are not added to it.
  price->selectAll();
  QTest::keyClicks(price, QStringLiteral("100"));
  // The echo follows the typing, before Apply: 10000 over 3 pieces is 3333 paisa.
  EXPECT_EQ(rig.textOf(QStringLiteral("bulk-price-sheet-price-echo")), QStringLiteral("= Tk 33.33 per piece"));
  rig.click(QStringLiteral("bulk-price-sheet-apply"));
  // The pack price is staged, not the price per piece, and the card then shows it in place of the
  // server's 9000.
  EXPECT_EQ(state().pending.find(QStringLiteral("p00003"))->unitPriceMinor, 10000);
  EXPECT_EQ(rig.textOf(QStringLiteral("bulk-price-value-p00003")), QStringLiteral("Tk 100"));
  // The second and third products; the first was applied without a change and does not count.
  EXPECT_EQ(rig.textOf(QStringLiteral("bulk-prices-pending-count")), QStringLiteral("2 unsaved edits"));
}

TEST(BulkPriceTextTest, PriceTextsAndFailureTexts) {
  EXPECT_EQ(bulkPriceTakaText(12000), QStringLiteral("120"));
  EXPECT_EQ(bulkPriceTakaText(12050), QStringLiteral("120.50"));
  EXPECT_EQ(bulkPriceTakaText(5), QStringLiteral("0.05"));
  EXPECT_EQ(bulkPriceTakaText(std::nullopt), QString());
  // Fractions of a paisa round half up, so "0.005" is 1 and "0.004" is 0. The ceiling of ten
  // billion taka is itself allowed and one paisa more is not. The twenty-digit text must be
  // refused and not overflow into some other price.
  const QList<std::pair<const char *, std::optional<qint64>>> typed = {
      {"120", 12000}, {" 120.5 ", 12050}, {"0.005", 1}, {"0.004", 0}, {".5", 50}, {"", std::nullopt}, {"1.2.3", std::nullopt},
      {"-3", std::nullopt}, {"abc", std::nullopt}, {"10000000000", 1'000'000'000'000}, {"10000000000.01", std::nullopt},
      {"99999999999999999999", std::nullopt}};
  for (const auto &[text, paisa] : typed) {
    SCOPED_TRACE(text);
    EXPECT_EQ(bulkPricePaisa(QString::fromLatin1(text)), paisa);
  }
  EXPECT_EQ(bulkPriceMarginPercent(2549), 25);
  EXPECT_EQ(bulkPriceMarginPercent(2550), 26);
  // Halves round away from zero, so a loss of 25.5% reads -26 and not -25.
  EXPECT_EQ(bulkPriceMarginPercent(-2550), -26);
  // A known code wins over the server's own message, as not_found shows with its "x". An unknown
  // code falls back to that message, and with neither there is a general text.
  const QList<std::pair<BulkPriceOutcome, const char *>> failures = {
      {{QStringLiteral("a"), false, QStringLiteral("not_found"), QStringLiteral("x")}, "Product no longer exists"},
      {{QStringLiteral("a"), false, QStringLiteral("product_archived"), std::nullopt}, "Archived — unarchive it first"},
      {{QStringLiteral("a"), false, QStringLiteral("strange"), QStringLiteral("Server said no")}, "Server said no"},
      {{QStringLiteral("a"), false, std::nullopt, std::nullopt}, "Did not save"}};
  for (const auto &[outcome, text] : failures) EXPECT_EQ(bulkPriceFailureText(outcome, false), QString::fromUtf8(text));
}

TEST_F(GadgetBulkPricesTest, AGadgetShopEditsWarrantyWithinTenYears) {
  server.rows = {product(1, {{"warranty_days", 365}, {"category", "Phones"}})};
  open(0);
  ASSERT_NE(openSheetFor(QStringLiteral("p00001")), nullptr);
  auto *warranty = rig.visible<QLineEdit>(QStringLiteral("bulk-price-sheet-warranty"));
  ASSERT_NE(warranty, nullptr);
  EXPECT_EQ(warranty->text(), QStringLiteral("365"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("bulk-price-sheet-category"))->text(), QStringLiteral("Phones"));
  warranty->selectAll();
  // One day above the limit: ten years are counted as 10 × 365 = 3650 days, and that limit itself
  // is accepted further down.
  QTest::keyClicks(warranty, QStringLiteral("3651"));
  rig.click(QStringLiteral("bulk-price-sheet-apply"));
  EXPECT_EQ(rig.textOf(QStringLiteral("bulk-price-sheet-warranty-error")), QStringLiteral("Warranty must be between 0 and 3650 days"));
  EXPECT_NE(rig.visible(QStringLiteral("bulk-price-sheet")), nullptr) << "the sheet stays open";
  EXPECT_EQ(state().pendingCount(), 0);
  // Leaves 365, the product's original warranty. The error goes with the edit, without another
  // Apply.
  QTest::keyClick(warranty, Qt::Key_Backspace);
  EXPECT_TRUE(rig.textOf(QStringLiteral("bulk-price-sheet-warranty-error")).isEmpty()) << "typing clears the error";
  warranty->selectAll();
  QTest::keyClicks(warranty, QStringLiteral("3650"));
  rig.click(QStringLiteral("bulk-price-sheet-apply"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-price-sheet")) == nullptr; });
  EXPECT_EQ(state().pending.find(QStringLiteral("p00001"))->warrantyDays, 3650);
}

TEST_F(BulkPricesScreenTest, ASaveSendsThePinHashAndMarksTheRefusedProduct) {
  open(5);
  // Products 0 and 4 stay unstaged, so the three rows counted in the request show that just edited
  // products are sent.
  for (int n : {1, 2, 3}) stagePrice(n, 20000 + n);
  server.onSave = [](const LoopbackHttpRequest &request) { return allSaved(request, {QStringLiteral("p00002")}); };
  saveWithPin();
  const QList<LoopbackHttpRequest> saves = rig.server.requestsTo(QStringLiteral("PATCH"), kPath);
  ASSERT_EQ(saves.size(), 1);
  const Json body = saves[0].bodyJson();
  // The manager's id is hashed in front of the PIN, so the same PIN gives another hash for another
  // manager. Client and server have to build this text in the same way.
  EXPECT_EQ(body["manager_pin_hash"], sha256Hex(QStringLiteral("usr_mgr:1357")).toStdString());
  EXPECT_EQ(body["manager_user_id"], "usr_mgr");
  EXPECT_EQ(body["rows"].size(), 3u);
  EXPECT_EQ(snack(), QStringLiteral("2 updated, 1 failed: Product 2"));
  // Saved edits leave the pending list and the refused one stays, ready to be corrected and sent
  // again.
  EXPECT_EQ(rig.textOf(QStringLiteral("bulk-prices-pending-count")), QStringLiteral("1 unsaved edits"));
  EXPECT_EQ(screen->revealRow(QStringLiteral("p00002"))->property("tone").toString(), QStringLiteral("danger"));
  EXPECT_EQ(rig.textOf(QStringLiteral("bulk-price-pending-p00002")), QStringLiteral("Compare-at price is below the selling price"));
  EXPECT_EQ(screen->revealRow(QStringLiteral("p00001"))->property("tone").toString(), QStringLiteral("plain"));

  // A wrong PIN is the server's to judge; its reason is told in words.
  server.onSave = [](const LoopbackHttpRequest &) {
    return LoopbackHttpResponse::json(
        403, Json{{"ok", false}, {"error", {{"code", "manager_pin_required"}}}, {"details", {{"pin_reason", "pin_mismatch"}}}});
  };
  saveWithPin();
  EXPECT_EQ(snack(), QStringLiteral("Incorrect PIN. Please try again."));
  // A save refused as a whole keeps the edits: the one left from the first save is still pending.
  EXPECT_EQ(state().pendingCount(), 1);

  // A cancelled PIN dialog sends nothing.
  rig.click(QStringLiteral("bulk-prices-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("manager-pin-cancel")) != nullptr; }));
  rig.click(QStringLiteral("manager-pin-cancel"));
  // The two are the first save and the one with the wrong PIN; the cancelled dialog added none.
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("PATCH"), kPath).size(), 2);
  rig.click(QStringLiteral("bulk-prices-discard"));
  EXPECT_EQ(buttonText(QStringLiteral("bulk-prices-save")), QStringLiteral("No changes to save"));
}

TEST_F(BulkPricesScreenTest, TenThousandProductsArePagedInAndSavedFiveHundredAtATime) {
  open(10000, {1000, 700});
  QScrollBar *bar = screen->list()->verticalScrollBar();
  // Brings in 30 rows a turn: 333 full pages make 9990, and a last one brings the remaining 10.
  while (state().hasMore) {
    const qsizetype before = state().rows.size();
    bar->setValue(bar->maximum());
    // Waits for new rows as well as for loadingMore to end, since that flag is also false before
    // the request starts. A page that does not come fails here, so the loop cannot run on forever.
    ASSERT_TRUE(rig.settleUntil([&] { return state().rows.size() > before && !state().loadingMore; })) << before;
  }
  ASSERT_EQ(state().rows.size(), 10000);
  // The bound must hold with 10000 rows loaded: the number of cards follows the height of the view
  // and not the length of the list.
  EXPECT_LT(screen->list()->cardCount(), 20) << "cards only where seen";
  EXPECT_NE(screen->revealRow(QStringLiteral("p09999")), nullptr) << "the last product is still reachable";
  EXPECT_NE(screen->revealRow(QStringLiteral("p00000")), nullptr);

  // Staged against the list's order, so that the check on each save's first product can tell
  // staging order from list order.
  for (int n = 9999; n >= 0; --n) stagePrice(n, 50000 + n);  // staged from the bottom up
  ASSERT_EQ(state().pendingCount(), 10000);
  EXPECT_EQ(buttonText(QStringLiteral("bulk-prices-save")), QStringLiteral("Save 10000 changes"));
  int saved = 0;
  server.onSave = [&](const LoopbackHttpRequest &request) {
    // A copy of the rows, so it stays valid after the parsed body it came from is gone.
    const Json rows = request.bodyJson()["rows"];
    EXPECT_EQ(rows.size(), 500u);
    // In staging order: this save's first product is the one staged 500 × saved-th.
    EXPECT_EQ(rows[0]["product_id"], QStringLiteral("p%1").arg(9999 - saved * 500, 5, 10, QLatin1Char('0')).toStdString());
    // Raised after the check, so the first save is number 0 and starts at p09999, the next at
    // p09499.
    ++saved;
    return allSaved(request);
  };
  // 10000 edits at 500 a save take 20 rounds, each with its own click and PIN.
  for (int round = 1; round <= 20; ++round) {
    SCOPED_TRACE(round);
    saveWithPin();
    EXPECT_EQ(saved, round);
    // One click sends one batch and leaves the rest pending: 9500 after the first round, 0 after
    // the twentieth.
    EXPECT_EQ(state().pendingCount(), 10000 - round * 500);
  }
  EXPECT_EQ(buttonText(QStringLiteral("bulk-prices-save")), QStringLiteral("No changes to save"));
  EXPECT_TRUE(rig.textOf(QStringLiteral("bulk-prices-pending-count")).isEmpty());
}

}  // namespace tavro::bulk_prices_screen_test
