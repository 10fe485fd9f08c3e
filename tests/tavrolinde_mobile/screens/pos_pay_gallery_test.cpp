// Renders the money side of a sale (the cart totals and footer, the payment sheet, the discount dialog, the
// customer attach sheet and the prescription dialog) in English and Bengali, light and dark, to PNG files
// under <build>/gallery, so that a person can look at them.
#include "tests/tavrolinde_mobile/screens/pos_pay_test_support.h"

#include "tavrolinde_mobile/src/widgets/pos_customer_attach_sheet.h"
#include "tavrolinde_mobile/src/screens/pos/pos_discount_dialog.h"
#include "tavrolinde_mobile/src/screens/pos/pos_payment_sheet.h"
#include "tavrolinde_mobile/src/widgets/pos_rx_attach_dialog.h"
#include "tavrolinde_shared/src/tokens/theme_style.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/loopback_http_server.h"

#include <QDir>
#include <QPainter>

namespace tavro::pos_pay_test {
namespace {

// Drives the counter screen through its money views and saves a picture of each, mostly without
// judging how it looks. Each pass of the language and brightness loops builds its own rig, with
// its server routes, cart and signed-in cashier, so nothing carries over between passes. Within a
// pass the blocks do share that state and run in order: later ones clear the cart, turn off the
// prescription flag and replace routes that earlier ones relied on. Nearly every block opens a
// dialog, waits for a named widget, types or clicks, calls shoot, and leaves by close.
void shoot(PosSellRig &rig, const QString &name, bool bengali, Brightness brightness) {
  // A fatal assertion returns only from this helper, so a picture that fails is reported with its
  // path and the calling test goes on to the next view.
  ASSERT_TRUE(rig.shoot(name, bengali, brightness, 200)) << test::galleryPath(name, bengali, brightness).toStdString();
}

// Escape goes to the widget that holds the focus, as a real key press would, and to the window
// when nothing has it, since keyClick needs a widget. The settle afterwards gives the dialog time
// to go before the next one opens.
void close(PosSellRig &rig) {
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : rig.window(), Qt::Key_Escape);
  rig.settle(150);
}

// Turns a dialog's task of whatever result type into a plain void task, for views whose answer is
// not looked at. The task is taken by value, so it lives in the coroutine's own frame for as long
// as the dialog is awaited.
template <class T>
QCoro::Task<void> shown(QCoro::Task<T> task) {
  (void)co_await std::move(task);
}

// Fills the cart with two lines and attaches a customer. Prices are in paisa: 2 × 125050 is 250100
// and 10 × 1200 is 12000, so the lines come to Tk 2,621 before discount and VAT. The long names in
// both scripts put the layout under strain.
void seed(PosSellRig &rig) {
  addLine(rig, QStringLiteral("p1"), QStringLiteral("Amoxicillin 500 mg Capsule (Moxacil) ১০টি স্ট্রিপ"), 125050, 2, 500);
  addLine(rig, QStringLiteral("p2"), QStringLiteral("নাপা এক্সট্রা ৫০০ মি.গ্রা. ট্যাবলেট"), 1200, 10, 500);
  Customer customer;
  customer.id = QStringLiteral("c-1");
  customer.phone = QStringLiteral("01711111111");
  customer.name = QStringLiteral("Mohammad Abdur Rahim Chowdhury");
  customer.nameBn = QStringLiteral("মোহাম্মদ আবদুর রহিম চৌধুরী");
  // Also in paisa: a balance of minus Tk 12,500 against a limit of Tk 50,000. The customer list
  // served in the first test gives the same id and balance.
  customer.onAccountBalanceMinor = -1'250'000;
  customer.onAccountLimitMinor = 5'000'000;
  applyAttachedCustomer(*rig.container, customer, true, false);
}

TEST(PosPayGallery, TheMoneyViewsOfASale) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // Built inside the loops, so the routes replaced and the cart cleared near the end of one
      // pass are fresh again for the next.
      PosSellRig rig;
      rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"), [](const LoopbackHttpRequest &) {
        Json list = Json::array();
        list.push_back(Json::object({{"id", "m-1"}, {"name", "Karim Uddin"}, {"role", "manager"}}));
        return LoopbackHttpResponse::json(200, okData(Json::object({{"managers", list}})));
      });
      rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/customers"), [](const LoopbackHttpRequest &request) {
        Json items = Json::array();
        items.push_back(Json::object({{"id", "c-1"}, {"phone", "01711111111"}, {"name", "Mohammad Abdur Rahim Chowdhury"},
                                      {"name_bn", "মোহাম্মদ আবদুর রহিম চৌধুরী"}, {"on_account_balance_minor", -1250000}}));
        items.push_back(Json::object({{"id", "c-2"}, {"phone", "01822222222"}, {"name", "Nasrin Akter"}}));
        // This customer has no name, so the row has just a phone to show. The phone itself must be
        // there: the search below reads it from every item without checking.
        items.push_back(Json::object({{"id", "c-3"}, {"phone", "01933333333"}}));
        // A search answers only the customers whose phone holds what was typed.
        const std::string typed = request.query.queryItemValue(QStringLiteral("q")).toStdString();
        Json found = Json::array();
        for (const Json &item : items) {
          // An empty search is found at the start of every phone, so the sheet first lists all
          // three. Typing 01999 matches none of them, which brings up the empty view.
          if (item["phone"].get<std::string>().find(typed) != std::string::npos) found.push_back(item);
        }
        return LoopbackHttpResponse::json(200, okData(Json::object({{"items", found}})));
      });
      rig.openScreen({1200, 820}, bn, brightness);
      signInAs(rig, QStringLiteral("cashier"));
      seed(rig);
      // Set straight on the cart, without going through the dialog. It stays for the payment
      // sheets that follow, until the points block clears it.
      rig.container->notifier(cartDiscountProvider)
          .setDiscount(CartDiscount{CartDiscountKind::percent, 450, CartScope{}, QStringLiteral("u-cashier")});
      rig.container->set(hasValidatedRxProvider, true);
      shoot(rig, QStringLiteral("pos-cart-totals-footer"), bn, brightness);
      {
        // Abandon asks in its own words before the sale goes.
        payClick(rig, QStringLiteral("pos-abandon-cart"));
        // Stops the test if the question never appears, since the cancel click below needs it.
        ASSERT_NE(payWait(rig, QStringLiteral("pos-void-confirm")), nullptr);
        shoot(rig, QStringLiteral("pos-abandon-confirm"), bn, brightness);
        // Cancelling keeps the sale: the payment and discount blocks below still need this cart.
        // The wait that follows keeps the question out of the next picture.
        payClick(rig, QStringLiteral("pos-void-confirm-cancel"));
        rig.settleUntil([&] { return !payVisible(rig, QStringLiteral("pos-void-confirm")); });
      }

      {
        // One cash row for the whole total, as most sales are paid.
        Opened<PosPaymentResult> sheet = payOpen(showPosPaymentSheet(rig.window(), *rig.container));
        payWait(rig, QStringLiteral("pos-payment-confirm"));
        shoot(rig, QStringLiteral("pos-payment-sheet-cash"), bn, brightness);
        close(rig);
      }
      {
        Opened<PosPaymentResult> sheet = payOpen(showPosPaymentSheet(rig.window(), *rig.container));
        payWait(rig, QStringLiteral("pos-payment-confirm"));
        payClick(rig, QStringLiteral("pos-add-tender"));
        // Rows count from 0, so this is the one just added. The box is recognised by holding the
        // on-account method in its data, not by its label, which changes with the language;
        // findData gives -1 for a box without it.
        for (QWidget *row : rig.window()->findChildren<QWidget *>(QStringLiteral("pos-tender-row-1"))) {
          for (QComboBox *box : row->findChildren<QComboBox *>()) {
            const int onAccount = box->findData(int(PaymentKind::onAccount));
            if (onAccount >= 0) {
              box->setCurrentIndex(onAccount);
              // setCurrentIndex does not send activated, which Qt keeps for a choice made by the
              // user, so it is sent by hand for whatever listens to it.
              emit box->activated(onAccount);
            }
          }
        }
        for (QWidget *row : rig.window()->findChildren<QWidget *>(QStringLiteral("pos-tender-row-0"))) {
          for (QLineEdit *edit : row->findChildren<QLineEdit *>()) {
            // The names end in a part that varies, so the fields are matched by how they begin.
            if (edit->objectName().startsWith(QStringLiteral("tender-amount-"))) {
              edit->setText(QStringLiteral("1000"));
              // setText sends textChanged but not textEdited. Without this the sheet could show
              // 1000 while code that listens for typing has not heard of it.
              emit edit->textEdited(edit->text());
            } else if (edit->objectName().startsWith(QStringLiteral("tender-tendered-"))) {
              edit->setText(QStringLiteral("1000"));
              emit edit->textEdited(edit->text());
            }
          }
        }
        shoot(rig, QStringLiteral("pos-payment-sheet"), bn, brightness);
        close(rig);
      }
      {
        Opened<PosDiscountDialogResult> dialog = payOpen(showPosDiscountDialog(rig.window(), *rig.container, 0));
        // The value goes in before the PIN because approval is asked for once a discount passes
        // the cashier's cap, which is 5 %. The PIN is left unfinished and nothing is applied, so
        // the cart's own discount stays as it was.
        payType(rig, QStringLiteral("pos-discount-value"), QStringLiteral("15"));
        payType(rig, QStringLiteral("discount-pin-field"), QStringLiteral("12"));
        shoot(rig, QStringLiteral("pos-discount-dialog"), bn, brightness);
        close(rig);
      }
      {
        Opened<PosCustomerAttachResult> sheet = payOpen(showPosCustomerAttachSheet(rig.window(), *rig.container));
        // The last of the three customers served, so the list is filled by the time its row is
        // there.
        payWait(rig, QStringLiteral("pos-customer-attach-row-c-3"));
        shoot(rig, QStringLiteral("pos-customer-attach-sheet"), bn, brightness);
        payType(rig, QStringLiteral("pos-customer-attach-search"), QStringLiteral("01999"));
        ASSERT_NE(payWait(rig, QStringLiteral("pos-customer-attach-empty")), nullptr);
        shoot(rig, QStringLiteral("pos-customer-attach-sheet-empty"), bn, brightness);
        payClick(rig, QStringLiteral("pos-customer-create-new"));
        // The form is pictured half filled and never saved, so no customer is posted here.
        payType(rig, QStringLiteral("pos-customer-create-name"), QStringLiteral("Jamal"));
        shoot(rig, QStringLiteral("pos-customer-create"), bn, brightness);
        close(rig);
      }
      {
        // Turned off only now, so the views above are taken with a validated prescription. It
        // stays off for the rest of the pass.
        rig.container->set(hasValidatedRxProvider, false);
        QCoro::Task<void> dialog = shown(showRxAttachDialog(rig.window(), *rig.container));
        payWait(rig, QStringLiteral("pos-rx-attach"));
        shoot(rig, QStringLiteral("pos-rx-attach-dialog"), bn, brightness);
        close(rig);
      }
      {
        // The customer's points pay for the whole cart (points cannot pay VAT, so the cart carries none): no
        // tender is taken.
        rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/loyalty/program"), [](const LoopbackHttpRequest &) {
          return LoopbackHttpResponse::json(200, okData(Json{{"enabled", true}, {"earn_points_per_100", 1},
                                                            {"redeem_paisa_per_point", 100}, {"min_redeem_points", 10}}));
        });
        // The points routes are added only here, so the payment sheets opened earlier in the pass
        // had no such answers. A balance of 9000 is far above the 120 points spent below.
        rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/loyalty/accounts/c-1"), [](const LoopbackHttpRequest &) {
          return LoopbackHttpResponse::json(200, okData(Json{{"points_balance", 9000}}));
        });
        // The discount and the old lines must both go, or the total would no longer match the
        // points typed below.
        rig.container->notifier(cartDiscountProvider).clear();
        rig.container->notifier(posCartProvider).clear();
        // Ten at 1200 paisa with no VAT make 12000 paisa, Tk 120.
        addLine(rig, QStringLiteral("p3"), QStringLiteral("নাপা এক্সট্রা ৫০০ মি.গ্রা. ট্যাবলেট"), 1200, 10, 0);
        // The id has to be c-1, the one the account route above answers for.
        rig.container->notifier(posCartProvider).attachCustomer(QStringLiteral("c-1"));
        Opened<PosPaymentResult> sheet = payOpen(showPosPaymentSheet(rig.window(), *rig.container));
        ASSERT_NE(payWait(rig, QStringLiteral("pos-loyalty-redeem-field")), nullptr);
        // 120 points at 100 paisa each are worth 12000 paisa, the whole total, and 120 is over the
        // minimum of 10. Fewer points would leave a sum to pay, and the nothing-due notice waited
        // for next would not come.
        payType(rig, QStringLiteral("pos-loyalty-redeem-field"), QStringLiteral("120"));
        ASSERT_NE(payWait(rig, QStringLiteral("pos-pay-nothing-due")), nullptr);
        shoot(rig, QStringLiteral("pos-payment-sheet-points-cover-all"), bn, brightness);
        close(rig);
      }
      {
        // The customer's points are still being read when the sheet opens.
        rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/loyalty/accounts/c-1"), LoopbackHttpResponse::stalled());
        Opened<PosPaymentResult> sheet = payOpen(showPosPaymentSheet(rig.window(), *rig.container));
        ASSERT_NE(payWait(rig, QStringLiteral("pos-loyalty-loading")), nullptr);
        shoot(rig, QStringLiteral("pos-payment-sheet-points-loading"), bn, brightness);
        close(rig);
      }
      {
        // The server cannot be reached when a new customer is saved: the customer is queued on the device.
        rig.server.http().route(QStringLiteral("POST"), QStringLiteral("/api/customers"),
                                [](const LoopbackHttpRequest &) { return LoopbackHttpResponse::connectionReset(); });
        // Only the POST is reset; the sheet still reads its list through the GET route set at the
        // start of the pass.
        Opened<PosCustomerAttachResult> sheet = payOpen(showPosCustomerAttachSheet(rig.window(), *rig.container));
        payClick(rig, QStringLiteral("pos-customer-create-new"));
        payType(rig, QStringLiteral("pos-customer-create-name"), QStringLiteral("Jamal Hossain"));
        payType(rig, QStringLiteral("pos-customer-create-phone"), QStringLiteral("01912345678"));
        payClick(rig, QStringLiteral("pos-customer-create-save"));
        ASSERT_NE(payWait(rig, QStringLiteral("pos-customer-queued-offline")), nullptr);
        // Nothing closes this sheet: it is the last view of the pass, and the sheet and then the
        // rig go out of scope here.
        shoot(rig, QStringLiteral("pos-customer-queued-offline"), bn, brightness);
      }
    }
  }
}

// The counter and its pay dialog with the keyboard's focus on a control, so the focus ring can be seen whole.
TEST(PosFocusGallery, TheCounterAndThePayDialogWithTheFocusRing) {
  // Comes before the first rig, so that the counter and the dialog are both drawn in this style.
  installThemeStyle();
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      PosSellRig rig;
      rig.openScreen({1200, 820}, bn, brightness);
      signInAs(rig, QStringLiteral("cashier"));
      addLine(rig, QStringLiteral("p1"), QStringLiteral("Amoxicillin 500 mg Capsule (Moxacil) ১০টি স্ট্রিপ"), 125050, 2);
      addLine(rig, QStringLiteral("p2"), QStringLiteral("নাপা এক্সট্রা ৫০০ মি.গ্রা. ট্যাবলেট"), 1200, 10);
      // The hold button comes with the cart's first line, on a later turn of the event loop.
      QAbstractButton *hold = nullptr;
      // The lambda looks the button up again on each try and leaves it in hold. The assertion
      // matters, as hold is used without a null check from here on.
      ASSERT_TRUE(rig.settleUntil([&] { return (hold = rig.visible<QAbstractButton>(QStringLiteral("pos-hold-cart"))) != nullptr; }));
      // The focus comes once the window is active, which the platform tells on a later turn of the loop.
      ASSERT_TRUE(rig.settleUntil([&] {
        // Asked for on every try, because a single request made too early may not give the focus.
        // The Tab reason marks it as coming from the keyboard.
        hold->setFocus(Qt::TabFocusReason);
        return hold->hasFocus();
      }));
      shoot(rig, QStringLiteral("pos-counter-focus"), bn, brightness);

      Opened<PosPaymentResult> sheet = payOpen(showPosPaymentSheet(rig.window(), *rig.container));
      payWait(rig, QStringLiteral("pos-payment-confirm"));
      QAbstractButton *chip = nullptr;
      ASSERT_TRUE(rig.settleUntil([&] {
        for (QAbstractButton *button : rig.window()->findChildren<QAbstractButton *>()) {
          // The first visible quick amount found is kept; the test on chip stops later ones from
          // replacing it.
          if (!chip && button->isVisible() && button->objectName().startsWith(QStringLiteral("cash-quick-amount-"))) chip = button;
        }
        return chip != nullptr;
      }));
      ASSERT_TRUE(rig.settleUntil([&] {
        chip->setFocus(Qt::TabFocusReason);
        return chip->hasFocus();
      }));
      shoot(rig, QStringLiteral("pos-payment-sheet-focus"), bn, brightness);
      // Sent to the chip itself, which is known to hold the focus, and passed up from there to the
      // sheet.
      QTest::keyClick(chip, Qt::Key_Escape);
      rig.settle(150);
    }
  }
}


// The prescription dialog over the counter at 1280 × 720, with a photographed page picked and the doctor
// typed, then with a file it refused, then with the phone's code showing.
TEST(PosPayGallery, ThePrescriptionDialogWithItsPicture) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // The test keeps this pointer while the rig's provider hands out the same object, so a file
      // queued here is what the dialog gets when it asks for one. It must exist before the rig is
      // built with it.
      auto dialogs = std::make_shared<test::FakeMediaDialogs>();
      PosSellRig rig(BusinessVertical::virarozi, {}, {overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs))});
      rig.openScreen({1280, 720}, bn, brightness);
      signInAs(rig, QStringLiteral("cashier"));
      seed(rig);
      rig.container->set(hasValidatedRxProvider, false);
      QCoro::Task<void> dialog = shown(showRxAttachDialog(rig.window(), *rig.container));
      payWait(rig, QStringLiteral("pos-rx-attach"));
      QImage page(600, 800, QImage::Format_RGB32);
      page.fill(QColor(0xfb, 0xf8, 0xf0));
      QPainter painter(&page);
      painter.fillRect(QRect(0, 0, 600, 110), QColor(0x1f, 0x6f, 0x8b));
      painter.setPen(QPen(QColor(0x2a, 0x3a, 0x8c), 6));
      // Eight strokes stand for handwriting, from y = 200 to y = 690. The remainder varies their
      // right ends: 200 leaves 2 and ends at 440, 270 leaves 0 and ends at 520, 340 leaves 1 and
      // ends at 480.
      for (int y = 200; y < 760; y += 70) painter.drawLine(50, y, 520 - (y % 3) * 40, y);
      // Ends the painting before the image is saved, as the painter would otherwise still be
      // active on it.
      painter.end();
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      page.save(&buffer, "JPG");
      // Queued before the click, since the click is what asks for a file. The long Bengali name
      // tests how the dialog fits it.
      dialogs->queuePick(QStringLiteral("প্রেসক্রিপশন-ডা-ফারহানা-রহমান-২০২৭-০১-০২-স্ক্যান.jpg"), bytes);
      payClick(rig, QStringLiteral("pos-rx-image-pick"));
      payType(rig, QStringLiteral("pos-rx-doctor"), QStringLiteral("ডা. ফারহানা রহমান চৌধুরী (মেডিসিন বিশেষজ্ঞ)"));
      payType(rig, QStringLiteral("pos-rx-reg-no"), QStringLiteral("A-123456"));
      payType(rig, QStringLiteral("pos-rx-patient"), QStringLiteral("মোহাম্মদ আবদুর রহিম চৌধুরী"));
      shoot(rig, QStringLiteral("pos-rx-attach-picked"), bn, brightness);
      // The name ends like a picture but the bytes are not one, so the refusal has to come from
      // the content.
      dialogs->queuePick(QStringLiteral("notes.jpg"), QByteArrayLiteral("not a picture"));
      payClick(rig, QStringLiteral("pos-rx-image-pick"));
      shoot(rig, QStringLiteral("pos-rx-attach-refused"), bn, brightness);
      // The expiry is in seconds, 30 minutes ahead on the rig's own clock: at 5,000,000,000
      // microseconds it would be 5000 + 1800 = 6800. It is worked out once, when the route is set.
      rig.server.http().route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/mint"),
                              LoopbackHttpResponse::json(200, okData(Json{{"token", "t"}, {"capture_url", "https://capture.example/c"},
                                                                          {"expires_at", rig.clock.nowMicros() / 1'000'000 + 1800}})));
      payClick(rig, QStringLiteral("receipt-phone-handoff-mint"));
      payWait(rig, QStringLiteral("receipt-phone-handoff-stop"));
      shoot(rig, QStringLiteral("pos-rx-attach-phone"), bn, brightness);
      close(rig);
    }
  }
}

}  // namespace
}  // namespace tavro::pos_pay_test
