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

QCoro::Task<std::optional<User>> readPharmacistUserRecord(ProviderContainer &container, QString userId) {
  const std::shared_ptr<UsersClient> users = container.read(usersClientProvider);
  if (!users) co_return std::nullopt;
  const Result<User, UsersError> answer = co_await users->getUser(userId);
  if (!answer.isOk()) co_return std::nullopt;
  co_return answer.value();
}

void enqueuePharmacistAudit(ProviderContainer &container, const QString &action, const QString &grade,
                            const QString &displayName, const QString &userId, const std::optional<QString> &pin) {
  try {
    const std::optional<QString> slug = activeWorkspaceSlug(container.read(activeWorkspaceProvider));
    if (!slug) return;
    Json diff = Json::object();
    diff["grade"] = utf8FromQString(grade);
    diff["name"] = utf8FromQString(displayName);
    if (pin) {
      diff["manager_user_id"] = utf8FromQString(userId);
      diff["manager_pin_hash"] = utf8FromQString(pinAttestationHash(userId, *pin));
    }
    Json payload = Json::object();
    payload["action"] = utf8FromQString(action);
    payload["target_table"] = "users";
    payload["target_id"] = utf8FromQString(userId);
    payload["diff_json"] = utf8FromQString(dumpJson(diff));
    container.read(outboxWriterProvider)->enqueue(QStringLiteral("audit_log"), payload, *slug);
  } catch (const std::exception &failure) {
    reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.pharmacist_audit_failed"));
  } catch (...) {
    reportError(QStringLiteral("unknown failure"), QString(), QStringLiteral("pos.pharmacist_audit_failed"));
  }
}

}  // namespace tavro
