// The image loader's disk cache: a picture fetched once is served from disk by a later loader (a restart of
// the program) without a request; what the server marks no-store, failures and broken files are not.
#include "tavrolinde_mobile/src/widgets/image_loader.h"

#include "tests/support/await_task.h"
#include "tests/support/loopback_http_server.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using test::LoopbackHttpResponse;

// Noise, so the file is about as big as its pixels (4 bytes each).
LoopbackHttpResponse pictureOf(QSize size, quint32 seed = 1) {
  QImage image(size, QImage::Format_ARGB32);
  quint32 state = seed * 2654435761u + 1;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      state = state * 1664525u + 1013904223u;
      image.setPixel(x, y, state | 0xff000000u);
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return LoopbackHttpResponse::text(200, bytes, QByteArrayLiteral("image/png"));
}

ImageLoader::Config diskConfig(const QString &folder) {
  ImageLoader::Config config;
  config.diskCacheFolder = folder;
  config.timeout = std::chrono::milliseconds(3000);
  return config;
}

TEST(ImageLoaderDiskCacheTest, ASecondLoaderIsServedFromDiskWithoutARequest) {
  test::LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening());
  server.route(QStringLiteral("GET"), QStringLiteral("/p.png"), pictureOf({5, 4}));
  server.route(QStringLiteral("GET"), QStringLiteral("/private.png"),
               pictureOf({3, 3}).addHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("private, no-store")));
  server.route(QStringLiteral("GET"), QStringLiteral("/gone.png"), LoopbackHttpResponse::empty(404));
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString picture = server.url(QStringLiteral("/p.png")).toString();
  {
    ImageLoader first(diskConfig(folder.path()));
    ASSERT_TRUE(test::awaitTask(first.load(picture)).has_value());
    EXPECT_FALSE(test::awaitTask(first.load(server.url(QStringLiteral("/gone.png")).toString())).has_value());
    ASSERT_TRUE(test::awaitTask(first.load(server.url(QStringLiteral("/private.png")).toString())).has_value());
    EXPECT_EQ(first.diskHitCount(), 0);
  }
  ASSERT_EQ(server.requestCount(), 3);

  ImageLoader second(diskConfig(folder.path()));
  const std::optional<QImage> again = test::awaitTask(second.load(picture));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->size(), QSize(5, 4));
  EXPECT_EQ(server.requestCount(), 3) << "served from disk";
  EXPECT_EQ(second.requestCount(), 0);
  EXPECT_EQ(second.diskHitCount(), 1);
  EXPECT_TRUE(second.cached(picture).has_value()) << "and kept in memory from then on";

  // Neither the failure nor the no-store answer was kept.
  EXPECT_FALSE(test::awaitTask(second.load(server.url(QStringLiteral("/gone.png")).toString())).has_value());
  ASSERT_TRUE(test::awaitTask(second.load(server.url(QStringLiteral("/private.png")).toString())).has_value());
  EXPECT_EQ(server.requestCount(), 5);

  // Without a folder nothing is kept between loaders.
  ImageLoader memoryOnly;
  ASSERT_TRUE(test::awaitTask(memoryOnly.load(picture)).has_value());
  EXPECT_EQ(server.requestCount(), 6);
}

TEST(ImageLoaderDiskCacheTest, ABrokenFileOnDiskIsFetchedAgainAndTheCacheStaysUnderItsCap) {
  test::LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening());
  for (int i = 0; i < 12; ++i) server.route(QStringLiteral("GET"), QStringLiteral("/big%1.png").arg(i), pictureOf({40, 40}, quint32(i)));
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString picture = server.url(QStringLiteral("/big0.png")).toString();
  {
    ImageLoader first(diskConfig(folder.path()));
    ASSERT_TRUE(test::awaitTask(first.load(picture)).has_value());
  }
  // Spoil every stored file's contents past its header.
  QDirIterator files(folder.path(), QDir::Files, QDirIterator::Subdirectories);
  int spoiled = 0;
  while (files.hasNext()) {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    file.seek(bytes.size() / 2);
    file.write(QByteArray(bytes.size() - bytes.size() / 2, 'x'));
    ++spoiled;
  }
  ASSERT_GT(spoiled, 0);
  ImageLoader second(diskConfig(folder.path()));
  ASSERT_TRUE(test::awaitTask(second.load(picture)).has_value());
  EXPECT_EQ(second.requestCount(), 1) << "a file that no longer decodes is fetched again";

  // A small cap: the folder is trimmed to it as pictures keep coming.
  ImageLoader::Config capped = diskConfig(folder.path());
  capped.diskCacheBytes = 32 * 1024;  // about four of the 6.4 KB pictures
  ImageLoader small(capped);
  for (int i = 1; i < 12; ++i) ASSERT_TRUE(test::awaitTask(small.load(server.url(QStringLiteral("/big%1.png").arg(i)).toString())).has_value());
  qint64 total = 0;
  QDirIterator kept(folder.path(), QDir::Files, QDirIterator::Subdirectories);
  while (kept.hasNext()) total += QFileInfo(kept.next()).size();
  EXPECT_LE(total, capped.diskCacheBytes + 8 * 1024) << "trimmed as it goes: at most one picture over the cap";
  EXPECT_GT(total, 0);
}

}  // namespace
}  // namespace tavro
