// What an outbox row may keep once written: a trade-in seller's identity-document number and a manager's PIN
// attestation are needed only for the one push that carries them, so they are removed from what stays on
// the device.
#pragma once

#include <QString>

namespace tavro {

// For "product_unit.receive", "cash_drop.create" and "cash_drop.reverse" payloads that are JSON objects:
// removes "id_number" from the payload's "seller_kyc" object and from the "seller_kyc" object inside its
// "fields" object; for the two cash-drop kinds also removes "manager_pin_hash" and "approval" from the payload
// and from its "fields" object. Returns the payload encoded again when anything was removed, otherwise (any
// other kind, text that is not a JSON object, nothing to remove, a failure to encode) the text as given.
// Never fails.
QString redactOutboxPayloadForPersist(const QString &kind, const QString &payloadJson);

}  // namespace tavro
