// Back to a receipt after the sale: a past sale from the history is rebuilt as a till cart with its tenders
// and handed to the sale-print dialog, and the sale just completed at this till stays in
// lastCompletedSaleProvider for the reprint banner until the cashier dismisses it.
//
// A rebuilt cart carries the server's line totals, but its VAT would be worked out again from a rate
// derived from the sale's figures, which can miss by a paisa or more (lines of 3.33, 3.33 and 3.34 at a
// derived 7.5 % give 0.73 where the sale charged 0.75). The reprint therefore also hands over the sale's own
// subtotal, discount, VAT and total, which the receipt prints instead.
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/receipt_a4_invoice.h"
#include "tavrolinde_mobile/src/hardware/printer/sale_receipt.h"
#include "tavrolinde_mobile/src/pos/sale_print_plan.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/pos/pharmacist_session.h"
#include "tavrolinde_mobile/src/state/sales_history.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace tavro {

struct LastCompletedSale {
  QString localSaleId;  // the local id of the sale's outbox row
  QString no;
  Cart cart;
  QList<Payment> payments;
  std::optional<PharmacistSession> pharmacist;
  std::optional<BranchContext> branch;
  QDateTime saleTime;
  QString languageCode;  // "bn" or "en"
  bool prov = false;      // the number is provisional
  bool settling = false;  // the official number is still being fetched
  QDateTime recordedAt;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  std::optional<QString> customerEmail;
  qint64 loyaltyPointsRedeemed = 0;
  qint64 loyaltyAmountRedeemedMinor = 0;
  std::optional<EmiPlan> emiPlan;
  std::optional<QString> saleComment;
  std::optional<QString> publicUrl;
  qint64 onAccountMinor = 0;
  // The customer's balance after the sale as the server reported it; none until it has.
  std::optional<qint64> khataBalanceAfterMinor;
  std::optional<QString> khataAsOf;
  std::optional<QString> khataCustomerId;    // only with an on-account amount and a customer
  std::optional<QString> khataCustomerName;

  // The due-account figures print only with an on-account amount of at least 1.
  bool printsKhata() const { return onAccountMinor >= 1; }
  bool operator==(const LastCompletedSale &) const = default;
};

// Kept for the app's lifetime; none until the terminal completes a sale.
inline const StateProvider<std::optional<LastCompletedSale>> lastCompletedSaleProvider{
    QStringLiteral("lastCompletedSaleProvider"), [](Ref &) -> std::optional<LastCompletedSale> { return std::nullopt; }};

// The banner's dismiss action.
void clearLastCompletedSale(ProviderContainer &container);

// The VAT rate in basis points that VAT bears to the subtotal less the discount, rounded half away from
// zero; 0 without VAT or without a taxable amount.
qint64 deriveVatRateBps(qint64 discountMinor, qint64 subtotalMinor, qint64 vatMinor);

// One tender per payment: bKash, Nagad, card and on-account as they are, cash and anything else as cash.
QList<Payment> paymentsFromSaleDetail(const SaleDetail &detail);

// What this device holds of a past sale that the server's detail does not say: each lot's expiry (by batch
// id), the products as the till sold them (their Bengali name, dosage form, service flag), and the customer's
// name and phone. Empty parts leave the receipt without them, never with made-up values.
struct SaleReprintFacts {
  QHash<QString, Batch> lots;
  QHash<QString, Product> products;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
};

// What the device holds for the sale's lots, products and customer; empty when its database is not open.
SaleReprintFacts saleReprintFactsOf(ProviderContainer &container, const SaleDetail &detail);

// One line per item with the server's line total, as the sale's receipt printed it: a weighed line its
// weight, a loose or pack line its unit, every lot of a line taken from several, each lot with the expiry
// the device holds (none when it holds none), and a sold unit's IMEI, serial and warranty; the flat discount
// of the sale; the derived VAT rate.
Cart cartFromSaleDetail(const SaleDetail &detail, const SaleReprintFacts &facts = {});

// What the sale-print dialog is opened with.
struct SalePrintDialogRequest {
  QWidget *parent = nullptr;
  std::optional<BranchContext> branch;
  Cart cart;
  QDateTime createdAt;
  QString languageCode;
  QList<Payment> payments;
  std::optional<PharmacistSession> pharmacist;
  QString saleNo;
  QString workspaceSlug;
  std::optional<QString> whatsAppNumber;
  bool isProvisional = false;
  bool isVoided = false;
  std::optional<QString> voidReason;
  std::optional<QDateTime> voidedAt;
  bool isRefunded = false;
  qint64 refundedMinor = 0;
  std::optional<QString> publicReceiptUrl;
  // A reprint's recorded amounts, printed instead of working them out again.
  std::optional<StoredSaleTotals> storedTotals;
  std::optional<EmiPlan> emiPlan;
  // The due-account figures of a sale put on a customer's account.
  std::optional<KhataReceiptSnapshot> khata;
  std::optional<QString> khataCustomerPhone;
  std::optional<QString> khataCustomerEmail;
  qint64 loyaltyRedeemPoints = 0;
  qint64 loyaltyRedeemMinor = 0;
  std::optional<QString> saleComment;
  // The customer the sale was made to ("name · phone"), whom the receipt names as buyer and warranty holder.
  std::optional<QString> customer;
  // A past sale printed again: the receipt names the sale's own cashier (none: "-") and is marked a copy.
  std::optional<QString> cashierName;
  bool isCopy = false;
  // A booking deposit counted towards the price, printed among the tenders.
  qint64 depositSettledMinor = 0;
  // The sale-print plan right after a sale; none on a reprint.
  std::optional<SalePrintPlan> salePrint;
};

// The receipt's input as the request gives it: everything but what the shop and the till add (letterhead
// standing, brand, paper width, the signed-in name, the warranty of sold units, the vertical's flags).
SaleReceiptInput saleReceiptInputOf(const SalePrintDialogRequest &request);
// The A4 invoice's input as the request gives it, likewise.
ReceiptA4InvoiceInput a4InvoiceInputOf(const SalePrintDialogRequest &request);

// The request a past sale reprints with.
SalePrintDialogRequest saleReprintRequest(QWidget *parent, const std::optional<BranchContext> &branch,
                                          const SaleDetail &detail, const QString &languageCode,
                                          const std::optional<PharmacistSession> &pharmacist,
                                          const QString &workspaceSlug, const std::optional<QString> &whatsAppNumber,
                                          const SaleReprintFacts &facts = {});

// The print dialog is the terminal's; it registers itself here. Without one, opening does nothing.
using SalePrintDialogOpener = std::function<QCoro::Task<void>(SalePrintDialogRequest)>;
// Returns the opener it replaces.
SalePrintDialogOpener setSalePrintDialogOpener(SalePrintDialogOpener opener);

// Opens the dialog for a past sale; completes when it closes.
QCoro::Task<void> showSaleReprintDialog(QWidget *parent, std::optional<BranchContext> branch, SaleDetail detail,
                                        QString languageCode, std::optional<PharmacistSession> pharmacist,
                                        QString workspaceSlug, std::optional<QString> whatsAppNumber,
                                        SaleReprintFacts facts = {});

}  // namespace tavro
