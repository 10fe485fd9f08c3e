// The upload of one queued identity item against a loopback server that parses the multipart form: the
// video read from its file, photos from their bytes, the file names, the optional duration, what counts
// as accepted, the send and answer time-outs, and the streamed digest.
#include "tavrolinde_mobile/src/net/media_client.h"
#include "tavrolinde_mobile/src/net/trade_in_media_client.h"
#include "tests/support/multipart_parts.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

namespace tavro::test::api_client_support {
namespace trade_in_media_client_test {

using Json = nlohmann::ordered_json;

// The id in this path is the default intake of upload(), so a route set here answers each upload
// that names no intake.
constexpr char kMediaPath[] = "/api/trade-ins/tin_1/media";

// Each test starts with a new client and a new video file on disk. The helpers build items that
// tests then bend one field at a time, and upload() turns the task into a plain bool, so a test
// reads as a list of items and verdicts.
class TradeInMediaClientTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    media = std::make_shared<TradeInMediaClient>(makeClient());
    videoPath = folder.filePath(QStringLiteral("consent_video.webm"));
    QFile video(videoPath);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a video
    // that was never written.
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    // The file is 300 * 1024 + 3 = 307203 bytes. The END at its tail shows up a body or digest
    // that stops short. The local QFile closes when SetUp returns, which flushes the bytes before
    // a test reads the path.
    video.write(QByteArray(300 * 1024, 'v') + "END");
  }
  // Leaves filePath and durationMs unset, which is what makes the item a photo with a form of two
  // parts.
  QueuedTradeInMedia photo(const char *kind, const char *type) const {
    QueuedTradeInMedia item;
    item.kind = QString::fromLatin1(kind);
    item.blob = QByteArray("PHOTO");
    item.contentType = QString::fromLatin1(type);
    return item;
  }
  // Carries a path and no bytes, so the content can only come from the file.
  QueuedTradeInMedia video() const {
    QueuedTradeInMedia item;
    item.kind = QStringLiteral("consent_video");
    item.filePath = videoPath;
    item.contentType = QStringLiteral("video/webm");
    item.durationMs = 21000;
    return item;
  }
  // Exceptions thrown by uploadOne() come out of this call too, as the malformed content type
  // below needs.
  bool upload(const QueuedTradeInMedia &item, const QString &intake = QStringLiteral("tin_1")) { return run(media->uploadOne(intake, item)); }

  std::shared_ptr<TradeInMediaClient> media;
  // Tests rebuild the content of this file for their expectations, so a change to the bytes
  // written in SetUp must be repeated there.
  QString videoPath;
};

TEST_F(TradeInMediaClientTest, TheVideoGoesFromItsFileAndPhotosFromTheirBytes) {
  server.route("PUT", kMediaPath, LoopbackHttpResponse::json(200, Json{{"ok", true}}));
  EXPECT_TRUE(upload(video()));
  QueuedTradeInMedia heic = photo("seller_selfie", "image/heic");
  EXPECT_TRUE(upload(heic));
  const QList<LoopbackHttpRequest> puts = server.requestsTo("PUT", kMediaPath);
  // Fatal, because the at() calls below would run past the end of a shorter list. The part counts
  // are checked in the same way.
  ASSERT_EQ(puts.size(), 2);
  const QList<FormPart> videoForm = formParts(puts.at(0));
  ASSERT_EQ(videoForm.size(), 3);
  EXPECT_EQ(videoForm.at(0).name, QStringLiteral("file"));
  EXPECT_EQ(videoForm.at(0).fileName, QStringLiteral("consent_video.webm"));
  EXPECT_EQ(videoForm.at(0).contentType, QByteArray("video/webm"));
  EXPECT_EQ(videoForm.at(0).data, QByteArray(300 * 1024, 'v') + "END");
  // The order of the parts is fixed: the file, then the kind, then the duration if there is one.
  EXPECT_EQ(videoForm.at(1).data, QByteArray("consent_video"));
  EXPECT_EQ(videoForm.at(2).name, QStringLiteral("duration_ms"));
  EXPECT_EQ(videoForm.at(2).data, QByteArray("21000"));
  const QList<FormPart> photoForm = formParts(puts.at(1));
  ASSERT_EQ(photoForm.size(), 2) << "no duration, no field";
  // The name is the kind plus an extension chosen from the content type. image/heic ends up as
  // .bin here, while image/jpeg gives .jpg further down.
  EXPECT_EQ(photoForm.at(0).fileName, QStringLiteral("seller_selfie.bin"));
  EXPECT_EQ(photoForm.at(0).data, QByteArray("PHOTO"));

  // A file path makes any item a video, sent under the video's name.
  QueuedTradeInMedia onDisk = photo("seller_id_front", "video/mp4");
  // The item still holds its PHOTO bytes and its own kind. The file on disk ends in .webm, yet the
  // name sent ends in .mp4, so the extension follows contentType and not the path.
  onDisk.filePath = videoPath;
  EXPECT_TRUE(upload(onDisk));
  EXPECT_EQ(formParts(server.requestsTo("PUT", kMediaPath).at(2)).at(0).fileName, QStringLiteral("consent_video.mp4"));

  // A slash inside the intake id has to travel as %2F. Left as it is, tin/2 would become two path
  // segments and miss this route.
  server.route("PUT", "/api/trade-ins/tin%2F2/media", LoopbackHttpResponse::json(200, Json::object()));
  EXPECT_TRUE(upload(photo("seller_id_back", "image/jpeg"), QStringLiteral("tin/2")));
  EXPECT_EQ(formParts(server.requestsTo("PUT", "/api/trade-ins/tin%2F2/media").at(0)).at(0).fileName, QStringLiteral("seller_id_back.jpg"));
}

// Builds one form twice, from memory and from a path, and compares the bytes. No server is needed,
// since only the framing around the file is at stake.
TEST(MultipartFormPieces, AFileFromItsPathMakesTheSameBodyAsItsBytes) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("clip.mp4"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The content holds a line shaped like a multipart delimiter, but with another boundary, so it
  // has to pass through as plain data.
  const QByteArray bytes = QByteArray("\r\n--not-a-boundary\r\n") + QByteArray(5000, 'c');
  file.write(bytes);
  file.close();
  // Both forms get the same fixed boundary, as the bodies could not be equal byte for byte
  // otherwise.
  MultipartForm inMemory(QByteArrayLiteral("b0undary"));
  MultipartForm streamed(QByteArrayLiteral("b0undary"));
  // One field goes before the file and one after it, so the streamed form needs text pieces on
  // both sides of the file piece.
  for (MultipartForm *form : {&inMemory, &streamed}) form->addField(QStringLiteral("kind"), QStringLiteral("consent_video"));
  inMemory.addFile(QStringLiteral("file"), QStringLiteral("clip.mp4"), QStringLiteral("video/mp4"), bytes);
  streamed.addFileFromPath(QStringLiteral("file"), QStringLiteral("clip.mp4"), QStringLiteral("video/mp4"), path);
  for (MultipartForm *form : {&inMemory, &streamed}) form->addField(QStringLiteral("duration_ms"), QStringLiteral("21000"));
  EXPECT_FALSE(inMemory.streamsAFile());
  ASSERT_TRUE(streamed.streamsAFile());
  QByteArray joined;
  int files = 0;
  // A piece is either bytes or a file path. For the path the known content is put in, so this
  // checks the order and framing of the pieces without reading the file.
  for (const HttpBodyPiece &piece : streamed.pieces()) {
    if (piece.filePath.isEmpty()) {
      joined += piece.bytes;
    } else {
      ++files;
      EXPECT_EQ(piece.filePath, path);
      joined += bytes;
    }
  }
  EXPECT_EQ(files, 1);
  EXPECT_EQ(joined, inMemory.body());
  // The type is checked when the file is added, before any body is built.
  EXPECT_THROW(streamed.addFileFromPath(QStringLiteral("file"), QStringLiteral("x"), QStringLiteral("not a type"), path), MalformedMediaType);
}

TEST_F(TradeInMediaClientTest, ItemsWithNothingToSendAnswerFalseWithoutARequest) {
  QueuedTradeInMedia pathless = video();
  // The kind alone demands a path here: the bytes set on the next line do not stand in for it.
  pathless.filePath.reset();
  pathless.blob = QByteArray("BYTES");
  EXPECT_FALSE(upload(pathless)) << "a consent video without a path, even with bytes";
  QueuedTradeInMedia gone = video();
  gone.filePath = folder.filePath(QStringLiteral("gone.webm"));
  EXPECT_FALSE(upload(gone));
  QueuedTradeInMedia empty = photo("seller_selfie", "image/jpeg");
  empty.blob = QByteArray();
  EXPECT_FALSE(upload(empty));
  // Counted before the malformed item is tried, so a request sent by one of the three refused
  // items is not blamed on it.
  EXPECT_EQ(server.requestCount(), 0);
  QueuedTradeInMedia malformed = photo("seller_selfie", "not a type");
  // A bad content type is an exception, unlike the missing content above, which is a quiet false.
  EXPECT_THROW(upload(malformed), MalformedMediaType);
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(TradeInMediaClientTest, WhatCountsAsAccepted) {
  // Acceptance takes a 2xx status, a JSON object and no ok of false. An object without ok passes,
  // as with {"data": 1} on 201, while 409 fails even with ok true, and so do an array, plain text
  // and a broken connection.
  const QList<std::pair<LoopbackHttpResponse, bool>> answers = {
      {LoopbackHttpResponse::json(200, Json{{"ok", true}}), true},
      {LoopbackHttpResponse::json(200, Json::object()), true},
      {LoopbackHttpResponse::json(201, Json{{"data", 1}}), true},
      {LoopbackHttpResponse::json(200, Json{{"ok", false}}), false},
      {LoopbackHttpResponse::json(200, Json::array({1})), false},
      {LoopbackHttpResponse::text(200, "ok"), false},
      {LoopbackHttpResponse::json(409, Json{{"ok", true}}), false},
      {LoopbackHttpResponse::connectionReset(), false},
  };
  // The answers are queued in row order and taken one per upload, so an upload sent twice would
  // shift the rows after it.
  for (const auto &[response, accepted] : answers) server.enqueue("PUT", kMediaPath, response);
  for (int i = 0; i < answers.size(); ++i) EXPECT_EQ(upload(photo("seller_selfie", "image/jpeg")), answers.at(i).second) << i;
}

TEST_F(TradeInMediaClientTest, AStalledVideoEndsAt120SecondsAndAPhotoAt30) {
  server.route("PUT", kMediaPath, LoopbackHttpResponse::stalled());
  const struct {
    QueuedTradeInMedia item;
    int seconds;
  } cases[] = {{video(), 120}, {photo("seller_selfie", "image/jpeg"), 30}};
  // Runs on across both cases, because the server counts requests over the whole test: it waits
  // for 1, then for 2.
  int sent = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.seconds);
    Running<bool> slow = startTask(media->uploadOne(QStringLiteral("tin_1"), c.item));
    ASSERT_TRUE(server.waitForRequests(++sent));
    // The clock may move only once the wait for an answer is running, as a timer started after the
    // advance would not have counted it.
    ASSERT_TRUE(answerWaitArmed(std::chrono::seconds(c.seconds - 1)));
    // For the video the clock stands at 119 seconds here and at 121 after the second advance, for
    // the photo at 29 and then 31, so the limit is pinned from both sides.
    timers.advance(std::chrono::seconds(c.seconds - 1));
    // The result is ignored on purpose: the call should still be open, and this only gives a
    // premature end the chance to show.
    processEventsUntil([&] { return slow.done(); }, 50);
    EXPECT_FALSE(slow.done()) << "not the client's 8 seconds";
    timers.advance(std::chrono::seconds(2));
    ASSERT_TRUE(processEventsUntil([&] { return slow.done(); }));
    EXPECT_FALSE(slow.value());
  }
}

TEST_F(TradeInMediaClientTest, TheStreamedDigest) {
  const QString empty = folder.filePath(QStringLiteral("empty.bin"));
  QFile file(empty);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // An empty file is valid input and has a digest, unlike the missing file and the folder below.
  EXPECT_EQ(run(sha256HexOfFileStreamed(empty)), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
  // Compared with a hash taken in one go. The length of 307203 is odd, so reading in blocks of an
  // even size leaves a short last block that has to be counted too.
  EXPECT_EQ(run(sha256HexOfFileStreamed(videoPath)),
            QString::fromLatin1(QCryptographicHash::hash(QByteArray(300 * 1024, 'v') + "END", QCryptographicHash::Sha256).toHex()));
  EXPECT_THROW(run(sha256HexOfFileStreamed(folder.filePath(QStringLiteral("missing.bin")))), std::runtime_error);
  // The path exists, so a check for existence alone would let it through.
  EXPECT_THROW(run(sha256HexOfFileStreamed(folder.path())), std::runtime_error) << "a folder cannot be read";
}

}  // namespace trade_in_media_client_test
}  // namespace tavro::test::api_client_support
