/*
 * Gives the cash drop sheet one place to reach the local drop store, the shift store and the
 * approval client. Services are looked up in the container on every call, so a database or client
 * that appears later is picked up without rebuilding the object. An approval takes two steps:
 * `askApproval` asks the server and returns its outcome, and the caller then passes an approved
 * outcome to `markApproved` to store it.
 */
#include "tavrolinde_mobile/src/state/cash_drop_book.h"

#include "tavrolinde_mobile/src/db/cash_drops_repository.h"
#include "tavrolinde_mobile/src/net/cash_drops_client.h"
#include "tavrolinde_mobile/src/shift/local_shift_store.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace tavro {

namespace {

// A provider that throws is turned into null, which callers treat as the database not being open.
std::shared_ptr<CashDropsRepository> cashDropStore(ProviderContainer &container) {
  try {
    return container.read(cashDropsRepositoryProvider);
  } catch (const std::exception &) {
    return nullptr;
  }
}

}  // namespace

CashDropBook::CashDropBook(ProviderContainer &container, QString workspaceSlug)
    : container_(container), slug_(std::move(workspaceSlug)) {}

QString CashDropBook::newDropId() { return CashDropsRepository::newDropId(); }

QString CashDropBook::knownShiftId(const QString &shiftId) const {
  try {
    if (const std::shared_ptr<LocalShiftStore> store = container_.read(localShiftStoreProvider)) {
      if (const std::optional<QString> server = store->serverShiftIdFor(shiftId, slug_)) return *server;
    }
  } catch (const std::exception &) {
    // No database yet: the id stands as given.
  }
  return shiftId;
}

std::optional<CashDropShiftBook> CashDropBook::readShift(const QString &shiftId) const {
  const std::shared_ptr<CashDropsRepository> store = cashDropStore(container_);
  if (!store) return std::nullopt;
  // Translated once, so the list and both totals are read for the same shift id.
  const QString shift = knownShiftId(shiftId);
  CashDropShiftBook book;
  book.drops = store->listForShift(shift, slug_);
  book.approvedTotal = store->totalForShift(shift, slug_);
  book.pendingTotal = store->pendingTotalForShift(shift, slug_);
  return book;
}

void CashDropBook::record(const CashDropInput &input) {
  const std::shared_ptr<CashDropsRepository> store = cashDropStore(container_);
  // Throws where the other methods return quietly: a drop that was not saved must not look
  // recorded.
  if (!store) throw std::runtime_error("the local database is not open");
  store->record(input, slug_);
}

bool CashDropBook::canApprove() const { return container_.read(cashDropsClientProvider) != nullptr; }

// Arguments are taken by value because the coroutine can be suspended at the request, when
// references to the caller's objects might no longer be valid.
QCoro::Task<CashDropAttestOutcome> CashDropBook::askApproval(CashDrop drop, QString managerUserId, QString managerPin) {
  const std::shared_ptr<CashDropsClient> client = container_.read(cashDropsClientProvider);
  if (!client) co_return CashDropAttestUnreachable{};
  CashDropAttestRequest request;
  request.dropId = drop.id;
  request.shiftId = knownShiftId(drop.shiftId);
  request.amountMinor = drop.amountMinor;
  request.destination = drop.destination;
  request.droppedAt = drop.droppedAt;
  request.branchId = drop.branchId;
  request.reference = drop.reference;
  request.note = drop.note;
  request.managerUserId = managerUserId;
  request.managerPinHash = pinAttestationHash(managerUserId, managerPin);
  // Set beforehand, so a request that throws is reported and still ends as unreachable.
  CashDropAttestOutcome outcome = CashDropAttestUnreachable{};
  try {
    outcome = co_await client->attest(request);
  } catch (...) {
    reportUnhandledTaskError(QStringLiteral("cash_drop.attest"), std::current_exception());
  }
  co_return outcome;
}

void CashDropBook::markApproved(const CashDropAttested &approval, const QString &dropId) {
  const std::shared_ptr<CashDropsRepository> store = cashDropStore(container_);
  if (!store) return;
  try {
    // An approval without an approver's id is stored with an empty string.
    store->markApproved(approval.approvedAt, approval.approvedByUserId.value_or(QString()), dropId, slug_);
  } catch (...) {
    reportUnhandledTaskError(QStringLiteral("cash_drop.approve"), std::current_exception());
  }
}

std::optional<bool> CashDropBook::reverse(const QString &dropId, const QString &reason, const QString &userId, const QString &pin) {
  const std::shared_ptr<CashDropsRepository> store = cashDropStore(container_);
  if (!store) return std::nullopt;
  try {
    // `userId` is passed twice because the user who reverses the drop is also the one whose PIN
    // attests it.
    return store->reverse(dropId, reason, userId, slug_, pinAttestationHash(userId, pin), userId);
  } catch (...) {
    reportUnhandledTaskError(QStringLiteral("cash_drop.reverse"), std::current_exception());
    return std::nullopt;
  }
}

}  // namespace tavro
