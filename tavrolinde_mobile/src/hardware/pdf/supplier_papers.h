// The two A4 papers of a supplier account: the account statement (entries with a running balance, opening
// and closing rows, the verdict of who owes whom) and the return memo that travels with goods sent back.
// Both lay out texts their screens made; the two helpers below word a balance and an entry kind for them.
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/a4_blocks.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>

namespace tavro {

// The balance as the statement prints it: the amount when 0 or more (the shop owes it), else the absolute
// amount and " (advance)" / " (অগ্রিম)".
QString supplierStatementBalanceText(qint64 balanceMinor, const std::function<QString(qint64)> &money, bool bengali);
// "payment", "payment_reversal", "credit_note"; any other kind is an invoice.
QString supplierStatementRowLabel(const QString &kind, bool bengali);

struct SupplierStatementPdfLabels {
  QString title;
  QString businessName;
  QString address;
  QString statutoryLine;
  QString notTaxInvoice;
  QString generatedAt;
  QString partyCaption;
  QString partyName;
  QStringList partyLines;
  QString periodCaption;
  QString periodText;
  QString dateHeading;
  QString typeHeading;
  QString referenceHeading;
  QString invoicedHeading;
  QString paidHeading;
  QString balanceHeading;
  QString openingLabel;
  QString openingText;
  QString closingLabel;
  QString closingText;
  QString verdict;
  QString verdictAmount;
  QString squareNote;
  QString emptyText;
  QString truncatedNote;
  QString ourSignature;
  QString partySignature;
  QString footer;
};

struct SupplierStatementPdfRow {
  QString date;
  QString type;
  QString reference;
  QString invoiced;
  QString paid;
  QString balance;
};

// A4 with margins of 28; the table's heading row is repeated on every page it runs onto.
pdf::PdfDocumentSpec supplierStatementDocument(const SupplierStatementPdfLabels &labels,
                                               const QList<SupplierStatementPdfRow> &rows);
QCoro::Task<QByteArray> buildSupplierStatementPdf(SupplierStatementPdfLabels labels, QList<SupplierStatementPdfRow> rows);

struct SupplierReturnMemoLabels {
  QString title;
  QString returnLine;
  QString supplierLine;
  QString createdLine;
  QString productHeading;
  // "Serial / IMEI" when the return holds serialized units or the shop sells gadgets, else "Batch".
  QString identifierHeading;
  QString qtyHeading;
  QString unitCostHeading;
  QString totalHeading;
  QString returnValueLine;
  QString signatureCaption;
};

struct SupplierReturnMemoRow {
  QString productName;
  QString identifier;
  qint64 quantity = 0;
  QString unitCost;
  QString lineTotal;
};

// The identifier column's heading: "Serial / IMEI" when a line of the return is a serialized unit or the shop
// sells gadgets, else "Batch".
QString supplierReturnIdentifierHeading(bool anySerializedLine, bool sellsGadgets, bool bengali);

// A returned line's identifier: a unit's serial number, else its IMEI, else its unit id; a batch line's
// batch number; empty when there is none.
QString supplierReturnIdentifier(const std::optional<QString> &serialNo, const std::optional<QString> &imei,
                                 const std::optional<QString> &unitId, const std::optional<QString> &batchNo);

// A4 with margins of 28; the heading row is not repeated on later pages.
pdf::PdfDocumentSpec supplierReturnMemoDocument(const SupplierReturnMemoLabels &labels,
                                                const QList<SupplierReturnMemoRow> &rows);
QCoro::Task<QByteArray> buildSupplierReturnMemoPdf(SupplierReturnMemoLabels labels, QList<SupplierReturnMemoRow> rows);

}  // namespace tavro
