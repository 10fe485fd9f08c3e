// Renders the sales screens that follow the list, in English and Bengali, light and dark, to PNG files
// under <build>/gallery: the filter sheet, the sale detail as a dialog and as a sheet, the refund page
// (full, partial with a line error, already refunded, not found) and the void page (open, window passed,
// its sale still being looked up, and not read because the server could not answer).
#include "tests/tavrolinde_mobile/screens/sales_history_screen_test_support.h"

#include "tavrolinde_mobile/src/screens/sales/sale_refund_screen_p.h"
#include "tavrolinde_mobile/src/screens/sales/sale_void_screen_p.h"
#include "tavrolinde_mobile/src/widgets/pos_print_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::sales_history_screen_test {
namespace {

// Puts sales screens into chosen states on a test rig with a scripted server and writes a picture
// of each state. Where a screen needs data, the reply is queued first, then the screen is shown,
// settleUntil waits for a named widget that proves the state, and shoot takes the picture. A reply
// queued too late would miss its request. The sale built here feeds the list, detail and refund
// blocks, and its sums agree: 420,000 + 790,000 = 1,210,000, less 20,000 discount, plus 64,050
// VAT, gives 1,254,050, which the cash and bkash payments add up to.
Json galleryDetail() {
  Json sale = saleJson(QStringLiteral("sal_20931"), 1'254'050, "completed", 2);
  sale["subtotal_minor"] = 1'210'000;
  sale["discount_minor"] = 20'000;
  sale["vat_minor"] = 64'050;
  // 250,000 of the 1,254,050 has already gone back, so 1,004,050 is left of the sale.
  sale["refunded_amount_minor"] = 250'000;
  sale["customer_id"] = "cus_rahima_khatun";
  sale["cashier_user_id"] = "usr_7";
  sale["cashier_name"] = "মোহাম্মদ আব্দুল্লাহ আল মামুন";
  Json items = Json::array();
  // Three strips at 150,000 would make 450,000, but the line total is 420,000, so the total cannot
  // be worked out from quantity and price. This line has a batch number and the next has none,
  // which puts both kinds of row in the pictures.
  items.push_back(Json{{"id", "ln_1"}, {"name", "নাপা এক্সট্রা ৫০০ মি.গ্রা. (প্যারাসিটামল + ক্যাফেইন)"}, {"qty", 3}, {"uom", "strip"},
                       {"unit_price_minor", 150'000}, {"line_total_minor", 420'000}, {"batch_no", "NX-2291"}});
  items.push_back(Json{{"id", "ln_2"}, {"name", "Seclo 20 mg Capsule"}, {"qty", 2}, {"uom", "capsule"},
                       {"unit_price_minor", 395'000}, {"line_total_minor", 790'000}});
  sale["items"] = items;
  sale["payments"] = Json::array({Json{{"provider", "cash"}, {"amount_minor", 754'050}},
                                  Json{{"provider", "bkash"}, {"amount_minor", 500'000}}});
  return sale;
}

// The language and brightness loops give four passes. The width loop inside them doubles the
// detail pictures to eight, while the blocks after it run once per pass. A failed ASSERT ends the
// whole test, so pictures that come later are not drawn. Picture names must differ within a pass,
// because language and brightness are the other things told to shoot.
TEST(SaleScreensGallery, RendersTheFilterSheetDetailRefundAndVoid) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const bool wide : {true, false}) {
        // A new rig for each width keeps queued replies, filter choices and open dialogs from
        // reaching the next picture.
        SalesHistoryRig rig;
        // Despite its name this is the whole sale, used as the first row of the list. The detail
        // reply below is built from the same data, so the row and the opened detail agree.
        Json cashier = galleryDetail();
        rig.answer(pageJson({cashier, saleJson(QStringLiteral("sal_20930"), 89'900, "voided", 3)}));
        // Queued before the list is opened, because the tap on the tile further down is what asks
        // for the detail.
        rig.answerDetail(galleryDetail());
        rig.open(wide ? QSize(1100, 820) : QSize(390, 800), bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("sale-tile-sal_20931")) != nullptr; }));
        QTest::mouseClick(rig.find(QStringLiteral("sale-tile-sal_20931")), Qt::LeftButton);
        // The reprint button being visible is the sign that the detail is up. Without the wait the
        // picture could show the list or a half-built dialog.
        ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("sale-reprint-button")).isEmpty(); }));
        ASSERT_TRUE(rig.shoot(wide ? QStringLiteral("sale-detail-dialog") : QStringLiteral("sale-detail-sheet"), bn, brightness));
        // Escape goes to the widget that has the focus, as a real key press would, and to the
        // window itself when nothing has it, since keyClick needs a widget to send to.
        QTest::keyClick(rig.window()->focusWidget() ? rig.window()->focusWidget() : rig.window(), Qt::Key_Escape);
        // The detail must be gone before the filter button beneath it is clicked.
        rig.settle(300);
        // The filter sheet has a single picture name, so a narrow pass that went on would draw the
        // same name a second time.
        if (!wide) continue;
        QTest::mouseClick(rig.find<QToolButton>(QStringLiteral("sales-filter-button")), Qt::LeftButton);
        ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("sales-filter-sheet")).isEmpty(); }));
        // The two chips are clicked but Apply is not, so the picture shows the sheet with its
        // choices made and still open.
        QTest::mouseClick(rig.visibleNamed(QStringLiteral("sales-status-completed")).first(), Qt::LeftButton);
        QTest::mouseClick(rig.visibleNamed(QStringLiteral("sales-payment-bkash")).first(), Qt::LeftButton);
        ASSERT_TRUE(rig.shoot(QStringLiteral("sales-filter-sheet"), bn, brightness));
      }
      {
        SalesHistoryRig rig;
        // The sale handed to the screen is a short one without lines, payments or an earlier
        // refund. Those are in the fuller detail reply, so the two sources differ here on purpose
        // of the state: 250,000 refunded is known to the reply alone.
        Json sale = saleJson(QStringLiteral("sal_20931"), 1'254'050, "completed", 2);
        sale["customer_id"] = "cus_1";
        rig.answerDetail(galleryDetail());
        // The rig supplies the parent, and the new screen is handed to it, so nothing here deletes
        // the screen. The lambda captures by reference, which holds because rig and sale live to
        // the end of the block.
        rig.show([&](QWidget *parent) { return new SaleRefundScreen(*rig.container, nullptr, QStringLiteral("S-20931"), Sale::fromJson(sale), parent); }, {900, 980}, bn, brightness);
        QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("sale-reason-chip-customer-returned")), Qt::LeftButton);
        ASSERT_TRUE(rig.shoot(QStringLiteral("sale-refund-full"), bn, brightness));
      }
      {
        // A cashier refunds with a manager standing by.
        RigOptions options;
        options.role = QStringLiteral("cashier");
        // The role is cashier and the one permission is for viewing sales. With these the form is
        // expected to offer a choice of approver, which the waits below rely on.
        options.permissions = QStringList{QStringLiteral("sales.view")};
        SalesHistoryRig rig(options);
        const Json managers = Json::array({Json{{"id", "usr_owner"}, {"name", "মোহাম্মদ আবদুর রহমান চৌধুরী"}, {"role", "owner"}},
                                           Json{{"id", "usr_rahim"}, {"name", "Rahim Uddin"}, {"role", "manager"}}});
        // The list of managers has to be in place before the form is shown, since the form asks
        // for it by itself.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"),
                         test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"managers", managers}}}}));
        Json sale = saleJson(QStringLiteral("sal_20931"), 1'254'050, "completed", 2);
        rig.answerDetail(galleryDetail());
        rig.show([&](QWidget *parent) { return new SaleRefundScreen(*rig.container, nullptr, QStringLiteral("S-20931"), Sale::fromJson(sale), parent); }, {900, 1080}, bn, brightness);
        // The box must hold exactly the two managers from the reply, with no placeholder entry
        // counted beside them. The box is read without a null check, so it has to exist as soon as
        // the form is shown, even while its list is still empty.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find<QComboBox>(QStringLiteral("refund-approver"))->count() == 2; }));
        QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("sale-reason-chip-customer-returned")), Qt::LeftButton);
        ASSERT_TRUE(rig.shoot(QStringLiteral("sale-refund-approver"), bn, brightness));
      }
      {
        // Part of the sale was paid with loyalty points: the refund pays back only the money.
        SalesHistoryRig rig;
        Json detail = galleryDetail();
        // The earlier refund is taken out, so that the loyalty points are the one thing that
        // lowers the amount to pay back.
        detail["refunded_amount_minor"] = 0;
        // Cash covers 1,000,000 of the 1,254,050. The other 254,050 appears in no payment, and
        // that gap is the part paid with points which the note is about.
        detail["payments"] = Json::array({Json{{"provider", "cash"}, {"amount_minor", 1'000'000}}});
        rig.answerDetail(detail);
        rig.show([&](QWidget *parent) { return new SaleRefundScreen(*rig.container, nullptr, QStringLiteral("S-20931"), Sale::fromJson(detail), parent); }, {900, 980}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("refund-points-note")).isEmpty(); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("sale-refund-points"), bn, brightness));
      }
      {
        SalesHistoryRig rig;
        rig.answerDetail(galleryDetail());
        rig.show([&](QWidget *parent) { return new SaleRefundScreen(*rig.container, nullptr, QStringLiteral("S-20931"), Sale::fromJson(galleryDetail()), parent); }, {900, 1200},
                 bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("refund-line-qty-ln_1")) != nullptr; }));
        // Three strips were sold, so 4 is one too many and brings up the line error. The 1 typed
        // for the second line is within its 2 sold, so the picture shows a wrong line beside a
        // valid one.
        QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("refund-line-qty-ln_1")), QStringLiteral("4"));
        QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("refund-line-qty-ln_2")), QStringLiteral("1"));
        QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("sale-pin-field")), QStringLiteral("1234"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("sale-refund-partial"), bn, brightness));
      }
      {
        // In its host at 1280×720 the partial form is taller than the page: it scrolls, and no chip gives up
        // its height to make it fit.
        SalesHistoryRig rig;
        rig.answerDetail(galleryDetail());
        rig.show([&](QWidget *parent) { return new SaleRefundScreen(*rig.container, nullptr, QStringLiteral("S-20931"), Sale::fromJson(galleryDetail()), parent); }, {1280, 720},
                 bn, brightness);
        QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("refund-mode-partial")), Qt::LeftButton);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("refund-line-qty-ln_1")) != nullptr; }));
        // Heights are measured next, so the layout has to finish after the line fields have
        // appeared.
        rig.settle(50);
        // The search covers all push buttons in the window, at any depth, and the name prefixes
        // pick out the refund method and reason chips.
        for (QPushButton *chip : rig.window()->findChildren<QPushButton *>()) {
          const QString name = chip->objectName();
          if (!name.startsWith(QLatin1String("refund-method-")) && !name.startsWith(QLatin1String("sale-reason-chip-"))) continue;
          // A chip that was squeezed to make the form fit would be lower than its size hint.
          // EXPECT lets the loop go on, so each squeezed chip is reported by name and the picture
          // is still taken.
          EXPECT_GE(chip->height(), chip->sizeHint().height()) << name.toStdString();
        }
        ASSERT_TRUE(rig.shoot(QStringLiteral("sale-refund-partial-host"), bn, brightness));
      }
      {
        // The partial form opened while the sale's lines are still being read.
        SalesHistoryRig rig;
        // A stalled reply never completes, so the loading notice stays up for as long as the
        // picture needs. The path carries the same sale id that galleryDetail uses; with another
        // id the reply would not match the request.
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales/sal_20931"), test::LoopbackHttpResponse::stalled());
        rig.show([&](QWidget *parent) { return new SaleRefundScreen(*rig.container, nullptr, QStringLiteral("S-20931"), Sale::fromJson(galleryDetail()), parent); }, {1280, 720},
                 bn, brightness);
        // The JSON given to the screen above does contain items, yet the form is expected to wait
        // for the detail request before it shows line fields.
        QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("refund-mode-partial")), Qt::LeftButton);
        ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("refund-lines-loading")).isEmpty(); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("sale-refund-partial-lines-loading"), bn, brightness));
      }
      {
        SalesHistoryRig rig;
        // The status arrives with the sale itself, so this picture needs no reply and no wait.
        rig.show([&](QWidget *parent) { return new SaleRefundScreen(*rig.container, nullptr, QStringLiteral("S-20929"),
                                      Sale::fromJson(saleJson(QStringLiteral("sal_20929"), 45'000, "refunded")), parent); },
                 {900, 640}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("sale-refund-already-refunded"), bn, brightness));
        // From here the rig is used again for two more screens. Each gets its reply just before it
        // is shown, because queued replies are consumed by the next matching request.
        rig.answer(pageJson({}));
        // With no sale handed over, the screen has to look the receipt number up in the list. The
        // empty page above makes that lookup end in the not found panel.
        rig.show([&](QWidget *parent) { return new SaleRefundScreen(*rig.container, nullptr, QStringLiteral("S-404"), std::nullopt, parent); }, {900, 640}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("sale-not-found")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("sale-refund-not-found"), bn, brightness));
        // A server error must not be taken for a missing sale. After this 500 the void page offers
        // a retry, where an empty page leads to not found.
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales"), test::LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "db_unavailable"}, {"message", "down"}}}}));
        rig.show([&](QWidget *parent) { return new SaleVoidScreen(*rig.container, nullptr, QStringLiteral("S-20931"), std::nullopt, parent); }, {900, 640}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("sale-lookup-retry")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("sale-void-lookup-failed"), bn, brightness));
      }
      {
        SalesHistoryRig rig;
        // The lookup goes to the list path, not to a sale's own path, because a receipt number is
        // all the screen has been given.
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales"), test::LoopbackHttpResponse::stalled());
        rig.show([&](QWidget *parent) { return new SaleVoidScreen(*rig.container, nullptr, QStringLiteral("S-20931"), std::nullopt, parent); }, {900, 640}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("sale-lookup-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("sale-void-lookup-loading"), bn, brightness));
      }
      {
        SalesHistoryRig rig;
        // Here the sale is handed over, so no lookup runs. Its last argument is 2, against 30 for
        // the sale further down, and that difference in age is what separates the open form from
        // the passed window.
        rig.show([&](QWidget *parent) { return new SaleVoidScreen(*rig.container, nullptr, QStringLiteral("S-20931"),
                                    Sale::fromJson(saleJson(QStringLiteral("sal_20931"), 1'254'050, "completed", 2)), parent); },
                 {900, 760}, bn, brightness);
        QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("sale-reason-chip-cashier-mistake")), Qt::LeftButton);
        QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("sale-pin-field")), QStringLiteral("1234"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("sale-void-open"), bn, brightness));
        // The second page is shown on the same rig, and its picture needs no input, because the
        // age of the sale alone decides the state.
        rig.show([&](QWidget *parent) { return new SaleVoidScreen(*rig.container, nullptr, QStringLiteral("S-20800"),
                                    Sale::fromJson(saleJson(QStringLiteral("sal_20800"), 89'900, "completed", 30)), parent); },
                 {900, 760}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("sale-void-window-passed"), bn, brightness));
      }
    }
  }
}

// The copy a reprint prints, as the print dialog previews it: the sale's own cashier and customer, a line of
// two lots each with its batch, five loose tablets and 0.77 kg of tomatoes, marked as a copy.
TEST(SaleScreensGallery, RendersTheReprintedCopy) {
  // The sums can be checked by hand: 6 × 12,000 = 72,000, 5 × 600 = 3,000 and 0.77 × 2,300 =
  // 1,771, together 76,771. There is no discount or VAT, so subtotal and total are the same.
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      SalesHistoryRig rig;
      Json sale = saleJson(QStringLiteral("sal_20931"), 76'771, "completed", 2);
      sale["subtotal_minor"] = 76'771;
      sale["cashier_name"] = "Sumon Mia";
      sale["customer_id"] = "cus_rahim";
      sale["customer_name"] = "Rahim Uddin";
      Json items = Json::array();
      // Six strips were sold, while the lots count tablets: 40 + 20 = 60, which is ten to a strip.
      // The price of 12,000 is for a strip. The batch fields on the line itself repeat the first
      // of the two lots.
      items.push_back(Json{{"id", "ln_1"}, {"name", "Napa 500 mg"}, {"qty", 6}, {"uom", "tablet"}, {"sold_uom", "strip"},
                           {"unit_price_minor", 12'000}, {"line_total_minor", 72'000}, {"batch_id", "bat_1"}, {"batch_no", "NP-2291"},
                           {"batches", Json::array({Json{{"batch_id", "bat_1"}, {"batch_no", "NP-2291"}, {"base_qty", 40}},
                                                    Json{{"batch_id", "bat_2"}, {"batch_no", "NP-2304"}, {"base_qty", 20}}})}});
      items.push_back(Json{{"id", "ln_2"}, {"name", "Seclo 20 mg"}, {"qty", 5}, {"uom", "capsule"}, {"is_loose", true},
                           {"unit_price_minor", 600}, {"line_total_minor", 3'000}, {"batch_no", "SC-77"}});
      items.push_back(Json{{"id", "ln_3"}, {"name", "Tomato"}, {"qty", 0.77}, {"uom", "kg"}, {"unit_price_minor", 2'300},
                           {"line_total_minor", 1'771}});
      sale["items"] = items;
      sale["payments"] = Json::array({Json{{"provider", "cash"}, {"amount_minor", 76'771}}});
      rig.answer(pageJson({sale}));
      rig.answerDetail(sale);
      // Has to come before the reprint click, which opens the dialog installed here.
      installPosPrintDialog(*rig.container);
      rig.open(QSize(1100, 900), bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("sale-tile-sal_20931")) != nullptr; }));
      QTest::mouseClick(rig.find(QStringLiteral("sale-tile-sal_20931")), Qt::LeftButton);
      ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("sale-reprint-button")).isEmpty(); }));
      QTest::mouseClick(rig.visibleNamed(QStringLiteral("sale-reprint-button")).first(), Qt::LeftButton);
      ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("pos-print-preview")).isEmpty(); }));
      // The label's text is read as well as drawn, so a wrong cashier fails the test without
      // anyone looking at the picture. The name is data and stays the same in Bengali.
      const QString preview = rig.visibleNamed<QLabel>(QStringLiteral("pos-print-preview")).first()->text();
      EXPECT_TRUE(preview.contains(QStringLiteral("Sumon Mia"))) << preview.toStdString();
      ASSERT_TRUE(rig.shoot(QStringLiteral("sale-reprint-copy"), bn, brightness));
      // Further down the paper: the customer and the lines.
      auto *paper = rig.visibleNamed<QScrollArea>(QStringLiteral("pos-print-preview-frame")).first();
      // A scroll bar limits the value to its maximum, so a shorter paper simply stops at its end.
      paper->verticalScrollBar()->setValue(300);
      ASSERT_TRUE(rig.shoot(QStringLiteral("sale-reprint-copy-lines"), bn, brightness));
      // The opener is set outside the rig and would outlive it. It is emptied before this pass's
      // container, which the dialog was installed with, is destroyed.
      setSalePrintDialogOpener({});
    }
  }
}

}  // namespace
}  // namespace tavro::sales_history_screen_test
