// The prescription dialog: nothing is stored until the three required fields hold text, and one attach
// stores one prescription with its outbox row.
#include "tests/tavrolinde_mobile/screens/pos_pay_test_support.h"

#include "tavrolinde_mobile/src/widgets/pos_rx_attach_dialog.h"

namespace tavro::pos_pay_test {
namespace {

QCoro::Task<std::optional<bool>> rxAnswer(QWidget *context, ProviderContainer &container) {
  const bool attached = co_await showRxAttachDialog(context, container);
  co_return attached;
}

TEST(PosPayRx, OneAttachStoresOnePrescriptionWithoutACustomerIdWhenNoneIsOnTheCart) {
  PosSellRig rig;
  rig.openScreen();
  Opened<bool> dialog = payOpen(rxAnswer(rig.window(), *rig.container));
  ASSERT_NE(payWait(rig, QStringLiteral("pos-rx-attach")), nullptr);
  auto *attach = payFind<QPushButton>(rig, QStringLiteral("pos-rx-attach"));
  payType(rig, QStringLiteral("pos-rx-image"), QStringLiteral("   "));
  payType(rig, QStringLiteral("pos-rx-doctor"), QStringLiteral("Dr. Farhana Rahman"));
  payType(rig, QStringLiteral("pos-rx-reg-no"), QStringLiteral("A-12345"));
  EXPECT_FALSE(attach->isEnabled());
  // Done on the patient field with an incomplete form stores nothing.
  QTest::keyClick(payFind<QLineEdit>(rig, QStringLiteral("pos-rx-patient")), Qt::Key_Return);
  EXPECT_FALSE(rig.settleUntil([&] { return dialog.done(); }, 30)) << "an incomplete form was stored";
  EXPECT_FALSE(dialog.done());
  payType(rig, QStringLiteral("pos-rx-image"), QStringLiteral("/scans/rx-0042.jpg"));
  ASSERT_TRUE(attach->isEnabled());
  payClick(rig, QStringLiteral("pos-rx-attach"));
  rig.settleUntil([&] { return dialog.done(); });
  ASSERT_TRUE(dialog.done());
  EXPECT_EQ(dialog.answer(), std::optional<bool>(true));
  EXPECT_TRUE(rig.container->read(hasValidatedRxProvider));
  const QList<SqlRow> rows = rig.db().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'prescription'"));
  ASSERT_EQ(rows.size(), 1);
  const Json payload = *parseJson(rows[0].at(0).asText());
  EXPECT_EQ(payload.value("doctor_name", ""), "Dr. Farhana Rahman");
  EXPECT_EQ(payload.value("doctor_reg_no", ""), "A-12345");
  EXPECT_EQ(payload.value("image_path", ""), "/scans/rx-0042.jpg");
  EXPECT_TRUE(payload.contains("local_id"));
  EXPECT_TRUE(payload.contains("created_at_device"));
  EXPECT_FALSE(payload.contains("customer_id"));
  EXPECT_FALSE(payload.contains("patient_name"));
}

TEST(PosPayRx, WithoutAWorkspaceNothingIsStored) {
  PosSellRig rig;
  rig.openScreen();
  rig.container->set(pos_sell_test::rigWorkspaceProvider, std::nullopt);
  Opened<bool> dialog = payOpen(rxAnswer(rig.window(), *rig.container));
  payType(rig, QStringLiteral("pos-rx-image"), QStringLiteral("https://files.example/rx.jpg"));
  payType(rig, QStringLiteral("pos-rx-doctor"), QStringLiteral("Dr. Kabir"));
  payType(rig, QStringLiteral("pos-rx-reg-no"), QStringLiteral("B-77"));
  payClick(rig, QStringLiteral("pos-rx-attach"));
  EXPECT_EQ(payText(rig, QStringLiteral("pos-rx-error")), QStringLiteral("No active workspace — sign in before attaching Rx."));
  EXPECT_FALSE(dialog.done());
  EXPECT_FALSE(rig.container->read(hasValidatedRxProvider));
  payClick(rig, QStringLiteral("pos-rx-cancel"));
  rig.settleUntil([&] { return dialog.done(); });
  EXPECT_EQ(dialog.answer(), std::optional<bool>(false));
}

}  // namespace
}  // namespace tavro::pos_pay_test
