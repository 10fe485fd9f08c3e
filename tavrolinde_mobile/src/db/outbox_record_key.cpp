#include "tavrolinde_mobile/src/db/outbox_record_key.h"

#include <array>
#include <initializer_list>

namespace tavro {

namespace outbox_record_key_detail {

// The first of `keys` that holds a non-empty text in the payload.
QString firstId(const Json &payload, std::initializer_list<const char *> keys) {
  for (const char *key : keys) {
    if (const auto text = readString(payload, key); text && !text->isEmpty()) return *text;
  }
  return {};
}

QString fieldId(const Json &payload, const char *key) {
  const Json *fields = asObject(payload, "fields");
  if (!fields) return {};
  const auto text = readString(*fields, key);
  return text ? *text : QString();
}

QString keyed(const char *family, const QString &id) {
  return id.isEmpty() ? QString() : QString::fromLatin1(family) + QLatin1Char(':') + id;
}

struct RecordFamily {
  const char *prefix;  // the kinds "<prefix>.*", or the one kind when it has no dot
  const char *family;
  std::array<const char *, 3> idKeys;  // the first that holds an id names the record; unused places are null
};

// The id of each record family, as its writers put it in the payload: a record made on the device carries the
// id it was made with (a temporary id until the server gives its own), and every later step names the same id.
const RecordFamily kFamilies[] = {
    {"stock_transfer", "transfer", {"local_id"}},
    {"batch_receipt", "batch_receipt", {"local_id"}},
    {"grn", "grn", {"id", "client_temp_id", "grn_id"}},
    {"po", "po", {"id", "po_id"}},
    {"supplier", "supplier", {"supplier_id", "client_temp_id"}},
    {"customer", "customer", {"customer_id", "client_temp_id"}},
    {"branch", "branch", {"branch_id", "client_temp_id"}},
    {"user", "user", {"user_id", "client_temp_id"}},
    {"stock_take", "stock_take", {"stock_take_id", "id", "local_id"}},
    {"expense", "expense", {"expense_id", "id"}},
    {"cash_drop", "cash_drop", {"id"}},
    {"product", "product", {"product_id"}},
    {"vehicle_unit", "vehicle_unit", {"vehicle_unit_id"}},
    {"vehicle_document", "vehicle_document", {"vehicle_document_id"}},
    {"vehicle_lead", "vehicle_lead", {"vehicle_lead_id"}},
    {"vehicle_booking", "vehicle_booking", {"vehicle_booking_id"}},
    {"test_drive", "test_drive", {"test_drive_id"}},
    {"prescription", "prescription", {"local_id"}},
    {"prescription_update", "prescription", {"prescription_local_id"}},
    {"prescription_delete", "prescription", {"prescription_local_id"}},
};

bool kindIn(const QString &kind, const char *prefix) {
  const QLatin1String name(prefix);
  if (kind == name) return true;
  return kind.size() > name.size() && kind.startsWith(name) && kind.at(name.size()) == QLatin1Char('.');
}

}  // namespace outbox_record_key_detail

OutboxRecordKeys outboxRecordKeys(const QString &kind, const QString &localId, const Json &payload) {
  using namespace outbox_record_key_detail;
  OutboxRecordKeys keys;
  if (payload.is_object()) {
    if (kind == QLatin1String("sales")) {
      keys.record = keyed("sale", localId);
    } else if (kind == QLatin1String("sale_lines") || kind == QLatin1String("payments") ||
               kind == QLatin1String("stock_movements")) {
      keys.record = keyed("sale", firstId(payload, {"sale_local_id"}));
    } else if (kind == QLatin1String("sale.refund") || kind == QLatin1String("sale.void")) {
      // A refund or void of a sale still queued names the sale by its local id: it goes after the sale.
      keys.record = keyed("sale", firstId(payload, {"sale_id"}));
    } else {
      for (const RecordFamily &family : kFamilies) {
        if (!kindIn(kind, family.prefix)) continue;
        for (const char *key : family.idKeys) {
          if (!key || !keys.record.isEmpty()) continue;
          keys.record = keyed(family.family, firstId(payload, {key}));
        }
        break;
      }
    }
    // A sale made with a prescription attached at the counter goes after the prescription; a booking, lead or
    // document of a unit made on this device after the unit's create; a test drive after its lead.
    if (kind == QLatin1String("sales")) {
      keys.after = keyed("prescription", firstId(payload, {"prescription_local_id"}));
    } else if (kindIn(kind, "vehicle_booking") || kindIn(kind, "vehicle_lead") || kindIn(kind, "vehicle_document")) {
      keys.after = keyed("vehicle_unit", fieldId(payload, "vehicle_unit_id"));
    } else if (kindIn(kind, "test_drive")) {
      keys.after = keyed("vehicle_lead", fieldId(payload, "vehicle_lead_id"));
    }
  }
  if (keys.record.isEmpty()) keys.record = localId;
  return keys;
}

OutboxRecordKeys outboxRecordKeys(const QString &kind, const QString &localId, const QString &payloadJson) {
  const std::optional<Json> payload = parseJson(payloadJson);
  return outboxRecordKeys(kind, localId, payload ? *payload : Json());
}

bool outboxRecordStepsShareAPush(const QString &recordKey) { return recordKey.startsWith(QLatin1String("sale:")); }

}  // namespace tavro
