// The stock movement ledger against a loopback server: what every page asks, the append's duplicate check,
// the kind chips and their empty panel, failures of the first and of a further page, a further page that
// answers after another first page began, the rows' texts and the inspector with its document link.
#include "tavrolinde_mobile/src/screens/inventory/stock_movements_screen_p.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace tavro::stock_movements_test {
namespace {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using test::api_client_support::errorCode;
using test::api_client_support::okData;
using Json = nlohmann::ordered_json;

// Drives a real ledger screen against a scripted HTTP server and checks both what it shows and
// what it sends. The JSON builders make the answers, and LedgerRig holds the server, container,
// router and screen of one scenario. A test registers its answers, opens the screen, clicks, and
// waits for a condition before it asserts. Answers come before open(), because opening alone
// already asks for the first page. Recorded requests are read by index, so the order of a test's
// clicks is also the order of its indexes. The texts, tones and time format are checked by direct
// calls, with no rig.
const QString kPath = QStringLiteral("/api/stock-movements");

// The id, kind and delta vary; product, lot, branch and time stay the same, so tests tell rows
// apart by id. The delta is passed with its sign and is not tied to the kind: "out" gets its minus
// from the caller.
Json movement(const std::string &id, const char *kind, qint64 delta) {
  return Json{{"id", id}, {"product_id", "p1"}, {"brand_name", "Napa Extra"}, {"generic_name", "Paracetamol"}, {"batch_no", "LOT-2211"},
              {"branch_id", "brn_main"}, {"kind", kind}, {"qty_delta", delta}, {"created_at", 1'796'000'000}};
}

// The envelope says page 1 and limit 50 even when it answers a request for page 2. Tests therefore
// check page numbers through the request's query or the screen's page(), not through this body.
Json page(const std::vector<Json> &items, bool hasMore) {
  Json list = Json::array();
  for (const Json &item : items) list.push_back(item);
  Json data{{"items", list}, {"page", 1}, {"limit", 50}};
  // On a last page the key is left out instead of being sent as false, so the tests cover a
  // missing has_more.
  if (hasMore) data["has_more"] = true;
  return data;
}

// One scenario with its own server and screen. The screen pointer stays null until a test opens
// the ledger, and ids() dereferences it, so opening comes first.
struct LedgerRig {
  explicit LedgerRig(RigOptions options = {}) : rig(std::move(options)) {}
  StockMovementsScreen *open(std::optional<QString> productId = std::nullopt, int width = 1000) {
    // The router pointer is read when the screen is built. A test that swaps rig.router has to do
    // so before this call.
    screen = rig.show([&](QWidget *parent) { return new StockMovementsScreen(*rig.container, rig.router.get(), productId, parent); }, {width, 800});
    return screen;
  }
  // Counts GETs to the ledger's path alone, so a request to another path does not shift the
  // indexes used below.
  QList<LoopbackHttpRequest> requests() const { return rig.server.requestsTo(QStringLiteral("GET"), kPath); }
  // A negative index counts from the end: with three requests, -1 becomes 2. An index out of range
  // yields a default-constructed request, so a request that was not sent reads as an empty string
  // and fails a comparison instead of crashing.
  QString query(int index, const char *key) const {
    const QList<LoopbackHttpRequest> all = requests();
    if (index < 0) index = int(all.size()) + index;
    return all.value(index).query.queryItemValue(QString::fromLatin1(key));
  }
  // Tells an absent parameter from an empty one, which query() cannot do because queryItemValue
  // returns an empty string for both. Indexes count from the front only, and a request that does
  // not exist also gives false.
  bool hasKey(int index, const char *key) const { return requests().value(index).query.hasQueryItem(QString::fromLatin1(key)); }
  QStringList ids() const {
    QStringList list;
    for (const StockMovement &m : screen->items()) list.append(m.id);
    return list;
  }
  // Waits for the loading panel to be gone and passes on whether that happened in time. Tests wait
  // for a further page by row count, request count or button state instead.
  bool waitIdle() {
    return rig.settleUntil([&] { return !rig.visible(QStringLiteral("stock-movements-loading")); });
  }
  ReceivingRig rig;
  StockMovementsScreen *screen = nullptr;
};

TEST(StockMovementsScreenTest, EveryPageAsksForTheRoutesProductAndBranchAndAppendsOnlyNewIds) {
  LedgerRig l;
  BranchContext branch;
  branch.branchId = QStringLiteral("brn_main");
  // Set before the screen opens, so that the very first query already carries the branch.
  l.rig.container->set(branchContextProvider, std::optional<BranchContext>(branch));
  // The queue is used up in order. The second answer repeats m2, as a ledger that grew between the
  // two requests would, because its rows slide towards the later page.
  l.rig.server.enqueue(QStringLiteral("GET"), kPath,
                       QList<LoopbackHttpResponse>{okData(page({movement("m1", "in", 3), movement("m2", "out", -3)}, true)),
                                                   okData(page({movement("m2", "out", -3), movement("m3", "adjust", 0)}, false))});
  l.open(QStringLiteral("p1"));
  ASSERT_TRUE(l.waitIdle());
  EXPECT_EQ(l.ids(), (QStringList{"m1", "m2"}));
  EXPECT_EQ(l.query(0, "page"), QStringLiteral("1"));
  EXPECT_EQ(l.query(0, "limit"), QStringLiteral("50"));
  EXPECT_EQ(l.query(0, "product_id"), QStringLiteral("p1"));
  EXPECT_EQ(l.query(0, "branch_id"), QStringLiteral("brn_main"));
  // No chip was touched. "All kinds" is expressed by leaving the type out of the query, not by
  // sending a special value.
  EXPECT_FALSE(l.hasKey(0, "type"));
  ASSERT_TRUE(l.rig.visible(QStringLiteral("stock-movements-load-more")));
  l.rig.click(QStringLiteral("stock-movements-load-more"));
  // Two rows plus two rows less the repeated m2 make 3. A plain append would end at 4 and this
  // wait would run out.
  ASSERT_TRUE(l.rig.settleUntil([&] { return l.ids().size() == 3; }));
  EXPECT_EQ(l.ids(), (QStringList{"m1", "m2", "m3"})) << "the repeated m2 is not added twice";
  EXPECT_EQ(l.query(1, "page"), QStringLiteral("2"));
  EXPECT_EQ(l.query(1, "product_id"), QStringLiteral("p1"));
  // The result of this wait is ignored on purpose: the next line asserts the same condition and
  // carries the message.
  l.rig.settleUntil([&] { return l.rig.visible(QStringLiteral("stock-movements-load-more")) == nullptr; });
  EXPECT_FALSE(l.rig.visible(QStringLiteral("stock-movements-load-more"))) << "no has_more: no Load more";

  LedgerRig blank;
  blank.rig.server.route(QStringLiteral("GET"), kPath, okData(page({}, false)));
  // An optional that holds an empty string, not nullopt. A check of has_value() alone would let it
  // through as a product id.
  blank.open(QString());
  ASSERT_TRUE(blank.waitIdle());
  EXPECT_FALSE(blank.hasKey(0, "product_id")) << "an empty product id is never sent";
  EXPECT_TRUE(blank.rig.visible(QStringLiteral("stock-movements-empty")));
}

TEST(StockMovementsScreenTest, AKindChipFiltersItsEmptyPanelClearsAndTheSelectedChipAgainSendsNothing) {
  LedgerRig l;
  // The answer depends on the type asked for and not on the order of requests, so an unexpected
  // extra request shows up in the counts without shifting later answers.
  l.rig.server.route(QStringLiteral("GET"), kPath, [](const LoopbackHttpRequest &request) {
    if (request.query.queryItemValue(QStringLiteral("type")) == QLatin1String("sale_void")) return okData(page({}, false));
    return okData(page({movement("m1", "in", 3)}, false));
  });
  l.open();
  ASSERT_TRUE(l.waitIdle());
  l.rig.click(QStringLiteral("stock-movements-chip-all"));
  // A negative wait: the condition must stay false until the bound of 60 runs out. Checking the
  // count straight after the click could miss a request still on its way.
  EXPECT_FALSE(l.rig.settleUntil([&] { return l.requests().size() > 1; }, 60)) << "the selected chip again sends nothing";
  EXPECT_EQ(l.requests().size(), 1) << "the selected chip again sends nothing";
  l.rig.click(QStringLiteral("stock-movements-chip-sale_void"));
  ASSERT_TRUE(l.rig.settleUntil([&] { return l.rig.visible(QStringLiteral("stock-movements-clear-filter")) != nullptr; }));
  EXPECT_EQ(l.query(-1, "type"), QStringLiteral("sale_void"));
  // The same panel name serves the unfiltered empty ledger, where the title is "No stock
  // movements", so only the title shows that the filter was taken into account.
  EXPECT_EQ(l.rig.visible<EmptyState>(QStringLiteral("stock-movements-empty"))->setup().title, QStringLiteral("No movements of this type"));
  EXPECT_TRUE(l.rig.visible<FilterChip>(QStringLiteral("stock-movements-chip-sale_void"))->isSelectedChip());
  l.rig.click(QStringLiteral("stock-movements-clear-filter"));
  ASSERT_TRUE(l.rig.settleUntil([&] { return l.ids() == QStringList{"m1"} && !l.rig.visible(QStringLiteral("stock-movements-loading")); }));
  // One request for opening, one for sale_void and one for the cleared filter. The click on the
  // selected chip added none, so index 2 is the request sent after clearing.
  EXPECT_EQ(l.requests().size(), 3);
  EXPECT_FALSE(l.hasKey(2, "type"));
  EXPECT_FALSE(l.screen->typeFilter().has_value());
}

TEST(StockMovementsScreenTest, AFailedFirstPageOffersRetryAndAFailedFurtherPageAsksTheSamePageAgain) {
  LedgerRig l;
  // The order of the queue is the scenario: first page refused, retry accepted, page 2 refused,
  // page 2 accepted. The accepted first page must say has_more, or there would be no button to ask
  // for page 2.
  l.rig.server.enqueue(QStringLiteral("GET"), kPath,
                       QList<LoopbackHttpResponse>{errorCode(422, "invalid_filter", "bad filter"), okData(page({movement("m1", "in", 3)}, true)),
                                                   errorCode(422, "invalid_page", "bad page"), okData(page({movement("m2", "in", 1)}, false))});
  l.open();
  ASSERT_TRUE(l.rig.settleUntil([&] { return l.rig.visible(QStringLiteral("stock-movements-error")) != nullptr; }));
  auto *failure = l.rig.visible<EmptyState>(QStringLiteral("stock-movements-error"));
  EXPECT_EQ(failure->setup().title, QStringLiteral("Could not load the ledger"));
  // The wording of the message is left open; the test only requires that the panel gives some
  // explanation under its title.
  EXPECT_FALSE(failure->setup().message.value_or(QString()).isEmpty());
  l.rig.click(QStringLiteral("stock-movements-retry"));
  ASSERT_TRUE(l.rig.settleUntil([&] { return l.rig.visible(QStringLiteral("stock-movements-load-more")) != nullptr; }));
  l.rig.click(QStringLiteral("stock-movements-load-more"));
  // The count reaches 3 when the server receives the request, before the screen has handled the
  // refusal, so the wait also needs the button enabled again. The button is dereferenced here and
  // therefore has to stay visible while the page loads.
  ASSERT_TRUE(l.rig.settleUntil([&] { return l.requests().size() == 3 && l.rig.visible<QPushButton>(QStringLiteral("stock-movements-load-more"))->isEnabled(); }));
  EXPECT_FALSE(l.rig.visible(QStringLiteral("stock-movements-error"))) << "silent";
  // The page number has not moved on after the refusal. That is why the next click asks for page 2
  // again and not for page 3.
  EXPECT_EQ(l.screen->page(), 1);
  l.rig.click(QStringLiteral("stock-movements-load-more"));
  ASSERT_TRUE(l.rig.settleUntil([&] { return l.ids().size() == 2; }));
  EXPECT_EQ(l.query(2, "page"), QStringLiteral("2"));
  EXPECT_EQ(l.query(3, "page"), QStringLiteral("2")) << "the same page asked again";

  RigOptions options;
  // A null client leaves the screen nothing to ask with. The ledger then shows its plain empty
  // panel, not the error panel.
  options.extra.push_back(overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()));
  LedgerRig offline(options);
  offline.open();
  ASSERT_TRUE(offline.waitIdle());
  EXPECT_EQ(offline.rig.visible<EmptyState>(QStringLiteral("stock-movements-empty"))->setup().title, QStringLiteral("No stock movements"));
  EXPECT_FALSE(offline.rig.visible(QStringLiteral("stock-movements-error")));
}

TEST(StockMovementsScreenTest, AFurtherPageAnsweringAfterAnotherKindWasChosenIsDropped) {
  LedgerRig l;
  // Ids carry both facts needed later: the letter is the kind asked for and the number is the
  // page. A stale row would show as a2 among v1 and v2.
  l.rig.server.route(QStringLiteral("GET"), kPath, [](const LoopbackHttpRequest &request) {
    const QString type = request.query.queryItemValue(QStringLiteral("type"));
    const int pageNo = request.query.queryItemValue(QStringLiteral("page")).toInt();
    if (type == QLatin1String("sale_void")) {
      return okData(page({movement("v" + std::to_string(pageNo), "sale_void", 2)}, true));
    }
    LoopbackHttpResponse answer = okData(page({movement("a" + std::to_string(pageNo), "in", 1)}, true));
    // Only further pages of the unfiltered list are held back. The delay of 500 leaves time to
    // choose the chip and receive v1 before a2 arrives.
    return pageNo > 1 ? answer.withDelay(500) : answer;
  });
  l.open();
  ASSERT_TRUE(l.waitIdle());
  l.rig.click(QStringLiteral("stock-movements-load-more"));
  // The page 2 request must have reached the server before the chip is clicked; otherwise no stale
  // answer would be under way and the test would prove nothing.
  ASSERT_TRUE(l.rig.settleUntil([&] { return l.requests().size() == 2; }));
  l.rig.click(QStringLiteral("stock-movements-chip-sale_void"));
  ASSERT_TRUE(l.rig.settleUntil([&] { return l.ids() == QStringList{"v1"}; }));
  // the stale page 2 of all kinds answers meanwhile
  EXPECT_FALSE(l.rig.settleUntil([&] { return l.ids() != QStringList{"v1"} || l.screen->page() != 1; }, 800)) << "the stale page was merged";
  // The wait above lasts up to 800 against a delay of 500, so the stale answer has had time to
  // arrive before these checks.
  EXPECT_EQ(l.ids(), QStringList{"v1"}) << "only sale_void rows";
  EXPECT_EQ(l.screen->page(), 1);
  // Dropping the stale page must not leave the ledger stuck: the button works again, and it
  // continues from page 1 of the new filter.
  l.rig.click(QStringLiteral("stock-movements-load-more"));
  ASSERT_TRUE(l.rig.settleUntil([&] { return l.ids().size() == 2; }));
  EXPECT_EQ(l.query(-1, "page"), QStringLiteral("2"));
  EXPECT_EQ(l.query(-1, "type"), QStringLiteral("sale_void"));
  EXPECT_EQ(l.ids(), (QStringList{"v1", "v2"}));
}

TEST(StockMovementsScreenTest, RowsSignTheirQuantitiesAndNameTheirBranchOrShowItsId) {
  EXPECT_EQ(movementQtyText(3, false), QStringLiteral("+3"));
  // The sign is the real minus U+2212, not the ASCII hyphen, so a comparison with "-3" would fail.
  // Zero, below, takes no sign at all.
  EXPECT_EQ(movementQtyText(-3, false), QString(QChar(0x2212)) + QStringLiteral("3"));
  EXPECT_EQ(movementQtyText(0, false), QStringLiteral("0"));
  EXPECT_EQ(movementQtyText(-12, true), QString(QChar(0x2212)) + QStringLiteral("১২"));
  EXPECT_EQ(movementQtyTone(3), ColorToken::success);
  EXPECT_EQ(movementQtyTone(-3), ColorToken::danger);
  EXPECT_EQ(movementQtyTone(0), ColorToken::fgMuted);
  // A timestamp of zero or less counts as no time and gives a dash in both languages, not a date
  // around 1970.
  EXPECT_EQ(movementWhen(0, false), QStringLiteral("—"));
  EXPECT_EQ(movementWhen(-5, true), QStringLiteral("—"));
  EXPECT_EQ(movementKindLabel(QStringLiteral("sale_void"), false), QStringLiteral("Sale void"));
  // A kind the ledger has no name for is shown as it came, with the warning tone, so it stays
  // visible.
  EXPECT_EQ(movementKindLabel(QStringLiteral("recount"), false), QStringLiteral("recount"));
  EXPECT_EQ(movementKindTone(QStringLiteral("recount")), StockTone::warning);
  EXPECT_EQ(movementKindTone(QStringLiteral("in")), StockTone::inStock);
  StockMovement m;
  // Three cases: no branch gives an empty text, an id missing from the map gives the id itself,
  // and a known id gives the name.
  EXPECT_EQ(movementBranchText(m, {}), QString());
  m.branchId = QStringLiteral("brn_gone");
  EXPECT_EQ(movementBranchText(m, {{QStringLiteral("brn_main"), QStringLiteral("Main")}}), QStringLiteral("brn_gone"));
  m.branchId = QStringLiteral("brn_main");
  EXPECT_EQ(movementBranchText(m, {{QStringLiteral("brn_main"), QStringLiteral("Main")}}), QStringLiteral("Main"));
}

TEST(StockMovementsScreenTest, TheWhenTextIsTheDevicesLocalTime) {
  // TZ belongs to the whole process, so it is put back before the assertion. A null array means
  // the variable was unset and an empty one that it was set to nothing, which is why isNull()
  // decides how to restore it.
  const QByteArray saved = qgetenv("TZ");
  qputenv("TZ", "Asia/Dhaka");
  tzset();
  // 2026-12-14 08:33 UTC is 2:33 PM in Dhaka.
  const qint64 seconds = QDateTime(QDate(2026, 12, 14), QTime(8, 33), Qt::UTC).toSecsSinceEpoch();
  const QString text = movementWhen(seconds, false);
  if (saved.isNull()) qunsetenv("TZ"); else qputenv("TZ", saved);
  tzset();
  EXPECT_EQ(text, QStringLiteral("Dec 14, 2026 2:33 PM")) << text.toStdString();
}

TEST(StockMovementsScreenTest, TheInspectorIsADialogWideAndASheetNarrowAndOpensTheGoodsReceipt) {
  // The widths lie on either side of the 900 that the drag handle check below uses, so one round
  // meets the dialog and the other the sheet.
  for (const int width : {1000, 700}) {
    SCOPED_TRACE(width);
    LedgerRig l;
    Json grn = movement("m1", "in", 3);
    grn["reason_code"] = "grn";
    grn["reason_ref"] = "grn_7";
    grn["reason_ref_kind"] = "grn";
    grn["reason_ref_label"] = "GRN-7";
    // The counterpart of m1: a kind without a label, a branch without a name and no document
    // reference, so the fallbacks are tried on one row.
    Json unknown = movement("m2", "recount", -2);
    unknown["branch_id"] = "brn_far";
    l.rig.server.route(QStringLiteral("GET"), kPath, okData(page({grn, unknown}, false)));
    std::vector<Route> routes{Route{QStringLiteral("/home/inventory/movements"), QStringLiteral("m")},
                              Route{QStringLiteral("/home/purchasing/receipts/:id"), QStringLiteral("r")}};
    // Replaced before open(), because the screen keeps a raw pointer. A later swap would destroy
    // the router it was given.
    l.rig.router = std::make_unique<Router>(*l.rig.container, routes, RouteRedirect{});
    l.rig.router->go(QStringLiteral("/home/inventory/movements"));
    l.open(std::nullopt, width);
    ASSERT_TRUE(l.waitIdle());
    QWidget *row = l.rig.visible(QStringLiteral("stock-movements-row-m2"));
    ASSERT_TRUE(row);
    auto *qty = row->findChild<QLabel *>(QStringLiteral("stock-movement-qty"));
    EXPECT_EQ(qty->text(), QString(QChar(0x2212)) + QStringLiteral("2"));
    EXPECT_TRUE(row->findChild<QLabel *>(QStringLiteral("stock-movement-meta"))->text().contains(QStringLiteral("brn_far")));
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_TRUE(l.rig.settleUntil([&] { return l.rig.visible(QStringLiteral("stock-movement-inspector")) != nullptr; }));
    EXPECT_FALSE(l.rig.visible(QStringLiteral("stock-movement-open-document"))) << "no reference: no button";
    EXPECT_EQ(l.rig.textOf(QStringLiteral("stock-movement-inspector-type")), QStringLiteral("recount"));
    // The drag handle tells the two forms apart: expected at 700, absent at 1000.
    EXPECT_EQ(l.rig.visible(QStringLiteral("app-modal-drag-handle")) != nullptr, width < 900);
    l.rig.click(QStringLiteral("stock-movement-inspector-close"));
    // The first inspector has to be gone before the other row is clicked, or it could still take
    // the click.
    ASSERT_TRUE(l.rig.settleUntil([&] { return !l.rig.visible(QStringLiteral("stock-movement-inspector")); }));

    QTest::mouseClick(l.rig.visible(QStringLiteral("stock-movements-row-m1")), Qt::LeftButton);
    ASSERT_TRUE(l.rig.settleUntil([&] { return l.rig.visible(QStringLiteral("stock-movement-open-document")) != nullptr; }));
    EXPECT_EQ(l.rig.visible<QPushButton>(QStringLiteral("stock-movement-open-document"))->text(), QStringLiteral("View goods receipt"));
    l.rig.click(QStringLiteral("stock-movement-open-document"));
    // Waits for any change of location and compares afterwards, so a wrong target appears in the
    // failure text instead of as a plain timeout. The path is filled from reason_ref, grn_7, not
    // from the label GRN-7.
    ASSERT_TRUE(l.rig.settleUntil([&] { return l.rig.location() != QStringLiteral("/home/inventory/movements"); }));
    EXPECT_EQ(l.rig.location(), QStringLiteral("/home/purchasing/receipts/grn_7"));
    EXPECT_FALSE(l.rig.visible(QStringLiteral("stock-movement-inspector")));
  }
}

// A language switched while the ledger is open, with movements and with none: no English text is left where the
// ledger has a Bengali one, the type chips turn too, and nothing is asked of the server again.
TEST(StockMovementsScreenTest, ALanguageSwitchTurnsTheOpenLedgerBengali) {
  // The app's locale outlives the test. The destructor puts it back when the test ends, so later
  // tests do not run in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  for (const bool moved : {true, false}) {
    SCOPED_TRACE(moved ? "movements" : "none");
    // Opens a ledger in the given language and returns the union of its settled and painted texts,
    // since text drawn by hand is not found in a label. The filled variant says has_more, so the
    // Load more button is among the texts.
    const auto opened = [&](LedgerRig &l, bool bengali) {
      l.rig.server.route(QStringLiteral("GET"), kPath,
                         okData(moved ? page({movement("m1", "in", 3), movement("m2", "out", -3)}, true) : page({}, false)));
      l.screen = l.rig.show([&](QWidget *parent) { return new StockMovementsScreen(*l.rig.container, l.rig.router.get(), std::nullopt, parent); },
                            {1000, 800}, bengali);
      EXPECT_TRUE(l.waitIdle());
      return test::settledTextsIn(l.rig.window()) + test::paintedTextsIn(l.rig.window());
    };
    // Three ledgers are compared: one opened in English, one opened in Bengali, and one opened in
    // English and then switched. The first two show which English texts have a Bengali
    // counterpart.
    LedgerRig english;
    const QSet<QString> englishTexts = opened(english, false);
    LedgerRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    LedgerRig l;
    opened(l, false);
    const qsizetype asked = l.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(l.rig.window()) + test::paintedTextsIn(l.rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Checks the helper itself: given the English texts as if they were the switched ones, it must
    // report leftovers. Otherwise an empty list above would mean nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(l.rig.visible<FilterChip>(QStringLiteral("stock-movements-chip-all"))->text(), QStringLiteral("সব ধরন"));
    EXPECT_EQ(l.ids().size(), moved ? 2 : 0);
    EXPECT_EQ(l.requests().size(), asked) << "nothing is asked again";
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::stock_movements_test
