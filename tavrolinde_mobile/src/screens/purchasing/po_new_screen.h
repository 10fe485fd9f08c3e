// The purchase order form ("/home/purchasing/orders/new"): supplier, branch, expected delivery, notes,
// shipping and the lines added one at a time in the line sheet. A new order is queued in the outbox
// ("po.create", with "po.send" when sent at once) and so works offline; an order still in draft is opened
// here from its page for editing and saved back to the server with one PATCH.
#pragma once

#include "tavrolinde_mobile/src/state/purchase_order_draft.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"
