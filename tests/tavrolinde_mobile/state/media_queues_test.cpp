// The pages' view of the device's media upload queues: through the providers the composition root wires,
// the pages reach the very queues the sync uploads from, and nothing while there is no queue.
#include "tavrolinde_mobile/src/state/media_queues.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/sync/trade_in_media_upload.h"
#include "tavrolinde_mobile/src/sync/unit_photo_upload.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"
#include "tests/support/temp_database.h"


#include <gtest/gtest.h>

namespace tavro {
namespace {

// Each queue is checked from a different side: the trade-in item goes in through the provider and
// is found in the repository, while the unit photos go into the repository and are counted through
// the provider.
TEST(MediaQueues, WhatAPageQueuesIsWhatTheSyncUploadsAndBothQueuesAreCounted) {
  // Locals are destroyed in reverse order, so the container goes first, then the repositories and
  // the database handle, and the temporary folder last. Keep the folder declared before whatever
  // uses the database in it.
  test::TempAppDatabase folder;
  const std::shared_ptr<AppDatabase> database = folder.open();
  auto photos = std::make_shared<QueuedUnitPhotosRepository>(database, QStringLiteral("shanti"));
  auto media = std::make_shared<QueuedTradeInMediaRepository>(database, QStringLiteral("shanti"));
  test::TempSecureStore secrets;
  ProviderContainer container({secrets.override(),
                               overrideWithValue(queuedUnitPhotosRepositoryProvider, std::shared_ptr<QueuedUnitPhotosRepository>(photos)),
                               overrideWithValue(queuedTradeInMediaRepositoryProvider, std::shared_ptr<QueuedTradeInMediaRepository>(media))});

  const std::shared_ptr<TradeInMediaQueue> tradeIn = container.read(tradeInMediaQueueProvider);
  ASSERT_NE(tradeIn, nullptr);
  QueuedTradeInMedia selfie;
  selfie.kind = QStringLiteral("seller_selfie");
  selfie.blob = QByteArrayLiteral("jpeg");
  selfie.digestHex = QStringLiteral("ab");
  selfie.contentType = QStringLiteral("image/jpeg");
  // The size is set by hand and matches the blob: "jpeg" is 4 bytes.
  selfie.byteSize = 4;
  tradeIn->enqueue(QStringLiteral("tin_1"), QStringLiteral("pun_1"), selfie);
  // The repository is asked under the same intake id, tin_1, that was given to the page's queue;
  // the second id, pun_1, plays no part in this lookup.
  const QList<QueuedTradeInMedia> queued = media->mediaForIntake(QStringLiteral("tin_1"));
  ASSERT_EQ(queued.size(), 1);
  EXPECT_EQ(queued.front().kind, QStringLiteral("seller_selfie"));
  EXPECT_EQ(tradeIn->pendingCount(), 1);

  // Two photos go in with one call for one unit, so the expected count of 2 below shows that
  // photos are counted, not calls or units.
  photos->enqueue(QStringLiteral("unit-1"), {CapturedPhoto{QByteArrayLiteral("jpeg"), QStringLiteral("front.jpg"), QStringLiteral("image/jpeg")},
                                             CapturedPhoto{QByteArrayLiteral("jpeg"), QStringLiteral("back.jpg"), QStringLiteral("image/jpeg")}});
  const std::shared_ptr<UnitPhotoQueue> unitPhotos = container.read(unitPhotoQueueProvider);
  ASSERT_NE(unitPhotos, nullptr);
  EXPECT_EQ(unitPhotos->pendingCount(), 2);
}

// The overrides hold null shared pointers. The providers must then give null themselves, not a
// queue object wrapped around a null repository, so a page has to test the pointer before it
// queues anything.
TEST(MediaQueues, WithoutTheSyncsQueuesThePagesHaveNone) {
  test::TempSecureStore secrets;
  ProviderContainer container({secrets.override(),
                               overrideWithValue(queuedUnitPhotosRepositoryProvider, std::shared_ptr<QueuedUnitPhotosRepository>()),
                               overrideWithValue(queuedTradeInMediaRepositoryProvider, std::shared_ptr<QueuedTradeInMediaRepository>())});
  EXPECT_EQ(container.read(tradeInMediaQueueProvider), nullptr);
  EXPECT_EQ(container.read(unitPhotoQueueProvider), nullptr);
}

}  // namespace
}  // namespace tavro
