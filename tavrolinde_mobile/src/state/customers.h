// The workspace's customers as the counter's customer picker sees them, and the one customer write it
// makes. A list comes from the server and is kept on the device (unfiltered lists only), so a counter that
// starts offline still finds the customers it saw; customers created on this device are queued in the
// outbox and stand in an overlay over every list until sign-out.
#pragma once

#include "tavrolinde_mobile/src/db/customer_repository.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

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
  // No workspace, or offline with nothing on the device: nothing real to show (no sample customers are
  // offered, so none can be attached to a sale).
  bool isMock = false;
  // Read from the device's copy because the server could not be reached.
  bool isCached = false;
  bool operator==(const CustomersSnapshot &) const = default;
};

// Customers changed on this device (customersOptimisticCacheProvider): the customer's record object by id.
using CustomerOverlay = QHash<QString, Json>;

// The record object an overlay entry holds ("created_at" and "updated_at" as epoch milliseconds).
Json customerOverlayJson(const Customer &customer);

// Copies the overlay, lets `edit` change the copy, stores it and bumps the reload counter.
void mutateCache(ProviderContainer &container, const std::function<void(CustomerOverlay &)> &edit);
// The overlay merged over a loaded list: overlay entries replace the list's customers of the same id in
// place; the other overlay entries (those matching the search when there is one) go first, oldest first.
QList<Customer> applyCustomerOverlay(const QList<Customer> &list, const CustomerOverlay &overlay, const QString &q);

extern const FutureProviderFamily<CustomersSnapshot, CustomersQuery> customersProvider;

struct CustomerInput {
  QString name;
  // In the customer form's normal form.
  QString phone;
  std::optional<QString> email;
  std::optional<QString> address;
  qint64 onAccountLimitPaisa = 0;
  std::optional<QString> notes;

  Json toJson() const;
};

enum class CustomerActionErrorKind { noWorkspace, missingActor, missingPin, writeFailed };

struct CustomerActionError {
  CustomerActionErrorKind kind = CustomerActionErrorKind::writeFailed;
  QString message;
  QString typeName() const;
};

class CustomerActionsController {
 public:
  explicit CustomerActionsController(ProviderContainer &container) : container_(container) {}

  // Stores the customer in the overlay under a temporary id ("cus_tmp_" and a UUID) and queues its
  // "customer.create" row; the temporary id.
  Result<QString, CustomerActionError> create(const CustomerInput &input);

 private:
  ProviderContainer &container_;
};

extern const Provider<std::shared_ptr<CustomerActionsController>> customerActionsControllerProvider;

}  // namespace tavro
