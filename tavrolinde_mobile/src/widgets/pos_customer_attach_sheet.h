// Finds a customer by name or phone, or creates one, and answers the customer with whether its balance came
// live from the server. `applyAttachedCustomer` puts an answered customer on the sale.
#pragma once

#include "tavrolinde_mobile/src/state/customers.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

struct PosCustomerAttachResult {
  Customer customer;
  // Read from the server's live list or created there just now; false for the device's cached copy.
  bool fresh = false;
};

// None when cancelled or dismissed, and when the customer could only be queued offline (it is attached after
// the next sync).
QCoro::Task<std::optional<PosCustomerAttachResult>> showPosCustomerAttachSheet(QWidget *context,
                                                                               ProviderContainer &container);

// Attaches the customer's id to the cart and makes it the sale's attached customer, its name in the given
// language.
void applyAttachedCustomer(ProviderContainer &container, const Customer &customer, bool fresh, bool bengali);

// Why a suspended customer's sale cannot go on account, as the attach sheet and the payment sheet say it.
QString suspendedOnAccountText(bool bengali);

}  // namespace tavro
