#include "tavrolinde_mobile/src/state/customers.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/net/offline_fallback.h"
#include "tavrolinde_mobile/src/services/app_services.h"

#include <QSet>
#include <QTimeZone>

#include <exception>

namespace tavro {

namespace customers_state_detail {

std::shared_ptr<AppDatabase> openDatabase(Ref &ref) {
  // Reading the list must not be what opens the database.
  if (!ref.container().exists(appDatabaseProvider)) return nullptr;
  return readyAppDatabase(ref.read(appDatabaseProvider));
}

void writeThrough(Ref &ref, const QString &slug, const QList<Customer> &customers) {
  if (customers.isEmpty()) return;
  try {
    if (const std::shared_ptr<AppDatabase> database = openDatabase(ref)) {
      CustomerRepository(database, *ref.read(clockProvider)).upsertAll(slug, customers);
    }
  } catch (const std::exception &) {
    // The device copy is a convenience; a failed write leaves the previous copy.
  }
}

// The device copy for the search: the newest 50 that match; nothing when the copy is empty or unreadable.
QList<Customer> cachedCustomers(Ref &ref, const QString &slug, const QString &q) {
  try {
    const std::shared_ptr<AppDatabase> database = openDatabase(ref);
    if (!database) return {};
    CustomerRepository repository(database, *ref.read(clockProvider));
    if (repository.count(slug) == 0) return {};
    return repository.search(slug, q);
  } catch (const std::exception &) {
    return {};
  }
}

// Whether the outbox still holds an unsent write that names the customer: its create (by temporary id) or
// any other row by "customer_id", a sale on its account included. Unknown (no open database, a failing
// read) counts as yes.
bool hasUnsentWrites(Ref &ref, const QString &workspaceId, const QString &customerId) {
  try {
    const std::shared_ptr<AppDatabase> database = openDatabase(ref);
    if (!database) return true;
    const std::optional<SqlRow> row = database->connection().queryOne(
        QStringLiteral("SELECT COUNT(*) AS n FROM outbox WHERE workspace_id = ? AND status != 'sent' AND "
                       "((kind = 'customer.create' AND json_extract(payload_json, '$.client_temp_id') = ?) OR "
                       "(kind != 'customer.create' AND json_extract(payload_json, '$.customer_id') = ?))"),
        workspaceId, customerId, customerId);
    return !row || row->value(QStringLiteral("n")).asInt() > 0;
  } catch (...) {
    return true;
  }
}

// After a successful server read, entries whose writes have all been sent have done their part: the
// server's copy shows them now (and a temporary id has its server twin). They leave the overlay without a
// bump, so the lists are not read again for it.
CustomerOverlay settledOverlay(Ref &ref, const QString &workspaceId, const CustomerOverlay &overlay) {
  if (overlay.isEmpty()) return overlay;
  CustomerOverlay kept;
  for (const Customer &entry : overlay.entries()) {
    if (hasUnsentWrites(ref, workspaceId, entry.id)) kept.put(entry);
  }
  if (!(kept == overlay)) ref.container().set(customersOptimisticCacheProvider, kept);
  return kept;
}

QCoro::Task<CustomersSnapshot> loadCustomers(Ref ref, CustomersQuery query) {
  ref.watch(customersCacheBumpProvider);
  const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
  if (!api) {
    co_return CustomersSnapshot{applyCustomerOverlay(sampleCustomers(query.q), ref.read(customersOptimisticCacheProvider), query.q),
                                true, false};
  }
  ApiCallOptions options;
  options.query.append({QStringLiteral("limit"), QString::number(query.limit)});
  if (!query.q.isEmpty()) options.query.append({QStringLiteral("q"), query.q});
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/customers"), std::move(options));
  // Read only now, so that a change queued while the request was out is merged into this answer.
  const CustomerOverlay overlay = ref.read(customersOptimisticCacheProvider);
  if (answer.isOk()) {
    QList<Customer> customers;
    if (const Json *items = asArray(answer.value(), "items")) {
      for (const Json &item : *items) {
        if (item.is_object()) customers.append(Customer::fromJson(item));
      }
    }
    if (query.q.isEmpty()) writeThrough(ref, api->slug(), customers);
    const CustomerOverlay settled = settledOverlay(ref, api->slug(), overlay);
    co_return CustomersSnapshot{applyCustomerOverlay(customers, settled, query.q), false, false};
  }
  if (isOfflineError(answer.error())) {
    // An empty copy is an empty list: sample customers here could be attached to a real sale.
    co_return CustomersSnapshot{applyCustomerOverlay(cachedCustomers(ref, api->slug(), query.q), overlay, query.q), false,
                                true};
  }
  // A refusal or a server fault is not "the shop has no customers".
  throw ErrorValue(answer.error());
}

QDateTime utcMidnight(int year, int month, int day) { return QDateTime(QDate(year, month, day), QTime(0, 0), QTimeZone::utc()); }

Customer sample(const char *id, const char *name, std::optional<QString> nameBn, const char *phone,
                std::optional<QString> address, qint64 balance, qint64 limit, CustomerStatus status, QDateTime created,
                QDateTime updated) {
  Customer customer;
  customer.id = QString::fromLatin1(id);
  customer.phone = QString::fromLatin1(phone);
  customer.name = QString::fromUtf8(name);
  customer.nameBn = std::move(nameBn);
  customer.address = std::move(address);
  customer.onAccountBalanceMinor = balance;
  customer.onAccountLimitMinor = limit;
  customer.status = status;
  customer.createdAt = std::move(created);
  customer.updatedAt = std::move(updated);
  return customer;
}

}  // namespace customers_state_detail

const Customer *CustomerOverlay::find(const QString &id) const {
  for (const Customer &customer : entries_) {
    if (customer.id == id) return &customer;
  }
  return nullptr;
}

void CustomerOverlay::put(const Customer &customer) {
  for (Customer &entry : entries_) {
    if (entry.id == customer.id) {
      entry = customer;
      return;
    }
  }
  entries_.append(customer);
}

void CustomerOverlay::remove(const QString &id) {
  entries_.removeIf([&id](const Customer &customer) { return customer.id == id; });
}

void mutateCache(ProviderContainer &container, const std::function<void(CustomerOverlay &)> &edit) {
  CustomerOverlay copy = container.read(customersOptimisticCacheProvider);
  edit(copy);
  container.set(customersOptimisticCacheProvider, copy);
  container.update(customersCacheBumpProvider, [](int bump) { return bump + 1; });
}

bool customerMatches(const Customer &customer, const QString &q) {
  return customer.name.value_or(QString()).toLower().contains(q.toLower()) ||
         customer.nameBn.value_or(QString()).contains(q) || customer.phone.contains(q);
}

QList<Customer> applyCustomerOverlay(const QList<Customer> &list, const CustomerOverlay &overlay, const QString &q) {
  if (overlay.isEmpty()) return list;
  QList<Customer> listed = list;
  QSet<QString> listedIds;
  for (Customer &customer : listed) {
    listedIds.insert(customer.id);
    if (const Customer *changed = overlay.find(customer.id)) customer = *changed;
  }
  QList<Customer> result;
  for (const Customer &entry : overlay.entries()) {
    if (!listedIds.contains(entry.id) && (q.isEmpty() || customerMatches(entry, q))) result.append(entry);
  }
  result.append(listed);
  return result;
}

QList<Customer> sampleCustomers(const QString &q) {
  using customers_state_detail::sample;
  using customers_state_detail::utcMidnight;
  QList<Customer> samples{
      sample("cus_mock_1", "Rahim Uddin", QStringLiteral("রহিম উদ্দিন"), "+8801711000001",
             QStringLiteral("House 12, Road 7, Dhanmondi, Dhaka"), -1250000, 5000000, CustomerStatus::active,
             utcMidnight(2025, 11, 4), utcMidnight(2026, 5, 20)),
      sample("cus_mock_2", "Nasrin Akter", QStringLiteral("নাসরিন আক্তার"), "+8801812000002",
             QStringLiteral("Flat 3B, Section 10, Mirpur, Dhaka"), 0, 2000000, CustomerStatus::active,
             utcMidnight(2026, 1, 12), utcMidnight(2026, 4, 1)),
      sample("cus_mock_3", "Karim Hossain", std::nullopt, "+8801913000003", std::nullopt, -350000, 1000000,
             CustomerStatus::inactive, utcMidnight(2025, 8, 15), utcMidnight(2026, 2, 28)),
  };
  if (q.isEmpty()) return samples;
  samples.removeIf([&q](const Customer &customer) { return !customerMatches(customer, q); });
  return samples;
}

std::optional<Customer> sampleCustomerById(const QString &id) {
  for (const Customer &customer : sampleCustomers()) {
    if (customer.id == id) return customer;
  }
  return std::nullopt;
}

const FutureProviderFamily<CustomersSnapshot, CustomersQuery> customersProvider{
    QStringLiteral("customersProvider"),
    [](Ref ref, CustomersQuery query) { return customers_state_detail::loadCustomers(std::move(ref), std::move(query)); },
    Lifetime::autoDispose};

}  // namespace tavro
