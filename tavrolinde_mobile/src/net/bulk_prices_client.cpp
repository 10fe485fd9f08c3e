/*
 * Loads the bulk price grid page by page, holds staged edits and sends them in one request. An
 * edit is staged in BulkPriceEditMap, turned into a JSON row by BulkPriceEdit::toWire and sent by
 * BulkPricesClient::saveEdits. Answers go through the fromJson functions, which may throw
 * WireFieldTypeError; the two client methods catch it, so their callers get a mistyped field as a
 * server error in the result.
 */
#include "tavrolinde_mobile/src/net/bulk_prices_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace {

// A JSON number truncated; anything else (a numeric text included) is absent.
std::optional<qint64> bulkPriceInt(const Json &item, std::string_view key) { return readWholeNumber(item, key); }

}  // namespace

BulkPriceRow BulkPriceRow::fromJson(const Json &item) {
  BulkPriceRow row;
  row.id = wireText(item, "id").value_or(QString());
  row.sku = wireText(item, "sku").value_or(QString());
  row.name = wireText(item, "name").value_or(QString());
  row.brand = wireText(item, "brand");
  row.category = wireText(item, "category");
  row.sellablePackFactor = bulkPriceInt(item, "sellable_pack_factor").value_or(1);
  row.baseUom = wireText(item, "base_uom");
  row.soldBy = wireText(item, "sold_by").value_or(QStringLiteral("each"));
  row.weightUom = wireText(item, "weight_uom");
  // No default here: an absent price stays none, which a reader can tell from a price of 0.
  row.unitPriceMinor = bulkPriceInt(item, "unit_price_minor");
  row.compareAtPriceMinor = bulkPriceInt(item, "compare_at_price_minor");
  const Json *listed = findField(item, "listed");
  // Counts as listed for true, 1 or 1.0; the number 2, the text "true" and a missing field all
  // give false.
  row.listed = listed && ((listed->is_boolean() && listed->get<bool>()) ||
                          (listed->is_number() && readReal(*listed) == 1.0));
  row.status = wireText(item, "status").value_or(QStringLiteral("active"));
  row.warrantyDays = bulkPriceInt(item, "warranty_days");
  row.stockOnHand = bulkPriceInt(item, "stock_on_hand").value_or(0);
  row.avgUnitCostMinor = bulkPriceInt(item, "avg_unit_cost_minor");
  row.marginBps = bulkPriceInt(item, "margin_bps");
  (void)wireText(item, "price_field");  // read for its kind only
  return row;
}

BulkPricePage BulkPricePage::fromJson(const Json &data) {
  BulkPricePage page;
  if (const Json *items = asArray(data, "items")) {
    for (const Json &item : *items) {
      // An entry that is not an object is skipped, but an object with a mistyped text field throws
      // and takes the whole page with it.
      if (item.is_object()) page.rows.append(BulkPriceRow::fromJson(item));
    }
  }
  if (const Json *columns = asArray(data, "columns")) {
    for (const Json &column : *columns) {
      if (std::optional<QString> key = readString(column)) page.columns.append(*key);
    }
  }
  // Comparing with true makes a missing flag false, so the page claims cost access only when the
  // server says so.
  page.canViewCost = readBool(data, "can_view_cost") == true;
  page.hasMore = readBool(data, "has_more") == true;
  page.nextCursor = wireText(data, "next_cursor");
  return page;
}

bool BulkPriceEdit::isEmpty() const {
  // The optionals are tested for presence, so a staged `listed` of false or a price of 0 is a
  // change. A new field must be added both here and in toWire: left out here, an edit holding only
  // that field would be skipped by saveEdits.
  return !unitPriceMinor && !compareAtPriceMinor && !clearCompareAt && !brand && !clearBrand && !category &&
         !clearCategory && !warrantyDays && !clearWarranty && !listed && !status;
}

Json BulkPriceEdit::toWire(const QString &productId) const {
  Json row = Json::object();
  row["product_id"] = utf8FromQString(productId);
  if (unitPriceMinor) row["unit_price_minor"] = *unitPriceMinor;
  // Writes one of three outcomes: null when the clear flag is set, the value when one is staged,
  // no key at all otherwise. With clearBrand set and brand "X", the row gets "brand": null.
  const auto clearable = [&row](const char *key, bool clear, const auto &value) {
    if (clear) {
      row[key] = nullptr;
    } else if (value) {
      // The choice is made at compile time because the lambda serves both texts, which need
      // converting to UTF-8, and whole numbers, which are stored directly.
      if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, QString>) {
        row[key] = utf8FromQString(*value);
      } else {
        row[key] = *value;
      }
    }
  };
  clearable("compare_at_price_minor", clearCompareAt, compareAtPriceMinor);
  clearable("brand", clearBrand, brand);
  clearable("category", clearCategory, category);
  clearable("warranty_days", clearWarranty, warrantyDays);
  if (listed) row["listed"] = *listed;
  if (status) row["status"] = utf8FromQString(*status);
  return row;
}

void BulkPriceEditMap::set(const QString &productId, BulkPriceEdit edit) {
  if (const auto at = index_.constFind(productId); at != index_.cend()) {
    entries_[*at].second = std::move(edit);
    return;
  }
  // The size before the append is the position the new entry will get, so these two lines must
  // keep their order.
  index_.insert(productId, entries_.size());
  entries_.append({productId, std::move(edit)});
}

void BulkPriceEditMap::remove(const QString &productId) {
  if (!index_.contains(productId)) return;
  entries_.removeIf([&productId](const QPair<QString, BulkPriceEdit> &entry) { return entry.first == productId; });
  // Removal shifts later entries down: taking A out of A, B, C moves B from 1 to 0, and the old
  // index would point B at C's edit.
  reindex();
}

void BulkPriceEditMap::removeWhere(const std::function<bool(const QString &, const BulkPriceEdit &)> &drop) {
  // `drop` runs while the list is being compacted, so it must not call back into this map.
  const auto dropped = entries_.removeIf(
      [&drop](const QPair<QString, BulkPriceEdit> &entry) { return drop(entry.first, entry.second); });
  if (dropped > 0) reindex();
}

const BulkPriceEdit *BulkPriceEditMap::find(const QString &productId) const {
  const auto at = index_.constFind(productId);
  // The pointer leads into entries_ and holds only until the map is next changed.
  return at == index_.cend() ? nullptr : &entries_[*at].second;
}

// Restores the invariant that index_ maps each product id to its position in entries_.
void BulkPriceEditMap::reindex() {
  index_.clear();
  for (qsizetype i = 0; i < entries_.size(); ++i) index_.insert(entries_[i].first, i);
}

BulkPriceSaveResult BulkPriceSaveResult::fromJson(const Json &data) {
  BulkPriceSaveResult result;
  if (const Json *results = asArray(data, "results")) {
    for (const Json &item : *results) {
      if (!item.is_object()) continue;
      BulkPriceOutcome outcome;
      outcome.productId = wireText(item, "product_id").value_or(QString());
      // An outcome without a true "ok" counts as not saved.
      outcome.ok = readBool(item, "ok") == true;
      outcome.error = wireText(item, "error");
      outcome.message = wireText(item, "message");
      result.outcomes.append(std::move(outcome));
    }
  }
  result.applied = wireWholeNumber(data, "applied").value_or(0);
  result.failed = wireWholeNumber(data, "failed").value_or(0);
  result.rowsWritten = wireWholeNumber(data, "rows_written").value_or(0);
  // "unchanged" is only checked; its value is not kept in the result.
  checkWireNumber(data, "unchanged");
  return result;
}

QString BulkPriceError::typeName() const {
  switch (kind_) {
    case BulkPriceErrorKind::validation: return QStringLiteral("BulkPriceValidationError");
    case BulkPriceErrorKind::server: return QStringLiteral("BulkPriceServerError");
    case BulkPriceErrorKind::unauthorized: return QStringLiteral("BulkPriceUnauthorizedError");
    case BulkPriceErrorKind::network: return QStringLiteral("BulkPriceNetworkError");
    case BulkPriceErrorKind::missingWorkspace: return QStringLiteral("BulkPriceMissingWorkspaceError");
  }
  return QStringLiteral("BulkPriceError");
}

BulkPriceError mapAuthErrorToBulkPrice(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation:
      // Only validation errors keep code and details, which needsManagerPin() and the reading of
      // "pin_reason" depend on. A refusal without a code gets "unknown".
      return BulkPriceError(BulkPriceErrorKind::validation, error.message(),
                            error.code().value_or(QStringLiteral("unknown")), error.details());
    case AuthApiErrorKind::server: return BulkPriceError(BulkPriceErrorKind::server, error.message());
    case AuthApiErrorKind::unauthorized: return BulkPriceError(BulkPriceErrorKind::unauthorized, error.message());
    default: return BulkPriceError(BulkPriceErrorKind::network, error.message());
  }
}

QCoro::Task<BulkPriceResult<BulkPricePage>> BulkPricesClient::fetchPage(QString search, std::optional<QString> cursor) {
  ApiCallOptions options;
  options.query.append({QStringLiteral("limit"), QString::number(kPageSize)});
  if (const QString q = trimText(search); !q.isEmpty()) options.query.append({QStringLiteral("q"), q});
  if (cursor && !cursor->isEmpty()) options.query.append({QStringLiteral("cursor"), *cursor});
  // The local copy keeps the ApiClient alive through the wait, even if this object is destroyed
  // meanwhile.
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/products/bulk-prices"), std::move(options));
  if (answer.isErr()) co_return Err(mapAuthErrorToBulkPrice(answer.error()));
  try {
    co_return Ok(BulkPricePage::fromJson(answer.value()));
  } catch (const WireFieldTypeError &bad) {
    co_return Err(BulkPriceError(BulkPriceErrorKind::server, unexpectedAnswerText(bad)));
  }
}

QCoro::Task<BulkPriceResult<BulkPriceSaveResult>> BulkPricesClient::saveEdits(BulkPriceEditMap edits,
                                                                              QString managerPinHash,
                                                                              QString managerUserId) {
  Json rows = Json::array();
  for (const auto &[productId, edit] : edits.entries()) {
    // Empty edits are passed over before the count, so they use up none of the 500 places.
    if (edit.isEmpty()) continue;
    rows.push_back(edit.toWire(productId));
    // With 620 non-empty edits the first 500 go out; the caller has to send the other 120 in a
    // later call.
    if (rows.size() >= size_t(kMaxRowsPerSave)) break;
  }
  // This test must come before `rows` is moved into the body.
  if (rows.empty()) co_return Ok(BulkPriceSaveResult{});
  Json body = Json::object();
  body["rows"] = std::move(rows);
  body["manager_pin_hash"] = utf8FromQString(managerPinHash);
  body["manager_user_id"] = utf8FromQString(managerUserId);
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->patchBooking(QStringLiteral("/api/products/bulk-prices"),
                                                      std::move(body), IntentKey::fresh());
  if (answer.isErr()) co_return Err(mapAuthErrorToBulkPrice(answer.error()));
  try {
    co_return Ok(BulkPriceSaveResult::fromJson(answer.value()));
  } catch (const WireFieldTypeError &bad) {
    // The server had already answered without an error, so this failure does not mean that no
    // price was written.
    co_return Err(BulkPriceError(BulkPriceErrorKind::server, unexpectedAnswerText(bad)));
  }
}

const Provider<std::shared_ptr<BulkPricesClient>> bulkPricesClientProvider{
    QStringLiteral("bulkPricesClientProvider"), [](Ref &ref) -> std::shared_ptr<BulkPricesClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<BulkPricesClient>(std::move(api));
    }};

}  // namespace tavro
