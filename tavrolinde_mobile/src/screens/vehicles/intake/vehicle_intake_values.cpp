/*
 * Turns the raw text and picks of one intake into answers for the wizard: which step is current,
 * whether it may be passed, and what gets recorded at the end. The step order depends on the entry
 * choice alone, and the current step is the wizard's index looked up in that order. Online intakes
 * take a unit object plus a seller object, while existing stock becomes one set of create fields.
 * Number fields stay text until these builders convert them. The checks and builders trim typed
 * text themselves, so the values may hold it exactly as typed.
 */
#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_values.h"

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/util/taka_amount.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace tavro {

namespace vehicle_intake_values_detail {

// A digits-only field as a whole number; none when empty (the fields take at most 9 digits, so it fits).
std::optional<qint64> wholeOf(const QString &text) {
  // Text that does not read as a number gives none, just as an empty field does: " 2019 " gives
  // 2019, "" gives none, and "0" gives a real 0. Callers rely on that difference when they leave
  // optional years out.
  bool ok = false;
  const qint64 value = trimText(text).toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Keeps blank optional text out of the records: "  red " becomes "red", while three spaces become
// none rather than an empty string.
std::optional<QString> filledOrNone(const QString &text) {
  const QString trimmed = trimText(text);
  return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

}  // namespace vehicle_intake_values_detail

using namespace vehicle_intake_values_detail;

// Compared afresh on each call, so no flag needs clearing when the phone is edited. Typing the
// verified number back in makes it count again without a new code, and outer spaces make no
// difference.
bool VehicleIntakeValues::phoneVerified() const { return verifiedPhone && *verifiedPhone == trimText(sellerPhone); }

// An empty choice changes nothing. Picking "seller" again after a trade-in was chosen puts
// acquiredVia back to "purchase", so the two fields cannot keep answers from different roads.
void VehicleIntakeValues::pickEntry(const QString &choice) {
  if (choice.isEmpty()) return;
  entryChoice = choice;
  acquiredVia = choice == QLatin1String("existing_stock") ? QStringLiteral("existing_stock") : QStringLiteral("purchase");
}

// An unanswered entry step compares unequal to "existing_stock" and gets the seven-step order.
// Index 1 therefore means "identity" for existing stock and "acquisition" otherwise, so an index
// has a meaning only together with the current choice.
QStringList vehicleIntakeStepOrder(const std::optional<QString> &entryChoice) {
  if (entryChoice == QLatin1String("existing_stock")) {
    return {QStringLiteral("entry"), QStringLiteral("identity"), QStringLiteral("spec"), QStringLiteral("price"), QStringLiteral("review")};
  }
  return {QStringLiteral("entry"), QStringLiteral("acquisition"), QStringLiteral("kyc"),   QStringLiteral("identity"),
          QStringLiteral("spec"),  QStringLiteral("price"),       QStringLiteral("review")};
}

QString vehicleIntakeCurrentStep(const VehicleIntakeValues &values) {
  const QStringList order = vehicleIntakeStepOrder(values.entryChoice);
  // The clamp keeps the lookup inside the list when the orders differ in length: index 6 in the
  // five-step order gives index 4, "review", and a negative index gives "entry".
  return order.value(std::clamp<int>(values.stepIndex, 0, order.size() - 1));
}

// Tests only what a step cannot do without; optional fields such as mileage or colour never hold
// the user back. "acquisition" and "review" have no test of their own and fall through to true.
bool vehicleIntakeCanAdvance(const VehicleIntakeValues &values, const QString &step) {
  if (step == QLatin1String("entry")) return values.entryChoice.has_value();
  if (step == QLatin1String("kyc")) {
    // Consent and a verified phone are both needed. Editing the phone after verification closes
    // this step again, because phoneVerified() compares with the current text.
    return !trimText(values.sellerName).isEmpty() && !trimText(values.sellerPhone).isEmpty() && !trimText(values.idNumber).isEmpty() &&
           values.consentGiven && values.phoneVerified();
  }
  if (step == QLatin1String("identity")) return values.productId && !values.productId->isEmpty();
  if (step == QLatin1String("spec")) return !trimText(values.vinChassis).isEmpty() && !trimText(values.yearMfg).isEmpty();
  if (step == QLatin1String("price")) return paisaOf(values.price).has_value();
  return true;
}

std::optional<QString> vehicleIdentityKind(const QString &make, const QString &model, const QString &trim) {
  const bool hasMake = !trimText(make).isEmpty();
  const bool hasModel = !trimText(model).isEmpty();
  const bool hasTrim = !trimText(trim).isEmpty();
  if (!hasMake) return std::nullopt;
  // A make alone gives "make", but a make with a trim and no model gives none, since the level
  // between them is absent.
  if (!hasModel) return hasTrim ? std::nullopt : std::optional<QString>(QStringLiteral("make"));
  return hasTrim ? QStringLiteral("trim") : QStringLiteral("model");
}

qint64 vehicleIntakeDobSeconds(QDate day) {
  // The fixed offset makes the result independent of the device's time zone. The day 1970-01-01
  // starts at 18:00 UTC the day before, giving -21600; the next day gives 64800. Earlier birthdays
  // are negative.
  return QDateTime(day, QTime(0, 0), QTimeZone(6 * 3600)).toSecsSinceEpoch();
}

Json vehicleIntakeUnitJson(const VehicleIntakeValues &values, const QString &branchId, const std::optional<QString> &role) {
  Json unit = Json::object();
  unit["branch_id"] = branchId.toStdString();
  unit["product_id"] = values.productId.value_or(QString()).toStdString();
  unit["vehicle_class"] = values.vehicleClass.toStdString();
  unit["vin_chassis"] = trimText(values.vinChassis).toStdString();
  unit["reg_status"] = values.regStatus.toStdString();
  // Required numbers always get a key, with 0 standing in for text that does not read; an emptied
  // mileage field is thus sent as 0.
  unit["year_mfg"] = wholeOf(values.yearMfg).value_or(0);
  unit["mileage_km"] = wholeOf(values.mileage).value_or(0);
  unit["condition_grade"] = values.conditionGrade.toStdString();
  unit["fuel_conversion"] = values.fuelConversion.toStdString();
  unit["accident_declaration"] = values.accidentDeclaration.toStdString();
  unit["price_paisa"] = paisaOf(values.price).value_or(0);
  unit["negotiable"] = values.negotiable;
  unit["emi_override"] = values.emiOverride.toStdString();
  // From here on a key is added only when there is a value, so an absent key, not a null or "",
  // means nothing was entered.
  if (const auto text = filledOrNone(values.registrationNo)) unit["registration_no"] = text->toStdString();
  if (const auto year = wholeOf(values.yearReg)) unit["year_reg"] = *year;
  if (const auto text = filledOrNone(values.color)) unit["color"] = text->toStdString();
  if (const auto text = filledOrNone(values.accidentNote)) unit["accident_note"] = text->toStdString();
  // The role is tested here as well as in the price step: an amount already typed stays in the
  // values, and this test keeps it out of the record if the role at submit may not see it.
  if (vehicleCanSeeFloorPrice(role)) {
    if (const auto paisa = paisaOf(values.floorPrice)) unit["floor_price_paisa"] = *paisa;
  }
  if (vehicleCanSeeAcquisitionCost(role)) {
    if (const auto paisa = paisaOf(values.acquisitionCost)) unit["acquisition_cost_paisa"] = *paisa;
  }
  return unit;
}

// Optional details are left out when blank, as in the unit object. The birthday goes as seconds,
// not as a calendar date.
Json vehicleIntakeKycJson(const VehicleIntakeValues &values) {
  Json kyc = Json::object();
  kyc["seller_name"] = trimText(values.sellerName).toStdString();
  kyc["seller_phone"] = trimText(values.sellerPhone).toStdString();
  kyc["id_type"] = values.idType.toStdString();
  kyc["id_number"] = trimText(values.idNumber).toStdString();
  if (const auto text = filledOrNone(values.fatherName)) kyc["father_name"] = text->toStdString();
  if (const auto text = filledOrNone(values.motherName)) kyc["mother_name"] = text->toStdString();
  if (values.dateOfBirth) kyc["dob"] = vehicleIntakeDobSeconds(*values.dateOfBirth);
  if (const auto text = filledOrNone(values.sellerAddress)) kyc["seller_address"] = text->toStdString();
  if (const auto text = filledOrNone(values.sellerEmail)) kyc["seller_email"] = text->toStdString();
  // Written as a constant because the "kyc" step, which the seller road passes through, does not
  // let the user on without consent.
  kyc["consent_given"] = true;
  kyc["consent_version"] = "v1";
  return kyc;
}

// Local counterpart of the unit object, with the same trimming, number fallbacks and role tests.
// Here an absent branch stays none instead of becoming "".
VehicleUnitCreateFields vehicleIntakeCreateFields(const VehicleIntakeValues &values, const std::optional<QString> &branchId,
                                                  const std::optional<QString> &role) {
  VehicleUnitCreateFields fields;
  fields.productId = values.productId.value_or(QString());
  fields.vehicleClass = values.vehicleClass;
  fields.vinChassis = trimText(values.vinChassis);
  fields.regStatus = values.regStatus;
  fields.conditionGrade = values.conditionGrade;
  fields.pricePaisa = paisaOf(values.price).value_or(0);
  // Fixed, not read from the values: submit() comes this way only when acquiredVia is already
  // "existing_stock".
  fields.acquiredVia = QStringLiteral("existing_stock");
  fields.yearMfg = wholeOf(values.yearMfg).value_or(0);
  fields.branchId = branchId;
  fields.registrationNo = filledOrNone(values.registrationNo);
  fields.yearReg = wholeOf(values.yearReg);
  fields.mileageKm = wholeOf(values.mileage).value_or(0);
  fields.color = filledOrNone(values.color);
  fields.fuelConversion = values.fuelConversion;
  fields.accidentDeclaration = values.accidentDeclaration;
  fields.accidentNote = filledOrNone(values.accidentNote);
  fields.negotiable = values.negotiable;
  // For a role that may not see an amount the field is not assigned at all; for one that may, a
  // blank or unreadable amount gives none.
  if (vehicleCanSeeFloorPrice(role)) fields.floorPricePaisa = paisaOf(values.floorPrice);
  if (vehicleCanSeeAcquisitionCost(role)) fields.acquisitionCostPaisa = paisaOf(values.acquisitionCost);
  fields.emiOverride = values.emiOverride;
  return fields;
}

}  // namespace tavro
