/*
 * Builds an account history line from server JSON, tolerating missing fields. fromJson gives none
 * only for a value that is no object; otherwise the helpers try the alternative names in order and
 * a default fills what remains.
 */
#include "tavrolinde_mobile/src/pos/statement_entry.h"

#include "tavrolinde_mobile/src/util/datetime.h"

namespace tavro {

namespace statement_entry_detail {

std::optional<QString> firstText(const Json &json, std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys) {
    if (const std::optional<QString> text = readString(json, key)) return text;
  }
  return std::nullopt;
}

// The test is for presence, not for a non-zero value, so a "delta_minor" of 0 is kept and
// "amount_minor" is not consulted.
std::optional<qint64> firstInt(const Json &json, std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys) {
    if (const std::optional<qint64> value = readWholeNumber(json, key)) return value;
  }
  return std::nullopt;
}

// Seconds below 10^11 (the year 5138), milliseconds from there; no readable time is the epoch.
QDateTime instantOf(const Json *value) {
  const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
  if (!value) return epoch;
  if (const std::optional<QString> text = readString(*value)) {
    const std::optional<QDateTime> parsed = parseDateTimeText(*text);
    return parsed ? parsed->toUTC() : epoch;
  }
  if (const std::optional<qint64> number = readWholeNumber(*value)) {
    // 1700000000 is taken as seconds and becomes 1700000000000; 1700000000000 is already past the
    // limit and stays as it is.
    const qint64 ms = *number < 100'000'000'000 ? *number * 1000 : *number;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
  }
  return epoch;
}

}  // namespace statement_entry_detail

std::optional<StatementEntry> StatementEntry::fromJson(const Json &json) {
  if (!json.is_object()) return std::nullopt;
  namespace d = statement_entry_detail;
  StatementEntry entry;
  entry.id = readString(json, "id").value_or(QString());
  entry.type = d::firstText(json, {"type", "kind"}).value_or(QStringLiteral("sale"));
  entry.reference = d::firstText(json, {"ref", "ref_no", "sale_no", "settlement_no"}).value_or(QString());
  entry.amountMinor = d::firstInt(json, {"delta_minor", "amount_minor"}).value_or(0);
  entry.runningBalanceMinor = d::firstInt(json, {"running_balance_minor", "balance_after_minor"}).value_or(0);
  const Json *at = findField(json, "at");
  // An explicit null counts as missing. An "at" that is present but unreadable does not fall back
  // to "created_at"; it ends as the epoch.
  if (!at || at->is_null()) at = findField(json, "created_at");
  entry.at = d::instantOf(at);
  entry.method = readString(json, "method");
  return entry;
}

}  // namespace tavro
