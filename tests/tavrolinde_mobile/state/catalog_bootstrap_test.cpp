// The catalogue download against a loopback catalogue (health on the catalog origin, manufacturers and dump
// pages on the API origin) into a real database file: what lands in `products` and `sync_meta`, resuming,
// waiting out rate limits and network drops, the bounds that end a run, and the full-text index coming back
// on every way out.
#include "tavrolinde_mobile/src/state/catalog_bootstrap.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/support/temp_database.h"

#include <QDir>

namespace tavro::catalog_bootstrap_test {

using namespace test::api_client_support;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using test::LoopbackHttpServer;
using test::awaitTask;
using test::processEventsUntil;
using Kind = CatalogBootstrapStatus::Kind;

// The number decides the row: an odd n carries `mfr_sq`, which the manufacturers route names, and
// an even n carries `mfr_unknown`, which it does not. So dumpProduct(3) is `cat_3` with a known
// maker and a price of 300.
Json dumpProduct(int n) {
  return Json{{"id", "cat_" + std::to_string(n)},
              {"brand_name", "Brand " + std::to_string(n)},
              {"manufacturer_id", n % 2 ? "mfr_sq" : "mfr_unknown"},
              {"base_uom", "tablet"},
              {"updated_at", "2025-03-01T10:00:00.000Z"},
              {"mrp_minor", 100 * n}};
}

// Two loopback servers take part: the inherited `server` plays the API origin and `catalogServer`
// the catalog origin, so requests are counted per origin. With the defaults set up here a full run
// reads version 7 and three pages of two products, which is where the 6 rows and 3 dump requests
// in the tests come from.
class CatalogBootstrapTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    database = databaseFile.open(clock);
    // The sink is process-wide and this one captures the fixture, so TearDown has to put the
    // previous one back before the fixture is destroyed.
    previousSink = setErrorReportSink([this](const ErrorReport &report) { reports.append(report.text); });
    storeTokens(QStringLiteral("shop"), QStringLiteral("bearer"), std::nullopt);
    // The origin is handed over with a trailing slash, while the image URL expected by the mapping
    // test has a single slash after the origin. That pins the joining of the two.
    catalog = std::make_shared<CatalogClient>(catalogServer.origin() + QStringLiteral("/"), makeClient(), timers, clock);
    serveHealth(7);
    serveManufacturers();
    serveDump(3, 2);
  }
  void TearDown() override {
    setErrorReportSink(previousSink);
    database->close();
  }

  // The total of 99 differs on purpose of measurement from what the dump holds: the synced row
  // count is checked against the rows really stored. Calling this again replaces the route, which
  // is how a test announces a new version.
  void serveHealth(int version) {
    catalogServer.route("GET", "/api/health", okData(Json{{"latest_version", version}, {"total_products", 99}}));
  }
  // Two pages, told apart by whether a cursor was sent. The second has no `has_more`, which ends
  // the paging, so a complete read costs two requests.
  void serveManufacturers() {
    server.route("GET", "/api/catalog/manufacturers", [](const LoopbackHttpRequest &request) {
      if (!request.query.hasQueryItem(QStringLiteral("cursor"))) {
        return okData(Json{{"items", {{{"id", "mfr_sq"}, {"name", "Square"}}}}, {"has_more", true}, {"next_cursor", "m2"}});
      }
      return okData(Json{{"items", {{{"id", "mfr_bx"}, {"name", "Beximco"}}}}});
    });
  }
  // `pages` pages of `perPage` products, the cursor of page k being "c<k>".
  void serveDump(int pages, int perPage) {
    // The page number is read back out of the cursor, so the route keeps no state and a resumed
    // run can start at any page: "c3" gives page 3, and no cursor gives page 1.
    server.route("GET", "/api/catalog/full", [pages, perPage](const LoopbackHttpRequest &request) {
      const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
      const int page = cursor.isEmpty() ? 1 : cursor.mid(1).toInt();
      Json items = Json::array();
      // Ids run on across pages without a gap or repeat: with two per page, page 2 holds (2 - 1) *
      // 2 + 1 = 3 and 4, so `cat_3` and `cat_4`.
      for (int i = 0; i < perPage; ++i) items.push_back(dumpProduct((page - 1) * perPage + i + 1));
      Json data = {{"items", items}};
      // The last page carries neither `has_more` nor a next cursor, and that absence is what lets
      // the run finish.
      if (page < pages) {
        data["has_more"] = true;
        data["next_cursor"] = "c" + std::to_string(page + 1);
      }
      return okData(data);
    });
  }

  // Each call builds a new service over the same database and client. What one run passes on to
  // the next in these tests therefore goes through the database, as it would after a restart,
  // while the statuses of all of them collect in one list.
  std::shared_ptr<CatalogBootstrapService> service(CatalogBootstrapService::Lifecycle lifecycle = {}) {
    const auto recordingWait = [this](std::chrono::milliseconds duration) -> QCoro::Task<void> {
      // Since the lambda is a coroutine, the exception is kept in its task and comes out where the
      // service awaits it, not at the call. The check comes before the duration test, so with
      // `failWaits` set even a zero-length wait throws.
      if (failWaits) throw std::runtime_error("timer service gone");
      // Zero-length waits finish unrecorded, which leaves only real delays, in whole seconds, in
      // `waits`. Nothing sleeps, so a back-off of minutes costs no test time.
      if (duration.count() > 0) waits.push_back(std::chrono::duration_cast<std::chrono::seconds>(duration).count());
      co_return;
    };
    // A default-constructed Lifecycle is empty and tests false; it stands for an app in the
    // foreground. The background case passes its own function.
    if (!lifecycle) lifecycle = [] { return std::optional<AppLifecycleState>(AppLifecycleState::resumed); };
    return std::make_shared<CatalogBootstrapService>(
        catalog, database, [this](const CatalogBootstrapStatus &s) { statuses.append(s); }, recordingWait, lifecycle,
        timers, clock);
  }

  SqliteDatabase &db() { return database->connection(); }
  // A missing key gives nullopt, which is different from a key stored with an empty value. Tests
  // use this to tell that a version was not recorded at all.
  std::optional<QString> meta(const char *key) {
    const std::optional<SqlRow> row =
        db().queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), QString::fromLatin1(key));
    return row ? std::optional<QString>(row->at(0).asText()) : std::nullopt;
  }
  // The row is dereferenced unchecked, so the statement must yield one; a COUNT(*) without GROUP
  // BY does so even over an empty table.
  qint64 count(const char *sql) { return db().queryOne(QString::fromLatin1(sql))->at(0).asInt(); }
  bool triggersArmed() {
    // In LIKE an underscore matches any one character, so the pattern finds the three triggers
    // whose names differ in their last letter. Their presence alone is not enough: the separate
    // disarmed check must be false too.
    return count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'products_fts_a_'") == 3 &&
           !productsFtsTriggersDisarmed(db());
  }
  int dumpRequests() { return int(server.requestsTo("GET", "/api/catalog/full").size()); }

  LoopbackHttpServer catalogServer;
  test::TempAppDatabase databaseFile;
  std::shared_ptr<AppDatabase> database;
  std::shared_ptr<CatalogClient> catalog;
  ErrorReportSink previousSink;
  QStringList reports;
  // Statuses from every service built in a test, oldest first; `last()` is how the latest run
  // ended.
  QList<CatalogBootstrapStatus> statuses;
  std::vector<qint64> waits;
  bool failWaits = false;
};

// One product with nearly every field filled and one with the bare minimum go through the same
// mapping, so both the copied values and the fallbacks are covered. The pages also differ in that
// the first names a cursor and the second ends the dump.
TEST_F(CatalogBootstrapTest, ADownloadMapsEveryColumnAndLeavesAConsistentIndex) {
  server.route("GET", "/api/catalog/full", [](const LoopbackHttpRequest &request) {
    if (request.query.hasQueryItem(QStringLiteral("cursor"))) {
      return okData(Json{{"items", {{{"id", "cat_b"}, {"brand_name", "Seclo"}, {"manufacturer_id", "mfr_unknown"},
                                     {"base_uom", "capsule"}, {"updated_at", "2025-01-01T00:00:00Z"},
                                     {"status", "discontinued"}}}}});
    }
    // The blanks are part of the input: the generic name arrives padded and is expected trimmed,
    // and the strength is only spaces and is expected as null rather than as blank text.
    return okData(Json{{"items", {{{"id", "cat_a"}, {"brand_name", "Napa"}, {"manufacturer_id", "mfr_sq"},
                                   {"base_uom", "tablet"}, {"updated_at", "2025-03-01T10:00:00.000Z"},
                                   {"dar_no", "DAR-1"}, {"mrp_minor", 250}, {"generic_name", "  Paracetamol "},
                                   {"strength", "  "}, {"dosage_form", "Tablet"}, {"antibiotic", true},
                                   {"prescription_required", true}, {"ncd_class", "B"}, {"min_license_grade", "A"},
                                   {"default_image_r2_key", "img/a.webp"}}}},
                       {"has_more", true},
                       {"next_cursor", "c2"}});
  });
  EXPECT_EQ(awaitTask(service()->sync()), 2);

  const SqlRow a = *db().queryOne(QStringLiteral(
      "SELECT sku, name, name_bn, generic_name, strength, form, manufacturer, mrp_minor, selling_price_minor, pack_size,"
      " uom, ncd_class, is_antibiotic, rx_required, min_license_grade, image_url, status, is_catalog_ref, updated_at"
      " FROM products WHERE id = 'cat_a'"));
  // The values stand in the order of the SELECT above, since the loop compares by position. A bare
  // SqlValue() is null: here the Bangla name, which was not sent, and the blank strength. The
  // single price of 250 fills both the MRP and the selling price, and the pack size falls back to
  // 1.
  const QList<SqlValue> expected = {SqlValue("DAR-1"), SqlValue("Napa"), SqlValue(), SqlValue("Paracetamol"),
                                    SqlValue(), SqlValue("Tablet"), SqlValue("Square"), SqlValue(qint64(250)),
                                    SqlValue(qint64(250)), SqlValue(qint64(1)), SqlValue("tablet"), SqlValue("B"),
                                    SqlValue(qint64(1)), SqlValue(qint64(1)), SqlValue("A"),
                                    SqlValue(catalogServer.origin() + QStringLiteral("/api/catalog/image/img/a.webp")),
                                    SqlValue("active"), SqlValue(qint64(1)), SqlValue("2025-03-01T10:00:00.000Z")};
  for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(a.at(i), expected[i]) << "column " << i;
  const SqlRow b =
      *db().queryOne(QStringLiteral("SELECT sku, manufacturer, mrp_minor, status FROM products WHERE id = 'cat_b'"));
  EXPECT_EQ(b.at(0), SqlValue("cat_b")) << "no DAR number: the id is the SKU";
  EXPECT_EQ(b.at(1), SqlValue("mfr_unknown")) << "an unknown maker keeps its id";
  // No price was sent, and the column gets 0 rather than null.
  EXPECT_EQ(b.at(2), SqlValue(qint64(0)));
  EXPECT_EQ(b.at(3), SqlValue("archived"));

  EXPECT_EQ(meta(kCatalogSyncedVersionKey), QStringLiteral("7"));
  // The count is of the rows stored, 2, not the 99 the health answer announces. The test on
  // current catalogues depends on it, because emptying the table must make the catalogue stale.
  EXPECT_EQ(meta(kCatalogSyncedRowCountKey), QStringLiteral("2"));
  EXPECT_EQ(meta(kCatalogSyncedRevisionKey), QStringLiteral("2"));
  EXPECT_EQ(meta(kCatalogLastSyncAtKey), isoUtcNow(clock));
  // A finished run removes its checkpoint; if the keys stayed, a later download could start in the
  // middle of the dump.
  EXPECT_EQ(count("SELECT COUNT(*) FROM sync_meta WHERE key LIKE 'catalog_bootstrap_%'"), 0);
  EXPECT_TRUE(triggersArmed());
  // This special insert adds no row: it makes SQLite check the full-text index and fail if it is
  // damaged. The search after it shows that the rebuilt index also finds the new rows, of which
  // one has this generic name.
  EXPECT_NO_THROW(db().execute(QStringLiteral("INSERT INTO products_fts(products_fts) VALUES('integrity-check')")));
  EXPECT_EQ(count("SELECT COUNT(*) FROM products_fts WHERE products_fts MATCH 'paracetamol'"), 1);
  EXPECT_EQ(statuses.first(), CatalogBootstrapStatus::running(0));
  EXPECT_EQ(statuses.last(), CatalogBootstrapStatus::done());
  EXPECT_EQ(server.requestsTo("GET", "/api/catalog/manufacturers").size(), 2);
  EXPECT_TRUE(reports.isEmpty());
}

// Each step breaks one condition of being current and leaves the others intact. The request counts
// are cumulative, so every full download adds three: 3, still 3, then 6, 9 and 12.
TEST_F(CatalogBootstrapTest, ACurrentCatalogIsKeptUntilItsVersionRevisionOrRowsChange) {
  EXPECT_EQ(awaitTask(service()->sync()), 6);
  ASSERT_EQ(dumpRequests(), 3);

  EXPECT_EQ(awaitTask(service()->sync()), 0);
  EXPECT_EQ(dumpRequests(), 3) << "the same version downloads nothing";
  EXPECT_EQ(statuses.last(), CatalogBootstrapStatus::done());

  // A finished run stores revision 2, as the mapping test shows, so 1 stands for rows written by
  // an older mapping while the version still matches.
  db().execute(QStringLiteral("UPDATE sync_meta SET value = '1' WHERE key = ?"),
               QString::fromLatin1(kCatalogSyncedRevisionKey));
  EXPECT_EQ(awaitTask(service()->sync()), 6);
  EXPECT_EQ(dumpRequests(), 6) << "an older projection downloads again";

  // Signing out clears the mirror but keeps the keys: the rows are gone, so the catalogue is not current.
  db().execute(QStringLiteral("DELETE FROM products"));
  EXPECT_EQ(awaitTask(service()->sync()), 6);
  EXPECT_EQ(dumpRequests(), 9);
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE is_catalog_ref = 1"), 6);

  serveHealth(8);
  EXPECT_EQ(awaitTask(service()->sync()), 6);
  EXPECT_EQ(dumpRequests(), 12) << "a new version downloads everything";
}

// Pages hold `cat_10` and `cat_11`, `cat_20` and `cat_21`, `cat_30` and `cat_31`. The first two
// are stored, then each request for "c3" is reset until the run gives up with 4 rows. The second
// run finds the server up and needs just the last page.
TEST_F(CatalogBootstrapTest, ADroppedServerIsRetriedWithBackOffThenTheNextRunResumesAtTheCheckpoint) {
  bool down = true;
  server.route("GET", "/api/catalog/full", [&down](const LoopbackHttpRequest &request) {
    const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
    if (cursor == QLatin1String("c3") && down) return LoopbackHttpResponse::connectionReset();
    const int page = cursor.isEmpty() ? 1 : cursor.mid(1).toInt();
    Json data = {{"items", {dumpProduct(page * 10), dumpProduct(page * 10 + 1)}}};
    if (page < 3) data.update(Json{{"has_more", true}, {"next_cursor", "c" + std::to_string(page + 1)}});
    return okData(data);
  });
  EXPECT_EQ(awaitTask(service()->sync()), 4);
  // The wait doubles from 5 seconds and is capped: after 40 it would be 80, but 60 is used. Five
  // waits lie between six attempts.
  EXPECT_EQ(waits, (std::vector<qint64>{5, 10, 20, 40, 60})) << "the sixth failure in a row ends the run";
  EXPECT_EQ(statuses.last().kind, Kind::failed);
  EXPECT_TRUE(statuses.last().message.startsWith(QStringLiteral("catalog fetch failed after 4 rows: ")));
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].startsWith(QStringLiteral("catalog bootstrap failed [fetch]: catalog fetch failed after 4 rows (page 2): ")));
  EXPECT_EQ(meta(kCatalogBootstrapCursorKey), QStringLiteral("c3"));
  // The anchor is the last id of the last stored page. It ties the cursor to rows that are really
  // in the table, and a resume is refused if that row has gone.
  EXPECT_EQ(meta(kCatalogBootstrapAnchorKey), QStringLiteral("cat_21"));
  EXPECT_TRUE(triggersArmed()) << "the index comes back after a failed run";

  down = false;
  const int before = dumpRequests();
  // The result counts the whole catalogue, the 4 rows from before plus the 2 fetched now, and the
  // synced row count agrees with it.
  EXPECT_EQ(awaitTask(service()->sync()), 6);
  const QList<LoopbackHttpRequest> dump = server.requestsTo("GET", "/api/catalog/full");
  ASSERT_EQ(dump.size(), before + 1);
  EXPECT_EQ(dump.last().query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("c3"));
  EXPECT_EQ(meta(kCatalogSyncedRowCountKey), QStringLiteral("6"));
}

// A checkpoint counts if its anchor row exists, it claims no more rows than the table has, and it
// was made for the version now on offer. Each of the first three cases breaks one of these; the
// last breaks none and is the one expected to ask for "c3" first.
TEST_F(CatalogBootstrapTest, AStaleCheckpointIsIgnored) {
  // Writes the five checkpoint keys as an interrupted run would leave them. The revision is fixed
  // at the current one, so it cannot be the reason a case is refused.
  const auto checkpoint = [this](const char *anchor, const char *rows, const char *version) {
    for (const auto &[key, value] : std::vector<std::pair<const char *, const char *>>{
             {kCatalogBootstrapCursorKey, "c3"}, {kCatalogBootstrapAnchorKey, anchor}, {kCatalogBootstrapRowsKey, rows},
             {kCatalogBootstrapVersionKey, version}, {kCatalogBootstrapRevisionKey, "2"}}) {
      db().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta (key, value) VALUES (?, ?)"),
                   QString::fromLatin1(key), QString::fromLatin1(value));
    }
  };
  db().execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, updated_at) VALUES ('cat_4', 'x', 'x', 0, 0, 'now')"));
  struct Case {
    const char *name;
    const char *anchor;
    const char *rows;
    const char *version;
    const char *firstCursor;  // of the run's first dump request
  };
  const QList<Case> cases = {
      {"anchor missing", "cat_404", "1", "7", ""},
      {"more rows than the table", "cat_4", "50", "7", ""},
      {"another version", "cat_4", "1", "6", ""},
      {"valid", "cat_4", "1", "7", "c3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case ended in a finished run. Without this the catalogue would count as
    // current, no dump request would follow, and the lookup at index `before` would go past the
    // end of the list.
    db().execute(QStringLiteral("DELETE FROM sync_meta WHERE key LIKE 'catalog_synced_%'"));
    checkpoint(c.anchor, c.rows, c.version);
    const int before = dumpRequests();
    (void)awaitTask(service()->sync());
    EXPECT_EQ(server.requestsTo("GET", "/api/catalog/full").at(before).query.queryItemValue(QStringLiteral("cursor")),
              QString::fromLatin1(c.firstCursor));
  }
}

TEST_F(CatalogBootstrapTest, RateLimitsAreWaitedOutUpToTwentyInARow) {
  // Builds the 429 body with the retry hint in seconds under `details`, next to `error` and not
  // inside it. Without a value the hint is left out, which has its own expected wait.
  const auto limited = [](std::optional<double> wait) {
    Json details = Json::object();
    if (wait) details["retry_after_seconds"] = *wait;
    return LoopbackHttpResponse::json(
        429, Json{{"ok", false}, {"error", {{"code", "rate_limited"}, {"message", "slow down"}}}, {"details", details}});
  };
  // Queued responses are served before the route, so the run meets four refusals and then the
  // normal three pages.
  server.enqueue("GET", "/api/catalog/full", {limited(10), limited(200), limited(std::nullopt), limited(0)});
  EXPECT_EQ(awaitTask(service()->sync()), 6);
  // A hint of 10 seconds is waited out with one more added, giving 11. A hint of 200 is cut to 90,
  // and a missing or zero hint becomes 30, so a zero does not turn into an immediate retry.
  EXPECT_EQ(waits, (std::vector<qint64>{11, 90, 30, 30}));

  // Forgetting the synced version makes the next run download again; the rows left in the table
  // alone do not make the catalogue current.
  db().execute(QStringLiteral("DELETE FROM sync_meta"));
  waits.clear();
  QList<LoopbackHttpResponse> many;
  for (int i = 0; i < 21; ++i) many.append(limited(1));
  server.enqueue("GET", "/api/catalog/full", many);
  EXPECT_EQ(awaitTask(service()->sync()), 0);
  EXPECT_EQ(waits.size(), 20u) << "twenty are retried, the twenty-first ends the run";
  EXPECT_EQ(statuses.last().kind, CatalogBootstrapStatus::Kind::failed);
  EXPECT_EQ(statuses.last().message, QStringLiteral("catalog fetch rate-limited after 0 rows: slow down"));
  EXPECT_TRUE(reports.last().contains(QStringLiteral("[rate_limited]: catalog bulk budget still exhausted after 21 consecutive 429s")));

  // A page in between starts the count again.
  db().execute(QStringLiteral("DELETE FROM sync_meta"));
  waits.clear();
  QList<LoopbackHttpResponse> split;
  for (int i = 0; i < 15; ++i) split.append(limited(1));
  // The page points straight to "c3", so the run skips page 2: one product here and two from the
  // route's page 3 make the 3 rows. Thirty refusals in total are survived because no more than 15
  // come in a row.
  split.append(okData(Json{{"items", {dumpProduct(1)}}, {"has_more", true}, {"next_cursor", "c3"}}));
  for (int i = 0; i < 15; ++i) split.append(limited(1));
  server.enqueue("GET", "/api/catalog/full", split);
  EXPECT_EQ(awaitTask(service()->sync()), 3);
  EXPECT_EQ(waits.size(), 30u);
}

// The route names a next page every time, with one new product on each, so nothing but the page
// bound can stop the run. Page 501 is stored and its next cursor saved before the bound is
// applied, hence 501 rows and a checkpoint at "p502".
TEST_F(CatalogBootstrapTest, TheFiveHundredAndFirstPageIsCheckpointedThenTheRunAborts) {
  server.route("GET", "/api/catalog/full", [](const LoopbackHttpRequest &request) {
    const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
    const int page = cursor.isEmpty() ? 1 : cursor.mid(1).toInt();
    return okData(Json{{"items", {dumpProduct(page)}}, {"has_more", true}, {"next_cursor", "p" + std::to_string(page + 1)}});
  });
  EXPECT_EQ(awaitTask(service()->sync()), 501);
  EXPECT_EQ(dumpRequests(), 501);
  EXPECT_EQ(meta(kCatalogBootstrapCursorKey), QStringLiteral("p502"));
  EXPECT_EQ(meta(kCatalogBootstrapRowsKey), QStringLiteral("501"));
  EXPECT_EQ(statuses.last().kind, CatalogBootstrapStatus::Kind::failed);
  EXPECT_EQ(statuses.last().message, QStringLiteral("paginated > 500 pages — aborting"));
  EXPECT_TRUE(reports.last().contains(QStringLiteral("[runaway_pagination]: paginated > 500 pages after 501 rows")));
  // The run is not recorded as complete, so the next sync does not take this partial catalogue for
  // a current one.
  EXPECT_FALSE(meta(kCatalogSyncedVersionKey));
}

// Two exceptions from different places, a refused insert while writing and a wait that throws,
// both have to pass through the step that restores the index triggers. Otherwise later product
// changes would no longer reach the search index.
TEST_F(CatalogBootstrapTest, TheIndexComesBackAfterAnExceptionAndAfterTheRunLosesItsTimers) {
  // The database itself refuses one row. `cat_3` opens page 2, so the failure comes after page 1
  // has been received. An exception gives a result of 0, unlike a fetch failure, which returns the
  // rows stored so far.
  db().exec(QStringLiteral("CREATE TRIGGER refuse_cat_3 BEFORE INSERT ON products WHEN NEW.id = 'cat_3' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
  EXPECT_EQ(awaitTask(service()->sync()), 0);
  EXPECT_EQ(statuses.last().kind, Kind::failed);
  EXPECT_TRUE(statuses.last().message.startsWith(QStringLiteral("unexpected: "))) << statuses.last().message.toStdString();
  EXPECT_TRUE(statuses.last().message.contains(QStringLiteral("disk full")));
  EXPECT_TRUE(reports.last().startsWith(QStringLiteral("catalog bootstrap failed [unexpected]: ")));
  EXPECT_TRUE(triggersArmed());
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE id = 'cat_3'"), 0) << "the failed chunk was rolled back";

  db().exec(QStringLiteral("DROP TRIGGER refuse_cat_3;"));
  // One refusal is enough to make the run ask for a wait, and that wait now throws.
  server.enqueue("GET", "/api/catalog/full", errorCode(429, "rate_limited"));
  failWaits = true;
  EXPECT_EQ(awaitTask(service()->sync()), 0);
  EXPECT_TRUE(statuses.last().message.contains(QStringLiteral("timer service gone")));
  EXPECT_TRUE(triggersArmed());
}

TEST_F(CatalogBootstrapTest, FailuresBeforeTheDownloadAndTheirReports) {
  // A client without an API client stands for a signed-out user. The run ends idle, not failed,
  // and does not even ask for the health of the catalogue.
  auto signedOut = std::make_shared<CatalogBootstrapService>(
      std::make_shared<CatalogClient>(catalogServer.origin(), nullptr, timers, clock), database,
      [this](const CatalogBootstrapStatus &s) { statuses.append(s); });
  EXPECT_EQ(awaitTask(signedOut->sync()), 0);
  EXPECT_EQ(statuses.last(), CatalogBootstrapStatus::idle());
  EXPECT_EQ(catalogServer.requestCount(), 0);

  catalogServer.route("GET", "/api/health", LoopbackHttpResponse::text(503, "down"));
  // The same service is kept for the three failing runs, because what is checked is how often
  // their equal reports are sent. Each run still publishes its failure; only the report is held
  // back.
  const auto shared = service();
  EXPECT_EQ(awaitTask(shared->sync()), 0);
  EXPECT_EQ(statuses.last().kind, CatalogBootstrapStatus::Kind::failed);
  EXPECT_EQ(statuses.last().message, QStringLiteral("health check failed: HTTP 503"));
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].startsWith(QStringLiteral("catalog bootstrap failed [health]: health check failed: HTTP 503\n")));
  (void)awaitTask(shared->sync());
  EXPECT_EQ(reports.size(), 1) << "the same kind within a minute is reported once";
  // The clock is the fixture's own, so the minute passes at once; 61 seconds is just beyond it.
  clock.advance(std::chrono::seconds(61));
  (void)awaitTask(shared->sync());
  EXPECT_EQ(reports.size(), 2);
  EXPECT_EQ(dumpRequests(), 0);
  EXPECT_TRUE(triggersArmed()) << "nothing was dropped before the download";

  serveHealth(7);
  server.route("GET", "/api/catalog/full", errorCode(503, "tenant_suspended", "Suspended"));
  reports.clear();
  EXPECT_EQ(awaitTask(service()->sync()), 0);
  EXPECT_EQ(statuses.last().kind, CatalogBootstrapStatus::Kind::failed);
  EXPECT_EQ(statuses.last().message, QStringLiteral("catalog fetch failed after 0 rows: Suspended"));
  EXPECT_TRUE(reports.isEmpty()) << "a coded service state is not reported";

  // In the background, six network failures end the run without a report.
  server.route("GET", "/api/catalog/full", LoopbackHttpResponse::connectionReset());
  // The same kind of network failure did produce a report in the back-off test, where the app was
  // in the foreground. Here the paused state alone makes the difference, and the status still says
  // failed.
  EXPECT_EQ(awaitTask(service([] { return std::optional<AppLifecycleState>(AppLifecycleState::paused); })->sync()), 0);
  EXPECT_EQ(statuses.last().kind, Kind::failed);
  EXPECT_TRUE(reports.isEmpty());
}

// Both runs are started before either is awaited, so they overlap on one database. One health
// request and three dump pages for two services show that the second took part in the first's run
// instead of downloading again. The failed manufacturers request does not stop the run.
TEST_F(CatalogBootstrapTest, AManufacturersFailureKeepsIdsAndASecondServiceJoinsTheRun) {
  server.route("GET", "/api/catalog/manufacturers", LoopbackHttpResponse::text(500, "down"));
  auto first = service();
  auto second = service();
  Running<qint64> a = startTask(first->sync());
  Running<qint64> b = startTask(second->sync());
  ASSERT_TRUE(processEventsUntil([&] { return a.done() && b.done(); }));
  EXPECT_EQ(a.value(), 6);
  EXPECT_EQ(b.value(), 6) << "the retry joined the trigger's run";
  EXPECT_EQ(catalogServer.requestCount(), 1);
  EXPECT_EQ(dumpRequests(), 3);
  // `cat_1` has the maker that would read "Square" had the names been loaded; its id is kept
  // instead.
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT manufacturer FROM products WHERE id = 'cat_1'"))->at(0),
            SqlValue("mfr_sq"));
}

// The sign-in trigger with the default waits on the container's timers, and its vertical rule.
const Provider<std::shared_ptr<Ref>> bootstrapTestRefProvider{
    QStringLiteral("bootstrapTestRefProvider"), [](Ref &ref) { return std::make_shared<Ref>(ref); }};

TEST_F(CatalogBootstrapTest, TheTriggerRunsForPharmaciesAndPublishesToTheStatusProvider) {
  // The order matters, because dumpRequests() counts over the whole test: the vertical that must
  // not download goes first and is checked against 0, then the pharmacy one against 3.
  for (const BusinessVertical vertical : {BusinessVertical::gadget, BusinessVertical::virarozi}) {
    ProviderContainer container({overrideWithValue(appDatabaseProvider, database),
                                 overrideWithValue(catalogClientProvider, catalog),
                                 overrideWithValue(businessTypeProvider, vertical),
                                 overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
                                 overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))});
    // Awaiting the trigger does not wait for the download, so the test follows the status provider
    // until it says done.
    awaitTask(triggerCatalogBootstrap(*container.read(bootstrapTestRefProvider)));
    const bool pharmacy = vertical == BusinessVertical::virarozi;
    ASSERT_TRUE(processEventsUntil([&] {
      // The default waits are timers of the fake factory and fire only when it is advanced.
      // Advancing by zero releases those already due without moving time.
      if (pharmacy && timers.pendingTimerCount() > 0) timers.advance(std::chrono::microseconds(0));
      return !pharmacy || container.read(bootstrapStatusProvider).kind == Kind::done;
    }));
    EXPECT_EQ(dumpRequests(), pharmacy ? 3 : 0);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE is_catalog_ref = 1"), 6);
}

}  // namespace tavro::catalog_bootstrap_test

namespace tavro::catalog_bootstrap_test {

// A run can outlive the container that started it (a sign-in's session ending, the program closing): what
// its health check brings once the container is gone is neither reported nor downloaded and written.
TEST_F(CatalogBootstrapTest, ARunWhoseContainerClosedReportsAndWritesNothingMore) {
  struct Case {
    const char *name;
    LoopbackHttpResponse health;
  };
  const Case cases[] = {{"a failed health check", errorCode(503, "maintenance", "Down")},
                        {"a catalogue to download", okData(Json{{"latest_version", 7}, {"total_products", 99}})}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The gate holds back the health answer, so the container can be closed at a known point:
    // after the request was sent and before its answer arrives.
    const std::shared_ptr<test::LoopbackHttpGate> gate = test::LoopbackHttpGate::create();
    catalogServer.route("GET", "/api/health", LoopbackHttpResponse(c.health).heldBy(gate));
    // The server's count runs on over both cases, so the wait below is for one request more than
    // before.
    const int healthChecks = catalogServer.requestCount();
    {
      ProviderContainer container({overrideWithValue(appDatabaseProvider, database),
                                   overrideWithValue(catalogClientProvider, catalog),
                                   overrideWithValue(businessTypeProvider, BusinessVertical::virarozi),
                                   overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
                                   overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))});
      awaitTask(triggerCatalogBootstrap(*container.read(bootstrapTestRefProvider)));
      // Closing the container before the request has arrived would test a run that had not started
      // its health check, so the scope is not left until the server has seen it.
      ASSERT_TRUE(catalogServer.waitForRequests(healthChecks + 1));
    }
    gate->release();
    // Another sync on the same database joins the run still waiting for its answer, and so sees it end.
    EXPECT_EQ(awaitTask(service()->sync()), 0);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('\n')).toStdString();
    // The second case offers version 7 to an empty table, which would normally mean three pages
    // and six rows; zero shows the run stopped at the answer.
    EXPECT_EQ(dumpRequests(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM products"), 0);
  }
}

// The failure comes before there is a service to run. The trigger's task still completes without
// throwing, so what went wrong can be seen in the status and the single report.
TEST_F(CatalogBootstrapTest, ATriggerThatCannotStartIsReportedAndPublished) {
  ProviderContainer container({overrideWith(appDatabaseProvider,
                                            [](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
                                              throw std::runtime_error("no disk");
                                              // Not reached, but it makes the lambda a coroutine.
                                              // The exception is then held in the task and appears
                                              // when the database is awaited.
                                              co_return std::shared_ptr<AppDatabase>();
                                            }),
                               overrideWithValue(businessTypeProvider, BusinessVertical::virarozi)});
  awaitTask(triggerCatalogBootstrap(*container.read(bootstrapTestRefProvider)));
  EXPECT_EQ(container.read(bootstrapStatusProvider).kind, Kind::failed);
  EXPECT_TRUE(container.read(bootstrapStatusProvider).message.startsWith(QStringLiteral("trigger failed: ")));
  EXPECT_TRUE(container.read(bootstrapStatusProvider).message.contains(QStringLiteral("no disk")));
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].startsWith(QStringLiteral("catalog bootstrap failed [trigger]: ")));
}

}  // namespace tavro::catalog_bootstrap_test
