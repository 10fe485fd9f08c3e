// The workspace's customers as every customer list sees them: the directory, the counter's customer picker.
// A list comes from the server and is kept on the device (unfiltered lists only), so a till that starts
// offline still finds the customers it saw. Changes queued on this device (customer_actions.h) and balances
// changed at the counter stand in an overlay merged over every list until the server's copy shows them.
#pragma once

#include "tavrolinde_mobile/src/db/customer_repository.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tavro {

struct CustomersQuery {
  QString q;
  int limit = 50;
  // The same list whatever the page size.
  bool operator==(const CustomersQuery &other) const { return q == other.q; }
};

inline std::size_t qHash(const CustomersQuery &query, std::size_t seed = 0) noexcept { return ::qHash(query.q, seed); }

struct CustomersSnapshot {
  QList<Customer> customers;
  // The built-in sample customers: there is no workspace to ask (never true beside isCached).
  bool isMock = false;
  // Read from the device's copy because the server could not be reached (possibly none at all).
  bool isCached = false;
  bool operator==(const CustomersSnapshot &) const = default;
};

// Copies the overlay, lets `edit` change the copy, stores it and bumps the reload counter.
void mutateCache(ProviderContainer &container, const std::function<void(CustomerOverlay &)> &edit);
// The same, as a screen calls it (after a sale on account or a collected due) to give a customer already in
// the overlay its new balance.
inline void mutateCacheW(ProviderContainer &container, const std::function<void(CustomerOverlay &)> &edit) {
  mutateCache(container, edit);
}

// The overlay merged over a loaded list: entries replace the list's customers of the same id in place
// (not tested against the search again); the other entries (only those matching a non-empty search) go
// first, in the overlay's order.
QList<Customer> applyCustomerOverlay(const QList<Customer> &list, const CustomerOverlay &overlay, const QString &q);
// Whether the name (any case), the Bengali name or the phone contains the search text.
bool customerMatches(const Customer &customer, const QString &q);

// The three built-in samples ("cus_mock_1" to "cus_mock_3"), made anew each time, those matching `q`.
QList<Customer> sampleCustomers(const QString &q = QString());
std::optional<Customer> sampleCustomerById(const QString &id);

// Without an API client the samples (isMock). Online: the server's page, written to the device when
// unfiltered; overlay entries whose writes have all been sent leave the overlay. Unreachable: the device's
// newest 50 (isCached, possibly empty). Any other failure is the provider's error (an ErrorValue).
extern const FutureProviderFamily<CustomersSnapshot, CustomersQuery> customersProvider;

}  // namespace tavro
