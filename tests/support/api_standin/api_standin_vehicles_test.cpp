// The stand-in's motor dealer through the program's own transport: the demo showroom's sign-in, its units
// with the filters and the offset cursor, the badge counts, and a verification taken from papers to review.
#include "tests/support/api_standin/api_standin.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinVehiclesTest : public ::testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running, so the tests can rely on a listening
  // server and a filled token. The login itself goes out without an Authorization header, because
  // token is still empty then.
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    const ApiResult answer = call("POST", QStringLiteral("/api/auth/login"),
                                  Json{{"email", "owner@demo-motors.test"}, {"password", "owner-pass-1"}});
    ASSERT_TRUE(answer.isOk());
    token = QString::fromStdString(answer.value().value("token", ""));
  }
  // Returns the raw HTTP result, for answers that are not JSON envelopes, such as a photo's bytes.
  // An empty type leaves Content-Type out, and an empty token leaves Authorization out.
  HttpResult send(const char *method, const QString &path, const QByteArray &body = {}, const QByteArray &type = {}) {
    HttpRequest request;
    request.method = method;
    request.url = QUrl(standin->origin() + path);
    request.headers.set("Accept", "application/json");
    if (!type.isEmpty()) request.headers.set("Content-Type", type);
    request.body = body;
    if (!token.isEmpty()) request.headers.set("Authorization", "Bearer " + token.toUtf8());
    // Five seconds for each phase, so a server that stops answering fails the test instead of
    // hanging it.
    request.timeouts.connect = request.timeouts.send = request.timeouts.receive = std::chrono::seconds(5);
    request.resendable = false;
    return awaitTask(transport.send(std::move(request)));
  }
  // Without a body, neither content nor a Content-Type is sent. An empty JSON object is still a
  // body and goes out as "{}".
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(body ? send(method, path, QByteArray::fromStdString(body->dump()), "application/json") : send(method, path));
  }
  // Builds the multipart form by hand: a blank line ends each part's headers, and the closing
  // delimiter carries two extra dashes. The bytes must not contain the boundary, or the part would
  // end early.
  ApiResult upload(const QByteArray &kind, const QByteArray &bytes) {
    const QByteArray boundary = "vehicle-paper-boundary";
    QByteArray body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"kind\"\r\n\r\n" + kind + "\r\n";
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"paper.jpg\"\r\n";
    body += "Content-Type: image/jpeg\r\n\r\n" + bytes + "\r\n--" + boundary + "--\r\n";
    return readHttpResult(send("PUT", QStringLiteral("/api/vehicles/verification/upload"), body, "multipart/form-data; boundary=" + boundary));
  }
  // The query comes with its own "?". Order is kept, for the newest-first check. The check is
  // EXPECT because ASSERT needs a function returning void; a failed page therefore gives an empty
  // list rather than a read of a missing value.
  std::vector<std::string> unitIds(const QString &query) {
    const ApiResult page = call("GET", QStringLiteral("/api/vehicles/units") + query);
    EXPECT_TRUE(page.isOk()) << query.toStdString();
    std::vector<std::string> ids;
    if (page.isOk()) {
      for (const Json &unit : page.value()["items"]) ids.push_back(unit.value("id", ""));
    }
    return ids;
  }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
  QString token;
};

// Both reads carry the token that SetUp stored, so they also show that the session works beyond
// the login.
TEST_F(ApiStandinVehiclesTest, TheShowroomSignsInAsAMotorsShopWithTheMarketplaceOn) {
  const Json me = call("GET", QStringLiteral("/api/auth/me")).value();
  EXPECT_EQ(me.value("role", ""), "owner");
  const Json tenant = call("GET", QStringLiteral("/api/tenants/me")).value();
  EXPECT_EQ(tenant["marketplace_enabled"], true);
  EXPECT_EQ(tenant["financing_available"], false);
}

// The alert counts the sidebar's badges show are the dealer's own records counted: new leads, bookings still
// pending, test drives asked for (the demo's fixed 150 put "99+" beside one request).
TEST_F(ApiStandinVehiclesTest, TheAlertCountsAreTheRecordsCounted) {
  // Counts within a single page of 100 rows, so the comparison holds only while the demo's lists
  // fit in one page. A row without the field counts as an empty string and matches none of the
  // values below.
  const auto counted = [&](const char *path, const char *field, const char *value) {
    const Json page = call("GET", QString::fromLatin1(path) + QStringLiteral("?limit=100")).value();
    int n = 0;
    for (const Json &row : page.value("items", Json::array())) n += row.value(field, std::string()) == value ? 1 : 0;
    return n;
  };
  const Json alerts = call("GET", QStringLiteral("/api/vehicles/alerts")).value();
  // Bookings are told apart by their outcome, the other two lists by their status, hence a field
  // name for each row.
  const struct {
    const char *key;
    const char *path;
    const char *field;
    const char *value;
  } counts[] = {{"new_leads", "/api/vehicles/leads", "status", "new"},
                {"pending_bookings", "/api/vehicles/bookings", "outcome", "pending"},
                {"requested_test_drives", "/api/vehicles/test-drives", "status", "requested"}};
  for (const auto &c : counts) {
    const int expected = counted(c.path, c.field, c.value);
    // Without this, an empty demo would let 0 equal 0 and the comparison below would prove
    // nothing.
    EXPECT_GT(expected, 0) << c.key << ": the demo holds some";
    // The defaults are chosen to fail: -1 can't equal a count, and true isn't the expected flag,
    // so a missing key is caught too.
    EXPECT_EQ(alerts.value(c.key, -1), expected) << c.key;
    EXPECT_EQ(alerts.value(std::string(c.key) + "_is_floor", true), false) << c.key;
  }
}

TEST_F(ApiStandinVehiclesTest, UnitsAreFilteredNewestFirstAndPagedByTheirCursor) {
  const std::vector<std::string> all = unitIds(QString());
  // Fatal, since front() on an empty vector is undefined. The paging below also depends on the
  // seven: 4 on the first page leave 3.
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all.front(), "veh_demo_axio");  // in stock 3 days, the newest
  struct Case {
    const char *query;
    // A set, so the filter cases check which units come back and not their order.
    std::set<std::string> ids;
  };
  // Where two filters are given, both must hold: listed cars leave out the listed motorbikes as
  // well as the unlisted cars.
  const Case cases[] = {
      {"?status=booked", {"veh_demo_premio"}},
      {"?vehicle_class=motorbike", {"veh_demo_fz", "veh_demo_pulsar"}},
      {"?listed=true&vehicle_class=car", {"veh_demo_axio", "veh_demo_premio"}},
      {"?status=available&listed=false", {"veh_demo_xcorolla", "veh_demo_harrier"}},
  };
  for (const Case &c : cases) {
    const std::vector<std::string> ids = unitIds(QString::fromLatin1(c.query));
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), c.ids) << c.query;
  }
  const ApiResult first = call("GET", QStringLiteral("/api/vehicles/units?limit=4"));
  ASSERT_TRUE(first.isOk());
  ASSERT_EQ(first.value()["items"].size(), 4u);
  // A missing cursor reads as "", which the next line turns into a failure before the second page
  // is asked for.
  const std::string cursor = first.value().value("next_cursor", "");
  ASSERT_FALSE(cursor.empty());
  // The cursor goes back exactly as received, with no percent-encoding added here, so it has to be
  // made of characters a query can carry.
  const ApiResult second = call("GET", QStringLiteral("/api/vehicles/units?limit=4&cursor=") + QString::fromStdString(cursor));
  ASSERT_TRUE(second.isOk());
  EXPECT_EQ(second.value()["items"].size(), 3u);
  // The last page is marked by the key being absent, not by an empty cursor.
  EXPECT_FALSE(second.value().contains("next_cursor"));
  std::set<std::string> seen;
  // The two pages hold 4 + 3 rows, so a unit served twice would leave at most six ids in the set,
  // and a skipped one would be missing from it.
  for (const ApiResult *page : {&first, &second}) {
    for (const Json &unit : page->value()["items"]) seen.insert(unit.value("id", ""));
  }
  EXPECT_EQ(seen, std::set<std::string>(all.begin(), all.end()));
}

// The steps build on each other: the uploads yield the keys that the submissions name, and the
// refused submission comes first so that the accepted one starts from an unchanged dealer.
TEST_F(ApiStandinVehiclesTest, PapersUploadedAndSubmittedPutTheDealerUnderReview) {
  const Json before = call("GET", QStringLiteral("/api/vehicles/verification")).value();
  EXPECT_EQ(before["status"], "rejected");
  EXPECT_EQ(before["reason"], "Trade licence photo is blurry");
  const ApiResult unknownKind = upload("selfie", "jpeg-bytes");
  ASSERT_TRUE(unknownKind.isErr());
  EXPECT_EQ(unknownKind.error().code(), QStringLiteral("bad_upload"));
  const ApiResult licence = upload("trade_license", "licence-bytes");
  const ApiResult nid = upload("owner_nid", "nid-bytes");
  const ApiResult photo = upload("showroom_photo", "photo-bytes");
  // All three must have succeeded before their keys are read below.
  ASSERT_TRUE(licence.isOk() && nid.isOk() && photo.isOk());
  EXPECT_NE(licence.value()["key"], nid.value()["key"]);
  // Both documents are named but the photo list is empty, so the missing photo is the one
  // difference from the submission that succeeds.
  const ApiResult missingPhoto = call("POST", QStringLiteral("/api/vehicles/verification"),
                                      Json{{"trade_license_r2_key", licence.value()["key"]}, {"owner_nid_r2_key", nid.value()["key"]},
                                           {"showroom_photo_r2_keys", Json::array()}});
  ASSERT_TRUE(missingPhoto.isErr());
  // Read again from the server, to show that the refused submission left the status alone.
  EXPECT_EQ(call("GET", QStringLiteral("/api/vehicles/verification")).value()["status"], "rejected");
  const ApiResult submitted = call("POST", QStringLiteral("/api/vehicles/verification"),
                                   Json{{"trade_license_r2_key", licence.value()["key"]}, {"owner_nid_r2_key", nid.value()["key"]},
                                        {"showroom_photo_r2_keys", Json::array({photo.value()["key"]})}});
  ASSERT_TRUE(submitted.isOk());
  EXPECT_EQ(submitted.value()["status"], "pending");
  // A separate read checks the stored state, not just the answer to the submission. The old
  // rejection's reason must be gone as a key.
  const Json after = call("GET", QStringLiteral("/api/vehicles/verification")).value();
  EXPECT_EQ(after["status"], "pending");
  EXPECT_FALSE(after.contains("reason"));
}

TEST_F(ApiStandinVehiclesTest, AUnitsPhotosTakeUploadsCoverOrderAndDeleteAndServeTheirBytes) {
  const ApiResult detail = call("GET", QStringLiteral("/api/vehicles/units/veh_demo_premio"));
  ASSERT_TRUE(detail.isOk());
  EXPECT_EQ(detail.value()["unit"]["id"], "veh_demo_premio");
  // The later counts rest on these two photos: 3 after the upload and 2 again after the delete.
  ASSERT_EQ(detail.value()["media"].size(), 2u);
  EXPECT_EQ(call("GET", QStringLiteral("/api/vehicles/units/veh_nobody")).error().code(), QStringLiteral("unit_not_found"));

  const QByteArray boundary = "vehicle-photo-boundary";
  // The file part comes before the kind here, the reverse of upload(), so the server has to take
  // the parts in either order.
  QByteArray body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"side.jpg\"\r\n";
  body += "Content-Type: image/jpeg\r\n\r\nphoto-bytes\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"kind\"\r\n\r\nphoto\r\n";
  body += "--" + boundary + "--\r\n";
  const ApiResult uploaded =
      readHttpResult(send("PUT", QStringLiteral("/api/vehicles/media/upload/veh_demo_premio"), body, "multipart/form-data; boundary=" + boundary));
  ASSERT_TRUE(uploaded.isOk());
  const QString id = QString::fromStdString(uploaded.value().value("id", ""));
  // An empty id would make the paths below address something other than this photo.
  ASSERT_FALSE(id.isEmpty());
  ASSERT_TRUE(call("PATCH", QStringLiteral("/api/vehicles/media/") + id, Json{{"is_cover", true}, {"sort_order", 0}}).isOk());
  const Json media = call("GET", QStringLiteral("/api/vehicles/units/veh_demo_premio")).value()["media"];
  ASSERT_EQ(media.size(), 3u);
  // One cover per unit: the new one took the mark from the old.
  QStringList covers;
  // Each cover is noted as "id@order", so one comparison checks that there is a single cover, that
  // it is the new photo and that it has order 0. A missing order would show as @-1.
  for (const Json &photo : media) {
    if (photo.value("is_cover", false)) covers.append(QString::fromStdString(photo.value("id", "")) + QLatin1Char('@') + QString::number(photo.value("sort_order", -1)));
  }
  EXPECT_EQ(covers, QStringList{id + QStringLiteral("@0")});
  // Uses send() because the answer is the file itself and not a JSON envelope.
  const HttpResult content = send("GET", QStringLiteral("/api/vehicles/media/") + id + QStringLiteral("/content"));
  ASSERT_TRUE(content.isOk());
  EXPECT_EQ(content.value().body, QByteArray("photo-bytes"));
  const HttpResult demo = send("GET", QStringLiteral("/api/vehicles/media/vmd_demo_premio_2/content"));
  ASSERT_TRUE(demo.isOk());
  // The first four bytes of the PNG signature. The hex escape ends at the P, which is not a hex
  // digit.
  EXPECT_TRUE(demo.value().body.startsWith("\x89PNG"));
  ASSERT_TRUE(call("DELETE", QStringLiteral("/api/vehicles/media/") + id).isOk());
  EXPECT_EQ(call("GET", QStringLiteral("/api/vehicles/units/veh_demo_premio")).value()["media"].size(), 2u);
}

}  // namespace
}  // namespace tavro::test
