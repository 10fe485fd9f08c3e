// The unit page's papers checklist: the seven paper types in a fixed order, those the unit is expected to
// carry (or that already hold something) shown now, the rest deferred under a note that says why; and the
// dialog that sets a paper's status and expiry and uploads its scan.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_media_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The paper types in display order.
QStringList vehiclePaperTypes();

struct VehiclePaperPlan {
  QList<VehicleUnitDocumentRow> shownNow;
  QList<VehicleUnitDocumentRow> deferred;
  // The note over the deferred rows (empty when none is deferred).
  QString noteTitle;
  QString noteBody;
};

// Each type's stored paper, or a "missing" placeholder with an empty id; a type is shown now when the unit is
// expected to carry it or its paper holds something (a status other than "missing", a scan or an expiry).
// The note names the vehicle as what it is, a car or a motorbike.
VehiclePaperPlan vehiclePaperPlan(const QString &regStatus, const std::optional<QString> &auctionGrade,
                                  const QList<VehicleUnitDocumentRow> &stored, bool bn, bool motorbike = false);

// What the paper dialog hands back on Save.
struct VehicleDocumentChoice {
  QString status;
  std::optional<QDateTime> expiresOn;
};

// A picked calendar date as the instant it stands for: its midnight in Dhaka (UTC+6).
QDateTime vehiclePaperExpiryOf(const QDate &date);

// The dialog through showAppModalSheet: the chosen status and expiry on Save, nothing on Cancel.
QCoro::Task<std::optional<VehicleDocumentChoice>> showVehicleDocumentEditDialog(QWidget *context, ProviderContainer &container,
                                                                                VehicleUnitDocumentRow paper, QString unitId);

}  // namespace tavro
