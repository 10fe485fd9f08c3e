/*
 * Checks the worker URL paths at two levels: the text that the builders return and the request
 * that a real server receives. A table pairs each one-identifier builder with the fixed text
 * around its id, and the encoding and refusal tests run their ids through the whole table.
 * Two-identifier builders have their own expectations, since two encoded values meet there with a
 * literal segment between them. The last test sends a built path through HttpTransport to a
 * loopback server, which shows that URL parsing and sending do not undo the encoding.
 */
#include "tavrolinde_mobile/src/net/worker_paths.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_http_server.h"

namespace tavro::worker_paths_test {

// Gives UTF-8 text, so results compare directly with char literals and a failed check prints
// readable text.
std::string pathU8(const QString &text) { return text.toStdString(); }

// One row of the table: a builder and the literal text expected on both sides of the id. The name
// appears only in failure messages, where it tells which row of the nested loops failed.
struct OneIdBuilder {
  const char *name;
  std::function<WorkerPath(const QString &)> build;
  const char *prefix;  // the path is prefix + encoded id + suffix
  const char *suffix;
};

// Built once and shared by the tests. A builder with one identifier gets both the encoding and the
// refusal checks by having a row here; an empty suffix means that the id ends the path.
const std::vector<OneIdBuilder> &oneIdBuilders() {
  static const std::vector<OneIdBuilder> builders = {
      {"productDetail", &WorkerPaths::productDetail, "/api/products/", "/detail"},
      {"productImage", &WorkerPaths::productImage, "/api/products/", "/image"},
      {"productImages", &WorkerPaths::productImages, "/api/products/", "/images"},
      {"productUnit", &WorkerPaths::productUnit, "/api/product-units/", ""},
      {"productUnitPhoto", &WorkerPaths::productUnitPhoto, "/api/product-units/", "/photo"},
      {"catalogProduct", &WorkerPaths::catalogProduct, "/api/catalog/product/", ""},
      {"catalogSpecs", &WorkerPaths::catalogSpecs, "/api/catalog/specs/", ""},
      {"surgicalCatalogProduct", &WorkerPaths::surgicalCatalogProduct, "/api/surgical-catalog/product/", ""},
      {"groceryCatalogProduct", &WorkerPaths::groceryCatalogProduct, "/api/grocery-catalog/product/", ""},
      {"gadgetCatalogProduct", &WorkerPaths::gadgetCatalogProduct, "/api/gadget-catalog/product/", ""},
      {"mobileCatalogProduct", &WorkerPaths::mobileCatalogProduct, "/api/mobile-catalog/product/", ""},
      {"laptopCatalogProduct", &WorkerPaths::laptopCatalogProduct, "/api/laptop-catalog/product/", ""},
      // Encoded like every other identifier: an unencoded id could add segments or a query.
      {"shiftClose", &WorkerPaths::shiftClose, "/api/shifts/", "/close"},
      {"receiptHandoffPhotos", &WorkerPaths::receiptHandoffPhotos, "/api/receipt-handoff/staging/", "/photos"},
      {"tradeInMedia", &WorkerPaths::tradeInMedia, "/api/trade-ins/", "/media"},
      {"kycHandoffStaging", &WorkerPaths::kycHandoffStaging, "/api/trade-ins/staging/", "/media"},
      {"vehicleUnit", &WorkerPaths::vehicleUnit, "/api/vehicles/units/", ""},
      {"vehicleUnitSell", &WorkerPaths::vehicleUnitSell, "/api/vehicles/units/", "/sell"},
      {"vehicleMediaUpload", &WorkerPaths::vehicleMediaUpload, "/api/vehicles/media/upload/", ""},
      {"vehicleMediaPatch", &WorkerPaths::vehicleMediaPatch, "/api/vehicles/media/", ""},
      {"vehicleMediaContent", &WorkerPaths::vehicleMediaContent, "/api/vehicles/media/", "/content"},
      {"oauthToken", &WorkerPaths::oauthToken, "/api/auth/oauth/", "/token"},
      {"oauthLink", &WorkerPaths::oauthLink, "/api/auth/oauth/", "/link"},
  };
  return builders;
}

TEST(WorkerPaths, EncodesEachIdentifierAsOneSegment) {
  struct Encoding {
    QString id;
    const char *encoded;
  };
  // Each id holds characters that would change the URL if left raw: "a/b" would become two
  // segments, and "x?y=1#z" would start a query and a fragment. "100%" shows that the percent sign
  // itself is escaped, to "%25". The Bengali word has four code points of three UTF-8 bytes each,
  // hence twelve escapes.
  const std::vector<Encoding> encodings = {
      {QStringLiteral("prd_01HX"), "prd_01HX"},
      {QStringLiteral("a/b"), "a%2Fb"},
      {QStringLiteral("x?y=1#z"), "x%3Fy%3D1%23z"},
      {QStringLiteral("two words"), "two%20words"},
      {QStringLiteral("100%"), "100%25"},
      {QStringLiteral("a+b&c"), "a%2Bb%26c"},
      // The unreserved marks of a URI component stay as they are.
      {QStringLiteral("-_.!~*'()"), "-_.!~*'()"},
      {QStringLiteral("..."), "..."},
      {QStringLiteral("নাপা"), "%E0%A6%A8%E0%A6%BE%E0%A6%AA%E0%A6%BE"},
  };
  for (const OneIdBuilder &builder : oneIdBuilders()) {
    for (const Encoding &e : encodings) {
      const WorkerPath path = builder.build(e.id);
      // The assertion leaves the test on a refused id, so value() below is read only from a
      // successful result.
      ASSERT_TRUE(path.isOk()) << builder.name << " " << pathU8(e.id);
      EXPECT_EQ(pathU8(path.value()), std::string(builder.prefix) + e.encoded + builder.suffix)
          << builder.name << " " << pathU8(e.id);
    }
  }
}

TEST(WorkerPaths, EncodesTwoIdentifiersSeparately) {
  // The token holds a slash and the photo id a space and a question mark, so each escape can be
  // traced to its argument. The "/photos/" and "/media/" between them must stay literal, which
  // holds only if the ids are encoded before they are joined.
  const QString token = QStringLiteral("tok/1");
  const QString photo = QStringLiteral("p 2?");
  EXPECT_EQ(pathU8(WorkerPaths::receiptHandoffPhoto(token, photo).value()),
            "/api/receipt-handoff/staging/tok%2F1/photos/p%202%3F");
  EXPECT_EQ(pathU8(WorkerPaths::receiptHandoffPhotoObject(token, photo).value()),
            "/api/receipt-handoff/staging/tok%2F1/photos/p%202%3F/object");
  EXPECT_EQ(pathU8(WorkerPaths::kycHandoffStagedObject(token, photo).value()),
            "/api/trade-ins/staging/tok%2F1/media/p%202%3F/object");
}

TEST(WorkerPaths, RefusesIdentifiersThatCannotStandAsOneSegment) {
  // Percent-encoding cannot help with these three. An empty id leaves an empty segment, and dots
  // are unreserved, so "/api/products/../detail" would resolve to "/api/detail". The builders
  // therefore return an error instead of a path.
  for (const char *bad : {"", ".", ".."}) {
    const QString id = QString::fromUtf8(bad);
    for (const OneIdBuilder &builder : oneIdBuilders()) {
      const WorkerPath path = builder.build(id);
      ASSERT_TRUE(path.isErr()) << builder.name << " '" << bad << "'";
      EXPECT_TRUE(path.error().isValidation()) << builder.name;
      EXPECT_EQ(path.error().code(), QStringLiteral("invalid_id")) << builder.name;
      EXPECT_FALSE(path.error().message().isEmpty()) << builder.name;
    }
    // Either identifier of a two-identifier path.
    EXPECT_TRUE(WorkerPaths::receiptHandoffPhoto(id, QStringLiteral("p1")).isErr()) << bad;
    // The partner id is valid in these calls, so a refusal can come only from the bad one.
    EXPECT_TRUE(WorkerPaths::receiptHandoffPhoto(QStringLiteral("t1"), id).isErr()) << bad;
    EXPECT_TRUE(WorkerPaths::receiptHandoffPhotoObject(QStringLiteral("t1"), id).isErr()) << bad;
    EXPECT_TRUE(WorkerPaths::kycHandoffStagedObject(id, QStringLiteral("m1")).isErr()) << bad;
  }
  // The refusal names the identifier.
  EXPECT_TRUE(WorkerPaths::receiptHandoffPhoto(QStringLiteral("t1"), {})
                  .error()
                  .message()
                  .contains(QStringLiteral("photo id")));
}

TEST(WorkerPaths, AnEncodedPathReachesTheServerAsOneSegment) {
  test::LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening()) << pathU8(server.errorString());
  HttpTransport transport;

  // Left raw, this id would climb one segment and add a query. It is accepted because only an id
  // that is exactly "." or ".." is refused, not one that merely begins with dots.
  const WorkerPath path = WorkerPaths::vehicleUnit(QStringLiteral("../units?all=1"));
  ASSERT_TRUE(path.isOk());
  HttpRequest request;
  // The path goes through QUrl as part of a whole URL string, so the escapes must also survive its
  // parsing.
  request.url = QUrl(server.origin() + path.value());
  const HttpResult result = test::awaitTask(transport.send(request));
  ASSERT_TRUE(result.isOk());

  ASSERT_EQ(server.requestCount(), 1);
  const test::LoopbackHttpRequest &seen = server.request(0);
  // The path as received still holds "%2F" and "%3F", and the query is empty because the question
  // mark never acted as a separator. Decoding gives the original id back after the fixed prefix.
  EXPECT_EQ(pathU8(seen.path), "/api/vehicles/units/..%2Funits%3Fall%3D1");
  EXPECT_TRUE(seen.rawQuery.isEmpty());
  EXPECT_EQ(pathU8(seen.decodedPath()), "/api/vehicles/units/../units?all=1");
}

}  // namespace tavro::worker_paths_test
