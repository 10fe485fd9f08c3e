/*
 * Turns batch records of three kinds (the server's JSON, the device's SQL rows and the demo
 * records) into inventory::Batch values ordered by expiry. loadBatches chooses the source from the
 * watched API client and from how the request failed. Server and demo records both pass through
 * Batch::fromJson, device rows through batchFromDeviceRow. The two paths meet in parseExpiryText,
 * so one expiry text gives the same instant whichever source held it.
 */
#include "tavrolinde_mobile/src/state/batches_list.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/net/batches_client.h"
#include "tavrolinde_mobile/src/net/offline_fallback.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/expiry_rules.h"

#include <QRegularExpression>
#include <QTime>

#include <algorithm>

namespace tavro {

namespace batches_list_detail {

// A bare calendar date names a Dhaka day: its instant is that day's Dhaka midnight.
QDateTime dhakaMidnightOf(QDate day) {
  // Built as UTC midnight and then moved back by the offset: Dhaka is six hours ahead, so
  // 2025-03-10 becomes 2025-03-09T18:00Z.
  return QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(-kDhakaOffsetSeconds);
}

// A valid instant rather than a null QDateTime, so such a batch still compares in sortByExpiry and
// lands ahead of every later date.
QDateTime unreadableExpiry() { return dhakaMidnightOf(QDate(1970, 1, 1)); }

QDateTime parseExpiryText(const QString &text) {
  // Anchored, so a date followed by a time does not match and keeps its own instant through
  // parseDateTimeText.
  static const QRegularExpression bareDate(QRegularExpression::anchoredPattern(QStringLiteral("\\d{4}-\\d{2}-\\d{2}")));
  if (bareDate.match(text).hasMatch()) {
    const QDate day = QDate::fromString(text, Qt::ISODate);
    // The pattern checks only the shape: 2025-02-30 matches it but is no real day, and ends as the
    // unreadable date.
    return day.isValid() ? dhakaMidnightOf(day) : unreadableExpiry();
  }
  const std::optional<QDateTime> instant = parseDateTimeText(text);
  return instant ? *instant : unreadableExpiry();
}

// Sorts in place; stable, so batches with the same expiry keep the order they came in.
void sortByExpiry(QList<inventory::Batch> &batches) {
  std::stable_sort(batches.begin(), batches.end(), [](const inventory::Batch &a, const inventory::Batch &b) {
    return a.expiryDate < b.expiryDate;
  });
}

// The list's one page: the products tab's expiry and recall filters and the batch pickers read these, the
// soonest expiries first; the Batches tab reads its own pages (batches_pages.h) and never this whole list.
constexpr int kBatchListLimit = 200;

QString textColumn(const SqlValue &value) { return value.isNull() ? QString() : value.asText(); }

// Both providers are watched before the first co_await, so a change of either is noticed even
// while the request is under way.
QCoro::Task<BatchesSnapshot> loadBatches(Ref ref) {
  const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
  const Clock *clock = ref.watch(clockProvider);
  if (!api) co_return demoBatchesSnapshot(clock->nowMicros());
  ApiCallOptions options;
  options.query.append({QStringLiteral("limit"), QString::number(kBatchListLimit)});
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/batches"), std::move(options));
  if (!answer.isOk()) {
    if (!isOfflineError(answer.error())) throw ApiErrorException(answer.error());
    // Offline: the shop's own batches, even none; a database that cannot be opened fails the list rather
    // than showing made-up batches as the shop's.
    const std::shared_ptr<AppDatabase> database = co_await readFuture(ref, appDatabaseProvider);
    co_return cachedBatchesSnapshot(database->connection(), kBatchListLimit);
  }
  BatchesSnapshot snapshot;
  try {
    if (const Json *items = asArray(answer.value(), "items")) {
      for (const Json &item : *items) {
        if (item.is_object()) snapshot.batches.append(inventory::Batch::fromJson(item));
      }
    }
  } catch (const WireFieldTypeError &bad) {
    // One field of the wrong kind fails the whole list, where an entry that is no object is merely
    // skipped.
    throw ApiErrorException(unexpectedAnswerError(bad));
  }
  // The request names no order, so the answer is sorted here; the device's rows come already
  // ordered by their query.
  sortByExpiry(snapshot.batches);
  co_return snapshot;
}

}  // namespace batches_list_detail

namespace bld = batches_list_detail;

namespace inventory {

bool Batch::isExpired(const QDateTime &now) const { return isExpiredExpiryDate(expiryDate, now); }

qint64 Batch::daysToExpiry(const QDateTime &now) const { return daysUntilExpiryDay(expiryDate, now); }

// Day 0 to day 30 count, day 31 does not. deviceBatchExpiryCounts applies the same window in SQL,
// ending before today plus 31 days, so the two must change together.
bool Batch::isExpiringSoon(const QDateTime &now) const { return !isExpired(now) && daysToExpiry(now) <= 30; }

QDateTime Batch::parseExpiry(const Json *value) {
  if (value && value->is_number()) {
    const std::optional<qint64> seconds = readWholeNumber(*value);
    // A number that cannot be read as whole seconds gets the unreadable date instead of an error.
    return seconds ? QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC) : bld::unreadableExpiry();
  }
  if (value && value->is_string()) return bld::parseExpiryText(*readString(*value));
  return bld::unreadableExpiry();
}

Batch Batch::fromJson(const Json &object) {
  Batch batch;
  batch.id = wireText(object, "id").value_or(QString());
  batch.productId = wireText(object, "product_id").value_or(QString());
  batch.batchNo = wireText(object, "batch_no").value_or(QString());
  batch.expiryDate = parseExpiry(findField(object, "expiry_date"));
  std::optional<qint64> quantity;
  // The first key present wins, and a zero counts as present: stock_qty 0 with qty_on_hand 12
  // gives 0. The loop goes on after a hit so that the later keys are still checked for their kind.
  for (const char *key : {"stock_qty", "qty_on_hand", "quantity_on_hand"}) {
    const std::optional<qint64> value = wireWholeNumber(object, key);
    if (!quantity) quantity = value;
  }
  batch.stockQty = quantity.value_or(0);
  const std::optional<qint64> cost = wireWholeNumber(object, "cost_minor");
  const std::optional<qint64> costPaisa = wireWholeNumber(object, "cost_paisa");
  batch.costMinor = cost ? *cost : costPaisa.value_or(0);
  batch.isRecalled = batchFlag(findField(object, "is_recalled"));
  batch.isSample = batchFlag(findField(object, "is_sample"));
  // Either key is enough to set the flag.
  batch.isColdChain =
      batchFlag(findField(object, "is_cold_chain_broken")) || batchFlag(findField(object, "is_cold_chain"));
  batch.brandName = wireText(object, "brand_name").value_or(QString());
  batch.genericName = wireText(object, "generic_name").value_or(QString());
  batch.weighedUnit = weighedUnitFor(wireText(object, "sold_by"), wireText(object, "weight_uom"));
  // The value is dropped: the call is there for its check, which throws when the field holds
  // something other than text.
  wireText(object, "manufacturer");
  return batch;
}

}  // namespace inventory

QList<inventory::Batch> batchesForProductIn(const QList<inventory::Batch> &batches, const QString &productId) {
  QList<inventory::Batch> mine;
  for (const inventory::Batch &batch : batches) {
    if (batch.productId == productId) mine.append(batch);
  }
  bld::sortByExpiry(mine);
  return mine;
}

// Columns are read by position, so every query feeding this must keep the order; further columns
// may only follow the last. Position 10, the manufacturer, is not read, and costMinor stays 0
// because no cost is selected.
inventory::Batch batchFromDeviceRow(const SqlRow &row) {
  inventory::Batch batch;
  batch.id = row.at(0).asText();
  batch.productId = row.at(1).asText();
  batch.batchNo = bld::textColumn(row.at(2));
  batch.expiryDate = bld::parseExpiryText(bld::textColumn(row.at(3)));
  batch.stockQty = row.at(4).isNull() ? 0 : row.at(4).asInt();
  batch.isRecalled = !row.at(5).isNull() && row.at(5).asInt() != 0;
  batch.isSample = !row.at(6).isNull() && row.at(6).asInt() != 0;
  batch.isColdChain = !row.at(7).isNull() && row.at(7).asInt() != 0;
  batch.brandName = bld::textColumn(row.at(8));
  batch.genericName = bld::textColumn(row.at(9));
  batch.weighedUnit = weighedUnitFor(row.at(11).asOptionalText(), row.at(12).asOptionalText());
  return batch;
}

// The inner join leaves out a batch whose product is not on the device. The order is that of the
// stored text, with null expiries first, which agrees with the 1970 date they are given when read.
BatchesSnapshot cachedBatchesSnapshot(SqliteDatabase &db, qint64 limit) {
  const QList<SqlRow> rows = db.query(
      QStringLiteral("SELECT b.id, b.product_id, b.batch_no, b.expiry_date, b.stock_qty, b.is_recalled, b.is_sample,"
                     " b.is_cold_chain, p.name AS brand_name, p.generic_name, p.manufacturer, p.sold_by, p.weight_uom"
                     " FROM batches b JOIN products p ON p.id = b.product_id"
                     " WHERE p.status <> 'archived' ORDER BY b.expiry_date ASC LIMIT ?"),
      limit);
  BatchesSnapshot snapshot;
  snapshot.batches.reserve(rows.size());
  for (const SqlRow &row : rows) snapshot.batches.append(batchFromDeviceRow(row));
  return snapshot;
}

BatchesSnapshot demoBatchesSnapshot(qint64 nowMicros) {
  BatchesSnapshot snapshot;
  for (const inventory::Product &product : inventory::demoProducts()) {
    if (product.id.isEmpty()) continue;
    // Each record is taken by value, so the product's name can be written into it as the brand
    // before parsing; a product without a name leaves the record's own.
    for (Json record : mockBatchesFor(product.id, nowMicros)) {
      if (!product.name.isEmpty()) record["brand_name"] = utf8FromQString(product.name);
      snapshot.batches.append(inventory::Batch::fromJson(record));
    }
  }
  // The records were gathered product by product, so the merged list needs its own sort.
  bld::sortByExpiry(snapshot.batches);
  return snapshot;
}

const FutureProvider<BatchesSnapshot> batchesListProvider{QStringLiteral("batchesListProvider"), bld::loadBatches,
                                                          Lifetime::autoDispose};

}  // namespace tavro
