// Renders the cash receipts page and sheet in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the page with rows and method totals, loading, empty, failed and without access; the sheet new,
// editing and showing an error.
#include "tests/tavrolinde_mobile/screens/cash_receipts/cash_receipts_test_support.h"

#include <gtest/gtest.h>

namespace tavro::cash_receipts_test {
namespace {

// Replaces the empty list and the purposes that the rig's constructor routes, so it has to run
// before openReceipts, which is when the page starts asking for them.
void seedReceipts(ReceiptsRig &rig) {
  // The custom purpose has a Bengali name in both languages, because it is data from the server
  // and not a translated label. The second receipt below refers to it by id.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts/purposes"),
                   okData(Json{{"builtin", Json::array({"owner_capital", "supplier_rebate", "insurance_claim", "opening_float", "other"})},
                               {"custom", Json::array({Json{{"id", "csrp_sublet"}, {"name", "দোকানের ওপরের ঘরের ভাড়া"}}})}}));
  // Amounts are in minor units, 100 to the taka, so 2'500'000'00 is 250,000,000 and the total
  // comes to 252,990,550. The 456,000 under "card" belongs to no row: has_more is true, and the
  // totals cover receipts beyond the four listed.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts"),
                   pageOf(Json::array({receiptJson("csr_1", "owner_capital", 2'500'000'00, "bank", utcMidnight(2026, 6, 2), "DBBL-558210",
                                                   "Capital for the new medicine fridge and the Gulshan counter"),
                                       receiptJson("csr_2", "csrp_sublet", 800'000, "nagad", utcMidnight(2026, 6, 4), nullptr,
                                                   "জুন মাসের ভাড়া, রহিম সাহেবের কাছ থেকে"),
                                       receiptJson("csr_3", "supplier_rebate", 1'234'550, "bkash", utcMidnight(2026, 6, 6), "TRX8HG21KQ"),
                                       receiptJson("csr_4", "opening_float", 500'000, "cash", utcMidnight(2026, 6, 9))}),
                          2'500'000'00 + 800'000 + 1'234'550 + 500'000 + 456'000,
                          Json{{"cash", 500'000}, {"bkash", 1'234'550}, {"nagad", 800'000}, {"card", 456'000}, {"bank", 2'500'000'00}}, true));
}

TEST(CashReceiptsGallery, RendersThePageInItsStates) {
  // Four passes, one for each language and brightness. Every state inside gets its own rig, so
  // routes set for one picture cannot reach the next. A failed ASSERT leaves the whole test, so
  // the pictures after it are not made.
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        ReceiptsRig rig;
        seedReceipts(rig);
        rig.openReceipts({900, 820}, bn, brightness);
        rig.waitReceipts();
        // The purposes come from a different request than the receipts, and waitReceipts watches
        // only the loading block. Without this wait the picture could be taken before the custom
        // chip is there.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("cash-receipts-chip-csrp_sublet")); }));
        // waitReceipts drops the result of its wait, so the row count is what proves that the
        // seeded list arrived.
        ASSERT_EQ(rig.rowIds().size(), 4);
        ASSERT_TRUE(rig.shoot(QStringLiteral("cash-receipts-screen"), bn, brightness));
        // Pressed after the page has been shot, so that the PIN dialog is only in the second
        // picture.
        rig.press(QStringLiteral("cash-receipt-delete-csr_1"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("cash-receipt-delete-pin")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("cash-receipts-delete-pin"), bn, brightness));
      }
      {
        ReceiptsRig rig;
        rig.openReceipts({900, 760}, bn, brightness);
        // No route is set here: the rig's constructor already answers the list with no items and a
        // zero total.
        rig.waitReceipts();
        ASSERT_TRUE(rig.shows(QStringLiteral("cash-receipts-empty")));
        ASSERT_TRUE(rig.shoot(QStringLiteral("cash-receipts-screen-empty"), bn, brightness));
      }
      {
        ReceiptsRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts"), refusedWith(500, "internal"));
        rig.openReceipts({900, 760}, bn, brightness);
        // Waits for the error block itself. waitReceipts would return as soon as the loading block
        // was gone, without telling whether the failure had been painted.
        ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("cash-receipts-error")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("cash-receipts-screen-error"), bn, brightness));
      }
      {
        ReceiptsRig rig;
        // The list request gets no answer, which holds the page in its loading state for as long
        // as the picture needs. waitReceipts must not be used here, since it waits for that very
        // block to go.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts"), LoopbackHttpResponse::stalled());
        rig.openReceipts({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("cash-receipts-loading")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("cash-receipts-screen-loading"), bn, brightness));
      }
      {
        // A cashier is refused the page without any request to the server, so there is no answer
        // to wait for before the picture.
        ReceiptsRig rig(RigOptions{QStringLiteral("cashier")});
        rig.openReceipts({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("cash-receipts-screen-no-access"), bn, brightness));
      }
    }
  }
}

TEST(CashReceiptsGallery, RendersTheSheet) {
  // The sheet is opened without the page around it, so the purposes that the page would hand over
  // are made up here and not fetched from the rig's server.
  const QList<CashReceiptPurposes::Custom> custom{{QStringLiteral("csrp_sublet"), QStringLiteral("দোকানের ওপরের ঘরের ভাড়া")}};
  const QStringList purposes{QStringLiteral("owner_capital"), QStringLiteral("supplier_rebate"), QStringLiteral("other")};
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        ReceiptsRig rig;
        // With no receipt among the inputs the sheet opens for a new one; the next block passes a
        // receipt and gets the editing form.
        rig.openSheet(CashReceiptSheetInputs{std::nullopt, purposes, custom}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("cash-receipt-sheet-new"), bn, brightness));
      }
      {
        ReceiptsRig rig;
        // Built through fromJson from the same JSON the list route serves, so the sheet edits a
        // receipt as the program would have read it.
        CashReceipt receipt = CashReceipt::fromJson(receiptJson("csr_1", "csrp_sublet", 1'234'550, "bkash", utcMidnight(2026, 6, 4),
                                                                "TRX8HG21KQ", "জুন মাসের ভাড়া, রহিম সাহেবের কাছ থেকে"));
        rig.openSheet(CashReceiptSheetInputs{receipt, purposes, custom}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("cash-receipt-sheet-edit"), bn, brightness));
        // type() clears the field before typing, so this replaces the receipt's own amount and
        // does not add digits to it. The sheet already shot for editing is used again to reach its
        // error.
        rig.type(QStringLiteral("cash-receipt-sheet-amount"), QStringLiteral("100000000"));
        rig.press(QStringLiteral("cash-receipt-sheet-save"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("cash-receipt-sheet-error")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("cash-receipt-sheet-error"), bn, brightness));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::cash_receipts_test
