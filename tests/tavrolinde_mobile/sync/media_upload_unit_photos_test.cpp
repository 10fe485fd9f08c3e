// Queued unit photos: what reaches the server, what the unit ends up listing, and what stays queued.
#include "tavrolinde_mobile/src/sync/unit_photo_upload.h"

#include "tavrolinde_mobile/src/services/report_error.h"
#include "tests/tavrolinde_mobile/sync/media_test_support.h"

namespace tavro::test::media_support {
namespace unit_photos_test {

using Json = nlohmann::ordered_json;

// Runs uploadQueuedUnitPhotos against a loopback server and a real photo queue, to show that a
// photo leaves the queue only once its key stands in the unit's list. A test queues photos, sets
// the four routes, awaits one upload and then compares the recorded requests, the unit's keys and
// the names still queued. Routes have to be in place before the upload starts. The GET and PATCH
// handlers of serveUnit share unitKeys with the test body, so what one upload writes is what the
// next one reads.
class MediaUploadUnitPhotosTest : public UploadFixture {
 protected:
  // The base set-up comes first because the repository is built from the fixture's database and
  // clock.
  void SetUp() override {
    UploadFixture::SetUp();
    repository = std::make_shared<QueuedUnitPhotosRepository>(database, workspace(), clock);
    client = std::make_shared<ProductUnitsClient>(makeApiClient());
    signIn();
  }

  // The bytes are read as a C string, so they end at the first NUL; short text such as "AAA"
  // stands for the image and can be compared directly later.
  static UnitPhotoUpload photo(const char *name, const char *bytes) {
    return UnitPhotoUpload{QByteArray(bytes), QString::fromLatin1(name), QStringLiteral("image/jpeg")};
  }

  // A server that stores every photo except those whose file name is in `refused`, and that keeps the
  // unit's key list as PATCHes leave it.
  void serveUnit(const QString &unitId, QStringList initialKeys, QStringList refused = {}) {
    // The list is taken by value, so a test can pass unitKeys itself to route the unit again
    // without losing its keys.
    unitKeys = std::move(initialKeys);
    server.route("POST", "/api/product-units/photo-upload-url", okJson(Json{{"granted", true}}));
    // The refused names are captured by value because the handler runs after serveUnit has
    // returned. A form without a file part or a file name gets the same 500 as a refused name. A
    // stored photo's key derives from its name: front.jpg becomes r2/front.jpg.
    server.route("PUT", "/api/product-units/" + unitId + "/photo", [refused](const LoopbackHttpRequest &request) {
      const QList<FormPart> parts = formParts(request);
      const FormPart *file = findPart(parts, QStringLiteral("file"));
      if (!file || !file->fileName || refused.contains(*file->fileName)) {
        return LoopbackHttpResponse::json(500, Json{{"ok", false}});
      }
      return okJson(Json{{"key", ("r2/" + *file->fileName).toStdString()}});
    });
    // The keys are read when the request arrives, not when the route is set, so a later upload
    // sees what an earlier PATCH left.
    server.route("GET", "/api/product-units/" + unitId, [this](const LoopbackHttpRequest &) {
      Json keys = Json::array();
      for (const QString &key : unitKeys) keys.push_back(key.toStdString());
      return okJson(Json{{"id", "u1"}, {"photos_r2_keys", keys}});
    });
    server.route("PATCH", "/api/product-units/" + unitId, [this](const LoopbackHttpRequest &request) {
      // A PATCH replaces the whole list. A client that sent only its new keys would therefore drop
      // the earlier ones, and the comparisons of unitKeys would show it.
      unitKeys.clear();
      const Json body = request.bodyJson();
      for (const auto &key : body["photos_r2_keys"]) unitKeys.append(QString::fromStdString(key.get<std::string>()));
      return okJson(Json::object());
    });
  }

  QStringList queuedNames(const QString &unitId) const {
    QStringList names;
    for (const QueuedUnitPhoto &queued : repository->photosForUnit(unitId)) names.append(queued.photo.filename);
    return names;
  }

  std::shared_ptr<QueuedUnitPhotosRepository> repository;
  std::shared_ptr<ProductUnitsClient> client;
  QStringList unitKeys;
};

TEST_F(MediaUploadUnitPhotosTest, PartialUploadRemovesOnlyTheSentRowsAndKeepsTheUnitsKeys) {
  repository->enqueue(QStringLiteral("u1"), {photo("front.jpg", "AAA"), photo("back.jpg", "BBB"),
                                             photo("side.jpg", "CCC")});
  serveUnit(QStringLiteral("u1"), {QStringLiteral("r2/earlier.jpg")}, {QStringLiteral("back.jpg")});

  awaitTask(uploadQueuedUnitPhotos(client, repository, QStringLiteral("u1")));

  // The announcement counts what is queued, 3, before it is known that one photo will be refused.
  const LoopbackHttpRequest announce = server.requestsTo("POST", "/api/product-units/photo-upload-url").at(0);
  EXPECT_EQ(announce.bodyJson(), (Json{{"unit_id", "u1"}, {"count", 3}}));
  // Three PUTs go out although the second is answered with 500: one refusal does not stop the
  // photos after it.
  const QList<LoopbackHttpRequest> puts = server.requestsTo("PUT", "/api/product-units/u1/photo");
  ASSERT_EQ(puts.size(), 3);
  const QList<FormPart> first = formParts(puts.at(0));
  ASSERT_EQ(first.size(), 1);
  EXPECT_EQ(first.at(0).name, QStringLiteral("file"));
  EXPECT_EQ(first.at(0).fileName, QStringLiteral("front.jpg"));
  EXPECT_EQ(first.at(0).contentType, QByteArray("image/jpeg"));
  EXPECT_EQ(first.at(0).data, QByteArray("AAA"));
  EXPECT_EQ(puts.at(0).header("Authorization"), QByteArray("Bearer bearer-shop"));

  // The earlier key stays first; the refused photo waits in the queue alone.
  EXPECT_EQ(unitKeys, (QStringList{"r2/earlier.jpg", "r2/front.jpg", "r2/side.jpg"}));
  EXPECT_EQ(queuedNames(QStringLiteral("u1")), QStringList{QStringLiteral("back.jpg")});

  // The next try sends the one left and adds it to the list.
  serveUnit(QStringLiteral("u1"), unitKeys);
  awaitTask(uploadQueuedUnitPhotos(client, repository, QStringLiteral("u1")));
  // The server's record spans both uploads: three PUTs from the first and one from the second,
  // which is why the new one is at index 3.
  EXPECT_EQ(server.requestsTo("PUT", "/api/product-units/u1/photo").size(), 4);
  EXPECT_EQ(formParts(server.requestsTo("PUT", "/api/product-units/u1/photo").at(3)).at(0).fileName,
            QStringLiteral("back.jpg"));
  // back.jpg comes last, not in its queued place, because its key is added to the list the first
  // upload left.
  EXPECT_EQ(unitKeys, (QStringList{"r2/earlier.jpg", "r2/front.jpg", "r2/side.jpg", "r2/back.jpg"}));
  EXPECT_FALSE(repository->hasPhotosFor(QStringLiteral("u1")));
}

TEST_F(MediaUploadUnitPhotosTest, PhotosStayQueuedUnlessTheirKeysReachedTheUnit) {
  // The four answers stand in the order in which the upload needs them: announcement, photo, the
  // unit's present keys, key change.
  struct Case {
    const char *name;
    LoopbackHttpResponse announce, put, dossier, patch;
  };
  const LoopbackHttpResponse ok = okJson(Json::object());
  const LoopbackHttpResponse stored = okJson(Json{{"key", "r2/new.jpg"}});
  const LoopbackHttpResponse dossier = okJson(Json{{"photos_r2_keys", Json::array({"r2/old.jpg"})}});
  const LoopbackHttpResponse refused = LoopbackHttpResponse::json(400, Json{{"ok", false}});
  // Each row spoils one answer and leaves the other three good, so a failure points to one step.
  // Two of them come with status 200: a body with ok false, and an empty key. The malformed unit
  // has a string where the array of keys belongs.
  const QList<Case> cases = {
      {"upload slots refused", refused, stored, dossier, ok},
      {"every photo refused", ok, LoopbackHttpResponse::json(200, Json{{"ok", false}}), dossier, ok},
      {"answer without a key", ok, okJson(Json{{"key", ""}}), dossier, ok},
      {"unit's keys unreadable", ok, stored, LoopbackHttpResponse::json(404, Json{{"ok", false}}), ok},
      {"unit's keys malformed", ok, stored, okJson(Json{{"photos_r2_keys", "r2/old.jpg"}}), ok},
      {"key change refused", ok, stored, dossier, refused},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Queuing for the same unit replaces what the previous case left there, so each case starts
    // with just a.jpg and b.jpg.
    repository->enqueue(QStringLiteral("u7"), {photo("a.jpg", "A"), photo("b.jpg", "B")});
    server.route("POST", "/api/product-units/photo-upload-url", c.announce);
    server.route("PUT", "/api/product-units/u7/photo", c.put);
    server.route("GET", "/api/product-units/u7", c.dossier);
    server.route("PATCH", "/api/product-units/u7", c.patch);

    awaitTask(uploadQueuedUnitPhotos(client, repository, QStringLiteral("u7")));

    EXPECT_EQ(queuedNames(QStringLiteral("u7")), (QStringList{"a.jpg", "b.jpg"}));
    // Keys we could not read are never overwritten by ours alone.
    for (const LoopbackHttpRequest &patch : server.requestsTo("PATCH", "/api/product-units/u7")) {
      // A case that sends no PATCH checks nothing here. Where one is sent, r2/old.jpg has to lead
      // the list, so a PATCH holding only r2/new.jpg fails.
      EXPECT_TRUE(patch.bodyJson()["photos_r2_keys"].size() >= 1);
      EXPECT_EQ(patch.bodyJson()["photos_r2_keys"][0], "r2/old.jpg");
    }
  }
}

TEST_F(MediaUploadUnitPhotosTest, NothingQueuedMakesNoRequestAndStoreFailuresAreReported) {
  awaitTask(uploadQueuedUnitPhotos(client, repository, QStringLiteral("u1")));
  // A null client or a null repository ends the task without a request, just as an empty queue
  // does.
  awaitTask(uploadQueuedUnitPhotos(nullptr, repository, QStringLiteral("u1")));
  awaitTask(uploadQueuedUnitPhotos(client, nullptr, QStringLiteral("u1")));
  EXPECT_EQ(server.requestCount(), 0);

  QList<ErrorReport> reports;
  // The sink is shared beyond this test and the lambda refers to a local list, so the previous
  // sink is put back before the first ASSERT, which could leave the function early.
  const ErrorReportSink previous = setErrorReportSink([&](const ErrorReport &report) { reports.append(report); });
  // With the database closed the queue cannot be read. The task still finishes, and the failure
  // shows up as one report instead of reaching the caller.
  database->close();
  awaitTask(uploadQueuedUnitPhotos(client, repository, QStringLiteral("u1")));
  setErrorReportSink(previous);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports.at(0).text.endsWith(QStringLiteral("[context: sync.unit_photos_drain]")))
      << reports.at(0).text.toStdString();
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(MediaUploadUnitPhotosTest, QueuingAgainReplacesTheUnitsPhotosOfThisWorkspaceOnly) {
  // Five photos are followed by three, so rows left over from the longer set would show in the
  // names and in the count.
  repository->enqueue(QStringLiteral("u2"), {photo("one.jpg", "1"), photo("two.jpg", "2"), photo("six.jpg", "6"),
                                             photo("ten.jpg", "T"), photo("old.jpg", "O")});
  // This repository shares the database and clock and differs only in its workspace; the unit id
  // is the same on purpose.
  QueuedUnitPhotosRepository other(database, QStringLiteral("other"), clock);
  other.enqueue(QStringLiteral("u2"), {photo("theirs.jpg", "Q")});
  repository->enqueue(QStringLiteral("u2"), {photo("x.jpg", "X"), photo("y.jpg", "Y"), photo("z.jpg", "Z")});

  EXPECT_EQ(queuedNames(QStringLiteral("u2")), (QStringList{"x.jpg", "y.jpg", "z.jpg"}));
  // The count is 3, not 4: the photo queued by the other workspace is left out.
  EXPECT_EQ(repository->pendingCount(), 3);
  ASSERT_EQ(other.photosForUnit(QStringLiteral("u2")).size(), 1);
  EXPECT_EQ(other.photosForUnit(QStringLiteral("u2")).at(0).photo.filename, QStringLiteral("theirs.jpg"));
}

}  // namespace unit_photos_test
}  // namespace tavro::test::media_support
