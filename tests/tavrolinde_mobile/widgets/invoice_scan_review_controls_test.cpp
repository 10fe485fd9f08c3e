// The carton pass, the variance fields, the scan notice and the scan call to action, driven offscreen
// through their keys in hosts that hold the review's rows and figures as the review screen does.
#include "tavrolinde_mobile/src/net/invoice_scans_client.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_carton_pass.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_variance_fields.h"
#include "tavrolinde_mobile/src/widgets/scan_invoice_cta.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::invoice_scan_review_controls_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;

// Number n goes into both the row key and the printed name. The tests place row n at index n, so
// that row(n) on the host and the key row-n mean the same line.
InvoiceScanGridRow cartonRow(int n, std::optional<QString> product, QString batch = {}, std::optional<QDate> expiry = std::nullopt,
                             bool unverified = false) {
  InvoiceScanGridRow row;
  row.rowKey = QStringLiteral("row-%1").arg(n);
  row.extractedName = QStringLiteral("LINE %1 AS PRINTED").arg(n);
  row.productId = product;
  // An unmatched line keeps an empty productName and has only its extracted name.
  if (product) row.productName = QStringLiteral("Product ") + *product;
  row.batchText = std::move(batch);
  row.expiry = expiry;
  row.expiryUnverified = unverified;
  return row;
}

// Keeps the rows as the review does and passes them again after every change.
class CartonHost : public QWidget {
 public:
  // The inputs are moved into the member first, and the pass is built from that member. The host's
  // copy is the one that counts, and the widget gets it again after each change.
  CartonHost(InvoiceScanCartonPassInputs start, QWidget *parent) : QWidget(parent), inputs(std::move(start)) {
    auto *column = new QVBoxLayout(this);
    InvoiceScanCartonPass::Callbacks callbacks;
    // The changed row replaces the held one with the same key, and then all rows go back to the
    // pass. A key matching no row changes nothing, and two rows sharing a key would both be
    // overwritten.
    callbacks.onChanged = [this](const InvoiceScanGridRow &row) {
      ++changes;
      for (InvoiceScanGridRow &held : inputs.rows) {
        if (held.rowKey == row.rowKey) held = row;
      }
      pass->setInputs(inputs);
    };
    // Only the row's key is noted. No date is chosen here, so the row's expiry stays as it was
    // after the button is pressed.
    callbacks.onExpiry = [this](const InvoiceScanGridRow &row) { expiryAsked.append(row.rowKey); };
    callbacks.onBack = [this] { ++backs; };
    pass = new InvoiceScanCartonPass(inputs, callbacks, this);
    column->addWidget(pass);
    column->addStretch(1);
  }
  // Takes a position in the list and not a row key, and does not check its range itself.
  const InvoiceScanGridRow &row(int n) const { return inputs.rows[n]; }
  // For tests that have changed inputs directly. Changes made through the widget are already
  // passed back by onChanged.
  void update() { pass->setInputs(inputs); }

  InvoiceScanCartonPassInputs inputs;
  InvoiceScanCartonPass *pass;
  int changes = 0;
  int backs = 0;
  QStringList expiryAsked;
};

class CartonPassTest : public ::testing::Test {
 protected:
  CartonHost *open(InvoiceScanCartonPassInputs inputs, bool bn = false) {
    host = rig.show([&](QWidget *parent) { return new CartonHost(std::move(inputs), parent); }, {640, 900}, bn);
    return host;
  }
  QString subtitle() { return rig.textOf(QStringLiteral("invoice-scan-carton-subtitle")); }

  ReceivingRig rig;
  CartonHost *host = nullptr;
};

// Expiry is both required and shown, there is no lot hint, and the pass is not busy. Tests change
// single fields of the result to leave these settings.
InvoiceScanCartonPassInputs pharmacyPass(QList<InvoiceScanGridRow> rows) {
  return {std::move(rows), true, true, {QStringLiteral("Batch no."), QStringLiteral("ব্যাচ নম্বর")}, std::nullopt, false};
}

TEST_F(CartonPassTest, CompletenessFollowsTheVertical) {
  const QDate june(2027, 6, 30);
  // One row for each way a line can stand: row 0 lacks an expiry, row 1 has no product, row 2 is
  // complete, row 3 has an unverified expiry, and row 4 has a batch of blanks only.
  const QList<InvoiceScanGridRow> rows = {cartonRow(0, QStringLiteral("napa"), QStringLiteral("B1")),
                                          cartonRow(1, std::nullopt),
                                          cartonRow(2, QStringLiteral("ace"), QStringLiteral("B2"), june),
                                          cartonRow(3, QStringLiteral("seclo"), QStringLiteral("B3"), june, true),
                                          cartonRow(4, QStringLiteral("fexo"), QStringLiteral("   "), june)};
  struct Case {
    const char *vertical;
    bool required, shown;
    QList<bool> open;  // rows 0, 2, 3, 4
  };
  // Row 0 is open only where an expiry is required. Row 3 is open wherever expiry is shown, even
  // if optional, because a date that is present must be verified. Row 4 is open in all three
  // cases, as blanks are no batch number.
  for (const Case &c : {Case{"pharmacy", true, true, {true, false, true, true}}, Case{"supermarket", false, true, {false, false, true, true}},
                        Case{"gadget", false, false, {false, false, false, true}}}) {
    SCOPED_TRACE(c.vertical);
    // The expected flags skip row 1, so position 1 in open stands for row 2.
    const QList<int> matched{0, 2, 3, 4};
    // The function takes shown before required, the reverse of the fields in Case. With the
    // supermarket's false and true, swapped arguments would give other results.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cartonRowIncomplete(rows[matched[i]], c.shown, c.required), c.open[i]) << "row " << matched[i];
    EXPECT_FALSE(cartonRowIncomplete(rows[1], c.shown, c.required)) << "a row without a product is not part of the pass";
  }
  InvoiceScanCartonPassInputs inputs = pharmacyPass(rows);
  open(inputs);
  // The three are rows 0, 3 and 4. Row 1 is not counted and gets no card, although its batch is
  // empty too.
  EXPECT_EQ(subtitle(), QStringLiteral("3 lines need a batch number and expiry — read them off the pack, not the invoice."));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-carton-row-1")), nullptr);
  EXPECT_NE(rig.visible(QStringLiteral("invoice-scan-carton-unverified-row-3")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-carton-unverified-row-2")), nullptr);
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("invoice-scan-carton-expiry-row-0"))->text(), QStringLiteral("Expiry (MM/YYYY)"));
  // The button shows month and year only, so the 30th does not appear.
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("invoice-scan-carton-expiry-row-2"))->text(), QStringLiteral("06/2027"));

  // With expiry neither required nor shown, rows 0 and 3 are settled by their batch alone and only
  // row 4 stays open. The count falls from 3 to 1.
  inputs.expiryRequired = false;
  inputs.expiryShown = false;
  inputs.batchLabel = {QStringLiteral("Serial / lot no."), QStringLiteral("সিরিয়াল / লট নম্বর")};
  host->inputs = inputs;
  host->update();
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-carton-expiry-row-0")) == nullptr; }));
  EXPECT_EQ(subtitle(), QStringLiteral("1 lines need a batch number and expiry — read them off the pack, not the invoice."));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-carton-expiry-row-0")), nullptr) << "no expiry where the shop keeps none";
  EXPECT_NE(rig.visible(QStringLiteral("invoice-scan-carton-unverified-row-3")), nullptr) << "the note follows the row alone";
  QLineEdit *batch = rig.find<QLineEdit>(QStringLiteral("invoice-scan-carton-batch-row-4"));
  batch->setFocus();
  // The typed text lands behind the three blanks already in the field. The row must receive it
  // untrimmed, because blanks are ignored when judging completeness but not removed from what the
  // user wrote.
  QTest::keyClicks(batch, QStringLiteral("SN-77"));
  EXPECT_TRUE(rig.settleUntil([&] { return host->row(4).batchText == QStringLiteral("   SN-77"); }));
  EXPECT_EQ(host->row(4).batchText, QStringLiteral("   SN-77"));
  EXPECT_EQ(subtitle(), QStringLiteral("Every line has its batch and expiry."));
  // The same QLineEdit must survive although the host passes the rows again after each change. A
  // new field would lose the cursor and the focus in the middle of a word.
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("invoice-scan-carton-batch-row-4")), batch) << "the card is kept while typing";
  EXPECT_TRUE(batch->hasFocus());
}

TEST_F(CartonPassTest, SameAsPreviousCopiesFromTheMatchedRowBefore) {
  const QDate june(2027, 6, 30);
  // Row 1 has a batch but no product, so copying must pass over it: row 2 gets B1 from row 0 and
  // not X9. Its own expiry of January 2029 is there to show that the copy replaces it.
  open(pharmacyPass({cartonRow(0, QStringLiteral("napa"), QStringLiteral("B1"), june, true), cartonRow(1, std::nullopt, QStringLiteral("X9")),
                     cartonRow(2, QStringLiteral("ace"), QString(), QDate(2029, 1, 31))}));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-carton-same-row-0")), nullptr) << "the first line has none before it";
  rig.click(QStringLiteral("invoice-scan-carton-same-row-2"));
  EXPECT_TRUE(rig.settleUntil([&] { return host->row(2).batchText == QStringLiteral("B1"); }));
  EXPECT_EQ(host->row(2).batchText, QStringLiteral("B1"));
  EXPECT_EQ(host->row(2).expiry, june);
  // The flag travels with the date. A copied expiry that nobody had verified must not count as
  // verified on the next line.
  EXPECT_TRUE(host->row(2).expiryUnverified);
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("invoice-scan-carton-batch-row-2"))->text(), QStringLiteral("B1"));
  EXPECT_GE(rig.find<QPushButton>(QStringLiteral("invoice-scan-carton-same-row-2"))->height(), 48);
}

TEST_F(CartonPassTest, TheLotHintOffersTheStocksExpiryButLeavesTheLineOpen) {
  InvoiceScanCartonPassInputs inputs = pharmacyPass({cartonRow(0, QStringLiteral("napa"), QStringLiteral("B7")), cartonRow(1, std::nullopt)});
  // The printed expiry is shown as a note and is not taken over. The row's own expiry stays empty
  // until something sets it.
  inputs.rows[0].printedExpiry = QStringLiteral("Exp 12/27");
  // The hint names its row by key, so it appears on that line alone.
  inputs.lotHint = InvoiceScanLotHint{QStringLiteral("row-0"), QDate(2028, 1, 31)};
  open(inputs);
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-carton-printed-expiry-row-0")), QStringLiteral("Printed on the invoice: Exp 12/27"));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-carton-lot-text-row-0")), QStringLiteral("Already in stock, expiring 01/2028"));
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("invoice-scan-carton-lot-use-row-0"))->text(), QStringLiteral("Use 01/2028"));
  rig.click(QStringLiteral("invoice-scan-carton-lot-use-row-0"));
  EXPECT_TRUE(rig.settleUntil([&] { return host->row(0).expiry == QDate(2028, 1, 31); }));
  EXPECT_EQ(host->row(0).expiry, QDate(2028, 1, 31));
  // The date comes from the stock record, so it is marked unverified. That is why openCount()
  // stays at 1 after the hint is used.
  EXPECT_TRUE(host->row(0).expiryUnverified);
  EXPECT_EQ(host->pass->openCount(), 1) << "a stock record is not the carton";
  rig.click(QStringLiteral("invoice-scan-carton-expiry-row-0"));
  EXPECT_EQ(host->expiryAsked, QStringList{QStringLiteral("row-0")});

  // Row 1 has no product and so no card to carry the hint.
  inputs.lotHint = InvoiceScanLotHint{QStringLiteral("row-1"), QDate(2028, 1, 31)};
  // The local inputs still hold the rows as they were at the start, so this assignment also takes
  // back the expiry just adopted on row 0.
  host->inputs = inputs;
  host->update();
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-carton-lot-row-0")) == nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-carton-lot-row-0")), nullptr);
  // The hint back on its line first, so that its going is seen.
  inputs.lotHint = InvoiceScanLotHint{QStringLiteral("row-0"), QDate(2028, 1, 31)};
  host->inputs = inputs;
  host->update();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-carton-lot-row-0")) != nullptr; }));
  inputs.lotHint = InvoiceScanLotHint{QStringLiteral("row-0"), std::nullopt};
  host->inputs = inputs;
  host->update();
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-carton-lot-row-0")) == nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-carton-lot-row-0")), nullptr) << "a hint without an expiry shows nothing";
}

TEST_F(CartonPassTest, BusyDisablesEveryControl) {
  // Two lines are needed because the first offers no copy from a previous one. The hint sits on
  // the second, so every kind of control in the list is on screen at once.
  InvoiceScanCartonPassInputs inputs = pharmacyPass({cartonRow(0, QStringLiteral("napa"), QStringLiteral("B1")), cartonRow(1, QStringLiteral("ace"))});
  inputs.lotHint = InvoiceScanLotHint{QStringLiteral("row-1"), QDate(2028, 1, 31)};
  inputs.busy = true;
  open(inputs);
  for (const char *key : {"invoice-scan-carton-batch-row-0", "invoice-scan-carton-expiry-row-0", "invoice-scan-carton-lot-use-row-1",
                          "invoice-scan-carton-same-row-1", "invoice-scan-carton-back"}) {
    QWidget *control = rig.visible(QString::fromLatin1(key));
    // The control must be there and disabled. Without this check a hidden control would give a
    // null pointer to the next line.
    ASSERT_NE(control, nullptr) << key;
    EXPECT_FALSE(control->isEnabled()) << key;
  }
  host->inputs.busy = false;
  host->update();
  rig.click(QStringLiteral("invoice-scan-carton-back"));
  EXPECT_EQ(host->backs, 1);
}

TEST_F(CartonPassTest, BengaliCountsInBengaliDigits) {
  open(pharmacyPass({cartonRow(0, QStringLiteral("napa"))}), true);
  EXPECT_EQ(subtitle(), QStringLiteral("১টি লাইনে ব্যাচ নম্বর ও মেয়াদ দরকার — চালান নয়, প্যাক থেকে দেখে লিখুন।"));
  // The count in the subtitle turns into Bengali digits, while the date pattern in the button
  // keeps its Latin letters.
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("invoice-scan-carton-expiry-row-0"))->text(), QStringLiteral("মেয়াদ (MM/YYYY)"));
}

// --- Variance fields -----------------------------------------------------------------------------------------

class VarianceHost : public QWidget {
 public:
  // The parameter hides the member, but a plain number is copied and not emptied, so both hold the
  // same value here. The amount starts out empty, meaning nothing has been stated yet.
  VarianceHost(qint64 sum, QWidget *parent) : QWidget(parent), sum(sum) {
    auto *column = new QVBoxLayout(this);
    InvoiceScanVarianceFields::Callbacks callbacks;
    // The typed text goes into amountText and comes straight back through update(), so the field
    // is given its own text again after each change.
    callbacks.onAmountChanged = [this](const QString &text) {
      typed.append(text);
      amountText = text;
      update();
    };
    callbacks.onAcknowledge = [this](bool value) {
      acknowledged = value;
      update();
    };
    fields = new InvoiceScanVarianceFields(inputs(), callbacks, this);
    column->addWidget(fields);
    column->addStretch(1);
  }
  InvoiceScanVarianceInputs inputs() const {
    // Text that cannot be parsed counts as zero. An empty field against lines of 10000 therefore
    // gives a difference of Tk 100.00 less, and the table below expects that not to be flagged.
    const qint64 stated = parseMoney(amountText).value_or(Money()).minor();
    return {amountText, scanVariance(sum, stated), acknowledged, true};
  }
  void update() { fields->setInputs(inputs()); }

  qint64 sum;
  QString amountText;
  bool acknowledged = false;
  QStringList typed;
  InvoiceScanVarianceFields *fields;
};

class VarianceTest : public ::testing::Test {
 protected:
  VarianceHost *open(qint64 sum, bool bn = false) {
    host = rig.show([&](QWidget *parent) { return new VarianceHost(sum, parent); }, {560, 400}, bn);
    return host;
  }
  // Sets the amount from the host's side, without key presses, so the limits on typing are not
  // involved.
  void state(const QString &amount) {
    host->amountText = amount;
    host->update();
    rig.settle(5);
  }
  ReceivingRig rig;
  VarianceHost *host = nullptr;
};

TEST_F(VarianceTest, TheDifferenceReadsAndFlagsByItsBar) {
  struct Row {
    qint64 sum;
    const char *stated;
    const char *delta;
    bool flagged;
  };
  // The bar depends on the size of the total: Tk 4.00 on 1,000.00 passes and Tk 6.00 does not,
  // while on 100.00 a difference of 1.50 is already flagged. It works in both directions. The last
  // case has no stated amount, so even the full Tk 100.00 is not flagged.
  for (const Row &row : {Row{100000, "1000", "Matches the lines", false}, Row{100000, "1004", "Invoice is Tk 4.00 MORE than the lines", false},
                         Row{100000, "1006", "Invoice is Tk 6.00 MORE than the lines", true},
                         Row{10000, "98.50", "Invoice is Tk 1.50 LESS than the lines", true},
                         Row{10000, "", "Invoice is Tk 100.00 LESS than the lines", false}}) {
    SCOPED_TRACE(row.stated);
    // Each case gets its own host, so no text or confirmation carries over from the one before.
    open(row.sum);
    state(QString::fromLatin1(row.stated));
    EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-variance-delta")), QString::fromUtf8(row.delta));
    EXPECT_EQ(rig.find<QLabel>(QStringLiteral("invoice-scan-variance-delta"))->property("flagged").toBool(), row.flagged);
    // The confirmation is shown exactly when the difference is flagged, so an unflagged amount
    // asks for nothing.
    EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-variance-ack")) != nullptr, row.flagged);
  }
  // Reads the host left by the last case, whose lines come to 10000.
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-lines-total-sum")), QStringLiteral("Tk 100.00"));
}

TEST_F(VarianceTest, OnlyDigitsAndAPointUpToTwelveCharacters) {
  open(100000);
  QLineEdit *field = rig.find<QLineEdit>(QStringLiteral("invoice-scan-invoice-amount"));
  field->setFocus();
  // Refused characters are dropped one at a time and the rest still goes in: without the a, the
  // comma and the x, what remains is 10.5.
  QTest::keyClicks(field, QStringLiteral("1a,0.5x"));
  EXPECT_EQ(field->text(), QStringLiteral("10.5"));
  EXPECT_EQ(host->amountText, QStringLiteral("10.5"));
  field->clear();
  QTest::keyClicks(field, QStringLiteral("1234567890123"));
  EXPECT_EQ(field->text(), QStringLiteral("123456789012")) << "the 13th character is refused";
  // A difference of Tk 6.00 on 1,000.00 is flagged, which brings up the confirmation needed for
  // the two presses below.
  state(QStringLiteral("1006"));
  rig.click(QStringLiteral("invoice-scan-variance-ack-box"));
  EXPECT_TRUE(host->acknowledged);
  // The row around the box toggles as well. The box has just set the confirmation, so this press
  // takes it back.
  QTest::mouseClick(rig.find<QWidget>(QStringLiteral("invoice-scan-variance-ack")), Qt::LeftButton, {}, QPoint(200, 24));
  EXPECT_FALSE(host->acknowledged);
}

TEST_F(VarianceTest, TheCaptionFollowsTheDisplayCurrencyInEnglishOnly) {
  // The display currency belongs to Money as a whole and not to one widget. It is changed before
  // the fields are opened, and set back to BDT further down so that it does not reach later tests.
  Money::setDisplayCurrency(Currency::usd);
  open(100000);
  EXPECT_EQ(scanAmountCaption(false), QStringLiteral("Total amount (USD)"));
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("invoice-scan-invoice-amount-prefix"))->text(), QStringLiteral("$ "));
  // The Bengali caption names taka even while the display currency is still USD.
  EXPECT_EQ(scanAmountCaption(true), QStringLiteral("মোট পরিমাণ (টাকা)"));
  Money::setDisplayCurrency(Currency::bdt);
  EXPECT_EQ(scanAmountCaption(false), QStringLiteral("Total amount (BDT)"));
  open(100000, true);
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("invoice-scan-invoice-amount-prefix"))->text(), QStringLiteral("৳ "));
  state(QStringLiteral("1004"));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-variance-delta")), QStringLiteral("চালান লাইনের চেয়ে ৳৪.০০ বেশি"));
}

TEST(InvoiceScanNoticeView, ShowsItsTextAsPlainTextInTheLanguageSwitchedTo) {
  // Declared before the rig and therefore destroyed after it, so the widgets are gone by the time
  // the locale is set back.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  ReceivingRig rig;
  rig.show([](QWidget *parent) {
    // Both languages carry tags, so the test can see that they appear as written and are not
    // turned into bold text.
    return new InvoiceScanNotice(QStringLiteral("exclamation-triangle"), QStringLiteral("<b>Sheet 1 of 2</b>"), QStringLiteral("<b>পাতা ১/২</b>"), parent);
  }, {400, 200});
  QLabel *text = rig.find<QLabel>(QStringLiteral("invoice-scan-notice-text"));
  EXPECT_EQ(text->text(), QStringLiteral("<b>Sheet 1 of 2</b>"));
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
  EXPECT_TRUE(text->wordWrap());
  setAppLocale(localeOf(AppLanguage::bn));
  // The label fetched earlier is asked again, so it must be the same object with a new text. A
  // notice that made a new label would leave this pointer dangling.
  EXPECT_TRUE(rig.settleUntil([&] { return text->text() == QStringLiteral("<b>পাতা ১/২</b>"); }));
  EXPECT_EQ(text->text(), QStringLiteral("<b>পাতা ১/২</b>"));
  // Checked again because the format has to survive the change of text. Qt's automatic detection
  // would read the tags as rich text.
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
}

// --- The call to action ----------------------------------------------------------------------------------------

TEST(ScanInvoiceCtaView, WithAClientItInvitesAndOpensTheCaptureScreen) {
  ReceivingRig rig;
  rig.show([&](QWidget *parent) {
    // The path is handed in by the caller, and the same one is expected as the location after the
    // press.
    return new ScanInvoiceCta(*rig.container, rig.router.get(), QStringLiteral("/home/purchasing/invoice-scans/new"), parent);
  }, {480, 200});
  EXPECT_TRUE(rig.textOf(QStringLiteral("scan-invoice-cta-text")).startsWith(QStringLiteral("Holding a paper challan?")));
  auto *button = rig.find<QPushButton>(QStringLiteral("scan-invoice-cta-action"));
  EXPECT_TRUE(button->isEnabled());
  EXPECT_GE(button->height(), 48);
  rig.click(QStringLiteral("scan-invoice-cta-action"));
  // The router may arrive later than the click, so the location is awaited before it is compared.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/purchasing/invoice-scans/new"); }));
  EXPECT_EQ(rig.location(), QStringLiteral("/home/purchasing/invoice-scans/new"));
}

TEST(ScanInvoiceCtaView, WithoutAClientItSaysToReceiveByHand) {
  RigOptions options;
  // The provider is overridden with an empty pointer, which the widget takes as having no client.
  // The options are moved into the rig, so the override must be added before the rig is made.
  options.extra.push_back(overrideWithValue(invoiceScansClientProvider, std::shared_ptr<InvoiceScansClient>()));
  ReceivingRig rig(std::move(options));
  rig.show([&](QWidget *parent) {
    return new ScanInvoiceCta(*rig.container, rig.router.get(), QStringLiteral("/home/purchasing/invoice-scans/new"), parent);
  }, {480, 200});
  EXPECT_EQ(rig.textOf(QStringLiteral("scan-invoice-cta-text")),
            QStringLiteral("Scanning needs a connection — receive by hand and attach the invoice later."));
  // The button stays in place but cannot be pressed, and the text beside it tells the user what to
  // do instead.
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("scan-invoice-cta-action"))->isEnabled());
}

}  // namespace tavro::invoice_scan_review_controls_test
