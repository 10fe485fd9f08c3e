// The workspace's branches ("/home/branches") in two tabs, active and archived: each card with its licence
// grade, the default and licence-expiring badges and its address, opening the branch; the way to a new
// branch for those who may manage branches. Branches changed here show at once, before the server has them.
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"

#include <QDateTime>
#include <QWidget>

#include <exception>
#include <optional>

namespace tavro {

// "—" for none, else the Dhaka calendar day of the instant as "Jan 1, 2027" (the "yMMMd" skeleton, "en_BD").
QString formatAsiaDhakaDate(const std::optional<QDateTime> &instant);
// "A", "B" or "C".
QString branchGradeLetter(BranchLicenseGrade grade);
// "/home/branches/" and the id as one encoded path segment.
QString branchLocation(const QString &id);
// The address as it is shown: trimmed; none when empty or "TBD" in any case.
std::optional<QString> shownBranchAddress(const QString &address);

// The page body when one branch could not be loaded: "Could not load branch" with the failure's text.
QWidget *branchLoadFailure(const std::exception_ptr &error, const QString &key, QWidget *parent);

// The square that leads a branch card or header: the grade letter in a pharmacy, a shop glyph elsewhere.
QWidget *branchGradeTile(BranchLicenseGrade grade, bool pharmacy, int size, const QString &key, QWidget *parent);

}  // namespace tavro
