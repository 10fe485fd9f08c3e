// Renders the last leg of a sale in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the sell screen with the reprint banner and the pay bar, the print dialog of a khata
// sale, and the checkout's dialogs.
#include "tests/tavrolinde_mobile/screens/pos_checkout_test_support.h"

#include "tavrolinde_mobile/src/screens/pos/compliance_dialogs.h"
#include "tavrolinde_mobile/src/screens/pos/mrp_recheck_dialog.h"
#include "tavrolinde_mobile/src/screens/pos/open_shift_prompt.h"
#include "tavrolinde_mobile/src/widgets/receipt_share_buttons.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"


#include <gtest/gtest.h>

namespace tavro::pos_checkout_test {

namespace {

// Takes one checkout rig for each pairing of language and brightness, four in all, through a fixed
// run of states and takes a picture of each. A dialog step has three parts: the dialog is started
// without being awaited, photographed, and closed with Escape before the next one opens. State set
// in the rig's container stays for the later steps, so their order counts; the sale set first also
// gives the print dialog its time and language. The pictures are not compared with anything: what
// is asserted is that shoot succeeded and that the widgets the last step works with are there.
void snap(CheckoutRig &rig, const QString &name, bool bengali, Brightness brightness) {
  ASSERT_TRUE(rig.shoot(name, bengali, brightness)) << test::galleryPath(name, bengali, brightness).toStdString();
}

// Escape goes to the widget that has focus, which is where an open dialog normally takes its keys,
// and to the main window when nothing has it. The settle afterwards gives the dialog time to go,
// so that it is not still in the next picture.
void closeTop(CheckoutRig &rig) {
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : rig.window(), Qt::Key_Escape);
  rig.settle(150);
}

// Awaits a dialog and drops its answer, which turns a task of some result type into the void task
// given to fireAndForget. The task is taken by value, so the coroutine's frame owns it for as long
// as the dialog is open.
template <class T>
QCoro::Task<void> shown(QCoro::Task<T> task) {
  (void)co_await std::move(task);
}

// The ids are made from the price, so lines of one cart need different prices to count as
// different products: 125050 gives p-125050 and b-125050, 9000 gives p-9000. Selling price, MRP
// and unit price are one amount, so a line is not priced above its MRP.
CartLine galleryLine(const QString &name, qint64 price, qint64 qty) {
  CartLine line;
  line.product.id = QStringLiteral("p-") + QString::number(price);
  line.product.name = name;
  line.product.sellingPriceMinor = Money(price);
  line.product.mrpMinor = Money(price);
  line.product.packSize = 1;
  line.product.uom = QStringLiteral("strip");
  line.batch.id = QStringLiteral("b-") + QString::number(price);
  line.batch.batchNo = QStringLiteral("NX-22");
  line.batch.expiryDate = QDateTime(QDate(2028, 1, 31), QTime(0, 0), Qt::UTC);
  line.batch.stockQty = 50;
  line.qty = qty;
  line.unitPrice = Money(price);
  return line;
}

// The citation may be empty. The second finding below passes none, so one picture shows a finding
// with its source and one without.
ComplianceBlock galleryFinding(const QString &name, const QString &message, const QString &citation, bool hard) {
  ComplianceBlock block;
  block.product.name = name;
  block.message = message;
  block.citation = citation;
  block.hard = hard;
  return block;
}

}  // namespace

TEST(PosCheckoutGallery, RendersThePayBarBannerPrintDialogAndCheckoutDialogs) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // A new rig for each pairing, so that no cart, session or open dialog of one run shows up in
      // the next.
      CheckoutRig rig;
      Json napa = productItem(QStringLiteral("p-napa"), QStringLiteral("নাপা এক্সট্রা ৫০০ মি.গ্রা. ট্যাবলেট (বেক্সিমকো ফার্মা)"), 125050);
      napa["barcode"] = "8941000012346";
      rig.addProduct(napa);
      rig.addBatches({batchItem(QStringLiteral("b-napa"), QStringLiteral("p-napa"), 40)});
      rig.openScreen({1280, 800}, bn, brightness);
      rig.scan(QStringLiteral("8941000012346"));
      LastCompletedSale sale;
      sale.localSaleId = QStringLiteral("local-1");
      sale.no = QStringLiteral("7F3C2A91-K7PX2M-FY2526-00042");
      // A sale whose number is still the device's own. The checkout tests see this flag false once
      // the server's number has arrived.
      sale.prov = true;
      sale.cart.lines = {galleryLine(QStringLiteral("Napa Extra"), 12050, 2)};
      sale.saleTime = QDateTime::fromMSecsSinceEpoch(rig.clock.nowMillis());
      sale.languageCode = bn ? QStringLiteral("bn") : QStringLiteral("en");
      // The provider is written directly and no checkout runs, so nothing is stored or pushed for
      // this sale.
      rig.container->set(lastCompletedSaleProvider, sale);
      snap(rig, QStringLiteral("pos-checkout-sell"), bn, brightness);
      // The sold sale's strip stands aside while the next cart holds lines: show it over an empty cart.
      rig.container->notifier(posCartProvider).clear();
      snap(rig, QStringLiteral("pos-reprint-banner"), bn, brightness);
      // The state of a sale whose push is still being waited for. Changing the local value is not
      // enough; it has to be set again to reach the screen.
      sale.settling = true;
      rig.container->set(lastCompletedSaleProvider, sale);
      snap(rig, QStringLiteral("pos-reprint-settling"), bn, brightness);
      // Puts a line back after the clear above. The void picture further down depends on it, since
      // F8 does nothing on an empty cart.
      rig.scan(QStringLiteral("8941000012346"));

      // A cashier sells with no pharmacist on duty: the receipt names her.
      AuthUser cashier;
      cashier.id = QStringLiteral("u-cash");
      cashier.name = QStringLiteral("রহিমা আক্তার");
      cashier.role = QStringLiteral("cashier");
      rig.container->notifier(authNotifierProvider)
          .setAuthState(Authenticated{*rig.container->read(rigWorkspaceProvider), cashier, false});
      SalePrintDialogRequest request;
      request.parent = rig.screen;
      request.branch = realBranch();
      request.cart.lines = {galleryLine(QStringLiteral("নাপা এক্সট্রা ৫০০ মি.গ্রা. ট্যাবলেট"), 125050, 3),
                            galleryLine(QStringLiteral("Seclo 20 mg Capsule"), 9000, 1)};
      request.createdAt = sale.saleTime;
      request.languageCode = sale.languageCode;
      Payment cash;
      cash.amount = Money(200000);
      Payment due;
      due.kind = PaymentKind::onAccount;
      due.amount = Money(184150);
      // The lines come to 3 x 125050 + 9000 = 384150, and the tenders to 200000 + 184150 = 384150,
      // so the receipt balances. The khata snapshot below starts with the same 184150 that went on
      // account.
      request.payments = {cash, due};
      request.saleNo = QStringLiteral("S-100042");
      request.workspaceSlug = QString::fromLatin1(CheckoutRig::kSlug);
      request.publicReceiptUrl = QStringLiteral("https://r.example.com/s/abc");
      request.khata = KhataReceiptSnapshot{184150, -1250000, QStringLiteral("2026-12-15 20:10"), QStringLiteral("রহিম উদ্দিন"),
                                           true, QStringLiteral("cus-7")};
      request.salePrint = SalePrintPlan{QStringLiteral("a4"), true, QStringLiteral("thermal")};
      // Not awaited, because the test has to go on to photograph and operate the dialog while it
      // is open.
      fireAndForget(showPosPrintDialog(*rig.container, request), QStringLiteral("gallery"));
      snap(rig, QStringLiteral("pos-print-dialog"), bn, brightness);
      rig.click(QStringLiteral("pos-print-print"));
      // Ends at the first status text, whatever it says. The result is not checked, so without a
      // status the picture is still taken.
      rig.settleUntil([&] { return !rig.text(QStringLiteral("pos-print-status")).isEmpty(); });
      snap(rig, QStringLiteral("pos-print-dialog-status"), bn, brightness);
      closeTop(rig);

      const QList<ComplianceBlock> blocks{
          galleryFinding(QStringLiteral("Seclo 20 mg Capsule"), QStringLiteral("Batch SX-11 expired on 31 Jan 2026"),
                         QStringLiteral("Drugs and Cosmetics Act 2023, section 14"), true),
          galleryFinding(QStringLiteral("নাপা এক্সট্রা"), QStringLiteral("Price is above the printed MRP"), QString(), true)};
      fireAndForget(shown(showHardBlockDialog(rig.screen, blocks)), QStringLiteral("gallery"));
      snap(rig, QStringLiteral("pos-hard-block-dialog"), bn, brightness);
      closeTop(rig);

      // Set only after the print dialog is done, so that the receipt above is shown with no
      // pharmacist on duty.
      rig.container->set(pharmacistSessionProvider, PharmacistSession{QStringLiteral("u-ph"), QStringLiteral("ডা. নাসরিন আক্তার"),
                                                                      QStringLiteral("pharmacist"), LicenseGrade::a});
      fireAndForget(shown(showLoggedOverrideDialog(rig.screen, *rig.container, blocks.first())), QStringLiteral("gallery"));
      snap(rig, QStringLiteral("pos-override-dialog"), bn, brightness);
      closeTop(rig);

      fireAndForget(showMrpRecheckDialog(rig.screen, {{QStringLiteral("a"), QStringLiteral("নাপা এক্সট্রা ৫০০ মি.গ্রা.")},
                                                      {QStringLiteral("b"), QStringLiteral("Seclo 20 mg")}}),
                    QStringLiteral("gallery"));
      snap(rig, QStringLiteral("mrp-recheck-dialog"), bn, brightness);
      closeTop(rig);

      fireAndForget(shown(showOpenShiftPrompt(rig.screen, *rig.container)), QStringLiteral("gallery"));
      snap(rig, QStringLiteral("pos-open-shift-prompt"), bn, brightness);
      closeTop(rig);


      fireAndForget(showSaleNotSavedDialog(rig.screen), QStringLiteral("gallery"));
      snap(rig, QStringLiteral("pos-sale-not-saved-dialog"), bn, brightness);
      closeTop(rig);

      fireAndForget(shown(promptForPhone(rig.screen)), QStringLiteral("gallery"));
      // Four digits are no complete phone number, so the picture shows the dialog with an
      // unfinished entry.
      if (auto *field = rig.find<QLineEdit>(QStringLiteral("whatsapp-phone-field"))) field->setText(QStringLiteral("0111"));
      snap(rig, QStringLiteral("whatsapp-phone-dialog"), bn, brightness);
      closeTop(rig);

      // The sell screen hears F8 only while focus is in its body, so focus is put back there after
      // the dialogs.
      rig.search()->setFocus();
      QTest::keyClick(rig.search(), Qt::Key_F8);
      snap(rig, QStringLiteral("pos-void-confirm"), bn, brightness);
      closeTop(rig);

      // While the open is on its way: the ring in the submit button beside "Opening…". Last, as the stalled
      // open keeps the prompt up for the rest of this rig.
      rig.server.http().route(QStringLiteral("POST"), QStringLiteral("/api/shifts/open"), test::LoopbackHttpResponse::stalled());
      fireAndForget(shown(showOpenShiftPrompt(rig.screen, *rig.container)), QStringLiteral("gallery"));
      // This prompt is operated and not only photographed, so the test stops here if it is
      // missing; the field looked up next would be null.
      ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-open-shift-prompt")));
      rig.find<QLineEdit>(QStringLiteral("pos-open-shift-float-field"))->setText(QStringLiteral("5000"));
      rig.click(QStringLiteral("pos-open-shift-submit"));
      // The button turns disabled once the open is under way, and the stalled answer keeps it that
      // way while the picture is taken.
      ASSERT_TRUE(rig.settleUntil([&] { return !rig.find<QPushButton>(QStringLiteral("pos-open-shift-submit"))->isEnabled(); }));
      snap(rig, QStringLiteral("pos-open-shift-opening"), bn, brightness);
    }
  }
}

}  // namespace tavro::pos_checkout_test
