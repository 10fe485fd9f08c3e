/*
 * Fetches pages of the activity log and turns the server's JSON into typed entries. fetchAuditLog
 * sends the filters the server knows, parses each item with AuditLogEntry::fromJson and then drops
 * those that keeps refuses. Severity is not read from the answer but worked out from the action
 * key by severityForAction. The sample page runs through the same keeps, so both sources filter
 * alike.
 */
#include "tavrolinde_mobile/src/net/audit_log_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"

namespace tavro {

namespace audit_log_client_detail {

// Tests only what the request does not send. An unset filter lets everything through; an actor
// filter also drops entries that have no actor. An entry created exactly at until stays.
bool keeps(const AuditLogEntry &entry, const AuditLogQuery &query) {
  if (query.severity && severityForAction(entry.action) != *query.severity) return false;
  if (!query.actorUserId.isEmpty() && entry.actorUserId != query.actorUserId) return false;
  if (query.until && entry.createdAt > *query.until) return false;
  return true;
}

AuditLogEntry sample(const char *id, std::optional<QString> actor, std::optional<QString> name, QString role,
                     const char *action, const char *table, const char *target, std::optional<QString> diff,
                     std::optional<QString> ip, qint64 created) {
  return AuditLogEntry{QLatin1String(id),  std::move(actor),         std::move(name), std::move(role),
                       QLatin1String(action), QLatin1String(table), QLatin1String(target), std::move(diff),
                       std::move(ip),      QStringLiteral("dev_pos_1"), created};
}

}  // namespace audit_log_client_detail

namespace alcd = audit_log_client_detail;

QString toString(AuditSeverity severity) {
  switch (severity) {
    case AuditSeverity::info: return QStringLiteral("AuditSeverity.info");
    case AuditSeverity::warning: return QStringLiteral("AuditSeverity.warning");
    case AuditSeverity::critical: break;
  }
  // critical leaves the switch to end here, which also gives a value outside the enum a text.
  return QStringLiteral("AuditSeverity.critical");
}

AuditSeverity severityForAction(const QString &action) {
  const auto starts = [&](const char *prefix) { return action.startsWith(QLatin1String(prefix)); };
  const auto is = [&](const char *key) { return action == QLatin1String(key); };
  // The critical rules must run before the warning rules: "compliance.violation.expired_batch"
  // also starts with "compliance." and would otherwise be graded a warning. Matching is
  // case-sensitive.
  if (starts("compliance.violation") || starts("sale.expired_batch") || starts("sale.above_mrp") || starts("security.") ||
      is("passkey.counter_regression") || is("device.fingerprint_mismatch")) {
    return AuditSeverity::critical;
  }
  // ".override" may stand anywhere after a dot, so "sale.price.override" is a warning while
  // "override.price" is not.
  if (starts("batch.recalled") || starts("sale.voided") || starts("sale.refunded") || starts("device.revoked") ||
      action.contains(QLatin1String(".override")) || starts("compliance.") || starts("support.impersonate.")) {
    return AuditSeverity::warning;
  }
  return AuditSeverity::info;
}

std::optional<AuditLogEntry> AuditLogEntry::fromJson(const Json &object) {
  std::optional<QString> id = readString(object, "id");
  std::optional<QString> action = readString(object, "action");
  if (!id || !action) return std::nullopt;
  AuditLogEntry entry;
  entry.id = std::move(*id);
  entry.action = std::move(*action);
  entry.actorUserId = readString(object, "actor_user_id");
  entry.actorName = readString(object, "actor_name");
  entry.actorRole = readString(object, "actor_role");
  entry.targetTable = readString(object, "target_table");
  entry.targetId = readString(object, "target_id");
  // A text is kept as it is; any other value is written out as JSON, so an object {"a":1} becomes
  // its text form. A JSON null counts as no diff.
  if (const Json *diff = findField(object, "diff_json"); diff && !diff->is_null()) {
    entry.diffJson = diff->is_string() ? readString(*diff) : std::optional<QString>(dumpJson(*diff));
  }
  entry.ip = readString(object, "ip");
  entry.deviceId = readString(object, "device_id");
  // An entry without a usable time is kept with 0, the epoch, and therefore passes any present-day
  // until bound.
  entry.createdAt = readWholeNumber(object, "created_at").value_or(0);
  return entry;
}

QString AuditLogError::typeName() const {
  return kind == AuditLogErrorKind::unauthorized ? QStringLiteral("AuditLogUnauthorizedError")
                                                 : QStringLiteral("AuditLogPassthroughError");
}

// query is taken by value because its filters are read again after the co_await, when a caller's
// temporary could be gone.
QCoro::Task<Result<AuditLogPage, AuditLogError>> AuditLogClient::fetchAuditLog(AuditLogQuery query) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("limit"), QStringLiteral("50")}};
  if (!query.cursor.isEmpty()) options.query.append({QStringLiteral("cursor"), query.cursor});
  if (query.since) options.query.append({QStringLiteral("since"), QString::number(*query.since)});
  if (!query.kind.isEmpty()) options.query.append({QStringLiteral("kind"), query.kind});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/activity"), std::move(options));
  if (answer.isErr()) {
    const AuthApiError &error = answer.error();
    // An unreachable server is reported, never answered with the sample log: an owner would read the
    // sample entries as the shop's own.
    co_return Err(AuditLogError{error.isUnauthorized() ? AuditLogErrorKind::unauthorized : AuditLogErrorKind::passthrough,
                                error.message(), error});
  }
  const Json &data = answer.value();
  AuditLogPage page;
  if (const Json *items = asArray(data, "items")) {
    for (const Json &item : *items) {
      // One bad item does not fail the page: anything that is not an object, or lacks an id or
      // action, is left out without a notice.
      if (!item.is_object()) continue;
      std::optional<AuditLogEntry> entry = AuditLogEntry::fromJson(item);
      if (entry && alcd::keeps(*entry, query)) page.entries.append(std::move(*entry));
    }
  }
  if (const std::optional<QString> cursor = readString(data, "next_cursor"); cursor && !cursor->isEmpty()) page.nextCursor = cursor;
  // More pages need a cursor to reach them, so "has_more" true without one gives false. When
  // "has_more" is missing, the cursor alone decides; when it is false, nextCursor may still be
  // set.
  page.hasMore = readBool(data, "has_more").value_or(page.nextCursor.has_value()) && page.nextCursor.has_value();
  co_return Ok(std::move(page));
}

const QList<AuditLogEntry> &mockAuditLogEntries() {
  // Built once on first use and kept for the life of the program, so the returned reference stays
  // valid. The order matters, since mockAuditLogPage does not sort.
  static const QList<AuditLogEntry> entries{
      alcd::sample("aud_mock_1", QStringLiteral("usr_owner_1"), QStringLiteral("Owner"), QStringLiteral("owner"), "sale.completed",
                   "sales", "sal_001", std::nullopt, QStringLiteral("203.0.113.10"), 1748566800),
      alcd::sample("aud_mock_2", QStringLiteral("usr_pharm_1"), QStringLiteral("Farzana Akter"), QStringLiteral("pharmacist"),
                   "sale.voided", "sales", "sal_002", QStringLiteral("{\"reason\":\"wrong customer\"}"),
                   QStringLiteral("203.0.113.24"), 1748565000),
      alcd::sample("aud_mock_3", std::nullopt, std::nullopt, QStringLiteral("system"), "compliance.violation.expired_batch",
                   "batches", "bat_xyz", QStringLiteral("{\"batch\":\"BX-001\",\"expiry\":\"2026-04-30\"}"), std::nullopt,
                   1748563800),
  };
  return entries;
}

AuditLogPage mockAuditLogPage(const AuditLogQuery &query) {
  AuditLogPage page;
  page.isMock = true;
  // The first page already holds every match, so a cursor can only lead to an empty page.
  if (!query.cursor.isEmpty()) return page;
  for (const AuditLogEntry &entry : mockAuditLogEntries()) {
    // Kind and since are applied here because no server has done it. Kind "sale." leaves the first
    // two entries, and so does since 1748565000, as the bound is included; severity critical
    // leaves only the third.
    if (!query.kind.isEmpty() && !entry.action.startsWith(query.kind)) continue;
    if (query.since && entry.createdAt < *query.since) continue;
    if (alcd::keeps(entry, query)) page.entries.append(entry);
  }
  return page;
}

const Provider<std::shared_ptr<AuditLogClient>> auditLogClientProvider{
    QStringLiteral("auditLogClientProvider"), [](Ref &ref) -> std::shared_ptr<AuditLogClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Without an active workspace the value is null, so readers must test it before fetching.
      // The watch above builds a new client when the workspace's API client changes.
      if (!api) return nullptr;
      return std::make_shared<AuditLogClient>(std::move(api));
    }};

}  // namespace tavro
