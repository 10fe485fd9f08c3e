// The thermal receipt of one sale laid out as a ReceiptDoc: shop header, title, sale identity, status
// banners, one block per cart line, totals, tenders, instalment plan, the customer's due account, the note,
// the footer and the QR code that leads the customer to the receipt. Every row is set in the paper's
// column count; all texts exist in English and Bengali, chosen once per receipt.
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/receipt_doc.h"
#include "tavrolinde_mobile/src/pos/line_warranty.h"
#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/pos/pharmacist_session.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// The due-account figures of one sale that its receipt prints.
struct KhataReceiptSnapshot {
  // Paisa this sale put on the customer's account.
  qint64 chargedMinor = 0;
  // The balance after the sale; none until the server confirms it. Negative when the customer owes.
  std::optional<qint64> balanceAfterMinor;
  std::optional<QString> asOfText;
  QString customerName;
  // The shop setting "receipt_show_khata_balance": true unless it is false (also while not loaded).
  bool showBalance = true;
  // The customer whose account was charged; empty when not known.
  QString customerId{};

  // The amount the customer owes after the sale: none while the balance is not known, else the negated
  // balance when below 0, else 0.
  std::optional<qint64> dueAfterMinor() const {
    if (!balanceAfterMinor) return std::nullopt;
    return *balanceAfterMinor < 0 ? -*balanceAfterMinor : 0;
  }

  bool operator==(const KhataReceiptSnapshot &other) const = default;
};

// The amounts a stored sale recorded; a reprint prints them instead of working them out again.
struct StoredSaleTotals {
  qint64 subtotalMinor = 0;
  qint64 discountMinor = 0;
  qint64 vatMinor = 0;
  // The cart total as queued, before the loyalty redemption.
  qint64 totalMinor = 0;

  bool operator==(const StoredSaleTotals &other) const = default;
};

struct SaleReceiptInput {
  std::optional<BranchContext> branch;
  // Whether the branch may call the receipt a VAT invoice (with the pharmacy flag).
  TaxInvoiceStanding standing;
  Cart cart;
  std::optional<PharmacistSession> pharmacist;
  // The signed-in user's display name: the receipt's cashier when no pharmacist is on duty.
  QString signedInName;
  // The person who made the sale, on a copy printed later: the cashier line names them, whoever is signed in
  // or on duty now ("-" when blank).
  std::optional<QString> cashierName;
  // A copy of a past sale's receipt, printed again from the sales history: marked so under the title.
  bool isCopy = false;
  QDateTime createdAt;
  std::optional<EmiPlan> emiPlan;
  // The vertical's brand name: the shop name when the branch has none.
  QString brandName;
  ReceiptWidth width = ReceiptWidth::mm80;
  QString saleNo;
  bool isProvisional = false;
  bool isVoided = false;
  bool isRefunded = false;
  std::optional<QString> voidReason;
  std::optional<QDateTime> voidedAt;
  qint64 refundedMinor = 0;
  // How a refund went back; none on the sale-print dialog's receipts.
  std::optional<PaymentKind> refundMethod;
  QList<Payment> payments;
  // A booking's deposit taken before the sale and counted towards its price: a line of the tenders, so that
  // they add up to the total.
  qint64 depositSettledMinor = 0;
  qint64 loyaltyRedeemPoints = 0;
  qint64 loyaltyRedeemMinor = 0;
  std::optional<QString> saleComment;
  std::optional<KhataReceiptSnapshot> khata;
  // Serialized-unit id → warranty days.
  QHash<QString, qint64> warrantyDaysByUnitId;
  std::optional<QString> publicReceiptUrl;
  QString workspaceSlug;
  // The shop setting "whatsapp_wa_me_number".
  std::optional<QString> whatsAppNumber;
  QString languageCode;
  bool isPharmacy = true;
  // A vehicle dealer's receipt: a unit's number is its VIN/chassis number.
  bool isMotors = false;
  // The buyer ("name · phone"); a serialized line's warranty is theirs.
  std::optional<QString> customer;
  // A reprint's recorded amounts.
  std::optional<StoredSaleTotals> storedTotals;
};

ReceiptDoc buildReceipt(const SaleReceiptInput &input);

// "name · phone" of the trimmed parts that are not empty; none when both are.
std::optional<QString> receiptPartyText(const QString &name, const QString &phone);

// The name a receipt's "Cashier" line gives: the pharmacist on duty, else the signed-in user, trimmed; "-"
// when neither has one.
QString receiptCashierName(const std::optional<PharmacistSession> &pharmacist, const QString &signedInName);

}  // namespace tavro
