/*
 * Supplies the current branch context, starting from a demonstration one named after the business
 * vertical. A change of workspace slug resets the provider, while a change of vertical goes
 * through a listener that spares a real branch.
 */
#include "tavrolinde_mobile/src/state/branch_context_provider.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"

namespace tavro {

namespace branch_context_detail {

QString editionName(BusinessVertical vertical) {
  switch (vertical) {
    case BusinessVertical::supermarket:
      return QStringLiteral("Holvastrine");
    case BusinessVertical::gadget:
      return QStringLiteral("Brindexa");
    case BusinessVertical::motors:
      return QStringLiteral("Zephorn");
    case BusinessVertical::virarozi:
      break;
  }
  return QStringLiteral("Tavrolinde");
}

}  // namespace branch_context_detail

BranchContext demoBranchContext(BusinessVertical vertical) {
  BranchContext context;
  context.branchId = QString::fromUtf8(kPlaceholderBranchId);
  context.businessName = branch_context_detail::editionName(vertical);
  context.address = QStringLiteral("Demo Branch \u00B7 Dhaka");
  context.licenseGrade = LicenseGrade::a;
  return context;
}

const StateProvider<std::optional<BranchContext>> branchContextProvider{
    QStringLiteral("branchContextProvider"), [](Ref &ref) -> std::optional<BranchContext> {
      watchActiveWorkspaceSlug(ref);
      // The listener runs after this function has returned, so it captures the container and not
      // `ref`.
      ProviderContainer *container = &ref.container();
      // Listened to rather than watched: a watch would rebuild the state and discard a bound
      // branch when only the vertical changes.
      ref.listen(businessTypeProvider, [container](const std::optional<BusinessVertical> &, BusinessVertical next) {
        if (!isRealBranch(container->read(branchContextProvider))) {
          container->set(branchContextProvider, demoBranchContext(next));
        }
      });
      return demoBranchContext(ref.read(businessTypeProvider));
    }};

}  // namespace tavro
