// The due book ("/home/customers/due-book"): what customers owe in four ageing buckets, the total and the
// number who owe, the shop's nightly automatic reminders, and one row per owing customer with a one-tap
// collection. It reads the server's ageing report only; there is no copy on the device.
#pragma once

#include "tavrolinde_mobile/src/state/customer_dues.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>

namespace tavro {

// The row's name: the Bengali name first when wanted, else the name, the Bengali name, the phone, the id.
QString dueAgingRowDisplayName(const DueAgingRow &row, bool bn);

struct DueBucketChip {
  QString label;
  ColorToken text;
  ColorToken background;
};
DueBucketChip dueBucketChip(DueBucket bucket, bool bn);
// The chip's text: the bucket label, " · " and the days ("120d", "120 দিন").
QString dueBucketChipText(const DueAgingRow &row, bool bn);
// "1 customer", "<n> customers"; "<n> জন গ্রাহক".
QString dueBookCustomerCount(qint64 count, bool bn);
// 4 from 600 logical pixels of width, else 2.
int dueBucketColumns(int availableWidth);

}  // namespace tavro
