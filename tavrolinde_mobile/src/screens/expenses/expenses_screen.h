// The shop's expenses ("/home/expenses"), for owners and admins: the expenses of a date range (the current
// month at first) with their total, filtered by category, added, edited and deleted offline, the shop's own
// categories managed, and the listed expenses exported as CSV or PDF.
#pragma once

#include "tavrolinde_mobile/src/widgets/ledger_page_parts.h"
#include "tavrolinde_mobile/src/state/expenses.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QString>

#include <optional>

namespace tavro {

// Whether a role sees the expenses: "owner" and "admin".
bool canSeeExpenses(const std::optional<QString> &role);

}  // namespace tavro
