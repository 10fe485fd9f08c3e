// The stock batches the inventory's batches tab and the product pages show: read from the server, from the
// device's own batches while the server cannot be reached, and the demo batches when no workspace is
// active. A refusal or a server failure is the provider's error (never an empty list that would look like
// a shop without batches), and a signed-in shop never sees demo batches as its own.
//
// The inventory's Batch is a record of its own; the counter's Batch is another and the two are never
// converted into each other.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

class SqliteDatabase;
class SqlRow;

namespace inventory {

struct Batch {
  QString id;
  QString productId;
  QString batchNo;
  QDateTime expiryDate;
  qint64 stockQty = 0;
  qint64 costMinor = 0;
  bool isRecalled = false;
  bool isSample = false;
  bool isColdChain = false;  // the cold chain is flagged as broken
  QString brandName;
  QString genericName;
  // "kg", "g", "L" or "ml" for a product sold by weight or volume, whose stock is thousandths of the
  // kilogram or litre; none for one counted in whole units.
  std::optional<QString> weighedUnit;

  // Expired from the end of the expiry's Dhaka day; the no-expiry date never expires.
  bool isExpired(const QDateTime &now) const;
  // Whole Dhaka days from today to the expiry's day (negative when past).
  qint64 daysToExpiry(const QDateTime &now) const;
  // Not expired and at most 30 days to go.
  bool isExpiringSoon(const QDateTime &now) const;

  // One object of the server's list or of the demo records. Throws WireFieldTypeError for a text or
  // number field holding another kind of value.
  static Batch fromJson(const Json &object);
  // Whole seconds since 1970 (UTC) for a number; an ISO date or date-time text (a bare date is its Dhaka
  // midnight); anything else the Dhaka midnight of 1970-01-01.
  static QDateTime parseExpiry(const Json *value);

  bool operator==(const Batch &) const = default;
};

}  // namespace inventory

struct BatchesSnapshot {
  QList<inventory::Batch> batches;
  bool operator==(const BatchesSnapshot &) const = default;
};

// The batches of one product, by expiry.
QList<inventory::Batch> batchesForProductIn(const QList<inventory::Batch> &batches, const QString &productId);

// A lot of the device's table read from the columns id, product_id, batch_no, expiry_date, stock_qty,
// is_recalled, is_sample, is_cold_chain of the lot and name, generic_name, manufacturer, sold_by, weight_uom of
// its product, in that order.
inventory::Batch batchFromDeviceRow(const SqlRow &row);

// The device's own batches of products that are not archived, by the stored expiry text, at most `limit`.
BatchesSnapshot cachedBatchesSnapshot(SqliteDatabase &db, qint64 limit = 200);

// The demo batches of the demo inventory page, their expiries counted from `nowMicros`, by expiry.
BatchesSnapshot demoBatchesSnapshot(qint64 nowMicros);

// Without a workspace the demo batches; the server's first 200, by expiry; offline the device's first 200 by
// expiry (a database that cannot be opened fails it); any other failure is the provider's error (an
// ApiErrorException). Reloads on a change of workspace; screens refresh it by invalidation. A list that must
// reach every lot (the Batches tab, a lot found by its number) reads pages instead (batches_pages.h).
extern const FutureProvider<BatchesSnapshot> batchesListProvider;

}  // namespace tavro
