// The four lists at the foot of a supplier's page: stock received, invoices, payments and returns, each the
// supplier's ten most recent with a link to record a new one. A list whose server could not be reached
// says so and never shows the client's sample rows as this supplier's.
#pragma once

#include "tavrolinde_mobile/src/state/supplier_account_state.h"

#include <QLocale>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The number in Western digits, or in Bengali digits (any other character kept).
QString supplierSectionCount(qint64 count, bool bengali);
// "—" below 1 second, else the Dhaka date in the locale.
QString supplierSectionDate(qint64 seconds, const QLocale &locale);
// Total, shipping and VAT less the discount, an absent part counting as 0.
qint64 supplierReceiptTotalMinor(const GoodsReceiptSummaryDto &receipt);
// Overdue: flagged and not paid. The pill reads "overdue" for an overdue invoice unless it is disputed.
bool supplierInvoiceIsOverdue(const SupplierInvoiceSummaryDto &invoice);
QString supplierInvoiceShownStatus(const SupplierInvoiceSummaryDto &invoice);
// Owners and admins holding "purchasing.manage".
bool supplierMayReversePayments(ProviderContainer &container);
// `path` with "supplier_id" and "supplier_name" as an encoded query, in that order.
QString supplierQueryLink(const QString &path, const QString &supplierId, const QString &supplierName);

// Opens the reversal sheet for a payment and answers whether it was reversed.
using SupplierReversalOpener =
    std::function<QCoro::Task<bool>(QWidget *context, ProviderContainer &container, bool bengali, QString paymentId)>;

}  // namespace tavro
