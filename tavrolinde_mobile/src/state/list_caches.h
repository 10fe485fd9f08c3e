// Lists whose writes have no local table show a change at once through an in-memory map of changed records
// and a counter raised after every change, which the lists watch to read again. Sign-out resets them all so
// that the next person at the till starts from fresh lists.
#pragma once

#include "tavrolinde_mobile/src/db/customer_repository.h"
#include "tavrolinde_mobile/src/state/users_overlay.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tavro {

// Customers changed here as this device expects the server to have them, by id, in the order they were
// first put: a new id goes to the end, a replaced one keeps its place.
class CustomerOverlay {
 public:
  const QList<Customer> &entries() const { return entries_; }
  bool isEmpty() const { return entries_.isEmpty(); }
  qsizetype size() const { return entries_.size(); }
  const Customer *find(const QString &id) const;
  bool contains(const QString &id) const { return find(id) != nullptr; }
  void put(const Customer &customer);
  void remove(const QString &id);

  bool operator==(const CustomerOverlay &) const = default;

 private:
  QList<Customer> entries_;
};

// Kept until sign-out; every change goes through mutateCache (customers.h).
inline const StateProvider<CustomerOverlay> customersOptimisticCacheProvider{
    QStringLiteral("customersOptimisticCacheProvider"), [](Ref &) { return CustomerOverlay{}; }};
inline const StateProvider<int> customersCacheBumpProvider{QStringLiteral("customersCacheBumpProvider"),
                                                           [](Ref &) { return 0; }};

// Staff records edited here and not yet confirmed, by user id; every change goes through mutateUsersCache
// (users.h).
inline const StateProvider<UsersOverlay> usersOptimisticCacheProvider{
    QStringLiteral("usersOptimisticCacheProvider"), [](Ref &) { return UsersOverlay{}; }};
inline const StateProvider<int> usersCacheBumpProvider{QStringLiteral("usersCacheBumpProvider"),
                                                       [](Ref &) { return 0; }};

// Watched by the purchasing lists.
inline const StateProvider<int> purchasingCacheBumpProvider{QStringLiteral("purchasingCacheBumpProvider"),
                                                            [](Ref &) { return 0; }};

// Watched by the prescription list.
inline const StateProvider<int> rxListBumpProvider{QStringLiteral("rxListBumpProvider"), [](Ref &) { return 0; }};

}  // namespace tavro
