// Writes off stock of one batch on the server under a manager's attestation, then lowers the batch's
// quantity in the device's "batches" table at once (never below 0). Online only: nothing is queued, and
// without a workspace it fails at once. The local copy is best effort; the next catalogue pull corrects it.
#pragma once

#include "tavrolinde_mobile/src/net/write_offs_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class WriteOffActionErrorKind { offline, network, rejected };

class WriteOffActionError {
 public:
  WriteOffActionError(WriteOffActionErrorKind kind, QString message, QString code = {})
      : kind_(kind), message_(std::move(message)), code_(std::move(code)) {}
  WriteOffActionErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // Refusals: the server's code ("manager_pin_invalid", "unauthorized", ...).
  std::optional<QString> code() const {
    return kind_ == WriteOffActionErrorKind::rejected ? std::optional<QString>(code_) : std::nullopt;
  }
  // "WriteOffActionOffline", "WriteOffActionNetwork", "WriteOffActionRejected".
  QString typeName() const;
  // The class name and the message in parentheses: "WriteOffActionNetwork(timed out)".
  QString toString() const;
  bool operator==(const WriteOffActionError &) const = default;

 private:
  WriteOffActionErrorKind kind_;
  QString message_;
  QString code_;
};

WriteOffActionError mapWriteOffsErrorToAction(const WriteOffsError &error);

class WriteOffActionsController {
 public:
  explicit WriteOffActionsController(Ref ref) : ref_(std::move(ref)) {}

  // `key`: the intent's, the same for every press of one write-off.
  QCoro::Task<Result<WriteOffResult, WriteOffActionError>> submit(WriteOffRequest request, IntentKey key);

 private:
  Ref ref_;
};

extern const Provider<std::shared_ptr<WriteOffActionsController>> writeOffActionsControllerProvider;

}  // namespace tavro
