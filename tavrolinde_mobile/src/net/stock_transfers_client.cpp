/*
 * Fetches the stock transfers of one branch, or of every branch, and turns them into typed records
 * with their lines nested inside. list() makes the request and holds the only catch: the fromJson
 * methods let a WireFieldTypeError travel up to it, where it becomes an Err value. Times arrive in
 * two forms and wireTime brings them to text before they are stored.
 */
#include "tavrolinde_mobile/src/net/stock_transfers_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <QDateTime>
#include <QTimeZone>

namespace tavro {

namespace stock_transfers_client_detail {

// A time as the device stores it: ISO text as it comes, seconds since 1970 made into ISO UTC text.
std::optional<QString> wireTime(const Json &object, std::string_view key) {
  // Absent and null both mean no time. A number is converted, so 86400 becomes
  // "1970-01-02T00:00:00.000Z"; the milliseconds are always 000 because whole seconds go in.
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_number()) {
    const qint64 seconds = toEpochOrZero(value);
    // Zero or less counts as no time, which keeps an unset 0 from showing up as a date in 1970.
    if (seconds <= 0) return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
  }
  const std::optional<QString> text = wireText(object, key);
  // Blank text counts as no time. Other text is passed on unparsed and untrimmed, so code that
  // uses it can't assume it is a valid date.
  if (!text || text->trimmed().isEmpty()) return std::nullopt;
  return text;
}

}  // namespace stock_transfers_client_detail

ServerStockTransferLine ServerStockTransferLine::fromJson(const Json &object) {
  ServerStockTransferLine line;
  // batchId and unitId stay optional because a line may name either one; a missing product or
  // quantity falls back to empty text or 0.
  line.batchId = wireText(object, "batch_id");
  line.unitId = wireText(object, "unit_id");
  line.productId = wireText(object, "product_id").value_or(QString());
  line.qty = wireWholeNumber(object, "qty").value_or(0);
  return line;
}

ServerStockTransfer ServerStockTransfer::fromJson(const Json &object) {
  using namespace stock_transfers_client_detail;
  ServerStockTransfer transfer;
  // The names cross over here: the wire's local_id becomes localId, while its plain id becomes
  // serverId.
  transfer.localId = wireText(object, "local_id").value_or(QString());
  transfer.serverId = wireText(object, "id");
  transfer.transferNo = wireText(object, "transfer_no");
  transfer.fromBranchId = wireText(object, "from_branch_id").value_or(QString());
  transfer.toBranchId = wireText(object, "to_branch_id").value_or(QString());
  transfer.status = wireText(object, "status").value_or(QString());
  transfer.notes = wireText(object, "notes");
  transfer.createdBy = wireText(object, "created_by");
  transfer.createdAt = wireTime(object, "created_at");
  transfer.sentAt = wireTime(object, "sent_at");
  transfer.receivedAt = wireTime(object, "received_at");
  transfer.lines = objectRowsOf<ServerStockTransferLine>(object, "items");
  return transfer;
}

QCoro::Task<Result<QList<ServerStockTransfer>, AuthApiError>> StockTransfersClient::list(std::optional<QString> branchId) {
  ApiCallOptions options;
  // Without a branch the query stays empty, which asks for the transfers of every branch.
  if (branchId && !branchId->isEmpty()) options.query = {{QStringLiteral("branch_id"), *branchId}};
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/stock-transfers"), std::move(options));
  if (answer.isErr()) co_return Err(answer.error());
  const Json &body = answer.value();
  try {
    const Json *items = findField(body, "items");
    if (items && !items->is_null() && !items->is_array()) throw WireFieldTypeError("\"items\" is not a list");
    co_return Ok(objectRowsOf<ServerStockTransfer>(body, "items"));
  } catch (const WireFieldTypeError &bad) {
    co_return Err(unexpectedAnswerError(bad));
  }
}

const Provider<std::shared_ptr<StockTransfersClient>> stockTransfersClientProvider{
    QStringLiteral("stockTransfersClientProvider"), [](Ref &ref) -> std::shared_ptr<StockTransfersClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // No API client means a null client here, which users must check for.
      if (!api) return nullptr;
      return std::make_shared<StockTransfersClient>(std::move(api));
    }};

}  // namespace tavro
