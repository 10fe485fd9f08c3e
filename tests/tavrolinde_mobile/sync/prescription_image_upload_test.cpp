// The picture of a prescription attached at the counter, from a real image file picked through the file
// dialog to the server's books: it waits on the device with the prescription, goes up only once the server
// holds the prescription, is booked there against it (the prescription names the picture, and no path of the
// device ever leaves it), and the controlled-drug register names the prescription of the sale. Without the
// server the picture waits and the sale still goes when the server is back, even while uploads fail; what
// is left is taken up after a restart.
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/counter_rx_attach.h"
#include "tavrolinde_mobile/src/state/counter_sale_outbox.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/sync/media_upload_queue.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/sync/prescription_image_upload.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/standin_shop.h"
#include "tests/support/test_world.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

inline const StateProvider<std::optional<Workspace>> rxImageWorkspaceProvider{
    QStringLiteral("rxImageWorkspaceProvider"), [](Ref &) -> std::optional<Workspace> { return std::nullopt; }};

class PrescriptionImageUpload : public ::testing::Test, public TestWorld, public StandinShop {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.isValid());
    clock.setNow(QDateTime::currentDateTimeUtc());
    ASSERT_NO_FATAL_FAILURE(startShop(secrets.store, ApiStandin::kPharmacy, credentials("owner@demo-pharmacy.test", "owner-pass-1", "246810")));
    makeContainer({overrideWith(activeWorkspaceProvider,
                                [](Ref &ref) -> std::optional<Workspace> { return ref.watch(rxImageWorkspaceProvider); }),
                   overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs))},
                  standin->origin());
    container->set(rxImageWorkspaceProvider, Workspace{slug, standin->origin()});
    BranchContext branch;
    branch.branchId = QStringLiteral("brn_dhanmondi");
    container->set(branchContextProvider, std::optional<BranchContext>(branch));
  }
  void TearDown() override {
    stopSync();
    container.reset();
    if (database) database->close();
  }

  // A photographed page, written as a real file into the test's folder.
  QString writeScan(const QString &name, QSize size = {600, 800}) {
    QImage page(size, QImage::Format_RGB32);
    page.fill(QColor(0xfa, 0xf7, 0xee));
    QPainter painter(&page);
    painter.setPen(QPen(QColor(0x22, 0x33, 0x88), 4));
    for (int y = 120; y < size.height() - 40; y += 60) painter.drawLine(40, y, size.width() - 60, y);
    painter.end();
    const QString path = files.filePath(name);
    EXPECT_TRUE(page.save(path));
    return path;
  }

  // Picks the file through the dialog and attaches the prescription with it.
  QString attachWithPicked(const QString &path) {
    dialogs->queueFile(path);
    const std::optional<RxImageCheck> picked = pickPrescriptionImageFile(*container);
    EXPECT_TRUE(picked && std::holds_alternative<CapturedPhoto>(*picked));
    if (!picked || !std::holds_alternative<CapturedPhoto>(*picked)) return {};
    attachCounterPrescription(*container, slug, QStringLiteral("Dr. Farzana Haque"), QStringLiteral("A-40411"),
                              std::get<CapturedPhoto>(*picked), std::nullopt);
    return *container->read(counterAttachedRxLocalIdProvider);
  }

  // One strip of the demo pharmacy's class A drug sold for cash with the till's prescription.
  QString sellControlledDrug() {
    const std::shared_ptr<ApiClient> api = container->read(apiClientProvider);
    Json controlled;
    for (const Json &product : Json(awaitTask(api->getJson(QStringLiteral("/api/products?status=all&limit=500"))).value()["items"])) {
      if (product.value("ncd_class", "") == "A") controlled = product;
    }
    EXPECT_TRUE(controlled.is_object()) << "the demo pharmacy sells a class A drug";
    const QString productId = QString::fromStdString(controlled.value("id", ""));
    const Json lots = awaitTask(api->getJson(QStringLiteral("/api/batches?product_id=") + productId)).value()["items"];
    EXPECT_FALSE(lots.empty());
    Product product;
    product.id = productId;
    product.name = QString::fromStdString(controlled.value("name", ""));
    product.mrpMinor = Money(controlled.value("mrp_minor", qint64(0)));
    product.sellingPriceMinor = Money(controlled.value("selling_price_minor", controlled.value("mrp_minor", qint64(0))));
    product.packSize = 1;
    product.uom = QStringLiteral("strip");
    product.ncdClass = NcdClass::a;
    Batch batch;
    batch.id = QString::fromStdString(lots[0].value("id", ""));
    batch.productId = productId;
    batch.batchNo = QString::fromStdString(lots[0].value("batch_no", ""));
    batch.expiryDate = QDateTime(QDate(2030, 1, 31), QTime(0, 0), Qt::UTC);
    batch.stockQty = lots[0].value("stock_qty", qint64(100));
    container->notifier(posCartProvider).addLine(product, batch, {batch.stockQty});
    SaleInput sale;
    sale.workspaceId = slug;
    sale.branch = container->read(branchContextProvider);
    sale.cart = container->read(posCartProvider);
    Payment cash;
    cash.kind = PaymentKind::cash;
    cash.amount = sale.cart.total();
    sale.tenders = {cash};
    return CounterSaleOutbox(*container).enqueueSale(sale);
  }

  // Drains through the real outbox sync, which notes accepted prescriptions on the application's upload queue.
  void push() {
    if (!sync) {
      OutboxSync::Config config = syncConfig(container->read(outboxWriterProvider), container->read(apiClientProvider), &timers, &clock);
      config.onPrescriptionAccepted = [this](const QString &workspace, const QString &id) {
        queue()->queuePrescriptionImage(workspace, id);
      };
      startSync(std::move(config));
    }
    drainAll(5);
  }
  std::shared_ptr<MediaUploadQueue> queue() { return container->read(mediaUploadQueueProvider); }
  std::shared_ptr<QueuedPrescriptionImagesRepository> images() {
    return container->read(queuedPrescriptionImagesRepositoryProvider);
  }

  Json bookedPrescription(const QString &localId) {
    for (const Json &record : standin->appliedRecords(slug)) {
      if (record.value("local_id", "") == localId.toStdString()) return record;
    }
    return Json();
  }
  Json ncdEntryOfSale(const QString &saleLocalId) {
    const std::shared_ptr<ApiClient> api = container->read(apiClientProvider);
    const Json entries = awaitTask(api->getJson(QStringLiteral("/api/compliance/ncd-register"))).value()["items"];
    std::string saleNo;
    for (const Json &sale : standin->sales(slug)) {
      if (sale.value("local_id", "") == saleLocalId.toStdString()) saleNo = sale.value("sale_no", "");
    }
    for (const Json &entry : entries) {
      if (!saleNo.empty() && entry.value("sale_no", "") == saleNo) return entry;
    }
    return Json();
  }

  QTemporaryDir files;
  std::shared_ptr<FakeMediaDialogs> dialogs = std::make_shared<FakeMediaDialogs>();

};

TEST_F(PrescriptionImageUpload, APickedFileGoesUpAgainstItsPrescriptionAndTheRegisterNamesThePrescription) {
  const QString path = writeScan(QStringLiteral("rx-0042.png"));
  const qint64 fileBytes = QFileInfo(path).size();
  const QString rxId = attachWithPicked(path);
  ASSERT_FALSE(rxId.isEmpty());
  const QString saleId = sellControlledDrug();

  // On the device: the picture waits beside its prescription, and nothing queued names where the file was.
  ASSERT_TRUE(images()->hasFor(rxId));
  EXPECT_TRUE(images()->prescriptionsReadyToUpload().isEmpty()) << "the prescription has not reached the server";
  for (const SqlRow &row : database->connection().query(QStringLiteral("SELECT payload_json FROM outbox"))) {
    EXPECT_FALSE(row.at(0).asText().contains(files.path())) << row.at(0).asText().toStdString();
  }

  push();
  awaitTask(queue()->runOnce());

  const Json booked = bookedPrescription(rxId);
  ASSERT_TRUE(booked.is_object()) << "the server holds the prescription";
  EXPECT_FALSE(booked["payload"].contains("image_path")) << booked.dump();
  ASSERT_EQ(booked.value("image_r2_keys", Json::array()).size(), 1u) << booked.dump();
  const Json image = booked["images"][0];
  EXPECT_EQ(image.value("bytes", qint64(0)), fileBytes) << "the file's own bytes went up";
  EXPECT_EQ(image.value("content_type", ""), "image/png");
  EXPECT_EQ(image.value("width", 0), 600);
  EXPECT_EQ(images()->pendingCount(), 0) << "the picture left the device once the server booked it";

  const Json entry = ncdEntryOfSale(saleId);
  ASSERT_TRUE(entry.is_object()) << "the class A sale is in the NCD register";
  EXPECT_EQ(entry.value("prescription_id", ""), booked["answer"].value("server_id", "x"));
  EXPECT_EQ(entry.value("prescriber_name", ""), "Dr. Farzana Haque");
  EXPECT_EQ(entry.value("prescriber_bmdc", ""), "A-40411");
  EXPECT_EQ(standin->applyCount(slug, rxId), 1);
  EXPECT_EQ(standin->applyCount(slug, saleId), 1);
}

TEST_F(PrescriptionImageUpload, OfflineThePictureWaitsAndTheSaleGoesEvenWhileTheUploadFails) {
  const QString rxId = attachWithPicked(writeScan(QStringLiteral("rx-offline.jpg")));
  ASSERT_FALSE(rxId.isEmpty());
  const QString saleId = sellControlledDrug();
  // Nothing has been pushed (the counter is offline): the queue sends nothing ahead of the prescription.
  awaitTask(queue()->runOnce());
  EXPECT_EQ(standin->applyCount(slug, rxId), 0);
  EXPECT_TRUE(images()->hasFor(rxId));
  EXPECT_EQ(images()->imagesFor(rxId).at(0).attemptCount, 0) << "no upload was tried";
  EXPECT_TRUE(images()->prescriptionsReadyToUpload().isEmpty()) << "the picture waits for its prescription's row";

  // Online again, but the upload is refused twice: the sale and its prescription are booked all the same.
  const QString imagePath = QStringLiteral("/api/prescriptions/") + rxId + QStringLiteral("/image");
  standin->failNext(QStringLiteral("PUT"), imagePath, 503, QStringLiteral("unavailable"), 2);
  push();
  awaitTask(queue()->runOnce());
  EXPECT_EQ(standin->applyCount(slug, saleId), 1);
  EXPECT_EQ(ncdEntryOfSale(saleId).value("prescriber_name", ""), "Dr. Farzana Haque");
  EXPECT_FALSE(bookedPrescription(rxId).contains("image_r2_keys"));
  ASSERT_EQ(images()->imagesFor(rxId).size(), 1);
  EXPECT_EQ(images()->imagesFor(rxId).at(0).attemptCount, 1);
  EXPECT_EQ(images()->prescriptionsReadyToUpload(), QStringList{rxId});

  // The queue tries again once its wait is over; a run before then sends nothing.
  awaitTask(queue()->runOnce());
  EXPECT_EQ(images()->imagesFor(rxId).at(0).attemptCount, 1);
  clock.advance(MediaUploadQueue::kFirstRetryDelay + std::chrono::milliseconds(1));
  awaitTask(queue()->runOnce());
  EXPECT_EQ(images()->imagesFor(rxId).at(0).attemptCount, 2) << "the second refusal";
  // The program started again: its new queue takes up the picture an earlier run left, without a drain.
  container->invalidate(mediaUploadQueueProvider);
  awaitTask(queue()->runOnce());
  EXPECT_EQ(images()->pendingCount(), 0);
  EXPECT_EQ(bookedPrescription(rxId).value("image_r2_keys", Json::array()).size(), 1u);
}

}  // namespace
}  // namespace tavro::test
