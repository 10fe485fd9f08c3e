// A past sale printed again from the sales history, against the API stand-in: the device sells, pushes, and
// reads the sale's detail back as the Sales page does; the reprint prints what the sale's own receipt printed
// (the cashier who sold, the customer, every lot of a line with its own expiry, a loose line's unit, a weighed
// line's weight, a handset's IMEI and warranty), marked as a copy, whoever presses Reprint.
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/customer_repository.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/product_unit_repository.h"
#include "tavrolinde_mobile/src/db/sale_drawn_lots.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/pos/line_warranty.h"
#include "tavrolinde_mobile/src/pos/pos_money.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/state/outbox_rejections.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/sale_reprint.h"
#include "tavrolinde_mobile/src/state/sales_history.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"
#include "tests/tavrolinde_mobile/sync/standin_catalog_fixture.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace tavro::test::standin_reprint_test {

class StandinReprint : public StandinCatalogFixture {
 protected:
  // The shop signed in as `email`'s person, its catalogue pulled afresh.
  void startShop(const char *workspace, const char *email, const char *password, const char *totp = nullptr) {
    ASSERT_NO_FATAL_FAILURE(StandinShop::startShop(store, workspace, credentials(email, password, totp)));
    for (const ApiStandin::DemoLogin &demo : ApiStandin::kDemoLogins) {
      if (QByteArrayView(demo.email) == email) cashier = QString::fromUtf8(demo.name);
    }
    activateShop();
    ASSERT_NO_FATAL_FAILURE(pullShopCatalog());
    startSync(syncConfig(writer, container->read(apiClientProvider), &timers, &clock));
  }

  // The customer as the counter's attach sheet keeps it on the device.
  void keepCustomer(const QString &customerId) {
    const std::optional<Json> known = standin->customer(slug, customerId);
    ASSERT_TRUE(known.has_value()) << customerId.toStdString();
    CustomerRepository(database, clock).upsertAll(slug, {Customer::fromJson(*known)});
  }

  Product productOf(const QString &id) {
    const std::optional<Product> found = container->read(productRepositoryProvider)->findById(id);
    EXPECT_TRUE(found.has_value()) << id.toStdString();
    return found.value_or(Product{});
  }
  Batch batchOf(const QString &id) {
    const auto row = db().queryOne(QStringLiteral("SELECT %1 FROM batches WHERE id = ?").arg(product_rows::batchColumns()), id);
    EXPECT_TRUE(row.has_value()) << id.toStdString();
    return row ? product_rows::batchFromRow(*row) : Batch{};
  }

  // The product's lot at the branch that expires first among those holding 20 or more.
  Batch shelfLotOf(const QString &productId, const QString &branch) {
    const auto row = db().queryOne(QStringLiteral("SELECT id FROM batches WHERE product_id = ? AND branch_id = ? AND stock_qty >= 20 "
                                                  "ORDER BY expiry_date, id LIMIT 1"),
                                   productId, branch);
    EXPECT_TRUE(row.has_value()) << productId.toStdString();
    return row ? batchOf(row->at(0).asText()) : Batch{};
  }

  // The sale queued and pushed; the receipt the counter printed for it (the signed-in person its cashier,
  // the lots the stored sale drew), and the server's id of the sale.
  std::pair<QString, SaleReceiptInput> sellAndPush(const QString &branchId, const Cart &cart, const std::optional<QString> &customer,
                                                  bool pharmacy) {
    SaleInput sale;
    sale.workspaceId = slug;
    BranchContext branch;
    branch.branchId = branchId;
    sale.branch = branch;
    sale.localSaleNo = QStringLiteral("L-1");
    sale.cart = cart;
    Payment cash;
    cash.amount = cart.total();
    sale.tenders = {cash};
    const QString localId = writer->enqueueSale(sale);
    SaleReceiptInput printed;
    printed.cart = cart;
    printed.createdAt = QDateTime::fromSecsSinceEpoch(clock.nowMillis() / 1000, Qt::UTC);
    const QList<QList<Batch>> lots = drawnLotsOfSale(db(), localId, slug);
    for (qsizetype i = 0; i < printed.cart.lines.size() && i < lots.size(); ++i) printed.cart.lines[i].drawnLots = lots[i];
    printed.signedInName = cashier;
    printed.customer = customer;
    printed.payments = sale.tenders;
    printed.isPharmacy = pharmacy;
    for (const CartLine &line : cart.lines) {
      if (!line.unitId) continue;
      const auto days = db().queryOne(QStringLiteral("SELECT warranty_days FROM product_units WHERE id = ?"), *line.unitId);
      if (days && !days->at(0).isNull()) printed.warrantyDaysByUnitId.insert(*line.unitId, days->at(0).asInt());
    }
    drainAll(20);
    const auto left = db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE status <> 'sent'"));
    EXPECT_EQ(left->at(0).asInt(), 0) << "everything pushed";
    const QList<Json> booked = standin->sales(slug);
    EXPECT_FALSE(booked.isEmpty());
    const QString serverId = booked.isEmpty() ? QString() : QString::fromStdString(booked.last().value("server_id", std::string()));
    return {serverId, printed};
  }

  // The copy the Sales page prints, pressed by someone who did not make the sale.
  SaleReceiptInput reprintOf(const QString &serverId, bool pharmacy) {
    const Result<SaleDetail, AuthApiError> detail = awaitTask(fetchSaleDetail(container->read(apiClientProvider), serverId));
    EXPECT_TRUE(detail.isOk());
    if (!detail.isOk()) return {};
    const SalePrintDialogRequest request =
        saleReprintRequest(nullptr, std::nullopt, detail.value(), QStringLiteral("en"), std::nullopt, slug, std::nullopt,
                           saleReprintFactsOf(*container, detail.value()));
    SaleReceiptInput copy = saleReceiptInputOf(request);
    copy.signedInName = QStringLiteral("Whoever Pressed Reprint");
    copy.isPharmacy = pharmacy;
    return copy;
  }

  QString cashier;
};

// The receipt's lines from the customer and the items down to the totals, and its cashier line.
QStringList itemsBlockOf(const QString &receipt) {
  QStringList lines = receipt.split(QLatin1Char('\n'));
  const qsizetype from = lines.indexOf(QRegularExpression(QStringLiteral("^(Cashier|ক্যাশিয়ার):.*")));
  qsizetype to = from;
  while (to + 1 < lines.size() && !lines[to + 1].contains(QRegularExpression(QStringLiteral("Subtotal|উপ-মোট")))) ++to;
  return from < 0 ? QStringList() : lines.mid(from, to - from + 1);
}

// Both languages: the copy's cashier, customer and items are the receipt's own, and only the copy says so.
void expectACopyOf(SaleReceiptInput printed, SaleReceiptInput copy) {
  for (const char *language : {"en", "bn"}) {
    SCOPED_TRACE(language);
    printed.languageCode = copy.languageCode = QString::fromLatin1(language);
    const QString original = buildReceipt(printed).asText();
    const QString again = buildReceipt(copy).asText();
    EXPECT_EQ(itemsBlockOf(again), itemsBlockOf(original)) << "original:\n" << original.toStdString() << "\ncopy:\n" << again.toStdString();
    EXPECT_FALSE(itemsBlockOf(original).isEmpty());
    EXPECT_FALSE(again.contains(QStringLiteral("Whoever Pressed Reprint")));
    EXPECT_FALSE(original.contains(QStringLiteral("***  COPY")) || original.contains(QStringLiteral("COPY —")));
    EXPECT_TRUE(again.contains(QStringLiteral("COPY — REPRINTED")) || again.contains(QStringLiteral("অনুলিপি"))) << again.toStdString();
    EXPECT_FALSE(again.contains(QStringLiteral("2099"))) << "no made-up expiry";
  }
}

// A pharmacy line of six strips drawn from two lots, five loose tablets of another product, sold to Rahim by
// the owner; reprinted by someone else.
TEST_F(StandinReprint, APharmacySalesCopyNamesItsCashierCustomerEveryLotWithItsExpiryAndTheLooseUnit) {
  startShop(ApiStandin::kPharmacy, "owner@demo-pharmacy.test", "owner-pass-1", "246810");
  ASSERT_FALSE(HasFatalFailure());
  const QString branch = QStringLiteral("brn_dhanmondi");
  // A strip product with two or more lots at the branch, and another that sells loose.
  const QList<SqlRow> products = db().query(QStringLiteral(
      "SELECT b.product_id, COUNT(*) FROM batches b JOIN products p ON p.id = b.product_id WHERE b.branch_id = ? "
      "AND b.stock_qty >= 20 AND b.is_recalled = 0 AND p.rx_required = 0 AND p.pack_size > 1 GROUP BY b.product_id "
      "ORDER BY b.product_id"),
      branch);
  QString stripsId, looseId;
  for (const SqlRow &row : products) {
    const QString id = row.at(0).asText();
    if (stripsId.isEmpty() && row.at(1).asInt() >= 2) {
      stripsId = id;
      continue;
    }
    if (!looseId.isEmpty()) continue;
    PosCartNotifier trial(nullptr, timers, clock);
    const Batch lot = shelfLotOf(id, branch);
    if (trial.addLine(productOf(id), lot, {lot.stockQty}) && trial.toggleLoose(0, true)) looseId = id;
  }
  ASSERT_FALSE(stripsId.isEmpty() || looseId.isEmpty()) << "the demo pharmacy sells strips from two lots and loose tablets";
  const QList<SqlRow> lots = db().query(
      QStringLiteral("SELECT id FROM batches WHERE product_id = ? AND branch_id = ? ORDER BY expiry_date, id"), stripsId, branch);
  for (const SqlRow &lot : lots) {
    const QString id = lot.at(0).asText();
    const qint64 figure = id == lots.first().at(0).asText() ? 40 : id == lots.last().at(0).asText() ? 20 : 0;
    ASSERT_TRUE(standin->setBatchStock(slug, id, figure));
    applyLiveBatchStock(db(), id, figure, slug);
  }
  keepCustomer(QStringLiteral("cus_rahim"));

  // Rung up as the till does: six strips, then the second product's line turned loose, five pieces.
  PosCartNotifier till(nullptr, timers, clock);
  till.setPromoBranch(branch);
  ASSERT_TRUE(till.addLine(productOf(stripsId), batchOf(lots.first().at(0).asText()), {40, 20}));
  till.setQty(0, 6);
  const Batch looseLot = shelfLotOf(looseId, branch);
  ASSERT_TRUE(till.addLine(productOf(looseId), looseLot, {looseLot.stockQty}));
  ASSERT_TRUE(till.toggleLoose(1, true)) << "the second product sells loose";
  till.setQty(1, 5);
  Cart cart = till.state();
  ASSERT_EQ(cart.lines.size(), 2);
  ASSERT_EQ(cart.lines[0].qty, 6);
  ASSERT_TRUE(cart.lines[1].isLoose);
  cart.customerId = QStringLiteral("cus_rahim");
  const auto [serverId, printed] = sellAndPush(branch, cart, QStringLiteral("Rahim Uddin · 01711000001"), true);
  ASSERT_FALSE(serverId.isEmpty());
  ASSERT_EQ(printed.cart.lines[0].drawnLots.size(), 2) << "the strips came from two lots";

  const SaleReceiptInput copy = reprintOf(serverId, true);
  // The counter prints a whole pack sold without a unit picked as a bare count ("6"); the copy names the unit
  // the sale recorded for it ("6 strips"). Otherwise line for line the same.
  ASSERT_TRUE(copy.cart.lines[0].soldUom.has_value());
  SaleReceiptInput counter = printed;
  counter.cart.lines[0].soldUom = copy.cart.lines[0].soldUom;
  expectACopyOf(counter, copy);
  const QString text = buildReceipt(copy).asText();
  EXPECT_TRUE(text.contains(QStringLiteral("Cashier:")) && text.contains(cashier)) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Rahim Uddin · 01711000001"))) << text.toStdString();
  for (const Batch &lot : printed.cart.lines[0].drawnLots) {
    EXPECT_TRUE(text.contains(lot.batchNo + QStringLiteral(" (exp ") + lot.expiryDate.toUTC().addSecs(6 * 3600).toString(QStringLiteral("yyyy-MM-dd"))))
        << lot.batchNo.toStdString() << "\n" << text.toStdString();
  }
}

// 0.77 kg of tomatoes at the supermarket: the copy prints the weight and the rate, not "0".
TEST_F(StandinReprint, AWeighedLinesCopyPrintsItsWeight) {
  startShop(ApiStandin::kSupermarket, "owner@demo-supermarket.test", "owner-pass-1");
  ASSERT_FALSE(HasFatalFailure());
  const QString lot = QStringLiteral("bat_000042_1");
  ASSERT_TRUE(standin->setBatchStock(slug, lot, 47870));
  ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false}));
  const Product tomatoes = productOf(QStringLiteral("prd_000042"));
  ASSERT_EQ(tomatoes.weightUom, std::optional<QString>(QStringLiteral("kg")));
  const qint64 rate = tomatoes.pricePerUomMinor.value_or(0);
  ASSERT_GT(rate, 0);
  PosCartNotifier till(nullptr, timers, clock);
  till.addWeightLine(tomatoes, batchOf(lot), 770);
  const Cart cart = till.state();
  ASSERT_EQ(cart.lines.size(), 1);
  const auto [serverId, printed] = sellAndPush(QStringLiteral("brn_uttara"), cart, std::nullopt, false);
  ASSERT_FALSE(serverId.isEmpty());

  const SaleReceiptInput copy = reprintOf(serverId, false);
  ASSERT_EQ(copy.cart.lines.size(), 1);
  EXPECT_EQ(copy.cart.lines[0].qtyMilli, std::optional<qint64>(770));
  EXPECT_EQ(copy.cart.lines[0].lineTotal(), Money(weightLineNetMinor(770, rate)));
  expectACopyOf(printed, copy);
  const QString text = buildReceipt(copy).asText();
  EXPECT_TRUE(text.contains(formatWeightMilli(770, QStringLiteral("kg"), false) + QStringLiteral(" kg"))) << text.toStdString();
}

// A handset sold by its IMEI to a customer of the phone shop: the copy names the IMEI, the warranty and its
// holder.
TEST_F(StandinReprint, AHandsetsCopyNamesItsImeiWarrantyAndCustomer) {
  startShop(ApiStandin::kGadgets, "owner@demo-gadgets.test", "owner-pass-1");
  ASSERT_FALSE(HasFatalFailure());
  const auto held = db().queryOne(QStringLiteral(
      "SELECT id, product_id, branch_id FROM product_units WHERE status = 'in_stock' AND is_draft = 0 "
      "AND COALESCE(imei, '') <> '' AND COALESCE(branch_id, '') <> '' ORDER BY id LIMIT 1"));
  ASSERT_TRUE(held.has_value()) << "the demo shop holds a handset at a branch";
  const QString unitId = held->at(0).asText(), branch = held->at(2).asText();
  db().execute(QStringLiteral("UPDATE product_units SET warranty_days = 365 WHERE id = ?"), unitId);
  const ProductUnit unit = *container->read(productUnitRepositoryProvider)->findById(unitId);
  PosCartNotifier till(nullptr, timers, clock);
  till.setPromoBranch(branch);
  ASSERT_EQ(till.addUnitLine(productOf(held->at(1).asText()), unit), UnitLineRefusal::none);
  keepCustomer(QStringLiteral("cus_w2"));
  Cart cart = till.state();
  cart.customerId = QStringLiteral("cus_w2");
  const auto [serverId, printed] = sellAndPush(branch, cart, QStringLiteral("Nusrat Jahan · 01819-556677"), false);
  ASSERT_FALSE(serverId.isEmpty());

  const SaleReceiptInput copy = reprintOf(serverId, false);
  expectACopyOf(printed, copy);
  const QString text = buildReceipt(copy).asText();
  EXPECT_TRUE(text.contains(QStringLiteral("IMEI: ") + *unit.imei)) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Warranty: "))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Warranty holder: Nusrat Jahan · 01819-556677"))) << text.toStdString();
}

}  // namespace tavro::test::standin_reprint_test
