// The sale-completed dialog and the vehicle's receipt: the sale number (or none), the one-line cart handed to
// the counter's print dialog, and the shared PDF read back.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_sheets_rig.h"

#include "tavrolinde_mobile/src/widgets/pos_print_dialog.h"
#include "tests/support/await_task.h"
#include "tests/support/pdf_reader.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace vehicle_sale_receipt_test {

// Follows a finished vehicle sale to its paper. The cart and payment builders are checked by
// value. The print request is then assembled from a VehicleSellOutcome, turned into an A4 invoice
// and read back from its PDF, and at the end the real dialog is clicked through to the shared
// file. Amounts are in paisa, 100 to the taka. Here the dialog is awaited inside a coroutine that
// nobody waits for, so the tests poll the shared `closed` flag, which turns true only once the
// dialog's await has returned.
QCoro::Task<void> runCompleted(QWidget *host, ProviderContainer *container, VehicleSellOutcome outcome, std::optional<QString> name,
                               VehicleUnitRow unit, std::shared_ptr<bool> closed) {
  // Outcome, name and unit are by-value parameters, so they live in the coroutine's frame while it
  // is suspended and can be moved on from there. The host and the container are plain pointers and
  // have to outlive the dialog.
  co_await showVehicleSaleCompletedDialog(host, *container, std::move(outcome), std::move(name), std::move(unit));
  *closed = true;
}

// Only the id is set. Everything else keeps its default, which is what makes the receipt fall back
// to the id and the plain word; a test adds just the fields it is about.
VehicleUnitRow plainUnit(const QString &id) {
  VehicleUnitRow unit;
  unit.id = id;
  return unit;
}

TEST(VehicleSaleReceipt, TheCartIsOneLineAtTheSalePriceWithTheVinAndPlateAsItsSerial) {
  VehicleUnitRow unit = plainUnit(QStringLiteral("veh_1"));
  unit.productId = QStringLiteral("prd_premio");
  unit.vinChassis = QStringLiteral("JTDBT123400012345");
  unit.registrationNo = QStringLiteral("DHA-1234");
  const QDateTime now(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC);
  // The `false` asks for the English wording; the loop further down passes both languages.
  const Cart cart = vehicleSaleReceiptCart(unit, QStringLiteral("Toyota Premio F EX 2017"), 125000000, false, now);
  ASSERT_EQ(cart.lines.size(), 1);
  const CartLine &line = cart.lines.constFirst();
  EXPECT_EQ(line.qty, 1);
  EXPECT_EQ(line.unitPrice.minor(), 125000000);
  // VIN and plate share the one serial field, joined by a middle dot, with "Reg" in front of the
  // plate.
  EXPECT_EQ(line.serialNo, std::optional<QString>(QStringLiteral("JTDBT123400012345 · Reg DHA-1234")));
  EXPECT_EQ(line.product.id, QStringLiteral("prd_premio"));
  EXPECT_EQ(line.product.sku, QStringLiteral("JTDBT123400012345"));
  EXPECT_EQ(line.product.name, QStringLiteral("Toyota Premio F EX 2017"));
  // The batch id is "veh_" put before the unit's id. The id here already begins that way, so the
  // doubled prefix is expected.
  EXPECT_EQ(line.batch.id, QStringLiteral("veh_veh_1"));
  EXPECT_EQ(line.batch.batchNo, QStringLiteral("JTDBT123400012345"));
  // The line has no VAT rate and the cart's default is 0, so the subtotal below is exactly the
  // sale price of 125000000 paisa.
  EXPECT_FALSE(line.vatRateBps);
  EXPECT_EQ(cart.defaultVatRateBps, 0);
  EXPECT_FALSE(cart.customerId);
  EXPECT_EQ(cart.subtotal().minor(), 125000000);

  // Without VIN, plate, product or name: the unit id stands in, and the name is the plain word.
  for (const bool bn : {false, true}) {
    const Cart bare = vehicleSaleReceiptCart(plainUnit(QStringLiteral("veh_2")), std::nullopt, 5000, bn, now);
    const CartLine &only = bare.lines.constFirst();
    // The serial is absent altogether when there is neither VIN nor plate, not an empty text and
    // not the unit id that stands in for sku and batch number.
    EXPECT_FALSE(only.serialNo);
    EXPECT_EQ(only.product.id, QStringLiteral("veh_2"));
    EXPECT_EQ(only.product.sku, QStringLiteral("veh_2"));
    EXPECT_EQ(only.batch.batchNo, QStringLiteral("veh_2"));
    EXPECT_EQ(only.product.name, bn ? QStringLiteral("যানবাহন") : QStringLiteral("Vehicle"));
  }
}

TEST(VehicleSaleReceipt, AnOutcomeWithoutItsPaymentsPrintsTheWholePriceAsItsKind) {
  SheetsRig rig;
  QWidget *on = rig.host();
  // The outcome's braces hold the sale number, the price and the payment kind. Its payments and
  // product name stay empty, so both fallbacks run: one payment over the whole 125000000 paisa,
  // and the plain word as the name.
  const SalePrintDialogRequest request = vehicleSaleReceiptRequest(
      *rig.container, on, VehicleSellOutcome{{QStringLiteral("V-0042")}, 125000000, PaymentKind::onAccount}, std::nullopt,
      plainUnit(QStringLiteral("veh_1")));
  // The comment line exists to tell of a settled deposit; this outcome settled none.
  EXPECT_FALSE(request.saleComment);
  EXPECT_EQ(request.cart.lines.constFirst().product.name, QStringLiteral("Vehicle"));
  ASSERT_EQ(request.payments.size(), 1);
  EXPECT_EQ(request.payments.constFirst().kind, PaymentKind::onAccount);
  EXPECT_EQ(request.payments.constFirst().amount.minor(), 125000000);
  EXPECT_FALSE(request.payments.constFirst().tendered);
  EXPECT_EQ(request.saleNo, QStringLiteral("V-0042"));
  EXPECT_EQ(request.workspaceSlug, VehicleRig::kSlug);
  EXPECT_EQ(request.languageCode, QStringLiteral("en"));
  EXPECT_FALSE(request.isProvisional);
  EXPECT_FALSE(request.khata);
}

TEST(VehicleSaleReceipt, ThePaymentsAddUpToThePriceLessTheDepositSettled) {
  using P = Payment;
  const auto cash = [](qint64 paisa) { return P{PaymentKind::cash, Money(paisa), std::nullopt, std::nullopt}; };
  // Each row gives price, deposit, financed or not, the method of the main payment, the down
  // payment, the bank and then the payments expected, in paisa.
  const struct {
    const char *name;
    qint64 price, deposit;
    bool financed;
    PaymentKind method;
    qint64 down;
    std::optional<QString> bank;
    QList<Payment> payments;
  } cases[] = {
      {"plain sale under a booking", 190000000, 10000000, false, PaymentKind::cash, 0, std::nullopt, {cash(180000000)}},
      {"financed, on account", 190000000, 10000000, true, PaymentKind::onAccount, 50000000, std::nullopt,
       {cash(50000000), P{PaymentKind::onAccount, Money(130000000), std::nullopt, std::nullopt}}},
      {"bank money with its bank, no down payment", 190000000, 0, true, PaymentKind::bank, 0, QStringLiteral("City Bank"),
       {P{PaymentKind::bank, Money(190000000), std::nullopt, QStringLiteral("City Bank")}}},
      // The sheet and the server refuse a down payment past what is left; one that reached the receipt would
      // print as taken, and the due never goes negative.
      {"down payment above what is left", 100000, 20000, true, PaymentKind::onAccount, 90000, std::nullopt,
       {cash(90000), P{PaymentKind::onAccount, Money(0), std::nullopt, std::nullopt}}},
  };
  for (const auto &c : cases) {
    // Whole lists are compared, so order counts: the down payment comes first, then the remainder.
    // For the financed row 190000000 less 10000000 deposit less 50000000 down leaves 130000000 on
    // account. In the last row 80000 is left after the deposit and 90000 was paid down, so the due
    // is held at 0 instead of -10000. A down payment of 0 adds no line of its own.
    EXPECT_EQ(vehicleSaleReceiptPayments(c.price, c.deposit, c.financed, c.method, c.down, PaymentKind::cash, c.bank), c.payments) << c.name;
  }
}

TEST(VehicleSaleReceipt, ACallerWithoutTheModelsNamePrintsTheNameTheSheetFound) {
  SheetsRig rig;
  QWidget *on = rig.host();
  VehicleSellOutcome outcome{{QStringLiteral("V-0042")}, 190000000, PaymentKind::cash};
  outcome.productName = QStringLiteral("Toyota Premio F EX 2017");
  // 10000000 paisa is Tk 100,000, the amount the sale comment has to print below.
  outcome.depositSettledPaisa = 10000000;
  outcome.payments = vehicleSaleReceiptPayments(190000000, 10000000, false, PaymentKind::cash, 0, PaymentKind::cash, std::nullopt);
  const SalePrintDialogRequest request = vehicleSaleReceiptRequest(*rig.container, on, outcome, std::nullopt, plainUnit(QStringLiteral("veh_1")));
  EXPECT_EQ(request.cart.lines.constFirst().product.name, QStringLiteral("Toyota Premio F EX 2017"));
  EXPECT_EQ(request.saleComment, std::optional<QString>(QStringLiteral("Booking deposit settled: Tk 100,000.00")));
  // The same outcome still carries the longer name, so this shows which of the two wins when both
  // are present.
  EXPECT_EQ(vehicleSaleReceiptRequest(*rig.container, on, outcome, QStringLiteral("Premio"), plainUnit(QStringLiteral("veh_1")))
                .cart.lines.constFirst()
                .product.name,
            QStringLiteral("Premio"))
      << "the caller's name comes first";
}

// A financed sale under a booking: Tk 21,00,000, Tk 50,000 deposit settled, Tk 6,00,000 down in cash and the
// rest on account. The A4 invoice names the buyer and phone, calls the chassis "Chassis" (no "Batch"), and its
// payment box, with the deposit's line, adds up to the total; both languages.
TEST(VehicleSaleReceipt, TheA4InvoiceNamesTheBuyerTheChassisAndAddsUpWithTheDeposit) {
  VehicleUnitRow unit = plainUnit(QStringLiteral("veh_1"));
  unit.vinChassis = QStringLiteral("JTDBT123400012345");
  VehicleSellOutcome outcome{{QStringLiteral("V-0042")}, 210000000, PaymentKind::onAccount};
  outcome.depositSettledPaisa = 5000000;
  // 210000000 less 5000000 deposit less 60000000 cash down leaves 145000000 on account. The three
  // parts together make the full price again, which the payment box is checked for.
  outcome.payments = vehicleSaleReceiptPayments(210000000, 5000000, true, PaymentKind::onAccount, 60000000, PaymentKind::cash,
                                                std::nullopt);
  outcome.buyer = QStringLiteral("Rafiqul Islam · 01712-345678");
  // `batch` is the one text that must not appear; the others must all be found.
  const struct {
    bool bn;
    const char *buyer;
    const char *chassis;
    const char *batch;
    const char *deposit;
  } languages[] = {{false, "BUYER", "Chassis/VIN: JTDBT123400012345", "Batch", "Booking deposit (paid earlier)"},
                   {true, "ক্রেতা", "চেসিস/ভিআইএন: JTDBT123400012345", "ব্যাচ", "বুকিং জমা (আগে পরিশোধিত)"}};
  for (const auto &l : languages) {
    SCOPED_TRACE(l.bn ? "bn" : "en");
    // A new rig for each language, because the request takes its language from the host it is
    // built on.
    SheetsRig rig;
    QWidget *on = rig.host(l.bn, Brightness::light);
    const SalePrintDialogRequest request =
        vehicleSaleReceiptRequest(*rig.container, on, outcome, QStringLiteral("Toyota Premio F EX 2017"), unit);
    ASSERT_EQ(request.languageCode, QString::fromLatin1(l.bn ? "bn" : "en"));
    ReceiptA4InvoiceInput in = a4InvoiceInputOf(request);
    // Both switches are set by hand on the input. The expected chassis wording, and the absence of
    // the batch wording, are for an invoice with them on.
    in.isMotors = true;
    in.showUnitIdentities = true;
    const ReceiptA4Invoice invoice = buildReceiptA4Invoice(in);
    qint64 paid = 0;
    for (const ReceiptA4Row &row : invoice.payments) {
      QString digits = row.value;
      // Dropping everything but 0-9 turns an amount printed with two decimals straight into paisa:
      // "50,000.00" becomes 5000000. Bengali digits would be dropped too, so the total only comes
      // out if both languages print Western digits.
      digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
      paid += digits.toLongLong();
    }
    EXPECT_EQ(paid, 210000000) << "the payment box adds up to the total, in paisa";
    // Cash down, the rest on account and the deposit's own line.
    EXPECT_EQ(invoice.payments.size(), 3);
    const test::ReadPdf pdf =
        test::readPdfIntoGallery(test::awaitTask(renderReceiptA4InvoicePdf(invoice)), QStringLiteral("vehicle-a4-invoice-") + request.languageCode);
    ASSERT_TRUE(pdf.ok());
    // Runs of white space are folded to one space, so a line break in the PDF does not split a
    // text being looked for.
    const QString text = pdf.allText().simplified();
    // The texts hold Bengali letters and a middle dot, hence fromUtf8 below; fromLatin1 would
    // garble them.
    for (const char *needle : {l.buyer, "Rafiqul Islam · 01712-345678", l.chassis, l.deposit}) {
      EXPECT_TRUE(text.contains(QString::fromUtf8(needle))) << needle << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QString::fromUtf8(l.batch))) << text.toStdString();
  }
}

TEST(VehicleSaleReceipt, TheDialogShowsTheSaleNumberAndPrintsTheReceipt) {
  SheetsRig rig;
  QWidget *on = rig.host();
  VehicleUnitRow unit = plainUnit(QStringLiteral("veh_1"));
  unit.vinChassis = QStringLiteral("JTDBT123400012345");
  unit.registrationNo = QStringLiteral("DHA-1234");
  auto closed = std::make_shared<bool>(false);
  // The coroutine is started and left running, so the test can go on to click in the dialog it
  // opened.
  fireAndForget(runCompleted(on, rig.container.get(), VehicleSellOutcome{{QStringLiteral("V-0042")}, 125000000, PaymentKind::bank},
                             QStringLiteral("Toyota Premio F EX 2017"), unit, closed),
                QStringLiteral("test.completed"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-sell-print-receipt")) != nullptr; }));
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-sale-completed-number")), QStringLiteral("Sale No: V-0042"));
  rig.click(QStringLiteral("vehicle-sell-print-receipt"));
  // Printing has to do both: end the completed dialog's await and bring up the print dialog.
  ASSERT_TRUE(rig.settleUntil([&] { return *closed && rig.visible(QStringLiteral("pos-print-dialog")) != nullptr; }));
  const QString preview = rig.labelText(QStringLiteral("pos-print-preview"));
  EXPECT_TRUE(preview.contains(QStringLiteral("V-0042")));
  EXPECT_TRUE(preview.contains(QStringLiteral("JTDBT123400012345")));
  EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-sale-receipt"), false, Brightness::light));
  QTemporaryDir files;
  // The folder must be set before the share click, since the fake dialog saves into it.
  rig.dialogs->saveFolder = files.path();
  rig.click(QStringLiteral("pos-print-share"));
  // A name being offered does not yet mean the file is there, so both are waited for before it is
  // opened.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.dialogs->offeredNames.isEmpty() && QFile::exists(files.filePath(rig.dialogs->offeredNames.constLast())); }));
  QFile file(files.filePath(rig.dialogs->offeredNames.constLast()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const test::ReadPdf pdf = test::readPdf(file.readAll());
  ASSERT_TRUE(pdf.ok());
  EXPECT_TRUE(pdf.allText().contains(QStringLiteral("V-0042")));
  EXPECT_TRUE(pdf.allText().contains(QStringLiteral("Toyota Premio F EX 2017")));
}

TEST(VehicleSaleReceipt, AnAnswerWithoutASaleNumberShowsNothingBehindTheLabel) {
  SheetsRig rig;
  QWidget *on = rig.host();
  auto closed = std::make_shared<bool>(false);
  // A null QString stands for an answer that came without a sale number.
  fireAndForget(runCompleted(on, rig.container.get(), VehicleSellOutcome{{QString()}, 1000, PaymentKind::cash}, std::nullopt,
                             plainUnit(QStringLiteral("veh_1")), closed),
                QStringLiteral("test.completed"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-sale-completed-close")) != nullptr; }));
  // The label's trailing space stays, with nothing after it.
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-sale-completed-number")), QStringLiteral("Sale No: "));
  rig.click(QStringLiteral("vehicle-sale-completed-close"));
  ASSERT_TRUE(rig.settleUntil([&] { return *closed; }));
  // Gives a print dialog the chance to open after the close, so that its absence below means
  // something.
  rig.settle();
  EXPECT_FALSE(rig.visible(QStringLiteral("pos-print-dialog")));
}

}  // namespace vehicle_sale_receipt_test
}  // namespace tavro::vehicles_test
