// Rebuilding a past sale for its reprint, the request the print dialog gets, the receipt it prints, and the
// last completed sale of the banner.
#include "tavrolinde_mobile/src/state/sale_reprint.h"

#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tavro::test {
namespace sale_reprint_test {

// The line total comes in beside quantity and unit price and is not worked out from them, so a
// test can make the two disagree, as 3 at 350 (1050) against a billed 1000. Unit, MRP and batch
// stay unset, which lets a test see what a reprint falls back to.
SaleItem reprintItem(const char *id, double qty, qint64 unitPrice, qint64 lineTotal) {
  SaleItem item;
  item.id = QString::fromLatin1(id);
  item.name = QStringLiteral("Napa 500mg");
  item.quantity = qty;
  item.unitPriceMinor = unitPrice;
  item.lineTotalMinor = lineTotal;
  return item;
}

// The four amounts are taken as given and not checked against the items or each other. Tests use
// this to pass an empty item list with a subtotal, or a VAT that differs from the sum over the
// lines.
SaleDetail detailOf(QList<SaleItem> items, qint64 subtotal, qint64 discount, qint64 vat, qint64 total) {
  SaleDetail detail;
  detail.sale.id = QStringLiteral("sal_1");
  detail.sale.saleNo = QStringLiteral("DHK-T1-FY2526-00042");
  detail.sale.status = SaleStatus::completed;
  detail.sale.subtotalMinor = subtotal;
  detail.sale.discountMinor = discount;
  detail.sale.vatMinor = vat;
  detail.sale.totalMinor = total;
  detail.sale.customerId = QStringLiteral("cus_7");
  detail.items = std::move(items);
  return detail;
}

// The server billed 1000 for three units at 350, so the price has to be drawn from the total and
// not the other way round. The second line covers a quantity below one, which a whole count cannot
// hold.
TEST(SaleReprint, LinesKeepTheServersTotals) {
  SaleItem weighed = reprintItem("l2", 0.5, 12000, 6000);
  weighed.uom = QStringLiteral("kg");
  weighed.mrpMinor = 13000;
  weighed.batchId = QStringLiteral("bat_9");
  weighed.batchNo = QStringLiteral("B-77");
  const Cart cart = cartFromSaleDetail(detailOf({reprintItem("l1", 3, 350, 1000), weighed}, 7000, 0, 0, 7000));
  ASSERT_EQ(cart.lines.size(), 2);
  const CartLine &three = cart.lines[0];
  EXPECT_EQ(three.qty, 3);
  // 1000 / 3 is 333.33, kept as 333. Three times 333 is 999, so the next check holds only if the
  // cart line carries the server's total itself.
  EXPECT_EQ(three.unitPrice, Money(333));
  EXPECT_EQ(three.lineTotal(), Money(1000));
  // The item has no MRP, so the product takes the derived 333 and not the 350 sent as the unit
  // price.
  EXPECT_EQ(three.product.mrpMinor, Money(333));
  EXPECT_EQ(three.product.uom, QStringLiteral("unit"));
  EXPECT_EQ(three.product.id, QStringLiteral("l1"));
  EXPECT_EQ(three.batch.batchNo, QStringLiteral("-"));
  // No lot the device knows: no expiry at all rather than a made-up one.
  EXPECT_TRUE(three.batch.isNoExpiry);
  EXPECT_FALSE(three.batch.expiryDate.isValid());
  // Half a kilogram keeps its weight and its rate; the line's amount is the server's.
  const CartLine &half = cart.lines[1];
  // The count is a plain 1 and the weight sits in thousandths: 0.5 kg becomes 500. Code that reads
  // qty alone would take this line for one whole piece.
  EXPECT_EQ(half.qty, 1);
  EXPECT_EQ(half.qtyMilli, std::optional<qint64>(500));
  EXPECT_EQ(half.uom, std::optional<QString>(QStringLiteral("kg")));
  // The price stays per kilogram: 12000 for a full one, of which half gives the 6000 of the line.
  EXPECT_EQ(half.pricePerUomMinor, std::optional<qint64>(12000));
  EXPECT_EQ(half.lineTotal(), Money(6000));
  EXPECT_EQ(half.product.mrpMinor, Money(13000));
  EXPECT_EQ(half.product.uom, QStringLiteral("kg"));
  EXPECT_EQ(half.batch.id, QStringLiteral("bat_9"));
  EXPECT_EQ(cart.customerId, std::optional<QString>(QStringLiteral("cus_7")));
}

// What the device holds fills in the lots' expiries and the customer; a lot it does not hold prints no
// expiry. The copy names the sale's cashier, whoever is signed in, and says it is a copy.
TEST(SaleReprint, TheCopyTakesTheDevicesLotsAndTheSalesCashier) {
  SaleItem strips = reprintItem("l1", 6, 3500, 21000);
  strips.batchId = QStringLiteral("bat_soon");
  strips.batchNo = QStringLiteral("NP-1");
  // One line drawn from two lots. The facts below hold bat_soon but not bat_gone, so the same line
  // shows both a known and an unknown expiry.
  strips.lots = {{QStringLiteral("bat_soon"), QStringLiteral("NP-1"), 40}, {QStringLiteral("bat_gone"), QStringLiteral("NP-2"), 20}};
  SaleItem tablets = reprintItem("l2", 5, 120, 600);
  tablets.isLoose = true;
  tablets.uom = QStringLiteral("tablet");
  SaleDetail detail = detailOf({strips, tablets}, 21600, 0, 0, 21600);
  detail.sale.cashierName = QStringLiteral("Sumon Mia");
  detail.sale.customerName = QStringLiteral("Rahim Uddin");
  SaleReprintFacts facts;
  Batch soon;
  soon.id = QStringLiteral("bat_soon");
  soon.batchNo = QStringLiteral("NP-1");
  // 18:00 UTC on 30 March is midnight of 31 March in Dhaka (UTC+6), so the receipt has to print
  // 2027-03-31. Formatting the UTC date would give the 30th.
  soon.expiryDate = QDateTime(QDate(2027, 3, 30), QTime(18, 0), Qt::UTC);
  facts.lots.insert(soon.id, soon);
  facts.customerPhone = QStringLiteral("01711000001");
  const SalePrintDialogRequest request =
      saleReprintRequest(nullptr, std::nullopt, detail, QStringLiteral("en"), std::nullopt, QStringLiteral("shop"), std::nullopt, facts);
  SaleReceiptInput input = saleReceiptInputOf(request);
  // Set after the input is built, and to someone other than the sale's cashier, so the check below
  // can tell which of the two names reaches the paper.
  input.signedInName = QStringLiteral("Farhana Haque");
  const QString text = buildReceipt(input).asText();
  EXPECT_TRUE(text.contains(QStringLiteral("Batch: NP-1 (exp 2027-03-31)"))) << text.toStdString();
  // The line break right after the number is the point of this check: it fails if any expiry text
  // follows NP-2.
  EXPECT_TRUE(text.contains(QStringLiteral("Batch: NP-2\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("5 tablet"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Sumon Mia")) && !text.contains(QStringLiteral("Farhana"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Rahim Uddin · 01711000001"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("*** COPY — REPRINTED ***"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("exp 2099"))) << text.toStdString();
  // A sale whose cashier the server does not name prints "-", never the person reprinting it.
  detail.sale.cashierName.reset();
  // The facts are left out of this call, so the request is built without lots or a phone from the
  // device.
  SaleReceiptInput unnamed = saleReceiptInputOf(saleReprintRequest(nullptr, std::nullopt, detail, QStringLiteral("en"),
                                                                   std::nullopt, QStringLiteral("shop"), std::nullopt));
  unnamed.signedInName = QStringLiteral("Farhana Haque");
  EXPECT_FALSE(buildReceipt(unnamed).asText().contains(QStringLiteral("Farhana")));
}

// Amounts are in minor units and rates in basis points, where 750 is 7.5 %. A sale stores the VAT
// amount, so the rate is worked back from it.
TEST(SaleReprint, DiscountAndVatRateOfTheSale) {
  // A discount of zero has to become NoDiscount; a flat discount of zero would be a different
  // value and fail the comparison.
  EXPECT_EQ(cartFromSaleDetail(detailOf({}, 1000, 0, 0, 1000)).discount, Discount(NoDiscount{}));
  EXPECT_EQ(cartFromSaleDetail(detailOf({}, 1000, 50, 0, 950)).discount, Discount(FlatDiscount{Money(50)}));
  // The first argument is taken off the second to get the taxed amount: 75 * 10000 / (1000 - 0) =
  // 750.
  EXPECT_EQ(deriveVatRateBps(0, 1000, 75), 750);
  // The discount eats the whole subtotal, so the base is 0 and the rate is 0 too, without a
  // division by zero.
  EXPECT_EQ(deriveVatRateBps(1000, 1000, 75), 0);
  EXPECT_EQ(deriveVatRateBps(0, 1000, 0), 0);
  EXPECT_EQ(deriveVatRateBps(0, 3000, 1), 3);  // 3.33 basis points
  EXPECT_EQ(deriveVatRateBps(0, 2000, 1), 5);  // 5.0
  EXPECT_EQ(deriveVatRateBps(0, 4000, 1), 3);  // 2.5 rounds away from zero
  EXPECT_EQ(cartFromSaleDetail(detailOf({}, 1000, 0, 75, 1075)).defaultVatRateBps, 750);
}

// The order of the payments is kept, so the kinds are compared by position. The provider called
// other has no kind of its own and turns into cash, which is why cash appears twice in the
// expected list.
TEST(SaleReprint, TendersMapToTheTillsKinds) {
  SaleDetail detail = detailOf({}, 0, 0, 0, 0);
  detail.payments = {{PaymentProvider::bkash, 100}, {PaymentProvider::other, 200}, {PaymentProvider::onAccount, 300},
                     {PaymentProvider::card, 400}, {PaymentProvider::nagad, 500}, {PaymentProvider::cash, 600}};
  QList<PaymentKind> kinds;
  for (const Payment &payment : paymentsFromSaleDetail(detail)) {
    kinds.append(payment.kind);
    EXPECT_FALSE(payment.tendered || payment.txnRef);
  }
  EXPECT_EQ(kinds, (QList<PaymentKind>{PaymentKind::bkash, PaymentKind::cash, PaymentKind::onAccount, PaymentKind::card,
                                       PaymentKind::nagad, PaymentKind::cash}));
}

TEST(SaleReprint, TheDialogGetsTheSalesMarksAndItsRecordedTotals) {
  SaleDetail voided = detailOf({reprintItem("l1", 1, 1000, 1000)}, 1000, 0, 0, 1000);
  voided.sale.status = SaleStatus::voided;
  voided.sale.voidReason = QStringLiteral("entered twice");
  voided.sale.voidedAt = QDateTime::fromSecsSinceEpoch(1735700000, Qt::UTC);
  QList<SalePrintDialogRequest> opened;
  // This opener records each request and finishes at once, so the test can await the call without
  // a dialog. It holds a reference to the local list and must not stay installed after the test.
  const SalePrintDialogOpener previous = setSalePrintDialogOpener([&opened](SalePrintDialogRequest request) -> QCoro::Task<void> {
    opened.append(std::move(request));
    co_return;
  });
  awaitTask(showSaleReprintDialog(nullptr, std::nullopt, voided, QStringLiteral("bn"), std::nullopt,
                                  QStringLiteral("shop"), QStringLiteral("8801700000000")));
  // Copied from the voided sale, so the void reason and time are still set while the status says
  // completed. The isVoided check on this request therefore shows that the mark follows the status
  // and not those leftovers.
  SaleDetail partly = voided;
  partly.sale.status = SaleStatus::completed;
  partly.sale.refundedAmountMinor = 400;
  awaitTask(showSaleReprintDialog(nullptr, std::nullopt, partly, QStringLiteral("en"), std::nullopt, QStringLiteral("shop"),
                                  std::nullopt));
  SaleDetail refunded = partly;
  refunded.sale.status = SaleStatus::refunded;
  refunded.sale.refundedAmountMinor = 1000;
  awaitTask(showSaleReprintDialog(nullptr, std::nullopt, refunded, QStringLiteral("en"), std::nullopt,
                                  QStringLiteral("shop"), std::nullopt));
  // Put back before the first ASSERT, which returns from the test when it fails and would
  // otherwise leave the opener pointing at a list that is gone.
  setSalePrintDialogOpener(previous);

  ASSERT_EQ(opened.size(), 3);
  EXPECT_TRUE(opened[2].isRefunded);
  EXPECT_FALSE(opened[2].isVoided);
  EXPECT_EQ(opened[2].refundedMinor, 1000);
  EXPECT_TRUE(opened[0].isVoided);
  EXPECT_FALSE(opened[0].isRefunded || opened[0].isProvisional);
  EXPECT_EQ(opened[0].voidReason, std::optional<QString>(QStringLiteral("entered twice")));
  EXPECT_EQ(opened[0].voidedAt, voided.sale.voidedAt);
  EXPECT_EQ(opened[0].saleNo, QStringLiteral("DHK-T1-FY2526-00042"));
  EXPECT_EQ(opened[0].languageCode, QStringLiteral("bn"));
  EXPECT_EQ(opened[0].whatsAppNumber, std::optional<QString>(QStringLiteral("8801700000000")));
  EXPECT_EQ(opened[0].publicReceiptUrl, std::nullopt);
  EXPECT_FALSE(opened[1].isVoided || opened[1].isRefunded);
  EXPECT_EQ(opened[1].refundedMinor, 400);
  // The refund of 400 does not touch the recorded totals: the total stays 1000 and does not drop
  // to 600.
  EXPECT_EQ(opened[1].storedTotals, (std::optional<StoredSaleTotals>({1000, 0, 0, 1000})));
}

TEST(SaleReprint, TheReceiptPrintsTheVatTheSaleCharged) {
  // Three lines of 3.33, 3.33 and 3.34 at 7.5 %: worked out again per line the VAT would be 0.73.
  const SaleDetail detail = detailOf({reprintItem("l1", 1, 333, 333), reprintItem("l2", 1, 333, 333),
                                      reprintItem("l3", 1, 334, 334)},
                                     1000, 0, 75, 1075);
  const SalePrintDialogRequest request =
      saleReprintRequest(nullptr, std::nullopt, detail, QStringLiteral("en"), std::nullopt, QStringLiteral("shop"), std::nullopt);
  // 7.5 % of 333 is 24.975 and of 334 is 25.05; cut to whole units per line that is 24 + 24 + 25 =
  // 73, two short of the 75 charged.
  EXPECT_EQ(request.cart.vat(), Money(73));

  SaleReceiptInput input;
  input.cart = request.cart;
  input.payments = request.payments;
  input.saleNo = request.saleNo;
  input.createdAt = request.createdAt;
  input.languageCode = request.languageCode;
  input.brandName = QStringLiteral("Tavrolinde Pharmacy");
  // This is what brings the recorded 75 to the receipt; the cart passed above still answers 73
  // when asked for its VAT.
  input.storedTotals = request.storedTotals;
  const QString text = buildReceipt(input).asText();
  EXPECT_TRUE(text.contains(QStringLiteral("0.75"))) << text.toStdString();
  // The text 0.73 is also part of 10.73, so this catches a recalculated total as well as a
  // recalculated VAT.
  EXPECT_FALSE(text.contains(QStringLiteral("0.73"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("10.75"))) << text.toStdString();
}

TEST(SaleReprint, TheBannerRecordIsReplacedAndCleared) {
  ProviderContainer container;
  EXPECT_EQ(container.read(lastCompletedSaleProvider), std::nullopt);
  LastCompletedSale first;
  first.no = QStringLiteral("PROV-1");
  first.prov = true;
  first.settling = true;
  container.set(lastCompletedSaleProvider, first);
  // A copy of the first record with a new number and prov switched off; settling stays true.
  // Setting it replaces the whole record, not single fields.
  LastCompletedSale second = first;
  second.no = QStringLiteral("DHK-2");
  second.prov = false;
  container.set(lastCompletedSaleProvider, second);
  EXPECT_EQ(container.read(lastCompletedSaleProvider)->no, QStringLiteral("DHK-2"));
  EXPECT_FALSE(second.printsKhata());
  clearLastCompletedSale(container);
  EXPECT_EQ(container.read(lastCompletedSaleProvider), std::nullopt);
}

}  // namespace sale_reprint_test
}  // namespace tavro::test
