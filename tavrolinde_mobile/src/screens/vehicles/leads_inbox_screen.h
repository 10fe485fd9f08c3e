// The motor dealer's leads inbox ("/home/vehicles/leads", motors shops only): one tab per lead status, a
// filter by assignee, one card per lead with what the signed-in user may do with it (take it, hand it to a
// colleague, move it on, open a booking for its vehicle) and a button that logs a new lead. Pages come from
// the server when it answers and from the device's mirror otherwise (leads_inbox_list.h); every change is a
// local change and an outbox row, so the inbox works offline.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_lead_rows.h"
#include "tavrolinde_mobile/src/net/users_models.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavro {

// The statuses a lead may move to from `status`, in the order offered; none for "won", "lost" and any
// status outside the pipeline.
QStringList vehicleLeadMoves(const QString &status);
// The staff user's name (or e-mail when the name is empty) for an assignee in `staff`, else the id itself.
QString vehicleLeadAssigneeName(const QString &userId, const QList<User> &staff);

struct VehicleLeadCardActions {
  std::function<void(QString status)> move;
  std::function<void()> assignToMe;
  std::function<void()> assignTo;
  std::function<void()> createBooking;
};

}  // namespace tavro
