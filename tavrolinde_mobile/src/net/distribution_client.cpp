#include "tavrolinde_mobile/src/net/distribution_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

namespace tavro {

Json DistributionLineInput::toJson() const {
  Json line = Json::object();
  line["batch_id"] = utf8FromQString(batchId);
  line["to_branch_id"] = utf8FromQString(toBranchId);
  line["qty"] = qty;
  return line;
}

DistributionLineInput DistributionLineInput::fromJson(const Json &object) {
  DistributionLineInput line;
  line.batchId = wireText(object, "batch_id").value_or(QString());
  line.toBranchId = wireText(object, "to_branch_id").value_or(QString());
  line.qty = wireWholeNumber(object, "qty").value_or(0);
  return line;
}

DistributionOrder DistributionOrder::fromJson(const Json &object) {
  DistributionOrder order;
  order.id = wireText(object, "id").value_or(QString());
  order.distributionNo = wireText(object, "distribution_no").value_or(QString());
  order.fromBranchId = wireText(object, "from_branch_id").value_or(QString());
  order.status = wireText(object, "status").value_or(QStringLiteral("draft"));
  order.lines = objectRowsOf<DistributionLineInput>(object, "lines");
  checkWireNumber(object, "created_at");
  return order;
}

QCoro::Task<Result<DistributionCreateResult, AuthApiError>> DistributionClient::create(
    QString fromBranchId, QList<DistributionLineInput> lines, std::optional<QString> notes) {
  Json body = Json::object();
  body["from_branch_id"] = utf8FromQString(fromBranchId);
  Json wireLines = Json::array();
  for (const DistributionLineInput &line : lines) wireLines.push_back(line.toJson());
  body["lines"] = std::move(wireLines);
  const QString trimmedNotes = notes.value_or(QString()).trimmed();
  if (!trimmedNotes.isEmpty()) body["notes"] = utf8FromQString(trimmedNotes);
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/distribution-orders"), body);
  if (answer.isErr()) co_return Err(answer.error());
  const Json *data = asObject(answer.value(), "data");
  const Json &payload = data ? *data : answer.value();
  try {
    co_return Ok(DistributionCreateResult{wireText(payload, "id").value_or(QString()),
                                          wireText(payload, "distribution_no").value_or(QString())});
  } catch (const WireFieldTypeError &bad) {
    co_return Err(unexpectedAnswerError(bad));
  }
}

QCoro::Task<Result<DistributionPage, AuthApiError>> DistributionClient::list() {
  ApiCallOptions options;
  options.query = {{QStringLiteral("limit"), QStringLiteral("100")}};
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/distribution-orders"), std::move(options));
  if (answer.isErr()) co_return Err(answer.error());
  try {
    const Json *items = findField(answer.value(), "items");
    if (items && !items->is_null() && !items->is_array()) throw WireFieldTypeError("\"items\" is not a list");
    co_return Ok(DistributionPage{objectRowsOf<DistributionOrder>(answer.value(), "items")});
  } catch (const WireFieldTypeError &bad) {
    co_return Err(unexpectedAnswerError(bad));
  }
}

QCoro::Task<Result<void, AuthApiError>> DistributionClient::transition(QString orderId, QString managerPinHash,
                                                                       const char *action) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(orderId, QStringLiteral("distribution order id"));
  if (segment.isErr()) co_return Err(segment.error());
  Json body = Json::object();
  body["manager_pin_hash"] = utf8FromQString(managerPinHash);
  const QString path = QStringLiteral("/api/distribution-orders/") + segment.value() + QLatin1Char('/') +
                       QString::fromLatin1(action);
  const ApiResult answer = co_await api_->postKept(path, body);
  if (answer.isErr()) co_return Err(answer.error());
  co_return Ok();
}

QCoro::Task<Result<void, AuthApiError>> DistributionClient::finalize(QString orderId, QString managerPinHash) {
  return transition(std::move(orderId), std::move(managerPinHash), "finalize");
}

QCoro::Task<Result<void, AuthApiError>> DistributionClient::cancel(QString orderId, QString managerPinHash) {
  return transition(std::move(orderId), std::move(managerPinHash), "cancel");
}

const Provider<std::shared_ptr<DistributionClient>> distributionClientProvider{
    QStringLiteral("distributionClientProvider"), [](Ref &ref) -> std::shared_ptr<DistributionClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<DistributionClient>(std::move(api));
    }};

}  // namespace tavro
