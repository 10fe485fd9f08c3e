// A branch opened on this device is known here by its temporary id ("brn_tmp_...") until the server answers
// its create with the branch's own id. From then on what the device booked at the branch (transfers to and
// from it, its lots and units, its counts) and the unsent rows that name it carry the server's id, so that its
// stock belongs to the branch the server knows.
#pragma once

#include <QString>

namespace tavro {

class SqliteDatabase;

void followBranchServerId(SqliteDatabase &db, const QString &workspaceId, const QString &temporaryId,
                          const QString &serverId);

// The branch's server id when `branchId` is a temporary id whose create has been answered (the lists may
// still offer the temporary entry), else `branchId` itself.
QString branchIdAfterItsCreate(SqliteDatabase &db, const QString &workspaceId, const QString &branchId);

}  // namespace tavro
