// One purchase order as the server holds it ("/home/purchasing/orders/:id"): the header with its status and
// totals, the rejection reason, who submitted, approved or rejected it, the lines and the notes, with the
// bar of what the user may do next at the foot.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_state.h"

#include <QHash>
#include <QString>

namespace tavro {

class ProviderContainer;
struct PaperBadgeLook;

// The badge of an order status; any other status shows its own text, muted.
PaperBadgeLook poStatusBadgeLook(const QString &status);

// The approval history's names by user id: known only with "staff.view" and a users list that is the
// workspace's own (not loading, not failed, not sample users); a name, else the e-mail.
QHash<QString, QString> poApproverNames(ProviderContainer &container);

}  // namespace tavro
