// What the supplier page reads beside the supplier itself: the ten most recent stock receipts, invoices,
// payments and returns of one supplier, and its account statement. Each is kept per supplier id once read,
// so reopening a supplier shows its last lists at once, and each is read again after any purchasing write.
#pragma once

#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/supplier_returns_client.h"
#include "tavrolinde_mobile/src/net/supplier_statement_client.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

class ErrorValue;

template <class T>
struct SupplierSectionRows {
  QList<T> rows;
  // The rows are the client's sample data, served because the server was unreachable: never listed.
  bool degraded = false;
  bool hasMore = false;
  bool operator==(const SupplierSectionRows &) const = default;
};

// A section asked about no workspace; its text is its name.
class SupplierSectionNoWorkspace : public std::runtime_error {
 public:
  SupplierSectionNoWorkspace() : std::runtime_error("SupplierSectionNoWorkspace") {}
  QString typeName() const { return QStringLiteral("SupplierSectionNoWorkspace"); }
};

// A section asked about the empty supplier id; code "supplier_not_found".
class SupplierSectionMissingSupplier : public std::runtime_error {
 public:
  SupplierSectionMissingSupplier() : std::runtime_error("SupplierSectionMissingSupplier") {}
  QString typeName() const { return QStringLiteral("SupplierSectionMissingSupplier"); }
  QString code() const { return QStringLiteral("supplier_not_found"); }
};

// Any failure of the providers below as the error texts word it.
ErrorValue supplierAccountErrorValue(const std::exception_ptr &failure);

extern const FutureProviderFamily<SupplierSectionRows<GoodsReceiptSummaryDto>, QString> supplierReceiptsProvider;
extern const FutureProviderFamily<SupplierSectionRows<SupplierInvoiceSummaryDto>, QString> supplierInvoicesProvider;
extern const FutureProviderFamily<SupplierSectionRows<SupplierPaymentDto>, QString> supplierPaymentsProvider;
extern const FutureProviderFamily<SupplierSectionRows<SupplierReturnSummaryDto>, QString> supplierReturnsSectionProvider;

// Fails with SupplierStatementNoClient without an id or a client, else with ApiErrorException; a failed
// read is recorded in the crash log as "supplier.statement_load_failed".
extern const FutureProviderFamily<SupplierStatementPage, QString> supplierStatementProvider;

// What a document offers the send row: its shareable link (none when it cannot be fetched) and a send by
// "sms" or "email" composed by the server.
struct SupplierDocShare {
  std::function<QCoro::Task<std::optional<QString>>()> link;
  std::function<QCoro::Task<ApiResult>(QString channel)> send;
};

// Null without a workspace client; rebuilt when the client changes.
extern const ProviderFamily<std::shared_ptr<SupplierDocShare>, QString> supplierStatementShareProvider;
extern const ProviderFamily<std::shared_ptr<SupplierDocShare>, QString> supplierPaymentVoucherShareProvider;

}  // namespace tavro
