// A prescription-only medicine at the counter of a pharmacy: its tile and cart line carry the Rx mark, and
// checkout asks for the prescription. In the shop's strict mode a sale without one is refused and nothing is
// stored; otherwise it goes, and its audit entries name the medicines sold without a prescription.
#include "tests/tavrolinde_mobile/screens/pos_checkout_test_support.h"

#include "tavrolinde_mobile/src/screens/pos/pos_checkout.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace tavro::pos_checkout_test {

namespace {

// Stocks a counter with one medicine that needs a prescription and one that does not, sells
// through the real screen and reads the outbox for what was stored. Strict mode is fixed for each
// rig before the screen opens. A test taps tiles, calls checkout(), and then either answers the
// prescription dialog or waits for the print dialog. Payment needs no step of its own, because the
// sheet set here pays the total in cash.
class RxCounter : public CheckoutRig {
 public:
  explicit RxCounter(bool strict) {
    SiteConfig config = fallbackSiteConfig();
    config.rxStrictMode = strict;
    container->set(rigSiteConfigProvider, config);
    // The mode is held in two places, the site config and the compliance flags, and both get the
    // same value. Changing only one would leave the rig half strict.
    container->notifier(complianceFlagsProvider).updateFromSiteConfig(false, false, strict, true);
    Json azith = productItem(QStringLiteral("p-azith"), QStringLiteral("Azithrocin 500"), 4500);
    // The mark on the tile and the question at checkout are tested through this flag; the other
    // product is left without it for comparison.
    azith["rx_required"] = true;
    addProducts({azith, productItem(QStringLiteral("p-napa"), QStringLiteral("Napa 500"), 1200)});
    addBatches({batchItem(QStringLiteral("b-azith"), QStringLiteral("p-azith"), 30),
                batchItem(QStringLiteral("b-napa"), QStringLiteral("p-napa"), 30)});
    container->set(posPaymentSheetProvider, [](QWidget *, ProviderContainer &c) -> QCoro::Task<std::optional<PosPaymentResult>> {
      PosPaymentResult result;
      Payment cash;
      cash.kind = PaymentKind::cash;
      cash.amount = c.read(posCartProvider).total();
      result.payments = {cash};
      co_return result;
    });
    openScreen();
  }

  // Searches first so that the wanted tile is on the grid, then taps it. A failed ASSERT leaves
  // only this helper and not the test, so a caller that depends on the line has to check the cart
  // itself.
  void tapTile(const QString &term, const QString &id) {
    container->set(productSearchTermProvider, term);
    settle();
    QWidget *tile = find(QStringLiteral("pos-product-tile-") + id);
    ASSERT_NE(tile, nullptr) << id.toStdString();
    QTest::mouseClick(tile, Qt::LeftButton);
    settle(150);
  }
  void checkout() {
    search()->setFocus();
    QTest::keyClick(search(), Qt::Key_F5);
    settle(150);
  }
  // Types at the cursor and clears nothing, so the field is expected to be empty. The text goes
  // through Latin-1, so Bengali cannot be passed this way.
  void type(const char *field, const char *text) {
    auto *edit = find<QLineEdit>(QString::fromLatin1(field));
    ASSERT_NE(edit, nullptr) << field;
    QTest::keyClicks(edit, QString::fromLatin1(text));
    settle(20);
  }
  qint64 sales() { return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sales'"))->at(0).asInt(); }
  Json saleHeader() {
    const auto row = db().queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'sales'"));
    // No stored sale gives a null value, while a payload that does not parse gives an empty
    // object.
    if (!row) return Json();
    return parseJson(row->at(0).asText()).value_or(Json::object());
  }
  // Needs a stored sale, because value() throws on the null that saleHeader gives without one. A
  // header with no audit part gives an empty object, on which contains() is simply false.
  Json saleAudit() { return saleHeader().value("audit", Json::object()); }
};

}  // namespace

TEST(PosCheckoutRx, ThePrescriptionOnlyMedicineCarriesTheRxMarkOnItsTileAndLine) {
  RxCounter rig(false);
  // Both names contain 500, so both tiles are on the grid. The missing mark on Napa then means an
  // unmarked tile and not a missing one.
  rig.container->set(productSearchTermProvider, QStringLiteral("500"));
  rig.settle();
  EXPECT_NE(rig.find(QStringLiteral("pos-tile-rx-p-azith")), nullptr);
  EXPECT_EQ(rig.find(QStringLiteral("pos-tile-rx-p-napa")), nullptr);
  rig.tapTile(QStringLiteral("napa"), QStringLiteral("p-napa"));
  rig.tapTile(QStringLiteral("azith"), QStringLiteral("p-azith"));
  ASSERT_EQ(rig.cart().lineCount(), 2);
  EXPECT_EQ(rig.find(QStringLiteral("pos-line-rx-0")), nullptr);
  EXPECT_NE(rig.find(QStringLiteral("pos-line-rx-1")), nullptr);
}

TEST(PosCheckoutRx, WithoutAPrescriptionTheStrictShopRefusesAndTheOtherRecordsIt) {
  for (const bool strict : {true, false}) {
    RxCounter rig(strict);
    rig.tapTile(QStringLiteral("azith"), QStringLiteral("p-azith"));
    rig.checkout();
    if (strict) {
      ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-rx-cancel"))) << "the strict shop asks for the prescription";
      rig.click(QStringLiteral("pos-rx-cancel"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.noticeKey() == QStringLiteral("pos-rx-refused"); })) << rig.noticeKey().toStdString();
      // The refused sale is not stored after it was told.
      EXPECT_FALSE(rig.settleUntil([&] { return rig.sales() > 0 || rig.noticeKey() != QStringLiteral("pos-rx-refused"); }, 300))
          << "the refused sale was stored";
      EXPECT_EQ(rig.sales(), 0);
      EXPECT_EQ(rig.noticeKey(), QStringLiteral("pos-rx-refused"));
      EXPECT_EQ(rig.snackText(), QStringLiteral("Not sold: this shop sells Azithrocin 500 only with a prescription attached."));
      EXPECT_EQ(rig.cart().lineCount(), 1) << "the cart waits for the prescription";
    } else {
      ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog")));
      EXPECT_EQ(rig.sales(), 1);
      // The whole array is compared, so a further id in it would fail as much as a missing one.
      EXPECT_EQ(rig.saleAudit().value("rx_not_attached", Json()), Json::array({"p-azith"}));
    }
  }
}

TEST(PosCheckoutRx, AnAttachedPrescriptionLetsTheStrictShopSellWithNothingOnRecord) {
  RxCounter rig(true);
  rig.tapTile(QStringLiteral("azith"), QStringLiteral("p-azith"));
  rig.checkout();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-rx-attach")));
  // A real JPEG made in memory, so that whatever handles the picked image has bytes it can decode,
  // with no image file needed beside the test.
  QImage scan(400, 560, QImage::Format_RGB32);
  scan.fill(Qt::white);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  scan.save(&buffer, "JPG");
  // Queued before the pick button is clicked, since the click takes its answer from this queue and
  // no system file dialog opens.
  rig.dialogs->queuePick(QStringLiteral("rx-7.jpg"), bytes);
  rig.click(QStringLiteral("pos-rx-image-pick"));
  rig.type("pos-rx-doctor", "Dr. Nasreen Akter");
  rig.type("pos-rx-reg-no", "A-40211");
  rig.click(QStringLiteral("pos-rx-attach"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog")));
  EXPECT_EQ(rig.sales(), 1);
  EXPECT_FALSE(rig.saleAudit().contains("rx_not_attached"));
  EXPECT_EQ(rig.db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'prescription'"))->at(0).asInt(), 1);
  // The sale names the prescription it was made with, for the registers to name its doctor.
  const QString rxId = rig.db().queryOne(QStringLiteral("SELECT local_id FROM outbox WHERE kind = 'prescription'"))->at(0).asText();
  // Both rows are still known by their local ids, so the sale refers to the prescription by that
  // id and not by one from a server.
  EXPECT_EQ(rig.saleHeader().value("prescription_local_id", std::string()), rxId.toStdString());
}

}  // namespace tavro::pos_checkout_test
