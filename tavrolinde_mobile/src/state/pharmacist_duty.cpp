/*
 * Serves the pharmacist sign-in dialog through the users client and the outbox. The roll and the
 * PIN check ask the server and turn a refused call into a value: no list, or a verdict. The audit
 * entry is instead queued locally for the active workspace. Where a PIN is involved, it leaves
 * these functions as a hash made with the user's id.
 */
#include "tavrolinde_mobile/src/state/pharmacist_duty.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/users_client.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <exception>
#include <memory>

namespace tavro {

QCoro::Task<std::optional<QList<User>>> readPharmacistsOnRoll(ProviderContainer &container) {
  const std::shared_ptr<UsersClient> users = container.read(usersClientProvider);
  if (!users) co_return std::nullopt;
  const Result<QList<User>, UsersError> answer = co_await users->listPharmacists();
  if (!answer.isOk()) co_return std::nullopt;
  QList<User> seatable;
  for (const User &user : answer.value()) {
    // The answer is narrowed again here: a member without a grade, or whose account is not active,
    // is left out. With nobody left the result is an empty list, not none, which stands for a roll
    // that could not be read.
    if (user.pharmacistGrade && user.status == UserStatus::active) seatable.append(user);
  }
  co_return seatable;
}

// userId is taken by value so that it outlives the wait for the server; the answer is compared
// with it afterwards.
QCoro::Task<PharmacistPinCheck> checkPharmacistPin(ProviderContainer &container, QString userId, QString pin) {
  const std::shared_ptr<UsersClient> users = container.read(usersClientProvider);
  if (!users) co_return PharmacistPinCheck{};
  const Result<User, UsersError> answer = co_await users->checkPharmacistPin(userId, pinAttestationHash(userId, pin));
  if (answer.isOk()) {
    // An answer for another member, or one without a grade, seats nobody.
    if (answer.value().id != userId || !answer.value().pharmacistGrade) co_return PharmacistPinCheck{PharmacistPinVerdict::notEligible, {}};
    co_return PharmacistPinCheck{PharmacistPinVerdict::confirmed, answer.value()};
  }
  const UsersError &error = answer.error();
  const QString &code = error.code;
  if (code == QLatin1String("invalid_pin")) co_return PharmacistPinCheck{PharmacistPinVerdict::wrongPin, {}};
  if (code == QLatin1String("too_many_attempts") || code == QLatin1String("rate_limited")) {
    co_return PharmacistPinCheck{PharmacistPinVerdict::lockedOut, {}};
  }
  if (code == QLatin1String("pin_not_set")) co_return PharmacistPinCheck{PharmacistPinVerdict::noPin, {}};
  if (code == QLatin1String("not_a_pharmacist") || code == QLatin1String("user_inactive") || error.kind == UsersErrorKind::notFound) {
    co_return PharmacistPinCheck{PharmacistPinVerdict::notEligible, {}};
  }
  // Whatever was not matched above gets the default verdict, unreachable: it seats nobody, and it
  // does not tell the person their PIN was wrong.
  co_return PharmacistPinCheck{};
}

void enqueuePharmacistAudit(ProviderContainer &container, const QString &action, const QString &grade,
                            const QString &displayName, const QString &userId, const std::optional<QString> &pin) {
  try {
    const std::optional<QString> slug = activeWorkspaceSlug(container.read(activeWorkspaceProvider));
    if (!slug) return;
    Json diff = Json::object();
    diff["grade"] = utf8FromQString(grade);
    diff["name"] = utf8FromQString(displayName);
    // At a sign-in by PIN the person attests for themselves, so the same id stands as target_id
    // and as manager_user_id, the id the hash is made with.
    if (pin) {
      diff["manager_user_id"] = utf8FromQString(userId);
      diff["manager_pin_hash"] = utf8FromQString(pinAttestationHash(userId, *pin));
    }
    Json payload = Json::object();
    payload["action"] = utf8FromQString(action);
    payload["target_table"] = "users";
    payload["target_id"] = utf8FromQString(userId);
    // The diff travels as JSON text inside the payload, not as a nested object.
    payload["diff_json"] = utf8FromQString(dumpJson(diff));
    container.read(outboxWriterProvider)->enqueue(QStringLiteral("audit_log"), payload, *slug);
  } catch (const std::exception &failure) {
    reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.pharmacist_audit_failed"));
  } catch (...) {
    reportError(QStringLiteral("unknown failure"), QString(), QStringLiteral("pos.pharmacist_audit_failed"));
  }
}

}  // namespace tavro
