// The A4 invoice of a sale: the record of ready-made display texts the print dialog builds from the
// completed sale, and the page drawn from it. Every money, date, VAT-rate, quantity and language decision
// is taken while building the record; the page only places its texts.
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/pdf_layout.h"
#include "tavrolinde_mobile/src/hardware/printer/khata_block.h"
#include "tavrolinde_mobile/src/hardware/printer/sale_receipt.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/pos/pharmacist_session.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

struct ReceiptA4Line {
  int lineNo = 0;
  QString name;
  QString batchText;
  QString identityText;
  QString qtyText;
  QString unitPriceText;
  QString vatText;
  QString amountText;

  bool operator==(const ReceiptA4Line &) const = default;
};

struct ReceiptA4Row {
  QString label;
  QString value;
  // Only the grand total.
  bool emphasize = false;

  bool operator==(const ReceiptA4Row &) const = default;
};

struct ReceiptA4WarrantyRow {
  QString itemName;
  QString serialNo;
  QString imei;
  QString warrantyText;

  bool operator==(const ReceiptA4WarrantyRow &) const = default;
};

struct ReceiptA4Invoice {
  bool isBengali = false;
  QString title;
  QString businessName;
  QString address;
  // Trimmed; "-" when blank.
  QString bin;
  QString tin;
  QString saleNo;
  QString dateText;
  QString timeText;
  // The pharmacist on duty, else the signed-in user (on a copy the sale's own cashier); "-" when none.
  QString cashierName;
  // "Buyer" (a vehicle dealer) or "Customer", with the "name · phone" the sale was made to; empty for none.
  QString customerLabel;
  QString customerText;
  // A copy of a past sale, printed again: the title says so.
  bool isCopy = false;
  QList<ReceiptA4Line> lines;
  QList<ReceiptA4Row> totals;
  QList<ReceiptA4Row> payments;
  QString warrantyTerms;
  QList<ReceiptA4WarrantyRow> warrantyRows;
  // The warranty table's heading of a unit's number: a vehicle's is its chassis.
  bool serialIsChassis = false;
  bool showWarranty = false;
  std::optional<QString> qrUrl;
  QList<KhataRow> khataRows;
  QString khataTitle;
  std::optional<QString> note;

  bool operator==(const ReceiptA4Invoice &) const = default;
};

struct ReceiptA4InvoiceInput {
  std::optional<BranchContext> branch;
  Cart cart;
  std::optional<PharmacistSession> pharmacist;
  // The signed-in user's display name: the cashier when no pharmacist is on duty.
  QString signedInName;
  // On a copy: the sale's own cashier, whoever is signed in now.
  std::optional<QString> cashierName;
  bool isCopy = false;
  // The buyer ("name · phone").
  std::optional<QString> customer;
  // A booking deposit counted towards the price: a line of the payment box, which then adds up to the total.
  qint64 depositSettledMinor = 0;
  QDateTime soldAt;
  // The edition's brand name: the business name when the branch has none.
  QString brandName;
  bool isMotors = false;
  bool isPharmacy = false;
  bool isProvisional = false;
  std::optional<KhataReceiptSnapshot> khata;
  QString languageCode;
  qint64 loyaltyRedeemMinor = 0;
  qint64 loyaltyRedeemPoints = 0;
  QList<Payment> payments;
  std::optional<QString> publicReceiptUrl;
  std::optional<QString> saleComment;
  QString saleNo;
  // The shop sells gadgets or vehicles.
  bool showUnitIdentities = false;
  QHash<QString, qint64> warrantyDaysByUnitId;
  // The site setting "receipt_warranty_terms".
  std::optional<QString> warrantyTerms;
};

// Never fails: every missing input has its fallback. The TOTAL is what the customer was charged, the cart
// total less the loyalty redemption; VAT is the VAT of the sale as sold, and every VAT rate shown is the
// rate that VAT was worked out with.
ReceiptA4Invoice buildReceiptA4Invoice(const ReceiptA4InvoiceInput &input);

// The sold unit's identity: "Chassis/VIN: …" for a vehicle dealer, else "Serial: …" and "IMEI: …" joined by
// " · "; empty when unit identities are not shown or nothing is known.
QString receiptUnitIdentityText(const std::optional<QString> &imei, bool bengali, bool isMotors,
                                bool showUnitIdentities, const std::optional<QString> &serialNo);

// "*** DUE ***" → "DUE": leading and trailing runs of white space and asterisks removed.
QString stripKhataStampMarkers(const QString &label);

// The page: A4 portrait, margins 46 left, top and right and 40 bottom.
pdf::PdfDocumentSpec receiptA4InvoiceDocument(const ReceiptA4Invoice &invoice);
// The PDF bytes; a failure of the writer reaches the caller.
QCoro::Task<QByteArray> renderReceiptA4InvoicePdf(ReceiptA4Invoice invoice);

}  // namespace tavro
