// The shop's cash receipts ("/home/cash-receipts"), for owners and admins: the money that came in without a
// sale during a date range (the current month in Dhaka at first), with its total and the total of each
// method, filtered by purpose; receipts added, corrected and deleted (a changed amount and a deletion under
// the manager PIN).
#pragma once

#include <QString>

#include <optional>

namespace tavro {

// Whether a role sees the cash receipts: "owner" and "admin".
bool canSeeCashReceipts(const std::optional<QString> &role);

}  // namespace tavro
