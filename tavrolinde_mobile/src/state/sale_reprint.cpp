/*
 * Turns the detail of a finished sale back into a print request, so that its receipt can be
 * printed again as a copy. The facts held on this device (lots, products, the customer's contact)
 * are gathered first by saleReprintFactsOf; saleReprintRequest merges them with the detail,
 * rebuilding the cart line by line, and showSaleReprintDialog hands the request to the installed
 * opener. The two input builders copy such a request into what the receipt and the A4 invoice are
 * made from. The opener is shared by the whole process and starts out empty, so
 * setSalePrintDialogOpener has to run before a dialog can appear.
 */
#include "tavrolinde_mobile/src/state/sale_reprint.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/sale_drawn_lots.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <exception>

namespace tavro {

namespace sale_reprint_detail {

// Holds the one opener in a function-local static, built empty on first use. It returns a
// reference because setSalePrintDialogOpener replaces the value through it.
SalePrintDialogOpener &currentOpener() {
  static SalePrintDialogOpener opener;
  return opener;
}

// Cash and other both leave the switch and come back as cash, as does a value outside the enum.
// With no default label, a compiler that checks enum switches can still point out a provider added
// later.
PaymentKind paymentKindOf(PaymentProvider provider) {
  switch (provider) {
    case PaymentProvider::bkash: return PaymentKind::bkash;
    case PaymentProvider::nagad: return PaymentKind::nagad;
    case PaymentProvider::card: return PaymentKind::card;
    case PaymentProvider::onAccount: return PaymentKind::onAccount;
    case PaymentProvider::cash:
    case PaymentProvider::other: break;
  }
  return PaymentKind::cash;
}

// The largest weighed quantity a line can carry in thousandths; beyond it the quantity is not a weight.
constexpr double kMaxWeighedQuantity = 1e9;

// A lot as the receipt names it: its number, and the expiry this device holds for it. A lot the device does
// not hold prints without an expiry rather than with a made-up one.
Batch receiptLot(const QString &batchId, const QString &batchNo, const QString &productId, const SaleReprintFacts &facts) {
  // The lot starts as "no expiry" and takes the held expiry only when its id is found. The number
  // stored with the sale wins; the device's number fills in only for an empty one.
  Batch lot;
  lot.id = batchId;
  lot.productId = productId;
  lot.batchNo = batchNo;
  lot.isNoExpiry = true;
  if (const auto held = facts.lots.constFind(batchId); !batchId.isEmpty() && held != facts.lots.cend()) {
    lot.expiryDate = held->expiryDate;
    lot.isNoExpiry = held->isNoExpiry;
    if (lot.batchNo.isEmpty()) lot.batchNo = held->batchNo;
  }
  return lot;
}

// Rebuilds one cart line so that it adds up to the stored line total. What was stored with the
// sale (name, unit, prices) takes precedence over the product as the device holds it now, which
// only adds what the sale item does not carry.
CartLine lineFromItem(const SaleItem &item, const SaleReprintFacts &facts) {
  // A measured item whose quantity is zero, negative, not finite or above the limit is handled as
  // pieces below. The limit also keeps the conversion to thousandths in range: 1e9 becomes 1e12,
  // which fits a qint64.
  const bool weighed = saleItemIsMeasured(item) && std::isfinite(item.quantity) && item.quantity > 0 &&
                       item.quantity <= kMaxWeighedQuantity;
  const qint64 q = qint64(std::trunc(item.quantity));
  // The piece price is worked back from the line total, in whole minor units: 3 pieces for 1000
  // give 333. A quantity below one truncates to 0, so the stored unit price is used and nothing is
  // divided by zero.
  const qint64 u = q == 0 ? item.unitPriceMinor : item.lineTotalMinor / q;
  // An item without a product uses its own id, so the line still has a product id.
  // saleReprintFactsOf looks up real product ids only.
  const QString productId = item.productId.value_or(item.id);
  const auto held = facts.products.constFind(productId);
  Product product;
  if (held != facts.products.cend()) {
    // What the till sold it as: the Bengali name, the variant, the dosage form that names a loose piece, a
    // service.
    product.nameBn = held->nameBn;
    product.form = held->form;
    product.stockTracked = held->stockTracked;
    product.weightUom = held->weightUom;
    product.variantLabel = held->variantLabel;
  }
  product.id = productId;
  product.sku = item.sku.value_or(QString());
  product.name = item.name;
  // Runs after the held product was copied, so the variant stored with the sale replaces the
  // device's, which stays only when the sale has none.
  if (item.variantLabel) product.variantLabel = item.variantLabel;
  product.mrpMinor = Money(item.mrpMinor.value_or(u));
  product.sellingPriceMinor = Money(u);
  product.packSize = 1;
  product.uom = item.uom.isEmpty() ? QStringLiteral("unit") : item.uom;
  CartLine line;
  line.batch = receiptLot(item.batchId.value_or(QString()), item.batchNo.value_or(QStringLiteral("-")), product.id, facts);
  for (const SaleItemLot &lot : item.lots) line.drawnLots.append(receiptLot(lot.batchId, lot.batchNo, product.id, facts));
  // Drawn lots are listed only when there are at least two; otherwise the line's single batch
  // stands alone.
  if (line.drawnLots.size() < 2) line.drawnLots.clear();
  if (weighed) {
    // A weighed line prints its weight and its rate, as the sale's receipt did: 0.770 kg, not 0.
    line.qty = 1;
    // Rounded, not cut off, because a decimal weight is rarely exact in binary: 0.770 must give
    // 770 even if the product lands just under it. With qty 1 and the whole line total as unit
    // price, the line still multiplies out to what was charged.
    line.qtyMilli = std::llround(item.quantity * 1000.0);
    line.uom = item.uom.isEmpty() ? product.weightUom.value_or(QStringLiteral("kg")) : item.uom;
    line.pricePerUomMinor = item.unitPriceMinor;
    line.unitPrice = Money(item.lineTotalMinor);
    product.soldBy = QStringLiteral("weight");
    product.pricePerUomMinor = item.unitPriceMinor;
  } else {
    line.qty = q;
    line.unitPrice = Money(u);
    line.isLoose = item.isLoose;
    line.soldUom = item.soldUom;
  }
  line.serialNo = item.serialNo;
  line.imei = item.imei;
  line.warrantyDaysOverride = item.warrantyDays;
  // Moved in last: the branch above still reads the product's weight unit and sets its weight
  // pricing.
  line.product = std::move(product);
  // Keeps the stored total despite the truncated piece price: 3 at 333 would make 999, while the
  // sale charged 1000.
  line.lineTotalOverrideMinor = item.lineTotalMinor;
  return line;
}

}  // namespace sale_reprint_detail

using namespace sale_reprint_detail;

void clearLastCompletedSale(ProviderContainer &container) { container.set(lastCompletedSaleProvider, std::nullopt); }

// Works the rate back from the amounts, in basis points of the discounted subtotal: 13500 VAT on
// 100000 less 10000 is 13500 * 10000 / 90000 = 1500, or 15%. Returns 0 when there is no VAT or
// nothing taxable, which also rules out dividing by zero.
qint64 deriveVatRateBps(qint64 discountMinor, qint64 subtotalMinor, qint64 vatMinor) {
  const qint64 taxable = subtotalMinor - discountMinor;
  if (vatMinor <= 0 || taxable <= 0) return 0;
  return qint64(std::llround(double(vatMinor) * 10000.0 / double(taxable)));
}

QList<Payment> paymentsFromSaleDetail(const SaleDetail &detail) {
  QList<Payment> payments;
  for (const SalePayment &payment : detail.payments) {
    Payment tender;
    tender.kind = paymentKindOf(payment.provider);
    tender.amount = Money(payment.amountMinor);
    payments.append(tender);
  }
  return payments;
}

// The discount comes back as a flat amount, since the detail is read only for its sum, and a sum
// of zero leaves the cart without one. The single VAT rate is derived from the totals of the whole
// sale.
Cart cartFromSaleDetail(const SaleDetail &detail, const SaleReprintFacts &facts) {
  Cart cart;
  for (const SaleItem &item : detail.items) cart.lines.append(lineFromItem(item, facts));
  const Sale &sale = detail.sale;
  if (sale.discountMinor >= 1) cart.discount = FlatDiscount{Money(sale.discountMinor)};
  cart.customerId = sale.customerId;
  cart.defaultVatRateBps = deriveVatRateBps(sale.discountMinor, sale.subtotalMinor, sale.vatMinor);
  return cart;
}

SalePrintDialogRequest saleReprintRequest(QWidget *parent, const std::optional<BranchContext> &branch,
                                          const SaleDetail &detail, const QString &languageCode,
                                          const std::optional<PharmacistSession> &pharmacist,
                                          const QString &workspaceSlug, const std::optional<QString> &whatsAppNumber,
                                          const SaleReprintFacts &facts) {
  const Sale &sale = detail.sale;
  SalePrintDialogRequest request;
  request.parent = parent;
  request.branch = branch;
  request.cart = cartFromSaleDetail(detail, facts);
  request.createdAt = sale.createdAt;
  request.languageCode = languageCode;
  request.payments = paymentsFromSaleDetail(detail);
  request.pharmacist = pharmacist;
  request.saleNo = sale.saleNo;
  request.workspaceSlug = workspaceSlug;
  request.whatsAppNumber = whatsAppNumber;
  request.isProvisional = false;
  request.isVoided = sale.status == SaleStatus::voided;
  request.voidReason = sale.voidReason;
  request.voidedAt = sale.voidedAt;
  request.isRefunded = sale.status == SaleStatus::refunded;
  request.refundedMinor = sale.refundedAmountMinor;
  // The stored totals travel beside the rebuilt cart, whose piece prices and VAT rate are rounded
  // and may not add up to the same amounts.
  request.storedTotals = StoredSaleTotals{sale.subtotalMinor, sale.discountMinor, sale.vatMinor, sale.totalMinor};
  // A copy: the person who made the sale, not whoever reprints it, and the customer it was made to.
  request.isCopy = true;
  request.cashierName = sale.cashierName.value_or(QString());
  // The name stored with the sale comes first, and the device's contact is used only when the sale
  // has none. The phone comes from the device alone.
  const QString customerName = sale.customerName ? *sale.customerName : facts.customerName.value_or(QString());
  request.customer = receiptPartyText(customerName, facts.customerPhone.value_or(QString()));
  return request;
}

// Collects what this device can add to the detail. Without an open database or an active workspace
// the facts are empty, and the reprint goes on with the detail alone.
SaleReprintFacts saleReprintFactsOf(ProviderContainer &container, const SaleDetail &detail) {
  SaleReprintFacts facts;
  try {
    const std::optional<Workspace> workspace = container.read(activeWorkspaceProvider);
    // Only a database already open: the reprint never opens one.
    const std::shared_ptr<AppDatabase> database =
        container.exists(appDatabaseProvider) ? readyAppDatabase(container.read(appDatabaseProvider)) : nullptr;
    if (!database || !workspace) return facts;
    SqliteDatabase &db = database->connection();
    QStringList batchIds;
    QStringList productIds;
    for (const SaleItem &item : detail.items) {
      // Both the item's own batch and the lots it was drawn from are collected, because
      // lineFromItem looks up either kind in the same map.
      if (item.batchId) batchIds.append(*item.batchId);
      for (const SaleItemLot &lot : item.lots) batchIds.append(lot.batchId);
      if (item.productId) productIds.append(*item.productId);
    }
    facts.lots = heldLotsByIds(db, batchIds);
    productIds.removeDuplicates();
    if (!productIds.isEmpty()) {
      for (const Product &product : container.read(productRepositoryProvider)->findByIds(productIds)) {
        facts.products.insert(product.id, product);
      }
    }
    if (detail.sale.customerId) {
      if (const std::optional<HeldCustomerContact> customer = heldCustomerContact(db, workspace->slug, *detail.sale.customerId)) {
        // A blank name or phone is left unset, so it counts as not known. Trimming serves the test
        // only; the text is kept as held.
        if (!customer->name.trimmed().isEmpty()) facts.customerName = customer->name;
        if (!customer->phone.trimmed().isEmpty()) facts.customerPhone = customer->phone;
      }
    }
  } catch (const std::exception &failure) {
    // The server's detail alone still reprints the sale, without what only this device knew.
    reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("sales.reprint_facts_failed"));
    // Returns fresh facts, so a failure halfway does not leave a mix, such as lots without their
    // products.
    return SaleReprintFacts{};
  }
  return facts;
}

// Copies field by field, so a field added to the request reaches the receipt only once it is also
// copied here.
SaleReceiptInput saleReceiptInputOf(const SalePrintDialogRequest &request) {
  SaleReceiptInput in;
  in.branch = request.branch;
  in.cart = request.cart;
  in.pharmacist = request.pharmacist;
  in.cashierName = request.cashierName;
  in.isCopy = request.isCopy;
  in.depositSettledMinor = request.depositSettledMinor;
  in.createdAt = request.createdAt;
  in.emiPlan = request.emiPlan;
  in.whatsAppNumber = request.whatsAppNumber;
  in.voidedAt = request.voidedAt;
  in.voidReason = request.voidReason;
  in.workspaceSlug = request.workspaceSlug;
  in.saleNo = request.saleNo;
  in.saleComment = request.saleComment;
  in.refundedMinor = request.refundedMinor;
  in.publicReceiptUrl = request.publicReceiptUrl;
  in.payments = request.payments;
  in.loyaltyRedeemPoints = request.loyaltyRedeemPoints;
  in.loyaltyRedeemMinor = request.loyaltyRedeemMinor;
  in.languageCode = request.languageCode;
  in.khata = request.khata;
  in.isVoided = request.isVoided;
  in.isRefunded = request.isRefunded;
  in.isProvisional = request.isProvisional;
  in.customer = request.customer;
  in.storedTotals = request.storedTotals;
  return in;
}

// The request's createdAt goes in as soldAt. As with the receipt, a new request field has to be
// added here by hand.
ReceiptA4InvoiceInput a4InvoiceInputOf(const SalePrintDialogRequest &request) {
  ReceiptA4InvoiceInput in;
  in.branch = request.branch;
  in.cart = request.cart;
  in.pharmacist = request.pharmacist;
  in.cashierName = request.cashierName;
  in.isCopy = request.isCopy;
  in.customer = request.customer;
  in.depositSettledMinor = request.depositSettledMinor;
  in.soldAt = request.createdAt;
  in.isProvisional = request.isProvisional;
  in.khata = request.khata;
  in.languageCode = request.languageCode;
  in.loyaltyRedeemMinor = request.loyaltyRedeemMinor;
  in.loyaltyRedeemPoints = request.loyaltyRedeemPoints;
  in.payments = request.payments;
  in.publicReceiptUrl = request.publicReceiptUrl;
  in.saleComment = request.saleComment;
  in.saleNo = request.saleNo;
  return in;
}

// The old opener is moved out before the new one takes its place, and is returned so that the
// caller can put it back later.
SalePrintDialogOpener setSalePrintDialogOpener(SalePrintDialogOpener opener) {
  SalePrintDialogOpener previous = std::move(currentOpener());
  currentOpener() = std::move(opener);
  return previous;
}

// Parameters are taken by value because a coroutine can outlive the caller's arguments; its frame
// keeps its own copies.
QCoro::Task<void> showSaleReprintDialog(QWidget *parent, std::optional<BranchContext> branch, SaleDetail detail,
                                        QString languageCode, std::optional<PharmacistSession> pharmacist,
                                        QString workspaceSlug, std::optional<QString> whatsAppNumber,
                                        SaleReprintFacts facts) {
  SalePrintDialogRequest request =
      saleReprintRequest(parent, branch, detail, languageCode, pharmacist, workspaceSlug, whatsAppNumber, facts);
  // Works on a copy, so installing another opener while this dialog is awaited does not replace
  // the one that is running. With none installed, the task ends without showing anything.
  const SalePrintDialogOpener opener = currentOpener();
  if (!opener) co_return;
  co_await opener(std::move(request));
}

}  // namespace tavro
