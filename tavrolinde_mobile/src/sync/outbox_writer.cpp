/*
 * Puts one row into the outbox table for a write made offline, its payload cleaned first. The
 * cleaning walks the JSON and rewrites its string values, so the stored text is already what a
 * push would read. The insert runs on the shared database connection, and the wake-up hook is
 * called only after it has succeeded.
 */
#include "tavrolinde_mobile/src/sync/outbox_writer.h"

#include "tavrolinde_mobile/src/util/well_formed_utf16.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QUuid>

namespace tavro {

namespace outbox_writer_detail {

// The order matters: control characters go first, so they don't count towards the limit (5000
// units with 1000 of them dropped leave 4000, uncut), and surrogates are repaired last.
QString cleanOutboxText(const QString &text) {
  QString kept;
  kept.reserve(text.size());
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    if (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') continue;
    kept.append(c);
  }
  // A plain cut at the limit: a pair it splits leaves a lone high surrogate, which the next step replaces.
  if (kept.size() > kOutboxTextLimit) kept.truncate(kOutboxTextLimit);
  return wellFormedUtf16(kept);
}

}  // namespace outbox_writer_detail

Json cleanOutboxPayload(const Json &payload) {
  if (payload.is_string()) {
    return utf8FromQString(outbox_writer_detail::cleanOutboxText(qStringFromUtf8(payload.get_ref<const std::string &>())));
  }
  if (payload.is_object()) {
    Json cleaned = Json::object();
    // Only the values are cleaned; keys are copied as they stand.
    for (auto it = payload.begin(); it != payload.end(); ++it) cleaned[it.key()] = cleanOutboxPayload(it.value());
    return cleaned;
  }
  if (payload.is_array()) {
    Json cleaned = Json::array();
    for (const Json &element : payload) cleaned.push_back(cleanOutboxPayload(element));
    return cleaned;
  }
  // Numbers, booleans and null.
  return payload;
}

// The clock is kept by address, so it must outlive the writer.
OutboxWriter::OutboxWriter(std::shared_ptr<AppDatabase> database, AfterEnqueue afterEnqueue, const Clock &clock)
    : database_(std::move(database)), afterEnqueue_(std::move(afterEnqueue)), clock_(&clock) {
  // Tests the member, because the parameter has been moved from.
  if (!database_) throw StateError("OutboxWriter needs an open database");
}

QString OutboxWriter::enqueue(const QString &kind, const Json &payload, const QString &workspaceId) {
  if (workspaceId.isEmpty() || workspaceId == QString::fromUtf8(kUnknownWorkspaceId)) {
    throw StateError(QStringLiteral("OutboxWriter.enqueue: \"%1\" is not a workspace id (kind %2)")
                         .arg(workspaceId, kind));
  }
  const QString localId = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // One reading serves both columns, so a new row has equal created_at and updated_at.
  const QString now = isoUtcNow(*clock_);
  database_->connection().execute(
      QStringLiteral("INSERT INTO outbox(workspace_id, local_id, kind, payload_json, attempt_count, status, "
                     "created_at, updated_at) VALUES (?, ?, ?, ?, 0, 'pending', ?, ?)"),
      workspaceId, localId, kind, dumpJson(cleanOutboxPayload(payload)), now, now);
  if (afterEnqueue_) {
    try {
      afterEnqueue_();
    } catch (...) {
      // The row is queued; a drain that cannot be scheduled now happens on the next one.
    }
  }
  return localId;
}

}  // namespace tavro
