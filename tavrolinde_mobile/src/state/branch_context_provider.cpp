#include "tavrolinde_mobile/src/state/branch_context_provider.h"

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

}  // namespace tavro
