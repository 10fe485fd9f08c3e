#include "tavrolinde_mobile/src/state/customer_actions.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/uuid_source.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/signed_in_actor.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <exception>

namespace tavro {

namespace customer_actions_detail {

CustomerActionError actionError(CustomerActionErrorKind kind) {
  switch (kind) {
    case CustomerActionErrorKind::noWorkspace: return {kind, QStringLiteral("No active workspace")};
    case CustomerActionErrorKind::missingActor: return {kind, QStringLiteral("Sign in required to perform this action")};
    case CustomerActionErrorKind::missingPin: return {kind, QStringLiteral("Manager PIN is required")};
    case CustomerActionErrorKind::writeFailed: break;
  }
  return {CustomerActionErrorKind::writeFailed, QStringLiteral("Outbox write failed")};
}

Json idOrNull(const std::optional<QString> &id) { return id ? Json(utf8FromQString(*id)) : Json(nullptr); }

QString pinHash(const QString &userId, const QString &pin) { return pinAttestationHash(userId, trimText(pin)); }

QList<CustomerDrugProfileEntry> drugProfileOf(const Json &customer) {
  QList<CustomerDrugProfileEntry> entries;
  const Json *list = asArray(customer, "drug_profile");
  if (!list) return entries;
  for (const Json &item : *list) {
    if (!item.is_object()) continue;
    entries.append(CustomerDrugProfileEntry{readString(item, "name").value_or(QString()), parseEpoch(findField(item, "last_at")),
                                            readWholeNumber(item, "total_qty").value_or(0)});
  }
  return entries;
}

QList<CustomerFamilyMembership> familyGroupsOf(const Json &customer) {
  QList<CustomerFamilyMembership> groups;
  const Json *list = asArray(customer, "family_groups");
  if (!list) return groups;
  for (const Json &item : *list) {
    if (!item.is_object()) continue;
    groups.append(CustomerFamilyMembership{readString(item, "group_id").value_or(QString()),
                                           readString(item, "role").value_or(QString())});
  }
  return groups;
}

QCoro::Task<CustomerDetailSnapshot> loadCustomer(Ref ref, QString id) {
  const CustomerOverlay overlay = ref.watch(customersOptimisticCacheProvider);
  const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
  const Customer *pending = overlay.find(id);
  if (!api) {
    if (pending) co_return CustomerDetailSnapshot{*pending, true, {}, {}};
    if (const std::optional<Customer> sample = sampleCustomerById(id)) co_return CustomerDetailSnapshot{*sample, true, {}, {}};
    throw StateError(QStringLiteral("No api client and no mock for ") + id);
  }
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, QStringLiteral("customer id"));
  if (segment.isOk()) {
    const ApiResult answer = co_await api->getJson(QStringLiteral("/api/customers/") + segment.value());
    if (answer.isOk()) {
      const Json &customer = unwrapCustomerAnswer(answer.value());
      co_return CustomerDetailSnapshot{Customer::fromJson(customer), false, drugProfileOf(customer), familyGroupsOf(customer)};
    }
  }
  // A workspace with a server never falls back to a sample: its id could reach a sale.
  if (pending) co_return CustomerDetailSnapshot{*pending, true, {}, {}};
  throw StateError(QStringLiteral("Customer ") + id + QStringLiteral(" not found"));
}

}  // namespace customer_actions_detail

namespace cad = customer_actions_detail;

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

std::optional<CustomerActionError> CustomerActionsController::enqueue(const QString &kind, const Json &payload,
                                                                      const QString &workspaceId) {
  // The writer refuses before the database is open, and a failing insert throws: either is a failed write,
  // and the overlay is left as it was.
  try {
    container_.read(outboxWriterProvider)->enqueue(kind, payload, workspaceId);
  } catch (const std::exception &error) {
    return CustomerActionError{CustomerActionErrorKind::writeFailed,
                               QStringLiteral("Outbox write failed: ") + QString::fromUtf8(error.what())};
  } catch (...) {
    return cad::actionError(CustomerActionErrorKind::writeFailed);
  }
  return std::nullopt;
}

CustomerActionResult CustomerActionsController::create(const CustomerInput &input) {
  const std::optional<QString> slug = currentWorkspaceSlug(container_);
  if (!slug) return Err(cad::actionError(CustomerActionErrorKind::noWorkspace));
  const QString tempId = QStringLiteral("cus_tmp_") + container_.read(uuidSourceProvider)->nextV4();
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  Json payload = Json::object();
  payload["client_temp_id"] = utf8FromQString(tempId);
  const Json fields = input.toJson();
  for (const auto &[key, value] : fields.items()) payload[key] = value;
  payload["created_at"] = utf8FromQString(isoUtcTimestamp(now));
  payload["created_by"] = cad::idOrNull(currentActorId(container_));
  if (std::optional<CustomerActionError> failed = enqueue(QStringLiteral("customer.create"), payload, *slug)) {
    return Err(std::move(*failed));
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
  mutateCache(container_, [&customer](CustomerOverlay &overlay) { overlay.put(customer); });
  return Ok(tempId);
}

CustomerActionResult CustomerActionsController::update(const QString &id, const CustomerInput &input,
                                                       const std::optional<QString> &pin,
                                                       const std::optional<Customer> &previous) {
  const std::optional<QString> slug = currentWorkspaceSlug(container_);
  if (!slug) return Err(cad::actionError(CustomerActionErrorKind::noWorkspace));
  Json fields = Json::object();
  if (!previous || previous->name.value_or(QString()) != input.name) fields["name"] = utf8FromQString(input.name);
  if (!previous || previous->phone != input.phone) fields["phone"] = utf8FromQString(input.phone);
  if (input.email && !input.email->isEmpty()) fields["email"] = utf8FromQString(*input.email);
  const QString address = input.address.value_or(QString());
  // Clearing the field sends the empty text.
  if (!previous || previous->address.value_or(QString()) != address) fields["address"] = utf8FromQString(address);
  if (!previous || previous->onAccountLimitMinor != input.onAccountLimitPaisa) {
    fields["on_account_limit_paisa"] = input.onAccountLimitPaisa;
  }
  if (input.notes && !input.notes->isEmpty()) fields["notes"] = utf8FromQString(*input.notes);
  if (fields.empty()) return Ok(id);

  const std::optional<QString> actor = currentActorId(container_);
  std::optional<QString> hash;
  if (pin && !trimText(*pin).isEmpty()) {
    if (!actor) return Err(cad::actionError(CustomerActionErrorKind::missingActor));
    hash = cad::pinHash(*actor, *pin);
  }
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  Json payload = Json::object();
  payload["customer_id"] = utf8FromQString(id);
  payload["fields"] = fields;
  payload["updated_at"] = utf8FromQString(isoUtcTimestamp(now));
  payload["updated_by"] = cad::idOrNull(actor);
  if (hash) {
    payload["manager_pin_hash"] = utf8FromQString(*hash);
    payload["manager_user_id"] = utf8FromQString(*actor);
  }
  if (std::optional<CustomerActionError> failed = enqueue(QStringLiteral("customer.update"), payload, *slug)) {
    return Err(std::move(*failed));
  }
  mutateCache(container_, [&](CustomerOverlay &overlay) {
    const Customer *entry = overlay.find(id);
    const std::optional<Customer> base = entry ? std::optional<Customer>(*entry) : previous;
    if (!base) return;
    Customer changed;
    changed.id = base->id;
    changed.phone = input.phone;
    changed.name = input.name;
    changed.nameBn = base->nameBn;
    changed.address = input.address ? input.address : base->address;
    changed.onAccountBalanceMinor = base->onAccountBalanceMinor;
    changed.onAccountLimitMinor = input.onAccountLimitPaisa;
    changed.status = base->status;
    changed.createdAt = base->createdAt;
    changed.updatedAt = now;
    overlay.put(changed);
  });
  return Ok(id);
}

CustomerActionResult CustomerActionsController::archive(const QString &id, const QString &pin, const QString &reason) {
  return archiveOrSuspend(true, id, pin, reason);
}

CustomerActionResult CustomerActionsController::suspend(const QString &id, const QString &pin, const QString &reason) {
  return archiveOrSuspend(false, id, pin, reason);
}

CustomerActionResult CustomerActionsController::archiveOrSuspend(bool archive, const QString &id, const QString &pin,
                                                                 const QString &reason) {
  if (trimText(pin).isEmpty()) return Err(cad::actionError(CustomerActionErrorKind::missingPin));
  const std::optional<QString> slug = currentWorkspaceSlug(container_);
  if (!slug) return Err(cad::actionError(CustomerActionErrorKind::noWorkspace));
  const std::optional<QString> actor = currentActorId(container_);
  if (!actor) return Err(cad::actionError(CustomerActionErrorKind::missingActor));
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  Json payload = Json::object();
  payload["customer_id"] = utf8FromQString(id);
  payload["reason"] = utf8FromQString(reason);
  // No "manager_user_id": the hash is made with the id of the last key.
  payload["manager_pin_hash"] = utf8FromQString(cad::pinHash(*actor, pin));
  payload[archive ? "archived_at" : "suspended_at"] = utf8FromQString(isoUtcTimestamp(now));
  payload[archive ? "archived_by" : "suspended_by"] = utf8FromQString(*actor);
  const QString kind = archive ? QStringLiteral("customer.archive") : QStringLiteral("customer.suspend");
  if (std::optional<CustomerActionError> failed = enqueue(kind, payload, *slug)) return Err(std::move(*failed));
  mutateCache(container_, [&](CustomerOverlay &overlay) {
    if (archive) {
      overlay.remove(id);
      return;
    }
    const Customer *entry = overlay.find(id);
    if (!entry) return;
    Customer suspended = *entry;
    suspended.status = CustomerStatus::inactive;
    suspended.updatedAt = now;
    overlay.put(suspended);
  });
  return Ok(id);
}

const Provider<std::shared_ptr<CustomerActionsController>> customerActionsControllerProvider{
    QStringLiteral("customerActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<CustomerActionsController>(ref.container()); }};

const Json &unwrapCustomerAnswer(const Json &data) {
  if (const Json *customer = findField(data, "customer"); customer && customer->is_object()) return *customer;
  if (const Json *inner = findField(data, "data"); inner && inner->is_object()) {
    if (const Json *customer = findField(*inner, "customer"); customer && customer->is_object()) return *customer;
    return *inner;
  }
  return data;
}

const FutureProviderFamily<CustomerDetailSnapshot, QString> customerDetailProvider{
    QStringLiteral("customerDetailProvider"),
    [](Ref ref, QString id) { return cad::loadCustomer(std::move(ref), std::move(id)); }, Lifetime::autoDispose};

}  // namespace tavro
