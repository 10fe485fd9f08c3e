// The whole program at the demo gadget shop, signed in as its owner: handsets taken in through the serialized
// stock-in go to the server with the outbox push and come back into the device's units, so the counter finds
// each by its IMEI and sells it, and the server books the sale against the unit it made.
#include "tests/tavrolinde_mobile/road/road_app_rig.h"

#include "tests/support/api_standin/api_standin.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::road_handsets_test {
namespace {

using road_rig::RoadAppRig;
using Json = test::ApiStandin::Json;

// A 15-digit IMEI from 14 digits and their Luhn check digit, so the stock-in takes it without a warning.
QString handsetImei(const QString &fourteen) {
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

class RoadHandsets : public ::testing::Test {
 protected:
  RoadHandsets()
      : standin(test::ApiStandin::Options{folder.filePath(QStringLiteral("standin"))}),
        rig(folder.filePath(QStringLiteral("device")), standin.origin()) {}

  void SetUp() override {
    ASSERT_TRUE(standin.isListening());
    rig.start();
    ROAD_RIG_STEP(rig.road().signIn(QStringLiteral("owner@demo-gadgets.test"), QStringLiteral("owner-pass-1")));
    ROAD_RIG_STEP(rig.road().waitForBranch(QStringLiteral("brn_bashundhara")));
    const QString gadgets = QString::fromLatin1(test::ApiStandin::kGadgets);
    ASSERT_TRUE(rig.road().waitFor([&] {
      return rig.count(QStringLiteral("SELECT COUNT(*) FROM products WHERE id LIKE 'prd_%'")) == standin.productCount(gadgets) &&
             rig.count(QStringLiteral("SELECT COUNT(*) FROM product_units")) > 0;
    })) << "the catalogue is pulled";
  }

  // The unit each queued stock-in row names, by IMEI, as the server holds it now (none when it holds none).
  QMap<QString, std::optional<Json>> serverUnitsByImei() {
    QMap<QString, std::optional<Json>> units;
    const auto database = rig.database();
    if (!database) return units;
    const QList<SqlRow> rows = database->connection().query(QStringLiteral(
        "SELECT json_extract(payload_json, '$.fields.imei'), json_extract(payload_json, '$.product_unit_id') FROM outbox"
        " WHERE kind = 'product_unit.new_receive'"));
    for (const SqlRow &row : rows) {
      units.insert(row.at(0).asText(),
                   standin.unit(QString::fromLatin1(test::ApiStandin::kGadgets), row.at(1).asText()));
    }
    return units;
  }

  qint64 localUnits(const QStringList &imeis, const char *status) const {
    return rig.count(QStringLiteral("SELECT COUNT(*) FROM product_units WHERE status = '%1' AND imei IN ('%2')")
                         .arg(QLatin1String(status), imeis.join(QStringLiteral("','"))));
  }

  QTemporaryDir folder;
  test::ApiStandin standin;
  RoadAppRig rig;
};

TEST_F(RoadHandsets, HandsetsReceivedThroughStockInAreSoldByImeiAfterTheSync) {
  const road::RoadDriver road = rig.road();
  const QStringList imeis{handsetImei(QStringLiteral("35812345000001")), handsetImei(QStringLiteral("35812345000002")),
                          handsetImei(QStringLiteral("35812345000003"))};
  ASSERT_EQ(localUnits(imeis, "in_stock"), 0);

  // Three boxes of the second phone, grade A, priced on the stock-in.
  rig.router().go(QStringLiteral("/home/inventory"));
  rig.router().push(QStringLiteral("/home/inventory/serialized-intake?model_id=prd_000002&model_name=Redmi%20Note%2013%20256GB"));
  ASSERT_NE(road.waitForWidget(QStringLiteral("serialized-intake-serials")), nullptr) << rig.router().location().toStdString();
  ROAD_RIG_STEP(road.type(QStringLiteral("serialized-intake-sell-price"), QStringLiteral("27500")));
  ROAD_RIG_STEP(road.click(QStringLiteral("serialized-intake-grade-grade_a")));
  road.find<QPlainTextEdit>(QStringLiteral("serialized-intake-serials"))->setPlainText(imeis.join(QLatin1Char('\n')));
  ROAD_RIG_STEP(road.click(QStringLiteral("serialized-intake-submit")));

  // The push is answered and the server holds the three units; the device gets them back without anyone
  // asking for a pull.
  ASSERT_TRUE(road.waitFor([&] {
    return rig.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'product_unit.new_receive' AND status = 'sent'")) == 3;
  })) << rig.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'product_unit.new_receive' AND status = 'pending'"))
      << " stock-in rows still pending";
  const QMap<QString, std::optional<Json>> booked = serverUnitsByImei();
  for (const QString &imei : imeis) {
    ASSERT_TRUE(booked.value(imei).has_value()) << imei.toStdString() << " is not booked by the server";
    EXPECT_EQ(booked.value(imei)->value("condition_grade", std::string()), "grade_a");
  }
  ASSERT_TRUE(road.waitFor([&] { return localUnits(imeis, "in_stock") == 3; }))
      << localUnits(imeis, "in_stock") << " of the three received handsets are in stock on the device";

  // The counter finds the second one by its IMEI and sells it as the unit the server made.
  ROAD_RIG_STEP(road.openCounter());
  ROAD_RIG_STEP(road.openShift(QStringLiteral("500")));
  ROAD_RIG_STEP(road.scan(imeis.at(1), 1));
  const CartLine line = rig.cart().lines.first();
  const Json serverUnit = *booked.value(imeis.at(1));
  EXPECT_EQ(line.product.id, QStringLiteral("prd_000002"));
  EXPECT_EQ(line.imei, std::optional<QString>(imeis.at(1)));
  EXPECT_EQ(line.unitId, std::optional<QString>(QString::fromStdString(serverUnit.value("id", std::string()))));
  EXPECT_EQ(line.unitPrice.minor(), 2750000);
  ROAD_RIG_STEP(road.payCash(QStringLiteral("30000")));

  const QString gadgets = QString::fromLatin1(test::ApiStandin::kGadgets);
  ASSERT_TRUE(road.waitFor([&] { return standin.sales(gadgets).size() == 1; })) << "the sale reaches the server";
  const Json sold = standin.sales(gadgets).first();
  ASSERT_EQ(sold["lines"].size(), 1u);
  EXPECT_EQ(sold["lines"][0]["unit_id"], serverUnit["id"]);
  const QMap<QString, std::optional<Json>> after = serverUnitsByImei();
  const auto statusOf = [&](int i) { return after.value(imeis.at(i)).value_or(Json::object()).value("status", std::string()); };
  EXPECT_EQ(statusOf(1), "sold");
  EXPECT_EQ(statusOf(0), "in_stock");
  EXPECT_EQ(statusOf(2), "in_stock");
  EXPECT_EQ(localUnits(imeis, "in_stock"), 2) << "the two unsold handsets stay in stock on the device";
}

}  // namespace
}  // namespace tavro::road_handsets_test
