// The data export over the loopback server: the manifest read into entities, the CSV download with its
// refusals and transport failures, the bearer token kept to the API's own origin, and the page driven as an
// owner would (the list, its states, one export at a time, the save dialog's three answers).
#include "tavrolinde_mobile/src/screens/settings/data_export_screen_p.h"
#include "tavrolinde_mobile/src/state/data_export.h"
#include "tests/support/endless_body_server.h"
#include "tests/tavrolinde_mobile/screens/settings/data_privacy_fixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

using test::LoopbackHttpGate;
using test::LoopbackHttpServer;

// The controller tests queue or route replies on the rig's loopback server, then call download(),
// which takes the controller out of the rig's container and waits for its task. The page tests go
// through ExportPageRig, which routes a manifest before the page opens and then clicks tiles by
// widget name. Replies given to enqueue are used up in order, while a route keeps answering, so
// both must be in place before the request they answer. A gate on a reply keeps a request in
// flight while the page is inspected. Outcomes are read from the requests the server recorded, the
// names the save dialog was offered and the snack bar text.
Json entity(const char *key, const Json &rows, const std::string &url) { return Json{{"entity", key}, {"row_count", rows}, {"download_url", url}}; }

// The note has to be a string: the parser throws on a number there, even when the list of entities
// is empty.
LoopbackHttpResponse manifestOf(const Json &entities) { return okData(Json{{"entities", entities}, {"note", "CSV, UTF-8"}}); }

// Runs one export without a page. The row count of 3 is a filler that no assertion looks at; the
// key and the URL are what the tests vary. The local shared pointer keeps the controller alive
// until the awaited task has finished.
DataExportResult download(DataPrivacyRig &rig, const QString &key, const QString &url) {
  const std::shared_ptr<DataExportController> controller = rig.fixture.container.read(dataExportControllerProvider);
  return test::awaitTask(controller->downloadCsv(ExportEntity{key, 3, url}));
}

TEST(DataExportState, EntitiesReadTheirCountsLooselyAndSkipWhatIsNotAnObject) {
  // Six elements go in and four come out: the number 42 and the string "sales" are not objects and
  // are dropped, while the object with no count or URL stays.
  const ExportManifest manifest = parseExportManifest(Json{
      {"entities", Json::array({entity("a", "12", "/a.csv"), entity("b", 12.9, "/b.csv"), entity("c", "x", "/c.csv"), 42,
                                Json{{"entity", "d"}}, "sales"})}});
  ASSERT_EQ(manifest.entities.size(), 4);
  // The string "12" is read as a number, 12.9 is cut to 12 rather than rounded to 13, and both the
  // unreadable "x" and the missing count become 0.
  const qint64 counts[] = {12, 12, 0, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(manifest.entities.at(i).rowCount, counts[i]) << i;
  EXPECT_EQ(manifest.entities.at(3), (ExportEntity{QStringLiteral("d"), 0, QString()}));
  // An object where the array belongs, or no entities at all, reads as an empty manifest and does
  // not throw.
  EXPECT_TRUE(parseExportManifest(Json{{"entities", Json{{"sales", 1}}}}).entities.isEmpty());
  EXPECT_TRUE(parseExportManifest(Json::object()).entities.isEmpty());
  // Leniency stops at the key and the note: a value of the wrong kind in either one throws, unlike
  // a bad row count.
  EXPECT_THROW(parseExportManifest(Json{{"entities", Json::array({Json{{"entity", 7}}})}}), std::exception);
  EXPECT_THROW(parseExportManifest(Json{{"note", 3}, {"entities", Json::array()}}), std::exception);
}

TEST(DataExportState, TheManifestLoadsFromTheServerAndAnApiErrorIsItsErrorState) {
  DataPrivacyRig rig;
  // The first load takes the manifest and the load after the invalidation takes the 403, so the
  // order of the two replies matters.
  rig.fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/exports/data/manifest"),
                             {manifestOf(Json::array({entity("sales", 5, "/dl/sales.csv")})), errorCode(403, "forbidden")});
  // Held to the end of the test, so the provider has a listener through both loads.
  ProviderSubscription keep = rig.fixture.container.listen(exportManifestProvider, [](const auto &, const auto &) {});
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return !rig.fixture.container.read(exportManifestProvider).isLoading(); }));
  const AsyncValue<std::optional<ExportManifest>> loaded = rig.fixture.container.read(exportManifestProvider);
  // The value is itself an optional, so a finished load and a manifest being present are two
  // separate conditions.
  ASSERT_TRUE(loaded.hasValue() && loaded.value().has_value());
  EXPECT_EQ(loaded.value()->entities, (QList<ExportEntity>{ExportEntity{QStringLiteral("sales"), 5, QStringLiteral("/dl/sales.csv")}}));
  rig.fixture.container.invalidate(exportManifestProvider);
  // The first load ended in a value, so an error here can come only from the reload that the
  // invalidation caused.
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.container.read(exportManifestProvider).hasError(); }));
  // The state carries its error as an exception pointer, which has to be rethrown before its type
  // can be checked.
  EXPECT_THROW(std::rethrow_exception(rig.fixture.container.read(exportManifestProvider).error()), ExportManifestLoadException);
}

TEST(DataExportState, ErrorBodiesAreDecodedIntoTheServersRefusal) {
  struct Case {
    const char *name;
    LoopbackHttpResponse response;
    DataExportError expected;
  };
  // The code and the message fall back separately. A missing message becomes "Export failed (HTTP
  // n)" and a missing code becomes "http_n". The bare string "export_busy" with status 409
  // therefore keeps its code but is worded "Export failed (HTTP 409)", while HTML, an empty body
  // and a JSON array lose both. Whitespace before the JSON must not stop it from being decoded.
  const Case cases[] = {
      {"error object", LoopbackHttpResponse::json(404, Json{{"error", {{"code", "gone"}, {"message", "Gone"}}}}),
       DataExportError::rejected(QStringLiteral("Gone"), QStringLiteral("gone"))},
      {"html", LoopbackHttpResponse::text(500, "<html><body>Internal error</body></html>", "text/html"),
       DataExportError::rejected(QStringLiteral("Export failed (HTTP 500)"), QStringLiteral("http_500"))},
      {"bare code", LoopbackHttpResponse::json(409, Json{{"error", "export_busy"}}),
       DataExportError::rejected(QStringLiteral("Export failed (HTTP 409)"), QStringLiteral("export_busy"))},
      {"leading space", LoopbackHttpResponse::json(429, QByteArray(" \n{\"error\":{\"code\":\"slow_down\",\"message\":\"Slow down\"}}")),
       DataExportError::rejected(QStringLiteral("Slow down"), QStringLiteral("slow_down"))},
      {"empty", LoopbackHttpResponse::empty(502), DataExportError::rejected(QStringLiteral("Export failed (HTTP 502)"), QStringLiteral("http_502"))},
      {"array", LoopbackHttpResponse::json(400, QByteArray("[1,2]")),
       DataExportError::rejected(QStringLiteral("Export failed (HTTP 400)"), QStringLiteral("http_400"))},
  };
  DataPrivacyRig rig;
  for (const Case &c : cases) {
    // One reply is queued for one download, so each case starts with the queue used up and the
    // same path can serve them all.
    rig.fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/dl/sales.csv"), c.response);
    const DataExportResult result = download(rig, QStringLiteral("sales"), QStringLiteral("/dl/sales.csv"));
    ASSERT_TRUE(result.isErr()) << c.name;
    EXPECT_EQ(result.error(), c.expected) << c.name << ": " << result.error().message().toStdString();
    EXPECT_EQ(result.error().typeName(), QStringLiteral("DataExportRejected")) << c.name;
  }
  // A code of the wrong kind is no refusal the page can word.
  rig.fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/dl/sales.csv"), LoopbackHttpResponse::json(400, Json{{"error", {{"code", 5}}}}));
  const DataExportResult odd = download(rig, QStringLiteral("sales"), QStringLiteral("/dl/sales.csv"));
  ASSERT_TRUE(odd.isErr());
  // The kind is offline although the server did answer with a 400. Just the start of the message
  // is pinned.
  EXPECT_EQ(odd.error().kind(), DataExportErrorKind::offline);
  EXPECT_TRUE(odd.error().message().startsWith(QStringLiteral("Download failed: "))) << odd.error().message().toStdString();
}

TEST(DataExportState, ASuccessKeepsTheBytesExactlyAndNamesTheFileAfterTheKey) {
  DataPrivacyRig rig;
  // The bytes are chosen to break any handling as text: CRLF line ends, a comma inside quotes,
  // Bengali in UTF-8, a zero byte and two bytes that are not valid UTF-8. The zero is appended as
  // its own QByteArray because building one from a plain literal stops at the first zero.
  const QByteArray csv = QByteArray("id,name,total_minor\r\n1,\"প্যারাসিটামল, ৫০০\",12500\r\n") + QByteArray(1, '\0') + QByteArray("\xff\xfe");
  rig.fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/dl/settlements.csv"), LoopbackHttpResponse::text(200, csv, "text/csv"));
  const DataExportResult ok = download(rig, QStringLiteral("customer_settlements"), QStringLiteral("/dl/settlements.csv"));
  ASSERT_TRUE(ok.isOk());
  EXPECT_EQ(ok.value().bytes, csv);
  // The key and the URL differ on purpose: "customer_settlements.csv" comes from the key, where
  // the URL would have given "settlements.csv".
  EXPECT_EQ(ok.value().fileName, QStringLiteral("customer_settlements.csv"));

  // A 200 with no bytes is a valid empty file. The 204 further down, which has no body by
  // definition, is an error instead.
  rig.fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/dl/settlements.csv"), LoopbackHttpResponse::text(200, QByteArray(), "text/csv"));
  const DataExportResult empty = download(rig, QStringLiteral("expenses"), QStringLiteral("/dl/settlements.csv"));
  ASSERT_TRUE(empty.isOk());
  EXPECT_TRUE(empty.value().bytes.isEmpty());
  EXPECT_EQ(empty.value().fileName, QStringLiteral("expenses.csv"));

  rig.fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/dl/settlements.csv"), LoopbackHttpResponse::empty(204));
  const DataExportResult none = download(rig, QStringLiteral("expenses"), QStringLiteral("/dl/settlements.csv"));
  ASSERT_TRUE(none.isErr());
  EXPECT_EQ(none.error(), DataExportError::offline(QStringLiteral("Empty response body")));
}

TEST(DataExportState, NoServerOrNoWorkspaceIsAnErrorNotAThrow) {
  DataPrivacyRig rig;
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  // The port has to be read before the close, since a server that is not listening reports port 0.
  const quint16 port = closed.serverPort();
  closed.close();  // nothing listens there now: the connection is refused
  const DataExportResult refused = download(rig, QStringLiteral("sales"), QStringLiteral("http://127.0.0.1:%1/sales.csv").arg(port));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().kind(), DataExportErrorKind::offline);
  EXPECT_FALSE(refused.error().message().isEmpty());
  // A refused connection and a 204 are both of the offline kind, so the message is what tells them
  // apart.
  EXPECT_NE(refused.error().message(), QStringLiteral("Empty response body"));

  SettingsSetup setup;
  // Without a client the rig's constructor skips storing a token, and the download must answer
  // with its own error kind before any URL matters.
  setup.client = false;
  DataPrivacyRig alone(setup);
  const DataExportResult noWorkspace = download(alone, QStringLiteral("sales"), QStringLiteral("/dl/sales.csv"));
  ASSERT_TRUE(noWorkspace.isErr());
  EXPECT_EQ(noWorkspace.error(), DataExportError::noWorkspace());
  EXPECT_EQ(noWorkspace.error().message(), QStringLiteral("No active workspace"));
}

// A table over the download's cap fails as too large, whether the server declares its length or streams
// without one, and the page says so in both languages instead of blaming the network. The cap is the one
// the program gives the download (1 MiB here instead of 512 MiB); a body of exactly the cap is kept whole.
TEST(DataExportState, ADownloadOverItsCapFailsAsTooLargeInsteadOfFillingMemory) {
  constexpr qint64 cap = 1024 * 1024;
  SettingsSetup setup;
  // The setup is reused for the page rigs below, so this override has to be in it before the first
  // rig is built.
  setup.extra.push_back(overrideWithValue(dataExportCsvCapProvider, cap));
  DataPrivacyRig rig(setup);
  const QByteArray whole(cap, 'x');
  // The first body is 1,048,576 bytes, exactly the cap, and the second is one byte longer.
  // Together they pin the limit as inclusive.
  rig.fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/dl/sales.csv"),
                             {LoopbackHttpResponse::text(200, whole, "text/csv"), LoopbackHttpResponse::text(200, whole + "y", "text/csv")});
  const DataExportResult exact = download(rig, QStringLiteral("sales"), QStringLiteral("/dl/sales.csv"));
  ASSERT_TRUE(exact.isOk());
  EXPECT_EQ(exact.value().bytes.size(), cap);
  const DataExportResult over = download(rig, QStringLiteral("sales"), QStringLiteral("/dl/sales.csv"));
  ASSERT_TRUE(over.isErr());
  EXPECT_EQ(over.error(), DataExportError::tooLarge(cap));

  // No declared length: the body streams until the client stops taking it.
  test::EndlessBodyServer endless("text/csv", 64 * cap);
  ASSERT_TRUE(endless.isListening());
  const DataExportResult streamed = download(rig, QStringLiteral("sales"), endless.url(QStringLiteral("/sales.csv")).toString());
  ASSERT_TRUE(streamed.isErr());
  EXPECT_EQ(streamed.error().kind(), DataExportErrorKind::tooLarge);
  // The count may pass the cap, because bytes already handed to the socket count as sent even if
  // the client never reads them. The test therefore asks just that less than the full 64 MiB went
  // out.
  EXPECT_LT(endless.bytesSent(), 64 * cap) << "the download ends as it crosses the cap, not at the server's end";

  // The "1 MB" in both texts follows the overridden cap, so changing the cap in this test means
  // changing these strings too.
  const char *expected[][2] = {
      {"false", "This table is larger than one download can hold (1 MB). Nothing was saved; contact support for a full export."},
      {"true", "এই টেবিলটি একবারে ডাউনলোডের সীমা (1 MB) ছাড়িয়ে গেছে। কিছুই সংরক্ষণ হয়নি; সহায়তার সাথে যোগাযোগ করুন।"},
  };
  for (const auto &[bengali, text] : expected) {
    SCOPED_TRACE(bengali);
    // Copying the setup carries the lowered cap into the page's own program; without it the 1 MiB
    // and one byte would download normally.
    SettingsSetup pageSetup = setup;
    pageSetup.bengali = QLatin1String(bengali) == QLatin1String("true");
    DataPrivacyRig page(pageSetup);
    page.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/exports/data/manifest"),
                              okData(Json{{"entities", Json::array({entity("sales", 5021, "/dl/sales.csv")})}}));
    page.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/dl/sales.csv"), LoopbackHttpResponse::text(200, whole + "y", "text/csv"));
    page.open("/home/settings/data-export");
    ASSERT_TRUE(page.fixture.settleUntil([&] { return page.fixture.shown("export-entity-sales") != nullptr; }));
    page.fixture.click("export-entity-sales");
    // The snack bar is the sign that the export has ended, which makes the check for an untouched
    // save dialog meaningful.
    ASSERT_TRUE(page.fixture.settleUntil([&] { return !page.fixture.snack().isEmpty(); }));
    EXPECT_EQ(page.fixture.snack(), QString::fromUtf8(text));
    EXPECT_TRUE(page.dialogs->offeredNames.isEmpty()) << "nothing reaches the save dialog";
  }
}

TEST(DataExportState, TheBearerTokenGoesOnlyToTheApisOwnOrigin) {
  DataPrivacyRig rig;
  // A second loopback server has a port of its own, and a different port is enough to make another
  // origin even on the same host.
  LoopbackHttpServer elsewhere;
  elsewhere.route(QStringLiteral("GET"), QStringLiteral("/bucket/sales.csv"), LoopbackHttpResponse::text(200, "id\n1\n", "text/csv"));
  rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/dl/sales.csv"), LoopbackHttpResponse::text(200, "id\n2\n", "text/csv"));
  // Three forms of address are tried: a relative path, the same path with the API's origin written
  // out, and a URL on the other server. The first two must carry the token.
  ASSERT_TRUE(download(rig, QStringLiteral("sales"), QStringLiteral("/dl/sales.csv")).isOk());
  ASSERT_TRUE(download(rig, QStringLiteral("sales"), rig.fixture.server.origin() + QStringLiteral("/dl/sales.csv")).isOk());
  ASSERT_TRUE(download(rig, QStringLiteral("sales"), elsewhere.origin() + QStringLiteral("/bucket/sales.csv")).isOk());
  const QList<test::LoopbackHttpRequest> own = rig.fixture.requestsTo("GET", "/dl/sales.csv");
  ASSERT_EQ(own.size(), 2);
  for (const test::LoopbackHttpRequest &request : own) EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer jwt-data-privacy"));
  ASSERT_EQ(elsewhere.requestCount(), 1);
  // The header has to be absent altogether, not merely empty.
  EXPECT_FALSE(elsewhere.request(0).headers.contains("Authorization"));
}

// --- The page ---------------------------------------------------------------------------------------------

struct ExportPageRig : DataPrivacyRig {
  // The base is built first, so the server exists when the manifest is routed. The route stays for
  // the rig's lifetime and answers once any queued replies for the same path are used up, which
  // the retry test depends on.
  explicit ExportPageRig(SettingsSetup setup = {}, const Json &entities = defaultEntities()) : DataPrivacyRig(std::move(setup)) {
    fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/exports/data/manifest"), manifestOf(entities));
  }
  // Expenses has zero rows so that one tile is disabled, and the URL for stock_movements is not
  // named after its key.
  static Json defaultEntities() {
    return Json::array({entity("products", 1240, "/dl/products.csv"), entity("batches", 310, "/dl/batches.csv"),
                        entity("sales", 5021, "/dl/sales.csv"), entity("stock_movements", 88, "/dl/movements.csv"),
                        entity("expenses", 0, "/dl/expenses.csv")});
  }
  DataExportScreen *screen() { return fixture.shown<DataExportScreen>("data-export-screen"); }
  // A tile is found by the manifest's raw key behind a fixed prefix; the result is null when no
  // such tile is shown.
  DataExportEntityTile *tile(const char *key) { return fixture.shown<DataExportEntityTile>(QStringLiteral("export-entity-") + QString::fromLatin1(key)); }
  bool settledList() {
    return fixture.settleUntil([&] { return fixture.shown("data-export-list") != nullptr; });
  }
};

TEST(DataExportPage, OnlyAnOwnerOrAdminSeesTheList) {
  struct Case {
    const char *role;
    bool allowed;
  };
  // "Owner" with a capital is refused, so the role is compared with its case.
  for (const Case c : {Case{"manager", false}, Case{"cashier", false}, Case{"Owner", false}, Case{"admin", true}, Case{"owner", true}}) {
    SettingsSetup setup;
    SettingsUser user;
    user.role = QString::fromLatin1(c.role);
    // Every role gets the same broad permissions, the wildcard included, so a refusal can come
    // only from the role.
    user.permissions = QStringList{QStringLiteral("*"), QStringLiteral("settings.manage"), QStringLiteral("exports.read")};
    setup.user = user;
    ExportPageRig rig(setup);
    rig.open("/home/settings/data-export");
    ASSERT_NE(rig.screen(), nullptr) << c.role;
    if (c.allowed) {
      EXPECT_TRUE(rig.settledList()) << c.role;
      EXPECT_NE(rig.tile("sales"), nullptr) << c.role;
    } else {
      EXPECT_NE(rig.fixture.shown("data-export-not-allowed"), nullptr) << c.role;
      EXPECT_TRUE(rig.showsText(QStringLiteral("Not allowed"))) << c.role;
      // Waits a short while for a request that must not come. Checking at once could pass before a
      // late request arrived.
      EXPECT_FALSE(rig.fixture.settleUntil([&] { return !rig.fixture.requestsTo("GET", "/api/exports/data/manifest").isEmpty(); }, 60)) << c.role;
      EXPECT_TRUE(rig.fixture.requestsTo("GET", "/api/exports/data/manifest").isEmpty()) << c.role;
    }
  }
}

TEST(DataExportPage, LoadingShowsThreePlaceholdersAFailureOffersRetry) {
  ExportPageRig rig;
  auto gate = LoopbackHttpGate::create();
  LoopbackHttpResponse held = errorCode(503, "unavailable");
  held.gate = gate;
  // The three copies share one gate, so a single release lets them all go. They are answered ahead
  // of the routed manifest.
  rig.fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/exports/data/manifest"), {held, held, held});
  rig.open("/home/settings/data-export");
  EXPECT_EQ(rig.fixture.shownNamed(QStringLiteral("data-export-placeholder")).size(), 3);
  gate->release();
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.shown("data-export-error") != nullptr; }));
  EXPECT_TRUE(rig.showsText(QStringLiteral("Could not load")));
  // Counted after the error shows. The retry reaches the list with just one more request, so the
  // first load must already have used up all three 503 replies.
  const int before = rig.fixture.requestsTo("GET", "/api/exports/data/manifest").size();
  rig.fixture.click("data-export-retry");
  ASSERT_TRUE(rig.settledList());
  EXPECT_EQ(rig.fixture.requestsTo("GET", "/api/exports/data/manifest").size(), before + 1);
}

TEST(DataExportPage, AnEmptyManifestSaysNothingToExport) {
  // The empty array replaces the default manifest; a successful load without entities has a view
  // of its own, apart from the list and the error.
  ExportPageRig rig({}, Json::array());
  rig.open("/home/settings/data-export");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.shown("data-export-empty") != nullptr; }));
  EXPECT_TRUE(rig.showsText(QStringLiteral("Nothing to export")));
}

TEST(DataExportPage, TilesAreLabelledByVerticalAndAnEmptyTableIsInert) {
  for (const BusinessVertical vertical : {BusinessVertical::gadget, BusinessVertical::virarozi}) {
    SettingsSetup setup;
    setup.vertical = vertical;
    ExportPageRig rig(setup);
    rig.open("/home/settings/data-export");
    ASSERT_TRUE(rig.settledList());
    // The names come back without their prefix, and the pattern drops parts of a tile such as
    // "sales-rows", whose hyphen it does not allow. What is left must keep the manifest's order.
    EXPECT_EQ(rig.fixture.shownNames(QStringLiteral("export-entity-")).filter(QRegularExpression(QStringLiteral("^[a-z_]+$"))),
              (QStringList{"products", "batches", "sales", "stock_movements", "expenses"}));
    // Just the wording follows the vertical: the key "batches" is the same for both, but the
    // gadget shop reads "Stock lots".
    EXPECT_EQ(rig.text(QStringLiteral("export-entity-batches-label")),
              vertical == BusinessVertical::gadget ? QStringLiteral("Stock lots") : QStringLiteral("Batches"));
    // A key without a label of its own is shown as it came from the server.
    EXPECT_EQ(rig.text(QStringLiteral("export-entity-stock_movements-label")), QStringLiteral("stock_movements"));
    EXPECT_EQ(rig.text(QStringLiteral("export-entity-sales-rows")), QStringLiteral("5021 rows"));
    ASSERT_NE(rig.tile("expenses"), nullptr);
    // Zero rows is what disables this tile; sales, with 5021, stays enabled.
    EXPECT_FALSE(rig.tile("expenses")->isEnabled());
    EXPECT_TRUE(rig.tile("sales")->isEnabled());
    rig.fixture.click("export-entity-expenses");
    EXPECT_FALSE(rig.fixture.settleUntil([&] { return !rig.fixture.requestsTo("GET", "/dl/expenses.csv").isEmpty(); }, 60)) << "a disabled tile asked";
    EXPECT_TRUE(rig.fixture.requestsTo("GET", "/dl/expenses.csv").isEmpty());
  }
  SettingsSetup bengali;
  bengali.bengali = true;
  ExportPageRig rig(bengali);
  rig.open("/home/settings/data-export");
  ASSERT_TRUE(rig.settledList());
  EXPECT_EQ(rig.text(QStringLiteral("export-entity-sales-rows")), QStringLiteral("5021 সারি"));  // Western digits
}

TEST(DataExportPage, OneExportAtATimeThenTheFileGoesToTheSaveDialog) {
  ExportPageRig rig;
  auto gate = LoopbackHttpGate::create();
  LoopbackHttpResponse held = LoopbackHttpResponse::text(200, "id,total\n1,100\n", "text/csv");
  held.gate = gate;
  rig.fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/dl/sales.csv"), held);
  rig.open("/home/settings/data-export");
  ASSERT_TRUE(rig.settledList());
  rig.fixture.click("export-entity-sales");
  // Waiting for the request to reach the server guarantees that the download is in flight before
  // the tiles are inspected.
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.requestsTo("GET", "/dl/sales.csv").size() == 1; }));
  EXPECT_EQ(rig.fixture.shownNames(QStringLiteral("export-entity-")).filter(QStringLiteral("-spinner")), QStringList{"sales-spinner"});
  // The four tiles that have rows must all be locked, the running one included. Expenses is left
  // out because its zero rows disable it anyway.
  for (const char *key : {"products", "batches", "sales", "stock_movements"}) EXPECT_FALSE(rig.tile(key)->isEnabled()) << key;
  // A tap on another tile while one runs asks for nothing.
  QTest::mouseClick(rig.tile("products"), Qt::LeftButton);
  EXPECT_FALSE(rig.fixture.settleUntil([&] { return !rig.fixture.requestsTo("GET", "/dl/products.csv").isEmpty(); }, 40)) << "a tap while one runs asked";
  EXPECT_TRUE(rig.fixture.requestsTo("GET", "/dl/products.csv").isEmpty());
  gate->release();
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return !rig.dialogs->offeredNames.isEmpty(); }));
  // Gives a second offer time to appear, so that the exact list checked next is not read too
  // early.
  EXPECT_FALSE(rig.fixture.settleUntil([&] { return rig.dialogs->offeredNames.size() > 1; }, 40)) << "a second file offered";
  EXPECT_EQ(rig.dialogs->offeredNames, QStringList{"sales.csv"});
  EXPECT_EQ(rig.dialogs->lastOfferedSubject(), QStringLiteral("Tavrolinde data export — sales"));
  EXPECT_EQ(rig.saved(QStringLiteral("sales.csv")), QByteArray("id,total\n1,100\n"));
  // The lock has to lift after the save, and the spinner has to go with it.
  EXPECT_TRUE(rig.tile("products")->isEnabled());
  EXPECT_TRUE(rig.fixture.shownNames(QStringLiteral("export-entity-")).filter(QStringLiteral("-spinner")).isEmpty());
  // A saved file is silent: the snack bar speaks for a cancel or a failure.
  EXPECT_EQ(rig.fixture.snack(), QString());
}

TEST(DataExportPage, EachOutcomeHasItsMessage) {
  struct Case {
    const char *name;
    SaveAnswer answer;
    LoopbackHttpResponse response;
    QString message;
  };
  // Cancelling and failing to write happen after a good download, so those replies are 200 and the
  // dialog's answer decides. In the other three the download fails first, although the dialog
  // would save. A server message is shown word for word, while an undecodable 500 gets the
  // fallback with its status.
  const Case cases[] = {
      {"cancelled", SaveAnswer::cancel, LoopbackHttpResponse::text(200, "id\n", "text/csv"), QStringLiteral("Sharing cancelled")},
      {"write failed", SaveAnswer::unwritable, LoopbackHttpResponse::text(200, "id\n", "text/csv"),
       QStringLiteral("Share failed — try again")},
      {"offline", SaveAnswer::save, LoopbackHttpResponse::connectionReset(),
       QStringLiteral("You're offline — exporting your data needs an internet connection.")},
      {"refused", SaveAnswer::save, LoopbackHttpResponse::json(403, Json{{"error", {{"code", "export_forbidden"}, {"message", "Exports are paused for this shop"}}}}),
       QStringLiteral("Exports are paused for this shop")},
      {"server error", SaveAnswer::save, LoopbackHttpResponse::text(500, "<html/>", "text/html"), QStringLiteral("Export failed (HTTP 500)")},
  };
  for (const Case &c : cases) {
    ExportPageRig rig;
    // Set before the click, because the dialog takes its answer from this setting when the file is
    // offered.
    rig.answerSaves(c.answer);
    // A standing route gives the same reply again if the request is repeated, so a reset
    // connection cannot be followed by an unplanned answer.
    rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/dl/sales.csv"), c.response);
    rig.open("/home/settings/data-export");
    ASSERT_TRUE(rig.settledList()) << c.name;
    rig.fixture.click("export-entity-sales");
    ASSERT_TRUE(rig.fixture.settleUntil([&] { return !rig.fixture.snack().isEmpty(); })) << c.name;
    EXPECT_EQ(rig.fixture.snack(), c.message) << c.name;
    EXPECT_TRUE(rig.tile("sales")->isEnabled()) << c.name;  // the user may tap again
  }
}

TEST(DataExportPage, AServerKeyReachesTheDialogAsOneNameSegment) {
  ExportPageRig rig({}, Json::array({entity("../../x", 4, "/dl/x.csv")}));
  rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/dl/x.csv"), LoopbackHttpResponse::text(200, "a\n", "text/csv"));
  rig.open("/home/settings/data-export");
  ASSERT_TRUE(rig.settledList());
  // The widget name keeps the raw key with its slashes and dots; just the name offered to the
  // dialog has to be free of separators.
  rig.fixture.click("export-entity-../../x");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return !rig.dialogs->offeredNames.isEmpty(); }));
  const QString offered = rig.dialogs->offeredNames.first();
  EXPECT_FALSE(offered.contains(QLatin1Char('/')) || offered.contains(QLatin1Char('\\'))) << offered.toStdString();
  // The name is recorded before the file is sure to be on disk, so the content is waited for.
  EXPECT_TRUE(rig.fixture.settleUntil([&] { return rig.saved(offered) == QByteArray("a\n"); }));
  EXPECT_EQ(rig.saved(offered), QByteArray("a\n"));
  // Hidden files are listed too, since a name that begins with a dot would otherwise be missed on
  // Unix. Exactly one file may exist in the folder.
  EXPECT_TRUE(QDir(rig.saveFolder.path()).entryList(QDir::Files | QDir::Hidden) == QStringList{offered});
}

TEST(DataExportPage, LeavingDuringADownloadDropsItsResult) {
  ExportPageRig rig;
  auto gate = LoopbackHttpGate::create();
  LoopbackHttpResponse held = LoopbackHttpResponse::text(200, "id\n", "text/csv");
  held.gate = gate;
  rig.fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/dl/sales.csv"), held);
  rig.open("/home/settings/data-export");
  ASSERT_TRUE(rig.settledList());
  rig.fixture.click("export-entity-sales");
  // The page must be left while the request is open; popping earlier could mean that no download
  // had started.
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.requestsTo("GET", "/dl/sales.csv").size() == 1; }));
  rig.fixture.router().pop();
  // Widgets removed with deleteLater go away when their deferred delete event is handled, so those
  // events are delivered here by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.screen() == nullptr; }));
  ASSERT_EQ(rig.screen(), nullptr);
  // Released only once the screen is gone, so the reply arrives with no page to receive it.
  gate->release();
  // The wait is longer than in the other negative checks, as the reply still has to travel back
  // before a wrong dialog or notice could appear.
  EXPECT_FALSE(rig.fixture.settleUntil([&] { return !rig.dialogs->offeredNames.isEmpty() || !rig.fixture.snack().isEmpty(); }, 200)) << "the closed page went on";
  EXPECT_TRUE(rig.dialogs->offeredNames.isEmpty());
  EXPECT_EQ(rig.fixture.snack(), QString());
}

}  // namespace
}  // namespace tavro::settings_test
