// The dealer's buyer leads as the leads pages read and change them: a page of a tab (the server's when it
// answers, written through to the mirror, else the mirror's own), the staff a lead can be handed to, and the
// offline lead and its moves, which travel as outbox rows.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_lead_rows.h"
#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_mobile/src/state/vehicle_stock.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// A page of the leads of `status` (every status when empty) and `assignee` (a user id, "unassigned", or
// every lead without one): the server's page after `serverCursor`, led on a first server page by the leads
// logged here and not yet sent, and without the leads that a move made here and not yet sent took out of the
// tab; when the server does not answer, the mirror's page after `localCursor`. None when neither can be read.
QCoro::Task<std::optional<VehicleListPage<VehicleLeadRow>>> readVehicleLeadsPage(ProviderContainer &container, QString status,
                                                                                 std::optional<QString> assignee,
                                                                                 std::optional<QString> serverCursor,
                                                                                 std::optional<QString> localCursor, int pageSize);
// The first 100 active staff, to hand a lead to; none without a workspace or when the server does not answer.
QCoro::Task<std::optional<QList<User>>> readVehicleLeadStaff(ProviderContainer &container);

// Queues the lead and stores it (one transaction). None, nothing stored, without the mirror or the outbox;
// the refusal when the lead's type is paused on its booked unit; else the lead's local id. Throws what the
// database throws, having stored nothing.
std::optional<Result<QString, VehicleLeadError>> logVehicleLead(ProviderContainer &container, const VehicleLeadCreate &lead);
// Queues a lead's new status or assignee (either or both) and writes them. False, nothing queued, without the
// mirror or the outbox. Throws what the database throws.
bool moveVehicleLead(ProviderContainer &container, const QString &leadId, const std::optional<QString> &status,
                     const std::optional<QString> &assignee);

}  // namespace tavro
