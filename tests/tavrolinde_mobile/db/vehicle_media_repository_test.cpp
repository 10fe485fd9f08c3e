// A unit's documents and photos: the listing gate, the offline document edit, what a fetch stores, and the
// online uploads of photos and scans against a loopback server.
#include "tavrolinde_mobile/src/db/vehicle_media_repository.h"
#include "tavrolinde_mobile/src/net/media_client.h"

#include "tests/tavrolinde_mobile/db/vehicle_test_support.h"
#include "tests/tavrolinde_mobile/sync/media_test_support.h"

#include <QRegularExpression>

namespace tavro::test::vehicle_support {
namespace vehicle_media_test {

using media_support::findPart;
using media_support::FormPart;
using media_support::formParts;
using media_support::okJson;

// Runs the repository against a real database and a loopback server, and reads back the stored
// rows, the outbox payloads and the requests the server received. The base set-up opens the
// database on the fake clock, then the repository is built over it for one workspace. Offline
// edits go through the outbox and change the stored document at once, while uploads need the
// signed-in client and store a row after the server has accepted them. Each test builds on its own
// earlier steps, so a row or queue position checked late depends on what was queued before it.
class VehicleMediaRepositoryTest : public VehicleDatabaseTest {
 protected:
  void SetUp() override {
    // The base opens the database, so it has to run first: the repository is handed that pointer
    // when it is built.
    VehicleDatabaseTest::SetUp();
    media = std::make_shared<VehicleMediaRepository>(database, workspace(), clock);
  }

  // A client of the workspace, signed in on the world's loopback server.
  std::shared_ptr<VehicleClient> client() {
    EXPECT_TRUE(server.isListening());
    // The token has to be in the store under this workspace's name before a request goes out, as
    // the photo test expects it back in the Authorization header.
    awaitTask(secrets.store->write(QStringLiteral("jwt_") + workspace(), QStringLiteral("bearer-token")));
    return std::make_shared<VehicleClient>(makeApiClient(workspace()));
  }

  // Storing an id a second time updates its row, which the gate test uses to take the cover flag
  // from m1. The helper returns void because gtest's ASSERT macros leave the function with a plain
  // return.
  void storePhoto(const QString &id, qint64 sortOrder, bool cover) {
    ASSERT_TRUE(media->upsertMediaFromFetch(QStringLiteral("veh_1"),
                                            VehicleUnitMediaDto{id, QStringLiteral("r2/") + id, sortOrder, cover}));
  }

  std::shared_ptr<VehicleMediaRepository> media;
};

TEST_F(VehicleMediaRepositoryTest, ListingNeedsThreePhotosOneOfThemTheCover) {
  // Read the gate's values as the number of photos, whether one of them is the cover, and whether
  // the unit may be listed. A unit with no rows gives 0, false, false and no error.
  EXPECT_EQ(media->listingGateStatus(QStringLiteral("veh_1")), (VehicleListingGate{0, false, false}));
  storePhoto(QStringLiteral("m1"), 0, true);
  storePhoto(QStringLiteral("m2"), 1, false);
  EXPECT_EQ(media->listingGateStatus(QStringLiteral("veh_1")), (VehicleListingGate{2, true, false}));
  storePhoto(QStringLiteral("m3"), 2, false);
  EXPECT_EQ(media->listingGateStatus(QStringLiteral("veh_1")), (VehicleListingGate{3, true, true}));
  // The server moved the cover away from these three.
  storePhoto(QStringLiteral("m1"), 0, false);
  // Three photos are still stored, so the missing cover alone closes the gate again.
  EXPECT_EQ(media->listingGateStatus(QStringLiteral("veh_1")), (VehicleListingGate{3, false, false}));

  // A default-built record is refused with false. The count stays at 3, which also shows that
  // storing m1 twice added no row.
  EXPECT_FALSE(media->upsertMediaFromFetch(QStringLiteral("veh_1"), VehicleUnitMediaDto{}));
  EXPECT_EQ(count(QStringLiteral("vehicle_unit_media")), 3);
  // Same database and same unit id, but another workspace: its repository must see none of these
  // rows.
  EXPECT_EQ(VehicleMediaRepository(database, QStringLiteral("motors-b"), clock).mediaFor(QStringLiteral("veh_1")).size(), 0);
}

TEST_F(VehicleMediaRepositoryTest, DocumentEditSendsAndChangesOnlyWhatWasGiven) {
  // A new type: a "vdc_" id, stored missing with the expiry given.
  const QDateTime expiry(QDate(2026, 1, 31), QTime(0, 0), QTimeZone(6 * 3600));
  // Midnight of 31 January at +06:00 is 18:00 UTC on 30 January. That instant is sent as epoch
  // seconds, 1769796000, and stored as UTC text, so the stored date reads a day earlier than the
  // one given.
  media->enqueueDocumentUpsert(*outbox, {QStringLiteral("veh_1"), QStringLiteral("tax_token"), std::nullopt, expiry});
  QList<QueuedRow> rows = queued();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.at(0).kind, QStringLiteral("vehicle_document.upsert"));
  const QString id = QString::fromStdString(rows.at(0).payload["vehicle_document_id"].get<std::string>());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^vdc_[0-9a-f]{32}$")).match(id).hasMatch()) << id.toStdString();
  // No status was given, so the payload has no status key, although the stored row gets "missing".
  // Json is an ordered_json, so the order of the keys counts in this comparison too.
  EXPECT_EQ(rows.at(0).payload["fields"],
            (Json{{"vehicle_unit_id", "veh_1"}, {"doc_type", "tax_token"}, {"expires_on", 1769796000}}));
  EXPECT_EQ(media->documentsFor(QStringLiteral("veh_1")),
            (QList<VehicleUnitDocumentRow>{{id, QStringLiteral("tax_token"), QStringLiteral("missing"),
                                            QDateTime(QDate(2026, 1, 30), QTime(18, 0), Qt::UTC), std::nullopt}}));
  EXPECT_EQ(column(QStringLiteral("vehicle_unit_documents"), id, QStringLiteral("expires_on")),
            SqlValue(QStringLiteral("2026-01-30T18:00:00.000Z")));

  // While that edit waits to be sent, the server's older copy does not replace it.
  EXPECT_FALSE(media->upsertDocumentFromFetch(
      QStringLiteral("veh_1"),
      VehicleUnitDocumentDto{QStringLiteral("tax_token"), QStringLiteral("present"), expiry, QStringLiteral("r2/tax.jpg")}));
  EXPECT_EQ(media->documentsFor(QStringLiteral("veh_1")).at(0).status, QStringLiteral("missing"));

  // Once it is sent, the server's record arrives with a scan: present.
  db().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
  // The fetched record carries no document id, so it is matched to the stored row by unit and
  // type, and that row keeps its "vdc_" id.
  ASSERT_TRUE(media->upsertDocumentFromFetch(
      QStringLiteral("veh_1"),
      VehicleUnitDocumentDto{QStringLiteral("tax_token"), QStringLiteral("present"), expiry, QStringLiteral("r2/tax.jpg")}));

  // Editing only the expiry reuses the id, sends no status, and keeps "present" and the scan.
  const QDateTime later(QDate(2027, 1, 31), QTime(0, 0), QTimeZone(6 * 3600));
  media->enqueueDocumentUpsert(*outbox, {QStringLiteral("veh_1"), QStringLiteral("tax_token"), std::nullopt, later});
  rows = queued();
  // queued() reads the outbox whatever the status, so the edit marked sent still counts and the
  // new one is at index 1.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows.at(1).payload["vehicle_document_id"], id.toStdString());
  EXPECT_EQ(keysOf(rows.at(1).payload["fields"]), (QStringList{"vehicle_unit_id", "doc_type", "expires_on"}));
  const VehicleUnitDocumentRow edited = media->documentsFor(QStringLiteral("veh_1")).at(0);
  EXPECT_EQ(edited.status, QStringLiteral("present"));
  EXPECT_EQ(edited.r2Key, QStringLiteral("r2/tax.jpg"));
  // QDateTime equality compares instants, so a value read back in another zone still matches this
  // +06:00 time.
  EXPECT_EQ(edited.expiresOn, later);

  // Editing only the status keeps the expiry.
  media->enqueueDocumentUpsert(*outbox, {QStringLiteral("veh_1"), QStringLiteral("tax_token"), QStringLiteral("expired"), {}});
  // The empty expiry means "not given": it leaves expires_on out of the payload and does not clear
  // the stored date.
  EXPECT_EQ(queued().at(2).payload["fields"],
            (Json{{"vehicle_unit_id", "veh_1"}, {"doc_type", "tax_token"}, {"status", "expired"}}));
  const VehicleUnitDocumentRow expired = media->documentsFor(QStringLiteral("veh_1")).at(0);
  EXPECT_EQ(expired.status, QStringLiteral("expired"));
  EXPECT_EQ(expired.expiresOn, later);
  EXPECT_EQ(expired.r2Key, QStringLiteral("r2/tax.jpg"));
  // Three edits and one accepted fetch of the same unit and type have all gone to one row.
  EXPECT_EQ(count(QStringLiteral("vehicle_unit_documents")), 1);
}

TEST_F(VehicleMediaRepositoryTest, UploadedPhotosGoLastAndTheFirstBecomesTheCover) {
  // The second answer is a plain object with id and key at the top level. Neither answer mentions
  // order or cover, so the repository has to work both out itself.
  server.enqueue("PUT", "/api/vehicles/media/upload/veh_1",
                 {okJson(Json{{"id", "med_1"}, {"key", "r2/one.jpg"}}),
                  LoopbackHttpResponse::json(200, Json{{"id", "med_2"}, {"key", "r2/two.jpg"}})});
  const std::shared_ptr<VehicleClient> vehicles = client();
  EXPECT_TRUE(awaitTask(media->uploadPhotoOnline(vehicles, QByteArray("JPEG-1"), QStringLiteral("image/jpeg"),
                                                 QStringLiteral("front.jpg"), QStringLiteral("veh_1"))));
  EXPECT_TRUE(awaitTask(media->uploadPhotoOnline(vehicles, QByteArray("PNG-2"), QStringLiteral("image/png"),
                                                 QStringLiteral("side.png"), QStringLiteral("veh_1"))));

  // The first upload finds no photo and gets order 0 and the cover; the second finds one and gets
  // order 1 without it.
  EXPECT_EQ(media->mediaFor(QStringLiteral("veh_1")),
            (QList<VehicleUnitMediaRow>{{QStringLiteral("med_1"), 0, true}, {QStringLiteral("med_2"), 1, false}}));
  const LoopbackHttpRequest first = server.requestsTo("PUT", "/api/vehicles/media/upload/veh_1").at(0);
  EXPECT_EQ(first.header("Authorization"), QByteArray("Bearer bearer-token"));
  const QList<FormPart> parts = formParts(first);
  const FormPart *file = findPart(parts, QStringLiteral("file"));
  // findPart gives a pointer, so a missing part has to stop the test here, before its fields are
  // read.
  ASSERT_TRUE(file);
  EXPECT_EQ(file->fileName, QStringLiteral("front.jpg"));
  EXPECT_EQ(file->contentType, QByteArray("image/jpeg"));
  EXPECT_EQ(file->data, QByteArray("JPEG-1"));
  ASSERT_TRUE(findPart(parts, QStringLiteral("kind")));
  EXPECT_EQ(findPart(parts, QStringLiteral("kind"))->data, QByteArray("photo"));
  // doc_type goes with scans; a photo's form leaves the part out.
  EXPECT_FALSE(findPart(parts, QStringLiteral("doc_type")));
}

TEST_F(VehicleMediaRepositoryTest, RefusedUploadsStoreNothing) {
  struct Case {
    const char *name;
    LoopbackHttpResponse answer;
  };
  // The answers fail for different reasons: the first by its 413 status, the second by its ok flag
  // although it has status 200 and a usable id and key, the third by its empty key, the fourth
  // because the body is an array.
  const QList<Case> cases = {
      {"too large", LoopbackHttpResponse::json(413, Json{{"ok", false}, {"error", "too_large"}})},
      {"ok false", LoopbackHttpResponse::json(200, Json{{"ok", false}, {"data", {{"id", "m"}, {"key", "k"}}}})},
      {"empty key", okJson(Json{{"id", "med_9"}, {"key", ""}})},
      {"not an object", LoopbackHttpResponse::json(200, "[1,2]")},
  };
  const std::shared_ptr<VehicleClient> vehicles = client();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case makes two uploads to this path, a photo and a scan, so its answer is queued twice.
    // With a different number, a later case could be served the wrong answer.
    server.enqueue("PUT", "/api/vehicles/media/upload/veh_1", {c.answer, c.answer});
    EXPECT_FALSE(awaitTask(media->uploadPhotoOnline(vehicles, QByteArray("x"), QStringLiteral("image/jpeg"),
                                                    QStringLiteral("a.jpg"), QStringLiteral("veh_1"))));
    EXPECT_FALSE(awaitTask(media->uploadDocumentScanOnline(vehicles, QByteArray("x"), QStringLiteral("image/jpeg"),
                                                           QStringLiteral("fitness"), QStringLiteral("f.jpg"),
                                                           QStringLiteral("veh_1"))));
  }
  // Eight refused uploads, two for each of the four answers, have left both tables empty.
  EXPECT_EQ(count(QStringLiteral("vehicle_unit_media")), 0);
  EXPECT_EQ(count(QStringLiteral("vehicle_unit_documents")), 0);

  // A type no server takes fails before anything is sent.
  const int sent = server.requestCount();
  // A malformed type raises an exception, where a refusal by the server gives false. The request
  // count taken beforehand shows that nothing reached the server.
  EXPECT_THROW(awaitTask(media->uploadPhotoOnline(vehicles, QByteArray("x"), QStringLiteral("not a type"),
                                                  QStringLiteral("a.jpg"), QStringLiteral("veh_1"))),
               MalformedMediaType);
  EXPECT_EQ(server.requestCount(), sent);
}

TEST_F(VehicleMediaRepositoryTest, ScansMarkTheDocumentPresentAndKeepItsIdAndExpiry) {
  const QDateTime expiry(QDate(2026, 5, 1), QTime(0, 0), Qt::UTC);
  // This makes a row with an id, an expiry and the status "missing" for the scans to update. The
  // edit stays unsent, which would hold back a fetch, but a scan's result is written all the same.
  media->enqueueDocumentUpsert(*outbox, {QStringLiteral("veh_1"), QStringLiteral("fitness"), std::nullopt, expiry});
  const QString id = media->documentsFor(QStringLiteral("veh_1")).at(0).id;

  // These answers carry a key and no id, so the document's id has to come from the device.
  server.enqueue("PUT", "/api/vehicles/media/upload/veh_1",
                 {okJson(Json{{"key", "r2/fitness-1.pdf"}}), LoopbackHttpResponse::json(200, Json{{"key", "r2/fitness-2.pdf"}})});
  const std::shared_ptr<VehicleClient> vehicles = client();
  for (const char *name : {"scan-1.pdf", "scan-2.pdf"}) {
    EXPECT_TRUE(awaitTask(media->uploadDocumentScanOnline(vehicles, QByteArray("%PDF"), QStringLiteral("application/pdf"),
                                                          QStringLiteral("fitness"), QString::fromLatin1(name),
                                                          QStringLiteral("veh_1"))));
  }
  // The second scan's key has replaced the first one's, while the id and expiry are still those of
  // the offline edit.
  EXPECT_EQ(media->documentsFor(QStringLiteral("veh_1")),
            (QList<VehicleUnitDocumentRow>{
                {id, QStringLiteral("fitness"), QStringLiteral("present"), expiry, QStringLiteral("r2/fitness-2.pdf")}}));
  const QList<FormPart> parts = formParts(server.requestsTo("PUT", "/api/vehicles/media/upload/veh_1").at(1));
  EXPECT_EQ(findPart(parts, QStringLiteral("kind"))->data, QByteArray("document"));
  EXPECT_EQ(findPart(parts, QStringLiteral("doc_type"))->data, QByteArray("fitness"));
  EXPECT_EQ(findPart(parts, QStringLiteral("file"))->fileName, QStringLiteral("scan-2.pdf"));
  EXPECT_EQ(findPart(parts, QStringLiteral("file"))->contentType, QByteArray("application/pdf"));

  // A scan of a type with no record yet makes one.
  server.enqueue("PUT", "/api/vehicles/media/upload/veh_2", okJson(Json{{"key", "r2/reg.pdf"}}));
  EXPECT_TRUE(awaitTask(media->uploadDocumentScanOnline(vehicles, QByteArray("%PDF"), QStringLiteral("application/pdf"),
                                                        QStringLiteral("registration"), QStringLiteral("reg.pdf"),
                                                        QStringLiteral("veh_2"))));
  // With no earlier row there is no id or expiry to keep: the device makes a "vdc_" id and the
  // expiry stays unset.
  const VehicleUnitDocumentRow made = media->documentsFor(QStringLiteral("veh_2")).at(0);
  EXPECT_TRUE(made.id.startsWith(QStringLiteral("vdc_")));
  EXPECT_EQ(made.status, QStringLiteral("present"));
  EXPECT_FALSE(made.expiresOn);
}

}  // namespace vehicle_media_test
}  // namespace tavro::test::vehicle_support
