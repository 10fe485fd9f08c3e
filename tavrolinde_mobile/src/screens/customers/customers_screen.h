// The shop's customer directory ("/home/customers"): three key figures (customers, anonymous sales of the
// month, the on-account due), the customers searched by name or phone as the text is typed, a quick
// profile on long-press, and the ways to a customer's profile, a new customer and the due book.
#pragma once

#include "tavrolinde_mobile/src/state/customer_dues.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_shared/src/state/async_value.h"

namespace tavro {

// "/home/customers/" and the id as one encoded path segment.
QString customerLocation(const QString &id);

}  // namespace tavro
