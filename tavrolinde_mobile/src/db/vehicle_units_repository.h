// The dealer's vehicle units on the device (table vehicle_units): a mirror of the units the server returns to
// the vehicle list and the unit page, so both work offline, and the optimistic rows of the offline unit
// writes (intake, edit, listing switch), which travel as outbox rows.
//
// A unit's status changes here only through the booking writes; listed through enqueueSetListed; everything
// else arrives with the next fetch, which overwrites the mirrored columns. Rows are never deleted.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_repository_support.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"

#include <QDateTime>
#include <QList>
#include <QString>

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

class VehicleUnitsRepository : public VehicleRepositoryBase {
 public:
  VehicleUnitsRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                         const Clock &clock = systemClock());

  // The fetched unit of a detail page (its photos and documents go to the media repository).
  bool upsertFromDetail(const VehicleUnitDetailDto &detail);
  // Stores a server unit: every mirrored column is replaced, except the creation time of a stored row, and
  // the floor price and acquisition cost when the answer left their keys out (a role that may not see them
  // must not erase what a manager's fetch stored). False for an empty id, and false (nothing written) while
  // a write of the unit made on this device still waits in the outbox (its create, edit, listing switch or
  // a booking that changed its status): the fetch predates it, and would undo on screen what the user did.
  bool upsert(const VehicleUnitDto &unit);
  // The units created on this device whose create has not reached the server yet, matching the filters
  // (the cursor is not read), newest first: a server page cannot hold them yet.
  QList<VehicleUnitRow> unsentCreates(const VehicleUnitListOptions &options = {}) const;

  std::optional<VehicleUnitRow> findById(const QString &unitId) const;
  // Newest first (equal creation times by id), at most `pageSize` rows after the cursor.
  VehicleUnitPage listUnits(int pageSize, const VehicleUnitListOptions &options = {}) const;

  // Queues "vehicle_unit.create" and stores the unit as available, not listed; returns its "veh_" id.
  QString enqueueCreate(OutboxWriter &outbox, const VehicleUnitCreateFields &fields);
  // Queues "vehicle_unit.update" and writes the given columns; false (nothing queued or written) when the
  // fields change nothing.
  bool enqueueUpdate(OutboxWriter &outbox, const QString &unitId, const VehicleUnitUpdateFields &fields);
  // Queues "vehicle_unit.set_listed" and writes the flag. The server re-checks its listing gate.
  void enqueueSetListed(OutboxWriter &outbox, const QString &unitId, bool listed);
};

}  // namespace tavro
