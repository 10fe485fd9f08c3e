// A vehicle unit as the device keeps it, a page of them, the filters of a list, and the fields of a unit
// taken into stock and of an edit, as the stock pages show and fill them.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

struct VehicleUnitRow {
  QString id;
  std::optional<QString> productId;
  QString vehicleClass = QStringLiteral("car");
  std::optional<QString> vinChassis;
  std::optional<QString> engineNo;
  QString regStatus = QStringLiteral("brand_new");
  std::optional<QString> registrationNo;
  std::optional<qint64> yearMfg;
  std::optional<qint64> yearReg;
  qint64 mileageKm = 0;
  std::optional<QString> color;
  QString conditionGrade = QStringLiteral("new");
  QString fuelConversion = QStringLiteral("none");
  std::optional<QString> auctionGrade;
  QString accidentDeclaration = QStringLiteral("none");
  std::optional<QString> accidentNote;
  qint64 pricePaisa = 0;
  bool negotiable = false;
  std::optional<qint64> floorPricePaisa;
  std::optional<qint64> acquisitionCostPaisa;
  QString status = QStringLiteral("available");
  bool listed = false;
  QString emiOverride = QStringLiteral("inherit");
  std::optional<QDateTime> featuredUntil;
  std::optional<QDateTime> createdAt;

  bool operator==(const VehicleUnitRow &) const = default;
};

struct VehicleUnitPage {
  QList<VehicleUnitRow> rows;
  std::optional<QString> nextCursor;  // none on the last page

  bool operator==(const VehicleUnitPage &) const = default;
};

struct VehicleUnitListOptions {
  std::optional<QString> cursor;
  std::optional<bool> listed;
  std::optional<QString> status;        // empty text: every status
  std::optional<QString> vehicleClass;  // empty text: every class
};

// A vehicle taken into stock (the intake wizard).
struct VehicleUnitCreateFields {
  QString productId;  // the catalog make, model, trim and year
  QString vehicleClass = QStringLiteral("car");
  QString vinChassis;
  QString regStatus = QStringLiteral("brand_new");
  QString conditionGrade = QStringLiteral("new");
  qint64 pricePaisa = 0;
  QString acquiredVia = QStringLiteral("existing_stock");
  qint64 yearMfg = 0;
  std::optional<QString> branchId;
  std::optional<QString> engineNo;
  std::optional<QString> registrationNo;
  std::optional<qint64> yearReg;
  qint64 mileageKm = 0;
  std::optional<QString> color;
  std::optional<qint64> ownershipSerial;
  QString fuelConversion = QStringLiteral("none");
  std::optional<QString> auctionGrade;
  QString accidentDeclaration = QStringLiteral("none");
  std::optional<QString> accidentNote;
  bool negotiable = true;
  std::optional<qint64> floorPricePaisa;
  std::optional<qint64> acquisitionCostPaisa;
  QString emiOverride = QStringLiteral("inherit");
  std::optional<QString> sellerKycId;

  // The create payload's "fields": product_id, vehicle_class, vin_chassis, reg_status, condition_grade,
  // price_paisa, acquired_via, year_mfg, branch_id*, registration_no*, year_reg*, mileage_km, color*,
  // fuel_conversion, accident_declaration, accident_note*, negotiable, floor_price_paisa*,
  // acquisition_cost_paisa*, emi_override (* only when given). The engine number, ownership serial, auction
  // grade and identity-check id stay on the device.
  Json toFieldsJson() const;
};

// An edit of a unit: only the fields given change.
struct VehicleUnitUpdateFields {
  std::optional<QString> vinChassis;
  std::optional<QString> engineNo;
  std::optional<QString> regStatus;
  std::optional<QString> registrationNo;
  std::optional<qint64> yearReg;
  std::optional<qint64> mileageKm;
  std::optional<QString> color;
  std::optional<QString> conditionGrade;
  std::optional<QString> fuelConversion;
  std::optional<QString> accidentDeclaration;
  std::optional<QString> accidentNote;
  std::optional<qint64> pricePaisa;
  std::optional<bool> negotiable;
  std::optional<qint64> floorPricePaisa;
  std::optional<qint64> acquisitionCostPaisa;
  std::optional<QString> emiOverride;
  std::optional<QDateTime> featuredUntil;
  // Without a featured-until time: sends "featured_until" null and clears the stored time.
  bool clearFeaturedUntil = false;

  // The given fields in the order above, under their column names; "featured_until" last, as epoch seconds
  // or null.
  Json toSparseFieldsJson() const;
};

}  // namespace tavro
