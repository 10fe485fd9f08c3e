// The serialized-unit operations of the products client.
#include "tavrolinde_mobile/src/net/products_client.h"

#include "tavrolinde_mobile/src/net/products_client_detail.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

namespace tavro {

namespace products_units_detail {

// For fields that must appear in the body even without a value: none becomes null, not a missing
// key.
Json optionalText(const std::optional<QString> &text) {
  return text ? Json(utf8FromQString(*text)) : Json(nullptr);
}

// Writes a field with three states. For "color": not present adds no key, present without a value
// writes null, and present with "red" writes "red". Merging the first two would make an edit of
// one field clear the others, or make clearing impossible.
template <class T>
void putFieldValue(Json &body, const char *key, const FieldValue<T> &field) {
  if (!field.isPresent()) return;
  const std::optional<T> &value = field.value();
  if (!value) {
    body[key] = nullptr;
  } else if constexpr (std::is_same_v<T, QString>) {
    body[key] = utf8FromQString(*value);
  } else {
    body[key] = *value;
  }
}

// The unit's id from the answer when it names one, else the id asked for.
QString unitIdOf(const Json &body, const QString &asked) {
  // payloadOf lets the id stand under "data" or at the top of the body. An empty id counts as
  // none, so callers get the id they asked for and not a blank one.
  const QString id = readString(products_client_detail::payloadOf(body), "id").value_or(QString());
  return id.isEmpty() ? asked : id;
}

}  // namespace products_units_detail

Json SerializeUnitInput::toJson() const {
  Json body = Json::object();
  // Empty texts are left out like missing ones. A unit with neither number becomes {}.
  if (imei && !imei->isEmpty()) body["imei"] = utf8FromQString(*imei);
  if (serialNo && !serialNo->isEmpty()) body["serial_no"] = utf8FromQString(*serialNo);
  return body;
}

Json UpdateUnitInput::toJson() const {
  using products_units_detail::putFieldValue;
  Json body = Json::object();
  // Unlike the fields below, the price has just two states: set or left out. It cannot be cleared
  // with null.
  if (sellingPriceMinor) body["selling_price_minor"] = *sellingPriceMinor;
  putFieldValue(body, "condition_grade", conditionGrade);
  putFieldValue(body, "color", color);
  putFieldValue(body, "storage", storage);
  putFieldValue(body, "region", region);
  putFieldValue(body, "battery_health_pct", batteryHealthPct);
  putFieldValue(body, "warranty_days", warrantyDays);
  putFieldValue(body, "cosmetic_notes", cosmeticNotes);
  // An empty list is not the same as none: it is sent as [], while none leaves the key out.
  if (photosR2Keys) body["photos_r2_keys"] = products_client_detail::textArray(*photosR2Keys);
  return body;
}

QCoro::Task<ProductsResult<qint64>> ProductsClient::serializeUnits(QString productId, QList<SerializeUnitInput> units) {
  const WorkerPath path = WorkerPaths::segment(productId, QStringLiteral("product id"));
  if (path.isErr()) co_return Err(mapAuthErrorToProducts(path.error()));
  Json list = Json::array();
  // Every unit gets an entry, also one that came out as {}, so the array is as long as the list
  // passed in.
  for (const SerializeUnitInput &unit : units) list.push_back(unit.toJson());
  Json body = Json::object();
  body["units"] = std::move(list);
  const ApiResult answer =
      co_await api_->postKept(QStringLiteral("/api/products/") + path.value() + QStringLiteral("/serialize"),
                              body);
  if (answer.isErr()) co_return Err(mapAuthErrorToProducts(answer.error()));
  // The count is the server's and need not equal the number of units sent; it is 0 when the answer
  // has no readable one.
  co_return Ok(readWholeNumber(answer.value(), "converted_units").value_or(0));
}

QCoro::Task<ProductsResult<BulkSerializeResult>> ProductsClient::bulkSerialize() {
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/products/bulk-serialize"),
                                                   Json::object());
  if (answer.isErr()) co_return Err(mapAuthErrorToProducts(answer.error()));
  BulkSerializeResult result;
  if (const Json *serialized = asArray(answer.value(), "serialized")) {
    for (const Json &id : *serialized) {
      // The elements are plain texts, so each is read directly and not by a key. Anything that is
      // not text, or is empty, is passed over.
      const QString text = readString(id).value_or(QString());
      if (!text.isEmpty()) result.serialized.append(text);
    }
  }
  if (const Json *skipped = asArray(answer.value(), "skipped_with_stock")) {
    for (const Json &item : *skipped) {
      const QString id = readString(item, "id").value_or(QString());
      // Only the id is required. A skipped product without a name or a count is still reported,
      // with an empty name and 0 on hand.
      if (id.isEmpty()) continue;
      result.skippedWithStock.append(BulkSerializeSkipped{id, readString(item, "name").value_or(QString()),
                                                          readWholeNumber(item, "on_hand").value_or(0)});
    }
  }
  co_return Ok(std::move(result));
}

QCoro::Task<ProductsResult<QString>> ProductsClient::updateUnit(QString unitId, UpdateUnitInput input) {
  const WorkerPath path = WorkerPaths::productUnit(unitId);
  if (path.isErr()) co_return Err(mapAuthErrorToProducts(path.error()));
  ApiRequest request = products_client_detail::jsonRequest("PATCH", path.value(), input.toJson());
  // Sent without an intent key, unlike the removals below.
  const HttpResult result = co_await api_->send(std::move(request));
  const ProductsResult<Json> answer = products_client_detail::readRawAnswer(
      result, QStringLiteral("PATCH timed out: "), QStringLiteral("PATCH failed: "));
  if (answer.isErr()) co_return Err(answer.error());
  co_return Ok(products_units_detail::unitIdOf(answer.value(), unitId));
}

// The common body of deleteUnit and purgeUnit, which differ only in the path's suffix and the verb
// in error texts. `verb` is read after the wait, so the pointer must stay valid until the task
// ends; both callers pass string literals, which do.
QCoro::Task<ProductsResult<QString>> ProductsClient::removeUnit(QString unitId, const char *suffix, const char *verb,
                                                                QString managerPinHash, QString managerUserId,
                                                                std::optional<QString> reason) {
  const WorkerPath path = WorkerPaths::productUnit(unitId);
  if (path.isErr()) co_return Err(mapAuthErrorToProducts(path.error()));
  Json body = Json::object();
  body["manager_pin_hash"] = utf8FromQString(managerPinHash);
  body["manager_user_id"] = utf8FromQString(managerUserId);
  // The reason is always in the body, as null when none was given; bulkUnitAction leaves the key
  // out instead.
  body["reason"] = products_units_detail::optionalText(reason);
  ApiRequest request =
      products_client_detail::jsonRequest("DELETE", path.value() + QLatin1String(suffix), body);
  // A new key for each call, so two removals of one unit are two separate requests to the server.
  const HttpResult result = co_await api_->sendBooking(std::move(request), IntentKey::fresh());
  const QString name = QLatin1String(verb);
  // An error page without a JSON object is named by its status here: a purge answered by a 502
  // page gives "PURGE failed: HTTP 502".
  const ProductsResult<Json> answer = products_client_detail::readRawAnswer(
      result, name + QStringLiteral(" timed out: "), name + QStringLiteral(" failed: "));
  if (answer.isErr()) co_return Err(answer.error());
  co_return Ok(products_units_detail::unitIdOf(answer.value(), unitId));
}

QCoro::Task<ProductsResult<QString>> ProductsClient::deleteUnit(QString unitId, QString managerPinHash,
                                                                QString managerUserId, std::optional<QString> reason) {
  // Not a coroutine itself: it hands on removeUnit's task. removeUnit takes its texts by value, so
  // they live in that task and not in this call, which has returned before the request is
  // finished.
  return removeUnit(std::move(unitId), "", "DELETE", std::move(managerPinHash), std::move(managerUserId),
                    std::move(reason));
}

QCoro::Task<ProductsResult<QString>> ProductsClient::purgeUnit(QString unitId, QString managerPinHash,
                                                               QString managerUserId, std::optional<QString> reason) {
  // The suffix follows the checked unit path, so it is never part of what the id check sees.
  return removeUnit(std::move(unitId), "/purge", "PURGE", std::move(managerPinHash), std::move(managerUserId),
                    std::move(reason));
}

QCoro::Task<ProductsResult<qint64>> ProductsClient::bulkUnitAction(QString action, QStringList unitIds,
                                                                   std::optional<QString> managerPinHash,
                                                                   std::optional<QString> managerUserId,
                                                                   std::optional<QString> reason) {
  Json body = Json::object();
  body["ids"] = products_client_detail::textArray(unitIds);
  // The action goes out as given, with no check here against the known ones.
  body["action"] = utf8FromQString(action);
  // Each of the three attestation fields is added on its own, only when given; nothing here
  // demands them for an action that needs them.
  if (managerPinHash) body["manager_pin_hash"] = utf8FromQString(*managerPinHash);
  if (managerUserId) body["manager_user_id"] = utf8FromQString(*managerUserId);
  if (reason) body["reason"] = utf8FromQString(*reason);
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/product-units/bulk"), body);
  if (answer.isErr()) co_return Err(mapAuthErrorToProducts(answer.error()));
  co_return Ok(readWholeNumber(answer.value(), "affected").value_or(0));
}

}  // namespace tavro
