// The batches list against a workspace on a loopback server and a real database file: the lenient reading
// of a batch, the server's list by expiry, the device's own batches while offline, refusals as the list's
// error, and the demo batches only when no workspace is active.
#include "tavrolinde_mobile/src/state/batches_list.h"
#include "tavrolinde_mobile/src/state/batches_pages.h"

#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/sync/catalog_sync_test_support.h"

#include <QDate>
#include <QFile>
#include <QSet>

namespace tavro::batches_list_test {

using test::LoopbackHttpResponse;
using test::processEventsUntil;
using test::api_client_support::errorCode;
using test::api_client_support::startTask;

// The text should end in Z. Qt reads an ISO time without an offset as local time, and the expected
// instants would then depend on the machine's zone.
QDateTime utc(const char *text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

// Watches the list until it settles, stepping the fake timers over the API client's back-off waits.
AsyncValue<BatchesSnapshot> settleBatches(ProviderContainer &container, test::FakeTimerFactory &timers, test::FakeClock &clock) {
  // Held until the function returns, so the provider stays watched during the waits and through
  // the final read.
  ProviderSubscription keep = container.listen(batchesListProvider, [](const auto &...) {});
  // Only a back-off wait is stepped over: the request time-outs are far longer.
  const auto backOffDue = [&]() -> std::optional<qint64> {
    const std::optional<qint64> due = timers.nextDueMicros();
    // Due times are absolute, so the clock is subtracted to get the wait that is left. The limit
    // is one second, inclusive.
    if (due && *due - clock.nowMicros() <= 1000 * 1000) return *due;
    return std::nullopt;
  };
  // The step limit keeps a list that does not settle from hanging the test. After 20 rounds the
  // value is returned still loading, and the caller's check on it fails.
  for (int step = 0; step < 20 && container.read(batchesListProvider).isLoading(); ++step) {
    processEventsUntil([&] { return !container.read(batchesListProvider).isLoading() || backOffDue(); });
    // Moves on by exactly what is left: a timer due 300,000 microseconds from now advances the
    // fake time by that much and no further, so longer time-outs do not go off by accident.
    if (const std::optional<qint64> due = backOffDue()) timers.advance(std::chrono::microseconds(*due - clock.nowMicros()));
  }
  return container.read(batchesListProvider);
}

// Tests set what the server holds or how it answers, add rows to the device's tables, and then let
// the list settle. Which of the two sources the result came from shows in the ids, so the helpers
// keep ids short and give them back in list order.
class BatchesListTest : public test::CatalogSyncFixture {
 protected:
  AsyncValue<BatchesSnapshot> settledList() { return settleBatches(*container, timers, clock); }
  // A function that returns a value cannot use a fatal assertion, so a failed list is recorded as
  // an error and comes back empty. Callers check the size before they index into it.
  QList<inventory::Batch> listed() {
    const AsyncValue<BatchesSnapshot> value = settledList();
    EXPECT_TRUE(value.hasValue());
    return value.hasValue() ? value.value().batches : QList<inventory::Batch>();
  }
  // Replaces the answer for the batches list alone. Returning nothing for other lists leaves those
  // to the server's usual handling. The response is copied into the hook, so a temporary can be
  // passed.
  void answerBatchesWith(const LoopbackHttpResponse &response) {
    server.setHook([response](const test::CatalogServer::PageRequest &page) -> std::optional<LoopbackHttpResponse> {
      if (page.list == test::CatalogServer::List::batches) return response;
      return std::nullopt;
    });
  }
  // The id doubles as the sku, and the generic name is Paracetamol for each product, so only the
  // name tells products apart in a search. Any status other than the default has to be passed in.
  void addProduct(const char *id, const char *name, const char *status = "active") {
    db().execute(QStringLiteral("INSERT INTO products (id, sku, name, generic_name, mrp_minor, selling_price_minor, status,"
                                " updated_at) VALUES (?, ?, ?, 'Paracetamol', 100, 100, ?, 'x')"),
                 QString::fromLatin1(id), QString::fromLatin1(id), QString::fromLatin1(name), QString::fromLatin1(status));
  }
  // The id is stored as the batch number too, so a search by batch number can be checked by id.
  // Cold chain and cost are left to the table's defaults.
  void addBatch(const char *id, const char *productId, const char *expiry, qint64 qty, bool recalled = false) {
    db().execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, is_recalled,"
                                " updated_at) VALUES (?, ?, ?, ?, ?, ?, 'x')"),
                 QString::fromLatin1(id), QString::fromLatin1(productId), QString::fromLatin1(id),
                 QString::fromLatin1(expiry), qint64(qty), qint64(recalled ? 1 : 0));
  }
  QStringList ids(const QList<inventory::Batch> &batches) {
    QStringList out;
    for (const inventory::Batch &batch : batches) out.append(batch.id);
    return out;
  }
};

TEST(BatchReadingTest, FlagsAndQuantitiesAreReadLeniently) {
  struct FlagCase {
    Json value;
    bool recalled;
  };
  const QList<FlagCase> flags = {{1, true},        {"1", true},  {"true", true}, {true, true},  {-2.7, true},
                                 {0, false},       {"0", false}, {"yes", false}, {nullptr, false}, {0.4, false},
                                 {"TRUE", false}};
  for (const FlagCase &flag : flags) {
    const inventory::Batch batch = inventory::Batch::fromJson(Json{{"id", "b"}, {"is_recalled", flag.value}});
    EXPECT_EQ(batch.isRecalled, flag.recalled) << flag.value.dump();
  }
  // Older field names are accepted only as a fallback. stock_qty wins over qty_on_hand, so 12 and
  // 7 give 7, and cost_minor wins over cost_paisa. A quantity of 9.8 is cut to 9, not rounded.
  EXPECT_EQ(inventory::Batch::fromJson(Json{{"qty_on_hand", 12}}).stockQty, 12);
  EXPECT_EQ(inventory::Batch::fromJson(Json{{"qty_on_hand", 12}, {"stock_qty", 7}}).stockQty, 7);
  EXPECT_EQ(inventory::Batch::fromJson(Json{{"quantity_on_hand", 9.8}}).stockQty, 9);
  EXPECT_EQ(inventory::Batch::fromJson(Json{{"cost_paisa", 450}}).costMinor, 450);
  EXPECT_EQ(inventory::Batch::fromJson(Json{{"cost_paisa", 450}, {"cost_minor", 300}}).costMinor, 300);
  // A broken cold chain sets the flag even though the other field says false.
  EXPECT_TRUE(inventory::Batch::fromJson(Json{{"is_cold_chain_broken", true}, {"is_cold_chain", false}}).isColdChain);
  EXPECT_TRUE(inventory::Batch::fromJson(Json{{"is_cold_chain", 1}}).isColdChain);
  // The leniency ends at the kind of value: a number as batch number or a string as quantity
  // throws, even the string "5", which could be read as a number.
  EXPECT_THROW(inventory::Batch::fromJson(Json{{"batch_no", 5}}), WireFieldTypeError);
  EXPECT_THROW(inventory::Batch::fromJson(Json{{"stock_qty", "5"}}), WireFieldTypeError);
}

TEST(BatchReadingTest, ExpiriesAreInstantsAndBareDatesAreDhakaDays) {
  struct ExpiryCase {
    Json value;
    QDateTime expected;
  };
  // Midnight of 1970-01-01 in Dhaka, written in UTC. An expiry that cannot be read therefore sorts
  // first and counts as long expired, and does not pass for a lot that is still good.
  const QDateTime unreadable = utc("1969-12-31T18:00:00Z");
  // A number is seconds since 1970 in UTC. A bare date is midnight in Dhaka, six hours ahead, so
  // "2026-01-01" is 18:00 UTC on the day before. A date that does not exist, such as 30 February,
  // is unreadable and is not moved on into March.
  const QList<ExpiryCase> cases = {
      {1767225600, utc("2026-01-01T00:00:00Z")},
      {"2026-01-01", utc("2025-12-31T18:00:00Z")},
      {"2026-01-01T09:30:00Z", utc("2026-01-01T09:30:00Z")},
      {"2026-02-30", unreadable},
      {"", unreadable},
      {"soon", unreadable},
      {true, unreadable},
      {nullptr, unreadable},
  };
  for (const ExpiryCase &c : cases) {
    EXPECT_EQ(inventory::Batch::parseExpiry(&c.value), c.expected) << c.value.dump();
  }
  // A null pointer, for a field that is not there at all, gives the same result as a JSON null.
  EXPECT_EQ(inventory::Batch::parseExpiry(nullptr), unreadable);
  // The bare date stays the same Dhaka day, whatever the machine's zone.
  EXPECT_EQ(dhakaExpiryDayKey(inventory::Batch::parseExpiry(&cases[1].value)), QStringLiteral("2026-01-01"));
}

TEST(BatchReadingTest, ExpiringSoonCountsDhakaDaysUpToThirty) {
  // 20:00 UTC is 02:00 on the next day in Dhaka. Counting in UTC days would be off by one in each
  // case below.
  const QDateTime now = utc("2026-03-10T20:00:00Z");  // 2026-03-11 in Dhaka
  struct SoonCase {
    const char *expiry;
    bool expired;
    bool soon;
    qint64 days;
  };
  // Both ends of the range are tried. Day 0 is not expired yet and is already soon, day 30 is
  // still soon, and day 31 is not. An expired lot has a negative count and is not also reported as
  // soon.
  const QList<SoonCase> cases = {{"2026-03-11", false, true, 0},  {"2026-04-10", false, true, 30},
                                 {"2026-04-11", false, false, 31}, {"2026-03-10", true, false, -1},
                                 {"2100-01-01", false, false, 26959}};
  for (const SoonCase &c : cases) {
    const inventory::Batch batch = inventory::Batch::fromJson(Json{{"expiry_date", c.expiry}});
    EXPECT_EQ(batch.isExpired(now), c.expired) << c.expiry;
    EXPECT_EQ(batch.isExpiringSoon(now), c.soon) << c.expiry;
    EXPECT_EQ(batch.daysToExpiry(now), c.days) << c.expiry;
  }
  QList<inventory::Batch> mixed;
  // Gives a and c to p1 and b to p2, with a expiring a year after c. The result c, a shows that
  // the lots are sorted by expiry as well as filtered, since they went in the other way round.
  for (const char *id : {"a", "b", "c"}) {
    mixed.append(inventory::Batch::fromJson(
        Json{{"id", id}, {"product_id", id[0] == 'b' ? "p2" : "p1"}, {"expiry_date", id[0] == 'a' ? "2027-01-01" : "2026-01-01"}}));
  }
  const QList<inventory::Batch> mine = batchesForProductIn(mixed, QStringLiteral("p1"));
  ASSERT_EQ(mine.size(), 2);
  EXPECT_EQ(mine[0].id, QStringLiteral("c"));
  EXPECT_EQ(mine[1].id, QStringLiteral("a"));
}

TEST_F(BatchesListTest, TheServersListIsAskedFor200AndSortedByExpiry) {
  // The lots are out of order and write their expiry in three ways: a bare date, seconds and a
  // full time. The order has to come from the instants they stand for. The entry that is a plain
  // string is skipped without failing the list.
  server.batches = {Json{{"id", "late"}, {"product_id", "p1"}, {"expiry_date", "2027-06-01"}, {"stock_qty", 5}},
                    Json{{"id", "early"}, {"product_id", "p1"}, {"expiry_date", 1767225600}, {"qty_on_hand", 12}},
                    Json("not an object"),
                    Json{{"id", "mid"}, {"product_id", "p2"}, {"expiry_date", "2026-08-01T00:00:00Z"},
                         {"brand_name", "Napa"}, {"generic_name", "Paracetamol"}, {"is_recalled", "1"}}};
  const QList<inventory::Batch> batches = listed();
  EXPECT_EQ(ids(batches), (QStringList{"early", "mid", "late"}));
  ASSERT_EQ(batches.size(), 3);
  EXPECT_EQ(batches[0].stockQty, 12);
  EXPECT_EQ(batches[1].brandName, QStringLiteral("Napa"));
  EXPECT_TRUE(batches[1].isRecalled);
  const QList<test::LoopbackHttpRequest> asked = server.requestsTo(test::CatalogServer::List::batches);
  // One request brings the whole list, and the check also guards the index used on the next line.
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("limit")), QStringLiteral("200"));
}

// A shop with more lots than one page: the list is the server's first 200 by expiry, asked for once, however
// many pages the server says follow (the Batches tab reads the rest a page at a time).
TEST_F(BatchesListTest, TheListIsOnePageHoweverManyTheServerHas) {
  // 430 lots would fill two pages of 200 and part of a third, so a reader that followed the pages
  // would return more than 200 and ask more than once.
  for (int n = 1; n <= 430; ++n) server.batches.push_back(test::CatalogServer::makeBatch(n, 1));
  EXPECT_EQ(listed().size(), 200);
  const QList<test::LoopbackHttpRequest> asked = server.requestsTo(test::CatalogServer::List::batches);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("limit")), QStringLiteral("200"));
}

// Offline the device's first 200 by expiry, never all of them.
TEST_F(BatchesListTest, OfflineTheDevicesFirst200AreListed) {
  addProduct("p1", "Napa Extend");
  for (int n = 0; n < 230; ++n) {
    // Ids and expiries run in opposite directions: b000 expires last and b229 on 2026-01-01. The
    // 200 soonest are therefore b229 down to b030, and a list taken by id or by insertion order
    // would fail. The pointers into temporaries stay valid until the call returns.
    addBatch(QStringLiteral("b%1").arg(n, 3, 10, QLatin1Char('0')).toLatin1().constData(), "p1",
             QDate(2026, 1, 1).addDays(229 - n).toString(Qt::ISODate).toLatin1().constData(), 1);
  }
  // An answer of 503 is treated like having no connection, which is what makes the list turn to
  // the device's own table.
  answerBatchesWith(errorCode(503, "unavailable", "Down"));
  const QList<inventory::Batch> batches = listed();
  ASSERT_EQ(batches.size(), 200);
  EXPECT_EQ(batches.front().id, QStringLiteral("b229")) << "the soonest expiry first";
  EXPECT_EQ(batches.back().id, QStringLiteral("b030"));
}

TEST_F(BatchesListTest, AFieldOfAnotherKindFailsTheList) {
  // A single lot with a number where text belongs is enough. An entry that is no object is
  // skipped, but a field of the wrong kind fails the whole list.
  server.batches = {Json{{"id", "b1"}, {"batch_no", 42}}};
  const AsyncValue<BatchesSnapshot> value = settledList();
  ASSERT_TRUE(value.hasError());
  try {
    // The error is held as an exception pointer, so its type can be seen only by throwing it
    // again. An exception of another type is not caught here and fails the test.
    std::rethrow_exception(value.error());
  } catch (const ApiErrorException &failure) {
    EXPECT_EQ(failure.error().code(), QStringLiteral("unexpected_answer"));
  }
}

TEST_F(BatchesListTest, OfflineTheShopsOwnBatchesOfLiveProductsAreListedByExpiry) {
  addProduct("p1", "Napa Extend");
  addProduct("p2", "Old Syrup", "archived");
  addBatch("b-late", "p1", "2027-01-01", 30);
  // This lot would come first by expiry, so its absence shows that lots of an archived product are
  // left out and not merely sorted away.
  addBatch("b-gone", "p2", "2025-01-01", 4);
  addBatch("b-early", "p1", "2026-02-01", 8, true);
  answerBatchesWith(errorCode(503, "unavailable", "Down"));
  const QList<inventory::Batch> batches = listed();
  EXPECT_EQ(ids(batches), (QStringList{"b-early", "b-late"}));
  ASSERT_EQ(batches.size(), 2);
  EXPECT_EQ(batches[0].brandName, QStringLiteral("Napa Extend"));
  EXPECT_EQ(batches[0].genericName, QStringLiteral("Paracetamol"));
  EXPECT_TRUE(batches[0].isRecalled);
  EXPECT_EQ(batches[0].stockQty, 8);
  // The table holds the bare day 2026-02-01, which is read as midnight in Dhaka and so as 18:00
  // UTC on 31 January, the same rule as for the server's lots.
  EXPECT_EQ(batches[0].expiryDate, utc("2026-01-31T18:00:00Z"));
  // The 503 was asked for three times before the device's table was used, which is why settling
  // the list has to step over the back-off waits.
  EXPECT_EQ(server.requestCount(test::CatalogServer::List::batches), 3) << "the client's own attempts come first";
}

TEST_F(BatchesListTest, OfflineWithNoLocalBatchesASignedInShopSeesAnEmptyListNotDemoBatches) {
  answerBatchesWith(errorCode(503, "unavailable", "Down"));
  const AsyncValue<BatchesSnapshot> value = settledList();
  // Having a value matters as much as its being empty: a shop with nothing stored is a valid
  // result and not an error.
  ASSERT_TRUE(value.hasValue());
  EXPECT_TRUE(value.value().batches.isEmpty());
}

TEST_F(BatchesListTest, ARefusalIsTheListsErrorNotAnEmptyList) {
  // A lot is put on the device so that a wrong fall-back would show as a list of one. Unlike a
  // 503, neither a 403 nor a 500 may be covered up by local rows.
  addProduct("p1", "Napa Extend");
  addBatch("b1", "p1", "2027-01-01", 30);
  for (const auto &[status, code] : {std::pair{403, "forbidden"}, std::pair{500, "internal"}}) {
    answerBatchesWith(errorCode(status, code, "No"));
    // A settled list would otherwise be read again as it stands, and the second status would be
    // judged by the first one's error.
    container->invalidate(batchesListProvider);
    const AsyncValue<BatchesSnapshot> value = settledList();
    ASSERT_TRUE(value.hasError()) << status;
    try {
      std::rethrow_exception(value.error());
    } catch (const ApiErrorException &failure) {
      EXPECT_EQ(failure.error().code(), QString::fromLatin1(code));
    }
  }
}

TEST_F(BatchesListTest, WithoutAWorkspaceTheDemoBatchesAreListedWithoutARequest) {
  deactivate();
  // The clock is set before the list is first read, so the demo lots and the expiry check below
  // work from the same day.
  clock.setNow(utc("2026-03-10T06:00:00Z"));
  const QList<inventory::Batch> batches = listed();
  EXPECT_EQ(server.http().requestCount(), 0);
  ASSERT_EQ(batches.size(), 9);
  // Neighbours are compared with "not later than", so two lots that share an expiry are allowed.
  for (qsizetype i = 1; i < batches.size(); ++i) EXPECT_LE(batches[i - 1].expiryDate, batches[i].expiryDate);
  const QDateTime now = clock.nowUtc();
  EXPECT_EQ(batches.first().batchNo, QStringLiteral("METFORAL-2024-X02"));
  EXPECT_TRUE(batches.first().isExpired(now));
  EXPECT_EQ(batches.first().brandName, QStringLiteral("Metforal"));
  int recalled = 0;
  for (const inventory::Batch &batch : batches) recalled += batch.isRecalled ? 1 : 0;
  EXPECT_EQ(recalled, 1);
}

TEST_F(BatchesListTest, OfflineADatabaseThatCannotOpenFailsTheList) {
  // A file of 4096 letters x has no SQLite header, so it exists and can be read but cannot be used
  // as a database. The server answers 503, which sends the list to this file.
  const QString broken = folder.filePath(QStringLiteral("broken.sqlite3"));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(4096, 'x'));
  file.close();
  answerBatchesWith(errorCode(503, "unavailable", "Down"));
  // A second container is needed because the fixture's own already works on a good database. It
  // shares the clock, timers, store and server origin with the fixture and differs in the database
  // path, so the failure can be put down to the file.
  ProviderContainer device({
      overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
      overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
      overrideWithValue(secureStoreProvider, store),
      overrideWithValue(appDatabasePathProvider, broken),
      overrideWith(activeWorkspaceProvider,
                   [this](Ref &) -> std::optional<Workspace> { return Workspace{QStringLiteral("city-pharma"), server.origin()}; }),
  });
  const AsyncValue<BatchesSnapshot> value = settleBatches(device, timers, clock);
  // An unreadable table must come out as an error. An empty list here would look like a shop
  // without stock.
  EXPECT_TRUE(value.hasError());
}


// The Batches tab's pages: the server's pages by expiry with the search asked of it, the device's table a
// page at a time offline, and the expiry counts by one count.
class BatchesPagesTest : public BatchesListTest {
 protected:
  // The subscription is taken after the base set-up, which provides the container, and is kept for
  // the whole test so that the pages gathered by one call are still there for the next.
  void SetUp() override {
    BatchesListTest::SetUp();
    keep.emplace(container->listen(batchesPagesControllerProvider, [](const auto &, const auto &) {}));
  }
  // The subscription is dropped before the base takes down what it listens to.
  void TearDown() override {
    keep.reset();
    BatchesListTest::TearDown();
  }
  BatchesPagesController &pages() { return container->notifier(batchesPagesControllerProvider); }
  // Runs a call of the controller to its end, stepping the fake timers over the API client's back-off waits.
  const BatchesPagesState &run(QCoro::Task<void> task) {
    // The flag is shared with the coroutine, so it is still valid if the call outlives this
    // function after the 20 steps.
    auto done = std::make_shared<bool>(false);
    // The lambda captures nothing and takes both values as parameters. Parameters are moved or
    // copied into the coroutine, while captures would be gone once this temporary lambda is
    // destroyed, before the task has finished.
    QCoro::Task<void> running = [](QCoro::Task<void> inner, std::shared_ptr<bool> finished) -> QCoro::Task<void> {
      co_await std::move(inner);
      *finished = true;
    }(std::move(task), done);
    const auto backOffDue = [&]() -> std::optional<qint64> {
      const std::optional<qint64> due = timers.nextDueMicros();
      if (due && *due - clock.nowMicros() <= 1000 * 1000) return *due;
      return std::nullopt;
    };
    for (int step = 0; step < 20 && !*done; ++step) {
      processEventsUntil([&] { return *done || backOffDue(); });
      // The flag is checked again here because the call may have ended while a timer was still
      // due, and time should not move once it has.
      if (const std::optional<qint64> due = backOffDue(); due && !*done) timers.advance(std::chrono::microseconds(*due - clock.nowMicros()));
    }
    EXPECT_TRUE(*done) << "the call did not finish";
    // The caller gets a reference to the state, not a copy. Tests check one result before they run
    // the next call.
    return pages().state();
  }
  // Optional because it can only be filled in SetUp, and so that a test can replace it.
  std::optional<ProviderSubscription> keep;
};

// 130 lots of one expiry, one expiring first and one last, stored in no order by expiry.
TEST_F(BatchesPagesTest, OnlineALotPastTheFirstPageIsFoundByItsSearchAndScrollingReadsTheNextPage) {
  // With the two lots below the server holds 132, more than two pages of 50. The soonest was added
  // last and the furthest expires after all the others, so neither place can come from the order
  // they were stored in.
  for (int n = 1; n <= 130; ++n) server.batches.push_back(test::CatalogServer::makeBatch(n, 1));
  server.batches.push_back(Json{{"id", "bat_far"}, {"product_id", "p9"}, {"batch_no", "FAR-99"}, {"expiry_date", "2029-01-01"}, {"stock_qty", 3}});
  server.batches.push_back(Json{{"id", "bat_soon"}, {"product_id", "p9"}, {"batch_no", "SOON-1"}, {"expiry_date", "2025-02-01"}, {"stock_qty", 6}});
  const BatchesPagesState &first = run(pages().search(QString()));
  ASSERT_TRUE(first.hasLoaded);
  EXPECT_FALSE(first.fromDevice);
  ASSERT_EQ(first.batches.size(), BatchesPagesController::kPageSize);
  EXPECT_EQ(first.batches.front().id, QStringLiteral("bat_soon")) << "the soonest expiry first";
  EXPECT_TRUE(first.hasMore);
  // The furthest lot is on the third page, so it cannot be found by looking through what is
  // loaded. Only a search sent to the server brings it.
  EXPECT_FALSE(ids(first.batches).contains(QStringLiteral("bat_far")));
  QList<test::LoopbackHttpRequest> asked = server.requestsTo(test::CatalogServer::List::batches);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("sort")), QStringLiteral("expiry_date"));
  // An empty search is left out of the request altogether and is not sent as an empty q.
  EXPECT_FALSE(asked[0].query.hasQueryItem(QStringLiteral("q")));

  const BatchesPagesState &second = run(pages().loadMore());
  ASSERT_EQ(second.batches.size(), 2 * BatchesPagesController::kPageSize);
  const QStringList listed = ids(second.batches);
  // A set drops repeats, so equal sizes mean that the second page did not bring back a lot of the
  // first. The 130 lots share one expiry, so expiry alone could not keep the pages apart.
  EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), listed.size()) << "no lot twice";
  asked = server.requestsTo(test::CatalogServer::List::batches);
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked[1].query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));

  // The spaces are trimmed before the text is sent, the lower-case text finds FAR-99, and the
  // result replaces the 100 lots loaded so far.
  const BatchesPagesState &found = run(pages().search(QStringLiteral(" far-9 ")));
  EXPECT_EQ(ids(found.batches), QStringList{"bat_far"});
  EXPECT_FALSE(found.hasMore);
  EXPECT_EQ(server.requestsTo(test::CatalogServer::List::batches).last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("far-9"));
  // The same search again asks nothing.
  run(pages().search(QStringLiteral("far-9")));
  // Three in all: the first page, the second page and the search. Repeating the search adds none,
  // and it counts as the same one because the texts are compared after trimming.
  EXPECT_EQ(server.requestsTo(test::CatalogServer::List::batches).size(), 3);
}

TEST_F(BatchesPagesTest, OfflineTheDevicesTableIsReadAPageAtATimeAndSearchedByItsIndexes) {
  addProduct("p1", "Napa Extend");
  addProduct("p2", "Seclo");
  addProduct("p3", "Old Syrup", "archived");
  QStringList expected;
  // Ten lots a day: pages end inside a day, and the next one starts after the lot where the last one ended.
  for (int n = 0; n < 120; ++n) {
    const QString id = QStringLiteral("a%1").arg(n, 3, 10, QLatin1Char('0'));
    addBatch(id.toLatin1().constData(), "p1", QDate(2026, 1, 1).addDays(n / 10).toString(Qt::ISODate).toLatin1().constData(), 2);
    expected.append(id);
  }
  // Expires after the 120 lots above, so it ends the list and sits on the third page.
  addBatch("sec-2291", "p2", "2030-01-01", 9);
  expected.append(QStringLiteral("sec-2291"));
  addBatch("old", "p3", "2025-01-01", 4);
  answerBatchesWith(errorCode(503, "unavailable", "Down"));

  const BatchesPagesState &first = run(pages().search(QString()));
  ASSERT_TRUE(first.hasLoaded);
  EXPECT_TRUE(first.fromDevice);
  EXPECT_EQ(ids(first.batches), expected.mid(0, 50));
  EXPECT_TRUE(first.hasMore);
  // Taken after the first search, whose failed attempts at the server are included. From here on
  // an unchanged count means that the page came from the device.
  const int askedOnline = server.requestCount(test::CatalogServer::List::batches);
  run(pages().loadMore());
  // Pages of 50, 50 and 21 make up the 121 live lots, so the second loadMore reaches the end.
  const BatchesPagesState &all = run(pages().loadMore());
  EXPECT_EQ(ids(all.batches), expected) << "every live lot once, in order, the archived product's left out";
  EXPECT_FALSE(all.hasMore);
  EXPECT_EQ(server.requestCount(test::CatalogServer::List::batches), askedOnline) << "further pages are the device's";

  // By the beginning of the lot's number, any case; by a word of its product's name.
  EXPECT_EQ(ids(run(pages().search(QStringLiteral("SEC-22"))).batches), QStringList{"sec-2291"});
  EXPECT_EQ(server.requestCount(test::CatalogServer::List::batches), askedOnline + 1) << "once, without the retries";
  // No batch number starts with "secl", so this match can come only from the product name Seclo.
  EXPECT_EQ(ids(run(pages().search(QStringLiteral("secl"))).batches), QStringList{"sec-2291"});
  const BatchesPagesState &napa = run(pages().search(QStringLiteral("napa ext")));
  EXPECT_EQ(ids(napa.batches), expected.mid(0, 50));
  // The search matches all 120 lots of the product but returns a page of 50, so searches are paged
  // just as the full list is.
  EXPECT_TRUE(napa.hasMore);
  EXPECT_TRUE(run(pages().search(QStringLiteral("old syrup"))).batches.isEmpty()) << "an archived product's lots";
}

TEST_F(BatchesPagesTest, TheExpiryCountsAreOneCountOfTheDevicesLots) {
  clock.setNow(utc("2026-03-10T20:00:00Z"));  // 2026-03-11 in Dhaka
  addProduct("p1", "Napa Extend");
  addProduct("p2", "Old Syrup", "archived");
  addBatch("yesterday", "p1", "2026-03-10", 5);
  addBatch("long-ago", "p1", "2024-01-01", 0);
  addBatch("today", "p1", "2026-03-11", 5);
  addBatch("in-30", "p1", "2026-04-10", 5);
  addBatch("in-31", "p1", "2026-04-11", 5);
  addBatch("never", "p1", "2100-01-01", 5);
  addBatch("archived", "p2", "2026-01-01", 5);
  // The two expired are yesterday's and the old one, which counts although its quantity is 0. The
  // two soon are today's and the one 30 days off. Day 31 and the year 2100 fall in neither group,
  // and the archived product's lot is left out.
  EXPECT_EQ(deviceBatchExpiryCounts(db(), clock.nowUtc()), (BatchExpiryCounts{2, 2}));
  // The tab's state carries them, online as well: the device mirrors the shop's lots.
  server.batches = {Json{{"id", "srv"}, {"product_id", "p1"}, {"batch_no", "S"}, {"expiry_date", "2027-01-01"}}};
  const BatchesPagesState &state = run(pages().search(QString()));
  ASSERT_TRUE(state.counts.has_value());
  EXPECT_EQ(*state.counts, (BatchExpiryCounts{2, 2}));
}

TEST_F(BatchesPagesTest, ARefusalIsThePagesErrorAndNoWorkspaceListsTheDemoLots) {
  addProduct("p1", "Napa Extend");
  // The device has a lot it could show, so an empty result proves that a refusal does not turn to
  // the local table.
  addBatch("b1", "p1", "2027-01-01", 30);
  answerBatchesWith(errorCode(403, "forbidden", "No"));
  const BatchesPagesState &refused = run(pages().search(QString()));
  EXPECT_TRUE(refused.error.has_value());
  EXPECT_FALSE(refused.hasLoaded);
  EXPECT_TRUE(refused.batches.isEmpty()) << "not the device's lots";

  deactivate();
  clock.setNow(utc("2026-03-10T06:00:00Z"));
  // The subscription is taken again after deactivate(), on the container as it now is. Storing it
  // destroys the one held before.
  keep.emplace(container->listen(batchesPagesControllerProvider, [](const auto &, const auto &) {}));
  // The refused search has already made requests, so the demo search is measured against this
  // count and not against 0.
  const int asked = server.http().requestCount();
  const BatchesPagesState &demo = run(pages().search(QString()));
  EXPECT_TRUE(demo.isDemo);
  EXPECT_FALSE(demo.batches.isEmpty());
  EXPECT_EQ(server.http().requestCount(), asked);
  ASSERT_TRUE(demo.counts.has_value());
  EXPECT_GE(demo.counts->expired, 1) << "the sixth demo product's lot";
}

// A product's sheet reads its own lots, wherever they fall among the shop's.
TEST_F(BatchesListTest, AProductsLotsAreReadForItsSheetOfflinePastTheFirst200) {
  addProduct("p1", "Napa Extend");
  addProduct("p2", "Seclo");
  // All 230 of these expire before either lot of p2, so picking p2's lots out of the shop's first
  // 200 would find none.
  for (int n = 0; n < 230; ++n) {
    addBatch(QStringLiteral("b%1").arg(n, 3, 10, QLatin1Char('0')).toLatin1().constData(), "p1", "2026-01-01", 1);
  }
  // Added with the later expiry first, so the order checked at the end comes from sorting.
  addBatch("late", "p2", "2030-01-01", 7);
  addBatch("early", "p2", "2027-01-01", 7);
  answerBatchesWith(errorCode(503, "unavailable", "Down"));
  ProviderSubscription held = container->listen(productBatchesProvider(QStringLiteral("p2")), [](const auto &, const auto &) {});
  const auto loading = [&] { return container->read(productBatchesProvider(QStringLiteral("p2"))).isLoading(); };
  // The same one-second rule as for the whole list: back-off waits are stepped over, and the
  // longer request time-outs are left alone.
  const auto backOffDue = [&]() -> std::optional<qint64> {
    const std::optional<qint64> due = timers.nextDueMicros();
    if (due && *due - clock.nowMicros() <= 1000 * 1000) return *due;
    return std::nullopt;
  };
  for (int step = 0; step < 20 && loading(); ++step) {
    processEventsUntil([&] { return !loading() || backOffDue(); });
    if (const std::optional<qint64> due = backOffDue(); due && loading()) timers.advance(std::chrono::microseconds(*due - clock.nowMicros()));
  }
  const AsyncValue<BatchesSnapshot> value = container->read(productBatchesProvider(QStringLiteral("p2")));
  ASSERT_TRUE(value.hasValue());
  EXPECT_EQ(ids(value.value().batches), (QStringList{"early", "late"}));
}

}  // namespace tavro::batches_list_test
