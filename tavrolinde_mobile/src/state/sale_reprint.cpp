#include "tavrolinde_mobile/src/state/sale_reprint.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace tavro {

namespace sale_reprint_detail {

SalePrintDialogOpener &currentOpener() {
  static SalePrintDialogOpener opener;
  return opener;
}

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

CartLine lineFromItem(const SaleItem &item) {
  const qint64 q = qint64(std::trunc(item.quantity));
  const qint64 u = q == 0 ? item.unitPriceMinor : item.lineTotalMinor / q;
  Product product;
  product.id = item.productId.value_or(item.id);
  product.sku = item.sku.value_or(QString());
  product.name = item.name;
  product.mrpMinor = Money(item.mrpMinor.value_or(u));
  product.sellingPriceMinor = Money(u);
  product.packSize = 1;
  product.uom = item.uom.isEmpty() ? QStringLiteral("unit") : item.uom;
  Batch batch;
  batch.id = item.batchId.value_or(QString());
  batch.productId = product.id;
  batch.batchNo = item.batchNo.value_or(QStringLiteral("-"));
  batch.expiryDate = QDateTime(QDate(2099, 12, 31), QTime(0, 0), Qt::UTC);
  batch.isNoExpiry = true;
  CartLine line;
  line.product = std::move(product);
  line.batch = std::move(batch);
  line.qty = q;
  line.unitPrice = Money(u);
  line.lineTotalOverrideMinor = item.lineTotalMinor;
  return line;
}

}  // namespace sale_reprint_detail

using namespace sale_reprint_detail;

void clearLastCompletedSale(ProviderContainer &container) { container.set(lastCompletedSaleProvider, std::nullopt); }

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

Cart cartFromSaleDetail(const SaleDetail &detail) {
  Cart cart;
  for (const SaleItem &item : detail.items) cart.lines.append(lineFromItem(item));
  const Sale &sale = detail.sale;
  if (sale.discountMinor >= 1) cart.discount = FlatDiscount{Money(sale.discountMinor)};
  cart.customerId = sale.customerId;
  cart.defaultVatRateBps = deriveVatRateBps(sale.discountMinor, sale.subtotalMinor, sale.vatMinor);
  return cart;
}

SalePrintDialogRequest saleReprintRequest(QWidget *parent, const std::optional<BranchContext> &branch,
                                          const SaleDetail &detail, const QString &languageCode,
                                          const std::optional<PharmacistSession> &pharmacist,
                                          const QString &workspaceSlug, const std::optional<QString> &whatsAppNumber) {
  const Sale &sale = detail.sale;
  SalePrintDialogRequest request;
  request.parent = parent;
  request.branch = branch;
  request.cart = cartFromSaleDetail(detail);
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
  request.storedTotals = StoredSaleTotals{sale.subtotalMinor, sale.discountMinor, sale.vatMinor, sale.totalMinor};
  return request;
}

SalePrintDialogOpener setSalePrintDialogOpener(SalePrintDialogOpener opener) {
  SalePrintDialogOpener previous = std::move(currentOpener());
  currentOpener() = std::move(opener);
  return previous;
}

QCoro::Task<void> showSaleReprintDialog(QWidget *parent, std::optional<BranchContext> branch, SaleDetail detail,
                                        QString languageCode, std::optional<PharmacistSession> pharmacist,
                                        QString workspaceSlug, std::optional<QString> whatsAppNumber) {
  SalePrintDialogRequest request =
      saleReprintRequest(parent, branch, detail, languageCode, pharmacist, workspaceSlug, whatsAppNumber);
  const SalePrintDialogOpener opener = currentOpener();
  if (!opener) co_return;
  co_await opener(std::move(request));
}

}  // namespace tavro
