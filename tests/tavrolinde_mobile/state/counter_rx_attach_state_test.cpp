// A prescription attached at the counter and the outbox rows the counter's sheet lists, on a real database:
// nothing is listed without a workspace; an attached prescription is one queued row of the shop (with the
// cart's customer), the cart's prescription is on record, and the list keeps to the number asked.
#include "tavrolinde_mobile/src/state/counter_rx_attach.h"

#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/counter_sale_outbox.h"
#include "tavrolinde_mobile/src/state/outbox_rows.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

using CounterRxAttachStateTest = AuthFlowTest;

CapturedPhoto scan() { return CapturedPhoto{QByteArrayLiteral("jpeg bytes"), QStringLiteral("scan.jpg"), QStringLiteral("image/jpeg")}; }

TEST_F(CounterRxAttachStateTest, NothingIsListedWithoutAWorkspace) {
  EXPECT_TRUE(pendingOutboxRows(*container, 100).isEmpty());
}

TEST_F(CounterRxAttachStateTest, AnAttachedPrescriptionIsOneQueuedRowOfTheShopAndIsOnRecord) {
  activate("shop");
  const int before = pendingOutboxRows(*container, 100).size();
  container->notifier(posCartProvider).attachCustomer(QStringLiteral("cust-7"));
  attachCounterPrescription(*container, QStringLiteral("shop"), QStringLiteral("Dr. Rahman"), QStringLiteral("BMDC-114"),
                            scan(), QStringLiteral("Karim"));
  EXPECT_TRUE(container->read(hasValidatedRxProvider));
  const QList<OutboxRecord> rows = pendingOutboxRows(*container, 100);
  ASSERT_EQ(rows.size(), before + 1);
  const OutboxRecord &row = rows.last();
  EXPECT_EQ(row.kind, QStringLiteral("prescription"));
  const Json payload = Json::parse(row.payloadJson.toStdString());
  EXPECT_EQ(payload.value("doctor_name", ""), "Dr. Rahman");
  EXPECT_EQ(payload.value("doctor_reg_no", ""), "BMDC-114");
  EXPECT_EQ(payload.value("patient_name", ""), "Karim");
  EXPECT_EQ(payload.value("customer_id", ""), "cust-7");
  EXPECT_EQ(container->read(outboxCounterProvider), rows.size());

  attachCounterPrescription(*container, QStringLiteral("shop"), QStringLiteral("Dr. Sen"), QString(),
                            scan(), std::nullopt);
  EXPECT_EQ(pendingOutboxRows(*container, 100).size(), before + 2);
  EXPECT_EQ(pendingOutboxRows(*container, 1).size(), 1);
}

// The sale the till makes while a prescription is on record names it, so the registers can name its doctor,
// and waits behind it in the outbox; a sale after the till let go of it names none.
TEST_F(CounterRxAttachStateTest, ASaleMadeWithTheAttachedPrescriptionNamesItAndGoesAfterIt) {
  activate("shop");
  SaleInput sale;
  sale.workspaceId = QStringLiteral("shop");
  BranchContext branch;
  branch.branchId = QStringLiteral("brn_dhanmondi");
  sale.branch = branch;
  const auto queued = [&](const QString &localId) {
    for (const OutboxRecord &row : pendingOutboxRows(*container, 100)) {
      if (row.localId == localId) return row;
    }
    ADD_FAILURE() << "no row " << localId.toStdString();
    return OutboxRecord{};
  };
  const auto namedRx = [&](const OutboxRecord &row) {
    return parseJson(row.payloadJson).value_or(Json::object()).value("prescription_local_id", std::string());
  };

  const OutboxRecord before = queued(CounterSaleOutbox(*container).enqueueSale(sale));
  attachCounterPrescription(*container, QStringLiteral("shop"), QStringLiteral("Dr. Rahman"), QStringLiteral("BMDC-114"),
                            scan(), std::nullopt);
  const QString rxId = pendingOutboxRows(*container, 100).last().localId;
  const OutboxRecord with = queued(CounterSaleOutbox(*container).enqueueSale(sale));
  container->set(hasValidatedRxProvider, false);  // the till cleared for the next customer
  const OutboxRecord after = queued(CounterSaleOutbox(*container).enqueueSale(sale));

  EXPECT_EQ(namedRx(before), "");
  EXPECT_EQ(before.afterKey, QString());
  EXPECT_EQ(namedRx(with), rxId.toStdString());
  EXPECT_EQ(with.afterKey, QStringLiteral("prescription:") + rxId);
  EXPECT_EQ(namedRx(after), "");
  EXPECT_EQ(after.afterKey, QString());
}

}  // namespace
}  // namespace tavro::auth_flow_test
