// The vehicle photo drain against a loopback server: what leaves the queue, what is counted as failed, what
// is parked, and that overlapping drains of a unit upload each photo once.
#include "tavrolinde_mobile/src/sync/vehicle_media_upload.h"

#include "tests/tavrolinde_mobile/sync/media_test_support.h"

namespace tavro::test::media_support {
namespace vehicle_media_upload_test {

using Json = nlohmann::ordered_json;

// Ties the client, the photo repository and the queue to one database and workspace, so a test can
// enqueue, drain and then read what is left and what was stored. Every test works on unit veh_1,
// the one upload path that serve() answers.
class VehicleMediaUploadTest : public UploadFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first, because the lines below build on its database, workspace and
    // clock.
    UploadFixture::SetUp();
    signIn();
    client = std::make_shared<VehicleClient>(makeApiClient());
    media = std::make_shared<VehicleMediaRepository>(database, workspace(), clock);
    queue = std::make_shared<QueuedVehicleMediaRepository>(database, workspace(), clock);
  }

  // Stores every photo except those whose file name is in `refused`, under ids made from the file name.
  void serve(const QStringList &refused = {}) {
    // The list is captured by value: the handler runs during a later drain, when the caller's
    // temporary list is gone.
    server.route("PUT", "/api/vehicles/media/upload/veh_1", [refused](const LoopbackHttpRequest &request) {
      const QList<FormPart> parts = formParts(request);
      const FormPart *file = findPart(parts, QStringLiteral("file"));
      // A request without a file part or a file name gets the same 500 as a refused photo, so a
      // malformed upload shows up as a failed row.
      if (!file || !file->fileName || refused.contains(*file->fileName)) {
        return LoopbackHttpResponse::json(500, Json{{"ok", false}});
      }
      // The id is predictable for the expectations: b.jpg comes back as med_b.jpg with the key
      // r2/b.jpg.
      const std::string name = file->fileName->toStdString();
      return okJson(Json{{"id", "med_" + name}, {"key", "r2/" + name}});
    });
  }
  // Lists attempts, not successes: names come from the requests received, so a refused photo
  // appears once for each try.
  QStringList uploadedNames() const {
    QStringList names;
    for (const LoopbackHttpRequest &request : server.requestsTo("PUT", "/api/vehicles/media/upload/veh_1")) {
      // The part list is a temporary, so the name has to be taken out within this one expression.
      // Each request is expected to carry a named file part.
      names.append(*findPart(formParts(request), QStringLiteral("file"))->fileName);
    }
    return names;
  }
  void drainOnce() { awaitTask(uploadQueuedVehicleMedia(client, media, queue, QStringLiteral("veh_1"))); }
  // Reads the column straight from the table. The id must belong to a row that is still queued,
  // since the result is dereferenced unchecked.
  SqlValue lastError(qint64 id) {
    return database->connection()
        .queryOne(QStringLiteral("SELECT last_error FROM queued_vehicle_media WHERE id = ?"), id)
        ->at(0);
  }

  std::shared_ptr<VehicleClient> client;
  std::shared_ptr<VehicleMediaRepository> media;
  std::shared_ptr<QueuedVehicleMediaRepository> queue;
};

TEST_F(VehicleMediaUploadTest, PhotosGoInQueueOrderAndAFailureDoesNotStopTheNext) {
  queue->enqueue(QStringLiteral("veh_1"), QByteArray("A"), QStringLiteral("image/jpeg"), QStringLiteral("a.jpg"));
  queue->enqueue(QStringLiteral("veh_1"), QByteArray("B"), QStringLiteral("image/jpeg"), QStringLiteral("b.jpg"));
  // This type is not a valid media type, so the photo fails on the device, before any request is
  // made.
  queue->enqueue(QStringLiteral("veh_1"), QByteArray("C"), QStringLiteral("broken type"), QStringLiteral("c.jpg"));
  queue->enqueue(QStringLiteral("veh_1"), QByteArray("D"), QStringLiteral("image/png"), QStringLiteral("d.png"));
  serve({QStringLiteral("a.jpg")});

  drainOnce();

  // a.jpg is listed because its request reached the server and was refused there; c.jpg is missing
  // because it was not sent at all.
  EXPECT_EQ(uploadedNames(), (QStringList{"a.jpg", "b.jpg", "d.png"}));
  const QList<QueuedVehiclePhoto> left = queue->photosForUnit(QStringLiteral("veh_1"));
  ASSERT_EQ(left.size(), 2);
  EXPECT_EQ(left.at(0).filename, QStringLiteral("a.jpg"));
  EXPECT_EQ(left.at(0).status, QStringLiteral("failed"));
  EXPECT_EQ(left.at(0).attemptCount, 1);
  EXPECT_EQ(lastError(left.at(0).id), SqlValue("upload_failed"));
  EXPECT_EQ(left.at(1).filename, QStringLiteral("c.jpg"));
  // Only the start of the message is pinned, and the whole value is printed on a mismatch.
  EXPECT_TRUE(lastError(left.at(1).id).asText().startsWith(QStringLiteral("unexpected_not a media type")))
      << lastError(left.at(1).id).toDebugString().toStdString();
  // The sent ones are the unit's photos now, the first of them its cover.
  EXPECT_EQ(media->mediaFor(QStringLiteral("veh_1")),
            (QList<VehicleUnitMediaRow>{{QStringLiteral("med_b.jpg"), 0, true}, {QStringLiteral("med_d.png"), 1, false}}));
}

TEST_F(VehicleMediaUploadTest, NineFailuresParkAPhotoUntilItIsRetried) {
  queue->enqueue(QStringLiteral("veh_1"), QByteArray("A"), QStringLiteral("image/jpeg"), QStringLiteral("a.jpg"));
  const qint64 id = queue->photosForUnit(QStringLiteral("veh_1")).at(0).id;
  serve({QStringLiteral("a.jpg")});

  // Each drain tries the photo once. The check at the top shows it still drainable after 0 to 8
  // failures, so it is the ninth that parks it.
  for (int attempt = 1; attempt <= 9; ++attempt) {
    ASSERT_EQ(queue->drainableForUnit(QStringLiteral("veh_1")).size(), 1) << "attempt " << attempt;
    drainOnce();
  }
  EXPECT_EQ(uploadedNames().size(), 9);
  EXPECT_EQ(queue->photosForUnit(QStringLiteral("veh_1")).at(0).attemptCount, 9);
  // A parked photo stays visible in photosForUnit and is left out of drainableForUnit only.
  EXPECT_TRUE(queue->drainableForUnit(QStringLiteral("veh_1")).isEmpty());
  drainOnce();
  EXPECT_EQ(uploadedNames().size(), 9) << "a parked photo is not tried";

  queue->retry(id);
  const QueuedVehiclePhoto retried = queue->photosForUnit(QStringLiteral("veh_1")).at(0);
  EXPECT_EQ(retried.status, QStringLiteral("pending"));
  EXPECT_EQ(retried.attemptCount, 0);
  EXPECT_TRUE(lastError(id).isNull());
  // Replaces the refusing route, so the tenth request for a.jpg is accepted and the row leaves the
  // queue.
  serve();
  drainOnce();
  EXPECT_TRUE(queue->photosForUnit(QStringLiteral("veh_1")).isEmpty());
  EXPECT_EQ(media->mediaFor(QStringLiteral("veh_1")).size(), 1);
}

TEST_F(VehicleMediaUploadTest, OnlyTheActiveWorkspacesPhotosAreDrained) {
  // Same database and same unit id: the workspace is all that separates the two queues.
  QueuedVehicleMediaRepository other(database, QStringLiteral("other-shop"), clock);
  other.enqueue(QStringLiteral("veh_1"), QByteArray("X"), QStringLiteral("image/jpeg"), QStringLiteral("x.jpg"));
  queue->enqueue(QStringLiteral("veh_1"), QByteArray("A"), QStringLiteral("image/jpeg"), QStringLiteral("a.jpg"));
  serve();

  drainOnce();

  EXPECT_EQ(uploadedNames(), QStringList{QStringLiteral("a.jpg")});
  EXPECT_TRUE(queue->photosForUnit(QStringLiteral("veh_1")).isEmpty());
  const QList<QueuedVehiclePhoto> theirs = other.photosForUnit(QStringLiteral("veh_1"));
  ASSERT_EQ(theirs.size(), 1);
  // Pending with no attempts means the other photo was not even tried, which a missing upload
  // alone would not show.
  EXPECT_EQ(theirs.at(0).status, QStringLiteral("pending"));
  EXPECT_EQ(theirs.at(0).attemptCount, 0);
}

TEST_F(VehicleMediaUploadTest, OverlappingDrainsOfAUnitUploadEachPhotoOnce) {
  queue->enqueue(QStringLiteral("veh_1"), QByteArray("A"), QStringLiteral("image/jpeg"), QStringLiteral("a.jpg"));
  queue->enqueue(QStringLiteral("veh_1"), QByteArray("B"), QStringLiteral("image/jpeg"), QStringLiteral("b.jpg"));
  serve();
  // Both drains go through this one object, so the overlap tested is between calls on the same
  // instance.
  const auto drain = std::make_shared<VehiclePhotoDrain>();
  const VehiclePhotoDrain::Sources sources{client, media, queue};

  // A QCoro task starts running when it is called, not when it is awaited, so this drain is under
  // way before c.jpg is queued.
  QCoro::Task<void> first = drain->drain(sources, QStringLiteral("veh_1"));
  // Queued while the first drain is in flight: the drain asked for now runs after it and takes it.
  queue->enqueue(QStringLiteral("veh_1"), QByteArray("C"), QStringLiteral("image/jpeg"), QStringLiteral("c.jpg"));
  QCoro::Task<void> second = drain->drain(sources, QStringLiteral("veh_1"));
  awaitTask(std::move(first));
  awaitTask(std::move(second));

  // Three names, not five: a second drain that sent a.jpg and b.jpg again would list them twice.
  EXPECT_EQ(uploadedNames(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
  EXPECT_TRUE(queue->photosForUnit(QStringLiteral("veh_1")).isEmpty());
  EXPECT_EQ(media->mediaFor(QStringLiteral("veh_1")).size(), 3);

  // Without any of its sources a drain does nothing.
  queue->enqueue(QStringLiteral("veh_1"), QByteArray("D"), QStringLiteral("image/jpeg"), QStringLiteral("d.jpg"));
  // One call lacks the client and the next the media repository. The row still queued and the
  // request count still at three show that nothing was sent or dropped.
  awaitTask(drain->drain({nullptr, media, queue}, QStringLiteral("veh_1")));
  awaitTask(uploadQueuedVehicleMedia(client, nullptr, queue, QStringLiteral("veh_1")));
  EXPECT_EQ(queue->photosForUnit(QStringLiteral("veh_1")).size(), 1);
  EXPECT_EQ(uploadedNames().size(), 3);
}

}  // namespace vehicle_media_upload_test
}  // namespace tavro::test::media_support
