// The instalment invoice button: one print at a time, the job's name and document, each outcome's notice,
// and the shop's header by its configuration.
#include "tests/tavrolinde_mobile/screens/orders/orders_test_support.h"

#include "tests/support/pdf_reader.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::orders_test {
namespace {

// The plan adds up: 5299900 less the down payment of 1059980 leaves 4239920, and a twelfth of
// that, rounded up, is 353327. There is no delivery address, so the page shows no courier card and
// needs no courier answers.
Json emiOrder() {
  return Json{{"id", "ord_1"},
              {"order_no", "WEB-2101"},
              {"order_status", "placed"},
              {"payment_method", "bkash"},
              {"total_minor", 5299900},
              {"placed_at", 1736920000},
              {"emi", Json{{"months", 12}, {"monthly_minor", 353327}, {"down_payment_minor", 1059980}, {"provider", "in_house"}}}};
}

// The configuration has a confirmation time and a VAT rate above zero, the two things the invoice
// needs before it prints the shop's BIN and TIN.
void serve(OrdersRig &rig) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/orders/ord_1"), okData(emiOrder()));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"),
                   okData(Json{{"business_name", "Dhaka Gadget House"}, {"bin", "000123456-0101"}, {"tin", "123456789012"},
                               {"vat_pct", 5}, {"statutory_identity_confirmed_at", "2024-06-01T00:00:00Z"}, {"address", "Bashundhara City"}}));
}

// The print button sits on the instalment card, so it appears once the order has loaded, and in a
// gadget shop alone.
bool ready(OrdersRig &rig) {
  return rig.settleUntil([&] { return rig.shows(QStringLiteral("order-emi-print-a4")); });
}

// The print is held open at a gate, which gives the test time to press again and to look at the
// button while the job is running.
TEST(EmiInvoicePrintTest, TwoQuickPressesPrintOnceUnderTheOrdersJobName) {
  OrdersRig rig(OrdersRig::Options{.vertical = BusinessVertical::gadget});
  serve(rig);
  // Set before the press; a gate put in later could miss a print that had already finished.
  rig.printed->hold = test::LoopbackHttpGate::create();
  rig.openDetail(QStringLiteral("ord_1"));
  ASSERT_TRUE(ready(rig));
  rig.settle(200);  // the shop's configuration arrives
  auto *button = rig.visible<QPushButton>(QStringLiteral("order-emi-print-a4"));
  QTest::mouseClick(button, Qt::LeftButton);
  // Sent straight after the first, with no wait between them, so the guard against a second job
  // has to be in place by the time the first click returns.
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.printed->jobs > 0; }));
  EXPECT_FALSE(button->isEnabled());
  // A third press, now on a button known to be disabled; the job count below covers all three.
  QTest::mouseClick(button, Qt::LeftButton);
  rig.printed->hold->release();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QLatin1String("EMI invoice sent to printer"); }));
  EXPECT_EQ(rig.printed->jobs, 1);
  EXPECT_EQ(rig.printed->jobName, QStringLiteral("emi-invoice-WEB-2101.pdf"));
  // The same button is used throughout, so it has to survive the print and be given back
  // afterwards.
  EXPECT_TRUE(button->isEnabled());
  const test::ReadPdf pdf = test::readPdf(rig.printed->pdf);
  // Stops here if the document cannot be read, since the text checks below would then only repeat
  // that failure.
  ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
  const QString text = pdf.allText();
  EXPECT_TRUE(text.contains(QStringLiteral("WEB-2101")));
  EXPECT_TRUE(text.contains(QStringLiteral("12")));
  // The monthly amount of 353327 minor units, written with a thousands separator and two decimals.
  EXPECT_TRUE(text.contains(QStringLiteral("3,533.27"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Dhaka Gadget House")));
  EXPECT_TRUE(text.contains(QStringLiteral("000123456-0101")));
}

// A print that reports false and one that throws have different notices, both in the danger tone.
// In the last row the answer is true as well, which shows that the exception decides.
TEST(EmiInvoicePrintTest, EachOutcomeHasItsNotice) {
  const struct {
    const char *name;
    bool answer;
    bool throws;
    const char *notice;
    bool danger;
  } cases[] = {
      {"printed", true, false, "EMI invoice sent to printer", false},
      {"not printed", false, false, "Print failed — try again", true},
      {"printing threw", true, true, "Could not build the EMI invoice", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    OrdersRig rig(OrdersRig::Options{.vertical = BusinessVertical::gadget});
    serve(rig);
    rig.printed->answer = c.answer;
    rig.printed->throws = c.throws;
    rig.openDetail(QStringLiteral("ord_1"));
    ASSERT_TRUE(ready(rig));
    rig.click(QStringLiteral("order-emi-print-a4"));
    // Read as UTF-8 because one of the notices contains a dash outside Latin-1.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QString::fromUtf8(c.notice); })) << rig.snackText().toStdString();
    EXPECT_EQ(rig.window()->findChild<QWidget *>(QStringLiteral("app-snack-bar"))->property("tone").toString(),
              c.danger ? QStringLiteral("danger") : QStringLiteral("plain"));
    // Whatever the outcome, the button comes back so that the print can be tried again.
    EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("order-emi-print-a4"))->isEnabled());
  }
}

// The BIN and TIN need both a confirmation time and a VAT rate above zero; missing either one
// drops both numbers. The name and address do not depend on that.
TEST(EmiInvoicePrintTest, TheHeaderCarriesTheIdsOnlyWhenTheShopMayClaimATaxInvoice) {
  // Starts from the fallback configuration and always fills in both numbers, so a row without them
  // proves they were held back, not absent.
  const auto config = [](const char *name, std::optional<QString> confirmed, double vat) {
    SiteConfig c = fallbackSiteConfig();
    c.businessName = QString::fromUtf8(name);
    c.bin = QStringLiteral("000123456-0101");
    c.tin = QStringLiteral("123456789012");
    c.address = QStringLiteral("Bashundhara City");
    c.statutoryIdentityConfirmedAt = std::move(confirmed);
    c.vatPct = vat;
    return c;
  };
  const QString confirmed = QStringLiteral("2024-06-01T00:00:00Z");
  const struct {
    const char *name;
    std::optional<SiteConfig> config;
    const char *shop;
    bool ids;
  } cases[] = {
      {"confirmed with VAT", config("  Dhaka Gadget House ", confirmed, 5), "Dhaka Gadget House", true},
      {"not confirmed", config("Dhaka Gadget House", std::nullopt, 5), "Dhaka Gadget House", false},
      {"VAT 0", config("Dhaka Gadget House", confirmed, 0), "Dhaka Gadget House", false},
      {"blank name", config("   ", confirmed, 5), "Brindexa", true},
      {"no configuration", std::nullopt, "Brindexa", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const EmiInvoiceShop shop = emiInvoiceShopOf(c.config, QStringLiteral("Brindexa"));
    EXPECT_EQ(shop.shopName, QString::fromUtf8(c.shop));
    EXPECT_EQ(shop.bin.has_value(), c.ids);
    EXPECT_EQ(shop.tin.has_value(), c.ids);
    // The address follows the configuration alone, so an unconfirmed shop still prints it.
    EXPECT_EQ(shop.address.has_value(), c.config.has_value());
  }
}

}  // namespace
}  // namespace tavro::orders_test
