// The keys of a row about to be queued, with what the device's database knows beyond the payload: a row
// that names something an unsent row of this device will make on the server (a batch that a receipt's
// finalize or a transfer's receive made here, "brl_..."; a unit a buy-in or a stock-in took in; a branch
// opened here, "brn_tmp_..."; a stock receipt made here, "grn_tmp_...") waits behind that row's record, so that the server never meets the name before
// the thing. Put right after a refusal, the maker lands first and the rows that name it follow, each once.
#pragma once

#include "tavrolinde_mobile/src/db/outbox_record_key.h"

namespace tavro {

class SqliteDatabase;

// The record of the unsent row that makes a batch, unit, branch, customer or stock receipt the payload names
// (its "batch_id", "unit_id", branch, "customer_id" and "grn_id" fields, at the top, in "fields" and in its lists of lines); empty when it names none such.
QString outboxMakerRecordOf(SqliteDatabase &db, const QString &workspaceId, const Json &payload);

// Whether the batch is one the device made whose maker has not reached the server yet: a write sent straight
// to the server naming it would be refused as an unknown batch.
bool outboxBatchAwaitsItsMaker(SqliteDatabase &db, const QString &workspaceId, const QString &batchId);

// outboxRecordKeys, and when those name no record to wait behind, the maker's record.
OutboxRecordKeys outboxRowKeys(SqliteDatabase &db, const QString &workspaceId, const QString &kind,
                               const QString &localId, const Json &payload);

}  // namespace tavro
