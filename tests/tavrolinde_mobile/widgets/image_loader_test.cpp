/*
 * Runs the image loader against local HTTP servers to check who is sent the bearer token, how
 * redirects are followed, when a download is shared or answered from memory, and that a failed
 * load leaves nothing cached. The fixture holds two servers on different origins, and its config
 * names only the first as the authorized one. A test sets up its routes first, then awaits a load
 * and reads back the requests that the servers recorded. The workspace test gets its loader from
 * the provider container instead, and the last test compares origins without any server.
 */
#include "tavrolinde_mobile/src/widgets/image_loader.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/http_transport.h"

#include "tests/support/await_task.h"
#include "tests/support/endless_body_server.h"
#include "tests/support/loopback_api_client.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/peak_memory.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

namespace tavro {
namespace {

using test::LoopbackHttpResponse;
using test::LoopbackHttpServer;

// Encodes a picture of one flat colour in memory, so the tests need no image files; only its size
// is looked at later.
QByteArray pngBytes(QSize size, QColor color) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The size serves as the picture's mark: a test that expects 2 by 2 after a redirect cannot be
// satisfied by the default 4 by 3.
LoopbackHttpResponse pngResponse(QSize size = QSize(4, 3)) {
  return LoopbackHttpResponse::text(200, pngBytes(size, Qt::red), QByteArrayLiteral("image/png"));
}

// The target is written as a full address, so a redirect can lead to the other server as well as
// back to the same one.
LoopbackHttpResponse redirectTo(const QUrl &target) {
  return LoopbackHttpResponse::empty(302).addHeader(QByteArrayLiteral("Location"), target.toString().toUtf8());
}

class ImageLoaderTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test runs against a
  // server that is not listening.
  void SetUp() override {
    ASSERT_TRUE(api_.isListening());
    ASSERT_TRUE(cdn_.isListening());
  }

  // The token callback keeps a pointer to the fixture, so a loader built from this config must not
  // be used after the test has ended.
  ImageLoader::Config authorizedConfig() {
    ImageLoader::Config config;
    config.authorizedOrigin = api_.origin();
    config.token = [this]() -> QCoro::Task<std::optional<QString>> {
      // Counted at each call, which lets a test tell a token that was never read from one that was
      // read and then left out.
      ++tokenReads_;
      co_return QStringLiteral("tok-123");
    };
    // Bounds the wait when an answer fails to come; the test of failures shortens it further.
    config.timeout = std::chrono::milliseconds(3000);
    return config;
  }

  LoopbackHttpServer api_;  // the workspace's API origin
  LoopbackHttpServer cdn_;  // another origin
  int tokenReads_ = 0;
};

// Loads one picture from each origin through the same loader, so the only difference between the
// two requests is where they go.
TEST_F(ImageLoaderTest, BearerTokenGoesToTheWorkspaceOriginOnly) {
  api_.route(QStringLiteral("GET"), QStringLiteral("/media/p1.png"), pngResponse());
  cdn_.route(QStringLiteral("GET"), QStringLiteral("/p2.png"), pngResponse());
  ImageLoader loader(authorizedConfig());

  const std::optional<QImage> own = test::awaitTask(loader.load(api_.url(QStringLiteral("/media/p1.png")).toString()));
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->size(), QSize(4, 3));
  EXPECT_EQ(api_.request(0).header("Authorization"), QByteArrayLiteral("Bearer tok-123"));

  const std::optional<QImage> other = test::awaitTask(loader.load(cdn_.url(QStringLiteral("/p2.png")).toString()));
  ASSERT_TRUE(other.has_value());
  // Looks for the header's absence, since an empty value would still be a header that was sent.
  EXPECT_FALSE(cdn_.request(0).headers.contains("Authorization"));
  EXPECT_EQ(tokenReads_, 1);  // the token is not even read for another origin
}

// The token follows the address of each hop and not the address the load began with. The test
// crosses the boundary in both directions: away from the authorized origin, then from the other
// origin back to it.
TEST_F(ImageLoaderTest, RedirectToAnotherOriginDropsTheToken) {
  const QUrl target = cdn_.url(QStringLiteral("/moved.png"));
  api_.route(QStringLiteral("GET"), QStringLiteral("/media/p1.png"), redirectTo(target));
  cdn_.route(QStringLiteral("GET"), QStringLiteral("/moved.png"), pngResponse(QSize(2, 2)));
  ImageLoader loader(authorizedConfig());

  const std::optional<QImage> image = test::awaitTask(loader.load(api_.url(QStringLiteral("/media/p1.png")).toString()));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->size(), QSize(2, 2));
  EXPECT_EQ(api_.request(0).header("Authorization"), QByteArrayLiteral("Bearer tok-123"));
  ASSERT_EQ(cdn_.requestCount(), 1);
  EXPECT_FALSE(cdn_.request(0).headers.contains("Authorization"));
  // Each hop counts as a request: one to the first server and one to the second for this single
  // picture.
  EXPECT_EQ(loader.requestCount(), 2);

  // And back: a hop that lands on the workspace origin carries the token again.
  api_.route(QStringLiteral("GET"), QStringLiteral("/media/p3.png"), pngResponse());
  cdn_.route(QStringLiteral("GET"), QStringLiteral("/to-api"), redirectTo(api_.url(QStringLiteral("/media/p3.png"))));
  ASSERT_TRUE(test::awaitTask(loader.load(cdn_.url(QStringLiteral("/to-api")).toString())).has_value());
  // Index 1, because the other server's request 0 was the redirected picture above.
  EXPECT_FALSE(cdn_.request(1).headers.contains("Authorization"));
  EXPECT_EQ(api_.requestsTo(QStringLiteral("GET"), QStringLiteral("/media/p3.png"))[0].header("Authorization"),
            QByteArrayLiteral("Bearer tok-123"));
}

// An image host that streams without end, asked directly or reached through a redirect from the workspace
// origin: the picture fails at its cap and memory stays near the cap, not near what the host sent.
TEST_F(ImageLoaderTest, AnEndlessPictureFailsInBoundedMemoryDirectlyOrThroughARedirect) {
  // Each pass has its own host and loader, so the request count and the cache check speak for that
  // pass alone.
  for (const bool redirected : {false, true}) {
    SCOPED_TRACE(redirected ? "through a redirect" : "directly");
    test::EndlessBodyServer host(QByteArrayLiteral("image/png"));
    ASSERT_TRUE(host.isListening());
    const QUrl endless = host.url(QStringLiteral("/huge.png"));
    QString address = endless.toString();
    if (redirected) {
      api_.route(QStringLiteral("GET"), QStringLiteral("/media/huge.png"), redirectTo(endless));
      address = api_.url(QStringLiteral("/media/huge.png")).toString();
    }
    ImageLoader loader(authorizedConfig());
    const std::optional<qint64> before = test::residentMemoryBytes();
    // The peak is reset just before the load; otherwise the first pass, or an earlier test, could
    // have set a peak that hides what this load adds.
    ASSERT_TRUE(before && test::resetPeakResidentMemory());
    EXPECT_EQ(test::awaitTask(loader.load(address)), std::nullopt);
    const qint64 grown = test::peakResidentMemoryBytes().value_or(0) - *before;
    std::cout << "[ figure ] endless picture " << (redirected ? "behind a redirect" : "directly") << ": host sent "
              << host.bytesSent() / HttpBodyCaps::kMiB << " MiB, peak resident memory grew by "
              << grown / HttpBodyCaps::kMiB << " MiB" << std::endl;
    // A single request shows that the load gives up at the cap and does not ask the host again.
    EXPECT_EQ(host.requestCount(), 1);
    // More than the cap was sent, so the load really ran into the limit and did not fail early for
    // another reason.
    EXPECT_GT(host.bytesSent(), HttpBodyCaps::kImage);
#ifndef __SANITIZE_ADDRESS__
    // Under the address sanitizer the process's memory also holds its shadow and the freed blocks it keeps
    // back, which this bound is not about; what was sent and that nothing was kept still hold there.
    EXPECT_LT(grown, 2 * HttpBodyCaps::kImage + 48 * HttpBodyCaps::kMiB);
#endif
    // Asked under the address given to the loader, which in the second pass is the redirecting
    // one.
    EXPECT_FALSE(loader.cached(address).has_value());
  }
}

TEST_F(ImageLoaderTest, WithoutAnAuthorizedOriginNothingCarriesAToken) {
  api_.route(QStringLiteral("GET"), QStringLiteral("/p.png"), pngResponse());
  // The default config has no authorized origin and no token callback, so even the server the
  // fixture treats as its own gets a plain request.
  ImageLoader loader;
  ASSERT_TRUE(test::awaitTask(loader.load(api_.url(QStringLiteral("/p.png")).toString())).has_value());
  EXPECT_FALSE(api_.request(0).headers.contains("Authorization"));
}

// Covers both ways of saving a request: joining a download under way, and answering from memory
// once it is done. The 100 ms delay keeps the first download open while the second load is
// started.
TEST_F(ImageLoaderTest, ConcurrentLoadsShareOneDownloadAndLaterOnesUseTheCache) {
  api_.route(QStringLiteral("GET"), QStringLiteral("/p.png"), pngResponse().withDelay(100));
  ImageLoader loader(authorizedConfig());
  const QString url = api_.url(QStringLiteral("/p.png")).toString();
  // These tasks begin running when they are created, so both loads are under way before either is
  // awaited. Awaiting the first before starting the second would test the cache instead.
  QCoro::Task<std::optional<QImage>> first = loader.load(url);
  QCoro::Task<std::optional<QImage>> second = loader.load(url);
  EXPECT_TRUE(test::awaitTask(std::move(first)).has_value());
  EXPECT_TRUE(test::awaitTask(std::move(second)).has_value());
  EXPECT_EQ(api_.requestCount(), 1);
  ASSERT_TRUE(loader.cached(url).has_value());
  // This third load starts after the download has ended, and the request count below staying at 1
  // shows that memory answered it.
  EXPECT_TRUE(test::awaitTask(loader.load(url)).has_value());
  EXPECT_EQ(api_.requestCount(), 1);
}

TEST_F(ImageLoaderTest, FailuresGiveNothing) {
  api_.route(QStringLiteral("GET"), QStringLiteral("/missing.png"), LoopbackHttpResponse::empty(404));
  api_.route(QStringLiteral("GET"), QStringLiteral("/text"), LoopbackHttpResponse::text(200, "not a picture"));
  // Redirects to itself, so only the loader's own limit on hops can end this load.
  api_.route(QStringLiteral("GET"), QStringLiteral("/loop"), redirectTo(api_.url(QStringLiteral("/loop"))));
  api_.route(QStringLiteral("GET"), QStringLiteral("/stall"), LoopbackHttpResponse::stalled());
  ImageLoader::Config config = authorizedConfig();
  // The stalled address fails only by running out of time, so a short limit keeps the test quick.
  config.timeout = std::chrono::milliseconds(300);
  ImageLoader loader(config);
  for (const char *path : {"/missing.png", "/text", "/loop", "/stall"}) {
    EXPECT_EQ(test::awaitTask(loader.load(api_.url(QString::fromLatin1(path)).toString())), std::nullopt) << path;
    EXPECT_FALSE(loader.cached(api_.url(QString::fromLatin1(path)).toString()).has_value());
  }
  EXPECT_EQ(api_.requestsTo(QStringLiteral("GET"), QStringLiteral("/loop")).size(), 6);  // the first and 5 hops
  // The count is noted here so that the addresses below can be shown to fail before any request:
  // an empty one, two schemes that are not HTTP, and text that is no address.
  const int sent = loader.requestCount();
  for (const char *address : {"", "file:///etc/passwd", "ftp://127.0.0.1/x.png", "not a url"}) {
    EXPECT_EQ(test::awaitTask(loader.load(QString::fromLatin1(address))), std::nullopt) << address;
  }
  EXPECT_EQ(loader.requestCount(), sent);
}

TEST_F(ImageLoaderTest, TheWorkspaceLoaderSendsTheWorkspaceTokenToItsOriginOnly) {
  api_.route(QStringLiteral("GET"), QStringLiteral("/p.png"), pngResponse());
  cdn_.route(QStringLiteral("GET"), QStringLiteral("/p.png"), pngResponse());
  // Declared before the store, the client and the container, so the folder is removed only after
  // they have been destroyed.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  auto store = std::make_shared<SecureStore>(folder.path());
  auto client = test::makeLoopbackApiClient(api_.origin(), std::move(store), systemTimerFactory(), QStringLiteral("shop1"));
  // Awaited before the loader is used, so the token is already stored when the first picture asks
  // for it.
  test::awaitTask(client->saveJwtForSlug(QStringLiteral("shop1"), QStringLiteral("jwt-of-shop1")));
  // Only the client is replaced; the loader comes from its real provider, so the test covers how
  // that provider draws origin and token from the client.
  ProviderContainer container({overrideWithValue(apiClientProvider, client)});
  const std::shared_ptr<ImageLoader> loader = container.read(imageLoaderProvider);
  ASSERT_TRUE(test::awaitTask(loader->load(api_.url(QStringLiteral("/p.png")).toString())).has_value());
  ASSERT_TRUE(test::awaitTask(loader->load(cdn_.url(QStringLiteral("/p.png")).toString())).has_value());
  EXPECT_EQ(api_.request(0).header("Authorization"), QByteArrayLiteral("Bearer jwt-of-shop1"));
  EXPECT_FALSE(cdn_.request(0).headers.contains("Authorization"));

  // Without a workspace nobody gets a token.
  ProviderContainer signedOut({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  const std::shared_ptr<ImageLoader> anonymous = signedOut.read(imageLoaderProvider);
  api_.route(QStringLiteral("GET"), QStringLiteral("/q.png"), pngResponse());
  ASSERT_TRUE(test::awaitTask(anonymous->load(api_.url(QStringLiteral("/q.png")).toString())).has_value());
  EXPECT_FALSE(api_.requestsTo(QStringLiteral("GET"), QStringLiteral("/q.png"))[0].headers.contains("Authorization"));
}

TEST(ImageLoaderOriginTest, SameOriginRules) {
  struct Case {
    const char *a;
    const char *b;
    bool same;
  };
  // Host names compare without regard to case, and 443 equals leaving the port out for https. A
  // different port, scheme or subdomain makes another origin, and so does a longer host that
  // merely begins with the same name.
  const Case cases[] = {
      {"https://api.example.com/a.png", "https://api.example.com", true},
      {"https://API.example.com/a.png", "https://api.example.com:443", true},
      {"http://127.0.0.1:8080/x", "http://127.0.0.1:8081", false},
      {"http://api.example.com/x", "https://api.example.com", false},
      {"https://cdn.example.com/x", "https://api.example.com", false},
      {"https://api.example.com.evil.test/x", "https://api.example.com", false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(isSameOrigin(QUrl(QString::fromLatin1(c.a)), QUrl(QString::fromLatin1(c.b))), c.same) << c.a;
  }
}

}  // namespace
}  // namespace tavro
