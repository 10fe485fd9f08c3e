#include "tavrolinde_mobile/src/db/outbox_redaction.h"

#include "tavrolinde_shared/src/utils/json_read.h"

#include <array>
#include <string_view>

namespace tavro {

namespace outbox_redaction_detail {

constexpr std::array<std::string_view, 13> kSecretKeys{
    "override_pin", "manager_pin", "manager_pin_hash", "pin",   "pin_hash",        "current_pin",   "approval",
    "id_number",    "token",       "totp",             "turnstile_token", "pairing_token", "pair_token"};

// Texts that may hold a secret key: one of these is part of every key above.
constexpr std::array<std::string_view, 5> kSecretHints{"pin", "approval", "id_number", "token", "totp"};

bool mayHoldSecret(const QString &text) {
  for (const std::string_view hint : kSecretHints) {
    if (text.contains(QLatin1String(hint.data(), qsizetype(hint.size())))) return true;
  }
  return false;
}

bool redactTree(Json &value);

// A text that holds JSON of its own (an audit entry's diff) is cleaned inside and encoded again.
bool redactEmbeddedJson(Json &text) {
  const std::string &raw = text.get_ref<const std::string &>();
  const auto first = raw.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || (raw[first] != '{' && raw[first] != '[')) return false;
  const QString inner = qStringFromUtf8(raw);
  if (!mayHoldSecret(inner)) return false;
  std::optional<Json> parsed = parseJson(inner);
  if (!parsed || !redactTree(*parsed)) return false;
  text = utf8FromQString(dumpJson(*parsed));
  return true;
}

bool redactTree(Json &value) {
  if (value.is_string()) return redactEmbeddedJson(value);
  bool removed = false;
  // Keys go before the walk: erasing from the ordered map moves the entries after it.
  if (value.is_object()) {
    for (const std::string_view key : kSecretKeys) removed = value.erase(std::string(key)) > 0 || removed;
  }
  if (value.is_structured()) {
    for (Json &child : value) removed = redactTree(child) || removed;
  }
  return removed;
}

}  // namespace outbox_redaction_detail

QString redactOutboxPayloadForPersist(const QString &kind, const QString &payloadJson) {
  using namespace outbox_redaction_detail;
  Q_UNUSED(kind);
  // Cheap test first: most rows (sale lines, movements, tenders) carry none of these.
  if (!mayHoldSecret(payloadJson)) return payloadJson;
  try {
    std::optional<Json> parsed = parseJson(payloadJson);
    if (!parsed || !parsed->is_object()) return payloadJson;
    return redactTree(*parsed) ? dumpJson(*parsed) : payloadJson;
  } catch (...) {
    return payloadJson;
  }
}

}  // namespace tavro
