// What every screen of the motors vertical shares: the English and Bengali labels of its codes (unit status,
// lead status, source and type, test-drive status, booking outcome, paper type, condition grade, sale
// payment method), the papers a unit is expected to carry, the hint of what a unit still needs before it may
// be listed on Zephorn, the three role rules and the one text for each vehicle client error.
//
// All pure: codes and role keys are compared exactly, letter case included ("Owner" is not "owner"); a code
// outside a table takes its last row, and nothing here fails.
#pragma once

#include "tavrolinde_mobile/src/net/vehicle_api_error.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

// The rights the pages ask of the signed-in user before they offer a write.
inline const QString kInventoryManage = QStringLiteral("inventory.manage");
inline const QString kCustomersManage = QStringLiteral("customers.manage");

// The code itself for a status outside the table.
QString vehicleUnitStatusLabel(const QString &code, bool bn);
// "Lost" for a code outside the table.
QString vehicleLeadStatusLabel(const QString &code, bool bn);
// "Walk-in" for a code outside the table.
QString vehicleLeadSourceLabel(const QString &code, bool bn);
// "Test drive" for a code outside the table.
QString vehicleLeadTypeLabel(const QString &code, bool bn);
// "Cancelled" for a code outside the table.
QString vehicleTestDriveStatusLabel(const QString &code, bool bn);
// "Released" for a code outside the table.
QString vehicleBookingOutcomeLabel(const QString &code, bool bn);
// The code itself for a type outside the table.
QString vehicleDocTypeLabel(const QString &code, bool bn);
// "Project" for a code outside the table.
QString vehicleConditionGradeLabel(const QString &code, bool bn);
// "Cash" for a method outside the table; the wallet brands read the same in Bengali.
QString vehiclePaymentMethodLabel(const QString &code, bool bn);

// A registered unit: its five papers; a reconditioned import without a plate: the auction sheet and import
// papers; else none. A non-blank auction grade adds whichever of those two is missing.
QStringList expectedVehicleDocTypes(const QString &regStatus, const std::optional<QString> &auctionGrade);

// "Needed before listing on Zephorn: …." with the missing items (fewer than 3 photos, no cover), in that order.
QString vehicleListingGateHint(bool bn, bool needsCover, bool needsPhotos);

// Owners, admins and regional managers.
bool vehicleCanSeeAcquisitionCost(const std::optional<QString> &role);
// Those and salesmen ("pharmacist").
bool vehicleCanSeeFloorPrice(const std::optional<QString> &role);
// Those and supervisors.
bool vehicleCanReassignLead(const std::optional<QString> &role);

// The text to show for a failure of the vehicle clients; never the server's own message.
QString vehicleErrorMessage(const VehicleApiError &error, bool bn);

}  // namespace tavro
