// The buyback history ("/home/trade-in/intakes"): every used device the shop bought, with the amount paid out;
// a filter bar (free text or an exact NID, never both; a branch; a Dhaka calendar-day range), more rows as
// the list nears its end, the export of every matching payout as CSV, the payout voucher reprinted from any
// row and a row's intake opened. The list, its pages and the CSV are the trade-in history controller's.
#pragma once

#include "tavrolinde_mobile/src/state/trade_in_history.h"

#include <optional>

namespace tavro {

// The labels of a row (none for a grade outside the five).
QString tradeInHistoryMethodLabel(const std::optional<QString> &method, bool bengali);
std::optional<QString> tradeInHistoryConditionLabel(const std::optional<QString> &grade, bool bengali);
// "IMEI: …  ·  Serial: …" of those present; none without either.
std::optional<QString> tradeInHistoryCodeLine(const TradeInListItem &item, bool bengali);

}  // namespace tavro
