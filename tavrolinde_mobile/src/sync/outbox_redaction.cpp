#include "tavrolinde_mobile/src/sync/outbox_redaction.h"

#include "tavrolinde_shared/src/utils/json_read.h"

#include <initializer_list>

namespace tavro {

namespace outbox_redaction_detail {

// Removes `keys` from `object` when it is a JSON object; true when anything went.
bool eraseKeys(Json *object, std::initializer_list<const char *> keys) {
  if (object == nullptr || !object->is_object()) return false;
  bool removed = false;
  for (const char *key : keys) removed = object->erase(key) > 0 || removed;
  return removed;
}

Json *childObject(Json &object, const char *key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_object()) return nullptr;
  return &*found;
}

}  // namespace outbox_redaction_detail

QString redactOutboxPayloadForPersist(const QString &kind, const QString &payloadJson) {
  using namespace outbox_redaction_detail;
  Q_UNUSED(kind);
  // Cheap test first: most rows (sale lines, movements, tenders) carry none of these.
  if (!payloadJson.contains(QLatin1String("id_number")) && !payloadJson.contains(QLatin1String("manager_pin_hash")) &&
      !payloadJson.contains(QLatin1String("override_pin")) && !payloadJson.contains(QLatin1String("approval"))) {
    return payloadJson;
  }
  try {
    std::optional<Json> parsed = parseJson(payloadJson);
    if (!parsed || !parsed->is_object()) return payloadJson;
    Json &payload = *parsed;

    // The nested objects first: the payload is an ordered map, and erasing one of its own keys moves the
    // entries after it, which would leave a pointer to "fields" dangling.
    bool removed = false;
    if (Json *fields = childObject(payload, "fields")) {
      removed = eraseKeys(childObject(*fields, "seller_kyc"), {"id_number"}) || removed;
      removed = eraseKeys(fields, {"manager_pin_hash", "override_pin", "approval"}) || removed;
    }
    removed = eraseKeys(childObject(payload, "seller_kyc"), {"id_number"}) || removed;
    removed = eraseKeys(&payload, {"manager_pin_hash", "override_pin", "approval"}) || removed;
    return removed ? dumpJson(payload) : payloadJson;
  } catch (...) {
    return payloadJson;
  }
}

}  // namespace tavro
