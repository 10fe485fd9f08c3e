// The media upload queue as the application builds it from providers: one run at a time, targets noted
// during a run taken up by it, targets of another workspace kept, the failed list refreshed, failed
// targets tried again later, and what an earlier run left on the device taken up.
#include "tavrolinde_mobile/src/sync/media_upload_queue.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/sync/trade_in_media_upload.h"
#include "tavrolinde_mobile/src/sync/unit_photo_upload.h"
#include "tests/tavrolinde_mobile/sync/media_test_support.h"

#include <QElapsedTimer>

#include <chrono>

namespace tavro::test::media_support {
namespace queue_test {

using Json = nlohmann::ordered_json;

class MediaUploadQueueTest : public UploadFixture {
 protected:
  void SetUp() override {
    UploadFixture::SetUp();
    signIn();
    makeContainer({activeWorkspaceFromTest()});
    container->set(mediaTestWorkspaceProvider, testWorkspace(workspace(), server.origin()));
    queue = container->read(mediaUploadQueueProvider);

    photos = std::make_shared<QueuedUnitPhotosRepository>(database, workspace(), clock);
    media = std::make_shared<QueuedTradeInMediaRepository>(database, workspace(), clock);
    server.route("POST", "/api/product-units/photo-upload-url", okJson(Json::object()));
    server.route("GET", "/api/product-units/u1", okJson(Json{{"photos_r2_keys", Json::array()}}));
    server.route("PATCH", "/api/product-units/u1", okJson(Json::object()));
  }
  void TearDown() override {
    queue.reset();
    container.reset();
    UploadFixture::TearDown();
  }

  void queuePhoto(const QString &unitId) {
    photos->enqueue(unitId, {UnitPhotoUpload{QByteArray("P"), QStringLiteral("p.jpg"), QStringLiteral("image/jpeg")}});
  }
  void queueMedia(const QString &intakeId, const char *kind) {
    QueuedTradeInMedia item;
    item.kind = QString::fromLatin1(kind);
    item.blob = QByteArray("I");
    item.contentType = QStringLiteral("image/jpeg");
    media->enqueue(intakeId, QStringLiteral("u1"), item);
  }

  std::shared_ptr<MediaUploadQueue> queue;
  std::shared_ptr<QueuedUnitPhotosRepository> photos;
  std::shared_ptr<QueuedTradeInMediaRepository> media;
};

TEST_F(MediaUploadQueueTest, OneRunAtATimeTakesUpWhatIsQueuedWhileItRuns) {
  queuePhoto(QStringLiteral("u1"));
  queueMedia(QStringLiteral("tin-1"), "seller_id_front");
  queueMedia(QStringLiteral("tin-2"), "seller_selfie");

  // Each upload answers late; a second run going at the same time would put a request in that gap.
  QElapsedTimer elapsed;
  elapsed.start();
  QList<qint64> arrivals;
  bool queuedDuringRun = false;
  auto slowUpload = [&](const LoopbackHttpRequest &) {
    arrivals.append(elapsed.elapsed());
    if (!queuedDuringRun) {
      // The drain accepted another intake while this upload was going.
      queuedDuringRun = true;
      queue->queueTradeInMedia(workspace(), QStringLiteral("tin-2"));
      queue->kick();
    }
    LoopbackHttpResponse response = okJson(Json{{"key", "r2/k"}});
    response.delayMs = 80;
    return response;
  };
  server.route("PUT", "/api/product-units/u1/photo", slowUpload);
  server.route("PUT", "/api/trade-ins/tin-1/media", slowUpload);
  server.route("PUT", "/api/trade-ins/tin-2/media", slowUpload);

  queue->queueUnitPhotos(workspace(), QStringLiteral("u1"));
  queue->queueTradeInMedia(workspace(), QStringLiteral("tin-1"));
  queue->queueTradeInMedia(workspace(), QStringLiteral("tin-1"));  // noted once
  queue->queueUnitPhotos(QStringLiteral("other-shop"), QStringLiteral("u9"));
  queue->kick();
  EXPECT_TRUE(queue->isRunning());
  queue->kick();
  awaitTask(queue->runOnce());  // joins the run going
  EXPECT_FALSE(queue->isRunning());

  EXPECT_EQ(server.requestsTo("PUT", "/api/product-units/u1/photo").size(), 1);
  EXPECT_EQ(server.requestsTo("PUT", "/api/trade-ins/tin-1/media").size(), 1);
  EXPECT_EQ(server.requestsTo("PUT", "/api/trade-ins/tin-2/media").size(), 1);
  ASSERT_EQ(arrivals.size(), 3);
  for (qsizetype i = 1; i < arrivals.size(); ++i) EXPECT_GE(arrivals.at(i) - arrivals.at(i - 1), 75) << i;
  EXPECT_FALSE(photos->hasPhotosFor(QStringLiteral("u1")));
  EXPECT_FALSE(media->hasFor(QStringLiteral("tin-1")));
  EXPECT_FALSE(media->hasFor(QStringLiteral("tin-2")));

  // Another workspace's target waits for that workspace.
  const QList<MediaUploadQueue::Target> waiting = queue->waitingTargets();
  ASSERT_EQ(waiting.size(), 1);
  EXPECT_EQ(waiting.at(0).workspaceId, QStringLiteral("other-shop"));
}

TEST_F(MediaUploadQueueTest, WithoutAWorkspaceNothingGoesAndTheFailedListFollowsEachRun) {
  queueMedia(QStringLiteral("tin-1"), "seller_selfie");
  database->connection().execute(QStringLiteral("UPDATE queued_trade_in_media SET attempt_count = 8"));
  server.route("PUT", "/api/trade-ins/tin-1/media", LoopbackHttpResponse::json(500, Json::object()));
  EXPECT_TRUE(container->read(failedTradeInMediaProvider).isEmpty());

  container->set(mediaTestWorkspaceProvider, std::nullopt);
  queue->queueTradeInMedia(workspace(), QStringLiteral("tin-1"));
  awaitTask(queue->runOnce());
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_EQ(queue->waitingTargets().size(), 1);

  container->set(mediaTestWorkspaceProvider, testWorkspace(workspace(), server.origin()));
  awaitTask(queue->runOnce());
  EXPECT_EQ(server.requestCount(), 1);
  EXPECT_TRUE(queue->waitingTargets().isEmpty());
  const QList<FailedTradeInMedia> failed = container->read(failedTradeInMediaProvider);
  ASSERT_EQ(failed.size(), 1);
  EXPECT_EQ(failed.at(0).kind, QStringLiteral("seller_selfie"));
}

TEST_F(MediaUploadQueueTest, WhatFailsIsTriedAgainLaterAndWhatWentLeavesTheDevice) {
  queuePhoto(QStringLiteral("u1"));
  queueMedia(QStringLiteral("tin-1"), "seller_id_front");
  queueMedia(QStringLiteral("tin-1"), "seller_selfie");
  server.route("PUT", "/api/product-units/u1/photo", okJson(Json{{"key", "r2/k"}}));
  server.enqueue("PATCH", "/api/product-units/u1", LoopbackHttpResponse::json(500, Json::object()));
  int selfieTries = 0;
  server.route("PUT", "/api/trade-ins/tin-1/media", [&selfieTries](const LoopbackHttpRequest &request) {
    const FormPart *kind = findPart(formParts(request), QStringLiteral("kind"));
    const bool selfie = kind && kind->data == "seller_selfie";
    // The selfie is refused on its first try only.
    if (selfie && ++selfieTries == 1) return LoopbackHttpResponse::json(502, Json::object());
    return LoopbackHttpResponse::json(200, Json::object());
  });

  queue->queueUnitPhotos(workspace(), QStringLiteral("u1"));
  queue->queueTradeInMedia(workspace(), QStringLiteral("tin-1"));
  awaitTask(queue->runOnce());
  // The photo's key never reached the unit and the selfie was refused: both wait. The front photo went and
  // is gone from the device.
  EXPECT_TRUE(photos->hasPhotosFor(QStringLiteral("u1")));
  ASSERT_EQ(media->mediaForIntake(QStringLiteral("tin-1")).size(), 1);
  EXPECT_EQ(media->mediaForIntake(QStringLiteral("tin-1")).at(0).kind, QStringLiteral("seller_selfie"));
  EXPECT_EQ(queue->waitingTargets().size(), 2);

  // Not before their time: a drain's kick now sends nothing.
  const int afterFirst = server.requestCount();
  awaitTask(queue->runOnce());
  EXPECT_EQ(server.requestCount(), afterFirst);

  // The retry falls due a minute later and the queue starts itself.
  const std::optional<qint64> due = timers.nextDueMicros();
  ASSERT_TRUE(due.has_value());
  EXPECT_EQ(*due - clock.nowMicros(), std::chrono::microseconds(MediaUploadQueue::kFirstRetryDelay).count());
  timers.advance(std::chrono::microseconds(*due - clock.nowMicros()));
  ASSERT_TRUE(processEventsUntil([&] { return !queue->isRunning() && queue->waitingTargets().isEmpty(); }));
  EXPECT_FALSE(photos->hasPhotosFor(QStringLiteral("u1")));
  EXPECT_FALSE(media->hasFor(QStringLiteral("tin-1")));
  EXPECT_EQ(server.requestsTo("PUT", "/api/product-units/u1/photo").size(), 2);
  EXPECT_EQ(server.requestsTo("PUT", "/api/trade-ins/tin-1/media").size(), 3);  // the front photo went once
}

TEST_F(MediaUploadQueueTest, TheFirstRunTakesUpWhatTheDeviceStillHoldsOnceItsIntakeWent) {
  server.route("GET", "/api/product-units/u2", okJson(Json{{"photos_r2_keys", Json::array()}}));
  server.route("PATCH", "/api/product-units/u2", okJson(Json::object()));
  server.route("PUT", "/api/product-units/u1/photo", okJson(Json{{"key", "r2/k"}}));
  server.route("PUT", "/api/product-units/u2/photo", okJson(Json{{"key", "r2/k"}}));
  server.route("PUT", "/api/trade-ins/tin-1/media", LoopbackHttpResponse::json(200, Json::object()));
  server.route("PUT", "/api/trade-ins/tin-2/media", LoopbackHttpResponse::json(200, Json::object()));
  // Left by an earlier run of the program: u1's intake was accepted (its row sent), tin-1's row is long
  // gone; u2 and tin-2 belong to an intake that still waits in the outbox.
  queuePhoto(QStringLiteral("u1"));
  queuePhoto(QStringLiteral("u2"));
  queueMedia(QStringLiteral("tin-1"), "seller_selfie");
  queueMedia(QStringLiteral("tin-2"), "seller_selfie");
  OutboxWriter writer(database, {}, clock);
  Json sent = Json{{"product_unit_id", "u1"}};
  database->connection().execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE local_id = ?"),
                                 writer.enqueue(QStringLiteral("product_unit.receive"), sent, workspace()));
  Json waiting = Json{{"product_unit_id", "u2"}, {"fields", {{"seller_kyc", {{"intake_id", "tin-2"}}}}}};
  writer.enqueue(QStringLiteral("product_unit.receive"), waiting, workspace());

  awaitTask(queue->runOnce());

  EXPECT_FALSE(photos->hasPhotosFor(QStringLiteral("u1")));
  EXPECT_FALSE(media->hasFor(QStringLiteral("tin-1")));
  EXPECT_TRUE(photos->hasPhotosFor(QStringLiteral("u2")));
  EXPECT_TRUE(media->hasFor(QStringLiteral("tin-2")));
  EXPECT_EQ(server.requestsTo("PUT", "/api/product-units/u2/photo").size(), 0);
  EXPECT_EQ(server.requestsTo("PUT", "/api/trade-ins/tin-2/media").size(), 0);
  EXPECT_TRUE(queue->waitingTargets().isEmpty());
}

}  // namespace queue_test
}  // namespace tavro::test::media_support
