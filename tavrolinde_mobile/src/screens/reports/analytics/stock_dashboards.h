// The stock dashboards: what the stock on hand cost against its MRP or retail value, the dead stock of a
// window of days, the batches expiring within a window and the stock lost in a period. Read only.
#pragma once

#include <QString>

namespace tavro {

// "qty 12" in English, "মজুদ ১২" in Bengali.
QString stockQuantityText(qint64 quantity, bool bn);

}  // namespace tavro
