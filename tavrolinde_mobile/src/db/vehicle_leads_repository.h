// A dealer's leads (table vehicle_leads): a buyer's call, message, offer or test-drive request, optionally on
// a unit, with its pipeline status and the salesperson assigned. Mirrored from the leads inbox and written
// offline. While a unit is booked, offers and test-drive requests on it are refused and any other lead is
// kept as a backup lead.
//
// Every lead read also says whether an offer is below the unit's floor price, from the units mirror; the
// server sends floor prices only to some roles, so the hint shows only where such a fetch was made.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_lead_rows.h"
#include "tavrolinde_mobile/src/db/vehicle_repository_support.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

class VehicleLeadsRepository : public VehicleRepositoryBase {
 public:
  VehicleLeadsRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                         const Clock &clock = systemClock());

  std::optional<VehicleLeadRow> findById(const QString &leadId) const;
  // Newest first, at most `pageSize` rows after the cursor.
  VehicleLeadPage listLeads(int pageSize, const VehicleLeadListOptions &options = {}) const;
  // False for an empty id, and for a lead with a change of this device still waiting to be sent (the
  // server's copy is older than the local row). The server's below-floor hint is not stored.
  bool upsertFromList(const VehicleLeadDto &lead);
  // Every lead of a fetched page as upsertFromList, in one transaction (one write to disk, not one a lead).
  void upsertPageFromList(const QList<VehicleLeadDto> &leads);

  // Queues "vehicle_lead.create" and stores the lead as new and unassigned; Ok with its "vld_" id. On a
  // booked unit an offer or test-drive request is refused before anything is queued or written, and any
  // other lead is stored as a backup lead (the mark is not sent).
  Result<QString, VehicleLeadError> enqueueCreate(OutboxWriter &outbox, const VehicleLeadCreate &lead);
  // Queues "vehicle_lead.update" with the given status and assignee (also when neither is given) and writes
  // them; updated_at always moves.
  void enqueueUpdate(OutboxWriter &outbox, const QString &leadId, const std::optional<QString> &status = std::nullopt,
                     const std::optional<QString> &assignedUserId = std::nullopt);
};

}  // namespace tavro
