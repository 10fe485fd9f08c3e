// A prescription attached at the counter and the outbox rows the counter's sheet lists, on a real database:
// nothing is listed without a workspace; an attached prescription is one queued row of the shop (with the
// cart's customer), the cart's prescription is on record, and the list keeps to the number asked.
#include "tavrolinde_mobile/src/state/counter_rx_attach.h"

#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/outbox_rows.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

using CounterRxAttachStateTest = AuthFlowTest;

TEST_F(CounterRxAttachStateTest, NothingIsListedWithoutAWorkspace) {
  EXPECT_TRUE(pendingOutboxRows(*container, 100).isEmpty());
}

TEST_F(CounterRxAttachStateTest, AnAttachedPrescriptionIsOneQueuedRowOfTheShopAndIsOnRecord) {
  activate("shop");
  const int before = pendingOutboxRows(*container, 100).size();
  container->notifier(posCartProvider).attachCustomer(QStringLiteral("cust-7"));
  attachCounterPrescription(*container, QStringLiteral("shop"), QStringLiteral("Dr. Rahman"), QStringLiteral("BMDC-114"),
                            QStringLiteral("/rx/scan.jpg"), QStringLiteral("Karim"));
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
                            QStringLiteral("/rx/2.jpg"), std::nullopt);
  EXPECT_EQ(pendingOutboxRows(*container, 100).size(), before + 2);
  EXPECT_EQ(pendingOutboxRows(*container, 1).size(), 1);
}

}  // namespace
}  // namespace tavro::auth_flow_test
