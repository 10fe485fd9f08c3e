/*
 * Attaches a chosen customer in two places that must name the same person: the cart takes the id,
 * and a provider takes the contacts, on-account figures and the name already in the chosen
 * language.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_customer_attach_sheet.h"

#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro {

void applyAttachedCustomer(ProviderContainer &container, const Customer &customer, bool fresh, bool bengali) {
  container.notifier(posCartProvider).attachCustomer(customer.id);
  container.set(posAttachedCustomerProvider,
                PosAttachedCustomer{customer.id, customer.displayName(bengali), customer.phone, customer.email,
                                    customer.onAccountBalanceMinor, customer.onAccountLimitMinor, fresh});
}

}  // namespace tavro
