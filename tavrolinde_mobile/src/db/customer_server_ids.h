// A customer made on this device is known here by its temporary id ("cus_tmp_...") until the server answers its
// create with the customer's own id. The rows that name the customer (a sale on account, points redeemed, a
// change of the customer) wait behind that create (outboxMakerRecordOf), and from the answer on they, the carts
// that name the customer and a row queued later from a list that still offers the temporary entry carry the
// server's id: the dues and points belong to the customer the server knows.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

#include <optional>

namespace tavro {

class SqliteDatabase;

void followCustomerServerId(SqliteDatabase &db, const QString &workspaceId, const QString &temporaryId,
                            const QString &serverId);

// The payload with every temporary customer id whose create has been answered replaced by the server's id (the
// create's own "client_temp_id" stays). Whether one was.
bool nameCustomersByServerId(SqliteDatabase &db, const QString &workspaceId, Json &payload);

// The id the server knows the customer by: `customerId` itself unless it is a temporary id, the server's id
// once its create was answered, none while the create has not reached the server (a direct write naming the
// customer cannot go yet).
std::optional<QString> customerIdOnServer(SqliteDatabase &db, const QString &workspaceId, const QString &customerId);

}  // namespace tavro
