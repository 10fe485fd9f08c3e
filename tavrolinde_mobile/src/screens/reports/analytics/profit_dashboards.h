// The three profit dashboards: the profit and loss of a period (daily profit), the products ranked by
// profit (profit per item) and the profit grouped by one dimension (manufacturer or make, brand, supplier,
// category, generic, dosage form, cashier or salesperson). Read only; each follows its report of the
// period shown.
#pragma once

#include "tavrolinde_mobile/src/state/analytics_reports.h"

#include <QString>

#include <optional>

namespace tavro {

// The dimension a route's "dimension" argument names: its key ("manufacturer", …, "dosage_form",
// "cashier") or, for the dosage form, also its name "dosageForm"; none for anything else.
std::optional<ProfitByDimension> profitByDimensionFromKey(const QString &key);

}  // namespace tavro
