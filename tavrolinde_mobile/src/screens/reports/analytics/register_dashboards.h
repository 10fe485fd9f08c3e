// The daily register (the shop's cash book per Dhaka day, with the period's totals, the arithmetic
// explained and warnings, among them days whose net movement this app adds up differently) and the cash
// position (money received by payment method, for the shop and per branch). Read only.
#pragma once

#include "tavrolinde_mobile/src/state/analytics_reports.h"

#include <QString>

namespace tavro {

// "Cash", "bKash", "Nagad", "Card", "Bank", "On account" (Bengali where it differs); other keys as sent.
QString cashMethodLabel(const QString &method, bool bn);
// The methods above zero, each "label amount", joined by " · "; empty when none is.
QString cashBreakdown(const KeyedAmounts &byMethod, bool bn);

}  // namespace tavro
