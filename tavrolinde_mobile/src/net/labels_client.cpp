/*
 * Carries label templates, barcode assignment and product search between the label screens and the
 * server. Each call tests for an API client first: without one the reads give empty lists and the
 * writes a missing-workspace error. Create and update meet in saveTemplate, which builds one body
 * for both and parses the returned template, while labelsErrorOf turns API failures into the
 * labels family. Pending intents are the only state kept between calls; they tie a repeated create
 * to the earlier attempt by its content.
 */
#include "tavrolinde_mobile/src/net/labels_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace {

LabelsError manageTemplatesSignIn() {
  return LabelsError(LabelsErrorKind::missingWorkspace, QStringLiteral("Sign in to manage templates."));
}

LabelsError labelsErrorOf(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation:
      // A validation error must carry a code because LabelsError::code() gives a value for this
      // kind whatever was stored; without the fallback, callers would get an empty text.
      return LabelsError(LabelsErrorKind::validation, error.message(), error.code().value_or(QStringLiteral("unknown")));
    case AuthApiErrorKind::server: return LabelsError(LabelsErrorKind::server, error.message());
    case AuthApiErrorKind::unauthorized: return LabelsError(LabelsErrorKind::unauthorized, error.message());
    case AuthApiErrorKind::timeout: return LabelsError(LabelsErrorKind::timeout, error.message());
    // Kinds without a case of their own are reported as network failures, including ones added to
    // the API client later.
    default: return LabelsError(LabelsErrorKind::network, error.message());
  }
}

// The value as text: a string as it is, a number by its JSON text; empty when absent or null.
QString labelValueText(const Json &object, std::string_view key) {
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return QString();
  // Strings are taken first because JSON text would put quotes around them. A barcode sent as the
  // number 8901234567890 and one sent as a string of the same digits thus give the same text.
  if (const std::optional<QString> text = readString(*value)) return *text;
  return dumpJson(*value);
}

ApiCallOptions labelsSingleAttempt(ApiQuery query = {}) {
  ApiCallOptions options;
  options.query = std::move(query);
  // Used for the reads, which a person can simply ask for again.
  options.retry = false;
  return options;
}

}  // namespace

QString LabelsError::typeName() const {
  switch (kind_) {
    case LabelsErrorKind::missingWorkspace: return QStringLiteral("LabelsMissingWorkspaceError");
    case LabelsErrorKind::validation: return QStringLiteral("LabelsValidationError");
    case LabelsErrorKind::server: return QStringLiteral("LabelsServerError");
    case LabelsErrorKind::unauthorized: return QStringLiteral("LabelsUnauthorizedError");
    case LabelsErrorKind::timeout: return QStringLiteral("LabelsTimeoutError");
    // The network case leaves the switch for the last return, so the function has a result on
    // every path. With no default, a compiler can warn about a new kind that lacks a name.
    case LabelsErrorKind::network: break;
  }
  return QStringLiteral("LabelsNetworkError");
}

std::optional<LabelProductRow> LabelProductRow::fromJson(const Json &object) {
  const std::optional<QString> id = readString(object, "id");
  if (!id) return std::nullopt;
  LabelProductRow row;
  row.id = *id;
  const Json *brand = findField(object, "brand_name");
  // Only an absent or null brand falls back to "name". Either may come as a number and is then
  // shown as text.
  row.name = brand && !brand->is_null() ? labelValueText(object, "brand_name") : labelValueText(object, "name");
  row.nameBn = readString(object, "name_bn");
  row.sku = readString(object, "sku");
  row.variantLabel = readString(object, "variant_label");
  // Prices that cannot be read become 0, so a 0 here does not prove that the server sent one. The
  // minimum unit price stays optional and keeps that difference.
  row.pricePaisa = readWholeNumber(object, "price_paisa").value_or(0);
  row.mrpPaisa = readWholeNumber(object, "mrp_paisa").value_or(0);
  row.unitPriceMinMinor = readWholeNumber(object, "unit_price_min_minor");
  row.inventoryMode = readString(object, "inventory_mode");
  row.genericName = readString(object, "generic_name");
  row.strength = readString(object, "strength");
  return row;
}

// For a new template the bytes of this body also identify the save in the pending intents. The
// same label must therefore always give the same body; a time or random value added here would
// make each repeat look like a new template.
Json labelTemplateBody(const LabelTemplate &label) {
  Json body = Json::object();
  body["name"] = utf8FromQString(label.name);
  body["media_kind"] = utf8FromQString(labelMediaWireName(label.media));
  body["width_mm"] = label.widthMm;
  body["height_mm"] = label.heightMm;
  // An unset sheet size is left out of the body, not sent as null or 0.
  if (label.sheetCols) body["sheet_cols"] = *label.sheetCols;
  if (label.sheetRows) body["sheet_rows"] = *label.sheetRows;
  body["gap_mm"] = label.gapMm;
  body["symbology"] = utf8FromQString(labelSymbologyWireName(label.symbology));
  body["fields"] = label.fields.toJson();
  if (label.catalogSource) body["catalog_source"] = utf8FromQString(*label.catalogSource);
  body["is_default"] = label.isDefault;
  return body;
}

QCoro::Task<Result<QList<LabelTemplate>, LabelsError>> LabelsClient::fetchTemplates() {
  QList<LabelTemplate> templates;
  // Having no workspace is an empty list here and not an error, unlike in the writes.
  if (!api_) co_return Ok(std::move(templates));
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/labels/templates"), labelsSingleAttempt());
  if (answer.isErr()) co_return Err(labelsErrorOf(answer.error()));
  const Json *list = asArray(answer.value(), "templates");
  if (!list) co_return Ok(std::move(templates));
  try {
    for (const Json &item : *list) {
      // Entries that are not objects are skipped, whereas an object with a field of the wrong type
      // throws and ends the whole list.
      if (item.is_object()) templates.append(LabelTemplate::fromJson(item));
    }
  } catch (const WireFieldTypeError &bad) {
    // A template that cannot be read fails the list: printing with whichever others were left would pick a
    // default the shop never chose.
    co_return Err(LabelsError(LabelsErrorKind::server, QStringLiteral("Unexpected answer: ") + QString::fromUtf8(bad.what())));
  }
  co_return Ok(std::move(templates));
}

// Any method other than PATCH is sent as a create. The path must be complete, with its id already
// checked, since it is used as given.
QCoro::Task<Result<LabelTemplate, LabelsError>> LabelsClient::saveTemplate(QByteArray method, QString path,
                                                                          LabelTemplate label) {
  const std::shared_ptr<ApiClient> api = api_;
  // Copied like the API client, so that the intent can still be settled if this object is
  // destroyed while the request is pending.
  const std::shared_ptr<PendingIntents> intents = intents_;
  const Json body = labelTemplateBody(label);
  // A placeholder that both branches overwrite; it is never returned.
  ApiResult answer = Err(AuthApiError::network(QString()));
  if (method == "PATCH") {
    // Sets the template to these values: sent again, it changes nothing more.
    answer = co_await api->patchJson(path, body);
  } else {
    // A new template saved again as it was after every attempt was lost is the same template.
    const QByteArray content = dumpJsonBytes(body);
    // The key is looked up by the exact bytes of the body, and settle must get those same bytes to
    // find the same intent. Changing one field before saving again makes it a different intent.
    answer = co_await api->postBooking(path, body, intents->keyFor(content));
    // Settled before the error check, so that refusals and lost answers reach the intents too and
    // not just successes.
    intents->settle(content, PendingIntents::answered(answer));
  }
  if (answer.isErr()) co_return Err(labelsErrorOf(answer.error()));
  const Json *saved = asObject(answer.value(), "template");
  try {
    // Thrown so that a missing template and one with a bad field end in the same error. By then
    // the request itself has succeeded, so this error does not mean that nothing was saved.
    if (!saved) throw WireFieldTypeError("\"template\" is not an object");
    co_return Ok(LabelTemplate::fromJson(*saved));
  } catch (const WireFieldTypeError &bad) {
    co_return Err(LabelsError(LabelsErrorKind::server, QStringLiteral("Unexpected answer: ") + QString::fromUtf8(bad.what())));
  }
}

QCoro::Task<Result<LabelTemplate, LabelsError>> LabelsClient::createTemplate(LabelTemplate label) {
  if (!api_) co_return Err(manageTemplatesSignIn());
  co_return co_await saveTemplate(QByteArrayLiteral("POST"), QStringLiteral("/api/labels/templates"), std::move(label));
}

QCoro::Task<Result<LabelTemplate, LabelsError>> LabelsClient::updateTemplate(QString templateId, LabelTemplate label) {
  if (!api_) co_return Err(manageTemplatesSignIn());
  // The id becomes one segment of the path. An id that is refused gives its error here and nothing
  // is sent.
  const WorkerPath id = WorkerPaths::segment(templateId, QStringLiteral("template id"));
  if (id.isErr()) co_return Err(labelsErrorOf(id.error()));
  co_return co_await saveTemplate(QByteArrayLiteral("PATCH"), QStringLiteral("/api/labels/templates/") + id.value(),
                                  std::move(label));
}

QCoro::Task<Result<void, LabelsError>> LabelsClient::deleteTemplate(QString templateId) {
  if (!api_) co_return Err(manageTemplatesSignIn());
  const WorkerPath id = WorkerPaths::segment(templateId, QStringLiteral("template id"));
  if (id.isErr()) co_return Err(labelsErrorOf(id.error()));
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->deleteJson(QStringLiteral("/api/labels/templates/") + id.value());
  if (answer.isErr()) co_return Err(labelsErrorOf(answer.error()));
  co_return Ok();
}

QCoro::Task<Result<QHash<QString, AssignedCode>, LabelsError>> LabelsClient::assignBarcodes(QStringList productIds) {
  if (!api_) co_return Err(LabelsError(LabelsErrorKind::missingWorkspace, QStringLiteral("Sign in to print labels.")));
  Json ids = Json::array();
  // Ids go out in the caller's order with duplicates kept, and an empty list is still sent.
  for (const QString &id : productIds) ids.push_back(utf8FromQString(id));
  Json body = Json::object();
  body["product_ids"] = std::move(ids);
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->postKept(QStringLiteral("/api/labels/assign-barcodes"),
                                                  std::move(body));
  if (answer.isErr()) co_return Err(labelsErrorOf(answer.error()));
  QHash<QString, AssignedCode> codes;
  // Success does not promise a code for every product asked for: an answer without "results" gives
  // an empty map, and entries without a text "product_id" are skipped. Callers must expect a
  // missing key.
  if (const Json *results = asArray(answer.value(), "results")) {
    for (const Json &item : *results) {
      const std::optional<QString> productId = item.is_object() ? readString(item, "product_id") : std::nullopt;
      if (!productId) continue;
      // The codes may be empty texts, when the server sent null or left them out. Only a JSON true
      // counts as generated.
      codes.insert(*productId, AssignedCode{labelValueText(item, "barcode"), labelValueText(item, "label_code"),
                                            readBool(item, "generated") == true});
    }
  }
  co_return Ok(std::move(codes));
}

QCoro::Task<QList<LabelProductRow>> LabelsClient::searchProducts(QString text) {
  QList<LabelProductRow> rows;
  const QString query = trimText(text);
  // A blank search would otherwise go out with an empty "q". The text is sent trimmed, so " rice "
  // asks for "rice".
  if (query.isEmpty() || !api_) co_return rows;
  const std::shared_ptr<ApiClient> api = api_;
  const ApiQuery params = {{QStringLiteral("q"), query}, {QStringLiteral("limit"), QStringLiteral("25")}};
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/products"), labelsSingleAttempt(params));
  // A failure looks the same as no match, since the return type has no room for an error.
  if (answer.isErr()) co_return rows;
  if (const Json *items = asArray(answer.value(), "items")) {
    for (const Json &item : *items) {
      if (!item.is_object()) continue;
      // Rows without a text id are dropped, so fewer rows may come back than the server sent.
      if (std::optional<LabelProductRow> row = LabelProductRow::fromJson(item)) rows.append(std::move(*row));
    }
  }
  co_return rows;
}

// A null API client is passed on, since the client handles it itself. Each client built here
// starts with pending intents of its own, so none carry over when the API client changes.
const Provider<std::shared_ptr<LabelsClient>> labelsClientProvider{
    QStringLiteral("labelsClientProvider"),
    [](Ref &ref) { return std::make_shared<LabelsClient>(ref.watch(apiClientProvider)); }};

}  // namespace tavro
