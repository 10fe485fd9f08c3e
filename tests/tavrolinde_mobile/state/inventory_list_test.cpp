// The inventory list: the server query each vertical sends, the first page from the server, the device or
// the demo data, paging without repeats, and what a failed page leaves; with the facets, capabilities and
// duplicate marks beside it.
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/inventory_facets.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/support/temp_database.h"

#include <QDir>

#include <tuple>

namespace tavro::inventory_list_test {

using namespace test::api_client_support;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using test::awaitTask;
using test::processEventsUntil;

// Gives a task without a result a value to return, so it can be started and watched as a
// Running<bool>.
QCoro::Task<bool> finished(QCoro::Task<void> task) {
  co_await std::move(task);
  co_return true;
}

// Keeps the order in which the keys are sent, so comparing lists also fails on a moved or an extra
// key.
QStringList keysOf(const ApiQuery &query) {
  QStringList keys;
  for (const auto &[key, value] : query) keys.append(key);
  return keys;
}
// Returns a marker for a missing key, so that it cannot be mistaken for a key sent with an empty
// value.
QString valueOf(const ApiQuery &query, const char *key) {
  for (const auto &[k, v] : query) {
    if (k == QLatin1String(key)) return v;
  }
  return QStringLiteral("<absent>");
}

TEST(InventoryQueryTest, TheServerQueryFollowsTheVertical) {
  // One row: set changes a default query, storefront and pharmacy are the two flags passed to
  // toQuery, and keys is the complete list expected in order.
  struct Case {
    const char *name;
    std::function<void(InventoryQuery &)> set;
    bool storefront;
    bool pharmacy;
    QStringList keys;
  };
  const QList<Case> cases = {
      {"defaults", [](InventoryQuery &) {}, false, true, {"page", "limit"}},
      {"a cursor wins over the page",
       [](InventoryQuery &q) {
         // The page is set to 4 as well, to show that it is left out when a usable cursor is
         // present and not sent beside it.
         q.cursor = QStringLiteral(" cur ");
         q.page = 4;
       },
       false, true, {"cursor", "limit"}},
      {"a cursor of spaces sends the page", [](InventoryQuery &q) { q.cursor = QStringLiteral("   "); }, false, true,
       {"page", "limit"}},
      {"no pharmacy keys in a gadget shop",
       [](InventoryQuery &q) {
         // All the pharmacy filters are set, yet a shop that is not a pharmacy sends none of them.
         // A filter left over from elsewhere therefore cannot narrow its list.
         q.rxRequired = q.isAntibiotic = q.recalled = true;
         q.ncdClass = inventory::NcdClass::A;
         q.dosageFormGroup = QStringLiteral("tablet");
       },
       true, false, {"page", "limit"}},
      {"pharmacy keys in a pharmacy",
       [](InventoryQuery &q) {
         q.rxRequired = true;
         q.ncdClass = inventory::NcdClass::B;
         q.dosageFormGroup = QStringLiteral(" tablet ");
       },
       false, true, {"page", "limit", "rx_required", "ncd_class", "dosage_form_group"}},
      {"an unknown dosage group is not sent", [](InventoryQuery &q) { q.dosageFormGroup = QStringLiteral("pill"); },
       false, true, {"page", "limit"}},
      {"uncategorized only with a storefront axis", [](InventoryQuery &q) { q.uncategorized = true; }, false, true,
       {"page", "limit"}},
      {"uncategorized in a supermarket", [](InventoryQuery &q) { q.uncategorized = true; }, true, false,
       {"page", "limit", "uncategorized"}},
      {"texts trimmed and blank ones dropped",
       [](InventoryQuery &q) {
         // What counts is whether a value is set, not whether it is true: has_image=false and
         // price_min=0 are sent, while a manufacturer of spaces is not. The scope "all" has to be
         // named, since the default scope sends no status key.
         q.q = QStringLiteral("  napa ");
         q.manufacturer = QStringLiteral("   ");
         q.statusScope = InventoryStatusScope::all;
         q.hasImage = false;
         q.priceMinPaisa = 0;
       },
       false, true, {"page", "limit", "q", "status", "has_image", "price_min"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    InventoryQuery query;
    c.set(query);
    EXPECT_EQ(keysOf(query.toQuery(c.storefront, c.pharmacy)), c.keys);
  }
  // The table compares only keys; this query checks the values, trimmed where they came with
  // spaces.
  InventoryQuery pharmacy;
  pharmacy.cursor = QStringLiteral(" cur ");
  pharmacy.q = QStringLiteral("  napa ");
  pharmacy.hasImage = false;
  pharmacy.dosageFormGroup = QStringLiteral(" tablet ");
  pharmacy.statusScope = InventoryStatusScope::archived;
  const ApiQuery sent = pharmacy.toQuery(false, true);
  EXPECT_EQ(valueOf(sent, "cursor"), QStringLiteral("cur"));
  EXPECT_EQ(valueOf(sent, "limit"), QStringLiteral("50"));
  EXPECT_EQ(valueOf(sent, "q"), QStringLiteral("napa"));
  EXPECT_EQ(valueOf(sent, "has_image"), QStringLiteral("false"));
  EXPECT_EQ(valueOf(sent, "dosage_form_group"), QStringLiteral("tablet"));
  EXPECT_EQ(valueOf(sent, "status"), QStringLiteral("archived"));

  InventoryQuery unknownGroup;
  unknownGroup.dosageFormGroup = QStringLiteral("pill");
  EXPECT_TRUE(unknownGroup.hasActiveFilters()) << "counted although not sent";
  EXPECT_EQ(unknownGroup.viraroziFilterCount(), 1);
  InventoryQuery spaces;
  // Counts as an active filter although toQuery drops blank text. The search text and the page
  // number do not count, as the last check shows.
  spaces.manufacturer = QStringLiteral("  ");
  spaces.q = QStringLiteral("napa");
  EXPECT_TRUE(spaces.hasActiveFilters());
  EXPECT_FALSE(InventoryQuery().copyWith({.q = QStringLiteral("x"), .page = 3}).hasActiveFilters());
}

// A copy tells three things apart: a field left out keeps its value, fieldClear empties it, and a
// switch passed as none is kept too.
TEST(InventoryQueryTest, CopyingTellsLeftOutFromNoneAndPagingLeavesTheCursor) {
  InventoryQuery base;
  base.cursor = QStringLiteral("c9");
  base.q = QStringLiteral("napa");
  base.inStock = true;
  base.manufacturer = QStringLiteral("Meghna");
  // Naming a page drops the cursor c9. The cursor would win over the page in the request, so
  // keeping it would fetch the wrong rows.
  const InventoryQuery paged = base.copyWith({.q = fieldClear, .page = 3, .inStock = std::nullopt});
  EXPECT_EQ(paged.page, 3);
  EXPECT_FALSE(paged.cursor);
  EXPECT_FALSE(paged.q);
  EXPECT_TRUE(paged.inStock) << "a switch passed as none keeps its value";
  EXPECT_EQ(paged.manufacturer, QStringLiteral("Meghna")) << "left out keeps";
  EXPECT_EQ(base.copyWith({}).cursor, QStringLiteral("c9"));
  // Equality follows the query object's origin as well as its fields: a plain C++ copy equals its
  // source, a copyWith result does not, even with nothing changed. That lets storing an unchanged
  // query again still start a new load.
  EXPECT_FALSE(base == base.copyWith({})) << "a copy is a new query";
  const InventoryQuery same = base;
  EXPECT_TRUE(same == base);

  // A blank cursor counts as none, so the next query goes by page number, from 1 to 2, and the old
  // cursor c9 goes away.
  EXPECT_EQ(nextInventoryQuery(base, true, QStringLiteral("  "))->page, 2);
  EXPECT_FALSE(nextInventoryQuery(base, true, QStringLiteral("  "))->cursor);
  // A usable cursor is followed even when has_more is false, and the page number stays as it was.
  // Only with neither is there no next query.
  const std::optional<InventoryQuery> byCursor = nextInventoryQuery(base, false, QStringLiteral(" n2 "));
  EXPECT_EQ(byCursor->cursor, QStringLiteral("n2"));
  EXPECT_EQ(byCursor->page, 1);
  EXPECT_FALSE(nextInventoryQuery(base, false, std::nullopt));
}

TEST(InventoryRecordsTest, ManufacturersMergeWithTheBuiltInOnesByName) {
  const QList<inventory::Manufacturer> builtIn = inventory::builtInManufacturers();
  ASSERT_EQ(builtIn.size(), 5);
  EXPECT_EQ(builtIn[4].licenseGrade, QStringLiteral("B"));
  EXPECT_EQ(builtIn[4].status, inventory::ManufacturerStatus::suspended);
  const QList<inventory::Manufacturer> merged =
      inventory::mergeManufacturers({QStringLiteral("ACME Labs (BD) Ltd."), builtIn[4].name, QStringLiteral("Zeta")});
  // Five built-in makers and three names give seven, because one of the names is already built in.
  ASSERT_EQ(merged.size(), 7);
  QStringList names;
  for (const inventory::Manufacturer &m : merged) names.append(m.name);
  // The expected order comes from plain QString comparison, which goes by character code and not
  // by the rules of a language.
  QStringList sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(names, sorted);
  // The id is made from the name: lower case, with each run of other characters turned into one
  // underscore. " (" and ") " become one each and the final dot leaves the one at the end. A maker
  // known only by name gets grade A and the status functional.
  EXPECT_EQ(merged[0], (inventory::Manufacturer{QStringLiteral("mfr_acme_labs_bd_ltd_"), QStringLiteral("ACME Labs (BD) Ltd."),
                                                QStringLiteral("A"), inventory::ManufacturerStatus::functional}));
  for (const inventory::Manufacturer &m : merged) {
    if (m.name == builtIn[4].name) { EXPECT_EQ(m, builtIn[4]) << "the built-in grade and status are kept"; }
  }
  EXPECT_EQ(inventory::Manufacturer::fromJson(Json::object()).licenseGrade, QStringLiteral("?"));

  // Each field here is missing or slightly wrong. A lower-case ncd_class is not accepted, text in
  // place of a flag leaves stock_tracked at true, 99.9 is cut to 99, and a name of spaces counts
  // as none.
  const inventory::Product product = inventory::Product::fromJson(
      Json{{"id", "p1"}, {"brand_name", "Napa"}, {"image_url", " https://x "}, {"ncd_class", "a"},
           {"stock_tracked", "no"}, {"price_paisa", 99.9}, {"name_bn", "  "}});
  EXPECT_EQ(product.name, QStringLiteral("Napa"));
  EXPECT_EQ(product.imageUrl, QStringLiteral(" https://x ")) << "kept untrimmed";
  EXPECT_FALSE(product.ncdClass);
  EXPECT_TRUE(product.stockTracked);
  EXPECT_TRUE(product.listed);
  EXPECT_EQ(product.pricePaisa, 99);
  EXPECT_FALSE(product.nameBn);
}

// The client and the vertical are held in state providers, so a test can swap either in a running
// container and have everything that watches it rebuilt.
inline const StateProvider<std::shared_ptr<ApiClient>> testApiProvider{
    QStringLiteral("inventoryTestApiProvider"), [](Ref &) { return std::shared_ptr<ApiClient>(); }};
inline const StateProvider<BusinessVertical> testVerticalProvider{QStringLiteral("inventoryTestVerticalProvider"),
                                                                  [](Ref &) { return BusinessVertical::virarozi; }};

// The manufacturer is the same for all rows, so they differ only in id and name.
Json item(const char *id, const char *name) { return Json{{"id", id}, {"brand_name", name}, {"manufacturer", "Zeta"}}; }

// Joins three sources the list can draw on: a loopback server, a temporary device database and,
// without a client, the demo data. Database and API client run on the fixture's fake clock and
// timers.
class InventoryListTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    database = databaseFile.open(clock);
    container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWith(apiClientProvider, [](Ref &ref) { return ref.watch(testApiProvider); }),
        overrideWith(businessTypeProvider, [](Ref &ref) { return ref.watch(testVerticalProvider); }),
        overrideWithValue(appDatabaseProvider, database)});
    // Until this line the client provider gives null, which means no workspace; setting it before
    // anything is watched keeps the demo page out of the ordinary tests.
    container->set(testApiProvider, makeClient());
  }
  void TearDown() override {
    // Goes from the user to the used: the subscription belongs to the container and the
    // container's providers use the database, so closing the database first would pull it from
    // under them.
    subscription.reset();
    container.reset();
    database->close();
  }

  // Watches the list as the inventory home does and runs until `done`, stepping over the API client's
  // short back-off waits.
  void watchList() {
    subscription.emplace(container->listen(inventoryListControllerProvider, [](const auto &, const auto &) {}, true));
  }
  // Runs events until done() holds, jumping the fake clock to the next timer when a back-off is
  // what it waits for. At most 20 jumps are made, so a client that retries without end fails the
  // test instead of hanging it.
  bool settle(const std::function<bool()> &done) {
    for (int step = 0; step < 20; ++step) {
      if (!processEventsUntil([&] { return done() || backOffPending(); })) return false;
      // Checked before the clock moves, so a test that has what it wants does not also set off a
      // pending timer.
      if (done()) return true;
      // Advances by exactly the time left to the earliest timer. The value is there to read
      // because the wait above ended with a back-off pending.
      timers.advance(std::chrono::microseconds(*timers.nextDueMicros() - clock.nowMicros()));
    }
    return false;
  }
  const InventoryListState &list() { return container->notifier(inventoryListControllerProvider).state(); }
  // Needs both flags. A test of a refused first page waits for isLoading alone, since there the
  // error is the outcome.
  bool loaded() { return !list().isLoading && list().hasLoaded; }
  // Adds a product row on the device, with its id doing duty as the sku. catalogRef 1 marks a
  // catalogue entry the shop does not stock itself.
  void addLocal(const char *id, const char *name, int catalogRef = 0, const char *status = "active") {
    database->connection().execute(
        QStringLiteral("INSERT INTO products (id, sku, name, generic_name, manufacturer, mrp_minor, selling_price_minor,"
                       " status, is_catalog_ref, updated_at) VALUES (?, ?, ?, 'Paracetamol', 'Zeta', 100, 90, ?, ?, 'x')"),
        QString::fromLatin1(id), QString::fromLatin1(id), QString::fromLatin1(name), QString::fromLatin1(status),
        qint64(catalogRef));
  }
  // Names the batch b_<product>_<n>, which the branch test relies on to find it again. No branch
  // is set, so the stock belongs to none until a test says otherwise.
  void addBatch(const char *product, int n, qint64 stock) {
    database->connection().execute(
        QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, cost_minor, updated_at)"
                       " VALUES (?, ?, ?, '2030-01-01', ?, 10, 'x')"),
        QStringLiteral("b_%1_%2").arg(QLatin1String(product)).arg(n), QString::fromLatin1(product),
        QStringLiteral("B%1").arg(n), stock);
  }
  QStringList ids() {
    QStringList out;
    for (const inventory::Product &p : list().products) out.append(p.id);
    return out;
  }

  test::TempAppDatabase databaseFile;
  std::shared_ptr<AppDatabase> database;
  std::unique_ptr<ProviderContainer> container;
  std::optional<ProviderSubscription> subscription;
};

TEST_F(InventoryListTest, FurtherPagesAppendWithoutRepeatsAndAFailedOneKeepsWhatIsListed) {
  // The third request carries a cursor and no page, so it matches neither branch and gets the 500.
  server.route("GET", "/api/products", [](const LoopbackHttpRequest &request) {
    const QString page = request.query.queryItemValue(QStringLiteral("page"));
    if (page == QLatin1String("1")) {
      return okData(Json{{"items", {item("a", "A"), item("b", "B"), item("", "No id")}}, {"has_more", true}, {"total", 9}});
    }
    if (page == QLatin1String("2")) {
      return okData(Json{{"items", {item("b", "B"), item("c", "C"), item("", "No id")}},
                         {"has_more", true},
                         {"next_cursor", "n3"}});
    }
    return errorCode(500, "boom", "Server broke");
  });
  watchList();
  ASSERT_TRUE(settle([&] { return loaded(); }));
  EXPECT_EQ(ids(), (QStringList{"a", "b", ""}));
  EXPECT_EQ(list().total, 9);
  EXPECT_TRUE(list().hasMore);

  // The first page offered more but gave no cursor, so this asks for page 2. That reply brings the
  // cursor n3, and the request after it goes by cursor.
  awaitTask(container->notifier(inventoryListControllerProvider).loadMore());
  EXPECT_EQ(ids(), (QStringList{"a", "b", "", "c", ""})) << "repeats skipped, empty ids appended";
  EXPECT_EQ(list().nextCursor, QStringLiteral("n3"));

  // The cursor's page fails: the products stay, the error shows, the next scroll may retry.
  Running<bool> more = startTask(finished(container->notifier(inventoryListControllerProvider).loadMore()));
  // Goes through settle and not awaitTask because the client may wait on the fake timers between
  // tries, and nothing else would move them.
  ASSERT_TRUE(settle([&] { return more.done(); }));
  EXPECT_EQ(ids().size(), 5);
  EXPECT_EQ(list().error, QStringLiteral("Server broke"));
  EXPECT_EQ(server.requestsTo("GET", "/api/products").last().query.queryItemValue(QStringLiteral("cursor")),
            QStringLiteral("n3"));
  // The cursor is kept after the failure, so the next scroll asks for the same page and no rows
  // are skipped.
  EXPECT_EQ(list().nextCursor, QStringLiteral("n3"));
  EXPECT_TRUE(list().hasMore);
}

TEST_F(InventoryListTest, StoringAQueryRerunsPageOneAndDropsAFurtherPageStartedBefore) {
  int reads = 0;
  server.route("GET", "/api/products", [&reads](const LoopbackHttpRequest &request) {
    ++reads;
    // Page 2 answers 200 ms late, which leaves time to store a new query while it is on its way.
    if (request.query.queryItemValue(QStringLiteral("page")) == QLatin1String("2")) {
      return okData(Json{{"items", {item("late", "Late")}}}).withDelay(200);
    }
    return okData(Json{{"items", {item("a", "A")}}, {"has_more", true}});
  });
  watchList();
  ASSERT_TRUE(settle([&] { return loaded(); }));
  ASSERT_EQ(reads, 1);
  container->set(inventoryQueryProvider, InventoryQuery());
  ASSERT_TRUE(settle([&] { return reads == 2 && loaded(); })) << "an equal query still reruns page one";

  Running<bool> more = startTask(finished(container->notifier(inventoryListControllerProvider).loadMore()));
  // The third request is page 2, after two first pages. Only once the server has it is the load
  // truly in flight when the query changes.
  ASSERT_TRUE(server.waitForRequests(3));
  container->set(inventoryQueryProvider, InventoryQuery().copyWith({.q = QStringLiteral("napa")}));
  // Waits for the old page to come back too. Checking before that would pass even if its row were
  // about to be added. The fourth read is page one of the new query.
  ASSERT_TRUE(settle([&] { return more.done() && reads == 4 && loaded(); }));
  EXPECT_EQ(ids(), QStringList{"a"}) << "the page of the old query lands nowhere";
  EXPECT_EQ(server.requests().last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("napa"));
}

// The list counts the stock of the branch the device works at, page one and the next alike, unless another
// branch was picked in the filters; without a real branch bound it asks for every branch.
TEST_F(InventoryListTest, TheStockListedIsTheDeviceBranchsUnlessAnotherIsPicked) {
  server.route("GET", "/api/products", [](const LoopbackHttpRequest &) {
    return okData(Json{{"items", {item("a", "A")}}, {"has_more", true}, {"next_cursor", "n2"}});
  });
  // Looks at the last request only; a query without branch_id gives an empty string.
  const auto askedBranch = [&] {
    return server.requestsTo("GET", "/api/products").last().query.queryItemValue(QStringLiteral("branch_id"));
  };
  watchList();
  ASSERT_TRUE(settle([&] { return loaded(); }));
  EXPECT_EQ(askedBranch(), QString()) << "the demonstration branch is no branch";

  BranchContext mirpur;
  mirpur.branchId = QStringLiteral("brn_mirpur");
  container->set(branchContextProvider, std::optional<BranchContext>(mirpur));
  // Binding a branch is enough to run page one again, with no new query stored: the second request
  // comes from this change alone.
  ASSERT_TRUE(settle([&] { return server.requestsTo("GET", "/api/products").size() == 2 && loaded(); }));
  EXPECT_EQ(askedBranch(), QStringLiteral("brn_mirpur"));
  awaitTask(container->notifier(inventoryListControllerProvider).loadMore());
  EXPECT_EQ(askedBranch(), QStringLiteral("brn_mirpur")) << "the next page too";

  container->set(inventoryQueryProvider, InventoryQuery().copyWith({.branchId = QStringLiteral("brn_dhanmondi")}));
  // The fourth request: two first pages, one further page and now the picked branch, while the
  // device is still bound to the other one.
  ASSERT_TRUE(settle([&] { return server.requestsTo("GET", "/api/products").size() == 4 && loaded(); }));
  EXPECT_EQ(askedBranch(), QStringLiteral("brn_dhanmondi")) << "a branch picked in the filters wins";
}

TEST_F(InventoryListTest, ARefusedFirstPageShowsItsErrorNotAnEmptyInventory) {
  // A 403 is an answer, not an outage, so the list does not turn to the rows on the device as it
  // does after a 503.
  server.route("GET", "/api/products", errorCode(403, "forbidden", "Not allowed"));
  watchList();
  ASSERT_TRUE(settle([&] { return !list().isLoading; }));
  EXPECT_TRUE(list().products.isEmpty());
  EXPECT_EQ(list().error, QStringLiteral("Not allowed"));
  EXPECT_FALSE(list().isCached);
}

TEST_F(InventoryListTest, OfflineTheShopsOwnProductsAreListedNarrowedOnlyBySearch) {
  server.route("GET", "/api/products", LoopbackHttpResponse::text(503, "down"));
  // 55 rows are more than a page of 50. The numbers are padded to two digits so that order by name
  // and order by number agree.
  for (int i = 0; i < 55; ++i) addLocal(QStringLiteral("own_%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                                        QStringLiteral("Napa %1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData());
  // The names of this row and the next sort before "Napa", so if either were let in it would stand
  // at the top of the first 50 and be noticed.
  addLocal("aaa_ref", "Aaa catalogue medicine", 1);
  addLocal("aaa_archived", "Aaa archived", 0, "archived");
  addLocal("seclo", "Seclo");
  addBatch("seclo", 1, 7);
  addBatch("seclo", 2, 5);
  InventoryQuery filtered;
  filtered.inStock = true;
  // Trimmed to "secl", which finds "Seclo" regardless of case.
  filtered.q = QStringLiteral("  secl ");
  container->set(inventoryQueryProvider, filtered);
  watchList();
  ASSERT_TRUE(settle([&] { return loaded(); }));
  EXPECT_TRUE(list().isCached);
  EXPECT_EQ(ids(), QStringList{"seclo"}) << "the search text narrows, the stock switch does not";
  // The stock on hand is the sum over the product's batches, 7 + 5.
  EXPECT_EQ(list().products[0].stockOnHand, 12);
  EXPECT_FALSE(list().hasMore);
  EXPECT_EQ(list().products[0].weighedUnit, std::nullopt);
  // Sold by weight, its stock is thousandths of the kilogram its row names.
  database->connection().exec(QStringLiteral("UPDATE products SET sold_by = 'weight', weight_uom = 'kg' WHERE id = 'seclo'"));
  // A direct UPDATE tells no provider, so the list has to be made to read the rows again.
  container->invalidate(inventoryProvider);
  // loaded() may still be true for the old page, so the wait also asks for the value that only the
  // new read can bring.
  ASSERT_TRUE(settle([&] { return loaded() && !list().products.isEmpty() && list().products[0].weighedUnit; }));
  EXPECT_EQ(list().products[0].weighedUnit, std::optional<QString>(QStringLiteral("kg")));

  container->set(inventoryQueryProvider, InventoryQuery());
  // 55 numbered products and Seclo make 56, and the offline page stops at 50.
  ASSERT_TRUE(settle([&] { return loaded() && list().products.size() == 50; }));
  EXPECT_EQ(list().products.first().id, QStringLiteral("own_00"));
  EXPECT_FALSE(ids().contains(QStringLiteral("aaa_ref"))) << "catalogue rows the shop does not stock stay out";
  EXPECT_FALSE(ids().contains(QStringLiteral("aaa_archived")));
  const int before = server.requestCount();
  awaitTask(container->notifier(inventoryListControllerProvider).loadMore());
  EXPECT_EQ(server.requestCount(), before) << "an offline page never loads more";

  database->connection().exec(QStringLiteral("DELETE FROM batches; DELETE FROM products;"));
  container->invalidate(inventoryProvider);
  ASSERT_TRUE(settle([&] { return loaded() && list().products.isEmpty(); }));
  EXPECT_TRUE(list().isCached);
  EXPECT_FALSE(list().isMock) << "a signed-in shop never sees the demo page";
}

// Offline too, the list counts the stock of the branch the device works at (and what belongs to no branch),
// lots and handsets alike, never another branch's.
TEST_F(InventoryListTest, OfflineTheListCountsTheDeviceBranchsStock) {
  server.route("GET", "/api/products", LoopbackHttpResponse::text(503, "down"));
  addLocal("seclo", "Seclo");
  addLocal("phone", "Phone");
  // A serialized product is counted by its in-stock rows in product_units, and this one has no
  // batches at all.
  database->connection().exec(QStringLiteral("UPDATE products SET inventory_mode = 'serialized' WHERE id = 'phone'"));
  for (const auto &[n, stock, branch] : {std::tuple{1, 7, "brn_a"}, std::tuple{2, 5, "brn_b"}, std::tuple{3, 2, ""}}) {
    addBatch("seclo", n, stock);
    // Tests for an empty name: the third lot keeps the missing branch it was inserted with.
    if (*branch) {
      database->connection().execute(QStringLiteral("UPDATE batches SET branch_id = ? WHERE id = ?"), QString::fromLatin1(branch),
                                     QStringLiteral("b_seclo_%1").arg(n));
    }
  }
  int unit = 0;
  for (const char *branch : {"brn_a", "brn_b", "brn_b"}) {
    database->connection().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, branch_id, updated_at)"
                                                  " VALUES ('shop', ?, 'phone', 'in_stock', ?, 'x')"),
                                   QStringLiteral("u%1").arg(++unit), QString::fromLatin1(branch));
  }
  const auto stockOf = [&](const char *id) {
    for (const inventory::Product &p : list().products) {
      if (p.id == QLatin1String(id)) return p.stockOnHand;
    }
    // -1 marks a product that is not listed, as distinct from one listed with no stock.
    return qint64(-1);
  };
  watchList();
  ASSERT_TRUE(settle([&] { return loaded(); }));
  // 7 + 5 + 2, and below it all three handsets.
  EXPECT_EQ(stockOf("seclo"), 14) << "no branch bound: every branch's";
  EXPECT_EQ(stockOf("phone"), 3);
  BranchContext atB;
  atB.branchId = QStringLiteral("brn_b");
  container->set(branchContextProvider, std::optional<BranchContext>(atB));
  // The old page still counts as loaded just after the branch is set, so the wait is for the sum
  // to move away from 14.
  ASSERT_TRUE(settle([&] { return loaded() && stockOf("seclo") != 14; }));
  // The bound branch's 5 and the 2 that belong to no branch; the other branch's 7 stay out.
  EXPECT_EQ(stockOf("seclo"), 5 + 2);
  EXPECT_EQ(stockOf("phone"), 2);
}

TEST_F(InventoryListTest, OnceOfflineASearchAsksTheServerOnceUntilItAnswersAgain) {
  bool down = true;
  int asked = 0;
  server.route("GET", "/api/products", [&](const LoopbackHttpRequest &) {
    ++asked;
    return down ? LoopbackHttpResponse::text(503, "down")
                : LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"items", Json::array({item("srv", "Napa")})}}}});
  });
  addLocal("own", "Napa own");
  const auto search = [&](const char *text) { container->set(inventoryQueryProvider, InventoryQuery().copyWith({.q = QString::fromLatin1(text), .page = 1})); };
  watchList();
  ASSERT_TRUE(settle([&] { return loaded(); }));
  EXPECT_TRUE(list().isCached);
  // One try and two retries, each after a back-off that settle steps over.
  EXPECT_EQ(asked, 3) << "the first failure still gets the client's retries";

  // Known offline: the next search falls back on the first failure, with no back-off wait to step over.
  search("napa");
  // Ends on either outcome, so a retry that should not happen shows as a pending back-off and
  // fails the next line at once.
  ASSERT_TRUE(processEventsUntil([&] { return loaded() || backOffPending(); }));
  ASSERT_TRUE(loaded()) << "waited to retry although the server was just found unreachable";
  EXPECT_EQ(ids(), QStringList{"own"});
  // Three from the first load and a single one for this search.
  EXPECT_EQ(asked, 4);

  // The server answers again: its page shows, and a later outage is retried as at first.
  down = false;
  search("nap");
  // One good answer ends the offline state, which is why the outage below again costs three
  // requests and not one.
  ASSERT_TRUE(settle([&] { return loaded() && !list().isCached; }));
  EXPECT_EQ(ids(), QStringList{"srv"});
  down = true;
  const int before = asked;
  search("na");
  ASSERT_TRUE(settle([&] { return loaded() && list().isCached; }));
  EXPECT_EQ(asked - before, 3);
}

TEST_F(InventoryListTest, WithoutAWorkspaceTheDemoPageAndWithoutADatabaseTheError) {
  // A null client means nobody is signed in to a workspace. The list then fills itself from the
  // built-in demo data without any request.
  container->set(testApiProvider, nullptr);
  watchList();
  ASSERT_TRUE(settle([&] { return loaded(); }));
  EXPECT_TRUE(list().isMock);
  EXPECT_EQ(list().products.size(), 7);
  EXPECT_EQ(list().manufacturers, inventory::builtInManufacturers());
  EXPECT_EQ(server.requestCount(), 0);

  // A second container with a working client but a database that fails to open. The fixture's own
  // container stays as it is.
  ProviderContainer broken({overrideWithValue(apiClientProvider, makeClient()),
                            overrideWith(appDatabaseProvider, [](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
                              throw std::runtime_error("disk unreadable");
                              // Not reached, but the co_return makes the lambda a coroutine, so
                              // the exception ends up in the task and is not thrown at whoever
                              // calls the provider.
                              co_return std::shared_ptr<AppDatabase>();
                            })});
  // The 503 sends the list to the device rows, and there it meets the broken database. The error
  // shown is the database's, the last thing that went wrong.
  server.route("GET", "/api/products", LoopbackHttpResponse::text(503, "down"));
  // Declared after the container, so the subscription is released before it.
  ProviderSubscription held = broken.listen(inventoryListControllerProvider, [](const auto &, const auto &) {}, true);
  ASSERT_TRUE(settle([&] { return !broken.notifier(inventoryListControllerProvider).state().isLoading; }));
  EXPECT_EQ(broken.notifier(inventoryListControllerProvider).state().error, QStringLiteral("disk unreadable"));
  EXPECT_TRUE(broken.notifier(inventoryListControllerProvider).state().products.isEmpty());
}

TEST_F(InventoryListTest, FacetsAreTrimmedAndEmptyOnFailure) {
  server.route("GET", "/api/products/facets",
               okData(Json{{"brands", {" Napa ", "", 5, "Napa"}}, {"device_categories", "phones"}}));
  const InventoryFacets facets = awaitTask(container->future(inventoryFacetsProvider));
  // Trimmed, with the blank and the number left out, but not made unique: both spellings of Napa
  // remain. A text where a list belongs counts as an empty list.
  EXPECT_EQ(facets.brands, (QStringList{"Napa", "Napa"}));
  EXPECT_TRUE(facets.deviceCategories.isEmpty());
  server.route("GET", "/api/products/facets", errorCode(403, "forbidden"));
  // The facets are kept once fetched, so they must be dropped before the new route can be asked.
  container->invalidate(inventoryFacetsProvider);
  EXPECT_EQ(awaitTask(container->future(inventoryFacetsProvider)), InventoryFacets());
  container->set(testApiProvider, nullptr);
  // No invalidate is needed here, since changing the client already makes the facets out of date.
  EXPECT_EQ(awaitTask(container->future(inventoryFacetsProvider)), InventoryFacets());
}

TEST_F(InventoryListTest, CapabilitiesFollowTheVerticalAndThePack) {
  struct Case {
    BusinessVertical vertical;
    InventoryDetailCapabilities expected;
  };
  const QList<Case> cases = {
      {BusinessVertical::virarozi, {false, false, false, false, true}},
      {BusinessVertical::supermarket, {false, true, false, false, true}},
      {BusinessVertical::gadget, {true, true, true, true, false}},
      {BusinessVertical::motors, {false, false, false, false, false}},
  };
  for (const Case &c : cases) EXPECT_EQ(resolveInventoryCapabilities(c.vertical), c.expected);
  // A catalogue id of spaces counts as no link, so the product keeps its own spec sheet; a real id
  // takes that away.
  EXPECT_TRUE(resolveInventoryCapabilities(BusinessVertical::gadget, QStringLiteral("  ")).ownSpecSheet);
  EXPECT_FALSE(resolveInventoryCapabilities(BusinessVertical::gadget, QStringLiteral("cat_1")).ownSpecSheet);
  container->set(testVerticalProvider, BusinessVertical::motors);
  EXPECT_FALSE(container->read(packSizingForRowProvider(1)));
  // The row's pack size can turn pack sizing on where the vertical has none: 6 does, 1 does not.
  EXPECT_TRUE(container->read(packSizingForRowProvider(6)));
  EXPECT_FALSE(container->read(websiteProseEditorVerticalProvider));
  container->set(testVerticalProvider, BusinessVertical::supermarket);
  EXPECT_TRUE(container->read(websiteProseEditorVerticalProvider));
  EXPECT_TRUE(container->read(packSizingProvider));
}

TEST(InventoryDuplicatesTest, ProductsAreMarkedByCatalogueLinkOrByTheirNameTriple) {
  // The generic name is the same for every product built here, so within the name triple only the
  // name and the maker can tell two apart.
  const auto product = [](const char *id, const char *name, const char *maker, std::optional<QString> catalog = {}) {
    inventory::Product p;
    p.id = QString::fromLatin1(id);
    p.name = QString::fromLatin1(name);
    p.genericName = QStringLiteral("Paracetamol");
    p.manufacturer = QString::fromLatin1(maker);
    p.catalogProductId = std::move(catalog);
    return p;
  };
  const QList<inventory::Product> products = {
      product("p1", " Napa ", "Meghna"),
      product("p2", "NAPA", "Meghna"),
      product("p3", "Napa", "Padma"),
      product("c1", "One", "x", QStringLiteral("cat_1")),
      product("c2", "Two", "y", QStringLiteral(" cat_1 ")),
      product("c3", "Napa", "Meghna", QStringLiteral("cat_1")),
      product("u1", "Other", "z"),
  };
  // p1 and p2 agree once trimmed and with case ignored; p3 has another maker. The three linked
  // ones share cat_1 after trimming, although their names differ. u1 matches nothing.
  EXPECT_EQ(duplicateProductIds(products), (QSet<QString>{"p1", "p2", "c1", "c2", "c3"}));
  inventory::Product blank;
  blank.id = QStringLiteral("e1");
  inventory::Product blank2 = blank;
  blank2.id = QStringLiteral("e2");
  // Two products without any name or link are not duplicates of each other, or every unfinished
  // row would be marked.
  EXPECT_TRUE(duplicateProductIds({blank, blank2}).isEmpty());
}

}  // namespace tavro::inventory_list_test
