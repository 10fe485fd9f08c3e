// The leads one tab of the leads inbox shows, for one status and one assignee, paged as every motors list is
// (vehicle_paged_list_p.h): the below-floor hint comes from the mirrored units, a lead read back from the
// mirror keeps what was changed here and not yet sent, and a server's first page is led by the leads created
// on this device that the server has not received.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_lead_rows.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_paged_list_p.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class VehicleLeadsList final : public VehiclePagedList {
  Q_OBJECT

 public:
  // `assignee`: none for every lead, "unassigned", or a user id.
  VehicleLeadsList(ProviderContainer &container, QString status, std::optional<QString> assignee, QObject *parent = nullptr);

  const QString &status() const { return status_; }
  const std::optional<QString> &assignee() const { return assignee_; }
  const QList<VehicleLeadRow> &rows() const { return rows_; }
  bool isFirstLoad() const { return firstLoad_; }
  // No local store to read: the first load found nothing to show.
  bool isUnavailable() const { return unavailable_; }
  // Applies one fetched page as a load would; for the benchmark of a page over a large mirror.
  void applyPage(QList<VehicleLeadRow> rows, std::optional<QString> cursor, Source source, bool replace);

 private:
  QCoro::Task<void> loadOnce(bool firstPage) override;

  ProviderContainer &container_;
  QString status_;
  std::optional<QString> assignee_;
  QList<VehicleLeadRow> rows_;
  bool firstLoad_ = true;
  bool unavailable_ = false;
};

}  // namespace tavro
