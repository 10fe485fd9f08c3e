// An NCD Class A or B medicine at a pharmacy's counter: without a Grade-A pharmacist on duty, Pay says why it
// cannot be dispensed (in English and Bengali) and offers the pharmacist sign-in, and nothing is stored; with
// one on duty the sale goes and names them.
#include "tests/tavrolinde_mobile/screens/pos_checkout_test_support.h"

#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <gtest/gtest.h>

namespace tavro::pos_checkout_test {

namespace {

// Rings up one NCD class A medicine, presses F5 and reads the outcome from the screen and from the
// outbox table. The constructor does the whole setup: product, batch, a payment sheet that pays at
// once, the open screen and a tap on the tile. A test therefore starts with one line in the cart,
// sets who is on duty and then calls pay(). The session has to be set before pay(), because the
// refusal or the sale follows from it.
class NcdCounter : public CheckoutRig {
 public:
  explicit NcdCounter(bool bengali) {
    Json pethidine = productItem(QStringLiteral("p-peth"), QStringLiteral("Pethidine 50 mg"), 4500);
    pethidine["ncd_class"] = "A";
    addProducts({pethidine});
    addBatches({batchItem(QStringLiteral("b-peth"), QStringLiteral("p-peth"), 30)});
    // Pays without showing anything, so a sale that passes the pharmacist check runs on to the
    // print dialog by itself. The total is read when the sheet is asked for, not when it is
    // installed.
    container->set(posPaymentSheetProvider, [](QWidget *, ProviderContainer &c) -> QCoro::Task<std::optional<PosPaymentResult>> {
      PosPaymentResult result;
      Payment cash;
      cash.kind = PaymentKind::cash;
      cash.amount = c.read(posCartProvider).total();
      result.payments = {cash};
      co_return result;
    });
    openScreen({1200, 760}, bengali);
    container->set(productSearchTermProvider, QStringLiteral("pethidine"));
    settle();
    QWidget *tile = find(QStringLiteral("pos-product-tile-p-peth"));
    EXPECT_NE(tile, nullptr);
    // GoogleTest's fatal assertions cannot be used in a constructor, so the tap is guarded
    // instead. Without a tile the cart stays empty and the test's own line count stops it.
    if (tile) QTest::mouseClick(tile, Qt::LeftButton);
    settle(150);
  }
  void pay() {
    search()->setFocus();
    QTest::keyClick(search(), Qt::Key_F5);
    settle(150);
  }
  // A stored sale has one outbox row of this kind; its lines, payments and stock movements go
  // under other kinds.
  qint64 sales() { return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sales'"))->at(0).asInt(); }
};

}  // namespace

TEST(PosCheckoutNcd, AControlledDrugIsDispensedOnlyUnderAGradeAPharmacist) {
  struct Case {
    const char *name;
    // Empty means that no session is set at all, which is a different state from a session whose
    // grade is too low. Both have to be refused.
    std::optional<LicenseGrade> onDuty;
    bool bengali;
    const char *shown;  // the refusal's reason, or none when the sale goes
  };
  const Case cases[] = {
      {"nobody on duty", std::nullopt, false,
       "NCD Class A or B drugs cannot be dispensed without a Grade-A pharmacist on duty. Sign a Grade-A pharmacist in, "
       "or take these lines out of the sale."},
      {"a Grade-B pharmacist, in Bengali", LicenseGrade::b, true,
       "দায়িত্বে গ্রেড-এ ফার্মাসিস্ট ছাড়া এনসিডি শ্রেণি এ বা বি-এর ওষুধ দেওয়া যায় না। একজন গ্রেড-এ ফার্মাসিস্ট সাইন ইন "
       "করান, অথবা এই লাইনগুলো বিক্রি থেকে সরান।"},
      {"a Grade-A pharmacist", LicenseGrade::a, false, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NcdCounter rig(c.bengali);
    ASSERT_EQ(rig.cart().lineCount(), 1);
    if (c.onDuty) {
      rig.container->set(pharmacistSessionProvider,
                         PharmacistSession{QStringLiteral("usr_ph"), QStringLiteral("Nasrin Akter"), QStringLiteral("pharmacist"), *c.onDuty});
    }
    rig.pay();
    if (!c.shown) {
      ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog")));
      EXPECT_EQ(rig.sales(), 1);
      const Json header =
          parseJson(rig.db().queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'sales'"))->at(0).asText()).value_or(Json());
      // The id is the one from the session set above, so the stored sale names the pharmacist who
      // was on duty.
      EXPECT_EQ(header.value("pharmacist_user_id", ""), "usr_ph");
      continue;
    }
    ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-ncd-refusal-text")));
    auto *reason = rig.find<QLabel>(QStringLiteral("pos-ncd-refusal-text"));
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->text(), QString::fromUtf8(c.shown));
    EXPECT_TRUE(rig.shoot(QStringLiteral("pos-ncd-refusal"), c.bengali, Brightness::light));
    // The offer opens the pharmacist sign-in; leaving it without a Grade-A pharmacist sells nothing.
    rig.click(QStringLiteral("pos-ncd-refusal-sign-in"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("pharmacist-signin-dialog")));
    QTest::keyClick(rig.find(QStringLiteral("pharmacist-signin-dialog")), Qt::Key_Escape);
    // Closing takes a turn of the event loop. The counts below are read only once the dialog is
    // gone, so that they describe the till after the sign-in was left.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("pharmacist-signin-dialog")) == nullptr; }));
    EXPECT_EQ(rig.sales(), 0);
    EXPECT_EQ(rig.cart().lineCount(), 1) << "the cart waits for the pharmacist";
    EXPECT_EQ(rig.find(QStringLiteral("pos-print-dialog")), nullptr);
  }
}

}  // namespace tavro::pos_checkout_test
