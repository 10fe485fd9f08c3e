// Approving a cash drop on the server: one drop (cash taken out of the till during a shift), with a
// manager's attestation, sent straight to the server, which answers whether it holds the drop as approved.
// The device records and queues every drop through the outbox on its own; only an approved drop counts
// against the drawer's expected cash at close.
//
// Every answer, a failure included, is one of three outcomes; nothing throws. A field of the wrong JSON
// type in the answer is a refusal with the code "unexpected_answer", never an exception.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/cash_drop_outcome.h"
#include "tavrolinde_shared/src/state/provider.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>

namespace tavro {

struct CashDropAttestRequest {
  QString dropId;  // the id the device gave the drop ("cdr_" and a UUID), so the server matches the queued one
  QString shiftId;
  qint64 amountMinor = 0;
  QString destination;  // "safe", "bank", "owner", "head_office"
  qint64 droppedAt = 0;  // epoch seconds
  std::optional<QString> branchId;
  std::optional<QString> reference;
  std::optional<QString> note;
  QString managerPinHash;
  QString managerUserId;

  // "id", "shift_id", "amount_minor", "destination", "dropped_at", then "branch_id", "reference", "note"
  // each only when not empty, then "manager_user_id" and "manager_pin_hash".
  Json toBody() const;
};

class CashDropsClient {
 public:
  explicit CashDropsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // POST "/api/cash-drops" through the API client's retry.
  QCoro::Task<CashDropAttestOutcome> attest(CashDropAttestRequest request);

  // The outcome of an accepted answer's data object.
  static CashDropAttestOutcome outcomeFrom(const Json &data);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<CashDropsClient>> cashDropsClientProvider;

}  // namespace tavro
