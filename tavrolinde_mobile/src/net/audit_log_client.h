// The workspace's activity log ("/api/activity"), page by page with the server's cursor. The server filters
// by action kind and start time; severity, actor and end time are filtered here, after the server paged, so
// a page may hold fewer than 50 entries (even none) while more follow. The sample log is for the views
// shown while signed out; a signed-in workspace never gets it in place of the server's answer.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class AuditSeverity { info, warning, critical };
// "AuditSeverity.warning".
QString toString(AuditSeverity severity);
// The grade of a dotted action key; the first matching rule decides (violations, expired or above-MRP
// sales and security events are critical; recalls, voids, refunds, revocations, overrides and other
// compliance and impersonation events warnings; the rest information).
AuditSeverity severityForAction(const QString &action);

struct AuditLogEntry {
  QString id;
  std::optional<QString> actorUserId;
  std::optional<QString> actorName;
  std::optional<QString> actorRole;
  QString action;
  std::optional<QString> targetTable;
  std::optional<QString> targetId;
  std::optional<QString> diffJson;  // a JSON document as text
  std::optional<QString> ip;
  std::optional<QString> deviceId;
  qint64 createdAt = 0;  // whole seconds since the epoch

  // None without an "id" or an "action".
  static std::optional<AuditLogEntry> fromJson(const Json &object);
  bool operator==(const AuditLogEntry &) const = default;
};

struct AuditLogPage {
  QList<AuditLogEntry> entries;
  bool hasMore = false;
  std::optional<QString> nextCursor;
  bool isMock = false;

  bool operator==(const AuditLogPage &) const = default;
};

// What the caller asks for; every member optional.
struct AuditLogQuery {
  QString kind;    // a prefix of action keys ("sale.", "compliance.violation")
  QString cursor;  // the previous page's next cursor
  std::optional<AuditSeverity> severity;
  std::optional<qint64> since;  // whole seconds, both bounds included
  std::optional<qint64> until;
  QString actorUserId;
};

enum class AuditLogErrorKind { unauthorized, passthrough };

struct AuditLogError {
  AuditLogErrorKind kind = AuditLogErrorKind::passthrough;
  QString message;
  // The API client's error it passes on, so that a page can word it in its reader's language.
  std::optional<AuthApiError> cause{};

  // "AuditLogUnauthorizedError", "AuditLogPassthroughError".
  QString typeName() const;
  bool operator==(const AuditLogError &) const = default;
};

class AuditLogClient {
 public:
  explicit AuditLogClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/activity" with "limit" 50, "cursor" when not empty, "since" when given, "kind" when not empty.
  QCoro::Task<Result<AuditLogPage, AuditLogError>> fetchAuditLog(AuditLogQuery query = {});

 private:
  std::shared_ptr<ApiClient> api_;
};

// The three sample entries, newest first.
const QList<AuditLogEntry> &mockAuditLogEntries();
// The sample entries that pass the whole query (kind as a prefix too) on a first page; none with a cursor.
// Never more, no cursor, marked as sample.
AuditLogPage mockAuditLogPage(const AuditLogQuery &query);

extern const Provider<std::shared_ptr<AuditLogClient>> auditLogClientProvider;

}  // namespace tavro
