// Products created while offline: their row in the local `products` mirror (written with the outbox row of
// kind "product.create" that will create them on the server), and putting such rows back after the mirror
// has been cleared, so that a product the server does not know yet can still be found and sold.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace tavro {

class SqliteDatabase;

// A creation field that must be text (or null) holds another JSON type.
class OfflineProductFieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Inserts the mirror row of an offline-created product inside the caller's transaction: a plain insert (an
// existing id fails), or with `ifAbsent` an insert that leaves an existing row alone. While the full-text
// triggers are disarmed the new row is indexed by hand. Throws OfflineProductFieldError for a text field of
// another type, and SqliteError for a refused insert.
void insertOfflineProductMirrorRow(SqliteDatabase &db, const Json &fields, const QString &productId,
                                   bool ifAbsent = false, const Clock &clock = systemClock());
void insertOfflineProductMirrorRow(AppDatabase &db, const Json &fields, const QString &productId,
                                   bool ifAbsent = false, const Clock &clock = systemClock());

struct PendingProductCreate {
  Json fields;
  QString productId;

  bool operator==(const PendingProductCreate &) const = default;
};

// The workspace's "product.create" outbox rows still pending, oldest first; payloads without a non-empty
// "product_id" text and a "fields" object are left out.
std::vector<PendingProductCreate> pendingProductCreates(SqliteDatabase &db, const QString &workspaceId);

// Puts back, in one transaction, every pending creation missing from `products` (blank names skipped; a
// creation whose row cannot be inserted is left out this time). Returns the number of rows put back; 0 for
// an empty slug.
int rematerializePendingOfflineCreates(SqliteDatabase &db, const QString &workspaceId,
                                       const Clock &clock = systemClock());
int rematerializePendingOfflineCreates(AppDatabase &db, const QString &workspaceId,
                                       const Clock &clock = systemClock());

}  // namespace tavro
