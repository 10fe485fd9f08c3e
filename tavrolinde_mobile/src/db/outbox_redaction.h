// What an outbox row may keep once it no longer waits to be pushed: a manager's PIN (or its hash) and
// approval, a trade-in seller's identity-document number and any sign-in or pairing token are needed only
// for the push that carries them. A hash of "user:PIN" over four digits is as good as the PIN itself, so
// they are removed from what stays on the device as soon as the row is sent or has failed for good.
#pragma once

#include <QString>

namespace tavro {

// For payloads that are JSON objects, whatever their kind: removes every key named "override_pin",
// "manager_pin", "manager_pin_hash", "pin", "pin_hash", "current_pin", "approval", "id_number", "token",
// "totp", "turnstile_token", "pairing_token" or "pair_token", at any depth (inside objects and arrays, and
// inside a text that itself holds a JSON object or array, such as an audit entry's "diff_json", which is
// then encoded again). Returns the payload encoded again when anything was removed, otherwise (text that is
// not a JSON object, nothing to remove, a failure to encode) the text as given. `kind` names the row for the
// caller's sake; the fields go from every kind that carries them. Never fails.
QString redactOutboxPayloadForPersist(const QString &kind, const QString &payloadJson);

}  // namespace tavro
