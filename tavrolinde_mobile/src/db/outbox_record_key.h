// Which record an outbox row is a step of. A record's steps reach the server in the order they were queued:
// a transfer's send after its create, a receipt's finalize after its create, a sale's lines and tenders after
// its header, a booking after the create of the unit it books. The key is read from the row's kind and
// payload, so every writer of rows gets it without naming it, and rows queued before the key was stored get
// it the same way when the database opens.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

namespace tavro {

struct OutboxRecordKeys {
  // The record the row is a step of ("transfer:<id>", "sale:<local id>", ...); the row's own local id for a
  // row that is a record of its own.
  QString record;
  // Another record whose earlier steps this row waits behind too (a booking's unit); empty when none.
  QString after;

  bool operator==(const OutboxRecordKeys &) const = default;
};

OutboxRecordKeys outboxRecordKeys(const QString &kind, const QString &localId, const Json &payload);
// The same over the stored payload text; a text that is not a JSON object gives the row a record of its own.
OutboxRecordKeys outboxRecordKeys(const QString &kind, const QString &localId, const QString &payloadJson);

// Whether several steps of the record may go in one push: a sale's rows are taken by the server as one sale,
// while any other record's next step goes only once the server has answered the one before it.
bool outboxRecordStepsShareAPush(const QString &recordKey);

}  // namespace tavro
