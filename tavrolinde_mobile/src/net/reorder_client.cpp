#include "tavrolinde_mobile/src/net/reorder_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

namespace reorder_client_detail {

qint64 lenientWhole(const Json &object, const char *key, qint64 fallback) {
  return looseWireInteger(object, key).value_or(fallback);
}

// A list key: absent or null is no list, another kind is a fault.
const Json *listOrFault(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return nullptr;
  if (!value->is_array()) throw WireFieldTypeError(std::string(key) + " is not a list");
  return value;
}

template <class Row>
QList<Row> rowsOf(const Json &object, const char *key) {
  QList<Row> rows;
  if (const Json *list = listOrFault(object, key)) {
    for (const Json &element : *list) {
      if (element.is_object()) rows.append(Row::fromJson(element));
    }
  }
  return rows;
}

}  // namespace reorder_client_detail

namespace rcd = reorder_client_detail;

QString ReorderError::typeName() const {
  switch (kind_) {
    case ReorderErrorKind::validation: return QStringLiteral("ReorderValidationError");
    case ReorderErrorKind::server: return QStringLiteral("ReorderServerError");
    case ReorderErrorKind::unauthorized: return QStringLiteral("ReorderUnauthorizedError");
    case ReorderErrorKind::missingWorkspace: return QStringLiteral("ReorderMissingWorkspaceError");
    case ReorderErrorKind::network: break;
  }
  return QStringLiteral("ReorderNetworkError");
}

ReorderError mapReorderError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation:
      return ReorderError(ReorderErrorKind::validation, error.message(), error.code().value_or(QString()));
    case AuthApiErrorKind::server: return ReorderError(ReorderErrorKind::server, error.message());
    case AuthApiErrorKind::unauthorized: return ReorderError(ReorderErrorKind::unauthorized, error.message());
    default: break;
  }
  return ReorderError(ReorderErrorKind::network, error.message());
}

std::optional<double> lenientReal(const Json *value) {
  if (!value) return std::nullopt;
  if (value->is_number()) return readReal(*value);
  if (!value->is_string()) return std::nullopt;
  bool ok = false;
  const double parsed = readString(*value)->trimmed().toDouble(&ok);
  return ok ? std::optional<double>(parsed) : std::nullopt;
}

ReorderLine ReorderLine::fromJson(const Json &o) {
  ReorderLine line;
  line.productId = wireText(o, "product_id").value_or(QString());
  line.name = wireText(o, "name").value_or(QString());
  line.nameBn = wireText(o, "name_bn");
  wireText(o, "variant_label");
  line.variantLabel = nonEmptyTrimmedText(findField(o, "variant_label"));
  line.sku = wireText(o, "sku").value_or(QString());
  line.onHand = rcd::lenientWhole(o, "on_hand", 0);
  line.inTransit = rcd::lenientWhole(o, "in_transit_qty", 0);
  line.reorderLevel = rcd::lenientWhole(o, "reorder_level", 0);
  line.packSize = std::max<qint64>(rcd::lenientWhole(o, "pack_size", 1), 1);
  line.daysOfStock = lenientReal(findField(o, "days_of_stock"));
  line.suggestedQty = rcd::lenientWhole(o, "suggested_qty", 0);
  return line;
}

ReorderGroup ReorderGroup::fromJson(const Json &o) {
  ReorderGroup group;
  group.supplierId = wireText(o, "supplier_id");
  group.supplierName = wireText(o, "supplier_name");
  group.lines = rcd::rowsOf<ReorderLine>(o, "lines");
  const Json *lines = rcd::listOrFault(o, "lines");
  group.lineCount = looseWireInteger(o, "line_count").value_or(lines ? qint64(lines->size()) : 0);
  return group;
}

ReorderSuggestions ReorderSuggestions::fromJson(const Json &data) {
  return ReorderSuggestions{rcd::rowsOf<ReorderGroup>(data, "groups")};
}

QCoro::Task<Result<ReorderSuggestions, ReorderError>> ReorderClient::fetchSuggestions(std::optional<QString> branchId,
                                                                                    int days) {
  ApiCallOptions options;
  if (branchId && !branchId->isEmpty()) options.query.append({QStringLiteral("branch_id"), *branchId});
  options.query.append({QStringLiteral("days"), QString::number(days)});
  options.query.append({QStringLiteral("page"), QStringLiteral("1")});
  options.query.append({QStringLiteral("limit"), QStringLiteral("50")});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/reorder-suggestions"), std::move(options));
  if (answer.isErr()) co_return Err(mapReorderError(answer.error()));
  co_return Ok(ReorderSuggestions::fromJson(answer.value()));
}

const Provider<std::shared_ptr<ReorderClient>> reorderClientProvider{
    QStringLiteral("reorderClientProvider"), [](Ref &ref) -> std::shared_ptr<ReorderClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<ReorderClient>(std::move(api));
    }};

}  // namespace tavro
