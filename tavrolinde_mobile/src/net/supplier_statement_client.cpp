/*
 * Reads a supplier's statement from the server, asks the server to send it, and fetches a link to
 * it. Each call first turns the supplier id into a path through supplierPath, and an id that is
 * refused there ends the call before any request goes out. Only statement() decodes an answer into
 * the typed page; sendStatement hands the answer back unread and statementLink reduces it to an
 * optional text.
 */
#include "tavrolinde_mobile/src/net/supplier_statement_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/net/supplier_payment_voucher_client.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

namespace supplier_statement_detail {

// "/api/suppliers/<id><tail>", the id one segment.
WorkerPath supplierPath(const QString &supplierId, const char *tail) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(supplierId, QStringLiteral("supplier id"));
  // The refusal is passed on as it is, so callers return it as their own error.
  if (segment.isErr()) return segment;
  return Ok(QStringLiteral("/api/suppliers/") + segment.value() + QString::fromUtf8(tail));
}

}  // namespace supplier_statement_detail

namespace ssd = supplier_statement_detail;

SupplierStatementEntry SupplierStatementEntry::fromJson(const Json &o) {
  // The value is dropped on purpose: the read is there to hold "method" to its kind, so a wrong
  // kind still fails the whole answer.
  wireText(o, "method");
  // The values are matched to the members by position. The amount, the time and the running
  // balance are all qint64, so swapping two of them would still compile and show wrong money or
  // dates.
  return SupplierStatementEntry{wireText(o, "type").value_or(QStringLiteral("invoice")),
                                wireText(o, "id").value_or(QString()),
                                wireText(o, "ref"),
                                wireWholeNumber(o, "delta_minor").value_or(0),
                                wireWholeNumber(o, "created_at").value_or(0),
                                wireWholeNumber(o, "running_balance_minor").value_or(0)};
}

SupplierStatementPage SupplierStatementPage::fromJson(const Json &o) {
  static const Json noSupplier = Json::object();
  const Json *nested = asObject(o, "supplier");
  // An answer without a supplier object reads from the empty one instead: the name becomes empty,
  // phone and email stay unset, and the balances and entries are still read.
  const Json &supplier = nested ? *nested : noSupplier;
  SupplierStatementPage page;
  page.supplierName = wireText(supplier, "name").value_or(QString());
  page.supplierPhone = wireText(supplier, "phone");
  page.supplierEmail = wireText(supplier, "email");
  page.openingBalanceMinor = wireWholeNumber(o, "opening_balance_minor").value_or(0);
  page.closingBalanceMinor = wireWholeNumber(o, "closing_balance_minor").value_or(0);
  page.entries = objectRowsOf<SupplierStatementEntry>(o, "entries");
  // Comparing with true turns an absent flag into false.
  page.truncated = readBool(o, "truncated") == true;
  return page;
}

QCoro::Task<Result<SupplierStatementPage, AuthApiError>> SupplierStatementClient::statement(QString supplierId) {
  const WorkerPath path = ssd::supplierPath(supplierId, "/statement");
  if (path.isErr()) co_return Err(path.error());
  ApiCallOptions options;
  options.query = {{QStringLiteral("limit"), QStringLiteral("100")}};
  const ApiResult answer = co_await api_->getJson(path.value(), std::move(options));
  if (answer.isErr()) co_return Err(answer.error());
  // Decoding stays inside the try because the wire readers throw on a field of the wrong kind;
  // outside it the exception would reach whoever awaits the task instead of becoming an error
  // result.
  try {
    co_return Ok(SupplierStatementPage::fromJson(answer.value()));
  } catch (const WireFieldTypeError &bad) {
    reportUnreadableAnswer(bad, QStringLiteral("supplier_statement.unreadable_answer"));
    co_return Err(unexpectedAnswerError(bad));
  }
}

// The channel is not checked here, so an unsupported one is left for the server to refuse.
QCoro::Task<ApiResult> SupplierStatementClient::sendStatement(QString supplierId, QString channel) {
  const WorkerPath path = ssd::supplierPath(supplierId, "/send-statement");
  if (path.isErr()) co_return Err(path.error());
  Json body = Json::object();
  body["channel"] = utf8FromQString(channel);
  co_return co_await api_->postKept(path.value(), std::move(body));
}

QCoro::Task<std::optional<QString>> SupplierStatementClient::statementLink(QString supplierId) {
  const WorkerPath path = ssd::supplierPath(supplierId, "/statement-link");
  if (path.isErr()) co_return std::nullopt;
  // A failed answer is not tested here; linkUrlOf gets it as it came.
  const ApiResult answer = co_await api_->getJson(path.value());
  co_return linkUrlOf(answer);
}

const Provider<std::shared_ptr<SupplierStatementClient>> supplierStatementClientProvider{
    QStringLiteral("supplierStatementClientProvider"), [](Ref &ref) -> std::shared_ptr<SupplierStatementClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<SupplierStatementClient>(std::move(api));
    }};

}  // namespace tavro
