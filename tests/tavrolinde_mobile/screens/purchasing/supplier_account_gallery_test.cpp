// Renders the supplier forms (with the money banner), the supplier page and form loading, the page owing, in advance, archived and
// without a ledger, its sections loading, failed, degraded, empty and with the more hint, the statement
// card closed, loading, open, empty and failed, the send row with its quota and hints, the reversal sheet's states (loading too), the
// voucher loading, normal and reversed, and the statement PDF in both languages, to PNG files under <build>/gallery.
#include "tavrolinde_mobile/src/screens/purchasing/send_supplier_doc_actions.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_form_screens_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_ledger_sections_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_reversal_sheet_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_voucher_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_statement_section_p.h"

#include "tests/support/pdf_reader.h"
#include "tests/tavrolinde_mobile/screens/purchasing/supplier_account_rig.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::supplier_account_gallery_test {

using namespace supplier_account_test;

// False is English and true is Bengali. Together with the two brightnesses below, each picture
// name is drawn four times, and shoot is given both values along with the name.
const bool kLanguages[] = {false, true};
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};

// The supplier used by the page and form pictures, with long texts in the chosen language so that
// wrapping and cut-off text can be seen. A positive due is money owed to the supplier and a
// negative one is an advance.
Json longSupplier(bool bn, qint64 due) {
  Json supplier = supplierJson("sup_square", bn ? "স্কয়ার ফার্মাসিউটিক্যালস লিমিটেড (ঢাকা ডিপো)" : "Square Pharmaceuticals Ltd. (Dhaka Depot)", due);
  supplier["contact_name"] = bn ? "রফিকুল ইসলাম" : "Rafiqul Islam";
  supplier["address"] = bn ? "স্কয়ার সেন্টার, ৪৮ মহাখালী বা/এ, ঢাকা ১২১২" : "Square Centre, 48 Mohakhali C/A, Dhaka 1212";
  supplier["notes"] = bn ? "সকাল ১১টার আগে অর্ডার দিলে পরদিন ডেলিভারি।" : "Orders before 11 am arrive the next day.";
  // The digit separators set the paisa apart at the end: this is 12345678900 paisa, or
  // 123456789.00 taka, a wide figure for the layout to hold.
  supplier["ledger"]["invoiced_minor"] = 123'456'789'00;
  return supplier;
}

// Prepares the four lists of a supplier's page. It must run before the page is shown, since the
// page requests them itself. Callers wait for the ids used here, such as sp1, so renaming one
// breaks their waits.
void serveLists(AccountRig &rig, bool degradedInvoices = false) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"),
                   dataAnswer(pageOf(Json::array({Json{{"id", "g1"}, {"grn_no", "GRN-000123"}, {"total_minor", 1'250'000}, {"shipping_cost_minor", 15000},
                                                       {"vat_minor", 6200}, {"status", "finalized"}, {"received_at", 1'797'000'000}}}),
                                     true)));
  if (degradedInvoices) {
    // A 503 counts as the service being unavailable and leads to the degraded look that the page
    // test waits for. A 403, used for the section states, gives the error look instead.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices"), refusedAnswer(503, "unavailable"));
  } else {
    // The first invoice is partly paid: 12500.00 taka billed and 5000.00 paid leave 7500.00 open.
    // The second has no paid_minor at all, so the row is also drawn with that field missing.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices"),
                     dataAnswer(pageOf(Json::array({Json{{"id", "si1"}, {"invoice_no", "SQ-2291"}, {"status", "partial"}, {"is_overdue", true},
                                                         {"amount_minor", 1'250'000}, {"paid_minor", 500'000}, {"invoice_date", 1'796'000'000},
                                                         {"due_date", 1'796'600'000}},
                                                    Json{{"id", "si2"}, {"invoice_no", "SQ-2302"}, {"status", "disputed"}, {"is_overdue", true},
                                                         {"amount_minor", 90'000}, {"invoice_date", 1'797'000'000}, {"due_date", 1'797'600'000}}}))));
  }
  // The first payment belongs to invoice si1 and equals its paid amount. The second has a negative
  // amount and no invoice, which draws the other form of the row.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments"),
                   dataAnswer(pageOf(Json::array({Json{{"id", "sp1"}, {"payment_no", "PAY-000041"}, {"amount_minor", 500'000}, {"method", "bkash"},
                                                       {"invoice_id", "si1"}, {"paid_at", 1'797'100'000}},
                                                  Json{{"id", "sp2"}, {"payment_no", "PAY-000042"}, {"amount_minor", -200'000}, {"method", "bank_transfer"},
                                                       {"paid_at", 1'797'200'000}}}))));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), dataAnswer(Json{{"items", Json::array()}}));
}

TEST(SupplierAccountGallery, RendersTheSupplierForms) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        // The inner braces end the life of this rig and its window before the next one is built.
        AccountRig rig;
        rig.router->go(QStringLiteral("/home/purchasing"));
        rig.router->push(QStringLiteral("/home/purchasing/suppliers/new"));
        rig.show([&](QWidget *parent) { return new SupplierNewScreen(*rig.container, rig.router.get(), parent); }, {760, 1300}, bn, brightness);
        // setText emits textChanged but not textEdited, so the form has to follow the former for
        // the banner to show up in this picture.
        rig.visible<QLineEdit>(QStringLiteral("supplier-form-credit"))->setText(QStringLiteral("12.345"));
        // A picture that cannot be made ends the whole test, and the remaining languages and
        // themes are then not drawn.
        ASSERT_TRUE(rig.shoot(QStringLiteral("supplier-new-banner"), bn, brightness));
      }
      {
        AccountRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square"), dataAnswer(longSupplier(bn, 1'250'000)));
        rig.router->go(QStringLiteral("/home/purchasing/suppliers/sup_square"));
        rig.router->push(QStringLiteral("/home/purchasing/suppliers/sup_square/edit"));
        rig.show([&](QWidget *parent) { return new SupplierEditScreen(*rig.container, rig.router.get(), QStringLiteral("sup_square"), parent); }, {760, 1300}, bn,
                 brightness);
        // The field must not be touched before the load has finished, because the form is filled
        // from the supplier at that point.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-edit-save")) != nullptr; }));
        // The text differs from the new form's 12.345 on purpose: the edit form rounds extra
        // decimals, so that amount would bring up no banner here.
        rig.visible<QLineEdit>(QStringLiteral("supplier-form-credit"))->setText(QStringLiteral("1.2.3"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("supplier-edit-banner"), bn, brightness));
      }
    }
  }
}

TEST(SupplierAccountGallery, RendersTheSupplierPage) {
  // One variant of the page: its picture name, the balance in paisa, and whether it has a ledger,
  // is archived, or has a failing invoice list.
  struct Look {
    const char *name;
    qint64 due;
    bool ledger;
    bool archived;
    bool degraded;
  };
  // The advance of 1500.00 taka also carries the degraded invoice list, so one picture shows both.
  // The due of the last row has no effect, as its ledger is removed below.
  const Look looks[] = {{"supplier-page-owing", 1'250'000, true, false, false},
                        {"supplier-page-advance", -150'000, true, false, true},
                        {"supplier-page-archived", 0, true, true, false},
                        {"supplier-page-no-ledger", 0, false, false, false}};
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      for (const Look &look : looks) {
        AccountRig rig;
        Json supplier = longSupplier(bn, look.due);
        // longSupplier writes into the ledger, so it can be taken out only after that call.
        // Removing the key differs from a ledger of zeros: the page has no figures to show.
        if (!look.ledger) supplier.erase("ledger");
        if (look.archived) supplier["status"] = "archived";
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square"), dataAnswer(supplier));
        serveLists(rig, look.degraded);
        rig.router->go(QStringLiteral("/home/purchasing/suppliers/sup_square"));
        rig.show([&](QWidget *parent) { return new SupplierDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sup_square"), parent); }, {760, 3000}, bn,
                 brightness);
        // This row comes from a list request, so by now both the supplier and its payments have
        // arrived.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-payment-row-sp1")) != nullptr; }));
        if (look.degraded) {
          // The payments row tells nothing about the invoices, which are requested separately. The
          // refused request needs its own wait until the degraded look has taken its place.
          ASSERT_TRUE(rig.settleRetrying([&] { return rig.visible(QStringLiteral("supplier-invoices-mock")) != nullptr; }));
        }
        ASSERT_TRUE(rig.shoot(QString::fromLatin1(look.name), bn, brightness));
      }
    }
  }
}

// The supplier's page and edit form while the supplier's read is held unanswered.
TEST(SupplierAccountGallery, RendersTheSupplierPageAndFormLoading) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        AccountRig rig;
        // A stalled answer keeps the read open, so the loading look lasts until the picture is
        // taken. With an ordinary answer it could be gone before the wait below sees it.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square"), stalledAnswer());
        rig.router->go(QStringLiteral("/home/purchasing/suppliers/sup_square"));
        rig.show([&](QWidget *parent) { return new SupplierDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sup_square"), parent); }, {760, 900}, bn,
                 brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-detail-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("supplier-page-loading"), bn, brightness));
      }
      AccountRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square"), stalledAnswer());
      rig.router->go(QStringLiteral("/home/purchasing/suppliers/sup_square"));
      // The edit form is again pushed over the supplier's page, the way it is reached in use.
      rig.router->push(QStringLiteral("/home/purchasing/suppliers/sup_square/edit"));
      rig.show([&](QWidget *parent) { return new SupplierEditScreen(*rig.container, rig.router.get(), QStringLiteral("sup_square"), parent); }, {760, 900}, bn,
               brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-edit-loading")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("supplier-edit-loading"), bn, brightness));
    }
  }
}

TEST(SupplierAccountGallery, RendersTheSectionStates) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      // One rig shows four states at once, because the sections request different lists: receipts
      // stay loading, invoices fail, payments are empty, and returns have a row.
      AccountRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"), stalledAnswer());
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices"), refusedAnswer(403, "forbidden", "Not allowed"));
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments"), dataAnswer(pageOf(Json::array())));
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"),
                       dataAnswer(Json{{"items", Json::array({Json{{"id", "sr1"}, {"return_no", "SR-2026-0003"}, {"status", "credited"}, {"total_minor", 240'000},
                                                                   {"credit_minor", 240'000}, {"created_at", 1'797'000'000}}})},
                                       {"next_cursor", "c2"}}));
      rig.router->go(QStringLiteral("/home/purchasing"));
      rig.show(
          [&](QWidget *parent) {
            // The sections are shown without the supplier page, in a plain column. The holder
            // belongs to parent and the sections to the holder, so Qt deletes them together with
            // the window.
            auto *holder = new QWidget(parent);
            auto *column = new QVBoxLayout(holder);
            column->setContentsMargins(16, 16, 16, 16);
            using Kind = SupplierLedgerSection::Kind;
            for (const Kind kind : {Kind::receipts, Kind::invoices, Kind::payments, Kind::returns}) {
              column->addWidget(new SupplierLedgerSection(*rig.container, rig.router.get(), kind, QStringLiteral("sup_square"), QStringLiteral("Square"), bn, 12, holder));
            }
            // The stretch takes up the spare height. Without it the layout would spread that
            // height over the sections and pull them apart.
            column->addStretch(1);
            return holder;
          },
          {760, 1100}, bn, brightness);
      // The waits name sections whose requests end. The receipts request is held open, so waiting
      // for one of its rows would never succeed.
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-return-row-sr1")) != nullptr; }));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-invoices-error")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("supplier-sections-states"), bn, brightness));
    }
  }
}

TEST(SupplierAccountGallery, RendersTheStatementCard) {
  // The running balances follow from the deltas: 1250000 - 1400000 = -150000, and the last entry
  // adds 0. That entry also has an empty reference and a time of 0, to show how a row looks
  // without them.
  const Json entries = Json::array({Json{{"id", "e1"}, {"type", "invoice"}, {"ref", "SQ-2291"}, {"delta_minor", 1'250'000}, {"created_at", 1'796'000'000},
                                         {"running_balance_minor", 1'250'000}},
                                    Json{{"id", "e2"}, {"type", "payment"}, {"ref", "PAY-000041"}, {"delta_minor", -1'400'000}, {"created_at", 1'797'100'000},
                                         {"running_balance_minor", -150'000}},
                                    Json{{"id", "e3"}, {"type", "credit_note"}, {"ref", ""}, {"delta_minor", 0}, {"created_at", 0}, {"running_balance_minor", -150'000}}});
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      for (const char *state : {"closed", "data", "error", "empty", "loading"}) {
        AccountRig rig;
        // Wrapped so that == compares the characters; on two plain char pointers it would compare
        // addresses.
        const QLatin1String named(state);
        // Nothing remains of the 20 mails, so the send row is drawn with its quota used up. The
        // voucher test serves 7 remaining for the other look.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/email-quota"), dataAnswer(Json{{"enabled", true}, {"limit", 20}, {"remaining", 0}}));
        if (named == QLatin1String("error")) {
          rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement"), refusedAnswer(400, "bad_request"));
        } else if (named == QLatin1String("loading")) {
          rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement"), stalledAnswer());
        } else if (named == QLatin1String("empty")) {
          rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement"),
                           dataAnswer(Json{{"supplier", {{"name", "Square"}, {"phone", "029123456"}}}, {"opening_balance_minor", 0},
                                           {"closing_balance_minor", 0}, {"entries", Json::array()}, {"truncated", false}}));
        } else {
          // The closed state lands here too and has data ready, but its card is never opened. The
          // closing balance equals the running balance of the last entry, and truncated adds the
          // note that the list was cut.
          rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement"),
                           dataAnswer(Json{{"supplier", {{"name", "Square"}, {"phone", "029123456"}}}, {"opening_balance_minor", 0},
                                           {"closing_balance_minor", -150'000}, {"entries", entries}, {"truncated", true}}));
        }
        rig.router->go(QStringLiteral("/home/purchasing"));
        rig.show([&](QWidget *parent) { return new SupplierStatementSection(*rig.container, QStringLiteral("sup_square"), bn, QStringLiteral("Mohakhali"), parent); },
                 {600, 900}, bn, brightness);
        // Loading needs the opposite wait from the other opened states: its indicator must be
        // present, while theirs must be gone.
        if (named == QLatin1String("loading")) {
          rig.click(QStringLiteral("supplier-statement-toggle"));
          ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-statement-loading")) != nullptr; }));
        } else if (named != QLatin1String("closed")) {
          rig.click(QStringLiteral("supplier-statement-toggle"));
          ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-statement-loading")) == nullptr; }));
          // The indicator is absent both before and after loading, so its absence alone does not
          // prove that the card is complete. The extra settle gives the content time to arrive and
          // be laid out.
          rig.settle(200);
        }
        // The state is part of the picture's name, so changing a word in the list above also
        // renames its file.
        ASSERT_TRUE(rig.shoot(QStringLiteral("supplier-statement-") + QString::fromLatin1(state), bn, brightness));
      }
    }
  }
}

TEST(SupplierAccountGallery, RendersTheReversalSheetAndTheVoucher) {
  // Shared by the sheet and the voucher, which read the same address. The amount is 123456.00
  // taka, and the supplier's name stays Bengali in both languages, so the English pictures show
  // mixed scripts.
  const Json payment{{"id", "sp_1"}, {"payment_no", "PAY-000041"}, {"paid_at", 1'797'100'000}, {"method", "bkash"}, {"amount_minor", 12'345'600},
                     {"reference", "TRX8HG21KQ"}, {"invoice_no", "SQ-2291"},
                     {"supplier", {{"id", "sup_square"}, {"name", "স্কয়ার ফার্মাসিউটিক্যালস লিমিটেড"}, {"phone", "01711000001"}}}};
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      for (const char *state : {"ready", "blocked", "failed", "loading"}) {
        AccountRig rig;
        Json shown = payment;
        const bool held = QLatin1String(state) == QLatin1String("loading");
        // A payment that already has a reversal time cannot be reversed again, which is what
        // blocks the sheet. The same field makes the voucher further down show as reversed.
        if (QLatin1String(state) == QLatin1String("blocked")) shown["reversed_at"] = 1'797'200'000;
        if (held) {
          rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/sp_1"), stalledAnswer());
        } else if (QLatin1String(state) == QLatin1String("failed")) {
          rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/sp_1"), refusedAnswer(404, "not_found", "No such payment"));
        } else {
          rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/sp_1"), dataAnswer(shown));
        }
        rig.router->go(QStringLiteral("/home/purchasing"));
        rig.show([&](QWidget *parent) { return new SupplierPaymentReversalPanel(*rig.container, bn, QStringLiteral("sp_1"), {}, parent); }, {480, 520}, bn,
                 brightness);
        // One condition serves all four states: for loading it waits until the indicator is there,
        // and for the others until it is not, because held is compared with its presence.
        ASSERT_TRUE(rig.settleUntil([&] { return (rig.visible(QStringLiteral("payment-reversal-loading")) != nullptr) == held; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("supplier-reversal-") + QString::fromLatin1(state), bn, brightness));
      }
      {
        AccountRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/sp_1"), stalledAnswer());
        // The voucher is a screen of its own with a route, unlike the panel above, which is shown
        // over the purchasing page.
        rig.router->go(QStringLiteral("/home/purchasing/payments/sp_1"));
        rig.show([&](QWidget *parent) { return new SupplierPaymentVoucherScreen(*rig.container, rig.router.get(), QStringLiteral("sp_1"), parent); }, {600, 900}, bn,
                 brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-voucher-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("supplier-voucher-loading"), bn, brightness));
      }
      for (const bool reversed : {false, true}) {
        AccountRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/email-quota"), dataAnswer(Json{{"enabled", true}, {"limit", 20}, {"remaining", 7}}));
        // Copied per round so that the reversal time does not carry over into another picture.
        Json shown = payment;
        if (reversed) shown["reversed_at"] = 1'797'200'000;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/sp_1"), dataAnswer(shown));
        rig.router->go(QStringLiteral("/home/purchasing/payments/sp_1"));
        rig.show([&](QWidget *parent) { return new SupplierPaymentVoucherScreen(*rig.container, rig.router.get(), QStringLiteral("sp_1"), parent); }, {600, 900}, bn,
                 brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-voucher-card")) != nullptr; }));
        // The card depends on the payment, while the mail quota is a separate request. The settle
        // lets that answer reach the send row before the picture is taken.
        rig.settle(200);
        ASSERT_TRUE(rig.shoot(reversed ? QStringLiteral("supplier-voucher-reversed") : QStringLiteral("supplier-voucher"), bn, brightness));
      }
    }
  }
}

// The manager PIN asked before a supplier is archived, and the reversal sheet a payment row opens, each over
// the page it is asked from.
TEST(SupplierAccountGallery, RendersTheArchivePinAndTheReversalSheetOverTheirPages) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        AccountRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square"), dataAnswer(longSupplier(bn, 1'250'000)));
        rig.router->go(QStringLiteral("/home/purchasing/suppliers/sup_square"));
        rig.router->push(QStringLiteral("/home/purchasing/suppliers/sup_square/edit"));
        rig.show([&](QWidget *parent) { return new SupplierEditScreen(*rig.container, rig.router.get(), QStringLiteral("sup_square"), parent); }, {1280, 720}, bn,
                 brightness);
        // The archive button is missing until the supplier has loaded, so the click has to wait
        // for it.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-edit-archive")) != nullptr; }));
        rig.click(QStringLiteral("supplier-edit-archive"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-archive-pin")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("supplier-archive-pin-open"), bn, brightness));
      }
      {
        AccountRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square"), dataAnswer(longSupplier(bn, 1'250'000)));
        // The reverse button sits on payment row sp1, so the payments list must be served as well
        // as the supplier.
        serveLists(rig);
        // The sheet reads the payment again by its id and does not rely on the list row. The
        // number, method and amount repeat the row, so that the page and the sheet over it agree
        // in the picture.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/sp1"),
                         dataAnswer(Json{{"id", "sp1"}, {"payment_no", "PAY-000041"}, {"paid_at", 1'797'100'000}, {"method", "bkash"},
                                         {"amount_minor", 500'000}, {"reference", "TRX8HG21KQ"}, {"invoice_no", "SQ-2291"},
                                         {"supplier", {{"id", "sup_square"}, {"name", "স্কয়ার ফার্মাসিউটিক্যালস লিমিটেড"}}}}));
        rig.router->go(QStringLiteral("/home/purchasing/suppliers/sup_square"));
        rig.show([&](QWidget *parent) { return new SupplierDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sup_square"), parent); }, {1280, 720}, bn,
                 brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-payment-reverse-sp1")) != nullptr; }));
        rig.click(QStringLiteral("supplier-payment-reverse-sp1"));
        // Both parts are needed: before the sheet opens no loading indicator exists either, so its
        // absence alone would be true at once.
        ASSERT_TRUE(rig.settleUntil([&] {
          return rig.visible(QStringLiteral("payment-reversal-loading")) == nullptr && rig.visible(QStringLiteral("payment-reversal-sheet")) != nullptr;
        }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("supplier-reversal-sheet-open"), bn, brightness));
      }
    }
  }
}

TEST(SupplierAccountGallery, RendersTheStatementPdf) {
  for (const bool bn : kLanguages) {
    SupplierStatementPdfInput input;
    // The language flag and the locale set further down are separate inputs and have to agree, or
    // labels and number formats would come from different languages.
    input.bengali = bn;
    input.page.supplierName = bn ? QStringLiteral("স্কয়ার ফার্মাসিউটিক্যালস লিমিটেড") : QStringLiteral("Square Pharmaceuticals Ltd.");
    input.page.supplierPhone = QStringLiteral("01711000001");
    input.page.openingBalanceMinor = 45'000;
    qint64 running = 45'000;
    for (int i = 0; i < 40; ++i) {
      // Two invoices of 1250.00 are followed by a payment of 800.00, so a group of three adds
      // 170000 paisa. From 45000, thirteen groups and one more invoice end at 45000 + 2210000 +
      // 125000 = 2380000.
      const qint64 delta = i % 3 == 2 ? -80'000 : 125'000;
      // The delta is added before the entry is built, because an entry carries the balance after
      // itself.
      running += delta;
      // The time is in seconds, and 86400 of them move each entry one day on from the one before.
      input.page.entries.append(SupplierStatementEntry{i % 3 == 2 ? QStringLiteral("payment") : QStringLiteral("invoice"), QString::number(i),
                                                       QStringLiteral("REF-%1").arg(i), delta, 1'790'000'000 + i * 86'400, running});
    }
    // Taken from the loop so that the closing line always equals the last running balance.
    input.page.closingBalanceMinor = running;
    input.supplierAddress = QStringLiteral("48 Mohakhali C/A, Dhaka");
    SiteConfig site;
    site.businessName = bn ? QStringLiteral("লাজ ফার্মা") : QStringLiteral("Lazz Pharma");
    site.address = QStringLiteral("Kalabagan, Dhaka");
    site.bin = QStringLiteral("004567891-0101");
    site.receiptFooter = QStringLiteral("Thank you");
    input.site = site;
    input.brandName = QStringLiteral("Virarozi");
    // A fixed time keeps the document independent of the day the test runs. It is given in UTC;
    // 6:00 there is noon in Dhaka.
    input.now = QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC);
    input.locale = QLocale(bn ? QStringLiteral("bn_BD") : QStringLiteral("en_US"));
    // Labels and rows are both derived from the same input and then handed to the builder, whose
    // task is awaited here for the finished bytes.
    const QByteArray bytes = test::awaitTask(buildSupplierStatementPdf(supplierStatementPdfLabels(input), supplierStatementPdfRows(input)));
    // Reads the bytes back as a PDF, so a document that cannot be parsed fails the test. The name
    // differs by language, which keeps the second file from replacing the first.
    const test::ReadPdf pdf = test::readPdfIntoGallery(bytes, bn ? QStringLiteral("supplier-statement-pdf-bn") : QStringLiteral("supplier-statement-pdf-en"));
    ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
    // A lower bound, since the number of pages that 40 rows take depends on the layout and the
    // script.
    EXPECT_GE(pdf.pageTexts.size(), 1);
  }
}

}  // namespace tavro::supplier_account_gallery_test
