/*
 * Makes a branch id readable in steps: a dash for an empty id, the listed name when one is found,
 * else a short piece of the id itself. The lookups use the list as it stands at the call, so a
 * label made before the list has data keeps its fallback until it is asked for again.
 */
#include "tavrolinde_mobile/src/screens/inventory/branch_labels.h"

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

namespace tavro {

QString shortBranchRef(const QString &branchId) {
  // "brn_7f3a91c2d4" gives "7f3a91c2"; an id without the prefix is cut from its first character.
  const QString rest = branchId.startsWith(QLatin1String("brn_")) ? branchId.mid(4) : branchId;
  return rest.left(8);
}

QString branchLabelIn(bool bengali, const BranchesSnapshot *branches, const QString &branchId) {
  if (branchId.isEmpty()) return QStringLiteral("—");
  if (branches) {
    for (const Branch &branch : branches->branches) {
      if (branch.id == branchId && !branch.name.trimmed().isEmpty()) return branch.name.trimmed();
    }
  }
  const QString ref = shortBranchRef(branchId);
  return trEnBn(bengali, QStringLiteral("Unknown branch (") + ref + QLatin1Char(')'),
                QStringLiteral("অজানা শাখা (") + ref + QLatin1Char(')'));
}

QString branchLabel(const QWidget *context, ProviderContainer &container, const QString &branchId) {
  if (branchId.isEmpty()) return QStringLiteral("—");
  const AsyncValue<BranchesSnapshot> list = container.read(branchesListProvider(BranchesQuery{}));
  if (list.hasValue()) {
    if (const std::optional<QString> name = listedBranchName(container, list.value(), branchId)) return *name;
  }
  // The list has been searched by now, so null goes straight to the "Unknown branch" text.
  return branchLabelIn(isBengaliContext(context), nullptr, branchId);
}

QString branchPairLabel(const QWidget *context, ProviderContainer &container, const QString &fromId,
                        const QString &toId) {
  return branchLabel(context, container, fromId) + QStringLiteral(" → ") + branchLabel(context, container, toId);
}

}  // namespace tavro
