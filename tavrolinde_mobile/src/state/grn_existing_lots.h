// Whether finalizing a stock receipt will add to lots this device already holds: a line whose product and
// trimmed batch number name a local batch at the receipt's branch merges into that batch's stock instead of
// opening a new lot, and the finalize message says so.
#pragma once

#include "tavrolinde_mobile/src/net/purchasing_client.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;
class SqliteDatabase;

// One query over the local batches, the ids, batch numbers and branch bound as parameters (the branch
// compared with IS, so an empty branch matches only that same value). No line with a batch number asks
// nothing. A query that fails throws.
bool grnLinesHitLocalLots(SqliteDatabase &db, const QList<GoodsReceiptLineDto> &lines, const QString &branchId);
// The same over the program's database; false when it is not open or anything fails.
QCoro::Task<bool> anyGrnLineOnExistingLot(ProviderContainer &container, QList<GoodsReceiptLineDto> lines, QString branchId);

}  // namespace tavro
