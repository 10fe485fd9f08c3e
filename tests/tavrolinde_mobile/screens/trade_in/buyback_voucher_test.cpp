// The payout voucher: the dialog at the configured and the picked width, the placeholder printer and a
// refusing one told as errors, the A4 job's name, and the reprint from a history row: the basic voucher
// without an intake, the notice before it when the detail fails, the full voucher from a detail with the
// row filling its gaps, and the shop header from the site configuration or the brand alone.
#include "tests/tavrolinde_mobile/screens/trade_in/buyback_history_rig.h"

#include <gtest/gtest.h>

namespace tavro::trade_in_test {
namespace buyback_voucher_test {

// The record id matters beyond the printed text: the A4 job is named after it, so "pun_abc" has to
// come back as "buyback-pun_abc.pdf".
BuybackVoucherData voucher() {
  BuybackVoucherData data;
  data.recordId = QStringLiteral("pun_abc");
  data.deviceName = QStringLiteral("Samsung Galaxy S21 Ultra");
  data.amountMinor = 3800000;
  data.payoutMethod = QStringLiteral("cash");
  data.conditionGrade = QStringLiteral("grade_a");
  return data;
}

// The rule's length stands for the paper width: 48 columns at 80 mm and 32 at 58 mm. The second
// opening shows that the picked width belonged to the first dialog alone.
TEST(BuybackVoucherDialog, TheWidthFollowsTheSettingUntilPickedAndReopensAtTheSetting) {
  BuybackRig rig;
  // Awaited before the dialog opens, so that the first preview is already laid out at the stored
  // width.
  test::awaitTask(rig.container->notifier(paperWidthProvider).setWidth(ReceiptWidth::mm80));
  rig.showVoucher(voucher(), BuybackVoucherShop{QStringLiteral("Brindexa")});
  EXPECT_EQ(rig.previewColumns(), 48);
  rig.click(QStringLiteral("buyback-voucher-width-58"));
  EXPECT_EQ(rig.previewColumns(), 32);
  EXPECT_EQ(rig.container->read(paperWidthProvider), ReceiptWidth::mm80) << "the setting is not changed";
  rig.click(QStringLiteral("buyback-voucher-close"));
  // The first preview has to be gone before the second dialog is opened. Otherwise the wait in
  // `showVoucher` could be satisfied by the old one, still at 32 columns.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.visible(QStringLiteral("buyback-voucher-preview")); }));
  rig.showVoucher(voucher(), BuybackVoucherShop{QStringLiteral("Brindexa")});
  EXPECT_EQ(rig.previewColumns(), 48);
}

// The four attempts run in one open dialog, so they also show that a failure does not block the
// next try. Each wait has to tell the new outcome from what the previous attempt left on screen.
TEST(BuybackVoucherDialog, PrinterOutcomesAndTheA4JobName) {
  BuybackRig rig;
  rig.showVoucher(voucher(), BuybackVoucherShop{QStringLiteral("Brindexa")});
  rig.click(QStringLiteral("buyback-voucher-print-thermal"));
  // Nothing has been printed yet and the message starts empty, so any text at all is the outcome
  // of this click.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.textOf(QStringLiteral("buyback-voucher-message")).isEmpty(); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("buyback-voucher-message")), QStringLiteral("No printer configured — voucher was not printed"));
  // The wording alone would not show whether the message is presented as an error; the property
  // does.
  EXPECT_TRUE(rig.visible<QLabel>(QStringLiteral("buyback-voucher-message"))->property("error").toBool());

  auto printer = std::make_shared<SlipPrinter>();
  printer->answer = false;
  // The dialog stays open while the printer is replaced. The next click finds the new one through
  // the watching override, and because it is a real choice that answers false, the outcome differs
  // from having no printer.
  rig.container->set(buybackRigPrinterProvider, std::static_pointer_cast<Printer>(printer));
  rig.click(QStringLiteral("buyback-voucher-print-thermal"));
  // Waiting for any text would end at once here, since the message of the first attempt may still
  // be showing. The wait is for the new beginning instead.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("buyback-voucher-message")).startsWith(QLatin1String("Print failed")); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("buyback-voucher-message")), QStringLiteral("Print failed — check the printer and try again"));

  // The refusing printer is still set, but a denied permission is told in the snack and not in the
  // dialog's message, which still holds the earlier failure. That is why this wait looks at the
  // snack.
  rig.hardware->error = PosHardwareError::btPermissionDenied;
  rig.click(QStringLiteral("buyback-voucher-print-thermal"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Bluetooth permission denied — grant it to print the voucher."); }));

  rig.click(QStringLiteral("buyback-voucher-print-a4"));
  // Nothing was set up on the fake dialogs, and the A4 print ends as a failure. The job's name is
  // recorded all the same, so it can be checked without a successful print.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("buyback-voucher-message")) == QStringLiteral("A4 print failed — try again"); }));
  EXPECT_EQ(rig.dialogs->lastPrintJob(), QStringLiteral("buyback-pun_abc.pdf"));
  // After the last failure the dialog must be usable again and not remain in a printing state.
  EXPECT_TRUE(rig.button(QStringLiteral("buyback-voucher-close"))->isEnabled());
}

TEST(BuybackVoucherData, FullFromTheDetailWithTheRowAsFallback) {
  // The row has a value for each field that may be filled from it. The cases start from an empty
  // detail, so whatever a case did not put there itself must have come from this row.
  TradeInListItem row;
  row.id = QStringLiteral("bb_1");
  row.payoutMinor = 1250000;
  row.modelName = QStringLiteral("Row model");
  row.buybackNo = QStringLiteral("BB-1");
  row.intakeNo = QStringLiteral("TI-1");
  row.imei = QStringLiteral("490154203237518");
  row.payoutMethod = QStringLiteral("bkash");
  // `edit` changes the empty detail and `check` looks at the voucher made from it, so a new rule
  // needs only one more entry.
  const struct {
    const char *name;
    std::function<void(TradeInIntakeDetail &)> edit;
    std::function<void(const BuybackVoucherData &)> check;
  } cases[] = {
      {"device name from the detail", [](TradeInIntakeDetail &d) { d.modelName = QStringLiteral("Detail model"); },
       [](const BuybackVoucherData &v) { EXPECT_EQ(v.deviceName, QStringLiteral("Detail model")); }},
      {"device name from the row", [](TradeInIntakeDetail &) {},
       [](const BuybackVoucherData &v) {
         // The detail is left untouched, so name, intake number and amount all come from the row.
         // The identity check stays off, as a row alone gives no grounds for a full one.
         EXPECT_EQ(v.deviceName, QStringLiteral("Row model"));
         EXPECT_EQ(v.intakeNo, std::optional<QString>(QStringLiteral("TI-1")));
         EXPECT_EQ(v.amountMinor, 1250000);
         EXPECT_FALSE(v.fullIdentityCheck);
       }},
      {"an ID number hides the status",
       [](TradeInIntakeDetail &d) {
         // Both the number and a status are set to show which wins: with a number at hand the
         // status is left out. The next case sets the same status without a number and gets
         // `keyMissing`.
         d.idNumber = QStringLiteral("1990123456789");
         d.idHmacStatus = QStringLiteral("key_missing");
       },
       [](const BuybackVoucherData &v) { EXPECT_EQ(v.sellerIdStatus, std::nullopt); }},
      {"no number, key_missing", [](TradeInIntakeDetail &d) { d.idHmacStatus = QStringLiteral("key_missing"); },
       [](const BuybackVoucherData &v) { EXPECT_EQ(v.sellerIdStatus, std::optional(BuybackVoucherIdStatus::keyMissing)); }},
      {"no number, another status", [](TradeInIntakeDetail &d) { d.nomineeIdHmacStatus = QStringLiteral("weird"); },
       [](const BuybackVoucherData &v) { EXPECT_EQ(v.nomineeIdStatus, std::nullopt); }},
      {"consent given makes a full-KYC voucher",
       [](TradeInIntakeDetail &d) {
         d.consentGiven = true;
         // Only the presence of a time is checked, so taking it from the real clock does not make
         // the result vary.
         d.sellerPhoneVerifiedAt = QDateTime::currentDateTimeUtc();
       },
       [](const BuybackVoucherData &v) {
         EXPECT_TRUE(v.fullIdentityCheck);
         EXPECT_TRUE(v.consentRecorded);
         EXPECT_TRUE(v.sellerPhoneVerified);
         EXPECT_FALSE(v.consentVideoCaptured);
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh detail for each case, so that one edit cannot leak into the next check.
    TradeInIntakeDetail detail;
    c.edit(detail);
    c.check(fullPayoutVoucherData(detail, row, QStringLiteral("Bashundhara City"), false));
  }
  TradeInListItem bare;
  bare.id = QStringLiteral("bb_2");
  // The row has neither a model name nor an intake number: the name falls back to a placeholder
  // and the number stays absent. The last argument asks for Bengali, which is why the placeholder
  // is expected in it.
  const BuybackVoucherData basic = minimalPayoutVoucherData(bare, std::nullopt, true);
  EXPECT_EQ(basic.deviceName, QStringLiteral("অজানা ডিভাইস"));
  EXPECT_EQ(basic.intakeNo, std::nullopt);
}

TEST(BuybackVoucherShop, TheSiteConfigurationOrTheBrandAlone) {
  BuybackRig rig;
  // No site has been set, so the configuration fails to load. The header must then still carry the
  // brand, with the numbers and the address absent rather than empty.
  BuybackVoucherShop shop = buybackVoucherShopFromSite(*rig.container);
  EXPECT_EQ(shop.shopName, QStringLiteral("Brindexa"));
  EXPECT_EQ(shop.bin, std::nullopt);
  EXPECT_EQ(shop.tin, std::nullopt);
  EXPECT_EQ(shop.address, std::nullopt);

  SiteConfig site;
  // The spaces around the name are deliberate: the header is expected without them.
  site.businessName = QStringLiteral("  Shapla Mobile Gallery ");
  site.address = QStringLiteral("Shop 14, Bashundhara City");
  site.bin = QStringLiteral("000123456-0101");
  site.tin = QStringLiteral("123456789012");
  site.vatPct = 5;
  site.statutoryIdentityConfirmedAt = QStringLiteral("2026-01-01T00:00:00Z");
  // Setting the site makes the configuration load again, and that load is a task. It is awaited
  // before the header is read, because the header is returned directly and cannot wait for it.
  rig.container->set(buybackRigSiteProvider, std::optional<SiteConfig>(site));
  (void)test::awaitTask(rig.container->future(siteConfigProvider));
  shop = buybackVoucherShopFromSite(*rig.container);
  EXPECT_EQ(shop.shopName, QStringLiteral("Shapla Mobile Gallery"));
  EXPECT_EQ(shop.bin, std::optional<QString>(QStringLiteral("000123456-0101")));
  EXPECT_EQ(shop.address, std::optional<QString>(QStringLiteral("Shop 14, Bashundhara City")));
}

TEST(BuybackReprint, WithoutAnIntakeTheBasicVoucherAtOnce) {
  BuybackRig rig;
  auto *page = rig.show([](QWidget *parent) { return new QWidget(parent); });
  TradeInListItem row;
  row.id = QStringLiteral("bb_9");
  row.modelName = QStringLiteral("Apple iPhone 12");
  // Counts the calls of the callback. It must come exactly once even though nothing is fetched
  // here, so a caller can rely on it to end its waiting state.
  int loaded = 0;
  fireAndForget(reprintPayoutVoucher(page, *rig.container, std::nullopt, row, [&] { ++loaded; }), QStringLiteral("test.reprint"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-voucher-preview")) != nullptr; }));
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(rig.textOf(QStringLiteral("buyback-voucher-preview")).contains(QStringLiteral("Apple iPhone 12")));
  // Looks through all the requests by prefix, which covers both the list and any intake's detail,
  // while unrelated requests made by the page's surroundings are allowed.
  for (const LoopbackHttpRequest &request : rig.server.requests()) {
    EXPECT_FALSE(request.decodedPath().startsWith(QLatin1String("/api/trade-ins"))) << request.decodedPath().toStdString();
  }
  EXPECT_TRUE(rig.snackText().isEmpty());
}

TEST(BuybackReprint, AFailingDetailTellsSoThenPrintsTheBasicOne) {
  BuybackRig rig;
  auto *page = rig.show([](QWidget *parent) { return new QWidget(parent); });
  TradeInListItem row;
  row.id = QStringLiteral("bb_9");
  // The rig's `details` has no such id, so the request is answered with 404 and the full voucher
  // cannot be made.
  row.intakeId = QStringLiteral("tin_missing");
  row.modelName = QStringLiteral("Apple iPhone 12");
  int loaded = 0;
  fireAndForget(reprintPayoutVoucher(page, *rig.container, std::nullopt, row, [&] { ++loaded; }), QStringLiteral("test.reprint"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-voucher-preview")) != nullptr; }));
  // Once on the failing path as well, not once for the failure and again for the basic voucher.
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(rig.snackText(), QStringLiteral("Could not load the full voucher — printing a basic one."));
  // Exactly one request: the failure leads straight to the basic voucher without another try.
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/tin_missing")), 1);
  EXPECT_TRUE(rig.textOf(QStringLiteral("buyback-voucher-preview")).contains(QStringLiteral("Apple iPhone 12")));
}

}  // namespace buyback_voucher_test
}  // namespace tavro::trade_in_test
