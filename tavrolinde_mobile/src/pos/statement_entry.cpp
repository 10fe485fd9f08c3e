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

std::optional<qint64> firstInt(const Json &json, std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys) {
    if (const std::optional<qint64> value = readWholeNumber(json, key)) return value;
  }
  return std::nullopt;
}

QDateTime instantOf(const Json *value) {
  if (!value) return {};
  if (const std::optional<QString> text = readString(*value)) {
    return parseDateTimeText(*text).value_or(QDateTime()).toUTC();
  }
  if (const std::optional<qint64> number = readWholeNumber(*value)) {
    const qint64 ms = *number > 1'000'000'000'000 ? *number : *number * 1000;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
  }
  return {};
}

}  // namespace statement_entry_detail

std::optional<StatementEntry> StatementEntry::fromJson(const Json &json) {
  if (!json.is_object()) return std::nullopt;
  namespace d = statement_entry_detail;
  StatementEntry entry;
  entry.type = d::firstText(json, {"type", "kind"}).value_or(QStringLiteral("sale"));
  entry.reference = d::firstText(json, {"ref", "ref_no", "sale_no", "settlement_no"}).value_or(QString());
  entry.amountMinor = d::firstInt(json, {"delta_minor", "amount_minor"}).value_or(0);
  entry.runningBalanceMinor = d::firstInt(json, {"running_balance_minor", "balance_after_minor"}).value_or(0);
  const Json *at = findField(json, "at");
  if (!at || at->is_null()) at = findField(json, "created_at");
  entry.at = d::instantOf(at);
  return entry;
}

}  // namespace tavro
