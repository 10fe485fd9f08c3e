// One branch ("/home/branches/<id>"): its grade, name, address and status, phone, and the licences it
// holds with their numbers and expiry days (each marked when past or within 30 days); the way to edit it,
// and, under the manager's PIN, to make it the default branch or archive it (both queued).
#pragma once

#include <QDateTime>
#include <QObject>

#include <optional>

namespace tavro {

// In a namespace of its own so that the meta-object knows its values by name (each licence row reports its
// mark); a namespace's meta-object can be declared only once.
namespace branch_expiry {
Q_NAMESPACE
enum class BranchExpiryState { none, ok, soon, expired };
Q_ENUM_NS(BranchExpiryState)
}  // namespace branch_expiry
using branch_expiry::BranchExpiryState;
// Expired once the expiry's Dhaka day has ended (the no-expiry day never does); soon when at most 30 Dhaka
// days away, today counting as 0.
BranchExpiryState branchExpiryState(const std::optional<QDateTime> &expiry, const QDateTime &now);

}  // namespace tavro
