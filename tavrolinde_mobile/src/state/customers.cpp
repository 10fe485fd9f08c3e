#include "tavrolinde_mobile/src/state/customers.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/offline_fallback.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"

#include <QUuid>

#include <algorithm>

#include <exception>

namespace tavro {

namespace customers_state_detail {

bool overlayMatches(const Customer &customer, const QString &q) {
  return customer.name.value_or(QString()).toLower().contains(q.toLower()) ||
         customer.nameBn.value_or(QString()).contains(q) || customer.phone.contains(q);
}

std::shared_ptr<AppDatabase> openDatabase(Ref &ref) {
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

std::optional<QList<Customer>> cachedCustomers(Ref &ref, const QString &slug, const QString &q) {
  try {
    const std::shared_ptr<AppDatabase> database = openDatabase(ref);
    if (!database) return std::nullopt;
    CustomerRepository repository(database, *ref.read(clockProvider));
    if (repository.count(slug) == 0) return std::nullopt;
    return repository.search(slug, q);
  } catch (const std::exception &) {
    return std::nullopt;
  }
}

QCoro::Task<CustomersSnapshot> loadCustomers(Ref ref, CustomersQuery query) {
  ref.watch(customersCacheBumpProvider);
  const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
  if (!api) co_return CustomersSnapshot{applyCustomerOverlay({}, ref.read(customersOptimisticCacheProvider), query.q), true, false};
  ApiCallOptions options;
  options.query.append({QStringLiteral("limit"), QString::number(query.limit)});
  if (!query.q.isEmpty()) options.query.append({QStringLiteral("q"), query.q});
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/customers"), std::move(options));
  const CustomerOverlay overlay = ref.read(customersOptimisticCacheProvider);
  if (answer.isOk()) {
    QList<Customer> customers;
    if (const Json *items = asArray(answer.value(), "items")) {
      for (const Json &item : *items) {
        if (item.is_object()) customers.append(Customer::fromJson(item));
      }
    }
    if (query.q.isEmpty()) writeThrough(ref, api->slug(), customers);
    co_return CustomersSnapshot{applyCustomerOverlay(customers, overlay, query.q), false, false};
  }
  if (isOfflineError(answer.error())) {
    if (const std::optional<QList<Customer>> cached = cachedCustomers(ref, api->slug(), query.q)) {
      co_return CustomersSnapshot{applyCustomerOverlay(*cached, overlay, query.q), false, true};
    }
    co_return CustomersSnapshot{applyCustomerOverlay({}, overlay, query.q), true, false};
  }
  co_return CustomersSnapshot{applyCustomerOverlay({}, overlay, query.q), false, false};
}

}  // namespace customers_state_detail

Json customerOverlayJson(const Customer &customer) {
  Json object = Json::object();
  object["id"] = utf8FromQString(customer.id);
  object["phone"] = utf8FromQString(customer.phone);
  if (customer.name) object["name"] = utf8FromQString(*customer.name);
  if (customer.nameBn) object["name_bn"] = utf8FromQString(*customer.nameBn);
  if (customer.address) object["address"] = utf8FromQString(*customer.address);
  if (customer.email) object["email"] = utf8FromQString(*customer.email);
  object["on_account_balance_minor"] = customer.onAccountBalanceMinor;
  object["on_account_limit_minor"] = customer.onAccountLimitMinor;
  object["status"] = customer.status == CustomerStatus::inactive ? "inactive" : "active";
  object["created_at"] = customer.createdAt.toMSecsSinceEpoch();
  object["updated_at"] = customer.updatedAt.toMSecsSinceEpoch();
  return object;
}

void mutateCache(ProviderContainer &container, const std::function<void(CustomerOverlay &)> &edit) {
  CustomerOverlay copy = container.read(customersOptimisticCacheProvider);
  edit(copy);
  container.set(customersOptimisticCacheProvider, copy);
  container.set(customersCacheBumpProvider, container.read(customersCacheBumpProvider) + 1);
}

QList<Customer> applyCustomerOverlay(const QList<Customer> &list, const CustomerOverlay &overlay, const QString &q) {
  if (overlay.isEmpty()) return list;
  // The map keeps no order of its own: entries go by when they were made.
  QList<Customer> entries;
  for (const Json &object : overlay) entries.append(Customer::fromJson(object));
  std::sort(entries.begin(), entries.end(), [](const Customer &a, const Customer &b) {
    return a.createdAt != b.createdAt ? a.createdAt < b.createdAt : a.id < b.id;
  });
  QList<Customer> merged = list;
  QList<Customer> extra;
  for (const Customer &entry : entries) {
    const auto it = std::find_if(merged.begin(), merged.end(), [&](const Customer &c) { return c.id == entry.id; });
    if (it != merged.end()) {
      *it = entry;
    } else if (q.isEmpty() || customers_state_detail::overlayMatches(entry, q)) {
      extra.append(entry);
    }
  }
  return extra + merged;
}

const FutureProviderFamily<CustomersSnapshot, CustomersQuery> customersProvider{
    QStringLiteral("customersProvider"),
    [](Ref ref, CustomersQuery query) { return customers_state_detail::loadCustomers(std::move(ref), std::move(query)); },
    Lifetime::autoDispose};

Json CustomerInput::toJson() const {
  Json object = Json::object();
  object["name"] = utf8FromQString(name);
  object["phone"] = utf8FromQString(phone);
  if (email && !email->isEmpty()) object["email"] = utf8FromQString(*email);
  if (address && !address->isEmpty()) object["address"] = utf8FromQString(*address);
  object["on_account_limit_paisa"] = onAccountLimitPaisa;
  if (notes && !notes->isEmpty()) object["notes"] = utf8FromQString(*notes);
  return object;
}

QString CustomerActionError::typeName() const {
  switch (kind) {
    case CustomerActionErrorKind::noWorkspace: return QStringLiteral("CustomerActionNoWorkspace");
    case CustomerActionErrorKind::missingActor: return QStringLiteral("CustomerActionMissingActor");
    case CustomerActionErrorKind::missingPin: return QStringLiteral("CustomerActionMissingPin");
    case CustomerActionErrorKind::writeFailed: break;
  }
  return QStringLiteral("CustomerActionWriteFailed");
}

Result<QString, CustomerActionError> CustomerActionsController::create(const CustomerInput &input) {
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  if (!workspace || workspace->slug.isEmpty()) {
    return Err(CustomerActionError{CustomerActionErrorKind::noWorkspace, QStringLiteral("No active workspace")});
  }
  const QString tempId = QStringLiteral("cus_tmp_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  const Clock &clock = *container_.read(clockProvider);
  const QDateTime now = clock.nowUtc();
  Json payload = Json::object();
  payload["client_temp_id"] = utf8FromQString(tempId);
  const Json fields = input.toJson();
  for (const auto &[key, value] : fields.items()) payload[key] = value;
  payload["created_at"] = utf8FromQString(isoUtcTimestamp(now));
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (user) {
    payload["created_by"] = utf8FromQString(user->id);
  } else {
    payload["created_by"] = nullptr;
  }
  try {
    container_.read(outboxWriterProvider)->enqueue(QStringLiteral("customer.create"), payload, workspace->slug);
  } catch (const std::exception &error) {
    return Err(CustomerActionError{CustomerActionErrorKind::writeFailed,
                                   QStringLiteral("Outbox write failed: ") + QString::fromUtf8(error.what())});
  }
  try {
    container_.read(syncStarterProvider)->scheduleDrain(container_);
  } catch (const std::exception &) {
    // The writer's own notice asks for a drain as well.
  }
  Customer customer;
  customer.id = tempId;
  customer.phone = input.phone;
  customer.name = input.name;
  customer.address = input.address;
  customer.onAccountLimitMinor = input.onAccountLimitPaisa;
  customer.createdAt = now;
  customer.updatedAt = now;
  mutateCache(container_, [&customer](CustomerOverlay &overlay) { overlay.insert(customer.id, customerOverlayJson(customer)); });
  return Ok(tempId);
}

const Provider<std::shared_ptr<CustomerActionsController>> customerActionsControllerProvider{
    QStringLiteral("customerActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<CustomerActionsController>(ref.container()); }};

}  // namespace tavro
