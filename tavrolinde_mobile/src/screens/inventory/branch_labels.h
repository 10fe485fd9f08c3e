// Branch ids as people read them: the branch's name from the workspace's first page of active branches,
// or a short reference when the branch is not in that list.
#pragma once

#include "tavrolinde_mobile/src/state/branches_list_provider.h"

#include <QString>

class QWidget;

namespace tavro {

class ProviderContainer;

// "brn_" dropped, then at most the first 8 characters.
QString shortBranchRef(const QString &branchId);
// "—" for an empty id; the first listed branch of that id with a non-blank name gives the trimmed name;
// otherwise "Unknown branch (<short ref>)". `branches` is null while the list has no data.
QString branchLabelIn(bool bengali, const BranchesSnapshot *branches, const QString &branchId);
// The same against the branch list the container holds now (active branches, one page of 50).
QString branchLabel(const QWidget *context, ProviderContainer &container, const QString &branchId);
// The source's label, " → ", the destination's label.
QString branchPairLabel(const QWidget *context, ProviderContainer &container, const QString &fromId,
                        const QString &toId);

}  // namespace tavro
