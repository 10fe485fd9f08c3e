// Queued identity media of trade-in intakes: the forms sent, the try after a partial failure, and the
// retirement of an item that keeps failing without losing its file.
#include "tavrolinde_mobile/src/sync/trade_in_media_upload.h"

#include "tests/tavrolinde_mobile/sync/media_test_support.h"

#include <QFile>

namespace tavro::test::media_support {
namespace trade_in_test {

using Json = nlohmann::ordered_json;

// Runs the upload of one intake's queued identity media against a loopback server and checks both
// sides: the forms that reached the server and the rows and files left on the device. The fixture
// queues items in a real repository, sets which kinds the server refuses, then lets the tests call
// the upload function once per try. Requests recorded by the server add up over a whole test, so
// later checks see earlier tries too. Attempt counts are read straight from the database, and the
// last test goes past the queue to the client alone.
class MediaUploadTradeInTest : public UploadFixture {
 protected:
  void SetUp() override {
    UploadFixture::SetUp();
    // The base SetUp must have run by here, since it opens the database that the repository works
    // on.
    repository = std::make_shared<QueuedTradeInMediaRepository>(database, workspace(), clock);
    client = std::make_shared<TradeInMediaClient>(makeApiClient());
    signIn();
    videoPath = folder.filePath(QStringLiteral("consent.mp4"));
    // The local QFile closes when SetUp returns, which flushes the bytes, so an upload finds the
    // full content on disk.
    QFile video(videoPath);
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.write("MP4-BYTES");
  }

  // The size comes from qstrlen, so "FRONT" gives 5 and an empty string gives 0, which is how a
  // test builds a photo with nothing to send.
  static QueuedTradeInMedia photoItem(const char *kind, const char *bytes) {
    QueuedTradeInMedia item;
    item.kind = QString::fromLatin1(kind);
    item.blob = QByteArray(bytes);
    item.contentType = QStringLiteral("image/jpeg");
    item.byteSize = qint64(qstrlen(bytes));
    item.digestHex = QStringLiteral("ab");
    return item;
  }
  // Unlike a photo, the video carries a path and no bytes, so its content is read from disk when
  // it is sent, and its file must exist until then.
  QueuedTradeInMedia videoItem() const {
    QueuedTradeInMedia item;
    item.kind = QStringLiteral("consent_video");
    item.filePath = videoPath;
    item.contentType = QStringLiteral("video/mp4");
    item.durationMs = 4200;
    return item;
  }
  // The order matters: the tests expect the requests in the order of queueing and pick forms by
  // index, front photo at 0 and video at 2.
  void queueThree() {
    repository->enqueue(QStringLiteral("tin-1"), QStringLiteral("u1"), photoItem("seller_id_front", "FRONT"));
    repository->enqueue(QStringLiteral("tin-1"), QStringLiteral("u1"), photoItem("seller_selfie", "SELFIE"));
    repository->enqueue(QStringLiteral("tin-1"), QStringLiteral("u1"), videoItem());
  }
  // Accepts every kind except those in `refused`.
  void serveMedia(QStringList refused) {
    // The handler runs after serveMedia has returned, so it holds its own copy of the list. A
    // later call replaces the answer for the same path, which lets a test refuse a kind first and
    // accept it afterwards.
    server.route("PUT", "/api/trade-ins/tin-1/media", [refused](const LoopbackHttpRequest &request) {
      const QList<FormPart> parts = formParts(request);
      const FormPart *kind = findPart(parts, QStringLiteral("kind"));
      // A form without a kind part is refused as well, so a malformed upload can't pass for an
      // accepted one.
      if (!kind || refused.contains(QString::fromUtf8(kind->data))) return LoopbackHttpResponse::json(502, "{}");
      return LoopbackHttpResponse::json(200, Json::object());
    });
  }
  // Lists refused requests along with accepted ones, from the start of the test, in order of
  // arrival. A form without a kind still gets an entry, so the list has one for each request.
  QStringList sentKinds() const {
    QStringList kinds;
    for (const LoopbackHttpRequest &request : server.requestsTo("PUT", "/api/trade-ins/tin-1/media")) {
      const QList<FormPart> parts = formParts(request);
      const FormPart *kind = findPart(parts, QStringLiteral("kind"));
      kinds.append(kind ? QString::fromUtf8(kind->data) : QStringLiteral("(none)"));
    }
    return kinds;
  }
  // Looks the row up by kind alone and reads it without checking that it exists, so ask only for a
  // kind that is queued once and has not been uploaded.
  qint64 attemptsOf(const QString &kind) {
    return database->connection()
        .queryOne(QStringLiteral("SELECT attempt_count FROM queued_trade_in_media WHERE kind = ?"), kind)
        ->at(0)
        .asInt();
  }

  std::shared_ptr<QueuedTradeInMediaRepository> repository;
  std::shared_ptr<TradeInMediaClient> client;
  QString videoPath;
};

TEST_F(MediaUploadTradeInTest, OneFailureKeepsThatItemAloneAndTheNextTrySendsOnlyIt) {
  queueThree();
  serveMedia({QStringLiteral("seller_selfie")});

  awaitTask(uploadQueuedTradeInMedia(client, QStringLiteral("tin-1"), repository));

  // The refusal in the middle does not end the run: the video queued after the selfie is still
  // sent.
  EXPECT_EQ(sentKinds(), (QStringList{"seller_id_front", "seller_selfie", "consent_video"}));
  // What the server took leaves the device at once, the video's file with it.
  const QList<QueuedTradeInMedia> left = repository->mediaForIntake(QStringLiteral("tin-1"));
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(left.at(0).kind, QStringLiteral("seller_selfie"));
  EXPECT_EQ(attemptsOf(QStringLiteral("seller_selfie")), 1);
  EXPECT_FALSE(QFile::exists(videoPath));

  // The forms: the photo from its bytes, the video from its file, each with its kind.
  const QList<LoopbackHttpRequest> puts = server.requestsTo("PUT", "/api/trade-ins/tin-1/media");
  const QList<FormPart> photoForm = formParts(puts.at(0));
  ASSERT_EQ(photoForm.size(), 2);
  EXPECT_EQ(photoForm.at(0).name, QStringLiteral("file"));
  EXPECT_EQ(photoForm.at(0).fileName, QStringLiteral("seller_id_front.jpg"));
  EXPECT_EQ(photoForm.at(0).data, QByteArray("FRONT"));
  EXPECT_EQ(photoForm.at(1).name, QStringLiteral("kind"));
  EXPECT_EQ(findPart(photoForm, QStringLiteral("duration_ms")), nullptr);
  const QList<FormPart> videoForm = formParts(puts.at(2));
  ASSERT_EQ(videoForm.size(), 3);
  EXPECT_EQ(videoForm.at(0).fileName, QStringLiteral("consent_video.mp4"));
  EXPECT_EQ(videoForm.at(0).contentType, QByteArray("video/mp4"));
  EXPECT_EQ(videoForm.at(0).data, QByteArray("MP4-BYTES"));
  // The duration travels as decimal text in milliseconds, in a third part that a photo's form
  // doesn't have.
  EXPECT_EQ(videoForm.at(2).data, QByteArray("4200"));

  serveMedia({});
  awaitTask(uploadQueuedTradeInMedia(client, QStringLiteral("tin-1"), repository));
  // The first three entries come from the first try; only the last one is new.
  EXPECT_EQ(sentKinds(), (QStringList{"seller_id_front", "seller_selfie", "consent_video", "seller_selfie"}));
  EXPECT_FALSE(repository->hasFor(QStringLiteral("tin-1")));
  EXPECT_EQ(repository->pendingCount(), 0);
}

TEST_F(MediaUploadTradeInTest, LastFailedTryRetiresTheItemButKeepsItsFileAndShowsIt) {
  queueThree();
  // Starting at 7 brings the limit within two refusals: the first makes it 8 and the item stays
  // pending, the second makes it 9 and retires it.
  database->connection().execute(
      QStringLiteral("UPDATE queued_trade_in_media SET attempt_count = 7 WHERE kind = 'consent_video'"));
  serveMedia({QStringLiteral("consent_video")});

  awaitTask(uploadQueuedTradeInMedia(client, QStringLiteral("tin-1"), repository));
  EXPECT_EQ(attemptsOf(QStringLiteral("consent_video")), 8);
  EXPECT_EQ(repository->failedCount(), 0);  // the 8th failure still leaves it pending

  awaitTask(uploadQueuedTradeInMedia(client, QStringLiteral("tin-1"), repository));
  EXPECT_EQ(attemptsOf(QStringLiteral("consent_video")), 9);
  const QList<FailedTradeInMedia> failed = repository->failedItems();
  ASSERT_EQ(failed.size(), 1);
  EXPECT_EQ(failed.at(0).kind, QStringLiteral("consent_video"));
  EXPECT_EQ(failed.at(0).intakeId, QStringLiteral("tin-1"));
  EXPECT_EQ(failed.at(0).attemptCount, 9);
  EXPECT_EQ(failed.at(0).lastError, QStringLiteral("upload_failed"));
  EXPECT_EQ(failed.at(0).filePath, videoPath);
  EXPECT_TRUE(QFile::exists(videoPath));

  // Retired: no longer sent. The photos left at their first try; the failed video stays.
  const int before = server.requestCount();
  awaitTask(uploadQueuedTradeInMedia(client, QStringLiteral("tin-1"), repository));
  EXPECT_EQ(server.requestCount(), before);
  EXPECT_EQ(sentKinds(), (QStringList{"seller_id_front", "seller_selfie", "consent_video", "consent_video"}));
  // The retired row is still stored, but hasFor no longer counts it; only the failed count and
  // list show it.
  EXPECT_FALSE(repository->hasFor(QStringLiteral("tin-1")));
  EXPECT_EQ(repository->failedCount(), 1);
  EXPECT_TRUE(QFile::exists(videoPath));
}

// Each item fails for a different reason: a file that was never created, a photo of zero bytes,
// and a content type that is not a valid one. The server would accept all three kinds, so the
// failures can only arise on the device.
TEST_F(MediaUploadTradeInTest, ItemsThatCannotBeSentCountAsFailedWithoutARequest) {
  QueuedTradeInMedia missingVideo = videoItem();
  missingVideo.filePath = folder.filePath(QStringLiteral("gone.mp4"));
  QueuedTradeInMedia emptyPhoto = photoItem("seller_id_back", "");
  QueuedTradeInMedia badType = photoItem("nominee_id_front", "N");
  badType.contentType = QStringLiteral("not a type");
  repository->enqueue(QStringLiteral("tin-1"), QStringLiteral("u1"), missingVideo);
  repository->enqueue(QStringLiteral("tin-1"), QStringLiteral("u1"), emptyPhoto);
  repository->enqueue(QStringLiteral("tin-1"), QStringLiteral("u1"), badType);
  serveMedia({});

  awaitTask(uploadQueuedTradeInMedia(client, QStringLiteral("tin-1"), repository));

  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_EQ(attemptsOf(QStringLiteral("consent_video")), 1);
  EXPECT_EQ(attemptsOf(QStringLiteral("seller_id_back")), 1);
  EXPECT_EQ(attemptsOf(QStringLiteral("nominee_id_front")), 1);
  // A failure without a request costs one attempt like a refusal does, and the item stays queued.
  EXPECT_EQ(repository->mediaForIntake(QStringLiteral("tin-1")).size(), 3);
}

TEST_F(MediaUploadTradeInTest, AnswersThatCountAsAccepted) {
  struct Case {
    const char *name;
    LoopbackHttpResponse answer;
    bool accepted;
  };
  // With status 200, the body must be a JSON object, and a false "ok" rejects it while a missing
  // one does not. So {} passes, but [1] and plain text fail.
  const QList<Case> cases = {
      {"ok true", LoopbackHttpResponse::json(200, Json{{"ok", true}}), true},
      {"empty object", LoopbackHttpResponse::json(200, Json::object()), true},
      {"data only", LoopbackHttpResponse::json(200, Json{{"data", {{"id", 1}}}}), true},
      {"ok false", LoopbackHttpResponse::json(200, Json{{"ok", false}}), false},
      {"array", LoopbackHttpResponse::json(200, Json::array({1})), false},
      {"plain text", LoopbackHttpResponse::text(200, "fine"), false},
      {"server error", LoopbackHttpResponse::json(500, Json::object()), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The slash in the intake id "a/b" must arrive as %2F; unescaped, it would split the id into
    // two path segments and miss this route.
    server.route("PUT", "/api/trade-ins/a%2Fb/media", c.answer);
    // Calling the client directly leaves the repository out, so the result is just the returned
    // bool and no attempt is counted.
    const bool accepted = awaitTask(client->uploadOne(QStringLiteral("a/b"), photoItem("seller_selfie", "S")));
    EXPECT_EQ(accepted, c.accepted);
  }
  // Seven cases make seven requests: uploadOne does not repeat a rejected upload by itself.
  EXPECT_EQ(server.requestsTo("PUT", "/api/trade-ins/a%2Fb/media").size(), cases.size());
}

}  // namespace trade_in_test
}  // namespace tavro::test::media_support
