/*
 * Searches stock across branches with a single GET and decodes the rows into nested value structs.
 * Absent members become empty texts or zeros, while one of the wrong kind throws
 * WireFieldTypeError from the fromJson functions. The search coroutine catches that exception and
 * returns it as an error value, so its callers deal with a Result only.
 */
#include "tavrolinde_mobile/src/net/network_stock_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"

namespace tavro {

BranchStock BranchStock::fromJson(const Json &object) {
  BranchStock row;
  row.branchId = wireText(object, "branch_id").value_or(QString());
  row.stockQty = wireWholeNumber(object, "stock_qty").value_or(0);
  row.inTransitQty = wireWholeNumber(object, "in_transit_qty").value_or(0);
  return row;
}

// The two totals are read from the answer and not added up from the branches, so nothing here
// makes them agree with the rows.
NetworkStockItem NetworkStockItem::fromJson(const Json &object) {
  NetworkStockItem item;
  item.productId = wireText(object, "product_id").value_or(QString());
  item.brandName = wireText(object, "brand_name").value_or(QString());
  item.genericName = wireText(object, "generic_name").value_or(QString());
  item.manufacturer = wireText(object, "manufacturer").value_or(QString());
  item.branches = objectRowsOf<BranchStock>(object, "branches");
  item.totalStockQty = wireWholeNumber(object, "total_stock_qty").value_or(0);
  item.totalInTransitQty = wireWholeNumber(object, "total_in_transit_qty").value_or(0);
  return item;
}

QCoro::Task<Result<NetworkStockPage, AuthApiError>> NetworkStockClient::search(QString query) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("50")}};
  const QString trimmed = query.trimmed();
  // A blank search sends no "q" member at all, instead of an empty one.
  if (!trimmed.isEmpty()) options.query.append({QStringLiteral("q"), trimmed});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/inventory/network-stock"), std::move(options));
  if (answer.isErr()) co_return Err(answer.error());
  // The page is built whole or not at all: one field of the wrong kind in any item or branch
  // discards every row.
  try {
    co_return Ok(NetworkStockPage{objectRowsOf<NetworkStockItem>(answer.value(), "items")});
  } catch (const WireFieldTypeError &bad) {
    co_return Err(unexpectedAnswerError(bad));
  }
}

const Provider<std::shared_ptr<NetworkStockClient>> networkStockClientProvider{
    QStringLiteral("networkStockClientProvider"), [](Ref &ref) -> std::shared_ptr<NetworkStockClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // search uses api_ untested, so a missing API client gives a null pointer here.
      if (!api) return nullptr;
      return std::make_shared<NetworkStockClient>(std::move(api));
    }};

}  // namespace tavro
