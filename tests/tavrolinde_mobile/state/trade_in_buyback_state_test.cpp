// A buyback recorded through the book on a real database file and pushed through the real outbox to the API
// stand-in: the device holds the unit in stock and one purchase row under the unit's id, and the server books
// the purchase once, also when the same row is sent again after an answer that never came back.
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/state/trade_in_buyback.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"
#include "tests/tavrolinde_mobile/sync/standin_catalog_fixture.h"

#include <QDir>

namespace tavro::test::trade_in_buyback_state_test {

class TradeInBuybackBookTest : public StandinCatalogFixture {
 protected:
  void SetUp() override {
    StandinCatalogFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(startShop(store, ApiStandin::kGadgets, credentials("owner@demo-gadgets.test", "owner-pass-1")));
    activateShop();
  }

  // Drains through the real outbox sync with the writer the workspace's providers hand out.
  void push() {
    if (!sync) startSync(syncConfig(container->read(outboxWriterProvider), container->read(apiClientProvider), &timers, &clock));
    drainAll(5);
  }

  static ProductUnit boughtUnit(const QString &id) {
    ProductUnit unit;
    unit.id = id;
    unit.productId = QStringLiteral("prd_bought_s21");
    unit.status = QStringLiteral("in_stock");
    unit.imei = QStringLiteral("490154203237518");
    unit.sellingPriceMinor = 4500000;
    unit.conditionGrade = QStringLiteral("A");
    unit.receivedAt = QDateTime::currentDateTimeUtc();
    return unit;
  }
  static Json purchase(const QString &unitId) {
    const Json fields{{"model_name", "Galaxy S21"}, {"imei", "490154203237518"},  {"condition_grade", "A"},
                      {"selling_price_minor", 4500000}, {"buyback_cost_minor", 3800000}, {"payout_minor", 3800000},
                      {"payout_method", "cash"}};
    return Json{{"product_unit_id", unitId.toStdString()}, {"fields", fields}, {"manager_pin_hash", "h"}, {"manager_user_id", "u"}};
  }

};

TEST_F(TradeInBuybackBookTest, APurchaseIsBookedOnceByItsUnitsRowEvenWhenSentAgain) {
  const std::optional<TradeInBuybackBook> book = TradeInBuybackBook::open(*container);
  ASSERT_TRUE(book.has_value());
  const QString unitId = QStringLiteral("pun_state_1");
  book->record(purchase(unitId), boughtUnit(unitId), QStringLiteral("Galaxy S21"));

  const auto rows = db().query(QStringLiteral("SELECT local_id, json_extract(payload_json, '$.product_unit_id') FROM outbox "
                                              "WHERE kind = 'product_unit.receive'"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.front().at(1).asText(), unitId);
  const QString localId = rows.front().at(0).asText();
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT status FROM product_units WHERE id = ?"), unitId)->at(0).asText(),
            QStringLiteral("in_stock"));

  push();
  EXPECT_EQ(standin->applyCount(slug, localId), 1);
  const std::optional<Json> held = standin->unit(slug, unitId);
  ASSERT_TRUE(held.has_value()) << "the server holds the bought unit";
  EXPECT_EQ(held->value("imei", std::string()), "490154203237518");

  // The answer was lost: the same row goes again, and the server answers it from its record.
  db().execute(QStringLiteral("UPDATE outbox SET status = 'pending' WHERE local_id = ?"), localId);
  push();
  EXPECT_EQ(standin->applyCount(slug, localId), 1);
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'product_unit.receive'"))->at(0).asInt(), 1);
}

TEST_F(TradeInBuybackBookTest, AFailedUnitWriteBooksNothing) {
  const std::optional<TradeInBuybackBook> book = TradeInBuybackBook::open(*container);
  ASSERT_TRUE(book.has_value());
  db().execute(QStringLiteral("CREATE TRIGGER refuse_units BEFORE INSERT ON product_units BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  const QString unitId = QStringLiteral("pun_state_2");
  EXPECT_ANY_THROW(book->record(purchase(unitId), boughtUnit(unitId), QStringLiteral("Galaxy S21")));
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox"))->at(0).asInt(), 0);
  push();
  EXPECT_FALSE(standin->unit(slug, unitId).has_value());
}

TEST_F(TradeInBuybackBookTest, NoBookWithoutAWorkspace) {
  deactivate();
  EXPECT_FALSE(TradeInBuybackBook::open(*container).has_value());
}

}  // namespace tavro::test::trade_in_buyback_state_test
