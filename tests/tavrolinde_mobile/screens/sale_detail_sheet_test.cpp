// The sale detail: what it offers by status and age, its lines, totals and refunds, how a failed load
// leaves it, and how its reprint button finds the letterhead of the sale's own branch.
#include "tests/support/find_named.h"
#include "tests/tavrolinde_mobile/screens/sales_history_screen_test_support.h"

#include "tavrolinde_mobile/src/pos/void_window.h"
#include "tavrolinde_mobile/src/widgets/receipt_share_buttons_p.h"
#include "tavrolinde_mobile/src/screens/sales/sale_detail_sheet_p.h"
#include "tavrolinde_mobile/src/screens/sales/sale_receipt_actions_p.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/sale_reprint.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro::sales_history_screen_test {
namespace {

// Opens the sale sheet from a list's JSON while a loopback server answers its request for the
// detail, then reads the result from widgets found by object name. Answers and the fake clock are
// set before the sheet opens, since it loads by itself; the tests then wait for the detail and
// settle once more so that the widgets have caught up. The later tests follow the ways out of the
// sheet: the refund route, the branch whose letterhead heads a reprint, the print dialog and the
// share buttons.
Json itemJson(const char *id, double qty, qint64 unitPrice, qint64 total, const char *uom = "tablet") {
  Json line = Json::object();
  line["id"] = id;
  line["name"] = "Paracetamol 500";
  line["qty"] = qty;
  line["uom"] = uom;
  line["unit_price_minor"] = unitPrice;
  line["line_total_minor"] = total;
  return line;
}

// Works on its own copy, so the caller's JSON stays as the list knows it, without these lines.
// Tests open the sheet with that one and serve this one, which means that lines seen on screen
// came from the server. One cash payment covers the whole total.
Json withLines(Json sale, std::vector<Json> lines) {
  Json items = Json::array();
  for (Json &line : lines) items.push_back(line);
  sale["items"] = items;
  sale["payments"] = Json::array({Json{{"provider", "cash"}, {"amount_minor", sale["total_minor"]}}});
  return sale;
}

// The server's answer has to be in place before this call, because the sheet asks for its detail
// without being told to. Until the answer arrives it has just the sale given here.
SaleDetailSheet *openSheet(SalesHistoryRig &rig, const Json &sale, bool bengali = false) {
  return rig.show([&](QWidget *parent) { return new SaleDetailSheet(*rig.container, Sale::fromJson(sale), nullptr, {}, {}, parent); }, {560, 900}, bengali);
}

QString labelText(SalesHistoryRig &rig, const QString &name) {
  auto *label = rig.visibleNamed<QLabel>(name).value(0);
  return label ? label->text() : QStringLiteral("<none>");
}

// A sale made to a customer names them by name and phone, never by the program's id for them.
TEST(SaleDetailSheet, NamesTheCustomerByNameAndPhone) {
  SalesHistoryRig rig;
  Json list = saleJson(QStringLiteral("sal_1"), 100000, "completed", 0);
  // The sale carries the id alone; the name and phone come from a second request, to the
  // customer's own address. The label is therefore waited for instead of being read once the sheet
  // is open.
  list["customer_id"] = "cus_w2";
  rig.answerDetail(withLines(list, {itemJson("ln_1", 1, 100000, 100000)}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/cus_w2"),
                   test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"id", "cus_w2"}, {"name", "Karim Mia"}, {"phone", "01711000111"}}}}));
  openSheet(rig, list);
  EXPECT_TRUE(rig.settleUntil([&] { return labelText(rig, QStringLiteral("sale-detail-customer-value")) == QStringLiteral("Karim Mia · 01711000111"); }))
      << labelText(rig, QStringLiteral("sale-detail-customer-value")).toStdString();
}

// Up to the full window the void button shows; one microsecond later the hint takes its place
// while refund stays. A pending sale can be voided like a completed one. In the fourth case the
// list still says completed but the server says refunded, and the server's status decides: both
// buttons go and the notice appears. A voided sale offers neither button and shows no notice.
TEST(SaleDetailSheet, OffersVoidForTwentyFourHoursThenOnlyRefund) {
  const struct {
    const char *listStatus;
    const char *detailStatus;
    qint64 ageMicros;
    bool voidButton;
    bool hint;
    bool refundButton;
    bool notice;
  } cases[] = {
      {"completed", "completed", kVoidWindowMicros, true, false, true, false},
      {"completed", "completed", kVoidWindowMicros + 1, false, true, true, false},
      {"pending", "pending", 3'600'000'000, true, false, true, false},
      {"completed", "refunded", 3'600'000'000, false, false, false, true},
      {"voided", "voided", 3'600'000'000, false, false, false, false},
  };
  for (const auto &c : cases) {
    SalesHistoryRig rig;
    Json list = saleJson(QStringLiteral("sal_1"), 100000, c.listStatus, 0);
    Json detail = list;
    detail["status"] = c.detailStatus;
    rig.answerDetail(withLines(detail, {itemJson("ln_1", 1, 100000, 100000)}));
    // The age is measured from the creation time as the sale itself parses it, turned from
    // milliseconds to microseconds, so the one-microsecond step past the window is exact. It is
    // set before the sheet opens because the buttons depend on it.
    rig.clock.setNowMicros(Sale::fromJson(list).createdAt.toMSecsSinceEpoch() * 1000 + c.ageMicros);
    SaleDetailSheet *sheet = openSheet(rig, list);
    ASSERT_TRUE(rig.settleUntil([&] { return sheet->detail().has_value(); })) << c.detailStatus;
    // The detail can be present a turn before the widgets are redrawn from it, so the checks below
    // wait for that turn too.
    rig.settle();
    const auto shown = [&](const char *key) { return !rig.visibleNamed(QString::fromLatin1(key)).isEmpty(); };
    EXPECT_EQ(shown("sale-void-button"), c.voidButton) << c.listStatus << " " << c.ageMicros;
    EXPECT_EQ(shown("void-window-expired-hint"), c.hint) << c.listStatus << " " << c.ageMicros;
    EXPECT_EQ(shown("sale-refund-button"), c.refundButton) << c.listStatus;
    EXPECT_EQ(shown("sale-refunded-notice"), c.notice) << c.detailStatus;
    EXPECT_TRUE(shown("sale-reprint-button")) << "the receipt can be had again whatever the status";
    if (QString::fromLatin1(c.detailStatus) == QLatin1String("refunded")) {
      EXPECT_EQ(labelText(rig, QStringLiteral("sales-status-badge-text")), QStringLiteral("Refunded"));
    }
  }
}

// The first line lists at 3 × Tk 10 = Tk 30 and was billed Tk 25, the second is Tk 10 either way.
// The subtotal shown is the list amounts' sum, Tk 40, although the server's own subtotal is 3500
// paisa; less Tk 5 of line discount that is the Tk 35 total, and less Tk 10 refunded it is Tk 25
// net.
TEST(SaleDetailSheet, ADiscountedLineShowsItsListAmountStruckOverWhatWasBilled) {
  SalesHistoryRig rig;
  Json sale = saleJson(QStringLiteral("sal_1"), 3500);
  sale["subtotal_minor"] = 3500;
  sale["refunded_amount_minor"] = 1000;
  rig.answerDetail(withLines(sale, {itemJson("ln_1", 3, 1000, 2500), itemJson("ln_2", 1, 1000, 1000)}));
  SaleDetailSheet *sheet = openSheet(rig, sale);
  ASSERT_TRUE(rig.settleUntil([&] { return sheet->detail().has_value(); }));
  rig.settle();
  QWidget *discounted = rig.visibleNamed(QStringLiteral("sale-detail-item-ln_1")).value(0);
  ASSERT_NE(discounted, nullptr);
  auto *gross = discounted->findChild<QLabel *>(QStringLiteral("sale-detail-item-gross"));
  ASSERT_NE(gross, nullptr);
  EXPECT_EQ(gross->text(), QStringLiteral("Tk 30"));
  EXPECT_TRUE(gross->font().strikeOut());
  EXPECT_EQ(discounted->findChild<QLabel *>(QStringLiteral("sale-detail-item-total"))->text(), QStringLiteral("Tk 25"));
  // Billed at its list amount, the second line has no struck label at all, not an empty one.
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("sale-detail-item-ln_2")).value(0)->findChild<QLabel *>(QStringLiteral("sale-detail-item-gross")),
            nullptr);
  EXPECT_EQ(labelText(rig, QStringLiteral("sale-detail-subtotal-value")), QStringLiteral("Tk 40"));
  EXPECT_EQ(labelText(rig, QStringLiteral("sale-detail-line-discount-value")), QStringLiteral("− Tk 5"));
  EXPECT_EQ(labelText(rig, QStringLiteral("sale-detail-refunded-value")), QStringLiteral("− Tk 10"));
  EXPECT_EQ(labelText(rig, QStringLiteral("sale-detail-net-value")), QStringLiteral("Tk 25"));
  // The badge follows the refunded amount, 1000 of 3500; the test sets no such status on the sale.
  EXPECT_EQ(labelText(rig, QStringLiteral("sales-status-badge-text")), QStringLiteral("Partially refunded"));
}

// For weighed goods the billed amount goes into the subtotal, so the label counts as 1234 and not
// as 0.103 × 12000 = 1236, and those 2 paisa are not taken for a discount. The tablets list at 2 ×
// 1003 = 2006 and were billed 1906. The subtotal is 33000 + 1234 + 2006 = 36240, the discount 100
// and the total 36140.
TEST(SaleDetailSheet, WeighedLinesCountTheirWeightInTheSubtotalAndAScaleLabelsPriceIsNoDiscount) {
  SalesHistoryRig rig;
  Json sale = saleJson(QStringLiteral("sal_1"), 36140);
  sale["subtotal_minor"] = 36140;
  // 2.75 kg at Tk 120/kg; a scale label of Tk 12.34 whose weight reads 0.103 kg (Tk 12.36 at the rate);
  // and two tablets, one of them with Tk 1 off.
  rig.answerDetail(withLines(sale, {itemJson("ln_rice", 2.75, 12000, 33000, "kg"), itemJson("ln_label", 0.103, 12000, 1234, "kg"),
                                    itemJson("ln_tab", 2, 1003, 1906)}));
  SaleDetailSheet *sheet = openSheet(rig, sale);
  ASSERT_TRUE(rig.settleUntil([&] { return sheet->detail().has_value(); }));
  rig.settle();
  for (const char *weighed : {"sale-detail-item-ln_rice", "sale-detail-item-ln_label"}) {
    QWidget *row = rig.visibleNamed(QString::fromLatin1(weighed)).value(0);
    ASSERT_NE(row, nullptr) << weighed;
    EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("sale-detail-item-gross")), nullptr) << weighed;
  }
  EXPECT_EQ(labelText(rig, QStringLiteral("sale-detail-subtotal-value")), QStringLiteral("Tk 362.40"));
  EXPECT_EQ(labelText(rig, QStringLiteral("sale-detail-line-discount-value")), QStringLiteral("− Tk 1"));
  EXPECT_EQ(labelText(rig, QStringLiteral("sale-detail-total-value")), QStringLiteral("Tk 361.40"));
}

// The day's sale: 5 loose tablets of a Tk 9.56 strip billed 4.78 with the wire's per-tablet rate cut to 95
// paisa, beside a strip at its price. The subtotal is the lines' sum, no line shows a discount it never had.
TEST(SaleDetailSheet, LooseTabletsBilledTheStripSharedOutAddUpToTheSubtotal) {
  // At the cut rate the loose line would list at 5 × 95 = 475, less than the 478 billed, so there
  // is no higher price to strike out. Summing such list amounts would give 475 + 956 = 1431; the
  // subtotal has to be 478 + 956 = 1434, the same as the total.
  SalesHistoryRig rig;
  Json sale = saleJson(QStringLiteral("sal_1"), 1434);
  sale["subtotal_minor"] = 1434;
  rig.answerDetail(withLines(sale, {itemJson("ln_loose", 5, 95, 478), itemJson("ln_strip", 1, 956, 956, "strip")}));
  SaleDetailSheet *sheet = openSheet(rig, sale);
  ASSERT_TRUE(rig.settleUntil([&] { return sheet->detail().has_value(); }));
  rig.settle();
  QWidget *loose = rig.visibleNamed(QStringLiteral("sale-detail-item-ln_loose")).value(0);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->findChild<QLabel *>(QStringLiteral("sale-detail-item-gross")), nullptr);
  EXPECT_EQ(loose->findChild<QLabel *>(QStringLiteral("sale-detail-item-total"))->text(), QStringLiteral("Tk 4.78"));
  EXPECT_EQ(labelText(rig, QStringLiteral("sale-detail-subtotal-value")), QStringLiteral("Tk 14.34"));
  // With nothing taken off, the discount row is left out instead of reading zero.
  EXPECT_EQ(rig.visibleNamed<QLabel>(QStringLiteral("sale-detail-line-discount-value")).size(), 0);
  EXPECT_EQ(labelText(rig, QStringLiteral("sale-detail-total-value")), QStringLiteral("Tk 14.34"));
}

// Six strips sold as packs read as strips, not as the tablets the product is kept in; loose tablets as
// tablets; one of a kind in the singular; a weight in its unit.
TEST(SaleDetailSheet, AQuantityReadsInTheUnitItWasSoldIn) {
  // `uom` is the unit the product is kept in and `soldUom` the pack it was sold as. The pack wins
  // unless the line is loose, which is why ln_loose reads in tablets although its pack is a strip.
  const struct {
    const char *id;
    double qty;
    const char *uom;
    const char *soldUom;
    bool loose;
    const char *en;
    const char *bn;
  } cases[] = {
      {"ln_six", 6, "tablet", "strip", false, "Qty 6 strips", "পরিমাণ ৬ পাতা"},
      {"ln_one", 1, "tablet", "strip", false, "Qty 1 strip", "পরিমাণ ১ পাতা"},
      {"ln_loose", 5, "tablet", "strip", true, "Qty 5 tablets", "পরিমাণ ৫ ট্যাবলেট"},
      {"ln_boxes", 2, "tablet", "box", false, "Qty 2 boxes", "পরিমাণ ২ বাক্স"},
      {"ln_rice", 1.5, "kg", nullptr, false, "Qty 1.5 kg", "পরিমাণ ১.৫ kg"},
  };
  for (const bool bn : {false, true}) {
    SalesHistoryRig rig;
    Json sale = saleJson(QStringLiteral("sal_1"), 5000);
    std::vector<Json> lines;
    for (const auto &c : cases) {
      Json line = itemJson(c.id, c.qty, 1000, 1000, c.uom);
      // A null unit leaves the key out, so the rice line falls back to its `uom`. The check also
      // matters to the JSON library, which cannot build a string from a null pointer.
      if (c.soldUom) line["sold_uom"] = c.soldUom;
      line["is_loose"] = c.loose;
      lines.push_back(line);
    }
    rig.answerDetail(withLines(sale, lines));
    SaleDetailSheet *sheet = openSheet(rig, sale, bn);
    ASSERT_TRUE(rig.settleUntil([&] { return sheet->detail().has_value(); }));
    rig.settle();
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.id) + (bn ? " bn" : " en"));
      QWidget *line = rig.visibleNamed(QStringLiteral("sale-detail-item-") + QString::fromLatin1(c.id)).value(0);
      ASSERT_NE(line, nullptr);
      // The Bengali texts need fromUtf8; fromLatin1, which does for the ids, would turn each of
      // their bytes into a character of its own.
      EXPECT_EQ(line->findChild<QLabel *>(QStringLiteral("sale-detail-item-qty"))->text(), QString::fromUtf8(bn ? c.bn : c.en));
    }
  }
}

// The same line, kept in tablets, reads as tablets for virarozi but as plain units for the
// supermarket and the gadget shop. Warranty labels exist for the gadget shop alone, and there a
// line without warranty days says so outright.
TEST(SaleDetailSheet, UnitsAndWarrantiesFollowTheShopsKind) {
  const struct {
    BusinessVertical vertical;
    bool bengali;
    const char *quantity;
    bool warranty;
  } cases[] = {
      {BusinessVertical::virarozi, false, "Qty 3 tablets", false},
      {BusinessVertical::supermarket, false, "Qty 3 units", false},
      {BusinessVertical::supermarket, true, "পরিমাণ ৩ একক", false},
      {BusinessVertical::gadget, false, "Qty 3 units", true},
  };
  for (const auto &c : cases) {
    SalesHistoryRig rig(RigOptions{c.vertical});
    Json sale = saleJson(QStringLiteral("sal_1"), 3000);
    // A second line with a warranty and an IMEI. It is in the sale for every shop kind, which
    // shows that it is the kind, not the data, that keeps warranty off the first line elsewhere.
    Json phone = itemJson("ln_2", 1, 2000, 2000, "pcs");
    phone["warranty_days"] = 365;
    phone["imei"] = "356938035643809";
    rig.answerDetail(withLines(sale, {itemJson("ln_1", 3, 1000, 3000), phone}));
    SaleDetailSheet *sheet = openSheet(rig, sale, c.bengali);
    ASSERT_TRUE(rig.settleUntil([&] { return sheet->detail().has_value(); }));
    rig.settle();
    QWidget *line = rig.visibleNamed(QStringLiteral("sale-detail-item-ln_1")).value(0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->findChild<QLabel *>(QStringLiteral("sale-detail-item-qty"))->text(), QString::fromUtf8(c.quantity));
    auto *noWarranty = line->findChild<QLabel *>(QStringLiteral("sale-detail-item-warranty"));
    // The label must be missing altogether in the other shops, so its pointer is compared before
    // its text is read.
    EXPECT_EQ(noWarranty != nullptr, c.warranty);
    if (c.warranty) {
      EXPECT_EQ(noWarranty->text(), QStringLiteral("No warranty"));
      QWidget *second = rig.visibleNamed(QStringLiteral("sale-detail-item-ln_2")).value(0);
      // Just the beginning is compared, as the text goes on with the end date.
      EXPECT_TRUE(second->findChild<QLabel *>(QStringLiteral("sale-detail-item-warranty"))->text().startsWith(QStringLiteral("Warranty: 365 days (until ")));
      EXPECT_EQ(second->findChild<QLabel *>(QStringLiteral("sale-detail-item-identity"))->text(), QStringLiteral("IMEI: 356938035643809"));
    }
  }
}

// The 403 leaves the sheet with what the list gave it. VAT and total still read Tk 50 and Tk
// 1,000, but with no lines to add up the subtotal is Tk 0. Payments and the reprint button stay
// away, while a refund can still be started.
TEST(SaleDetailSheet, AFailedLoadKeepsTheListsSaleWithoutLinesOrReceiptActions) {
  SalesHistoryRig rig;
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales/sal_1"), test::LoopbackHttpResponse::json(403, "{}"));
  Json sale = saleJson(QStringLiteral("sal_1"), 100000);
  sale["vat_minor"] = 5000;
  openSheet(rig, sale);
  // The provider's error comes first and the redraw after it, so the error is awaited here and the
  // drawn state separately below. Reading the labels straight away could meet the sheet as it was
  // while loading.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.container->read(saleDetailProvider(QStringLiteral("sal_1"))).hasError(); }));
  // The failed sheet is drawn on a later turn.
  ASSERT_TRUE(rig.settleUntil([&] {
    return labelText(rig, QStringLiteral("sale-detail-total-value")) == QStringLiteral("Tk 1,000") &&
           !rig.visibleNamed(QStringLiteral("sale-refund-button")).isEmpty();
  }));
  EXPECT_EQ(labelText(rig, QStringLiteral("sale-detail-subtotal-value")), QStringLiteral("Tk 0"));
  EXPECT_EQ(labelText(rig, QStringLiteral("sale-detail-vat-value")), QStringLiteral("Tk 50"));
  EXPECT_EQ(labelText(rig, QStringLiteral("sale-detail-total-value")), QStringLiteral("Tk 1,000"));
  EXPECT_TRUE(rig.visibleNamed(QStringLiteral("sale-reprint-button")).isEmpty());
  EXPECT_TRUE(rig.visibleNamed(QStringLiteral("sale-detail-payment")).isEmpty());
  EXPECT_FALSE(rig.visibleNamed(QStringLiteral("sale-refund-button")).isEmpty());
}

// Goes the user's way, from a tile in the list through the sheet to the refund page. The address
// carries the sale's number, S-1024, while the sale itself travels as the route's extra and is
// recognised by its id, sal_1024.
TEST(SaleDetailSheet, RefundFromTheListClosesTheSheetAndOpensTheRefundPageWithTheSale) {
  SalesHistoryRig rig;
  rig.answer(pageJson({saleJson(QStringLiteral("sal_1024"), 100000)}));
  rig.router->go(QStringLiteral("/home/sales"));
  rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("sale-tile-sal_1024")) != nullptr; }));
  QTest::mouseClick(rig.find(QStringLiteral("sale-tile-sal_1024")), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("sale-refund-button")).isEmpty(); }));
  QTest::mouseClick(rig.visibleNamed<QPushButton>(QStringLiteral("sale-refund-button")).first(), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/sales/S-1024/refund"); }));
  EXPECT_EQ(rig.router->current()->state.extraAs<Sale>()->id, QStringLiteral("sal_1024"));
  // The sheet has to be gone as well, or it would lie over the refund page.
  EXPECT_TRUE(rig.visibleNamed(QStringLiteral("sale-detail-sheet")).isEmpty());
}

// A sale of the current branch, one without a branch and one of a branch not in the list all give
// the current context unchanged. For a listed branch, its id, address and grade replace the
// current ones, while the business name, BIN and header title carry over and the footer is
// dropped.
TEST(ResolveOriginatingBranch, ASaleOfAnotherListedBranchTakesItsAddressAndGradeWithoutTheFooter) {
  BranchContext current;
  current.branchId = QStringLiteral("brn_main");
  current.businessName = QStringLiteral("Shifa Pharmacy");
  current.bin = QStringLiteral("BIN-1");
  current.tin = QStringLiteral("TIN-1");
  current.address = QStringLiteral("12 Mirpur Road");
  current.licenseGrade = LicenseGrade::a;
  current.headerTitle = QStringLiteral("Cash memo");
  current.footerText = QStringLiteral("Thank you");
  Branch other;
  other.id = QStringLiteral("brn_uttara");
  other.name = QStringLiteral("Uttara");
  other.address = QStringLiteral("House 5, Sector 7");
  other.licenseGrade = BranchLicenseGrade::b;
  // Differs from the other branch in its id and empty address, to show that an empty address does
  // not blank the letterhead: the current one, 12 Mirpur Road, is used.
  Branch bare = other;
  bare.id = QStringLiteral("brn_bare");
  bare.address.clear();
  const QList<Branch> list = {other, bare};

  EXPECT_EQ(resolveOriginatingBranch(current, QStringLiteral("brn_main"), list), current);
  EXPECT_EQ(resolveOriginatingBranch(current, std::nullopt, list), current);
  EXPECT_EQ(resolveOriginatingBranch(current, QStringLiteral("brn_gone"), list), current);
  // With no current context and no branch found there is nothing to build from, so the result is
  // empty and not a blank context.
  EXPECT_EQ(resolveOriginatingBranch(std::nullopt, QStringLiteral("brn_gone"), list), std::nullopt);
  const std::optional<BranchContext> there = resolveOriginatingBranch(current, QStringLiteral("brn_uttara"), list);
  ASSERT_TRUE(there.has_value());
  EXPECT_EQ(there->branchId, QStringLiteral("brn_uttara"));
  EXPECT_EQ(there->address, QStringLiteral("House 5, Sector 7"));
  EXPECT_EQ(there->licenseGrade, LicenseGrade::b);
  EXPECT_EQ(there->businessName, QStringLiteral("Shifa Pharmacy"));
  EXPECT_EQ(there->bin, QStringLiteral("BIN-1"));
  EXPECT_EQ(there->headerTitle, QStringLiteral("Cash memo"));
  EXPECT_EQ(there->footerText, std::nullopt);
  EXPECT_EQ(resolveOriginatingBranch(current, QStringLiteral("brn_bare"), list)->address, QStringLiteral("12 Mirpur Road"));
  // Without a current context the branch's own name stands in for the business name.
  EXPECT_EQ(resolveOriginatingBranch(std::nullopt, QStringLiteral("brn_uttara"), list)->businessName, QStringLiteral("Uttara"));
}

// The opener is replaced by one that records its request and then stays suspended, as a dialog
// left open would. This lets the test look at the button while a dialog is open, end that dialog
// when it chooses, and press again.
TEST(SaleReprintButton, TwoQuickPressesOpenOneDialogWithTheSalesFlagsAndBranch) {
  SalesHistoryRig rig;
  Json branches = Json::object();
  branches["items"] = Json::array({Json{{"id", "brn_uttara"}, {"name", "Uttara"}, {"address", "House 5, Sector 7"}, {"license_grade", "B"}}});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), test::LoopbackHttpResponse::json(200, branches));
  BranchContext current;
  current.branchId = QStringLiteral("brn_main");
  current.businessName = QStringLiteral("Shifa Pharmacy");
  current.footerText = QStringLiteral("Thank you");
  rig.container->set(branchContextProvider, std::optional<BranchContext>(current));
  Json sale = saleJson(QStringLiteral("sal_1"), 100000, "voided");
  // Another branch than the current one, so the request shows whether the letterhead was looked up
  // for the sale or taken from where the user is.
  sale["branch_id"] = "brn_uttara";
  sale["void_reason"] = "customer returned";
  rig.answerDetail(withLines(sale, {itemJson("ln_1", 1, 100000, 100000)}));

  QList<SalePrintDialogRequest> opened;
  // Where the suspended opener leaves its handle. It is shared because the test, the lambda and
  // the Hold inside the coroutine all reach the same slot.
  std::shared_ptr<std::coroutine_handle<>> waiting = std::make_shared<std::coroutine_handle<>>();
  // An awaitable that never finds itself ready: awaiting it stores the handle and suspends, and
  // the coroutine goes on when the test resumes that handle.
  struct Hold {
    std::shared_ptr<std::coroutine_handle<>> slot;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { *slot = handle; }
    void await_resume() const noexcept {}
  };
  // The opener is set outside this test's scope and the lambda refers to the local `opened`, so
  // the previous one is kept and put back at the end. Both captures are read before the coroutine
  // suspends; nothing of the lambda is used after it resumes.
  const SalePrintDialogOpener previous = setSalePrintDialogOpener([&opened, waiting](SalePrintDialogRequest request) -> QCoro::Task<void> {
    opened.append(request);
    Hold hold{waiting};
    co_await hold;
  });
  SaleDetailSheet *sheet = openSheet(rig, sale);
  ASSERT_TRUE(rig.settleUntil([&] { return sheet->detail().has_value() && !rig.visibleNamed(QStringLiteral("sale-reprint-button")).isEmpty(); }));
  // The branch's address comes from this list. Pressed before it had loaded, the button could not
  // find brn_uttara there.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.container->read(branchesListProvider(BranchesQuery{})).hasValue(); }));
  auto *button = rig.visibleNamed<SaleReprintButton>(QStringLiteral("sale-reprint-button")).first();
  // The event loop does not run between the two clicks, so the button must already refuse the
  // second one while handling the first, not on a later turn.
  button->click();
  button->click();
  rig.settle();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(button->isBusy());
  EXPECT_TRUE(opened.first().isVoided);
  EXPECT_EQ(opened.first().voidReason, QStringLiteral("customer returned"));
  EXPECT_EQ(opened.first().saleNo, QStringLiteral("S-1"));
  EXPECT_EQ(opened.first().workspaceSlug, QStringLiteral("shop"));
  ASSERT_TRUE(opened.first().branch.has_value());
  EXPECT_EQ(opened.first().branch->address, QStringLiteral("House 5, Sector 7"));
  EXPECT_EQ(opened.first().branch->licenseGrade, LicenseGrade::b);
  EXPECT_EQ(opened.first().branch->businessName, QStringLiteral("Shifa Pharmacy"));
  EXPECT_EQ(opened.first().branch->footerText, std::nullopt);
  // Ends the first dialog. The button stays busy until its opener finishes, and the settle gives
  // it the turn to notice.
  if (*waiting) waiting->resume();
  rig.settle();
  EXPECT_FALSE(button->isBusy());
  // The guard lasts for one dialog and not for the button's life: a press after the first has
  // ended opens a second. That opening stores a new handle in the slot, which is resumed below so
  // that no coroutine is left suspended.
  button->click();
  rig.settle();
  EXPECT_EQ(opened.size(), 2);
  if (*waiting) waiting->resume();
  setSalePrintDialogOpener(previous);
}

// The two runs differ in the sales.view permission alone. Without it the email button is missing,
// while the WhatsApp button is there in both.
TEST(SaleShareActions, TheBrandHeadsAWhatsAppReceiptOfAShopWithoutANameAndEmailNeedsSalesView) {
  for (const bool allowed : {true, false}) {
    SalesHistoryRig rig(RigOptions{BusinessVertical::virarozi, true, QStringLiteral("cashier"),
                                   allowed ? QStringList{QStringLiteral("sales.view")} : QStringList{}});
    BranchContext blank;
    blank.branchId = QStringLiteral("brn_main");
    // A name made of spaces counts as no name, so the receipt opens with the shop kind's brand and
    // not with a blank line.
    blank.businessName = QStringLiteral("   ");
    rig.container->set(branchContextProvider, std::optional<BranchContext>(blank));
    Json sale = saleJson(QStringLiteral("sal_1"), 100000);
    rig.answerDetail(withLines(sale, {itemJson("ln_1", 1, 100000, 100000)}));
    SaleDetailSheet *sheet = openSheet(rig, sale);
    ASSERT_TRUE(rig.settleUntil([&] { return sheet->detail().has_value() && !rig.visibleNamed(QStringLiteral("sale-share-actions")).isEmpty(); }));
    rig.settle();
    // The button carries no name of its own.
    auto *whatsApp = test::findNamed<WhatsAppReceiptButton>(rig.visibleNamed(QStringLiteral("sale-share-actions")).first());
    ASSERT_NE(whatsApp, nullptr);
    EXPECT_TRUE(whatsApp->receiptText(std::nullopt).startsWith(brandNameFor(BusinessVertical::virarozi)))
        << whatsApp->receiptText(std::nullopt).toStdString();
    // The sale's number must be in the text too, so the brand stands above a real receipt instead
    // of replacing it.
    EXPECT_TRUE(whatsApp->receiptText(std::nullopt).contains(QStringLiteral("S-1")));
    EXPECT_EQ(!rig.visibleNamed(QStringLiteral("email-receipt-button")).isEmpty(), allowed);
    EXPECT_FALSE(rig.visibleNamed(QStringLiteral("whatsapp-receipt-button")).isEmpty());
  }
}

}  // namespace
}  // namespace tavro::sales_history_screen_test
