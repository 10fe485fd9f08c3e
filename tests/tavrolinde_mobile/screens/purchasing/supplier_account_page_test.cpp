// The supplier page and its four lists over a loopback server: the ledger card and its colours, the facts,
// the quick links, the sections' states (a 503 degraded card that never lists the sample rows, errors with
// their crash-log contexts, the more hint), the invoice and receipt rows' figures and the reverse button by
// role.
#include "tavrolinde_mobile/src/screens/purchasing/supplier_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_ledger_sections_p.h"

#include "tavrolinde_mobile/src/state/supplier_account_state.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/purchasing/supplier_account_rig.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::supplier_account_page_test {

using namespace supplier_account_test;

// Plain functions are called here with no server or widget, so a wrong figure in the row tests
// further down can be traced either to the arithmetic or to the drawing.
TEST(SupplierSectionHelpersTest, CountsDatesTotalsAndShownStatus) {
  EXPECT_EQ(supplierSectionCount(12, false), QStringLiteral("12"));
  EXPECT_EQ(supplierSectionCount(12, true), QStringLiteral("১২"));
  // The minus sign stays an ASCII hyphen; the digits alone are turned into Bengali ones.
  EXPECT_EQ(supplierSectionCount(-30, true), QStringLiteral("-৩০"));
  // Zero stands for a missing date and gives the dash, while 1 is already a real moment. The pair
  // pins that edge, and the facts card is held to the same two values below.
  EXPECT_EQ(supplierSectionDate(0, QLocale(QStringLiteral("en_US"))), QStringLiteral("—"));
  EXPECT_EQ(supplierSectionDate(1, QLocale(QStringLiteral("en_US"))), QStringLiteral("Jan 1, 1970"));
  GoodsReceiptSummaryDto receipt;
  receipt.totalMinor = 1000;
  receipt.shippingCostMinor = 200;
  receipt.vatMinor = 50;
  receipt.discountMinor = 30;
  // Freight and VAT are added to the goods total and the discount is taken off: 1000 + 200 + 50 -
  // 30 = 1220 minor units.
  EXPECT_EQ(supplierReceiptTotalMinor(receipt), 1220);
  // An absent freight cost counts as nothing and leaves the other parts in the sum: 1000 + 50 - 30
  // = 1020.
  receipt.shippingCostMinor.reset();
  EXPECT_EQ(supplierReceiptTotalMinor(receipt), 1020);
  struct Case {
    const char *status;
    bool flagged;
    bool overdue;
    const char *shown;
  };
  // The server's flag does not decide alone. A paid invoice is not overdue even when flagged. A
  // flagged disputed one is overdue but still shows "disputed", so being overdue and the shown
  // status are two separate answers. Only partial and unpaid swap their status for "overdue", and
  // the unflagged unpaid row shows that the status by itself is not enough.
  const Case cases[] = {{"paid", true, false, "paid"},         {"partial", true, true, "overdue"}, {"disputed", true, true, "disputed"},
                        {"unpaid", false, false, "unpaid"},    {"unpaid", true, true, "overdue"}};
  for (const Case &c : cases) {
    SupplierInvoiceSummaryDto invoice;
    invoice.status = QString::fromLatin1(c.status);
    invoice.isOverdue = c.flagged;
    EXPECT_EQ(supplierInvoiceIsOverdue(invoice), c.overdue) << c.status;
    EXPECT_EQ(supplierInvoiceShownStatus(invoice), QString::fromLatin1(c.shown)) << c.status;
  }
  // A raw ampersand would end the name at "A " and start a new parameter, so it must become %26.
  // Spaces become %20, and the trailing one is kept because the name is passed on as it was
  // stored.
  EXPECT_EQ(supplierQueryLink(QStringLiteral("/p"), QStringLiteral("sup 1"), QStringLiteral("A & B ")), QStringLiteral("/p?supplier_id=sup%201&supplier_name=A%20%26%20B%20"));
}

class SupplierPageTest : public ::testing::Test {
 protected:
  // Answers for the supplier and for its four lists, all empty, so that a test about the page
  // itself is not disturbed by list errors. Call it before open(), since the page starts loading
  // when it is shown.
  void serve(const Json &supplier) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square"), dataAnswer(supplier));
    for (const char *list : {"/api/goods-receipts", "/api/supplier-invoices", "/api/supplier-payments"}) {
      rig.server.route(QStringLiteral("GET"), QString::fromLatin1(list), dataAnswer(pageOf(Json::array())));
    }
    // Returns are answered with bare items because that list is paged by a cursor, not by the page
    // envelope the other three share.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), dataAnswer(Json{{"items", Json::array()}}));
  }
  // Goes to the purchasing page first and pushes the supplier on top, which leaves something
  // beneath it in the router as in real use. It returns void because ASSERT_TRUE can only be used
  // in a function that does.
  void open(bool bengali = false) {
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/suppliers/sup_square"));
    rig.show([&](QWidget *parent) { return new SupplierDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sup_square"), parent); }, {}, bengali);
    // The edit button serves as the sign that the supplier has loaded. It tells nothing about the
    // lists, which load by requests of their own, hence the further settle after it.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-detail-edit")) != nullptr; }));
    rig.settle(60);
  }
  // GoogleTest builds a new fixture for each test, so routes, recorded requests and router history
  // start out fresh every time.
  AccountRig rig;
};

// The colour is checked on what is really painted, not on a property of the label. The three
// balances sit around the edge: one minor unit owed is already red, while nothing owed and a
// balance in the shop's favour keep the ordinary text colour.
TEST_F(SupplierPageTest, TheLedgerRowsAndTheBalanceColour) {
  const std::pair<qint64, ColorToken> cases[] = {{1, ColorToken::danger}, {0, ColorToken::fg}, {-1, ColorToken::fg}};
  for (const auto &[due, tone] : cases) {
    // A rig for each balance keeps the card of the previous round from satisfying the wait or the
    // colour check of the next.
    AccountRig fresh;
    fresh.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square"), dataAnswer(supplierJson("sup_square", "Square", due)));
    fresh.router->go(QStringLiteral("/home/purchasing/suppliers/sup_square"));
    fresh.show([&](QWidget *parent) { return new SupplierDetailScreen(*fresh.container, fresh.router.get(), QStringLiteral("sup_square"), parent); });
    ASSERT_TRUE(fresh.settleUntil([&] { return fresh.visible(QStringLiteral("supplier-ledger-card")) != nullptr; }));
    EXPECT_TRUE(fresh.paintedIn(QStringLiteral("supplier-ledger-balance-amount"), tone)) << due;
    // The remaining rows do not depend on the balance under test, so they are read in one round. A
    // due of 1 minor unit reads as Tk 0.01, and a negative opening figure carries its minus after
    // the currency sign.
    if (due == 1) {
      EXPECT_EQ(fresh.textOf(QStringLiteral("supplier-ledger-opening-amount")), QStringLiteral("Tk -25.00"));
      EXPECT_EQ(fresh.textOf(QStringLiteral("supplier-ledger-invoiced-amount")), QStringLiteral("Tk 20,000.00"));
      EXPECT_EQ(fresh.textOf(QStringLiteral("supplier-ledger-returned-label")), QStringLiteral("Returned (1)"));
      EXPECT_EQ(fresh.textOf(QStringLiteral("supplier-ledger-credited-label")), QStringLiteral("Credited (2)"));
      EXPECT_EQ(fresh.textOf(QStringLiteral("supplier-ledger-balance-amount")), QStringLiteral("Tk 0.01"));
    }
  }
}

// The titles say 12 invoices and 3 payments although serve() answers every list empty, so these
// counts come from the supplier's own answer and not from the rows. Received stock has no such
// count and its title stays bare.
TEST_F(SupplierPageTest, FactsStatusAndTheTitlesCounts) {
  Json supplier = supplierJson("sup_square", "Square");
  supplier["created_at"] = 1;
  // A status the page has no word for must not leak onto the screen; everything except "archived"
  // reads as Active.
  supplier["status"] = "suspended";
  // The key is removed altogether, not blanked, to show that an absent fact falls back to the
  // dash.
  supplier.erase("email");
  serve(supplier);
  open();
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-detail-status")), QStringLiteral("Active")) << "anything but archived";
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-fact-email-value")), QStringLiteral("—"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-fact-terms-value")), QStringLiteral("30 days"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-fact-created-value")), QStringLiteral("Jan 1, 1970"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-invoices-title")), QStringLiteral("Invoices (12)"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-payments-title")), QStringLiteral("Payments (3)"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-receipts-title")), QStringLiteral("Stock received"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-notes-text")), QStringLiteral("Call before noon"));
}

// The last argument of supplierJson leaves the ledger out. The section titles then drop their
// brackets entirely, so that an unknown count is not mistaken for zero.
TEST_F(SupplierPageTest, WithoutALedgerThereIsNoCardAndNoCounts) {
  Json supplier = supplierJson("sup_square", "", 0, false);
  supplier["created_at"] = 0;
  supplier["status"] = "archived";
  serve(supplier);
  open();
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-ledger-card")), nullptr);
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-invoices-title")), QStringLiteral("Invoices"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-payments-title")), QStringLiteral("Payments"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-detail-status")), QStringLiteral("Archived"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-fact-created-value")), QStringLiteral("—"));
  // With an empty name the heading falls back to the tail of the id: "sup_square" gives "quare",
  // its last five characters.
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-detail-name")), QStringLiteral("Unnamed supplier #quare"));
}

// The page is opened under sup_square but the answer carries the id sup_loaded. Links built from
// the route's id would pass unnoticed if the two were equal; here they would show the wrong one.
TEST_F(SupplierPageTest, QuickActionsCarryTheUntrimmedNameAndEditTheLoadedId) {
  Json supplier = supplierJson("sup_square", " A & B ");
  supplier["id"] = "sup_loaded";
  serve(supplier);
  open();
  rig.click(QStringLiteral("supplier-quick-new-return"));
  // The result of the wait is not checked, because the comparison after it fails with the path
  // actually reached, which says more than a timeout.
  rig.settleUntil([&] { return rig.router->current()->state.path() == QStringLiteral("/home/purchasing/supplier-returns/new"); });
  EXPECT_EQ(rig.router->current()->state.path(), QStringLiteral("/home/purchasing/supplier-returns/new"));
  EXPECT_EQ(rig.router->current()->state.queryParameter(QStringLiteral("supplier_id")).value_or(QString()), QStringLiteral("sup_loaded"));
  // The router hands back the decoded value, so the spaces at both ends and the ampersand have to
  // survive the whole way through the link.
  EXPECT_EQ(rig.router->current()->state.queryParameter(QStringLiteral("supplier_name")).value_or(QString()), QStringLiteral(" A & B "));
  EXPECT_EQ(supplierQueryLink(QStringLiteral("/x"), QStringLiteral("sup_loaded"), QStringLiteral(" A & B ")),
            QStringLiteral("/x?supplier_id=sup_loaded&supplier_name=%20A%20%26%20B%20"));
  // Going back matters twice: the next quick action is clicked on the supplier page, and its
  // location has no supplier_name. Without the pop, the wait for that parameter below would be met
  // at once by the returns link still open.
  rig.router->pop();
  rig.settle(10);
  rig.click(QStringLiteral("supplier-quick-new-receipt"));
  rig.settleUntil([&] { return rig.router->current()->state.queryParameter(QStringLiteral("supplier_name")).has_value(); });
  EXPECT_EQ(rig.router->current()->state.queryParameter(QStringLiteral("supplier_name")).value_or(QString()), QStringLiteral(" A & B "));
  rig.router->pop();
  rig.settle(10);
  rig.click(QStringLiteral("supplier-detail-edit"));
  // Editing puts the loaded id into the path itself and carries no name along.
  rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/purchasing/suppliers/sup_loaded/edit"); });
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/purchasing/suppliers/sup_loaded/edit"));
}

// Two number styles live on one page on purpose: the section title turns 12 into ১২, while the
// ledger card translates its label but leaves the 1 as it is. Giving both one shared formatter
// would break one of these two lines.
TEST_F(SupplierPageTest, BengaliTitlesCountInBengaliDigitsWhileTheLedgerKeepsWestern) {
  serve(supplierJson("sup_square", "স্কয়ার"));
  open(true);
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-invoices-title")), QStringLiteral("চালান (১২)"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-ledger-returned-label")), QStringLiteral("ফেরত (1)"));
}

// A language switched while the supplier page is open, with its statement opened and scrolled down, and after a
// failed load: no English text is left where the page has a Bengali one, the statement stays open, the body
// stays where it was scrolled, and nothing is asked of the server again.
TEST(SupplierPageLanguageTest, ALanguageSwitchTurnsTheOpenPageBengaliWithTheStatementOpen) {
  // The locale is shared by the whole process, so it is put back by a destructor, which runs
  // however the test ends. Otherwise later tests expecting English would read Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // The loaded page and the failed one hold different texts, so each goes through the switch on
  // its own.
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failed" : "loaded");
    // Builds the page on the given rig, brings it to its settled state and returns the texts found
    // there. It uses EXPECT and not ASSERT because a lambda that returns a value cannot be left by
    // a fatal assertion.
    const auto opened = [&](AccountRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square"),
                       fails ? refusedAnswer(404, "not_found", "No such supplier") : dataAnswer(supplierJson("sup_square", "Square")));
      for (const char *list : {"/api/goods-receipts", "/api/supplier-invoices", "/api/supplier-payments"}) {
        rig.server.route(QStringLiteral("GET"), QString::fromLatin1(list), dataAnswer(pageOf(Json::array())));
      }
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), dataAnswer(Json{{"items", Json::array()}}));
      // The figures agree with each other: opening 0 plus one invoice of 250000 gives the running
      // and the closing balance of 250000.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_square/statement"),
                       dataAnswer(Json{{"opening_balance_minor", 0},
                                       {"closing_balance_minor", 250000},
                                       {"entries", Json::array({Json{{"id", "e1"}, {"type", "invoice"}, {"ref", "INV-7"}, {"delta_minor", 250000},
                                                                     {"created_at", 1735689600}, {"running_balance_minor", 250000}}})},
                                       {"truncated", false}}));
      rig.router->go(QStringLiteral("/home/purchasing"));
      rig.router->push(QStringLiteral("/home/purchasing/suppliers/sup_square"));
      // The window is kept short enough for the page to overflow. A scroll bar clamps its value to
      // its range, so the later check for 240 needs at least that much hidden content.
      rig.show([&](QWidget *parent) { return new SupplierDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sup_square"), parent); },
               {900, 700}, bengali);
      if (fails) {
        EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-detail-error")) != nullptr; }));
      } else {
        EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-detail-edit")) != nullptr; }));
        rig.click(QStringLiteral("supplier-statement-toggle"));
        EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-statement-body")) != nullptr; }));
      }
      // Both ways of collecting are joined, so text drawn directly by a widget counts as much as
      // text held in a label.
      QSet<QString> texts = test::settledTextsIn(rig.window());
      texts.unite(test::paintedTextsIn(rig.window()));
      return texts;
    };
    // Three pages are opened: one in English and one in Bengali as references, and a third that
    // starts in English and is switched while open.
    AccountRig english;
    const QSet<QString> englishTexts = opened(english, false);
    AccountRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    AccountRig rig;
    opened(rig, false);
    auto *body = rig.visible<QScrollArea>(QStringLiteral("supplier-detail-body"));
    // A value other than zero is needed here, since a body rebuilt by the switch would start at
    // the top again and 0 would hide it.
    if (body) body->verticalScrollBar()->setValue(240);
    // Counted after the page has settled, so any request beyond this number was caused by the
    // switch.
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    QSet<QString> switched = test::settledTextsIn(rig.window());
    switched.unite(test::paintedTextsIn(rig.window()));
    // Both references are needed: a text that reads the same in either language, such as the
    // number INV-7, is no sign of a missed translation.
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check on the check: the English page passed off as the switched one must be reported.
    // Without this, a comparison that finds nothing at all would let the line above pass.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    // Only the loaded round opened a statement and scrolled a body whose place can be compared.
    if (!fails) {
      EXPECT_NE(rig.visible(QStringLiteral("supplier-statement-body")), nullptr) << "the statement stays open";
      EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("supplier-detail-body"))->verticalScrollBar()->value(), 240);
    }
    // The second round opens its own English reference, so the language goes back here; the
    // restoring destructor does not run until the test is over.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

class SupplierSectionsTest : public ::testing::Test {
 protected:
  // Shows one section without the page around it. The section loads by itself, so its route has to
  // be registered before this call. An empty id and a missing count are both valid input: the
  // first leads to the not-found panel, the second to a title without brackets.
  SupplierLedgerSection *show(SupplierLedgerSection::Kind kind, const QString &id = QStringLiteral("sup_square"), std::optional<qint64> count = std::nullopt) {
    rig.router->go(QStringLiteral("/home/purchasing/suppliers/sup_square"));
    return rig.show([&](QWidget *parent) {
      return new SupplierLedgerSection(*rig.container, rig.router.get(), kind, id, QStringLiteral("Square"), false, count, parent);
    });
  }
  AccountRig rig;
};

// Two sections stand side by side, one refused and one answered, to show that the degraded state
// belongs to a single list and does not spread to its neighbour.
TEST_F(SupplierSectionsTest, A503OnInvoicesShowsTheDegradedCardWithoutTheSampleRows) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices"), refusedAnswer(503, "unavailable"));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments"),
                   dataAnswer(pageOf(Json::array({Json{{"id", "sp_1"}, {"payment_no", "PAY-1"}, {"amount_minor", 500}, {"paid_at", 1}}}))));
  rig.router->go(QStringLiteral("/home/purchasing/suppliers/sup_square"));
  rig.show([&](QWidget *parent) {
    // The rig shows a single widget, so a holder with a column carries both sections.
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->addWidget(new SupplierLedgerSection(*rig.container, rig.router.get(), SupplierLedgerSection::Kind::invoices, QStringLiteral("sup_square"), QStringLiteral("Square"), false,
                                                std::nullopt, holder));
    column->addWidget(new SupplierLedgerSection(*rig.container, rig.router.get(), SupplierLedgerSection::Kind::payments, QStringLiteral("sup_square"), QStringLiteral("Square"), false,
                                                std::nullopt, holder));
    return holder;
  });
  ASSERT_TRUE(rig.settleRetrying([&] { return rig.visible(QStringLiteral("supplier-invoices-mock")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-invoices-mock-title")), QStringLiteral("Couldn't reach the server"));
  EXPECT_NE(rig.visible(QStringLiteral("supplier-invoices-mock-retry")), nullptr);
  EXPECT_TRUE(rig.visibleNamed<QWidget>(QStringLiteral("supplier-invoice-row-")).isEmpty()) << "the sample rows are never listed";
  // Exactly one report is expected for the degraded load, under a context of its own that differs
  // from the one for plain failures.
  EXPECT_EQ(rig.reportsNaming(QStringLiteral("supplier.invoices_load_degraded")), 1);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-payment-row-sp_1")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-payments-mock")), nullptr);
  // Retry asks again.
  const int asked = rig.requestsTo(QStringLiteral("/api/supplier-invoices")).size();
  // The route is replaced before the click, so that the retry meets a server that has recovered.
  // The list then turns from the degraded card to its empty state, which is a different widget.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices"), dataAnswer(pageOf(Json::array())));
  rig.click(QStringLiteral("supplier-invoices-mock-retry"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-invoices-empty")) != nullptr; }));
  EXPECT_GT(rig.requestsTo(QStringLiteral("/api/supplier-invoices")).size(), asked);
  // The retry has to repeat the complete query. Without supplier_id it would ask for the invoices
  // of every supplier.
  const LoopbackHttpRequest last = rig.requestsTo(QStringLiteral("/api/supplier-invoices")).last();
  EXPECT_EQ(last.query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(last.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("10"));
  EXPECT_EQ(last.query.queryItemValue(QStringLiteral("supplier_id")), QStringLiteral("sup_square"));
}

// Invoices say whether there is more through a flag, returns through the presence of a cursor;
// both must lead to the same hint.
TEST_F(SupplierSectionsTest, TheMoreHintFollowsHasMoreAndTheReturnsCursor) {
  Json ten = Json::array();
  // Ten rows fill the page limit exactly in both rounds. A section that guessed from a full page
  // would show the hint in the second round too, where the flag says there is nothing more.
  for (int i = 0; i < 10; ++i) ten.push_back(Json{{"id", "si_" + std::to_string(i)}, {"invoice_no", "INV-" + std::to_string(i)}, {"amount_minor", 1000}});
  for (const bool more : {true, false}) {
    AccountRig fresh;
    fresh.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices"), dataAnswer(pageOf(ten, more)));
    fresh.router->go(QStringLiteral("/home/purchasing"));
    fresh.show([&](QWidget *parent) {
      return new SupplierLedgerSection(*fresh.container, fresh.router.get(), SupplierLedgerSection::Kind::invoices, QStringLiteral("sup_square"), QString(), false, std::nullopt,
                                       parent);
    });
    // Waiting for the last row makes sure the list is complete before a missing hint is taken as
    // an answer.
    ASSERT_TRUE(fresh.settleUntil([&] { return fresh.visible(QStringLiteral("supplier-invoice-row-si_9")) != nullptr; }));
    EXPECT_EQ(fresh.textOf(QStringLiteral("supplier-invoices-more-hint")), more ? QStringLiteral("Showing the 10 most recent.") : QString()) << more;
  }
  for (const bool cursor : {true, false}) {
    AccountRig fresh;
    Json page{{"items", Json::array({Json{{"id", "sr_1"}, {"return_no", "SR-1"}, {"status", "credited"}, {"total_minor", 9000}, {"credit_minor", 2500}}})}};
    // The key is left out rather than set to null, and the value is not looked at further: its
    // presence is what brings up the hint.
    if (cursor) page["next_cursor"] = "abc";
    fresh.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), dataAnswer(page));
    fresh.router->go(QStringLiteral("/home/purchasing"));
    fresh.show([&](QWidget *parent) {
      return new SupplierLedgerSection(*fresh.container, fresh.router.get(), SupplierLedgerSection::Kind::returns, QStringLiteral("sup_square"), QString(), false, std::nullopt,
                                       parent);
    });
    ASSERT_TRUE(fresh.settleUntil([&] { return fresh.visible(QStringLiteral("supplier-return-row-sr_1")) != nullptr; }));
    EXPECT_EQ(fresh.visible(QStringLiteral("supplier-returns-more-hint")) != nullptr, cursor);
    // The figure is the credit of 2500 minor units, not the return's total of 9000.
    EXPECT_EQ(fresh.textOf(QStringLiteral("supplier-return-credit-sr_1")), QStringLiteral("Credit Tk 25.00"));
  }
}

// One list drawn apart from its page follows a language switch itself: its heading, count and rows are told in
// Bengali from the page it holds, nothing is asked again, and the focus stays on its link.
TEST_F(SupplierSectionsTest, AListFollowsALanguageSwitchKeepingItsFocus) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // One row is enough: the payment names no invoice, which gives it the advance chip, and the flag
  // for more brings up the hint, so each translated part is on screen.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments"),
                   dataAnswer(pageOf(Json::array({Json{{"id", "sp1"}, {"payment_no", "PAY-1"}, {"amount_minor", 500'000}, {"method", "bkash"}, {"paid_at", 1'797'100'000}}}), true)));
  // The count of 12 is passed in and does not match the single row, so the title can be seen to
  // keep the given number through the switch.
  show(SupplierLedgerSection::Kind::payments, QStringLiteral("sup_square"), 12);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-payment-row-sp1")) != nullptr; }));
  // Focus is lost when a widget is destroyed and built anew, so this tells whether the header's
  // button was kept and merely given a new text.
  rig.visible(QStringLiteral("supplier-payments-action"))->setFocus();
  const qsizetype asked = rig.server.requests().size();

  // The switch is told to every widget before it returns.
  setAppLocale(localeOf(AppLanguage::bn));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-payments-title")), QStringLiteral("পেমেন্ট (১২)"));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("supplier-payments-action"))->text(), QStringLiteral("নতুন"));
  // Row amounts do take Bengali digits and the taka sign: 500000 minor units read as ৳৫,০০০.০০.
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-payment-amount-sp1")), QStringLiteral("৳৫,০০০.০০"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-payment-advance-sp1")), QStringLiteral("অগ্রিম"));
  // The ten is the page limit, not the number of rows, of which there is one.
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-payments-more-hint")), QStringLiteral("সাম্প্রতিক ১০টি দেখানো হচ্ছে।"));
  EXPECT_TRUE(rig.visible(QStringLiteral("supplier-payments-action"))->hasFocus());
  EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
}

TEST_F(SupplierSectionsTest, InvoiceRowsColourTheirDueLineAndPill) {
  // All three invoices carry the overdue flag, so the differences in pill and colour come from the
  // status and the amount paid.
  const Json invoices = Json::array({Json{{"id", "paid"}, {"invoice_no", "A"}, {"status", "paid"}, {"is_overdue", true}, {"amount_minor", 1000}, {"paid_minor", 1000}},
                                     Json{{"id", "part"}, {"invoice_no", "B"}, {"status", "partial"}, {"is_overdue", true}, {"amount_minor", 1000}, {"paid_minor", 400}},
                                     Json{{"id", "disp"}, {"invoice_no", "C"}, {"status", "disputed"}, {"is_overdue", true}, {"amount_minor", 1000}, {"paid_minor", 0}}});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices"), dataAnswer(pageOf(invoices)));
  show(SupplierLedgerSection::Kind::invoices);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-invoice-row-disp")) != nullptr; }));
  const auto pill = [&](const char *id) { return rig.visible<SupplierDocStatusPill>(QStringLiteral("supplier-invoice-status-") + QString::fromLatin1(id))->text(); };
  // Looks for the tone among the painted pixels of the due line, so a colour that is set but
  // overridden when drawn would be caught.
  const auto due = [&](const char *id, ColorToken tone) { return rig.paintedIn(QStringLiteral("supplier-invoice-due-") + QString::fromLatin1(id), tone); };
  EXPECT_EQ(pill("paid"), QStringLiteral("Paid"));
  EXPECT_TRUE(due("paid", ColorToken::fgMuted));
  EXPECT_EQ(pill("part"), QStringLiteral("Overdue"));
  EXPECT_TRUE(due("part", ColorToken::danger));
  EXPECT_EQ(pill("disp"), QStringLiteral("Disputed"));
  // The dispute wins the pill but not the colour: the invoice is still past due, so its line stays
  // red.
  EXPECT_TRUE(due("disp", ColorToken::danger));
  // What is left is amount less paid, 1000 - 400 = 600. The line appears for part-paid invoices;
  // on the paid one nothing is left to show.
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-invoice-remaining-part")), QStringLiteral("Due Tk 6.00"));
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-invoice-remaining-paid")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-invoice-remaining-disp")), nullptr) << "nothing paid yet";
}

// The row shows the same sum as the helper test, 1220 minor units as Tk 12.20, and names the 200
// of freight inside it. The second receipt has no freight and so gets no such line.
TEST_F(SupplierSectionsTest, AReceiptShowsItsTotalWithFreight) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"),
                   dataAnswer(pageOf(Json::array({Json{{"id", "g1"}, {"grn_no", "GRN-1"}, {"total_minor", 1000}, {"shipping_cost_minor", 200}, {"vat_minor", 50},
                                                       {"discount_minor", 30}, {"received_at", 0}},
                                                  Json{{"id", "g2"}, {"grn_no", "GRN-2"}, {"total_minor", 1000}}}))));
  show(SupplierLedgerSection::Kind::receipts);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-receipt-row-g2")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-receipt-total-g1")), QStringLiteral("Tk 12.20"));
  EXPECT_EQ(rig.textOf(QStringLiteral("supplier-receipt-freight-g1")), QStringLiteral("incl. freight Tk 2.00"));
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-receipt-freight-g2")), nullptr);
  // The row itself is the link and leads to the receipt by its id.
  rig.click(QStringLiteral("supplier-receipt-row-g1"));
  rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/purchasing/receipts/g1"); });
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/purchasing/receipts/g1"));
}

TEST_F(SupplierSectionsTest, TheReverseButtonByRoleAndNeverOnAReversal) {
  // The first payment settles an invoice. The second has a negative amount, which marks it as a
  // reversal, and no invoice, which makes it an advance too.
  const Json payments = pageOf(Json::array({Json{{"id", "p1"}, {"payment_no", "PAY-1"}, {"amount_minor", 5000}, {"invoice_id", "si_1"}},
                                            Json{{"id", "p2"}, {"payment_no", "PAY-2"}, {"amount_minor", -500}}}));
  struct Case {
    const char *role;
    std::optional<QStringList> permissions;
    bool offered;
  };
  // An owner needs no permission list. An admin needs purchasing.manage in it, and a cashier is
  // refused even when holding that permission, so role and permission are both asked.
  const Case cases[] = {{"owner", std::nullopt, true},
                        {"admin", QStringList{QStringLiteral("purchasing.manage")}, true},
                        {"admin", QStringList{QStringLiteral("sales.view")}, false},
                        {"cashier", QStringList{QStringLiteral("purchasing.manage")}, false}};
  for (const Case &c : cases) {
    AccountRigOptions options;
    options.role = QString::fromLatin1(c.role);
    options.permissions = c.permissions;
    // Role and permissions are fixed when the rig is built, so every case needs its own.
    AccountRig fresh(options);
    fresh.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments"), dataAnswer(payments));
    fresh.router->go(QStringLiteral("/home/purchasing"));
    fresh.show([&](QWidget *parent) {
      return new SupplierLedgerSection(*fresh.container, fresh.router.get(), SupplierLedgerSection::Kind::payments, QStringLiteral("sup_square"), QString(), false, std::nullopt,
                                       parent);
    });
    // The wait is for the last row and not for the button, as two of the cases expect no button at
    // all.
    ASSERT_TRUE(fresh.settleUntil([&] { return fresh.visible(QStringLiteral("supplier-payment-row-p2")) != nullptr; }));
    EXPECT_EQ(fresh.visible(QStringLiteral("supplier-payment-reverse-p1")) != nullptr, c.offered) << c.role;
    EXPECT_EQ(fresh.visible(QStringLiteral("supplier-payment-reverse-p2")), nullptr) << c.role << ": a reversal is never reversed";
    EXPECT_NE(fresh.visible(QStringLiteral("supplier-payment-reversal-p2")), nullptr);
    EXPECT_NE(fresh.visible(QStringLiteral("supplier-payment-advance-p2")), nullptr) << "no invoice: both chips";
    EXPECT_EQ(fresh.visible(QStringLiteral("supplier-payment-advance-p1")), nullptr);
  }
}

// Two ways to the same error panel: a missing id is settled locally, whereas a 500 comes from the
// server and must leave a report.
TEST_F(SupplierSectionsTest, AnEmptySupplierIdIsNotFoundAndAFailureIsLogged) {
  show(SupplierLedgerSection::Kind::returns, QString());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-returns-error")) != nullptr; }));
  const auto *panel = rig.visible<QWidget>(QStringLiteral("supplier-returns-error"));
  bool found = false;
  // Any label in the panel may carry the message, so its place in the layout can change without
  // breaking the test.
  for (const QLabel *label : panel->findChildren<QLabel *>()) found = found || label->text() == QStringLiteral("The supplier could not be found — it may have been removed.");
  EXPECT_TRUE(found);
  // With no id there is nothing to ask for. An unfiltered request would bring back the returns of
  // other suppliers.
  EXPECT_TRUE(rig.server.requests().isEmpty());
  // A second rig keeps this request apart from the first part, which has just shown that its
  // server was never asked.
  AccountRig other;
  other.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), refusedAnswer(500, "internal"));
  other.router->go(QStringLiteral("/home/purchasing"));
  other.show([&](QWidget *parent) {
    return new SupplierLedgerSection(*other.container, other.router.get(), SupplierLedgerSection::Kind::returns, QStringLiteral("sup_square"), QString(), false, std::nullopt,
                                     parent);
  });
  ASSERT_TRUE(other.settleUntil([&] { return other.visible(QStringLiteral("supplier-returns-error")) != nullptr; }));
  // Unlike the 503 above, a 500 gives the plain error panel and the "failed" context instead of
  // the degraded one.
  EXPECT_GE(other.reportsNaming(QStringLiteral("supplier.returns_load_failed")), 1);
}

}  // namespace tavro::supplier_account_page_test
