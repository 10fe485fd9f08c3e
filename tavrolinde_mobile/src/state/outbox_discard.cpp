/*
 * Removes one queued change from the outbox on an operator's order and records who did it, as one
 * database transaction. The role is checked before any row is looked at; the workspace then comes
 * from the API client's slug, and both the lookup and the delete are bound to it. The audit entry
 * is itself an outbox row, queued through the same writer that made the delete.
 */
#include "tavrolinde_mobile/src/state/outbox_discard.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <optional>

namespace tavro {

bool mayDiscardQueuedChanges(ProviderContainer &container) {
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  return user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
}

OutboxDiscardOutcome discardQueuedChange(ProviderContainer &container, qint64 rowId) {
  // A pass here also means a user is signed in, so `user` below can be dereferenced for the audit
  // entry without another test.
  if (!mayDiscardQueuedChanges(container)) return OutboxDiscardOutcome::notAllowed;
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  // The workspace whose rows the drain sends, as the page lists them.
  const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
  if (!client || client->slug().isEmpty()) return OutboxDiscardOutcome::kept;
  const std::optional<QString> slug = client->slug();
  const std::shared_ptr<OutboxWriter> writer = container.read(outboxWriterProvider);
  SqliteDatabase &db = writer->database().connection();
  const bool discarded = db.transaction([&] {
    const auto row = db.queryOne(QStringLiteral("SELECT local_id, kind, last_error FROM outbox WHERE id = ? AND "
                                                "workspace_id = ?"),
                                 rowId, *slug);
    // The row has to be read before discardPoison takes it away, since its kind, local id and
    // last_error go into the audit entry. An unknown id, a row of another workspace and a refusal
    // by discardPoison all end here, before an entry is queued.
    if (!row || !writer->discardPoison(rowId, *slug)) return false;
    Json diff = Json::object();
    diff["kind"] = utf8FromQString((*row)["kind"].asText());
    diff["local_id"] = utf8FromQString((*row)["local_id"].asText());
    const std::optional<QString> reason = (*row)["last_error"].asOptionalText();
    diff["reason"] = reason ? Json(utf8FromQString(*reason)) : Json(nullptr);
    diff["actor_user_id"] = utf8FromQString(user->id);
    diff["actor_role"] = utf8FromQString(user->role);
    Json payload = Json::object();
    payload["action"] = "outbox.discard";
    payload["target_table"] = "outbox";
    payload["target_id"] = utf8FromQString((*row)["local_id"].asText());
    payload["diff_json"] = utf8FromQString(dumpJson(diff));
    writer->enqueue(QStringLiteral("audit_log"), payload, *slug);
    return true;
  });
  return discarded ? OutboxDiscardOutcome::discarded : OutboxDiscardOutcome::kept;
}

}  // namespace tavro
