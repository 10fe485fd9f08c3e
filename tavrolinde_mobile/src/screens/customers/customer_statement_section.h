// The due statement (khata ledger) card at the foot of a customer's profile: the latest page of on-account
// movements with the due after each, older pages loaded on request, the statement printed on the receipt
// printer and the statement sending actions. Its paging lives as long as the card; a first page that
// arrives by a reload (after a collected due) starts the paging again from that page's cursor, so an
// entry the reload pushed off the first page comes back with the next older page.
#pragma once

#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/state/due_collection.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <optional>

namespace tavro {

// "Cash", "bKash", "Nagad", "Card", "Bank transfer" (and their Bengali); none for any other method.
std::optional<QString> statementMethodLabel(const std::optional<QString> &method, bool bn);

}  // namespace tavro
