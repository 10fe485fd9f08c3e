// The whole program at the demo gadget shop, signed in as its owner, against the stand-in: what a phone's
// sale says on the receipt and in the sales history, what the catalogue list counts of a phone once the
// device holds its units, and a refund the server refused beside the one given again.
#include "tests/tavrolinde_mobile/road/road_app_rig.h"

#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/loopback_raw_printer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro::road_phone_shop_test {
namespace {

using road_rig::RoadAppRig;
using Json = test::ApiStandin::Json;

class RoadPhoneShop : public ::testing::Test {
 protected:
  RoadPhoneShop()
      : standin(test::ApiStandin::Options{folder.filePath(QStringLiteral("standin"))}),
        rig(folder.filePath(QStringLiteral("device")), standin.origin()) {}

  void SetUp() override {
    ASSERT_TRUE(standin.isListening());
    rig.start();
    ROAD_RIG_STEP(rig.road().signIn(QStringLiteral("owner@demo-gadgets.test"), QStringLiteral("owner-pass-1")));
    ROAD_RIG_STEP(rig.road().waitForBranch(QStringLiteral("brn_bashundhara")));
    ASSERT_TRUE(rig.road().waitFor([&] {
      return rig.count(QStringLiteral("SELECT COUNT(*) FROM products WHERE id LIKE 'prd_%'")) == standin.productCount(gadgets) &&
             rig.count(QStringLiteral("SELECT COUNT(*) FROM product_units")) > 0;
    })) << "the catalogue is pulled";
  }

  QString text(const QString &sql) const {
    const auto database = const_cast<RoadAppRig &>(rig).database();
    if (!database) return {};
    const auto row = database->connection().queryOne(sql);
    return row ? row->at(0).asText() : QString();
  }

  // Sells the handset with that IMEI at the counter for cash (the shift opened on the first sale) and waits
  // until the server holds the sale; its server id, or empty with the step that failed in `failure`.
  QString sellByImei(const QString &imei, bool openShift, QString *failure) {
    const road::RoadDriver road = rig.road();
    const int before = int(standin.sales(gadgets).size());
    const auto failed = [&](const road::StepResult &step, const char *what) {
      *failure = QString::fromLatin1(what) + QStringLiteral(": ") + step.error();
      return QString();
    };
    if (const road::StepResult step = road.openCounter(); !step) return failed(step, "open the counter");
    if (openShift) {
      if (const road::StepResult step = road.openShift(QStringLiteral("500")); !step) return failed(step, "open the shift");
    }
    if (const road::StepResult step = road.scan(imei, 1); !step) return failed(step, "scan the IMEI");
    const qint64 due = rig.cart().total().minor();
    if (const road::StepResult step = road.payCash(QString::number(due / 100 + 1)); !step) return failed(step, "pay");
    if (const road::StepResult step = road.printReceipt(); !step) return failed(step, "print");
    if (!road.waitFor([&] { return int(standin.sales(gadgets).size()) == before + 1; })) {
      *failure = QStringLiteral("the sale does not reach the server");
      return {};
    }
    return QString::fromStdString(standin.sales(gadgets).last().value("server_id", std::string()));
  }

  // The sale's detail sheet, opened from its tile in the sales history.
  bool openSaleDetail(const QString &saleId) {
    const road::RoadDriver road = rig.road();
    rig.router().go(QStringLiteral("/home/sales"));
    QWidget *tile = road.waitForWidget(QStringLiteral("sale-tile-") + saleId);
    if (!tile) return false;
    QTest::mouseClick(tile, Qt::LeftButton);
    return road.waitForWidget(QStringLiteral("sale-refund-button")) != nullptr;
  }

  const QString gadgets = QString::fromLatin1(test::ApiStandin::kGadgets);
  QTemporaryDir folder;
  test::ApiStandin standin;
  RoadAppRig rig;
};

// A 15-digit IMEI from 14 digits and their Luhn check digit, so the stock-in takes it without a warning.
QString phoneShopImei(const QString &fourteen) {
  int sum = 0;
  for (int i = 0; i < fourteen.size(); ++i) {
    int digit = fourteen.at(i).digitValue();
    if (i % 2 == 1) {
      digit *= 2;
      if (digit > 9) digit -= 9;
    }
    sum += digit;
  }
  return fourteen + QString::number((10 - sum % 10) % 10);
}

QString collapsed(const QStringList &rows) {
  return rows.join(QLatin1Char(' ')).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// A used phone taken in with the shop's 30-day warranty: the receipt prints the warranty, and the sale's
// detail in the sales history gives the same line the same warranty, not "No warranty".
TEST_F(RoadPhoneShop, ThePhonesSaleDetailGivesTheWarrantyItsReceiptPrinted) {
  test::LoopbackRawPrinter printer;
  ROAD_RIG_STEP(rig.road().usePrinter(QStringLiteral("127.0.0.1"), printer.port()));
  const QString imei = text(QStringLiteral(
      "SELECT imei FROM product_units WHERE warranty_days = 30 AND status = 'in_stock' AND is_draft = 0 AND imei <> '' ORDER BY id LIMIT 1"));
  ASSERT_FALSE(imei.isEmpty()) << "the demo shop holds a used phone under the shop's warranty";
  QString failure;
  const QString saleId = sellByImei(imei, true, &failure);
  ASSERT_FALSE(saleId.isEmpty()) << failure.toStdString();

  ASSERT_TRUE(printer.waitForClosed(1)) << "the receipt reaches the printer";
  const test::DecodedReceipt paper = test::decodeEscPos(printer.connections().first(), rig.container().read(paperWidthProvider));
  ASSERT_TRUE(paper.ok()) << paper.error.toStdString();
  const QString printed = collapsed(paper.rows);
  ASSERT_TRUE(printed.contains(QStringLiteral("Warranty: 30 days (until "))) << printed.toStdString();

  ASSERT_TRUE(openSaleDetail(saleId));
  const QString lineId = QString::fromStdString(standin.sales(gadgets).last()["lines"][0].value("server_id", std::string()));
  QWidget *row = rig.road().waitForWidget(QStringLiteral("sale-detail-item-") + lineId);
  ASSERT_NE(row, nullptr);
  auto *warranty = row->findChild<QLabel *>(QStringLiteral("sale-detail-item-warranty"));
  ASSERT_NE(warranty, nullptr);
  EXPECT_TRUE(warranty->text().startsWith(QStringLiteral("Warranty: 30 days (until "))) << warranty->text().toStdString();
  EXPECT_TRUE(printed.contains(warranty->text())) << "the detail says " << warranty->text().toStdString()
                                                  << ", the receipt:\n" << printed.toStdString();
}

// Three handsets of a phone the shop holds five of are taken in and come back from the server into the
// device's units: the catalogue list then counts the eight the device holds in stock, as the product's own
// page does, not the figure the server's list still gives.
TEST_F(RoadPhoneShop, TheCatalogueListCountsThePhonesTheDeviceHoldsAfterTheyComeBack) {
  const road::RoadDriver road = rig.road();
  const QString model = QStringLiteral("prd_000002");
  const auto inStock = [&] {
    return rig.count(QStringLiteral("SELECT COUNT(*) FROM product_units WHERE product_id = '%1' AND status = 'in_stock' AND is_draft = 0")
                         .arg(model));
  };
  const qint64 before = inStock();
  ASSERT_GT(before, 0);

  rig.router().go(QStringLiteral("/home/inventory"));
  rig.router().push(QStringLiteral("/home/inventory/serialized-intake?model_id=prd_000002&model_name=Redmi%20Note%2013%20256GB"));
  ASSERT_NE(road.waitForWidget(QStringLiteral("serialized-intake-serials")), nullptr);
  ROAD_RIG_STEP(road.type(QStringLiteral("serialized-intake-sell-price"), QStringLiteral("27500")));
  const QStringList imeis{phoneShopImei(QStringLiteral("35812399000001")), phoneShopImei(QStringLiteral("35812399000002")),
                          phoneShopImei(QStringLiteral("35812399000003"))};
  road.find<QPlainTextEdit>(QStringLiteral("serialized-intake-serials"))->setPlainText(imeis.join(QLatin1Char('\n')));
  ROAD_RIG_STEP(road.click(QStringLiteral("serialized-intake-submit")));
  ASSERT_TRUE(road.waitFor([&] { return inStock() == before + 3; })) << inStock() << " in stock on the device";

  rig.router().go(QStringLiteral("/home/inventory"));
  const QString cardName = QStringLiteral("inventory-product-card-") + model;
  ASSERT_NE(road.waitForWidget(cardName), nullptr);
  const QString expected = QString::number(before + 3) + QStringLiteral(" on hand");
  const auto said = [&] {
    QWidget *card = road.find(cardName);
    return card ? card->accessibleDescription() : QStringLiteral("<gone>");
  };
  EXPECT_TRUE(road.waitFor([&] { return said().contains(expected); }, 5000))
      << "the card says: " << said().toStdString() << "; the device holds " << inStock();
}

// The owner gives a refund with a mistyped PIN: the page sends it at once, the server refuses it, and the page
// says so and stays, leaving nothing queued or failed. Given again with the right PIN, the server books the
// phone's refund once, before the page leaves.
TEST_F(RoadPhoneShop, ARefundTheServerRefusesIsToldOnThePageAndTheOneGivenAgainIsBookedOnce) {
  const road::RoadDriver road = rig.road();
  const QString imei = text(QStringLiteral(
      "SELECT imei FROM product_units WHERE status = 'in_stock' AND is_draft = 0 AND imei <> '' ORDER BY id LIMIT 1"));
  QString failure;
  const QString saleId = sellByImei(imei, true, &failure);
  ASSERT_FALSE(saleId.isEmpty()) << failure.toStdString();
  const Json sold = standin.sales(gadgets).last();
  const QString lineId = QString::fromStdString(sold["lines"][0].value("server_id", std::string()));
  const auto refundRows = [&] { return rig.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sale.refund'")); };

  const road::StepResult mistyped =
      road.refundLine(saleId, lineId, QStringLiteral("1"), QStringLiteral("Screen flickers"), QStringLiteral("1375"));
  EXPECT_FALSE(mistyped.ok());
  EXPECT_TRUE(mistyped.error().contains(QStringLiteral("refused the PIN"))) << mistyped.message();
  EXPECT_EQ(refundRows(), 0) << "the refused refund is not left to fail again";
  EXPECT_TRUE(standin.refunds(gadgets).isEmpty());

  ROAD_RIG_STEP(road.refundLine(saleId, lineId, QStringLiteral("1"), QStringLiteral("Screen flickers"), QStringLiteral("1357")));
  ASSERT_EQ(standin.refunds(gadgets).size(), 1)
      << "outbox: "
      << text(QStringLiteral("SELECT group_concat(kind || ' ' || status || ' ' || COALESCE(last_error, ''), '; ') FROM outbox "
                             "WHERE kind = 'sale.refund'")).toStdString();
  EXPECT_EQ(standin.refunds(gadgets).first().value("amount_minor", qint64(0)), sold.value("total_minor", qint64(-1)));
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sale.refund' AND status = 'sent'")), 1);
  // The handset is back on the shelf: in stock on the server, and on the device once it hears so.
  const QString unitId = QString::fromStdString(sold["lines"][0].value("unit_id", std::string()));
  ASSERT_FALSE(unitId.isEmpty());
  const std::optional<Json> held = standin.unit(gadgets, unitId);
  ASSERT_TRUE(held.has_value());
  EXPECT_EQ(held->value("status", std::string()), "in_stock");
  const QString statusSql = QStringLiteral("SELECT status FROM product_units WHERE id = '%1'").arg(unitId);
  EXPECT_TRUE(road.waitFor([&] { return text(statusSql) == QLatin1String("in_stock"); }, 5000))
      << "the device holds the handset as " << text(statusSql).toStdString();
}

}  // namespace
}  // namespace tavro::road_phone_shop_test
