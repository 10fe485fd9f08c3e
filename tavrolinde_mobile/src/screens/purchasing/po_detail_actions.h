// The bar at the foot of a purchase order's page: what the order's status and the signed-in user's
// permissions allow (edit, submit for approval, send, approve, reject, reopen, cancel, receive goods). Each
// write is queued in the outbox through the purchasing controller; approving and rejecting ask for the
// manager PIN, and the user who submitted an order may reject it but never approve it.
#pragma once

#include "tavrolinde_mobile/src/state/auth_user.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

enum class PoAction { edit, submit, send, cancel, receiveGoods, reopen, approve, reject };

// The buttons of the bar, left to right, for this order and user (none without a user; an owner passes
// every permission).
QList<PoAction> poDetailActions(const PurchaseOrderSummaryDto &order, const std::optional<AuthUser> &user);
// The right the order's next steps need that this user lacks ("purchasing.approve" for an order awaiting
// approval, "purchasing.manage" for the others with steps); none when the user holds it or no step is left.
std::optional<QString> poMissingRight(const PurchaseOrderSummaryDto &order, const std::optional<AuthUser> &user);
// The submitter (or, with none recorded, the creator) is this user; false when either id is absent.
bool poSelfSubmitted(const PurchaseOrderSummaryDto &order, const std::optional<AuthUser> &user);
// The button's key ("po-detail-approve", ...).
QString poActionKey(PoAction action);

}  // namespace tavro
