// The generic server lists: the row and value functions, and the list screen against a loopback server
// that records every request target, through the real route "/home/more/:listId".
#include "tavrolinde_mobile/src/screens/more/more_list_rows_p.h"
#include "tavrolinde_mobile/src/screens/more/more_list_specs.h"
#include "tavrolinde_mobile/src/screens/more/more_screen_p.h"
#include "tavrolinde_mobile/src/screens/more/worker_list_screen_p.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include "tests/tavrolinde_mobile/more/more_fixture.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::more_test {

namespace {

Json j(const char *text) { return Json::parse(text); }

// Builds a row the way the list does, through the spec found by its key. The key must be an
// existing one in its exact case, because the lookup gives null for any other and the result is
// used unchecked.
TwoLineRowTexts rowOf(const char *key, const char *item, bool bengali = false, bool pharmacy = true) {
  return findMoreListSpec(QString::fromLatin1(key))->row(MoreListRowContext{bengali, pharmacy}, j(item));
}

// Answers like the list endpoint. The start number keeps the ids of several pages apart: page(2,
// 100) holds s100 and s101. Without hasMore the field is left out altogether, which is not the
// same as false, since the screen then judges by the number of records.
Json page(int count, int from = 0, std::optional<bool> hasMore = std::nullopt) {
  Json items = Json::array();
  for (int i = 0; i < count; ++i) {
    items.push_back({{"id", "s" + std::to_string(from + i)},
                     {"name", "Supplier " + std::to_string(from + i)},
                     {"status", "active"}});
  }
  Json data = {{"items", items}};
  if (hasMore) data["has_more"] = *hasMore;
  return Json{{"ok", true}, {"data", data}};
}

// The targets in the order the requests came in, each with its query string, so the last entry
// shows exactly what the latest action asked for.
QStringList targets(const test::LoopbackHttpServer &server) {
  QStringList list;
  for (const auto &request : server.requests()) list << QString::fromUtf8(request.target);
  return list;
}

// The record rows on screen.
int rowCount(MoreFixture &fixture) {
  QWidget *content = fixture.find(QStringLiteral("worker-list-content"));
  // -1 means that the list content is not on screen at all, as while loading or after an error,
  // and so differs from a content with 0 rows.
  return content ? int(content->findChildren<QWidget *>(QStringLiteral("worker-list-row")).size()) : -1;
}

}  // namespace

TEST(MoreListValues, IntDateIdRouteAndStatus) {
  // Numbers lose their fraction toward zero, so 12.9 gives 12 and -12.9 gives -12. Text counts
  // only when it is a whole number: "12" gives 12, but "12.5" gives 0 rather than 12. Booleans and
  // null give 0.
  const struct {
    const char *json;
    qint64 expected;
  } ints[] = {{"\"12\"", 12}, {"\"12.5\"", 0}, {"12.9", 12}, {"-12.9", -12}, {"true", 0}, {"null", 0}, {"42", 42}};
  for (const auto &c : ints) {
    const Json value = j(c.json);
    EXPECT_EQ(moreListInt(&value), c.expected) << c.json;
  }
  // A null pointer stands for a field the record does not have.
  EXPECT_EQ(moreListInt(nullptr), 0);
  // Zero, negative times and text are no usable time and show a dash instead of a date around
  // 1970.
  for (const char *text : {"0", "-5", "\"soon\""}) {
    const Json value = j(text);
    EXPECT_EQ(moreListDate(&value, false), QStringLiteral("—")) << text;
  }
  const Json when = j("1741197600");  // 2025-03-05 18:00 UTC, 6 March 00:00 in Dhaka
  // Only the start is compared, which leaves the rest of the text free. The day must be the one in
  // Dhaka, six hours ahead of UTC, so it reads 6 March although it is still the 5th in UTC.
  EXPECT_TRUE(moreListDate(&when, false).startsWith(QStringLiteral("Mar 6, 2025"))) << moreListDate(&when, false).toStdString();

  // A number is accepted as an id and written in digits.
  EXPECT_EQ(moreListIdRoute(QStringLiteral("/base"), j(R"({"id":42})")), QStringLiteral("/base/42"));
  // The slash is escaped, so the id stays a single path segment and cannot lead to another route.
  EXPECT_EQ(moreListIdRoute(QStringLiteral("/base"), j(R"({"id":"a/b c"})")), QStringLiteral("/base/a%2Fb%20c"));
  // Without a usable id, missing or empty, there is no route at all, rather than one that ends in
  // a bare slash.
  EXPECT_EQ(moreListIdRoute(QStringLiteral("/base"), j(R"({"name":"x"})")), std::nullopt);
  EXPECT_EQ(moreListIdRoute(QStringLiteral("/base"), j(R"({"id":""})")), std::nullopt);

  // A status the order list has no word of its own for reads as the shared label, never as its code.
  const Json approved = j("\"approved\"");
  EXPECT_EQ(moreListPoStatusLabel(&approved, false), QStringLiteral("Approved"));
  EXPECT_EQ(moreListPoStatusLabel(&approved, true), QStringLiteral("অনুমোদিত"));
  const Json odd = j("\"on_hold\"");
  EXPECT_EQ(moreListPoStatusLabel(&odd, false), QStringLiteral("Other status"));
  const Json partial = j("\"partially_received\"");
  EXPECT_EQ(moreListPoStatusLabel(&partial, true), QStringLiteral("আংশিক"));
  EXPECT_EQ(findMoreListSpec(QStringLiteral("sales"))->key, QStringLiteral("sales"));
  // Keys are matched with their case, and an unknown or empty key gives null, so callers that take
  // a key from a route must check the result.
  EXPECT_EQ(findMoreListSpec(QStringLiteral("Sales")), nullptr);
  EXPECT_EQ(findMoreListSpec(QString()), nullptr);
  // Adding or removing a list changes this number as well.
  EXPECT_EQ(moreListSpecs().size(), 13u);
}

TEST(MoreListValues, Rows) {
  // Each case feeds one record to its list's row function in English. Amounts are in hundredths,
  // and whole amounts drop the decimals: 125050 reads "Tk 1,250.50", 5000 reads "Tk 50". In sales
  // the payment status wins over the status, so a completed but unpaid sale reads "Unpaid". For
  // staff only an explicit false means inactive; a missing or null flag reads "Active".
  const struct {
    const char *key;
    const char *item;
    // Handed to the row function beside the record. A pharmacy's branch shows its licence grade
    // after the address, while the case with false expects the address part alone.
    bool pharmacy;
    const char *title;
    const char *subtitle;
    // No value expects a row without trailing text, which differs from a dash. A customer whose
    // outstanding amount is null has none, whereas an amount that is not a number counts as 0 and
    // shows "Tk 0".
    std::optional<const char *> trailing;
  } cases[] = {
      {"sales", R"({"total_minor":125050})", true, "", "— · —", "Tk 1,250.50"},
      {"sales", R"({"sale_no":"S-1","status":"paid","completed_at":0})", true, "S-1", "Paid · —", "Tk 0"},
      {"sales", R"({"sale_no":"S-2","status":"completed","payment_status":"unpaid"})", true, "S-2", "Unpaid · —", "Tk 0"},
      {"sales", R"({"sale_no":"S-3","status":"completed"})", true, "S-3", "Completed · —", "Tk 0"},
      {"customers", R"({"name":"Karim","phone":"017","outstanding_minor":null})", true, "Karim", "017 · ", std::nullopt},
      {"customers", R"({"name":"Karim","phone":"017","email":"k@x","outstanding_minor":"lots"})", true, "Karim",
       "017 · k@x", "Tk 0"},
      {"purchase-orders", R"({"po_no":"PO-7","supplier_id":"sp9","status":"approved","total_minor":100})", true, "PO-7",
       "Supplier not named · Approved", "Tk 1"},
      {"purchase-orders", R"({"po_no":"PO-8","supplier_name":"Beximco","status":"on_hold"})", true, "PO-8",
       "Beximco · Other status", "Tk 0"},
      {"supplier-invoices", R"({"invoice_no":"INV-1","supplier_name":"Beximco","status":"unpaid","amount_minor":100})", true,
       "INV-1", "Beximco · Unpaid", "Tk 1"},
      {"staff", R"({"name":"Mim","role":"cashier","phone":"018"})", true, "Mim", "Cashier · 018", "Active"},
      {"staff", R"({"name":"Mim","role":"cashier","is_active":null})", true, "Mim", "Cashier · —", "Active"},
      {"staff", R"({"name":"Mim","role":"cashier","is_active":false})", true, "Mim", "Cashier · —", "Inactive"},
      {"branches", R"({"name":"Main","address":"Dhanmondi","license_grade":"A","is_active":false})", true, "Main",
       "Dhanmondi · Grade A", "Inactive"},
      {"branches", R"({"name":"Main"})", false, "Main", "—", "Active"},
      {"ncd-register", R"({"brand_name":"Napa","ncd_class":"B","sale_no":"S-2","dispensed_at":0,"qty":"3"})", true,
       "Napa · Class B", "Sale S-2 · Rx — · —", "Qty 3"},
      // The register's rows as the server sends them: the drug by brand and generic, the prescriber, the customer.
      {"ncd-register", R"({"drug_brand":"Rivotril 0.5","drug_generic":"Clonazepam","ncd_class":"A","qty":15,"dispensed_at":0,
                           "customer_name":"Kamrul Hasan","prescriber_name":"Dr. Shahana Parvin","prescriber_bmdc":"A-38904"})",
       true, "Rivotril 0.5 • Clonazepam · Class A", "Rx Dr. Shahana Parvin (A-38904) · Kamrul Hasan · —", "Qty 15"},
      {"ncd-register", R"({"drug_brand":"Codecon Syrup","ncd_class":"C","qty":1,"dispensed_at":0})", true,
       "Codecon Syrup · Class C", "Rx — · —", "Qty 1"},
      {"supplier-payments", R"({"payment_no":"P-1","amount_minor":5000})", true, "P-1", "Payment · —", "Tk 50"},
      {"supplier-payments", R"({"payment_no":"P-2","method":"bank_transfer","amount_minor":100})", true, "P-2", "Bank transfer · —", "Tk 1"},
      {"supplier-payments", R"({"payment_no":"P-3","method":"cod","amount_minor":100})", true, "P-3", "Cash on delivery · —", "Tk 1"},
      {"supplier-payments", R"({"payment_no":"P-4","method":"crypto","amount_minor":100})", true, "P-4", "Other method · —", "Tk 1"},
      {"devices", R"({"id":"dev_1"})", true, "Device not named", "— · —", "—"},
  };
  for (const auto &c : cases) {
    const TwoLineRowTexts row = rowOf(c.key, c.item, false, c.pharmacy);
    // The expected texts hold dots and dashes stored as UTF-8, so they must be read with fromUtf8;
    // as Latin-1 each would turn into several wrong characters.
    EXPECT_EQ(row.title, QString::fromUtf8(c.title)) << c.key << c.item;
    EXPECT_EQ(row.subtitle, QString::fromUtf8(c.subtitle)) << c.key << c.item;
    EXPECT_EQ(row.trailing, c.trailing ? std::optional<QString>(QString::fromUtf8(*c.trailing)) : std::nullopt)
        << c.key << c.item;
  }
  // In Bengali the currency sign and the digits change, while grouping and decimals stay as in
  // 1,250.50.
  EXPECT_EQ(rowOf("sales", R"({"total_minor":125050})", true).trailing, QStringLiteral("৳১,২৫০.৫০"));
  const TwoLineRowTexts ncdBn = rowOf("ncd-register", R"({"drug_brand":"Tramadol 50","ncd_class":"B","qty":10})", true);
  // The class letter stays Latin in Bengali, while the quantity below is written in Bengali
  // digits.
  EXPECT_EQ(ncdBn.title, QStringLiteral("Tramadol 50 · শ্রেণি B"));
  EXPECT_EQ(ncdBn.trailing, QStringLiteral("পরিমাণ ১০"));
  // In Bengali the codes read in Bengali too.
  EXPECT_EQ(rowOf("supplier-payments", R"({"payment_no":"P-2","method":"bkash"})", true).subtitle.section(QStringLiteral(" · "), 0, 0),
            QStringLiteral("বিকাশ"));
  // Takes only the part before the first separator, which is the status, and so leaves out the
  // date that follows.
  EXPECT_EQ(rowOf("sales", R"({"sale_no":"S-1","payment_status":"unpaid"})", true).subtitle.section(QStringLiteral(" · "), 0, 0),
            QStringLiteral("অপরিশোধিত"));
  EXPECT_EQ(rowOf("staff", R"({"name":"Mim","role":"cashier","is_active":false})", true).trailing, QStringLiteral("নিষ্ক্রিয়"));

  // The first context value is the language, here English, the second the pharmacy flag. A balance
  // of 0 gives no opening line, and a record without payment terms gives no terms text.
  const SupplierRowTexts plain = supplierRowTexts({false, true}, j(R"({"name":"Acme","opening_balance_minor":0})"));
  EXPECT_EQ(plain.contactLine, QStringLiteral("— · —"));
  EXPECT_EQ(plain.openingLine, std::nullopt);
  EXPECT_EQ(plain.terms, std::nullopt);
  EXPECT_FALSE(plain.archived);
  const SupplierRowTexts full = supplierRowTexts(
      {true, true}, j(R"({"name":"Acme","contact_name":"Rafiq","phone":"019","opening_balance_minor":-2500,
                          "status":"archived","payment_terms_days":0})"));
  EXPECT_EQ(full.contactLine, QStringLiteral("Rafiq · 019"));
  // A negative balance is shown too, with the sign after the currency symbol: -2500 hundredths
  // read as ৳-২৫.
  EXPECT_EQ(full.openingLine, QStringLiteral("প্রারম্ভিক ৳-২৫"));
  // Terms of 0 days still give a text. Only a missing value leaves it out, so zero and missing
  // must be kept apart.
  EXPECT_EQ(full.terms, QStringLiteral("0d"));
  EXPECT_TRUE(full.archived);
}

TEST(MoreListScreen, APreselectionIsReadFromTheRouteQuery) {
  const MoreListSpec &orders = *findMoreListSpec(QStringLiteral("purchase-orders"));
  // Writes the resolved option as value@key, with "all" for an option that has no value and "none"
  // when nothing matched, so that value and query key are compared in one string.
  const auto resolved = [&](const QMap<QString, QString> &query) {
    const auto option = resolveListStatusQuery(orders, query);
    return option ? option->value.value_or(QStringLiteral("all")) + QLatin1Char('@') + option->queryKey : QStringLiteral("none");
  };
  // When the query names both, "open" wins and "status" is ignored.
  EXPECT_EQ(resolved({{"open", "true"}, {"status", "draft"}}), QStringLiteral("true@open"));
  EXPECT_EQ(resolved({{"status", "draft"}}), QStringLiteral("draft@status"));
  // The order filter has no "approved" option, so the value is dropped instead of being passed on
  // to the server.
  EXPECT_EQ(resolved({{"status", "approved"}}), QStringLiteral("none"));
  EXPECT_EQ(resolved({}), QStringLiteral("none"));
  EXPECT_EQ(resolveListStatusQuery(*findMoreListSpec(QStringLiteral("sales")), {{"status", "paid"}}), std::nullopt);
}

TEST(MoreListScreen, OpensThroughTheRouteWithItsPreselectionAndPages) {
  MoreFixture fixture;
  fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"), test::LoopbackHttpResponse::json(200, page(0)));
  fixture.router().go(QStringLiteral("/home/more/purchase-orders?open=true"));
  ASSERT_TRUE(fixture.server.waitForRequests(1));
  // The preselection is part of the very first request, under the option's own key "open" rather
  // than "status", so the list does not load twice.
  EXPECT_EQ(targets(fixture.server).last(), QStringLiteral("/api/purchase-orders?limit=50&page=1&open=true"));
  ASSERT_TRUE(fixture.settleUntil([&] { return fixture.find(QStringLiteral("worker-list-empty")) != nullptr; }));
  // The chips are named after the value they send, which is why the one for open orders ends in
  // "true".
  auto *open = fixture.find<FilterChip>(QStringLiteral("worker-list-status-true"));
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->isSelectedChip());
  // Empty with a create route: the action opens the form.
  auto *empty = fixture.find<EmptyState>(QStringLiteral("worker-list-empty"));
  ASSERT_NE(empty->actionButton(), nullptr);
  EXPECT_EQ(empty->setup().title, QStringLiteral("No records"));

  fixture.router().go(QStringLiteral("/home/more/purchase-orders?status=approved"));
  // Destroys the page just left. Its widgets bear the same object names, and a later lookup could
  // otherwise find one of them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(fixture.server.waitForRequests(2));
  // "approved" matches no option, so the list falls back to All and sends no filter at all.
  EXPECT_EQ(targets(fixture.server).last(), QStringLiteral("/api/purchase-orders?limit=50&page=1"));
  fixture.settle();
  EXPECT_TRUE(fixture.find<FilterChip>(QStringLiteral("worker-list-status-all"))->isSelectedChip());

  // An unknown list id leads to the hub rather than to an empty list.
  fixture.router().go(QStringLiteral("/home/more/not-a-list"));
  fixture.settle();
  EXPECT_NE(dynamic_cast<MoreScreen *>(fixture.page()), nullptr);
}

// A purchasing save (an order approved, a receipt or payment made, and again once the server took it)
// reads the purchasing lists again; a list of another area is left as it is.
TEST(MoreListScreen, APurchasingListFollowsAPurchasingSave) {
  MoreFixture fixture;
  fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"), test::LoopbackHttpResponse::json(200, page(0)));
  fixture.router().go(QStringLiteral("/home/more/purchase-orders"));
  ASSERT_TRUE(fixture.server.waitForRequests(1));
  fixture.settle();
  // The server counts requests from its start, so the waits below are given totals, built on this
  // number.
  const int before = int(targets(fixture.server).size());
  // Raising the number is the whole signal: a purchasing list on screen answers a change by
  // loading page 1 again with its present filters.
  fixture.container.update(purchasingCacheBumpProvider, [](int bump) { return bump + 1; });
  ASSERT_TRUE(fixture.server.waitForRequests(before + 1));
  EXPECT_EQ(targets(fixture.server).last(), QStringLiteral("/api/purchase-orders?limit=50&page=1"));

  fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/sales"), test::LoopbackHttpResponse::json(200, page(0)));
  fixture.router().go(QStringLiteral("/home/more/sales"));
  // The orders page must really be gone before the next bump. If it still lived, it would answer
  // with a request of its own and spoil the count.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(fixture.server.waitForRequests(before + 2));
  fixture.settle();
  const int sales = int(targets(fixture.server).size());
  fixture.container.update(purchasingCacheBumpProvider, [](int bump) { return bump + 1; });
  fixture.settle();
  // The count was taken after settling, so a request caused by the bump would show as one more.
  EXPECT_EQ(int(targets(fixture.server).size()), sales) << "a sales list does not follow a purchasing save";
}

TEST(MoreListScreen, FooterFollowsHasMoreAndAFailedPageOffersLoadMoreAgain) {
  // Without has_more a full page of 50, the limit in the request, is taken to mean that more may
  // follow, and 49 that the list has ended. When the server does send the flag it decides alone:
  // 50 with false has no footer, 3 with true has one.
  const struct {
    int count;
    std::optional<bool> hasMore;
    bool footer;
  } cases[] = {{50, std::nullopt, true}, {49, std::nullopt, false}, {50, false, false}, {3, true, true}};
  for (const auto &c : cases) {
    MoreFixture fixture;
    fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/suppliers"),
                           test::LoopbackHttpResponse::json(200, page(c.count, 0, c.hasMore)));
    fixture.router().go(QStringLiteral("/home/more/suppliers"));
    ASSERT_TRUE(fixture.settleUntil([&] { return fixture.find(QStringLiteral("worker-list-content")) != nullptr; }));
    EXPECT_EQ(fixture.find(QStringLiteral("worker-list-load-more")) != nullptr, c.footer) << c.count;
    EXPECT_EQ(rowCount(fixture), c.count);
    // Without a footer there is no next page to ask for, so only the cases with 50 and 3 rows go
    // on.
    if (!c.footer) continue;
    // The next page fails: the rows stay and the footer offers the button again.
    fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/suppliers"),
                           test::LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", {{"code", "bad_page"}, {"message", "no"}}}}));
    fixture.click(QStringLiteral("worker-list-load-more"));
    // Both conditions are needed. The button was there before the click, so waiting for it alone
    // could end before the second request was made.
    ASSERT_TRUE(fixture.settleUntil([&] { return fixture.server.requestCount() == 2 && fixture.find(QStringLiteral("worker-list-load-more")); }));
    EXPECT_EQ(targets(fixture.server).last(), QStringLiteral("/api/suppliers?limit=50&page=2&status=active"));
    // A failed page takes nothing away; the rows already loaded are still there.
    EXPECT_EQ(rowCount(fixture), c.count);
    // And then it works.
    fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/suppliers"),
                           test::LoopbackHttpResponse::json(200, page(2, 100, false)));
    fixture.click(QStringLiteral("worker-list-load-more"));
    ASSERT_TRUE(fixture.settleUntil([&] {
      return rowCount(fixture) == c.count + 2;
    }));
    EXPECT_EQ(fixture.find(QStringLiteral("worker-list-load-more")), nullptr);
  }
}

TEST(MoreListScreen, SearchIsTrimmedAndSentOnceAfterTheDebounce) {
  MoreFixture fixture;
  fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), test::LoopbackHttpResponse::json(200, page(1)));
  fixture.router().go(QStringLiteral("/home/more/suppliers"));
  ASSERT_TRUE(fixture.server.waitForRequests(1));
  // The suppliers list starts with its "active" filter although the route names none.
  EXPECT_EQ(targets(fixture.server).last(), QStringLiteral("/api/suppliers?limit=50&page=1&status=active"));
  auto *search = fixture.find<QLineEdit>(QStringLiteral("worker-list-search"));
  ASSERT_NE(search, nullptr);
  QTest::keyClicks(search, QStringLiteral("  Rahim "));
  // The debounce is 350 ms: after 349 nothing may be sent, and the one millisecond below releases
  // the request.
  fixture.advance(std::chrono::milliseconds(349));
  EXPECT_EQ(fixture.server.requestCount(), 1);
  fixture.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(fixture.server.waitForRequests(2));
  EXPECT_EQ(targets(fixture.server).last(), QStringLiteral("/api/suppliers?limit=50&page=1&q=Rahim&status=active"));
  // Another trailing space commits the same text: nothing new is sent.
  QTest::keyClicks(search, QStringLiteral(" "));
  fixture.advance(std::chrono::milliseconds(400));
  // Waits a while for a third request that must not come. The expected outcome is that the wait
  // runs out, since a wrong request would need a moment to arrive.
  EXPECT_FALSE(fixture.settleUntil([&] { return fixture.server.requestCount() > 2; }, 60)) << "the same search was sent again";
  EXPECT_EQ(fixture.server.requestCount(), 2);
  // All sends no status; the committed search stays.
  fixture.click(QStringLiteral("worker-list-status-all"));
  ASSERT_TRUE(fixture.server.waitForRequests(3));
  EXPECT_EQ(targets(fixture.server).last(), QStringLiteral("/api/suppliers?limit=50&page=1&q=Rahim"));
  // Clearing a committed search reloads once; clearing again sends nothing.
  fixture.click(QStringLiteral("worker-list-search-clear"));
  ASSERT_TRUE(fixture.server.waitForRequests(4));
  EXPECT_EQ(targets(fixture.server).last(), QStringLiteral("/api/suppliers?limit=50&page=1"));
  auto *screen = dynamic_cast<WorkerListScreen *>(fixture.page());
  ASSERT_NE(screen, nullptr);
  // Moving to another list clears the search and the customers list has no search field.
  QTest::keyClicks(search, QStringLiteral("x"));
  fixture.advance(std::chrono::milliseconds(350));
  ASSERT_TRUE(fixture.server.waitForRequests(5));
  EXPECT_EQ(screen->query(), QStringLiteral("x"));
  fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), test::LoopbackHttpResponse::json(200, page(0)));
  // The same screen object is given another list, so the search text and the query of the old one
  // must be dropped by hand. Otherwise a search would be sent for a list that has no field to show
  // it.
  screen->update(*findMoreListSpec(QStringLiteral("customers")), std::nullopt);
  ASSERT_TRUE(fixture.server.waitForRequests(6));
  EXPECT_EQ(targets(fixture.server).last(), QStringLiteral("/api/customers?limit=50&page=1"));
  EXPECT_TRUE(screen->query().isEmpty());
  EXPECT_TRUE(search->text().isEmpty());
  // The field is only hidden, not destroyed, which is why the pointer from before can still be
  // used.
  EXPECT_FALSE(search->isVisibleTo(screen));
}

TEST(MoreListScreen, DatesAndSupplierFilterReachTheServer) {
  MoreFixture fixture;
  fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"), test::LoopbackHttpResponse::json(200, page(0)));
  fixture.router().go(QStringLiteral("/home/more/goods-receipts"));
  ASSERT_TRUE(fixture.server.waitForRequests(1));
  auto *screen = dynamic_cast<WorkerListScreen *>(fixture.page());
  ASSERT_NE(screen, nullptr);
  // Stands in for the calendar and answers at once with 5 March 2025. It also checks the range the
  // screen offers, from 1 January five years back to 1 January next year; in 2025 that would be
  // 2020-01-01 to 2026-01-01.
  screen->setDatePicker([](QWidget *, QDate, QDate first, QDate last) -> QCoro::Task<std::optional<QDate>> {
    EXPECT_EQ(first, QDate(QDate::currentDate().year() - 5, 1, 1));
    EXPECT_EQ(last, QDate(QDate::currentDate().year() + 1, 1, 1));
    co_return QDate(2025, 3, 5);
  });
  screen->setSupplierPicker([](QWidget *) -> QCoro::Task<std::optional<SupplierPick>> {
    co_return SupplierPick{QStringLiteral("sp1"), QStringLiteral("Beximco")};
  });
  // Every choice sends its own request. Each is waited for before the next click, so the fourth
  // target carries all three filters.
  fixture.click(QStringLiteral("worker-list-from-filter"));
  ASSERT_TRUE(fixture.server.waitForRequests(2));
  fixture.click(QStringLiteral("worker-list-to-filter"));
  ASSERT_TRUE(fixture.server.waitForRequests(3));
  fixture.click(QStringLiteral("worker-list-supplier-filter"));
  ASSERT_TRUE(fixture.server.waitForRequests(4));
  // Both dates are the same day, counted in Dhaka time. "from" is that day's midnight and "to"
  // lies 86400 seconds later, at the next midnight, so the whole last day falls inside the range.
  EXPECT_EQ(targets(fixture.server).last(),
            QStringLiteral("/api/goods-receipts?limit=50&page=1&supplier_id=sp1&from=1741111200&to=1741197600"));
  fixture.settle();
  // The chip shows the supplier's name, while the request carries the id.
  EXPECT_EQ(fixture.find<FilterChip>(QStringLiteral("worker-list-supplier-filter"))->text(), QStringLiteral("Beximco"));
  fixture.click(QStringLiteral("worker-list-supplier-filter-clear"));
  ASSERT_TRUE(fixture.server.waitForRequests(5));
  // Clearing the supplier removes that filter only; both dates are sent as before.
  EXPECT_EQ(targets(fixture.server).last(), QStringLiteral("/api/goods-receipts?limit=50&page=1&from=1741111200&to=1741197600"));
}

TEST(MoreListScreen, TheSupplierAndDateChipsShowTheirIcons) {
  MoreFixture fixture;
  fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"), test::LoopbackHttpResponse::json(200, page(0)));
  fixture.router().go(QStringLiteral("/home/more/goods-receipts"));
  ASSERT_TRUE(fixture.server.waitForRequests(1));
  fixture.settle();
  for (const char *name : {"worker-list-supplier-filter", "worker-list-from-filter", "worker-list-to-filter"}) {
    auto *chip = fixture.find<FilterChip>(QString::fromLatin1(name));
    ASSERT_NE(chip, nullptr) << name;
    ASSERT_FALSE(chip->icon().isNull()) << name;
    // The same chip without its icon: narrower, and drawn otherwise at the same size.
    FilterChip plain(chip->text(), false, {}, chip->parentWidget());
    EXPECT_GT(chip->sizeHint().width(), plain.sizeHint().width()) << name;
    // Images of different sizes are unequal anyway, so the plain chip first gets the same size.
    // What then differs is the drawing itself.
    plain.resize(chip->size());
    EXPECT_NE(chip->grab().toImage(), plain.grab().toImage()) << name;
  }
}

TEST(MoreListScreen, AFailedReloadShowsTheClientsOwnErrorAndRetries) {
  MoreFixture fixture;
  // The queued refusal is used up by the first load. The standing route below then answers the
  // retry.
  fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales"),
                         test::LoopbackHttpResponse::json(403, Json{{"ok", false},
                                                                    {"error", {{"code", "forbidden"}, {"message", "Forbidden"},
                                                                               {"details", {{"required_permission", "sales.view"}}}}}}));
  // The records stand at the top level here, not inside "data"; the list reads both forms. The
  // number 7 is not a record and must not become a row or stop the others from showing.
  fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/sales"),
                       test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"items", {{{"id", "1"}, {"sale_no", "S-77"}}, 7}}}));
  fixture.router().go(QStringLiteral("/home/more/sales"));
  ASSERT_TRUE(fixture.settleUntil([&] { return fixture.find(QStringLiteral("worker-list-error")) != nullptr; }));
  auto *screen = dynamic_cast<WorkerListScreen *>(fixture.page());
  auto *error = fixture.find<EmptyState>(QStringLiteral("worker-list-error"));
  EXPECT_EQ(error->setup().message, humanErrorText(screen->error(), false));
  // Another kind of error has another text, so the check before it cannot pass on one message
  // shared by all errors.
  EXPECT_NE(error->setup().message, humanErrorText(ErrorValue::family(QStringLiteral("X")), false));
  error->actionButton()->click();
  ASSERT_TRUE(fixture.settleUntil([&] { return fixture.find(QStringLiteral("worker-list-content")) != nullptr; }));
  // The element that is not an object is skipped; sales rows are not tappable.
  const auto rows = fixture.find(QStringLiteral("worker-list-content"))->findChildren<QWidget *>(QStringLiteral("worker-list-row"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(dynamic_cast<TwoLineRow *>(rows[0])->texts().title, QStringLiteral("S-77"));
}

TEST(MoreListScreen, ASearchDuringAStalledNextPageLetsTheListPageAgain) {
  MoreFixture fixture;
  // The answers are used in this order: first page, delayed second page, first page of the search,
  // and then the standing route for whatever follows. Each has its own range of ids, 0, 50, 200
  // and 300, so rows of different answers never share one.
  fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/suppliers"),
                         test::LoopbackHttpResponse::json(200, page(50)));
  fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/suppliers"),
                         test::LoopbackHttpResponse::json(200, page(50, 50)).withDelay(400));
  fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), test::LoopbackHttpResponse::json(200, page(50, 200)));
  fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), test::LoopbackHttpResponse::json(200, page(5, 300, false)));
  fixture.router().go(QStringLiteral("/home/more/suppliers"));
  ASSERT_TRUE(fixture.settleUntil([&] { return fixture.find(QStringLiteral("worker-list-load-more")) != nullptr; }));
  auto *screen = dynamic_cast<WorkerListScreen *>(fixture.page());
  fixture.click(QStringLiteral("worker-list-load-more"));
  // The second page must already be on its way before the search begins; only then can its answer
  // come too late.
  ASSERT_TRUE(fixture.server.waitForRequests(2));
  EXPECT_TRUE(screen->loadingMore());
  QTest::keyClicks(fixture.find<QLineEdit>(QStringLiteral("worker-list-search")), QStringLiteral("Acme"));
  fixture.advance(std::chrono::milliseconds(350));
  ASSERT_TRUE(fixture.server.waitForRequests(3));
  // A new search starts at page 1, even though page 2 of the old list is still being fetched.
  EXPECT_EQ(targets(fixture.server).last(), QStringLiteral("/api/suppliers?limit=50&page=1&q=Acme&status=active"));
  // The stalled page answers late and is dropped; the searched list pages on.
  fixture.settleUntil([&] { return false; }, 600);
  // 50 and not 100: the late rows belong to the old query and must not be added to the search's
  // rows.
  EXPECT_EQ(screen->itemCount(), 50);
  // The busy state must end although the answer it waited for was dropped. If it stayed set, the
  // list could not load further pages.
  EXPECT_FALSE(screen->loadingMore());
  ASSERT_NE(fixture.find(QStringLiteral("worker-list-load-more")), nullptr);
  fixture.click(QStringLiteral("worker-list-load-more"));
  ASSERT_TRUE(fixture.server.waitForRequests(4));
  // Paging counts from the search's own first page, so page 2 comes next and the query goes with
  // it.
  EXPECT_EQ(targets(fixture.server).last(), QStringLiteral("/api/suppliers?limit=50&page=2&q=Acme&status=active"));
  // The 50 rows of the search and the 5 from the standing route.
  ASSERT_TRUE(fixture.settleUntil([&] { return screen->itemCount() == 55; }));
}

}  // namespace tavro::more_test
