// Everything the vehicle intake wizard holds while a dealer takes one vehicle into stock, and the pure rules
// over it: the order of the steps for the road chosen, when the primary button may go on, and the records
// built from the values (the unit and seller objects of an online intake, the local record of existing
// stock). The wizard owns one of these; its step views show it and report changes into it.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

// The most digits the year fields and the mileage field take, so every conversion fits a whole number.
inline constexpr int kIntakeYearDigits = 4;
inline constexpr int kIntakeMileageDigits = 9;

struct VehicleIntakeValues {
  int stepIndex = 0;
  // "seller" or "existing_stock"; none until the first step is answered.
  std::optional<QString> entryChoice;
  // "purchase", "trade_in" or "existing_stock".
  QString acquiredVia = QStringLiteral("purchase");

  QString sellerName;
  QString sellerPhone;
  QString idNumber;
  QString otpCode;
  QString fatherName;
  QString motherName;
  QString sellerAddress;
  QString sellerEmail;
  std::optional<QDate> dateOfBirth;
  QString idType = QStringLiteral("nid");
  bool consentGiven = false;
  // The trimmed phone a code verified (or the server said was verified already). The phone counts as
  // verified only while the field holds that same phone, so an edited number is never sent as checked.
  std::optional<QString> verifiedPhone;
  bool codeRequested = false;
  bool codeBusy = false;
  std::optional<QString> codeMessage;

  std::optional<QString> productId;
  std::optional<QString> productLabel;

  QString vehicleClass = QStringLiteral("car");
  QString vinChassis;
  QString registrationNo;
  QString regStatus = QStringLiteral("brand_new");
  QString yearMfg;
  QString yearReg;
  QString mileage = QStringLiteral("0");
  QString color;
  QString accidentNote;
  QString conditionGrade = QStringLiteral("good");
  QString fuelConversion = QStringLiteral("none");
  QString accidentDeclaration = QStringLiteral("none");

  QString price;
  QString floorPrice;
  QString acquisitionCost;
  bool negotiable = true;
  QString emiOverride = QStringLiteral("inherit");

  bool submitting = false;
  std::optional<QString> error;
  std::optional<QString> createdUnitId;

  bool phoneVerified() const;
  // The entry step's pick: the road, and acquired via reset to that road's start.
  void pickEntry(const QString &choice);
};

// "entry", "identity", "spec", "price", "review" for existing stock; else "entry", "acquisition", "kyc",
// "identity", "spec", "price", "review".
QStringList vehicleIntakeStepOrder(const std::optional<QString> &entryChoice);
// The step at the wizard's index in its current order.
QString vehicleIntakeCurrentStep(const VehicleIntakeValues &values);
// Whether the primary button may go on from `step`.
bool vehicleIntakeCanAdvance(const VehicleIntakeValues &values, const QString &step);

// "make", "model" or "trim" from the trimmed make, model and trim; none without a make, or with a trim but no
// model.
std::optional<QString> vehicleIdentityKind(const QString &make, const QString &model, const QString &trim);

// A picked birthday as whole seconds since 1970 UTC: the day's midnight at UTC+6.
qint64 vehicleIntakeDobSeconds(QDate day);

// The unit object of an online intake for `branchId` ("" without a branch), the money the role may not see
// left out.
Json vehicleIntakeUnitJson(const VehicleIntakeValues &values, const QString &branchId, const std::optional<QString> &role);
// The seller's identity record of an online intake.
Json vehicleIntakeKycJson(const VehicleIntakeValues &values);
// The local record of a vehicle from existing stock. The identity and price steps cannot be passed without a
// product and a readable price.
VehicleUnitCreateFields vehicleIntakeCreateFields(const VehicleIntakeValues &values, const std::optional<QString> &branchId,
                                                  const std::optional<QString> &role);

}  // namespace tavro
