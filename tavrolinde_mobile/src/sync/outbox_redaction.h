// What an outbox row may keep once the server has it: a trade-in seller's identity-document number, a
// manager's PIN (or its hash) and an approval are needed only for the push that carries them, so they are
// removed from what stays on the device once the row is sent. A row that failed keeps them, so that a retry
// can still succeed.
#pragma once

#include <QString>

namespace tavro {

// For payloads that are JSON objects, whatever their kind: removes "id_number" from the payload's
// "seller_kyc" object and from the "seller_kyc" object inside its "fields" object, and removes
// "manager_pin_hash", "override_pin" and "approval" from the payload and from its "fields" object. Returns
// the payload encoded again when anything was removed, otherwise (text that is not a JSON object, nothing
// to remove, a failure to encode) the text as given. `kind` names the row for the caller's sake; the fields
// go from every kind that carries them. Never fails.
QString redactOutboxPayloadForPersist(const QString &kind, const QString &payloadJson);

}  // namespace tavro
