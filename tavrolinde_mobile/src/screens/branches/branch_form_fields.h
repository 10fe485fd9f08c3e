// The form of a new or edited branch: name, address, phone, branch type, and the licences a branch holds
// (in a pharmacy its drug-law grade, the DGDA drug licence and, for grade A only, the NCD permit; every
// branch its trade licence), each licence with a number and an optional expiry day.
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavro {

// "Required" for a blank name, "Max 128 characters" over 128 after trimming; none when fine.
std::optional<QString> branchNameProblem(const QString &name);
// "Required", "Max 512 characters".
std::optional<QString> branchAddressProblem(const QString &address);
// The instant as whole epoch seconds (truncated); none for none.
std::optional<qint64> branchExpirySeconds(const std::optional<QDateTime> &instant);
// The picker's days: from 1 January of five years before the Dhaka year of `now` to 1 January of 25 years
// after it; the first day offered is the shown one (else a year from now) kept inside them.
struct BranchDateRange {
  QDate first;
  QDate last;
  QDate initial;
};
BranchDateRange branchDateRange(const std::optional<QDateTime> &shown, const QDateTime &now);

}  // namespace tavro
