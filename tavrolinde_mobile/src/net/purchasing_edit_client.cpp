/*
 * Reads one goods receipt for editing and sends edits back. Both fetches ask for the same receipt
 * path and differ only in the static parser they run over the answer: one fills the form model,
 * the other lists serial units. The parsers signal a badly typed field by throwing, and the
 * fetches catch that so callers see only a PurchasingResult. Both edits go through patchVoid,
 * which differs for them only in the collection name. Every id must first pass
 * WorkerPaths::segment, so a rejected one costs no request.
 */
#include "tavrolinde_mobile/src/net/purchasing_edit_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QStringList>

namespace tavro {

namespace purchasing_edit_client_detail {

// A text that is not blank once trimmed, trimmed; none when blank or absent. Another kind is a fault.
std::optional<QString> trimmedWireText(const Json &object, const char *key) {
  // For example, "  INV-7 " gives "INV-7", while "   " gives none, so a blank never reaches the
  // form as a value.
  const std::optional<QString> text = wireText(object, key);
  if (!text) return std::nullopt;
  QString trimmed = trimText(*text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

GoodsReceiptUnitInput unitOf(const Json &o) {
  // The four texts go in by position, so their order must follow the fields of
  // GoodsReceiptUnitInput; swapped texts would still compile.
  return GoodsReceiptUnitInput{wireText(o, "serial_no"), wireText(o, "imei"), wireText(o, "color"),
                               wireText(o, "storage")};
}

GoodsReceiptLineInput lineOf(const Json &o) {
  GoodsReceiptLineInput line;
  line.productId = wireText(o, "product_id").value_or(QString());
  line.productName = wireText(o, "product_name").value_or(QString());
  line.variantLabel = trimmedWireText(o, "variant_label");
  line.poLineId = wireText(o, "po_line_id");
  line.batchNo = wireText(o, "batch_no").value_or(QString());
  // Expiry, quantity and unit cost read as 0 when absent. The three optional amounts below stay
  // unset instead, so the form can tell "not given" from a real 0.
  line.expiryDate = wireWholeNumber(o, "expiry_date").value_or(0);
  line.qtyReceived = wireWholeNumber(o, "qty_received").value_or(0);
  line.unitCostMinor = wireWholeNumber(o, "unit_cost_minor").value_or(0);
  line.mrpMinor = wireWholeNumber(o, "mrp_minor");
  line.vatMinor = wireWholeNumber(o, "vat_minor");
  line.discountMinor = wireWholeNumber(o, "discount_minor");
  if (const Json *units = asArray(o, "units")) {
    for (const Json &unit : *units) {
      // An entry that is not an object is skipped without a fault, whereas a badly typed field
      // inside an object fails the whole receipt.
      if (unit.is_object()) line.units.append(unitOf(unit));
    }
  }
  return line;
}

// A colour or storage that counts towards a unit's variant: a text that is not blank, kept as it stands.
std::optional<QString> variantPart(const Json &unit, const char *key) {
  // Trimming only decides whether the text counts: " Black " comes back with its spaces.
  const std::optional<QString> text = readString(unit, key);
  if (!text || trimText(*text).isEmpty()) return std::nullopt;
  return text;
}

PurchasingError unreadable(const WireFieldTypeError &bad) { return purchasingUnreadableAnswer(bad); }

}  // namespace purchasing_edit_client_detail

namespace pecd = purchasing_edit_client_detail;

GrnEditModel PurchasingEditClient::parseGrnEditModel(const Json &o) {
  GrnEditModel model;
  model.supplierId = wireText(o, "supplier_id").value_or(QString());
  model.supplierName = wireText(o, "supplier_name").value_or(QString());
  model.branchId = wireText(o, "branch_id").value_or(QString());
  model.poId = wireText(o, "po_id");
  model.notes = wireText(o, "notes");
  model.shippingCostMinor = wireWholeNumber(o, "shipping_cost_minor").value_or(0);
  model.supplierInvoiceNo = pecd::trimmedWireText(o, "supplier_invoice_no");
  model.vatMinor = wireWholeNumber(o, "vat_minor").value_or(0);
  model.discountMinor = wireWholeNumber(o, "discount_minor").value_or(0);
  // The model has no place for this value; the call is here only so that a wrong kind fails the
  // read like any other field.
  checkWireNumber(o, "received_at");
  if (const Json *lines = asArray(o, "lines")) {
    for (const Json &line : *lines) {
      if (line.is_object()) model.lines.append(pecd::lineOf(line));
    }
  }
  return model;
}

QList<GrnSerialUnitRecord> PurchasingEditClient::parseSerialUnits(const Json &data) {
  QList<GrnSerialUnitRecord> records;
  const Json *lines = asArray(data, "lines");
  if (!lines) return records;
  for (const Json &line : *lines) {
    // Lines are filtered before their other fields are read, so a badly typed product name on a
    // line that is passed over does not fail the call.
    if (!line.is_object() || readString(line, "inventory_mode") != QStringLiteral("serialized")) continue;
    const Json *units = asArray(line, "units");
    if (!units || units->empty()) continue;
    const QString productName = wireText(line, "product_name").value_or(QString());
    for (const Json &unit : *units) {
      if (!unit.is_object()) continue;
      QStringList parts;
      // The order of the keys fixes the order of the label: "Black" and "128 GB" give "Black / 128
      // GB", storage alone gives "128 GB" with no separator, and neither gives none rather than an
      // empty text.
      for (const char *key : {"color", "storage"}) {
        if (const std::optional<QString> part = pecd::variantPart(unit, key)) parts.append(*part);
      }
      // Filled by position: condition, imei, product name, serial, variant. Most are optional
      // texts, so exchanging imei and serial would compile and mislabel units.
      records.append(GrnSerialUnitRecord{wireText(unit, "condition_grade"), wireText(unit, "imei"), productName,
                                         wireText(unit, "serial_no"),
                                         parts.isEmpty() ? std::nullopt
                                                         : std::optional<QString>(parts.join(QStringLiteral(" / ")))});
    }
  }
  return records;
}

QCoro::Task<PurchasingResult<GrnEditModel>> PurchasingEditClient::fetchGrnEditModel(QString grnId) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(grnId, QStringLiteral("goods receipt id"));
  if (segment.isErr()) co_return Err(mapPurchasingError(segment.error()));
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/goods-receipts/") + segment.value());
  if (answer.isErr()) co_return Err(mapPurchasingError(answer.error()));
  // The parser must run inside the try, or its exception would leave through the task instead of
  // becoming an Err. The handler may co_return but could not co_await.
  try {
    co_return Ok(parseGrnEditModel(answer.value()));
  } catch (const WireFieldTypeError &bad) {
    co_return Err(pecd::unreadable(bad));
  }
}

QCoro::Task<PurchasingResult<QList<GrnSerialUnitRecord>>> PurchasingEditClient::fetchGrnSerialUnits(QString grnId) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(grnId, QStringLiteral("goods receipt id"));
  if (segment.isErr()) co_return Err(mapPurchasingError(segment.error()));
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/goods-receipts/") + segment.value());
  if (answer.isErr()) co_return Err(mapPurchasingError(answer.error()));
  try {
    co_return Ok(parseSerialUnits(answer.value()));
  } catch (const WireFieldTypeError &bad) {
    co_return Err(pecd::unreadable(bad));
  }
}

QCoro::Task<PurchasingResult<std::monostate>> PurchasingEditClient::editGoodsReceipt(QString grnId, Json body) {
  // Not a coroutine itself: it returns patchVoid's task, which owns the moved id and body, so
  // nothing here has to outlive the call.
  return patchVoid("goods-receipts", std::move(grnId), std::move(body));
}

QCoro::Task<PurchasingResult<std::monostate>> PurchasingEditClient::editPurchaseOrder(QString poId, Json body) {
  return patchVoid("purchase-orders", std::move(poId), std::move(body));
}

QCoro::Task<PurchasingResult<std::monostate>> PurchasingEditClient::patchVoid(const char *collection, QString id,
                                                                             Json body) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, QStringLiteral("id"));
  if (segment.isErr()) co_return Err(mapPurchasingError(segment.error()));
  ApiRequest request;
  request.method = QByteArrayLiteral("PATCH");
  request.path = QStringLiteral("/api/%1/").arg(QLatin1String(collection)) + segment.value();
  request.headers.add("Content-Type", "application/json");
  request.body = dumpJsonBytes(body);
  const HttpResult result = co_await api_->sendBooking(std::move(request), IntentKey::fresh());
  if (result.isOk()) {
    // Asked before the status, so a refusal found in the body is an error whatever the status. By
    // the purchasing rules an unlisted code with 409 becomes validation, and the same code with
    // 503 transient.
    if (const std::optional<Json> refusal = rawRefusalBody(result.value())) {
      co_return Err(purchasingErrorFromBody(*refusal, result.value().status));
    }
    if (isSuccessStatus(result.value().status)) co_return Ok(std::monostate());
  }
  // Reached by a failed exchange and by a status outside success without a refusal body, so a bare
  // 404 ends as transient, not notFound.
  co_return Err(PurchasingError(PurchasingErrorKind::transient, QStringLiteral("Request failed: ") + rawFailureText(result)));
}

const Provider<std::shared_ptr<PurchasingEditClient>> purchasingEditClientProvider{
    QStringLiteral("purchasingEditClientProvider"), [](Ref &ref) -> std::shared_ptr<PurchasingEditClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // The client's methods use api_ without a null check, so no client is built around a null
      // one.
      if (!api) return nullptr;
      return std::make_shared<PurchasingEditClient>(std::move(api));
    }};

}  // namespace tavro
