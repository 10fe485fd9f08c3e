// The supplier invoice form ("/home/purchasing/invoices/new"): a bill received from a supplier, its number,
// amount, invoice and due days, optionally linked to the stock receipt it charges for. The invoice is queued
// in the outbox ("invoice.create"), so the form works offline.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tavro {

struct SupplierInvoiceNewArguments {
  std::optional<QString> supplierId;
  std::optional<QString> supplierName;
  std::optional<qint64> amountMinor;
  std::optional<QString> grnId;
};

// The amount field's first text: whole taka when the paisa divide by 100, else two decimals; empty for 0,
// a negative amount or none.
QString supplierInvoiceAmountText(std::optional<qint64> amountMinor);
// The instant a picked Dhaka day stands for: its midnight at UTC+6.
QDateTime dhakaDayStart(QDate day);

}  // namespace tavro
