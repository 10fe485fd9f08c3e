/*
 * Requests one page of stock movements from the server and turns the answer into typed records.
 * The provider builds the client over the current API client, list() sends the filters and awaits
 * the answer, and StockMovement::fromJson reads each row. A failed call and an answer with a field
 * of the wrong kind both come back as an Err value, so the caller handles one error type.
 */
#include "tavrolinde_mobile/src/net/stock_movements_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"

namespace tavro {

StockMovement StockMovement::fromJson(const Json &object) {
  StockMovement m;
  m.id = wireText(object, "id").value_or(QString());
  m.productId = wireText(object, "product_id").value_or(QString());
  m.brandName = wireText(object, "brand_name").value_or(QString());
  m.genericName = wireText(object, "generic_name").value_or(QString());
  m.batchNo = wireText(object, "batch_no");
  m.branchId = wireText(object, "branch_id");
  // The value is dropped on purpose: the call is here for its check, so a batch_id of the wrong
  // kind still rejects the row.
  wireText(object, "batch_id");
  const std::optional<QString> kind = wireText(object, "kind");
  const std::optional<QString> type = wireText(object, "type");
  // An answer with only type "sale" gives "sale"; with kind "count" as well, "count" wins. Both
  // were read beforehand, so a malformed type is rejected even when kind would be used.
  m.kind = kind.value_or(type.value_or(QStringLiteral("adjust")));
  m.qtyDelta = wireWholeNumber(object, "qty_delta").value_or(0);
  m.reason = wireText(object, "reason");
  m.createdAt = wireWholeNumber(object, "created_at").value_or(0);
  m.unitCostMinor = wireWholeNumber(object, "unit_cost_minor");
  m.reasonCode = wireText(object, "reason_code");
  m.reasonSub = wireText(object, "reason_sub");
  m.reasonRef = wireText(object, "reason_ref");
  m.reasonRefLabel = wireText(object, "reason_ref_label");
  m.reasonRefKind = wireText(object, "reason_ref_kind");
  m.reasonNote = wireText(object, "reason_note");
  return m;
}

QCoro::Task<Result<StockMovementsPage, AuthApiError>> StockMovementsClient::list(int page,
                                                                                 std::optional<QString> branchId,
                                                                                 std::optional<QString> productId,
                                                                                 std::optional<QString> type) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("page"), QString::number(page)},
                   {QStringLiteral("limit"), QString::number(kPageSize)}};
  // An empty filter is treated like an absent one, so no blank product_id, branch_id or type
  // reaches the query.
  if (productId && !productId->isEmpty()) options.query.append({QStringLiteral("product_id"), *productId});
  if (branchId && !branchId->isEmpty()) options.query.append({QStringLiteral("branch_id"), *branchId});
  if (type && !type->isEmpty()) options.query.append({QStringLiteral("type"), *type});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/stock-movements"), std::move(options));
  if (answer.isErr()) co_return Err(answer.error());
  const Json &body = answer.value();
  try {
    const Json *items = findField(body, "items");
    // A missing or null list passes this check; a text, number or object there is reported as an
    // unexpected answer.
    if (items && !items->is_null() && !items->is_array()) throw WireFieldTypeError("\"items\" is not a list");
    // The page and limit echoed by the server are checked but not stored; hasMore is what tells
    // the caller about further pages.
    checkWireNumber(body, "page");
    checkWireNumber(body, "limit");
    StockMovementsPage result;
    result.items = objectRowsOf<StockMovement>(body, "items");
    result.hasMore = wireBool(body, "has_more").value_or(false);
    co_return Ok(std::move(result));
  } catch (const WireFieldTypeError &bad) {
    co_return Err(unexpectedAnswerError(bad));
  }
}

const Provider<std::shared_ptr<StockMovementsClient>> stockMovementsClientProvider{
    QStringLiteral("stockMovementsClientProvider"), [](Ref &ref) -> std::shared_ptr<StockMovementsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Without an API client the provider yields null, so users must test the pointer before
      // calling list().
      if (!api) return nullptr;
      return std::make_shared<StockMovementsClient>(std::move(api));
    }};

}  // namespace tavro
