// The payment sheet as a cashier uses it: typed amounts, added rows, Enter and Escape, the instalment and
// loyalty sections against a loopback server, and the merchant QR picture from another host.
#include "tests/tavrolinde_mobile/screens/pos_pay_test_support.h"

#include "tavrolinde_mobile/src/widgets/pos_customer_attach_sheet.h"
#include "tavrolinde_mobile/src/screens/pos/pos_pay_summary_p.h"
#include "tavrolinde_mobile/src/widgets/pos_common_p.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_mobile/src/screens/pos/pos_payment_sheet.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_http_server.h"

#include <QApplication>
#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>

namespace tavro::pos_pay_test {
namespace {

// A sell rig with its screen open in the default size and language and a cashier signed in. Lines
// go into the cart before openSheet, since the first tender is filled in from the total. Tests
// that need Bengali or another window size build a PosSellRig themselves.
struct SheetRig {
  explicit SheetRig(BusinessVertical vertical = BusinessVertical::virarozi) : rig(vertical) {
    rig.openScreen();
    signInAs(rig, QStringLiteral("cashier"));
  }
  // Waits until Confirm is visible, so rows and fields can be looked up as soon as this returns.
  Opened<PosPaymentResult> openSheet() {
    Opened<PosPaymentResult> sheet = payOpen(showPosPaymentSheet(rig.window(), *rig.container));
    rig.settleUntil([&] { return payVisible(rig, QStringLiteral("pos-payment-confirm")); });
    return sheet;
  }
  // The row at a position, by the field names its identity gives it.
  QString rowField(int position, const char *prefix) {
    // Rows are named by position but their fields by the row's own identity, so the name has to be
    // looked up afresh after a row is added or removed. After row 0 is deleted, position 0 gives
    // the names that position 1 gave before. A missing row or field gives an empty string.
    QWidget *row = payFind(rig, QStringLiteral("pos-tender-row-") + QString::number(position));
    if (!row) return {};
    for (QWidget *child : row->findChildren<QWidget *>()) {
      // Names containing "error" are passed over, so a prefix cannot bring back a field's error
      // label in place of the field.
      if (child->objectName().startsWith(QString::fromLatin1(prefix)) && !child->objectName().contains(QStringLiteral("error"))) {
        return child->objectName();
      }
    }
    return {};
  }
  // An empty result means the sheet was dismissed, or that it never closed; the second case also
  // records a test failure here. EXPECT is used because ASSERT returns without a value and cannot
  // stand in a function that returns one.
  std::optional<PosPaymentResult> finish(Opened<PosPaymentResult> &sheet) {
    rig.settleUntil([&] { return sheet.done(); });
    EXPECT_TRUE(sheet.done());
    return sheet.done() ? sheet.answer() : std::nullopt;
  }
  PosSellRig rig;
};

// The summary of a sale partly put on the customer's due: what is collected now, what goes on the due, what is
// left, each in its colour, and the note under the box naming the customer (or not, for a blank name).
TEST(PosPaySummaryView, AnOnAccountPartIsSplitFromWhatIsCollectedNow) {
  // One summary to build and the texts it must show; the paid and on-account figures are the same
  // for every case and are set in the loop.
  struct Case {
    bool bn;
    std::optional<QString> name;
    qint64 remaining;
    QString dueLabel, remainingAmount, note;
  };
  // The name is trimmed before use, so " Rahima Begum " gives "Rahima Begum's due", while spaces
  // alone and no name at all both fall back to the unnamed customer. 5050 left reads Tk 50.50, and
  // whole amounts carry no decimals.
  const Case cases[] = {
      {false, QStringLiteral(" Rahima Begum "), 0, QStringLiteral("To Rahima Begum's due"), QStringLiteral("Tk 0"),
       QStringLiteral("Tk 300 is NOT collected now — it goes on Rahima Begum's due.")},
      {false, QStringLiteral("   "), 5050, QStringLiteral("To customer's due"), QStringLiteral("Tk 50.50"),
       QStringLiteral("Tk 300 is NOT collected now — it goes on the customer's due.")},
      {true, QStringLiteral("রহিমা"), 0, QStringLiteral("রহিমা-এর বাকির খাতায়"), QStringLiteral("৳০"),
       QStringLiteral("৳৩০০ এখন আদায় হচ্ছে না — রহিমা-এর বাকির খাতায় যোগ হবে।")},
      {true, std::nullopt, 0, QStringLiteral("গ্রাহকের বাকির খাতায়"), QStringLiteral("৳০"),
       QStringLiteral("৳৩০০ এখন আদায় হচ্ছে না — গ্রাহকের বাকির খাতায় যোগ হবে।")},
  };
  AppTheme theme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dueLabel.toStdString());
    QWidget window;
    PosPaySummaryFigures figures;
    // 50000 paid with 30000 of it on account leaves 20000, the Tk 200 expected below as collected
    // now.
    figures.paidMinor = 50000;
    figures.onAccountMinor = 30000;
    figures.remainingMinor = c.remaining;
    figures.hasCash = true;
    figures.customerName = c.name;
    // Owned by the window, which is destroyed at the end of each pass and takes the summary with
    // it.
    auto *summary = new PosPaySummary(figures, c.bn, &window);
    const auto line = [&](const char *key) { return summary->findChild<QWidget *>(QString::fromLatin1(key)); };
    // Gives an empty string for a missing label, so an absent line shows up as a failed comparison
    // and not as a crash. The lambdas below do the same.
    const auto amount = [&](const char *key) {
      auto *label = summary->findChild<QLabel *>(QString::fromLatin1(key) + QStringLiteral("-amount"));
      return label ? label->text() : QString();
    };
    // Reads the full text, because an elided label may show a shortened one when it is narrow.
    const auto labelOf = [&](const char *key) {
      QWidget *row = line(key);
      auto *label = row ? row->findChild<PosElidedLabel *>() : nullptr;
      return label ? label->fullText() : QString();
    };
    const auto tone = [&](const char *key) {
      auto *label = summary->findChild<QLabel *>(QString::fromLatin1(key) + QStringLiteral("-amount"));
      return label ? label->palette().color(QPalette::Active, QPalette::WindowText) : QColor();
    };
    EXPECT_EQ(amount("pos-pay-collecting-now"), c.bn ? QStringLiteral("৳২০০") : QStringLiteral("Tk 200"));
    EXPECT_EQ(labelOf("pos-pay-to-customer-due"), c.dueLabel);
    EXPECT_EQ(amount("pos-pay-to-customer-due"), c.bn ? QStringLiteral("৳৩০০") : QStringLiteral("Tk 300"));
    EXPECT_EQ(amount("pos-pay-remaining"), c.remainingAmount);
    const ViraroziColors &colors = ViraroziColors::of(summary);
    EXPECT_EQ(tone("pos-pay-to-customer-due"), readableTextColor(colors, ColorToken::danger));
    // The colour follows the amount: the 5050 case must read as danger, the cases with nothing
    // left as muted.
    EXPECT_EQ(tone("pos-pay-remaining"), readableTextColor(colors, c.remaining > 0 ? ColorToken::danger : ColorToken::fgMuted));
    EXPECT_EQ(amount("pos-pay-change-due"), c.bn ? QStringLiteral("৳০") : QStringLiteral("Tk 0"));
    // With part of the sale on account, the tender total and settled lines must not be built at
    // all; the split lines stand in their place.
    EXPECT_EQ(line("pos-pay-tender-total"), nullptr);
    EXPECT_EQ(line("pos-pay-settled"), nullptr);
    auto *note = summary->findChild<QLabel *>(QStringLiteral("pos-pay-on-account-note"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), c.note);
    // The note contains a name somebody typed, so it must be plain text: tags in a name are then
    // shown as typed and not rendered.
    EXPECT_EQ(note->textFormat(), Qt::PlainText);
  }
}

TEST(PosPaySheet, ALoneCashRowPaysTheTotalAndKeepsTheCashGiven) {
  SheetRig s;
  // 34750 is in minor units, a hundred to the taka, so the sheet opens with 347.50 in the amount.
  addLine(s.rig, QStringLiteral("p1"), QStringLiteral("Napa Extra"), 34750);
  Opened<PosPaymentResult> sheet = s.openSheet();
  const QString amount = s.rowField(0, "tender-amount-");
  EXPECT_EQ(payText(s.rig, amount), QStringLiteral("347.50"));
  EXPECT_TRUE(payWait<QPushButton>(s.rig, QStringLiteral("pos-payment-confirm"))->isEnabled());
  // More than is due. With a lone cash row the excess does not become part of the payment: the
  // result books 34750 as the amount and 50000 as the cash given.
  payType(s.rig, amount, QStringLiteral("500.00"));
  payClick(s.rig, QStringLiteral("cash-quick-amount-500"));
  EXPECT_EQ(payText(s.rig, s.rowField(0, "tender-tendered-")), QStringLiteral("500"));
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-pay-tender-total-amount")), QStringLiteral("Tk 347.50"));
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-pay-settled-amount")), QStringLiteral("Tk 0"));
  // Return in the amount field confirms the sheet, as a click on Confirm would.
  QTest::keyClick(payFind<QLineEdit>(s.rig, amount), Qt::Key_Return);
  const std::optional<PosPaymentResult> result = s.finish(sheet);
  ASSERT_TRUE(result);
  ASSERT_EQ(result->payments.size(), 1);
  EXPECT_EQ(result->payments[0].kind, PaymentKind::cash);
  EXPECT_EQ(result->payments[0].amount.minor(), 34750);
  EXPECT_EQ(result->payments[0].tendered, Money(50000));
  // Neither an instalment plan nor a note was entered, so both come back absent and not as empty
  // values.
  EXPECT_EQ(result->emiPlan, std::nullopt);
  EXPECT_EQ(result->note, std::nullopt);
}

// In Bengali the quick-cash amounts and the change read in Bengali digits, as the rest of the sheet does.
TEST(PosPaySheet, BengaliQuickCashAndChangeReadInBengaliDigits) {
  PosSellRig rig;
  rig.openScreen({1200, 760}, true);
  signInAs(rig, QStringLiteral("cashier"));
  addLine(rig, QStringLiteral("p1"), QStringLiteral("Napa Extra"), 34750);
  Opened<PosPaymentResult> sheet = payOpen(showPosPaymentSheet(rig.window(), *rig.container));
  ASSERT_TRUE(rig.settleUntil([&] { return payVisible(rig, QStringLiteral("cash-quick-amount-500")); }));
  // Finding the Bengali digits is not enough, since a text could mix both sets; this catches any
  // ASCII digit left beside them.
  const auto hasAsciiDigit = [](const QString &text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  };
  const QString chip = payFind<QAbstractButton>(rig, QStringLiteral("cash-quick-amount-500"))->text();
  EXPECT_TRUE(chip.contains(QStringLiteral("৫০০"))) << chip.toStdString();
  EXPECT_FALSE(hasAsciiDigit(chip)) << chip.toStdString();
  payClick(rig, QStringLiteral("cash-quick-amount-500"));
  QLabel *change = nullptr;
  // The name is known by its prefix alone, so the last visible match is kept. There is one tender
  // row here, hence one change label.
  for (QLabel *label : rig.visibleNamed<QLabel>(QStringLiteral("tender-change-"))) change = label;
  ASSERT_NE(change, nullptr);
  // 500 given for 347.50 leaves 152.50, and the whole taka of that are looked for.
  EXPECT_TRUE(change->text().contains(QStringLiteral("১৫২"))) << change->text().toStdString();
  EXPECT_FALSE(hasAsciiDigit(change->text())) << change->text().toStdString();
}

// Bengali digits typed into the amount and the cash given are read as the numbers they are and shown in
// the page's digits; the sale is paid with what they say.
TEST(PosPaySheet, BengaliDigitsTypedIntoTheAmountsAreReadAndShownInThePagesDigits) {
  // Both passes type the same Bengali digits; the table holds how the page must show them, in
  // Bengali on one and in ASCII on the other.
  const struct {
    bool bengali;
    const char *amount;
    const char *given;
    const char *change;
  } cases[] = {{true, "৩৪৭.৫০", "৫০০", "১৫২.৫০"}, {false, "347.50", "500", "152.50"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bengali);
    PosSellRig rig;
    rig.openScreen({1200, 760}, c.bengali);
    signInAs(rig, QStringLiteral("cashier"));
    addLine(rig, QStringLiteral("p1"), QStringLiteral("Napa Extra"), 34750);
    Opened<PosPaymentResult> sheet = payOpen(showPosPaymentSheet(rig.window(), *rig.container));
    ASSERT_TRUE(rig.settleUntil([&] { return payVisible(rig, QStringLiteral("pos-payment-confirm")); }));
    // Does the work of SheetRig::rowField for a plain rig: the name of the first visible edit with
    // this prefix, or an empty string.
    const auto field = [&](const char *prefix) {
      for (QLineEdit *edit : rig.visibleNamed<QLineEdit>(QString::fromLatin1(prefix))) return edit->objectName();
      return QString();
    };
    const QString amount = field("tender-amount-");
    const QString given = field("tender-tendered-");
    // Stops here when a field is missing, before an empty name is used for a lookup.
    ASSERT_FALSE(amount.isEmpty() || given.isEmpty());
    EXPECT_EQ(payText(rig, amount), QString::fromUtf8(c.amount)) << "the amount due, as the sheet fills it in";

    // On the English page this also tests the rewriting: ৩৪৭.৫০ goes in and 347.50 must be shown.
    payType(rig, amount, QStringLiteral("৩৪৭.৫০"));
    EXPECT_EQ(payText(rig, amount), QString::fromUtf8(c.amount));
    payType(rig, given, QStringLiteral("৫০০"));
    EXPECT_EQ(payText(rig, given), QString::fromUtf8(c.given));
    QLabel *change = nullptr;
    for (QLabel *label : rig.visibleNamed<QLabel>(QStringLiteral("tender-change-"))) change = label;
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(change->text().contains(QString::fromUtf8(c.change))) << change->text().toStdString();

    QTest::keyClick(payFind<QLineEdit>(rig, amount), Qt::Key_Return);
    ASSERT_TRUE(rig.settleUntil([&] { return sheet.done(); }));
    const std::optional<PosPaymentResult> result = sheet.answer();
    ASSERT_TRUE(result);
    ASSERT_EQ(result->payments.size(), 1);
    // Whichever digits were on screen, the result holds the same numbers: 34750 due and 50000
    // given.
    EXPECT_EQ(result->payments[0].amount.minor(), 34750);
    EXPECT_EQ(result->payments[0].tendered, Money(50000));
  }
}

TEST(PosPaySheet, TwoTendersAboveTheTotalAreRefusedUntilTheCashIsGivenAsCashGiven) {
  SheetRig s;
  addLine(s.rig, QStringLiteral("p1"), QStringLiteral("Seclo 20"), 34750);
  Opened<PosPaymentResult> sheet = s.openSheet();
  // The first row already covers the total: the new bKash row comes empty.
  payClick(s.rig, QStringLiteral("pos-add-tender"));
  EXPECT_TRUE(payText(s.rig, s.rowField(1, "tender-amount-")).isEmpty());
  // A new bKash row has no transaction reference yet, and the sheet says so at once, before
  // anything is typed into it.
  EXPECT_TRUE(payVisible(s.rig, QStringLiteral("pos-tender-ref-error")));
  payType(s.rig, s.rowField(1, "tender-amount-"), QStringLiteral("300.00"));
  payType(s.rig, s.rowField(1, "tender-ref-"), QStringLiteral("8N7A6D5"));
  // 300 and 100 make 400 against 347.50 due, 52.50 too much. With two tenders the excess is not
  // turned into change by itself, as it is for a lone cash row.
  payType(s.rig, s.rowField(0, "tender-amount-"), QStringLiteral("100.00"));
  ASSERT_TRUE(payVisible(s.rig, QStringLiteral("pos-tender-overpaid-error")));
  EXPECT_FALSE(payFind<QPushButton>(s.rig, QStringLiteral("pos-payment-confirm"))->isEnabled());
  // The keyboard must be held back as the button is: Return on an overpaid sheet may not confirm
  // it.
  QTest::keyClick(payFind<QLineEdit>(s.rig, s.rowField(0, "tender-amount-")), Qt::Key_Return);
  EXPECT_FALSE(s.rig.settleUntil([&] { return sheet.done(); }, 50)) << "an overpaid sheet was confirmed";
  EXPECT_FALSE(sheet.done());

  // 47.50 with the 300 of bKash meets the total exactly. The 100 handed over then goes in its own
  // field, and 100 less 47.50 gives the 52.50 of change expected below, on the row and in the
  // summary alike.
  payType(s.rig, s.rowField(0, "tender-amount-"), QStringLiteral("47.50"));
  payType(s.rig, s.rowField(0, "tender-tendered-"), QStringLiteral("100"));
  EXPECT_FALSE(payVisible(s.rig, QStringLiteral("pos-tender-overpaid-error")));
  EXPECT_EQ(payText(s.rig, s.rowField(0, "tender-change-")), QStringLiteral("Tk 52.50"));
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-pay-change-due-amount")), QStringLiteral("Tk 52.50"));
  payClick(s.rig, QStringLiteral("pos-payment-confirm"));
  const std::optional<PosPaymentResult> result = s.finish(sheet);
  ASSERT_TRUE(result);
  // The payments come back in the order of the rows, cash first and bKash second, which the index
  // checks below rely on.
  ASSERT_EQ(result->payments.size(), 2);
  EXPECT_EQ(result->payments[0].kind, PaymentKind::cash);
  EXPECT_EQ(result->payments[0].amount.minor(), 4750);
  EXPECT_EQ(result->payments[0].tendered, Money(10000));
  EXPECT_EQ(result->payments[1].kind, PaymentKind::bkash);
  EXPECT_EQ(result->payments[1].amount.minor(), 30000);
  EXPECT_EQ(result->payments[1].txnRef, QStringLiteral("8N7A6D5"));
}

// However many rows the cashier adds, Confirm stays on screen, whole, and the rows scroll above it.
TEST(PosPaySheet, ConfirmStaysInViewWhileTheTendersScroll) {
  SheetRig s;
  addLine(s.rig, QStringLiteral("p1"), QStringLiteral("Napa"), 10000);
  Opened<PosPaymentResult> sheet = s.openSheet();
  // Four more rows make five in all, enough to overflow this window.
  for (int added = 0; added < 4; ++added) payClick(s.rig, QStringLiteral("pos-add-tender"));
  s.rig.settle(50);
  auto *confirm = payFind<QPushButton>(s.rig, QStringLiteral("pos-payment-confirm"));
  auto *scroll = payFind<QScrollArea>(s.rig, QStringLiteral("pos-payment-scroll"));
  ASSERT_TRUE(confirm && scroll);
  // If the rows all fitted, the checks below would pass without proving anything, so the overflow
  // is made certain first.
  ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the rows should overflow this window";
  // A widget's position is relative to its parent, so it is mapped to the window before the two
  // rectangles are compared.
  const QRect inWindow(confirm->mapTo(s.rig.window(), QPoint(0, 0)), confirm->size());
  EXPECT_TRUE(s.rig.window()->rect().contains(inWindow));
  // Lying inside the window does not rule out being covered or clipped. The visible region must
  // span the whole button as well.
  EXPECT_EQ(confirm->visibleRegion().boundingRect(), confirm->rect());
  // Confirm sits outside the scroll area, which is why scrolling the rows cannot carry it away.
  EXPECT_FALSE(scroll->isAncestorOf(confirm));
}

TEST(PosPaySheet, EscapeAnswersNothingAndARemovedRowTakesOnlyItself) {
  SheetRig s;
  addLine(s.rig, QStringLiteral("p1"), QStringLiteral("Napa"), 10000);
  Opened<PosPaymentResult> sheet = s.openSheet();
  payClick(s.rig, QStringLiteral("pos-add-tender"));
  // Remembered before the first row goes, to show below that the surviving row is the same one
  // with its old field names, moved up to position 0.
  const QString second = s.rowField(1, "tender-amount-");
  payClick(s.rig, s.rowField(0, "tender-delete-"));
  // The bKash row keeps its fields after the row before it went.
  EXPECT_EQ(s.rowField(0, "tender-amount-"), second);
  // The row left alone offers no delete button, so the sheet keeps one tender to pay with.
  EXPECT_EQ(payWait(s.rig, s.rowField(0, "tender-delete-"), 200), nullptr);
  QTest::keyClick(payFind<QLineEdit>(s.rig, second), Qt::Key_Escape);
  const std::optional<PosPaymentResult> result = s.finish(sheet);
  EXPECT_FALSE(result);
  // Escape leaves nothing behind: the payments held outside the sheet are still empty.
  EXPECT_TRUE(s.rig.container->read(posPaymentsProvider).isEmpty());
}

// The down payment's caption names the currency the amounts are shown in, in the page's form of its sign,
// beside a monthly preview in that currency.
TEST(PosPaySheet, TheDownPaymentCaptionFollowsTheDisplayCurrency) {
  // The display currency is shared by the whole process. The destructor puts it back even when an
  // ASSERT leaves the test early; otherwise later tests would run in dollars.
  struct CurrencyReset {
    Currency saved = Money::displayCurrency();
    ~CurrencyReset() { Money::setDisplayCurrency(saved); }
  } reset;
  // The caption depends on both the language and the currency: the taka sign changes with the
  // page, the dollar sign does not. The cases marked shoot are also rendered to a picture, in
  // light and dark.
  const struct {
    bool bengali;
    Currency currency;
    Brightness brightness;
    const char *caption;
    bool shoot;
  } cases[] = {
      {false, Currency::bdt, Brightness::light, "Down payment (Tk)", false},
      {true, Currency::bdt, Brightness::light, "ডাউন পেমেন্ট (৳)", false},
      {false, Currency::usd, Brightness::light, "Down payment ($)", true},
      {true, Currency::usd, Brightness::light, "ডাউন পেমেন্ট ($)", true},
      {false, Currency::usd, Brightness::dark, "Down payment ($)", true},
      {true, Currency::usd, Brightness::dark, "ডাউন পেমেন্ট ($)", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.caption);
    // Set before the screen and the sheet are built, so their texts are made with this currency
    // from the start.
    Money::setDisplayCurrency(c.currency);
    PosSellRig rig(BusinessVertical::gadget);
    rig.openScreen({1200, 900}, c.bengali, c.brightness);
    signInAs(rig, QStringLiteral("cashier"));
    // Starts from the fallback configuration and replaces the instalment settings alone.
    SiteConfig config = fallbackSiteConfig();
    config.emi = EmiConfig{true, {3, 6, 12}, 0, QStringLiteral("Financed by City Bank")};
    rig.container->set(pos_sell_test::rigSiteConfigProvider, config);
    addLine(rig, QStringLiteral("ph"), QStringLiteral("Samsung Galaxy A55 5G (8/256 GB) Awesome Iceblue"), 12'000'000);
    Opened<PosPaymentResult> sheet = payOpen(showPosPaymentSheet(rig.window(), *rig.container));
    ASSERT_NE(payWait(rig, QStringLiteral("pos-emi-toggle")), nullptr);
    payClick(rig, QStringLiteral("pos-emi-toggle"));
    payClick(rig, QStringLiteral("pos-emi-tenure-6"));
    payType(rig, QStringLiteral("pos-emi-down-field"), QStringLiteral("20000"));
    // The caption is the line above the field that starts as the caption does.
    QString caption;
    if (QWidget *section = payFind(rig, QStringLiteral("pos-emi-section"))) {
      // Both languages' openings are accepted here, so a caption in the wrong language is still
      // found and then fails the comparison. With no match the caption stays empty and fails as
      // well.
      for (QLabel *label : section->findChildren<QLabel *>()) {
        if (label->isVisible() && (label->text().startsWith(QStringLiteral("Down payment")) || label->text().startsWith(QStringLiteral("ডাউন পেমেন্ট")))) {
          caption = label->text();
        }
      }
    }
    EXPECT_EQ(caption, QString::fromUtf8(c.caption));
    const QString sign = c.currency == Currency::usd ? QStringLiteral("$") : c.bengali ? QStringLiteral("৳") : QStringLiteral("Tk");
    EXPECT_TRUE(payText(rig, QStringLiteral("pos-emi-monthly-preview")).startsWith(sign))
        << payText(rig, QStringLiteral("pos-emi-monthly-preview")).toStdString();
    if (c.shoot) {
      if (auto *section = payFind(rig, QStringLiteral("pos-emi-section"))) {
        // Climbs from the section to the nearest scroll area around it and scrolls the section
        // into view; otherwise the picture might not show it.
        for (QWidget *up = section->parentWidget(); up; up = up->parentWidget()) {
          if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
            scroll->ensureWidgetVisible(section);
            break;
          }
        }
      }
      EXPECT_TRUE(rig.shoot(QStringLiteral("pos-payment-sheet-emi"), c.bengali, c.brightness, 200));
    }
    // The key goes to whatever holds the focus, or to the window when nothing does. The sheet is
    // closed before this pass's rig is destroyed.
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : rig.window(), Qt::Key_Escape);
    rig.settleUntil([&] { return sheet.done(); });
  }
}

TEST(PosPaySheet, AnInstalmentPlanIsPreviewedAndReturnedOnlyWhileSwitchedOn) {
  SheetRig s(BusinessVertical::gadget);
  SiteConfig config = fallbackSiteConfig();
  config.emi = EmiConfig{true, {3, 6, 12}, 0, QStringLiteral("Financed by City Bank")};
  s.rig.container->set(pos_sell_test::rigSiteConfigProvider, config);
  // 6,000,000 minor units are Tk 60,000, the price the monthly amounts below start from.
  addLine(s.rig, QStringLiteral("ph"), QStringLiteral("Galaxy A55"), 6'000'000);
  Opened<PosPaymentResult> sheet = s.openSheet();
  ASSERT_TRUE(payVisible(s.rig, QStringLiteral("pos-emi-section")));
  payClick(s.rig, QStringLiteral("pos-emi-toggle"));
  // Switching the plan on selects the first tenure offered, so three months is checked before six
  // is chosen.
  EXPECT_TRUE(payFind<QToolButton>(s.rig, QStringLiteral("pos-emi-tenure-3"))->isChecked());
  payClick(s.rig, QStringLiteral("pos-emi-tenure-6"));
  payType(s.rig, QStringLiteral("pos-emi-down-field"), QStringLiteral("10000"));
  // 60,000 less 10,000 down is 50,000. A sixth of it is 8,333.33 and a fraction, and it is rounded
  // up to 8,333.34 so that six payments do not fall short.
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-emi-monthly-preview")), QStringLiteral("Tk 8,333.34/mo × 6"));
  // A negative down payment counts as none: the preview goes back to 60,000 over six months,
  // 10,000 each.
  payType(s.rig, QStringLiteral("pos-emi-down-field"), QStringLiteral("-5"));
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-emi-monthly-preview")), QStringLiteral("Tk 10,000/mo × 6"));
  // Entered again because the plan returned must carry this amount, 1,000,000 in minor units.
  payType(s.rig, QStringLiteral("pos-emi-down-field"), QStringLiteral("10000"));
  payClick(s.rig, QStringLiteral("pos-payment-confirm"));
  const std::optional<PosPaymentResult> result = s.finish(sheet);
  ASSERT_TRUE(result && result->emiPlan);
  EXPECT_EQ(*result->emiPlan, (EmiPlan{6, 1'000'000}));

  // A second sheet on the same cart. Two clicks bring the switch back to where it began, which is
  // off, so the plan taken the first time must not reappear.
  Opened<PosPaymentResult> again = s.openSheet();
  payClick(s.rig, QStringLiteral("pos-emi-toggle"));
  payClick(s.rig, QStringLiteral("pos-emi-toggle"));
  payClick(s.rig, QStringLiteral("pos-payment-confirm"));
  const std::optional<PosPaymentResult> off = s.finish(again);
  ASSERT_TRUE(off);
  EXPECT_EQ(off->emiPlan, std::nullopt);
}

// Stands in for the loyalty endpoints with fixed rules and balances the test chooses. It keeps a
// reference to the rig, which must outlive it, and the account and the attached customer are set
// before the sheet opens.
struct LoyaltyServer {
  explicit LoyaltyServer(SheetRig &s) : s(s) {
    s.rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/loyalty/program"), [this](const LoopbackHttpRequest &) {
      Json program = Json::object();
      // The rules the tests count with: five points for each whole 100 taka, 100 paisa or one taka
      // off per point, and at least 100 points to redeem.
      program["enabled"] = true;
      program["earn_points_per_100"] = 5;
      program["redeem_paisa_per_point"] = 100;
      program["min_redeem_points"] = 100;
      return LoopbackHttpResponse::json(200, okData(program));
    });
  }
  // Calling this again for the same customer changes the balance that later requests get; a sheet
  // opened afterwards then shows the new one. A delay holds the answer back, which lets a test act
  // while it is on its way.
  void account(const QString &customerId, qint64 balance, int delayMs = 0) {
    s.rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/loyalty/accounts/") + customerId,
                              [balance, delayMs](const LoopbackHttpRequest &) {
                                Json account = Json::object();
                                account["points_balance"] = balance;
                                LoopbackHttpResponse response = LoopbackHttpResponse::json(200, okData(account));
                                if (delayMs > 0) response.withDelay(delayMs);
                                return response;
                              });
  }
  // Customers differ by id and name and share one phone number, so what a test tells apart is the
  // id.
  void attach(const QString &id) {
    Customer customer;
    customer.id = id;
    customer.phone = QStringLiteral("01711000000");
    customer.name = QStringLiteral("Customer ") + id;
    applyAttachedCustomer(*s.rig.container, customer, true, false);
  }
  SheetRig &s;
};

TEST(PosPaySheet, LoyaltyPointsAreCheckedAgainstTheRulesAndTheDiscountableAmount) {
  SheetRig s;
  LoyaltyServer loyalty(s);
  // A balance of 50 is below the minimum of 100, so an entry of 80 breaks both rules at once and
  // the message tells which is checked first.
  loyalty.account(QStringLiteral("c1"), 50);
  loyalty.attach(QStringLiteral("c1"));
  addLine(s.rig, QStringLiteral("p1"), QStringLiteral("Monas 10"), 40000);
  Opened<PosPaymentResult> sheet = s.openSheet();
  ASSERT_NE(payWait(s.rig, QStringLiteral("pos-loyalty-redeem-section")), nullptr);
  // The minimum is checked before the balance.
  payType(s.rig, QStringLiteral("pos-loyalty-redeem-field"), QStringLiteral("80"));
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-loyalty-redeem-error")), QStringLiteral("Minimum 100 points to redeem."));
  payType(s.rig, QStringLiteral("pos-loyalty-redeem-field"), QStringLiteral("120"));
  // 120 clears the minimum, so now the balance of 50 is what stops it.
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-loyalty-redeem-error")), QStringLiteral("Only 50 points available."));
  EXPECT_FALSE(payFind<QPushButton>(s.rig, QStringLiteral("pos-payment-confirm"))->isEnabled());
  // The sheet is closed and a new one opened for the next balance, so that the account is loaded
  // again.
  QTest::keyClick(payFind<QLineEdit>(s.rig, QStringLiteral("pos-loyalty-redeem-field")), Qt::Key_Escape);
  s.finish(sheet);

  // One point is one point.
  loyalty.account(QStringLiteral("c1"), 1);
  Opened<PosPaymentResult> single = s.openSheet();
  ASSERT_NE(payWait(s.rig, QStringLiteral("pos-loyalty-redeem-section")), nullptr);
  payType(s.rig, QStringLiteral("pos-loyalty-redeem-field"), QStringLiteral("120"));
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-loyalty-redeem-error")), QStringLiteral("Only 1 point available."));
  QTest::keyClick(payFind<QLineEdit>(s.rig, QStringLiteral("pos-loyalty-redeem-field")), Qt::Key_Escape);
  s.finish(single);

  loyalty.account(QStringLiteral("c1"), 1000);
  Opened<PosPaymentResult> rich = s.openSheet();
  ASSERT_NE(payWait(s.rig, QStringLiteral("pos-loyalty-redeem-section")), nullptr);
  // 500 points are within the balance of 1000 but worth Tk 500, more than the cart of Tk 400, so
  // the third rule is the one that refuses them.
  payType(s.rig, QStringLiteral("pos-loyalty-redeem-field"), QStringLiteral("500"));
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-loyalty-redeem-error")),
            QStringLiteral("Redeem value cannot exceed the discountable amount (Tk 400)."));
  EXPECT_FALSE(payFind<QPushButton>(s.rig, QStringLiteral("pos-payment-confirm"))->isEnabled());
  // 150 points take 15000 off 40000, leaving 25000 due. The preview, the Confirm button and the
  // payment must all agree on it.
  payType(s.rig, QStringLiteral("pos-loyalty-redeem-field"), QStringLiteral("150"));
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-loyalty-redeem-preview")), QStringLiteral("150 points = Tk 150 off → due Tk 250"));
  // 250 taka due earns two whole hundreds at five points.
  EXPECT_TRUE(payVisible(s.rig, QStringLiteral("pos-loyalty-earn-hint")));
  EXPECT_TRUE(payText(s.rig, QStringLiteral("pos-payment-confirm")).endsWith(QStringLiteral("Tk 250")));
  payClick(s.rig, QStringLiteral("pos-payment-confirm"));
  const std::optional<PosPaymentResult> result = s.finish(rich);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->redeemPoints, 150);
  EXPECT_EQ(result->redeemValueMinor, 15000);
  ASSERT_EQ(result->payments.size(), 1);
  // The tender was not touched: it followed the amount due down from 400 to 250 by itself.
  EXPECT_EQ(result->payments[0].amount.minor(), 25000);
}

// Points that pay for the whole cart: the sheet takes no tender and says so, and the sale records no money.
TEST(PosPaySheet, PointsCoveringTheCartTakeNoTender) {
  SheetRig s;
  LoyaltyServer loyalty(s);
  loyalty.account(QStringLiteral("c1"), 1000);
  loyalty.attach(QStringLiteral("c1"));
  addLine(s.rig, QStringLiteral("p1"), QStringLiteral("Monas 10"), 50000);
  Opened<PosPaymentResult> sheet = s.openSheet();
  ASSERT_NE(payWait(s.rig, QStringLiteral("pos-loyalty-redeem-field")), nullptr);
  // 500 points at 100 paisa each are 50000, exactly the price of the cart, so nothing is left to
  // collect.
  payType(s.rig, QStringLiteral("pos-loyalty-redeem-field"), QStringLiteral("500"));
  ASSERT_TRUE(payVisible(s.rig, QStringLiteral("pos-pay-nothing-due")));
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-pay-nothing-due")),
            QStringLiteral("The points pay for the whole sale: no cash or other payment is taken."));
  EXPECT_FALSE(payVisible(s.rig, QStringLiteral("pos-tender-row-0")));
  EXPECT_FALSE(payVisible(s.rig, QStringLiteral("pos-add-tender")));
  auto *confirm = payFind<QPushButton>(s.rig, QStringLiteral("pos-payment-confirm"));
  // A sheet with no tender must still confirm, since there is nothing due.
  ASSERT_TRUE(confirm->isEnabled());
  EXPECT_EQ(confirm->text(), QStringLiteral("Confirm — nothing to collect"));
  payClick(s.rig, QStringLiteral("pos-payment-confirm"));
  const std::optional<PosPaymentResult> result = s.finish(sheet);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->payments.isEmpty()) << "no cash is booked";
  EXPECT_EQ(result->redeemPoints, 500);
  EXPECT_EQ(result->redeemValueMinor, 50000);

  // Fewer points bring the tender back, prefilled with what is now due.
  Opened<PosPaymentResult> part = s.openSheet();
  ASSERT_NE(payWait(s.rig, QStringLiteral("pos-loyalty-redeem-field")), nullptr);
  // All the points first, so that the tender goes away, and then fewer, so that it has to come
  // back.
  payType(s.rig, QStringLiteral("pos-loyalty-redeem-field"), QStringLiteral("500"));
  payType(s.rig, QStringLiteral("pos-loyalty-redeem-field"), QStringLiteral("100"));
  EXPECT_FALSE(payVisible(s.rig, QStringLiteral("pos-pay-nothing-due")));
  ASSERT_TRUE(payVisible(s.rig, QStringLiteral("pos-tender-row-0")));
  // 100 points are worth Tk 100, so 400 of the 500 is due. The cart is unchanged after the first
  // sheet, as confirming there just returned an answer.
  EXPECT_EQ(payText(s.rig, s.rowField(0, "tender-amount-")), QStringLiteral("400"));
  payClick(s.rig, QStringLiteral("pos-payment-confirm"));
  const std::optional<PosPaymentResult> paid = s.finish(part);
  ASSERT_TRUE(paid);
  ASSERT_EQ(paid->payments.size(), 1);
  EXPECT_EQ(paid->payments[0].amount.minor(), 40000);
}

TEST(PosPaySheet, WholeHundredsOfTheAmountDueEarnPoints) {
  SheetRig s;
  LoyaltyServer loyalty(s);
  // With no points there is nothing to redeem, but the sale still earns, so the hint must show.
  loyalty.account(QStringLiteral("c1"), 0);
  loyalty.attach(QStringLiteral("c1"));
  // One paisa short of Tk 2,000: 19 whole hundreds at five points make 95, where rounding up would
  // promise 100.
  addLine(s.rig, QStringLiteral("p1"), QStringLiteral("Glucometer"), 199999);
  Opened<PosPaymentResult> sheet = s.openSheet();
  ASSERT_NE(payWait(s.rig, QStringLiteral("pos-loyalty-earn-hint")), nullptr);
  auto *hint = payFind(s.rig, QStringLiteral("pos-loyalty-earn-hint"));
  QStringList texts;
  // The hint is made of several parts, so the texts of its labels are gathered and the sentence is
  // looked for among them.
  for (QLabel *label : hint->findChildren<QLabel *>()) texts.append(label->text());
  EXPECT_TRUE(texts.contains(QStringLiteral("You'll earn 95 points on this sale"))) << texts.join('|').toStdString();
  QTest::keyClick(payFind<QLineEdit>(s.rig, QStringLiteral("pos-loyalty-redeem-field")), Qt::Key_Escape);
  s.finish(sheet);
}

TEST(PosPaySheet, APreviousCustomersLateAccountIsDropped) {
  SheetRig s;
  LoyaltyServer loyalty(s);
  // The old customer's answer is held back 400 ms and the new one's is not, so the answers arrive
  // in the reverse of the order they were asked for.
  loyalty.account(QStringLiteral("c-old"), 9000, 400);
  loyalty.account(QStringLiteral("c-new"), 120);
  loyalty.attach(QStringLiteral("c-old"));
  addLine(s.rig, QStringLiteral("p1"), QStringLiteral("Napa"), 100000);
  Opened<PosPaymentResult> sheet = s.openSheet();
  // While the first account is on its way, another customer is attached and loaded.
  s.rig.settleUntil([&] { return !s.rig.server.http().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/loyalty/accounts/c-old")).isEmpty(); });
  // Attached once the first request has reached the server, so its answer really is still under
  // way when the customer changes.
  loyalty.attach(QStringLiteral("c-new"));
  // Looks for the exact text on visible labels over the whole window, so a hidden leftover label
  // does not count.
  const auto balanceShown = [&](const char *text) {
    for (QLabel *label : s.rig.window()->findChildren<QLabel *>()) {
      if (label->isVisible() && label->text() == QString::fromUtf8(text)) return true;
    }
    return false;
  };
  ASSERT_TRUE(s.rig.settleUntil([&] { return balanceShown("Loyalty points — balance 120"); }));
  // The late answer for the customer no longer on the sale lands and is dropped.
  EXPECT_FALSE(s.rig.settleUntil([&] {
    // Becomes true as soon as the new balance disappears or the old one shows, even briefly. The
    // limit of 600 outlasts the 400 ms delay, so the late answer has time to land while this
    // watches.
    return !balanceShown("Loyalty points — balance 120") || balanceShown("Loyalty points — balance 9000");
  }, 600)) << "the late balance was applied";
  EXPECT_TRUE(balanceShown("Loyalty points — balance 120"));
  EXPECT_FALSE(balanceShown("Loyalty points — balance 9000"));
  // The sheet is dismissed and given time to close before the rig and its server are destroyed.
  QTest::keyClick(s.rig.window(), Qt::Key_Escape);
  s.rig.settle(100);
}

TEST(PosPaySheet, AnInstalmentAfterARedemptionFinancesTheAmountDue) {
  SheetRig s(BusinessVertical::gadget);
  SiteConfig config = fallbackSiteConfig();
  // With a single tenure, switching the plan on is enough to select six months.
  config.emi = EmiConfig{true, {6}, 0, QString()};
  s.rig.container->set(pos_sell_test::rigSiteConfigProvider, config);
  LoyaltyServer loyalty(s);
  loyalty.account(QStringLiteral("c1"), 5000);
  loyalty.attach(QStringLiteral("c1"));
  addLine(s.rig, QStringLiteral("ph"), QStringLiteral("Redmi Note 13"), 3'000'000);
  Opened<PosPaymentResult> sheet = s.openSheet();
  ASSERT_NE(payWait(s.rig, QStringLiteral("pos-loyalty-redeem-field")), nullptr);
  // 1,000 points at 1 taka each: 29,000 taka due, financed over six months.
  payType(s.rig, QStringLiteral("pos-loyalty-redeem-field"), QStringLiteral("1000"));
  payClick(s.rig, QStringLiteral("pos-emi-toggle"));
  // No down payment is entered, so the whole 2,900,000 minor units are spread over six months:
  // 483,333.33 and a fraction, rounded up to 483,334. Financing the full price would give Tk 5,000
  // instead.
  EXPECT_EQ(payText(s.rig, QStringLiteral("pos-emi-monthly-preview")), QStringLiteral("Tk 4,833.34/mo × 6"));
  QTest::keyClick(payFind<QLineEdit>(s.rig, QStringLiteral("pos-loyalty-redeem-field")), Qt::Key_Escape);
  s.finish(sheet);
}

// The points and the down payment take either digit set and show the page's; the tenure chips and the
// monthly preview count in the page's digits too, and the sale gets the numbers typed.
TEST(PosPaySheet, PointsAndDownPaymentTypedInBengaliDigitsAreReadAndShownInThePagesDigits) {
  // The typed text is the same Bengali digits in both passes; these are the page's forms of the
  // numbers, of the tenure chip and of the end of the monthly preview.
  const struct {
    bool bengali;
    const char *points;
    const char *down;
    const char *chip;
    const char *monthsTail;
  } cases[] = {{true, "১৫০", "১০০০০", "৬ মাস", "/মাস × ৬ মাস"}, {false, "150", "10000", "6 mo", "/mo × 6"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bengali);
    PosSellRig rig(BusinessVertical::gadget);
    rig.openScreen({1200, 760}, c.bengali);
    signInAs(rig, QStringLiteral("cashier"));
    SiteConfig config = fallbackSiteConfig();
    config.emi = EmiConfig{true, {3, 6}, 0, QString()};
    rig.container->set(pos_sell_test::rigSiteConfigProvider, config);
    rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/loyalty/program"), [](const LoopbackHttpRequest &) {
      Json program = Json::object();
      program["enabled"] = true;
      // Nothing is earned in this test, which leaves the redemption and the instalment as the two
      // things that move the figures.
      program["earn_points_per_100"] = 0;
      program["redeem_paisa_per_point"] = 100;
      program["min_redeem_points"] = 100;
      return LoopbackHttpResponse::json(200, okData(program));
    });
    rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/loyalty/accounts/c1"), [](const LoopbackHttpRequest &) {
      Json account = Json::object();
      account["points_balance"] = 1000;
      return LoopbackHttpResponse::json(200, okData(account));
    });
    Customer customer;
    customer.id = QStringLiteral("c1");
    customer.phone = QStringLiteral("01711000000");
    customer.name = QStringLiteral("Rahim");
    applyAttachedCustomer(*rig.container, customer, true, false);
    addLine(rig, QStringLiteral("ph"), QStringLiteral("Galaxy A55"), 6'000'000);
    Opened<PosPaymentResult> sheet = payOpen(showPosPaymentSheet(rig.window(), *rig.container));
    ASSERT_NE(payWait(rig, QStringLiteral("pos-loyalty-redeem-field")), nullptr);

    payType(rig, QStringLiteral("pos-loyalty-redeem-field"), QStringLiteral("১৫০"));
    EXPECT_EQ(payText(rig, QStringLiteral("pos-loyalty-redeem-field")), QString::fromUtf8(c.points));
    EXPECT_EQ(payText(rig, QStringLiteral("pos-loyalty-redeem-error")), QString());
    // The space after the number matters: without it a longer one such as 1500 would pass as well.
    EXPECT_TRUE(payText(rig, QStringLiteral("pos-loyalty-redeem-preview")).startsWith(QString::fromUtf8(c.points) + QLatin1Char(' ')))
        << payText(rig, QStringLiteral("pos-loyalty-redeem-preview")).toStdString();

    payClick(rig, QStringLiteral("pos-emi-toggle"));
    payClick(rig, QStringLiteral("pos-emi-tenure-6"));
    EXPECT_EQ(payText(rig, QStringLiteral("pos-emi-tenure-6")), QString::fromUtf8(c.chip));
    payType(rig, QStringLiteral("pos-emi-down-field"), QStringLiteral("১০০০০"));
    EXPECT_EQ(payText(rig, QStringLiteral("pos-emi-down-field")), QString::fromUtf8(c.down));
    // 60,000 taka less 150 taka of points is financed over six months after 10,000 taka down.
    const qint64 monthly = EmiPlan{6, 1'000'000}.monthlyMinor(6'000'000 - 15'000);
    // The expected amount comes from EmiPlan itself, so this checks what the sheet feeds it and
    // how it is shown: 5,985,000 less 1,000,000 down leaves 4,985,000 over six months, about Tk
    // 8,308 a month.
    EXPECT_EQ(payText(rig, QStringLiteral("pos-emi-monthly-preview")),
              formatPayTotal(monthly, c.bengali) + QString::fromUtf8(c.monthsTail));

    payClick(rig, QStringLiteral("pos-payment-confirm"));
    ASSERT_TRUE(rig.settleUntil([&] { return sheet.done(); }));
    const std::optional<PosPaymentResult> result = sheet.answer();
    ASSERT_TRUE(result && result->emiPlan);
    // Bengali digits on either page end up as plain numbers in the result: 150 points, and 10,000
    // taka down as 1,000,000 minor units.
    EXPECT_EQ(result->redeemPoints, 150);
    EXPECT_EQ(*result->emiPlan, (EmiPlan{6, 1'000'000}));
  }
}

TEST(PosPaySheet, AMerchantQrFromAnotherHostGetsNoToken) {
  SheetRig s;
  // A second server with an origin of its own, apart from the rig's, so requests for the picture
  // go to another place than the sale's own calls.
  test::LoopbackHttpServer images;
  images.route(QStringLiteral("GET"), QStringLiteral("/qr/bkash.png"),
               LoopbackHttpResponse::text(200, pngBytes(), QByteArrayLiteral("image/png")));
  // A token has to be in the store before the sheet opens. Without one, the check for a missing
  // Authorization header would pass whatever the code did.
  test::awaitTask(s.rig.container->read(secureStoreProvider)->write(QStringLiteral("jwt_city-shop"), QStringLiteral("secret-token")));
  SiteConfig config = fallbackSiteConfig();
  config.bkashQrImageUrl = images.origin() + QStringLiteral("/qr/bkash.png");
  config.bkashMerchantMsisdn = QStringLiteral("01800000000");
  s.rig.container->set(pos_sell_test::rigSiteConfigProvider, config);
  addLine(s.rig, QStringLiteral("p1"), QStringLiteral("Napa"), 34750);
  Opened<PosPaymentResult> sheet = s.openSheet();
  // The first row is cash, so no QR is shown; turning that row into bKash brings the picture up
  // and makes the request.
  EXPECT_FALSE(payVisible(s.rig, QStringLiteral("pos-qr-bkash")));
  payChoose(s.rig, s.rowField(0, "tender-kind-"), QStringLiteral("bKash"));
  ASSERT_NE(payWait(s.rig, QStringLiteral("pos-qr-bkash")), nullptr);
  s.rig.settleUntil([&] { return !images.requestsTo(QStringLiteral("GET"), QStringLiteral("/qr/bkash.png")).isEmpty(); });
  const QList<LoopbackHttpRequest> requests = images.requestsTo(QStringLiteral("GET"), QStringLiteral("/qr/bkash.png"));
  // The picture is fetched once, and the assertion also guards the index on the next line.
  ASSERT_EQ(requests.size(), 1);
  EXPECT_TRUE(requests[0].header("Authorization").isEmpty());
  QTest::keyClick(s.rig.window(), Qt::Key_Escape);
  s.rig.settle(100);
}

}  // namespace
}  // namespace tavro::pos_pay_test
