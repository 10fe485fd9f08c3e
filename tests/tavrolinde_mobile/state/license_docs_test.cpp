// The licence documents' state: the type filter's reload, one bump reloading list, feed and an open detail
// once each, errors while signed in and the signed-out marks; the writes: nothing sent without a workspace, a
// kept write reloading the list and a refused one not, and a deletion carrying the manager's PIN only as its
// attestation hash.
#include "tavrolinde_mobile/src/state/license_docs.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QCryptographicHash>

namespace tavro::test::api_client_support {
namespace {

// Exercises the licence documents' providers and writes through containers whose client, clock and
// timers come from the fixture. A container built with a null client plays the signed-out device.
// Writes that the server accepts raise licenseDocsCacheBumpProvider, and the read providers load
// again when it changes, so the tests follow reloads through that counter and through the number
// of GETs per path. licenceDoc builds the reply body for one document, already three days past
// expiry and with a fractional expires_at.
Json licenceDoc(const char *id, const char *type) {
  return Json::object({{"id", id}, {"branch_id", "br-1"}, {"doc_type", type}, {"doc_number", "DL-1"}, {"expires_at", 1800000000.9},
                       {"has_file", true}, {"days_to_expiry", -3}, {"created_at", 1700000000}});
}

class LicenseDocsTest : public ApiClientFixture {
 protected:
  // The casts give each override the interface pointer its provider holds, not the fixture's
  // concrete type. The container keeps plain pointers to the fixture's clock and timers, so it
  // must not outlive the test; the callers hold it in a local variable.
  std::unique_ptr<ProviderContainer> licenceContainer(std::shared_ptr<ApiClient> api) {
    return std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(apiClientProvider, std::move(api)), overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
        overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))});
  }
  // The match is on the whole path: the bump test expects 2 for the list although the feed and
  // detail paths begin with the same text.
  int hits(const char *path) { return int(server.requestsTo(QStringLiteral("GET"), QLatin1String(path)).size()); }
};

TEST_F(LicenseDocsTest, TheTypeFilterReloadsTheList) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs"), okData(Json::object({{"items", Json::array()}})));
  auto container = licenceContainer(makeClient());
  // Nothing reads the list between the filter changes below, so requests 2 and 3 must come from
  // this subscription, which has to stay in scope.
  ProviderSubscription watching = container->listen(licenseDocsListProvider, [](const auto &, const auto &) {});
  // The counts are running totals. Waiting for each load before the next change keeps two changes
  // from running together into one request.
  ASSERT_TRUE(server.waitForRequests(1));
  container->set(licenseDocsFilterProvider, LicenseDocType::tradeLicense);
  ASSERT_TRUE(server.waitForRequests(2));
  EXPECT_EQ(server.requests().back().query.queryItemValue(QStringLiteral("doc_type")), QStringLiteral("trade_license"));
  container->set(licenseDocsFilterProvider, std::nullopt);
  ASSERT_TRUE(server.waitForRequests(3));
  // Clearing the filter drops the parameter altogether; it is not sent with an empty value.
  EXPECT_FALSE(server.requests().back().query.hasQueryItem(QStringLiteral("doc_type")));
  const LicenseDocsSnapshot snapshot = run(container->future(licenseDocsListProvider));
  // The reply has no items, and so does the signed-out list; isMock is what tells the two apart.
  EXPECT_FALSE(snapshot.isMock);
}

TEST_F(LicenseDocsTest, OneBumpReloadsListFeedAndAnOpenDetailOnceEach) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs"), okData(Json::object({{"items", Json::array()}})));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/expiring"),
               okData(Json::object({{"items", Json::array({licenceDoc("d1", "drug_license")})}, {"expired_count", 1}})));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/d1"), okData(licenceDoc("d1", "drug_license")));
  auto container = licenceContainer(makeClient());
  auto ignore = [](const auto &, const auto &) {};
  ProviderSubscription list = container->listen(licenseDocsListProvider, ignore);
  ProviderSubscription feed = container->listen(licenseExpiringProvider, ignore);
  ProviderSubscription detail = container->listen(licenseDocDetailProvider(QStringLiteral("d1")), ignore);
  // The three first loads must be in before the bump, or a late one could be mistaken for a
  // reload.
  ASSERT_TRUE(server.waitForRequests(3));
  const LicenseExpiringSnapshot expiring = run(container->future(licenseExpiringProvider));
  EXPECT_TRUE(expiring.hasWarnings());
  EXPECT_EQ(expiring.expiredCount, 1);
  // The reply carries expired_count but no count of documents about to expire, so the missing
  // field has to read as 0.
  EXPECT_EQ(expiring.expiringCount, 0);
  EXPECT_EQ(server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/license-docs/expiring"))[0].rawQuery,
            QByteArray("within_days=60"));
  bumpLicenseDocsCache(*container);
  // Three first loads plus one reload each for list, feed and detail make 6.
  ASSERT_TRUE(server.waitForRequests(6));
  // Keeps the event loop turning for a bounded time after the sixth request, so that a surplus
  // reload would have a chance to arrive and break the counts of 2 below.
  processEventsUntil([&] { return server.requestCount() > 6; }, 100);
  EXPECT_EQ(hits("/api/license-docs"), 2);
  EXPECT_EQ(hits("/api/license-docs/expiring"), 2);
  EXPECT_EQ(hits("/api/license-docs/d1"), 2);
  EXPECT_EQ(container->read(licenseDocsCacheBumpProvider), 1);
}

TEST_F(LicenseDocsTest, FailuresAreErrorsAndSignedOutTheMarks) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/expiring"), errorCode(500, "boom", "Broken"));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs"), errorCode(403, "forbidden", "No access"));
  auto signedIn = licenceContainer(makeClient());
  EXPECT_THROW(run(signedIn->future(licenseExpiringProvider)), ErrorValue) << "an error never reads as nothing expiring";
  EXPECT_THROW(run(signedIn->future(licenseDocsListProvider)), ErrorValue);

  auto signedOut = licenceContainer(nullptr);
  const LicenseDocsSnapshot list = awaitTask(signedOut->future(licenseDocsListProvider));
  EXPECT_TRUE(list.isMock);
  EXPECT_TRUE(list.page.items.isEmpty());
  const LicenseExpiringSnapshot feed = awaitTask(signedOut->future(licenseExpiringProvider));
  // Compares the whole feed with a default one, so signed out it carries neither documents nor
  // counts.
  EXPECT_EQ(feed, LicenseExpiringFeed{});
  try {
    awaitTask(signedOut->future(licenseDocDetailProvider(QStringLiteral("d1"))));
    // Without this line the test would pass if the detail returned a value, since the checks sit
    // in the catch block.
    ADD_FAILURE() << "a detail without a workspace";
  } catch (const ErrorValue &error) {
    // A single document has no empty form to fall back on, unlike the list and the feed, so being
    // signed out is an error here.
    EXPECT_EQ(error.typeName(), QStringLiteral("LicenseDocsMissingWorkspaceError"));
    EXPECT_EQ(error.familyMessage(), QStringLiteral("No active workspace"));
  }
}

TEST_F(LicenseDocsTest, WithoutAWorkspaceNoWriteIsSent) {
  auto signedOut = licenceContainer(nullptr);
  EXPECT_FALSE(canAskLicenseDocs(*signedOut));
  EXPECT_FALSE(run(saveLicenseDoc(*signedOut, std::nullopt, LicenseDocInput{}, std::nullopt)).has_value());
  EXPECT_FALSE(run(removeLicenseDoc(*signedOut, QStringLiteral("d1"), QStringLiteral("u-1"), QStringLiteral("1234"))).has_value());
  EXPECT_FALSE(run(fetchLicenseDocFile(*signedOut, QStringLiteral("d1"))).has_value());
  // A write that was never sent must not trigger a reload either.
  EXPECT_EQ(signedOut->read(licenseDocsCacheBumpProvider), 0);
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(LicenseDocsTest, ASaveCreatesOrChangesAndOnlyAKeptOneReloads) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/license-docs"), okData(licenceDoc("d9", "drug_license")));
  // Queued replies are used in order: the first PATCH gets the 422, the second the changed
  // document.
  server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/license-docs/d1"),
                 QList<LoopbackHttpResponse>{errorCode(422, "validation", "Bad date"), okData(licenceDoc("d1", "trade_license"))});
  auto container = licenceContainer(makeClient());
  LicenseDocInput input;
  input.docNumber = QStringLiteral("DL-9");

  const auto created = run(saveLicenseDoc(*container, std::nullopt, input, std::nullopt));
  ASSERT_TRUE(created.has_value());
  ASSERT_TRUE(created->isOk());
  EXPECT_EQ(created->value().id, QStringLiteral("d9"));
  // No list is listened to in this test, so the counter stands for the reload. It goes to 1 for
  // the creation, stays at 1 for the refusal and reaches 2 for the accepted change.
  EXPECT_EQ(container->read(licenseDocsCacheBumpProvider), 1);

  const auto refused = run(saveLicenseDoc(*container, QStringLiteral("d1"), input, std::nullopt));
  ASSERT_TRUE(refused.has_value());
  EXPECT_TRUE(refused->isErr());
  EXPECT_EQ(container->read(licenseDocsCacheBumpProvider), 1) << "a refused change reloads nothing";

  const auto changed = run(saveLicenseDoc(*container, QStringLiteral("d1"), input, std::nullopt));
  ASSERT_TRUE(changed.has_value());
  EXPECT_TRUE(changed->isOk());
  EXPECT_EQ(container->read(licenseDocsCacheBumpProvider), 2);
  EXPECT_EQ(server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/license-docs")), 1);
  // The refused and the accepted change are both PATCHes, and the single POST is the creation, so
  // an id never leads to a second document being made.
  EXPECT_EQ(server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/license-docs/d1")), 2);
}

TEST_F(LicenseDocsTest, ADeletionSendsThePinOnlyAsItsHash) {
  // The same call is made twice: the first is refused for its PIN, the second accepted, so only
  // the reply differs between them.
  server.enqueue(QStringLiteral("DELETE"), QStringLiteral("/api/license-docs/d1"),
                 QList<LoopbackHttpResponse>{errorCode(403, "pin_invalid", "Wrong PIN"), okData(Json::object())});
  auto container = licenceContainer(makeClient());
  const auto refused = run(removeLicenseDoc(*container, QStringLiteral("d1"), QStringLiteral("u-7"), QStringLiteral("2468")));
  ASSERT_TRUE(refused.has_value());
  ASSERT_TRUE(refused->isErr());
  // The document is still on the server after a refusal, so there is nothing to reload.
  EXPECT_EQ(container->read(licenseDocsCacheBumpProvider), 0);
  const auto removed = run(removeLicenseDoc(*container, QStringLiteral("d1"), QStringLiteral("u-7"), QStringLiteral("2468")));
  ASSERT_TRUE(removed.has_value());
  EXPECT_TRUE(removed->isOk());
  EXPECT_EQ(container->read(licenseDocsCacheBumpProvider), 1);

  const QList<LoopbackHttpRequest> sent = server.requestsTo(QStringLiteral("DELETE"), QStringLiteral("/api/license-docs/d1"));
  ASSERT_EQ(sent.size(), 2);
  // The attestation is the SHA-256 of user id, colon and PIN, here "u-7:2468", written as
  // lowercase hex.
  const QByteArray expected =
      QCryptographicHash::hash(QByteArrayLiteral("u-7:2468"), QCryptographicHash::Sha256).toHex();
  // Query and body are joined so the checks hold whichever of them carries the attestation; index
  // 1 is the accepted deletion.
  const QByteArray wire = sent[1].rawQuery + sent[1].body;
  EXPECT_TRUE(wire.contains(expected)) << wire.constData();
  EXPECT_TRUE(wire.contains("u-7"));
  // The search covers the digest's own text too, so a different user id or PIN here needs a digest
  // that does not happen to contain the PIN's digits.
  EXPECT_FALSE(wire.contains("2468")) << "the PIN itself never leaves the device";
}

}  // namespace
}  // namespace tavro::test::api_client_support
