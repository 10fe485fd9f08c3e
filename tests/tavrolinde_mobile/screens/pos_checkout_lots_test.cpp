// A counted line larger than its batch, sold through the real sell screen and pushed to a loopback server
// that books stock as the server does (each queued movement once, on the batch it names): the line is taken
// from the batches in expiry order, none gives more than it holds, and the device ends with the server's
// figures. A typed quantity the batches cannot give is kept as far as they can and the cashier is told.
#include "tests/tavrolinde_mobile/screens/pos_checkout_test_support.h"

#include "tavrolinde_mobile/src/screens/pos/pos_checkout.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"

#include <gtest/gtest.h>

namespace tavro::pos_checkout_test {

namespace {

// The server's stock books: the batches it was given, lowered by each pushed movement once.
struct StockBooks {
  StockBooks(test::LoopbackHttpServer &http, QHash<QString, qint64> start) : stock(std::move(start)) {
    http.route(QStringLiteral("POST"), QStringLiteral("/api/sync/push"), [this](const test::LoopbackHttpRequest &request) {
      Json records = Json::array();
      for (const Json &record : request.bodyJson().value("records", Json::array())) {
        const QString localId = QString::fromStdString(record.value("local_id", ""));
        const std::string kind = record.value("kind", "");
        const Json payload = record.value("payload", Json::object());
        if (!seen.contains(localId)) {
          seen.insert(localId);
          if (kind == "stock_movements") {
            const QString batch = QString::fromStdString(payload.value("batch_id", ""));
            stock[batch] = std::max<qint64>(0, stock.value(batch) + payload.value("delta", qint64(0)));
          }
        }
        Json entry{{"local_id", localId.toStdString()}, {"kind", kind}, {"server_id", "srv-" + localId.left(8).toStdString()}};
        if (kind == "sales") entry["sale_no"] = "S-0077";
        records.push_back(entry);
      }
      return test::LoopbackHttpResponse::json(
          200, Json{{"ok", true}, {"data", {{"records", records}, {"rejected_records", Json::array()}}}});
    });
  }
  QHash<QString, qint64> stock;
  QSet<QString> seen;
};

void payCash(ProviderContainer &container) {
  container.set(posPaymentSheetProvider, [](QWidget *, ProviderContainer &c) -> QCoro::Task<std::optional<PosPaymentResult>> {
    PosPaymentResult result;
    Payment cash;
    cash.kind = PaymentKind::cash;
    cash.amount = c.read(posCartProvider).total();
    result.payments = {cash};
    co_return result;
  });
}

// A strip of ten tablets on two batches: 40 tablets expiring first, 80 a year later.
class LotsCounter : public CheckoutRig {
 public:
  LotsCounter() {
    Json napa = productItem(QStringLiteral("p-napa"), QStringLiteral("Napa 500 mg"), 1200, 10);
    napa["base_uom"] = "tablet";
    addProduct(napa);
    addBatches({batchItem(QStringLiteral("b-soon"), QStringLiteral("p-napa"), 40, "2026-03-31"),
                batchItem(QStringLiteral("b-late"), QStringLiteral("p-napa"), 80, "2027-03-31")});
    payCash(*container);
    openScreen();
    container->set(productSearchTermProvider, QStringLiteral("napa"));
    settle();
    QWidget *tile = find(QStringLiteral("pos-product-tile-p-napa"));
    if (tile) QTest::mouseClick(tile, Qt::LeftButton);
    settle(150);
  }

  void typeQty(const QString &qty) {
    click(QStringLiteral("pos-line-qty-0"));
    auto *field = find<QLineEdit>(QStringLiteral("pos-line-qty-field"));
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, qty);
    click(QStringLiteral("pos-line-qty-ok"));
    settle(150);
  }
  qint64 deviceStock(const char *batch) {
    return db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = ?"), QString::fromLatin1(batch))->at(0).asInt();
  }
  qint64 movementOn(const char *batch) {
    return db().queryOne(QStringLiteral("SELECT COALESCE(SUM(delta), 0) FROM stock_movements WHERE batch_id = ?"),
                         QString::fromLatin1(batch))->at(0).asInt();
  }
};

}  // namespace

TEST(PosCheckoutLots, ALineLargerThanItsBatchIsTakenFromTheNextBatchAndTheServerBooksTheSame) {
  LotsCounter rig;
  StockBooks books(rig.server.http(), {{QStringLiteral("b-soon"), 40}, {QStringLiteral("b-late"), 80}});
  ASSERT_EQ(rig.cart().lineCount(), 1);
  rig.typeQty(QStringLiteral("10"));
  ASSERT_EQ(rig.cart().lines.first().qty, 10) << "ten strips fit the two batches";
  EXPECT_NE(rig.noticeKey(), QStringLiteral("pos-qty-capped-snackbar"));
  rig.search()->setFocus();
  QTest::keyClick(rig.search(), Qt::Key_F5);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog")));

  // 100 tablets: all 40 of the batch expiring first, the other 60 from the next one.
  EXPECT_EQ(rig.movementOn("b-soon"), -40);
  EXPECT_EQ(rig.movementOn("b-late"), -60);
  EXPECT_EQ(rig.deviceStock("b-soon"), 0);
  EXPECT_EQ(rig.deviceStock("b-late"), 20);
  ASSERT_TRUE(rig.settleUntil([&] { return books.stock.value(QStringLiteral("b-late")) != 80; }, 5000));
  EXPECT_EQ(books.stock.value(QStringLiteral("b-soon")), rig.deviceStock("b-soon"));
  EXPECT_EQ(books.stock.value(QStringLiteral("b-late")), rig.deviceStock("b-late"));
}

TEST(PosCheckoutLots, ATypedQuantityTheBatchesCannotGiveIsKeptAsFarAsTheyCanAndSaidSo) {
  struct Case {
    const char *typed;
    qint64 kept;
    bool told;
  };
  for (const Case c : {Case{"20", 12, true}, Case{"12", 12, false}, Case{"3", 3, false}}) {
    LotsCounter rig;
    ASSERT_EQ(rig.cart().lineCount(), 1);
    rig.typeQty(QString::fromLatin1(c.typed));
    ASSERT_EQ(rig.cart().lineCount(), 1) << c.typed;
    EXPECT_EQ(rig.cart().lines.first().qty, c.kept) << c.typed;
    EXPECT_EQ(rig.noticeKey() == QStringLiteral("pos-qty-capped-snackbar"), c.told) << c.typed;
    if (c.told) {
      EXPECT_EQ(rig.snackText(), QStringLiteral("Napa 500 mg: the batches in stock hold at most 12 — the quantity is 12, "
                                                "not the 20 typed."));
    }
  }
}

}  // namespace tavro::pos_checkout_test
