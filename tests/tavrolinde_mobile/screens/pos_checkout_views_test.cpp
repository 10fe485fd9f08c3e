// The views after a sale, driven as a cashier would: the print dialog (receipt printer on loopback TCP,
// the A4 invoice through the system dialogs and read back with Qt PDF), the reprint banner on the fake
// clock, the e-mail and WhatsApp receipt buttons and the statement actions against the loopback server,
// and the checkout's dialogs.
#include "tests/tavrolinde_mobile/screens/pos_checkout_test_support.h"

#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_mobile/src/net/sale_share_client.h"
#include "tavrolinde_mobile/src/net/shifts_client.h"
#include "tavrolinde_mobile/src/services/app_settings_page_provider.h"
#include "tavrolinde_mobile/src/widgets/send_statement_actions.h"
#include "tavrolinde_mobile/src/screens/pos/compliance_dialogs.h"
#include "tavrolinde_mobile/src/screens/pos/mrp_recheck_dialog.h"
#include "tavrolinde_mobile/src/screens/pos/open_shift_prompt.h"
#include "tavrolinde_mobile/src/screens/pos/pos_reprint_banner.h"
#include "tavrolinde_mobile/src/widgets/receipt_share_buttons_p.h"
#include "tavrolinde_mobile/src/shift/local_shift_store.h"
#include "tavrolinde_mobile/src/state/client_providers.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"

#include "tavrolinde_mobile/src/hardware/printer/usb_thermal_printer.h"
#include "tests/support/background_answer.h"
#include "tests/support/cups_server.h"
#include "tests/support/fake_app_settings_page.h"
#include "tests/tavrolinde_mobile/screens/warranty/warranty_test_support.h"
#include "tests/support/pdf_reader.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace tavro::pos_checkout_test {

namespace {

// Builds one cart line whose product and batch belong together. Selling price, MRP and the line's
// unit price all take the same figure, so no discount or overpricing enters the totals. Money is
// in minor units: soldLine(name, 12050, 2) is two strips at 120.50, 241.00 in all, which is what
// the tests pay with cash(24100).
CartLine soldLine(const QString &name, qint64 unitPriceMinor, qint64 qty) {
  CartLine line;
  line.product.id = QStringLiteral("p-napa");
  line.product.sku = QStringLiteral("SKU-NAPA");
  line.product.name = name;
  line.product.sellingPriceMinor = Money(unitPriceMinor);
  line.product.mrpMinor = Money(unitPriceMinor);
  line.product.packSize = 1;
  line.product.uom = QStringLiteral("strip");
  line.batch.id = QStringLiteral("b-napa");
  // Copied from the product instead of typed again, so a changed product id cannot leave the batch
  // pointing at another product.
  line.batch.productId = line.product.id;
  line.batch.batchNo = QStringLiteral("NX-2207");
  // Built in UTC, so the expiry instant does not move with the time zone of the machine that runs
  // the tests.
  line.batch.expiryDate = QDateTime(QDate(2028, 1, 31), QTime(0, 0), Qt::UTC);
  line.batch.stockQty = 50;
  line.qty = qty;
  line.unitPrice = Money(unitPriceMinor);
  return line;
}

// One cash payment in minor units, so cash(24100) pays 241.00.
Payment cash(qint64 minor) {
  Payment payment;
  payment.kind = PaymentKind::cash;
  payment.amount = Money(minor);
  return payment;
}

// A finished sale ready for the print dialog, with no pharmacist, khata, print plan or public
// link; tests that need one of these set it on the returned request. The dialog's parent is read
// from rig.screen at this moment, so the tests call it after openScreen(). The default name is
// Bengali on purpose: the first print test looks for it as an image in the job, while the column
// test passes a Latin name.
SalePrintDialogRequest saleRequest(CheckoutRig &rig, const QString &name = QStringLiteral("নাপা এক্সট্রা ৫০০ মি.গ্রা.")) {
  SalePrintDialogRequest request;
  request.parent = rig.screen;
  request.branch = realBranch();
  request.cart.lines = {soldLine(name, 12050, 2)};
  // Taken from the rig's clock, so the receipt's date follows the test's time and not the
  // machine's.
  request.createdAt = QDateTime::fromMSecsSinceEpoch(rig.clock.nowMillis());
  request.languageCode = QStringLiteral("en");
  // Equals the line above, 2 x 12050 = 24100. Change the price or the quantity and this has to
  // change with it, or the receipt shows a sale that is not paid exactly.
  request.payments = {cash(24100)};
  request.saleNo = QStringLiteral("S-1001");
  request.workspaceSlug = QString::fromLatin1(CheckoutRig::kSlug);
  return request;
}

// Starts the dialog without awaiting its task, because the test has to go on and press buttons
// while the dialog is open. The ASSERT leaves just this helper: after a failed wait the calling
// test still runs on, with the failure recorded. The request is taken by value, so a caller can
// change its own copy and open the dialog again.
void openDialog(CheckoutRig &rig, SalePrintDialogRequest request) {
  fireAndForget(showPosPrintDialog(*rig.container, std::move(request)), QStringLiteral("test"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog")));
}

// Waits for some text on the status line and returns it. The result of the wait is dropped on
// purpose: on a timeout the caller's comparison fails and prints what was really there, or an
// empty string when there is no label. It accepts any text, so where an earlier message may still
// stand, wait for the exact words instead, as the share step of the A4 test does.
QString waitStatus(CheckoutRig &rig) {
  rig.settleUntil([&] {
    const auto *status = rig.find<QLabel>(QStringLiteral("pos-print-status"));
    return status && status->isVisible() && !status->text().isEmpty();
  });
  return rig.text(QStringLiteral("pos-print-status"));
}

}  // namespace

TEST(PosCheckoutPrintDialog, PrintsThePreviewedReceiptAsRasterisedEscPosAndNoDrawerPulse) {
  CheckoutRig rig;
  // Points the network printer settings at the loopback printer before the dialog is used; without
  // this the print button would end in the "No printer configured" message.
  rig.useLoopbackPrinter();
  rig.openScreen();
  openDialog(rig, saleRequest(rig));
  // Read before the press, so the preview is checked on its own and not as a result of printing.
  const QString preview = rig.text(QStringLiteral("pos-print-preview"));
  EXPECT_TRUE(preview.contains(QStringLiteral("S-1001"))) << preview.toStdString();
  rig.click(QStringLiteral("pos-print-print"));
  EXPECT_EQ(waitStatus(rig), QStringLiteral("Sent to printer"));
  // The job is complete only when its connection has closed. Bytes read earlier could lack the
  // tail that is compared below.
  ASSERT_TRUE(rig.printer.waitForClosed(1));
  const QByteArray job = rig.printer.connections().value(0);
  // Head and tail are compared byte for byte, so a change to the job's opening or closing commands
  // shows up here. The failure message prints the first or last eight bytes in hex.
  EXPECT_TRUE(job.startsWith(QByteArray::fromHex("1b401b7410"))) << job.left(8).toHex().toStdString();
  EXPECT_TRUE(job.endsWith(QByteArray::fromHex("1b64041d564200"))) << job.right(8).toHex().toStdString();
  EXPECT_TRUE(job.contains(QByteArray::fromHex("1d763000"))) << "the Bengali name travels as a raster image";
  EXPECT_FALSE(job.contains(QByteArray::fromHex("1b70"))) << "the dialog never kicks the drawer";
}

// A receipt nobody got is never "Sent to printer": through a queue of the test's own CUPS scheduler that the
// system reports stopped, and then after the chosen queue is gone (with an office printer as the system
// default), the dialog says it was not printed and why, and nothing reaches either printer.
TEST(PosCheckoutPrintDialog, AStoppedOrMissingSystemPrinterIsNotPrintedAndTheDialogSaysWhy) {
  // Declared before the rig, so it is destroyed after it: the scheduler still runs while the rig
  // and its dialog are taken down.
  test::CupsServer cups;
  ASSERT_TRUE(cups.error().isEmpty()) << cups.error().toStdString();
  ASSERT_TRUE(cups.addRawQueue(QStringLiteral("Counter80")));
  ASSERT_TRUE(cups.addRawQueue(QStringLiteral("OfficeA4")));
  // Makes the other queue the tempting one. A print path that fell back to the system default
  // would leave a job at OfficeA4, which the last checks would find.
  ASSERT_TRUE(cups.setDefault(QStringLiteral("OfficeA4")));
  QString url;
  // The URL is looked up in the listing by queue name, not put together by hand, so the setting
  // holds just what the printer list offers a user.
  for (const UsbPrinterCandidate &candidate : test::awaitTask(listSystemPrinters())) {
    if (candidate.name == QLatin1String("Counter80")) url = candidate.url;
  }
  // Stops here when the queue was not listed. With an empty URL the dialog would have no chosen
  // queue, and the refusals below would mean something else.
  ASSERT_FALSE(url.isEmpty());
  CheckoutRig rig;
  test::awaitTask(rig.container->notifier(usbPrinterNameProvider).setUrl(url));
  rig.openScreen();
  openDialog(rig, saleRequest(rig));
  // Waits for the exact sentence. Two refusals follow each other in one dialog, and a wait for any
  // text could be met by the first message while the second print is still running.
  const auto statusIs = [&](const QString &expected) {
    return rig.settleUntil([&] {
      const auto *status = rig.find<QLabel>(QStringLiteral("pos-print-status"));
      return status && status->isVisible() && status->text() == expected;
    });
  };
  // Stopped after the dialog has opened, so the refusal has to come from the queue's state at the
  // time of the press.
  ASSERT_TRUE(cups.disable(QStringLiteral("Counter80")));
  rig.click(QStringLiteral("pos-print-print"));
  // The expected words come from printRefusalText itself: the test checks which reason is shown,
  // not how the sentence is worded.
  EXPECT_TRUE(statusIs(printRefusalText(PrintRefusal::queueOffline, false))) << rig.text(QStringLiteral("pos-print-status")).toStdString();

  // The stored setting still names the removed queue, which is the case under test: a choice that
  // no longer exists, as opposed to no choice at all.
  ASSERT_TRUE(cups.remove(QStringLiteral("Counter80")));
  // The first attempt has to finish before the next press, since click() asserts that the button
  // is enabled.
  rig.settleUntil([&] { return rig.find<QAbstractButton>(QStringLiteral("pos-print-print"))->isEnabled(); });
  rig.click(QStringLiteral("pos-print-print"));
  EXPECT_TRUE(statusIs(printRefusalText(PrintRefusal::queueMissing, false))) << rig.text(QStringLiteral("pos-print-status")).toStdString();
  EXPECT_TRUE(rig.shoot(QStringLiteral("pos-print-dialog-not-printed"), false, Brightness::light));
  EXPECT_EQ(cups.pendingJobs(QStringLiteral("OfficeA4")), 0);
  EXPECT_TRUE(cups.titles(QStringLiteral("OfficeA4")).isEmpty()) << "the receipt went to the office printer";
  EXPECT_TRUE(cups.titles(QStringLiteral("Counter80")).isEmpty());
}

// A cashier selling with no pharmacist on duty is the receipt's cashier on paper and on the A4 invoice; a
// pharmacist on duty is named instead, and "-" stands only when neither has a name.
TEST(PosCheckoutPrintDialog, TheReceiptNamesTheSignedInCashierWhenNoPharmacistIsOnDuty) {
  using receipt_layout::kv;
  CheckoutRig rig;
  AuthUser cashier;
  cashier.id = QStringLiteral("u-cash");
  cashier.name = QStringLiteral("Rahima Akter");
  cashier.email = QStringLiteral("rahima@shapla.example");
  cashier.role = QStringLiteral("cashier");
  // Replaces the user whom the rig's constructor signed in, but keeps the rig's workspace, so the
  // cashier is the only thing that differs. It is done before the dialog opens, because the
  // preview has to name this user.
  rig.container->notifier(authNotifierProvider)
      .setAuthState(Authenticated{*rig.container->read(rigWorkspaceProvider), cashier, false});
  rig.useLoopbackPrinter();
  rig.openScreen();
  // Split into lines, so contains() compares a whole line and not a part of one. The expected line
  // from kv() is laid out for 32 columns, the 58 mm paper, and a wrong padding fails as well as a
  // wrong name.
  const auto previewLines = [&] { return rig.text(QStringLiteral("pos-print-preview")).split(QLatin1Char('\n')); };

  openDialog(rig, saleRequest(rig));
  EXPECT_TRUE(previewLines().contains(kv(QStringLiteral("Cashier"), QStringLiteral("Rahima Akter"), 32)))
      << rig.text(QStringLiteral("pos-print-preview")).toStdString();
  rig.click(QStringLiteral("pos-print-print"));
  ASSERT_TRUE(rig.printer.waitForClosed(1));
  // An English line of plain ASCII goes to the printer as text.
  EXPECT_TRUE(rig.printer.connections().value(0).contains(kv(QStringLiteral("Cashier"), QStringLiteral("Rahima Akter"), 32).toLatin1()));
  // Tells the fake dialog where to save. It has to be set before the Share press, which asks for
  // the place.
  rig.dialogs->saveFolder = rig.files.path();
  rig.click(QStringLiteral("pos-print-share"));
  // Saving runs on after the press, so the test waits for the file and does not read at once.
  ASSERT_TRUE(rig.settleUntil([&] { return QFile::exists(rig.dialogs->lastSavedPath()); }));
  const test::ReadPdf pdf = test::readPdf(readFile(rig.dialogs->lastSavedPath()));
  ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
  EXPECT_TRUE(pdf.allText().contains(QStringLiteral("Rahima Akter")));
  rig.click(QStringLiteral("pos-print-close"));
  // The old dialog has to be gone before the next one opens; otherwise openDialog() would find the
  // old one by its name and the preview of the wrong sale would be read.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.find<QWidget>(QStringLiteral("pos-print-dialog")); }));

  // The pharmacist travels in the request while the cashier is still signed in. Both names are
  // available here, which shows that the pharmacist's goes first.
  SalePrintDialogRequest withPharmacist = saleRequest(rig);
  withPharmacist.pharmacist =
      PharmacistSession{QStringLiteral("u-ph"), QStringLiteral("Dr. Nasreen Akter"), QStringLiteral("pharmacist"), LicenseGrade::a};
  openDialog(rig, withPharmacist);
  EXPECT_TRUE(previewLines().contains(kv(QStringLiteral("Cashier"), QStringLiteral("Dr. Nasreen Akter"), 32)));
  rig.click(QStringLiteral("pos-print-close"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.find<QWidget>(QStringLiteral("pos-print-dialog")); }));

  // Has neither a name nor an e-mail address, so there is nothing the receipt could print except
  // the dash.
  AuthUser nameless;
  nameless.id = QStringLiteral("u-blank");
  nameless.role = QStringLiteral("cashier");
  rig.container->notifier(authNotifierProvider)
      .setAuthState(Authenticated{*rig.container->read(rigWorkspaceProvider), nameless, false});
  openDialog(rig, saleRequest(rig));
  EXPECT_TRUE(previewLines().contains(kv(QStringLiteral("Cashier"), QStringLiteral("-"), 32)));
}

// Two ways a receipt fails to reach paper, told apart by their words: nothing set up, and a set-up
// printer that does not answer. Every case gets a rig of its own, so a printer setting cannot leak
// into the next one.
TEST(PosCheckoutPrintDialog, WordsEveryThermalOutcome) {
  struct Case {
    const char *name;
    int printer;  // 0: none configured, 1: nothing listens on the port
    QString status;
  };
  const Case cases[] = {
      {"no printer", 0, QStringLiteral("No printer configured — receipt was not printed")},
      {"transport refuses", 1, QStringLiteral("Print failed — check the printer and try again")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CheckoutRig rig;
    // Case 0 leaves the settings untouched, which is what "no printer configured" means here; case
    // 1 stores a port on which the connection is refused.
    if (c.printer == 1) rig.usePrinterPort(test::LoopbackRawPrinter::refusingPort());
    rig.openScreen();
    openDialog(rig, saleRequest(rig));
    rig.click(QStringLiteral("pos-print-print"));
    EXPECT_EQ(waitStatus(rig), c.status);
    EXPECT_TRUE(rig.find<QPushButton>(QStringLiteral("pos-print-print"))->isEnabled()) << "another try stays possible";
  }
}

// A Bluetooth refusal is told beside the status line, and the receipt is still sent; only a refusal for good
// offers the way to the program's page in the system settings, in a notice that waits for the cashier.
TEST(PosCheckoutPrintDialog, ABluetoothRefusalIsToldAndABlockedOneOffersTheSettingsPage) {
  // One row for each kind of refusal: the error that the fake hardware reports, the notice the
  // cashier reads, and whether the button to the settings page comes with it.
  struct Case {
    const char *name;
    PosHardwareError error;
    QString notice;
    bool offersSettings;
  };
  const Case cases[] = {
      {"denied", PosHardwareError::btPermissionDenied, QStringLiteral("Bluetooth permission denied — grant it to print receipts."), false},
      {"blocked", PosHardwareError::btPermissionPermanentlyDenied,
       QStringLiteral("Bluetooth blocked — open Settings to allow printing."), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto hardware = std::make_shared<warranty_test::SlipHardware>();
    hardware->error = c.error;
    auto settings = std::make_shared<FakeAppSettingsPage>();
    // The test's overrides go in after the rig's own dialogs and launcher, because withOverrides()
    // puts those at the front of the list. The media and launcher arguments repeat the defaults
    // just to reach the fourth parameter.
    CheckoutRig rig(BusinessVertical::virarozi, std::make_shared<test::FakeMediaDialogs>(), std::make_shared<FakeUrlLauncher>(),
                    {overrideWithValue(posHardwareProvider, std::static_pointer_cast<PosHardware>(hardware)),
                     overrideWithValue(appSettingsPageProvider, std::static_pointer_cast<AppSettingsPage>(settings))});
    // A working network printer next to the refused Bluetooth: a refusal that stopped the print
    // would leave this printer without a connection.
    rig.useLoopbackPrinter();
    rig.openScreen();
    openDialog(rig, saleRequest(rig));
    rig.click(QStringLiteral("pos-print-print"));
    EXPECT_EQ(waitStatus(rig), QStringLiteral("Sent to printer"));
    EXPECT_TRUE(rig.printer.waitForClosed(1)) << "the receipt is sent although connecting reported a refusal";
    // Exactly one attempt to connect, so a refused permission is not asked for again and again
    // during one print.
    EXPECT_EQ(hardware->connects, 1);
    EXPECT_EQ(rig.snackText(), c.notice);
    // Checked in both directions: the button has to be there when the permission is blocked for
    // good, and absent when the cashier may simply be asked again.
    EXPECT_EQ(rig.find<QWidget>(QStringLiteral("pos-print-open-settings")) != nullptr, c.offersSettings);
    if (!c.offersSettings) continue;
    rig.click(QStringLiteral("pos-print-open-settings"));
    // Opening the page is awaited, as the call may come after click() has returned.
    EXPECT_TRUE(rig.settleUntil([&] { return settings->opened == 1; }));
  }
}

// Three steps in one dialog, in an order that matters. With no print target set the A4 job is not
// printed, then a target makes it succeed, then a save folder lets Share write the PDF. Setting
// printTo earlier would take away the first case.
TEST(PosCheckoutPrintDialog, PrintsOrSharesTheA4InvoiceAndSaysWhenItWasNotPrinted) {
  CheckoutRig rig;
  rig.openScreen();
  openDialog(rig, saleRequest(rig));
  rig.click(QStringLiteral("pos-print-a4"));
  EXPECT_EQ(waitStatus(rig), QStringLiteral("A4 was not printed — try again, or use Share to send the PDF"));
  // The job is named after the sale even when nothing was printed: sale S-1001 gives
  // invoice-S-1001.pdf.
  EXPECT_EQ(rig.dialogs->lastPrintJob(), QStringLiteral("invoice-S-1001.pdf"));

  // From here on the fake print dialog "prints" into this file, so the same button that failed a
  // moment ago now succeeds.
  rig.dialogs->printTo = rig.files.filePath(QStringLiteral("printed.pdf"));
  rig.click(QStringLiteral("pos-print-a4"));
  EXPECT_EQ(waitStatus(rig), QStringLiteral("A4 invoice sent to printer"));
  EXPECT_TRUE(rig.settleUntil([&] { return QFile::exists(*rig.dialogs->printTo); }));

  rig.dialogs->saveFolder = rig.files.path();
  rig.click(QStringLiteral("pos-print-share"));
  // Waits for the exact words, because "A4 invoice sent to printer" may still stand from the step
  // before and would satisfy waitStatus().
  rig.settleUntil([&] { return rig.text(QStringLiteral("pos-print-status")) == QStringLiteral("A4 invoice shared"); });
  EXPECT_EQ(rig.text(QStringLiteral("pos-print-status")), QStringLiteral("A4 invoice shared"));
  EXPECT_EQ(rig.dialogs->lastOfferedName(), QStringLiteral("invoice-S-1001.pdf"));
  // Reads the saved file back as a PDF, so an empty or broken file fails here even though the
  // dialog reported success.
  const test::ReadPdf pdf = test::readPdf(readFile(rig.dialogs->lastSavedPath()));
  ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
  EXPECT_TRUE(pdf.allText().contains(QStringLiteral("S-1001")));
}

TEST(PosCheckoutPrintDialog, ThePlanMarksThePrimaryChoiceAndAVoidedSaleHasNoA4) {
  // One row per print plan. a4Primary and a4Shown are separate because A4 can be offered without
  // being the main choice, and a voided sale loses both while the note about the shop's habit
  // stays.
  struct Case {
    const char *name;
    std::optional<SalePrintPlan> plan;
    bool voided;
    bool a4Primary;
    bool a4Shown;
    QString note;  // empty: none shown
  };
  const Case cases[] = {
      {"no plan", std::nullopt, false, false, true, {}},
      {"thermal", SalePrintPlan{QStringLiteral("thermal"), false, QStringLiteral("thermal")}, false, false, true, {}},
      {"shop a4", SalePrintPlan{QStringLiteral("a4"), false, QStringLiteral("a4")}, false, true, true,
       QStringLiteral("Your shop gives an A4 invoice after each sale.")},
      {"device a4", SalePrintPlan{QStringLiteral("a4"), true, QStringLiteral("thermal")}, false, true, true,
       QStringLiteral("Your shop gives an A4 invoice after each sale. (set on this device)")},
      {"voided", SalePrintPlan{QStringLiteral("a4"), false, QStringLiteral("a4")}, true, false, false,
       QStringLiteral("Your shop gives an A4 invoice after each sale.")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CheckoutRig rig;
    rig.openScreen();
    SalePrintDialogRequest request = saleRequest(rig);
    request.salePrint = c.plan;
    request.isVoided = c.voided;
    openDialog(rig, request);
    // The main and the secondary A4 button have different object names, so the name alone tells
    // which role the button was given.
    EXPECT_EQ(rig.find<QWidget>(QStringLiteral("a4-invoice-primary")) != nullptr, c.a4Primary);
    // Either of the two names counts as "A4 is offered"; the || turns the two pointers into one
    // bool for the comparison.
    EXPECT_EQ(rig.find<QWidget>(QStringLiteral("a4-invoice-primary")) || rig.find<QWidget>(QStringLiteral("pos-print-a4")), c.a4Shown);
    EXPECT_EQ(rig.find<QWidget>(QStringLiteral("pos-print-share")) != nullptr, c.a4Shown);
    // text() gives an empty string for a label that is not there, so an empty note in the table
    // also covers "no label at all".
    EXPECT_EQ(rig.text(QStringLiteral("sale-print-dialog-note")), c.note);
    ASSERT_NE(rig.find<QPushButton>(QStringLiteral("pos-print-print")), nullptr);
    // The receipt button takes the opposite role of the A4 button: outlined beside a primary A4,
    // filled otherwise. In the voided row the plan says a4, yet the receipt button is filled,
    // because no A4 button is left to lead.
    EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("pos-print-print"))->property("variant").toString(),
              c.a4Primary ? QStringLiteral("outlined") : QStringLiteral("filled"));
  }
}

// Opens the same request twice and changes the paper width in the first dialog only. The second
// has to start at 58 mm again, since the choice belongs to the dialog and not to the device.
TEST(PosCheckoutPrintDialog, AWidthChosenInTheDialogEndsWithIt) {
  CheckoutRig rig;
  rig.openScreen();
  const SalePrintDialogRequest request = saleRequest(rig, QStringLiteral("Napa Extra 500 mg Tablet (Beximco)"));
  openDialog(rig, request);
  // The rule under the header spans the paper: 32 columns at 58 mm, 48 at 80 mm.
  const auto columns = [&] {
    // The length of the first line that begins with four dashes is the width of the receipt in
    // characters. No such line gives 0, which matches neither 32 nor 48.
    for (const QString &line : rig.text(QStringLiteral("pos-print-preview")).split(QLatin1Char('\n'))) {
      if (line.startsWith(QStringLiteral("----"))) return int(line.size());
    }
    return 0;
  };
  EXPECT_TRUE(rig.find<QPushButton>(QStringLiteral("pos-print-width-58"))->isChecked());
  EXPECT_EQ(columns(), 32);
  rig.click(QStringLiteral("pos-print-width-80"));
  EXPECT_EQ(columns(), 48);
  rig.click(QStringLiteral("pos-print-close"));
  // Waits until the first dialog is gone, so the checks after reopening cannot read its 80 mm
  // preview.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.find<QWidget>(QStringLiteral("pos-print-dialog")); }));
  EXPECT_EQ(rig.container->read(paperWidthProvider), ReceiptWidth::mm58) << "the stored width is untouched";
  openDialog(rig, request);
  EXPECT_TRUE(rig.find<QPushButton>(QStringLiteral("pos-print-width-58"))->isChecked());
  EXPECT_EQ(columns(), 32);
}

TEST(PosCheckoutPrintDialog, KhataStatementActionsNeedACustomerAndTheQrNeedsALink) {
  CheckoutRig rig;
  rig.openScreen();
  SalePrintDialogRequest request = saleRequest(rig);
  // On credit for a named person but without a customer id. A name alone is not enough to send a
  // statement, so the actions have to stay away.
  request.khata = KhataReceiptSnapshot{24100, std::nullopt, std::nullopt, QStringLiteral("Rahim"), true, QString()};
  openDialog(rig, request);
  EXPECT_EQ(rig.find<QWidget>(QStringLiteral("send-statement-actions")), nullptr);
  EXPECT_EQ(rig.find<QWidget>(QStringLiteral("whatsapp-receipt-qr")), nullptr) << "no public link, no shop number";
  rig.click(QStringLiteral("pos-print-close"));
  // Lets the first dialog disappear before the second opens under the same object name.
  rig.settleUntil([&] { return !rig.find<QWidget>(QStringLiteral("pos-print-dialog")); });

  // Two things change here, and each has its own widget: the customer id brings the statement
  // actions, the public link brings the QR code.
  request.khata->customerId = QStringLiteral("cus-7");
  request.publicReceiptUrl = QStringLiteral("https://r.example.com/s/abc");
  openDialog(rig, request);
  EXPECT_NE(rig.find<QWidget>(QStringLiteral("send-statement-actions")), nullptr);
  EXPECT_NE(rig.find<QWidget>(QStringLiteral("whatsapp-receipt-qr")), nullptr);
}

namespace {

// The sale that the reprint banner offers. Both of its times are the rig's current time, so a
// settling sale starts with an age of zero and the test decides how old it gets. The number
// reappears word for word in the banner's headline, so change both together.
LastCompletedSale completedSale(CheckoutRig &rig, bool settling) {
  LastCompletedSale sale;
  sale.localSaleId = QStringLiteral("local-1");
  sale.no = QStringLiteral("7F3C2A91-K7PX2M-FY2526-00042");
  sale.prov = true;
  sale.settling = settling;
  sale.cart.lines = {soldLine(QStringLiteral("Napa Extra 500 mg"), 12050, 2)};
  sale.payments = {cash(24100)};
  sale.branch = realBranch();
  sale.saleTime = QDateTime::fromMSecsSinceEpoch(rig.clock.nowMillis());
  sale.recordedAt = sale.saleTime;
  sale.languageCode = QStringLiteral("en");
  return sale;
}

}  // namespace

// The banner first holds its button back while the receipt may still be printing, then offers the
// reprint. The settling period is measured on fake time, so the six seconds cost no real waiting.
TEST(PosCheckoutReprintBanner, HoldsBackTheReprintWhileSettlingAndShowsTheHeadlineAtSixSeconds) {
  CheckoutRig rig;
  rig.openScreen();
  // Setting the provider is all it takes: the open screen watches it and builds the banner by
  // itself.
  rig.container->set(lastCompletedSaleProvider, completedSale(rig, true));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find<QWidget>(QStringLiteral("pos-reprint-banner-settling")) != nullptr; }));
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("pos-reprint-button"))->isEnabled());
  // Half of the time, 3 of 6 seconds: the banner must still be settling. The second advance below
  // brings the total to 6, where it changes.
  rig.timers.advance(std::chrono::seconds(3));
  rig.settle();
  EXPECT_NE(rig.find<QWidget>(QStringLiteral("pos-reprint-banner-settling")), nullptr);
  rig.timers.advance(std::chrono::seconds(3));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.find<QWidget>(QStringLiteral("pos-reprint-banner-settling")) == nullptr; }));
  EXPECT_EQ(rig.text(QStringLiteral("pos-reprint-headline")),
            QStringLiteral("Sale 7F3C2A91-K7PX2M-FY2526-00042 completed. Tap Reprint if the receipt did not print."));
  EXPECT_TRUE(rig.find<QPushButton>(QStringLiteral("pos-reprint-button"))->isEnabled());
}

// Two quick presses must not give two dialogs, and Dismiss has to clear the stored sale and not
// merely hide the banner.
TEST(PosCheckoutReprintBanner, ReprintTwiceOpensOneDialogAndDismissHidesTheBanner) {
  CheckoutRig rig;
  rig.openScreen();
  rig.container->set(lastCompletedSaleProvider, completedSale(rig, false));
  // The banner is built once the sale's figures are read back: on a busy machine that takes more than one settle.
  QPushButton *reprint = nullptr;
  ASSERT_TRUE(rig.settleUntil([&] {
    reprint = rig.find<QPushButton>(QStringLiteral("pos-reprint-button"));
    return reprint && reprint->isEnabled();
  }));
  // Pressed directly and not through rig.click(), which settles after each press. That would let
  // the dialog open before the second press and hide the very case being tested.
  QTest::mouseClick(reprint, Qt::LeftButton);
  // Looked up again because the first press may have removed or rebuilt the banner; the old
  // pointer might then point to a deleted button.
  if (auto *again = rig.find<QPushButton>(QStringLiteral("pos-reprint-button")); again && again->isVisible()) {
    QTest::mouseClick(again, Qt::LeftButton);
  }
  // Here the wait is expected to fail: it gives a second dialog 200 ms to turn up. A plain count
  // right after the press could pass before a late dialog appears. The price is that a passing run
  // waits the full 200 ms.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.countOf(QStringLiteral("pos-print-dialog")) > 1; }, 200)) << "a second print dialog";
  EXPECT_EQ(rig.countOf(QStringLiteral("pos-print-dialog")), 1);
  rig.click(QStringLiteral("pos-print-close"));
  rig.settleUntil([&] { return !rig.find<QWidget>(QStringLiteral("pos-print-dialog")); });
  // With the dialog closed the button has to work again, so that one reprint does not use up the
  // banner.
  ASSERT_TRUE(rig.settleUntil([&] {
    auto *button = rig.find<QPushButton>(QStringLiteral("pos-reprint-button"));
    return button && button->isEnabled();
  }));
  rig.click(QStringLiteral("pos-reprint-dismiss"));
  // The provider itself is empty afterwards, so a rebuilt screen has no sale from which to show
  // the banner again.
  EXPECT_EQ(rig.container->read(lastCompletedSaleProvider), std::nullopt);
  EXPECT_EQ(rig.find<QWidget>(QStringLiteral("pos-reprint-banner")), nullptr);
}

TEST(PosCheckoutReceiptButtons, EmailWaitsForTheServerIdAndCountsTheQuotaDown) {
  CheckoutRig rig;
  auto &http = rig.server.http();
  // The routes are in place before the button exists, because the button reads the quota on its
  // own and the test counts that as the one and only read.
  http.route(QStringLiteral("GET"), QStringLiteral("/api/email-quota"),
             okData(Json{{"enabled", true}, {"limit", 20}, {"remaining", 5}}));
  http.route(QStringLiteral("POST"), QStringLiteral("/api/sales/srv-9/email-receipt"), okData(Json::object()));
  rig.openScreen();
  // Empty means that the sale has no server id yet. The resolver refers to this variable, so
  // assigning it later plays the part of the sync finishing between two presses.
  std::optional<QString> serverId;
  TextResolver resolver = [&serverId]() -> QCoro::Task<std::optional<QString>> { co_return serverId; };
  auto *button = new EmailReceiptButton(*rig.container, resolver, QStringLiteral("rahim@example.com"), false, rig.screen);
  button->show();
  // The quota comes over HTTP, so the label fills in some time after the button is shown.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.text(QStringLiteral("email-receipt-quota")).startsWith(QStringLiteral("5 of")); }));
  EXPECT_EQ(rig.text(QStringLiteral("email-receipt-quota")), QStringLiteral("5 of 20 invoice emails left this hour"));

  rig.click(QStringLiteral("email-receipt-button"));
  rig.settleUntil([&] { return !rig.snackText().isEmpty(); });
  EXPECT_EQ(rig.snackText(), QStringLiteral("Sale has not synced yet — try again in a moment."));
  EXPECT_EQ(rig.find<QWidget>(QStringLiteral("email-prompt-field")), nullptr) << "no address is asked for";

  serverId = QStringLiteral("srv-9");
  rig.click(QStringLiteral("email-receipt-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find<QLineEdit>(QStringLiteral("email-prompt-field")) != nullptr; }));
  // The customer's known address is filled in beforehand, and the cashier can send with one press.
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("email-prompt-field"))->text(), QStringLiteral("rahim@example.com"));
  rig.click(QStringLiteral("email-prompt-send"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Email sent"); }));
  const auto sent = http.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/sales/srv-9/email-receipt"));
  ASSERT_EQ(sent.size(), 1);
  // The address is the whole body; the sale is named by the server id in the path.
  EXPECT_EQ(sent.first().bodyJson(), (Json{{"email", "rahim@example.com"}}));
  EXPECT_EQ(rig.text(QStringLiteral("email-receipt-quota")), QStringLiteral("4 of 20 invoice emails left this hour"));
  // 5 became 4 without a second GET: the device subtracts the sent e-mail itself.
  EXPECT_EQ(http.requestCount(QStringLiteral("GET"), QStringLiteral("/api/email-quota")), 1) << "counted down locally";
}

// With a remaining quota of 0 the press is refused before anything else happens, even before the
// sale's server id is looked up.
TEST(PosCheckoutReceiptButtons, AnEmptyQuotaRefusesAtOnce) {
  CheckoutRig rig;
  rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/email-quota"),
                          okData(Json{{"enabled", true}, {"limit", 20}, {"remaining", 0}}));
  rig.openScreen();
  // Counts how often the button asks for the server id. It has to stay at 0, which shows that the
  // quota is checked first.
  int asked = 0;
  TextResolver resolver = [&asked]() -> QCoro::Task<std::optional<QString>> {
    ++asked;
    co_return QStringLiteral("srv-1");
  };
  auto *button = new EmailReceiptButton(*rig.container, resolver, std::nullopt, true, rig.screen);
  button->show();
  // Waits for the quota to be stored. A press before that would not know about the zero, and the
  // test would check another path.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.container->read(emailQuotaProvider).has_value(); }));
  rig.click(QStringLiteral("email-receipt-button"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Hourly invoice-email limit reached for this business — try again later."));
  EXPECT_EQ(asked, 0);
}

// The server's budget is a rolling hour: a budget seen spent is refused on the device only until the hour
// has passed, then read again, and the receipt goes out.
TEST(PosCheckoutReceiptButtons, ASpentBudgetIsRefusedOnlyUntilTheHourHasPassed) {
  CheckoutRig rig;
  auto &http = rig.server.http();
  // The route's handler reads this variable at every request, so changing it alters the next
  // answer without setting a new route.
  qint64 remaining = 0;
  http.route(QStringLiteral("GET"), QStringLiteral("/api/email-quota"), [&remaining](const test::LoopbackHttpRequest &) {
    return okData(Json{{"enabled", true}, {"limit", 20}, {"remaining", remaining}});
  });
  http.route(QStringLiteral("POST"), QStringLiteral("/api/sales/srv-1/email-receipt"), okData(Json::object()));
  rig.openScreen();
  TextResolver resolver = []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("srv-1"); };
  auto *button = new EmailReceiptButton(*rig.container, resolver, QStringLiteral("rahim@example.com"), false, rig.screen);
  button->show();
  const QString quota = QStringLiteral("email-receipt-quota");
  ASSERT_TRUE(rig.settleUntil([&] { return rig.text(quota) == QStringLiteral("0 of 20 invoice emails left this hour"); }));

  remaining = 20;  // the oldest e-mails of the hour drop out of the server's window meanwhile
  // One minute short of the hour. The server would already grant 20, but the device still goes by
  // the 0 it saw and does not ask.
  rig.timers.advance(std::chrono::minutes(59));
  rig.click(QStringLiteral("email-receipt-button"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Hourly invoice-email limit reached for this business — try again later."));
  EXPECT_EQ(rig.find<QWidget>(QStringLiteral("email-prompt-field")), nullptr);
  EXPECT_EQ(http.requestCount(QStringLiteral("GET"), QStringLiteral("/api/email-quota")), 1) << "within the hour nothing is asked";

  // Now 59 + 1 = 60 minutes have passed. The label changes without a press, so the second read
  // comes from the timer and not from the cashier.
  rig.timers.advance(std::chrono::minutes(1));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.text(quota) == QStringLiteral("20 of 20 invoice emails left this hour"); }));
  EXPECT_EQ(http.requestCount(QStringLiteral("GET"), QStringLiteral("/api/email-quota")), 2);
  rig.click(QStringLiteral("email-receipt-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find<QLineEdit>(QStringLiteral("email-prompt-field")) != nullptr; }));
  rig.click(QStringLiteral("email-prompt-send"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Email sent"); }));
  EXPECT_EQ(http.requestCount(QStringLiteral("POST"), QStringLiteral("/api/sales/srv-1/email-receipt")), 1);
  // 20 as read again, less the one just sent, gives 19.
  EXPECT_EQ(rig.text(quota), QStringLiteral("19 of 20 invoice emails left this hour"));
}

// A "rate limited" answer names its window (Retry-After): the device refuses locally for that long, not for
// the rest of the session, and a press once it has passed goes to the server even before the timer read.
TEST(PosCheckoutStatementActions, ARateLimitHoldsForTheWindowTheServerNamed) {
  CheckoutRig rig;
  auto &http = rig.server.http();
  // These two variables steer the fake server: remaining is what a quota read returns, limited
  // decides whether a send is refused. Both are read afresh at each request.
  qint64 remaining = 3;
  bool limited = true;
  http.route(QStringLiteral("GET"), QStringLiteral("/api/email-quota"), [&remaining](const test::LoopbackHttpRequest &) {
    return okData(Json{{"enabled", true}, {"limit", 50}, {"remaining", remaining}});
  });
  http.route(QStringLiteral("POST"), QStringLiteral("/api/customers/cus-7/send-statement"), [&](const test::LoopbackHttpRequest &) {
    // log_only false means that the statement was really sent, which the screen words as "Sent.";
    // the SMS test below has the opposite case.
    if (!limited) return okData(Json{{"log_only", false}});
    remaining = 0;  // another device spent the budget
    test::LoopbackHttpResponse refusal = test::LoopbackHttpResponse::json(
        429, Json{{"ok", false}, {"error", {{"code", "rate_limited"}, {"message", "Hourly e-mail limit reached"}}}});
    // The window is given in seconds: 600 is ten minutes, which the test uses up as 9 + 1.
    refusal.headers.add(QByteArrayLiteral("Retry-After"), QByteArrayLiteral("600"));
    return refusal;
  });
  rig.openScreen();
  // The due of 125000 is in minor units, 1,250.00. The known e-mail address is what lets the
  // e-mail action send without asking.
  QWidget *actions = makeSendStatementActions(*rig.container, QStringLiteral("cus-7"), 125000, QStringLiteral("01712345678"),
                                           QStringLiteral("rahim@example.com"), std::nullopt, rig.screen);
  actions->show();
  const QString quota = QStringLiteral("send-statement-quota");
  ASSERT_TRUE(rig.settleUntil([&] { return rig.text(quota) == QStringLiteral("3 of 50 invoice emails left this hour"); }));
  const QString post = QStringLiteral("/api/customers/cus-7/send-statement");

  rig.click(QStringLiteral("send-statement-email"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.text(quota) == QStringLiteral("0 of 50 invoice emails left this hour"); }));
  // The wording tells who refused. "For this shop" belongs to the server's 429 answer; the shorter
  // sentence expected after nine minutes comes from the device's own check.
  EXPECT_EQ(rig.snackText(), QStringLiteral("Hourly invoice-email limit reached for this shop — try again later."));
  // Nine of the ten minutes: the device still refuses, and the count of POSTs below stays at 1.
  rig.timers.advance(std::chrono::minutes(9));
  rig.click(QStringLiteral("send-statement-email"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Hourly invoice-email limit reached — try again later."); }));
  EXPECT_EQ(http.requestCount(QStringLiteral("POST"), post), 1) << "refused here within the window";

  // Past the window (the clock alone: the timer's read has not come) the press asks the server.
  limited = false;
  remaining = 12;
  // Completes the ten minutes on the clock while the timers stand still. The press therefore has
  // to compare times by itself and cannot rely on a refreshed quota.
  rig.clock.advance(std::chrono::minutes(1));
  rig.click(QStringLiteral("send-statement-email"));
  // A second POST proves that the press reached the server, although the label may still have
  // shown 0 at that moment.
  ASSERT_TRUE(rig.settleUntil([&] { return http.requestCount(QStringLiteral("POST"), post) == 2; }));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Sent."); }));
  // The number is left open, because the new read of 12 and the countdown for the sent e-mail may
  // arrive in either order. What counts is that the label no longer says 0.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.text(quota).endsWith(QStringLiteral(" of 50 invoice emails left this hour")) &&
                                           !rig.text(quota).startsWith(QStringLiteral("0 ")); }));
}

TEST(PosCheckoutReceiptButtons, WhatsAppOpensTheChatWithTheReceiptTextAndAsksForAMissingNumber) {
  CheckoutRig rig;
  rig.openScreen();
  WhatsAppReceiptInput input;
  input.shopName = QStringLiteral("Shapla Pharmacy");
  input.saleNo = QStringLiteral("S-1001");
  input.cart.lines = {soldLine(QStringLiteral("Napa Extra 500 mg"), 12050, 2)};
  input.payments = {cash(24100)};
  input.createdAt = QDateTime::fromMSecsSinceEpoch(rig.clock.nowMillis());
  input.languageCode = QStringLiteral("en");
  // Written with a country code, a space and a hyphen, as people store numbers, so the link has to
  // be built from a number that first needs tidying.
  input.customerPhone = QStringLiteral("+880 1712-345678");
  // No invoice link can be had, so the message has to leave out the "View live invoice:" line
  // instead of showing an empty one.
  input.invoiceLink = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
  auto *button = new WhatsAppReceiptButton(*rig.container, input, true, rig.screen);
  button->show();
  rig.click(QStringLiteral("whatsapp-receipt-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.launcher->launched.isEmpty(); }));
  // The expected text comes from the button itself. The test thus checks that the launcher gets
  // exactly this message for this number, not how the message is worded.
  const QString message = button->receiptText(std::nullopt);
  EXPECT_FALSE(message.contains(QStringLiteral("View live invoice:")));
  // Strict mode takes the link as already encoded. Tolerant parsing could repair a badly encoded
  // message and hide the difference.
  EXPECT_EQ(rig.launcher->launched.first(),
            QUrl(*buildWaMeUrl(QStringView(*input.customerPhone), message), QUrl::StrictMode));

  // Without a number the cashier types one; Send waits for a valid one.
  input.customerPhone.reset();
  auto *asking = new WhatsAppReceiptButton(*rig.container, input, false, rig.screen);
  // Both buttons contain a child named whatsapp-receipt-button. rig.click() would press the first
  // visible one, so the press goes through this button's own child.
  asking->setObjectName(QStringLiteral("second"));
  asking->show();
  QTest::mouseClick(asking->findChild<QPushButton *>(QStringLiteral("whatsapp-receipt-button")), Qt::LeftButton);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("whatsapp-phone-field")));
  auto *field = rig.find<QLineEdit>(QStringLiteral("whatsapp-phone-field"));
  auto *send = rig.find<QPushButton>(QStringLiteral("whatsapp-phone-send"));
  // Two numbers of the right length, 11 digits, with the prefixes 011 and 012, and one with a
  // fitting prefix but a digit short. Send has to stay disabled for all three.
  for (const char *refused : {"01112345678", "01212345678", "0171234567"}) {
    field->setText(QString::fromLatin1(refused));
    EXPECT_FALSE(send->isEnabled()) << refused;
  }
  field->setText(QStringLiteral("01812345678"));
  ASSERT_TRUE(send->isEnabled());
  QTest::mouseClick(send, Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.launcher->launched.size() == 2; }));
  // The local number takes the country code in the link: 01812345678 becomes 8801812345678.
  EXPECT_TRUE(rig.launcher->launched.last().toString().startsWith(QStringLiteral("https://wa.me/8801812345678")));
}

// Answers with a missing or wrongly typed field are treated as no answer, so a quota or a link is
// never half read.
TEST(PosCheckoutShareClient, ReadsOnlyWellTypedQuotasAndLinks) {
  // The rejected rows each break one thing: a limit written as 10.0 and not as an integer, a flag
  // sent as text, and a missing remaining, which is refused even though the quota is switched off.
  struct QuotaCase {
    const char *body;
    std::optional<EmailQuota> quota;
  };
  const QuotaCase quotas[] = {
      {R"({"enabled":true,"limit":10,"remaining":4})", EmailQuota{true, 10, 4}},
      {R"({"enabled":true,"limit":10.0,"remaining":4})", std::nullopt},
      {R"({"enabled":"true","limit":10,"remaining":4})", std::nullopt},
      {R"({"enabled":false,"limit":10})", std::nullopt},
  };
  for (const QuotaCase &c : quotas) {
    EXPECT_EQ(SaleShareClient::parseQuota(Json::parse(c.body)), c.quota) << c.body;
  }
  CheckoutRig rig;
  auto &http = rig.server.http();
  // A number where text belongs and an empty URL: both count as absent, so the result equals an
  // empty SaleShareLink.
  http.route(QStringLiteral("GET"), QStringLiteral("/api/sales/s1/share-link"), okData(Json{{"sale_no", 42}, {"url", ""}}));
  http.route(QStringLiteral("GET"), QStringLiteral("/api/sales/s2/share-link"),
             okData(Json{{"sale_no", "S-0042"}, {"url", "https://r.example.com/x"}}));
  http.route(QStringLiteral("POST"), QStringLiteral("/api/customers/c1/send-statement"), okData(Json{{"log_only", true}}));
  const std::shared_ptr<SaleShareClient> client = rig.container->read(saleShareClientProvider);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(test::awaitTask(client->invoiceLinkAndSaleNo(QStringLiteral("s1"))), SaleShareLink{});
  EXPECT_EQ(test::awaitTask(client->invoiceLinkAndSaleNo(QStringLiteral("s2"))),
            (SaleShareLink{QStringLiteral("S-0042"), QStringLiteral("https://r.example.com/x")}));
  // No route exists for this sale. The failed request comes back as "no link" and does not throw
  // into the caller.
  EXPECT_EQ(test::awaitTask(client->invoiceLink(QStringLiteral("missing"))), std::nullopt);
  (void)test::awaitTask(client->sendStatement(QStringLiteral("c1"), QStringLiteral("sms"), std::nullopt, 0));
  (void)test::awaitTask(client->sendStatement(QStringLiteral("c1"), QStringLiteral("email"), QStringLiteral("a@b.co"), 5000));
  const auto bodies = http.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/customers/c1/send-statement"));
  ASSERT_EQ(bodies.size(), 2);
  // A missing address and a paid amount of 0 are left out of the body; they are not sent as null
  // or 0. The second body shows both when they have values.
  EXPECT_EQ(bodies[0].bodyJson().dump(), R"({"channel":"sms"})");
  EXPECT_EQ(bodies[1].bodyJson().dump(), R"({"channel":"email","email":"a@b.co","paid_minor":5000})");
}

// Each send takes one off, and the result is kept between 0 and the limit. With a limit of 3 and 5
// remaining, 5 - 1 = 4 is cut to 3; 0 stays 0; 7 becomes 6.
TEST(PosCheckoutShareClient, ConsumeKeepsTheQuotaWithinZeroAndTheLimit) {
  struct Case {
    std::optional<EmailQuota> before;
    std::optional<EmailQuota> after;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {EmailQuota{true, 3, 5}, EmailQuota{true, 3, 3}},
      {EmailQuota{true, 20, 0}, EmailQuota{true, 20, 0}},
      {EmailQuota{true, 20, 7}, EmailQuota{true, 20, 6}},
  };
  // The quota as the server gave it, then counted down at the notifier.
  CheckoutRig rig;
  // All rows share one rig, so the row without a quota has to come first: once a refresh has
  // stored a value, the provider no longer starts out empty.
  for (const Case &c : cases) {
    if (!c.before) {
      rig.container->notifier(emailQuotaProvider).consume();
      EXPECT_EQ(rig.container->read(emailQuotaProvider), std::nullopt) << "nothing to count before a read";
      continue;
    }
    // Routes the same path again for each row, so the next refresh gets this row's figures.
    rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/email-quota"),
                            okData(Json{{"enabled", c.before->enabled}, {"limit", c.before->limit}, {"remaining", c.before->remaining}}));
    test::awaitTask(rig.container->notifier(emailQuotaProvider).refresh());
    // The quota is stored just as the server gave it, even 5 remaining of 3. The cut to the limit
    // happens in consume() and not while reading.
    ASSERT_EQ(rig.container->read(emailQuotaProvider), c.before);
    rig.container->notifier(emailQuotaProvider).consume();
    EXPECT_EQ(rig.container->read(emailQuotaProvider), c.after);
  }
}

// A server without an SMS gateway accepts the statement but only logs it. The cashier has to read
// that, and not "Sent.", or would believe the customer was told.
TEST(PosCheckoutStatementActions, SendsBySmsAndSaysWhenTheShopHasNoGateway) {
  CheckoutRig rig;
  rig.server.http().route(QStringLiteral("POST"), QStringLiteral("/api/customers/cus-7/send-statement"),
                          okData(Json{{"log_only", true}}));
  // The WhatsApp action fetches this link first, and the expected message below contains it.
  rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/customers/cus-7/statement-link"),
                          okData(Json{{"url", "https://r.example.com/st/7"}}));
  rig.openScreen();
  QWidget *actions = makeSendStatementActions(*rig.container, QStringLiteral("cus-7"), 125000, QStringLiteral("01712345678"),
                                           std::nullopt, std::nullopt, rig.screen);
  actions->show();
  rig.click(QStringLiteral("send-statement-sms"));
  // The answer comes over HTTP, so the notice is awaited before its words are compared.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Logged (no SMS gateway configured)."));
  rig.click(QStringLiteral("send-statement-whatsapp"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.launcher->launched.isEmpty(); }));
  // Builds the link with the same helpers as the app, so the check is about the right phone, due
  // and statement link reaching the launcher.
  const QString expected = *buildWaMeUrl(QStringView(u"01712345678"),
                                         statementWhatsAppMessage(125000, std::nullopt, QStringLiteral("https://r.example.com/st/7")));
  EXPECT_EQ(rig.launcher->launched.first(), QUrl(expected, QUrl::StrictMode));
  // Fixes the wording of the amount once as plain text: 125000 minor units read as Tk 1,250.00.
  EXPECT_TRUE(statementWhatsAppMessage(125000, std::nullopt, QStringLiteral("L")).contains(QStringLiteral("Current due: Tk 1,250.00")));
  // A due the server has not told yet is not written as 0.
  EXPECT_FALSE(statementWhatsAppMessage(std::nullopt, std::nullopt, QStringLiteral("L")).contains(QStringLiteral("Current due")));
}

namespace {

// One compliance finding about an expired batch. Kind and message are fixed; tests vary the cart
// line, the name, the citation and whether it is a hard block.
ComplianceBlock finding(qsizetype line, const QString &name, const QString &citation, bool hard) {
  ComplianceBlock block;
  block.kind = ComplianceBlockKind::expiredBatch;
  block.lineIndex = line;
  block.product.name = name;
  block.citation = citation;
  block.message = QStringLiteral("Batch expired on 31 Jan 2026");
  block.hard = hard;
  return block;
}

}  // namespace

// The dialog's answer decides whether the blocked lines leave the cart, so every other way of
// closing it has to answer no.
TEST(PosCheckoutDialogs, HardBlockListsFindingsAndAnswersOnlyRemoveAsYes) {
  CheckoutRig rig;
  rig.openScreen();
  const QList<ComplianceBlock> blocks{finding(0, QStringLiteral("Seclo 20"), QStringLiteral("Drugs Act 2023 §14"), true),
                                      finding(2, QStringLiteral("Napa"), QString(), true)};
  struct Case {
    const char *how;
    bool answer;
  };
  // Three ways out of the dialog, each with a dialog of its own. The Escape key matters because Qt
  // closes dialogs with it without any button being pressed.
  for (const Case &c : {Case{"pos-hard-block-remove", true}, Case{"pos-hard-block-close", false}, Case{"escape", false}}) {
    SCOPED_TRACE(c.how);
    // The call answers only once the dialog is closed, so it runs in the background while the test
    // presses the keys.
    const auto answer = test::answerInBackground(showHardBlockDialog(rig.screen, blocks));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-hard-block-dialog")));
    EXPECT_EQ(rig.countOf(QStringLiteral("pos-hard-block-finding")), 2);
    EXPECT_EQ(rig.countOf(QStringLiteral("pos-hard-block-citation")), 1) << "an empty citation shows no line";
    if (QByteArray(c.how) == "escape") {
      QTest::keyClick(rig.find<QWidget>(QStringLiteral("pos-hard-block-dialog")), Qt::Key_Escape);
    } else {
      rig.click(QString::fromLatin1(c.how));
    }
    ASSERT_TRUE(rig.settleUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, c.answer);
  }
}

// The approve button follows both fields as they change, and both lengths are counted after
// trimming, so spaces cannot make up a reason or a PIN.
TEST(PosCheckoutDialogs, OverrideNeedsFourPinCharactersAndAThreeCharacterReason) {
  CheckoutRig rig;
  rig.openScreen();
  // The dialog takes the name in its PIN label from this session, so it has to be set before the
  // dialog opens.
  rig.container->set(pharmacistSessionProvider,
                     PharmacistSession{QStringLiteral("u-ph"), QStringLiteral("Dr. Nasreen Akter"), QStringLiteral("pharmacist"), LicenseGrade::a});
  const auto answer =
      test::answerInBackground(showLoggedOverrideDialog(rig.screen, *rig.container, finding(0, QStringLiteral("Seclo"), QString(), false)));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-override-dialog")));
  auto *reason = rig.find<QPlainTextEdit>(QStringLiteral("pos-override-reason"));
  auto *pin = rig.find<QLineEdit>(QStringLiteral("pos-override-pin"));
  auto *approve = rig.find<QPushButton>(QStringLiteral("pos-override-approve"));
  const auto labels = rig.find<QWidget>(QStringLiteral("pos-override-dialog"))->findChildren<QLabel *>();
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                          [](QLabel *l) { return l->text() == QStringLiteral("Dr. Nasreen Akter — PIN"); }));
  struct Case {
    const char *reason;
    const char *pin;
    bool enabled;
  };
  // "  ok " trims to two characters and " 123 " to three, each one short of its minimum. " yes "
  // with 1234 meets both.
  for (const Case &c : {Case{"  ok ", "1234", false}, Case{"yes", " 123 ", false}, Case{" yes ", "1234", true}}) {
    reason->setPlainText(QString::fromLatin1(c.reason));
    pin->setText(QString::fromLatin1(c.pin));
    EXPECT_EQ(approve->isEnabled(), c.enabled) << c.reason << "/" << c.pin;
  }
  pin->setText(QStringLiteral("1234567"));
  EXPECT_EQ(pin->text(), QStringLiteral("123456")) << "at most six characters";
  QTest::mouseClick(approve, Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return answer.has_value(); }));
  // The outer optional says that the dialog has answered, the inner one that the override was
  // approved. The reason arrives trimmed: " yes " from the last row of the table comes back as
  // "yes".
  EXPECT_EQ(**answer, (LoggedOverrideResult{QStringLiteral("yes"), QStringLiteral("123456")}));
}

TEST(PosCheckoutDialogs, MrpRecheckShowsOneRowPerKeyAndOpensNothingForNoItems) {
  CheckoutRig rig;
  rig.openScreen();
  // With nothing to check again the call has to finish by itself. A dialog without rows would hold
  // up the sale for no reason.
  const auto none = test::answerInBackground(showMrpRecheckDialog(rig.screen, {}));
  EXPECT_TRUE(rig.settleUntil([&] { return none.has_value(); }));
  EXPECT_EQ(rig.find<QWidget>(QStringLiteral("mrp-recheck-dialog")), nullptr);

  // Key a appears twice, as when one product stands on two cart lines; it gets a single row.
  const QList<MrpRecheckItem> items{{QStringLiteral("a"), QStringLiteral("Napa")}, {QStringLiteral("a"), QStringLiteral("Napa")},
                                    {QStringLiteral("b"), QStringLiteral("Seclo")}};
  const auto done = test::answerInBackground(showMrpRecheckDialog(rig.screen, items));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("mrp-recheck-dialog")));
  EXPECT_EQ(rig.countOf(QStringLiteral("mrp-recheck-row-a")), 1);
  EXPECT_EQ(rig.countOf(QStringLiteral("mrp-recheck-row-b")), 1);
  rig.click(QStringLiteral("mrp-recheck-continue"));
  EXPECT_TRUE(rig.settleUntil([&] { return done.has_value(); }));
}

// Three prompts in a row: one cancelled, one that opens a shift, and one that cannot reach the
// server. The order matters, because the last part takes away the branch and replaces the route of
// the second.
TEST(PosCheckoutDialogs, OpenShiftSendsTheFloatInPaisaAndWordsAnOfflineRefusal) {
  CheckoutRig rig;
  auto &http = rig.server.http();
  Json shift{{"id", "shf_1"}, {"branch_id", "br-dhanmondi"}, {"opened_at", 1735689600}, {"status", "open"}};
  http.route(QStringLiteral("POST"), QStringLiteral("/api/shifts/open"), okData(shift));
  // The server reports no shift already open, so the prompt starts from a closed till.
  http.route(QStringLiteral("GET"), QStringLiteral("/api/shifts/current"), okData(Json{{"shift", nullptr}}));
  rig.openScreen();
  // The last prompt is left open when the test ends: its wait then answers into the heap, not into this test.
  const auto open = [&] { return test::answerInBackground(showOpenShiftPrompt(rig.screen, *rig.container)); };
  const auto cancelled = open();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-open-shift-prompt")));
  rig.click(QStringLiteral("pos-open-shift-cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return cancelled.has_value(); }));
  EXPECT_FALSE(*cancelled);
  EXPECT_EQ(http.requestCount(QStringLiteral("POST"), QStringLiteral("/api/shifts/open")), 0);

  const auto opened = open();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-open-shift-prompt")));
  auto *field = rig.find<QLineEdit>(QStringLiteral("pos-open-shift-float-field"));
  field->setFocus();
  // Typed key by key, so that the field's input rules apply to each character. Setting the text
  // from code could pass them by.
  QTest::keyClicks(field, QStringLiteral("1a5b0.5x"));
  EXPECT_EQ(field->text(), QStringLiteral("150.5")) << "only digits and the point are typed";
  rig.click(QStringLiteral("pos-open-shift-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return opened.has_value(); }));
  EXPECT_TRUE(*opened);
  const auto bodies = http.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/shifts/open"));
  ASSERT_EQ(bodies.size(), 1);
  // 150.5 is sent as 15050 in minor units. The default of 0 makes a missing key fail as a wrong
  // number.
  EXPECT_EQ(bodies.first().bodyJson().value("opening_float_minor", 0), 15050);

  // Without a branch the device cannot keep a shift of its own, so a server it cannot reach is reported.
  rig.container->set(branchContextProvider, std::nullopt);
  // Takes the place of the route that answered with a shift; from here on every open is refused
  // with 503.
  http.route(QStringLiteral("POST"), QStringLiteral("/api/shifts/open"), test::LoopbackHttpResponse::json(503, "{}"));
  rig.settle();
  const auto offline = open();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-open-shift-prompt")));
  rig.click(QStringLiteral("pos-open-shift-submit"));
  // The client's retries run on the fake timers.
  for (int second = 0; second < 60 && rig.text(QStringLiteral("pos-open-shift-error")).isEmpty(); ++second) {
    // Small steps with a short real wait in between: a retry's answer has to arrive before the
    // next timer can be set, so a single long jump would not run them all. The loop stops at the
    // first error text, or after 60 fake seconds.
    rig.timers.advance(std::chrono::seconds(1));
    rig.settle(30);
  }
  EXPECT_EQ(rig.text(QStringLiteral("pos-open-shift-error")), QStringLiteral("Offline — opening a shift needs a connection"));
  EXPECT_FALSE(offline.has_value()) << "the prompt stays open";
  // A float of zero and an empty field both count as no float given, not as an amount of 0.
  EXPECT_EQ(openingFloatOf(QStringLiteral("0")), std::nullopt);
  EXPECT_EQ(openingFloatOf(QStringLiteral("")), std::nullopt);
}

// The shift controller is rebuilt while its open is on its way (its client changed): the answer still
// decides. Offline, the device keeps the shift itself where it can; where it cannot, the prompt says so
// instead of closing as if the shift were open.
TEST(PosCheckoutDialogs, AnOpenWhoseControllerIsRebuiltMidRequestIsDecidedByItsAnswer) {
  // The same interrupted request with and without a branch, since the branch decides whether an
  // unreachable server ends in a shift kept on the device or in an error.
  for (const bool withBranch : {true, false}) {
    SCOPED_TRACE(withBranch ? "the device keeps the shift" : "no branch to keep it at");
    CheckoutRig rig;
    auto &http = rig.server.http();
    http.route(QStringLiteral("GET"), QStringLiteral("/api/shifts/current"), okData(Json{{"shift", nullptr}}));
    // The answer is held back for 200 ms, which leaves time to rebuild the controller while the
    // request is still out.
    http.route(QStringLiteral("POST"), QStringLiteral("/api/shifts/open"), test::LoopbackHttpResponse::json(503, "{}").withDelay(200));
    if (!withBranch) rig.container->set(branchContextProvider, std::nullopt);
    rig.openScreen();
    const auto opened = test::answerInBackground(showOpenShiftPrompt(rig.screen, *rig.container));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-open-shift-prompt")));
    rig.click(QStringLiteral("pos-open-shift-submit"));
    // The rebuild has to fall between request and answer. Waiting until the server has seen the
    // POST makes sure that the request has really left.
    ASSERT_TRUE(rig.settleUntil([&] { return http.requestCount(QStringLiteral("POST"), QStringLiteral("/api/shifts/open")) == 1; }));
    // Dropping the client makes what depends on it be built anew, which is how the shift
    // controller gets replaced in mid-request.
    rig.container->invalidate(shiftsClientProvider);
    rig.settle();
    // Runs the retries on fake time and stops at whichever comes first: an answer, an error text,
    // or 60 seconds.
    for (int second = 0; second < 60 && !opened.has_value() && rig.text(QStringLiteral("pos-open-shift-error")).isEmpty(); ++second) {
      rig.timers.advance(std::chrono::seconds(1));
      rig.settle(30);
    }
    // Looks in the device's own store and not at the prompt, so an answer of "open" with nothing
    // stored behind it would be caught. The branch id is the real one in both runs; without a
    // branch, nothing may be found under it.
    const std::optional<LocalShift> kept =
        rig.container->read(localShiftStoreProvider)->currentLocal(realBranch().branchId, QString::fromLatin1(CheckoutRig::kSlug));
    if (withBranch) {
      EXPECT_EQ(opened.sofar(), std::optional<bool>(true));
      EXPECT_TRUE(kept) << "the shift the prompt called open is kept on the device";
      // The server never accepted the shift, so it must not carry a server id yet.
      if (kept) { EXPECT_FALSE(kept->serverShiftId); }
    } else {
      EXPECT_FALSE(opened.has_value()) << "the prompt stays open";
      EXPECT_EQ(rig.text(QStringLiteral("pos-open-shift-error")), QStringLiteral("Offline — opening a shift needs a connection"));
      EXPECT_FALSE(kept);
      // Closed by the cashier, the prompt ends its wait while the rig still stands.
      rig.click(QStringLiteral("pos-open-shift-cancel"));
      EXPECT_TRUE(rig.settleUntil([&] { return opened.has_value(); }));
    }
  }
}

}  // namespace tavro::pos_checkout_test
