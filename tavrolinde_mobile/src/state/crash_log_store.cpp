/*
 * Stores crash records in SQLite and reads them back for upload and for listing. The sink calls
 * the write path, which scrubs the texts, inserts the row and prunes the table. The uploader reads
 * unsent rows and then passes their ids back to be stamped, which takes them out of the next read.
 * The provider at the end ties this together: it builds the store once the database is ready,
 * labels it with the app version and attaches it to the process-wide sink.
 */
#include "tavrolinde_mobile/src/state/crash_log_store.h"

#include "tavrolinde_mobile/src/state/app_info.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

namespace crash_log_store_detail {

// Absent and empty text both become NULL, so the column never holds an empty string from an empty
// input.
std::optional<QString> nonEmptyScrubbed(const std::optional<QString> &text) {
  if (!text || text->isEmpty()) return std::nullopt;
  return scrubPii(*text);
}

// Each crumb is scrubbed before the list is serialized, so replacing text cannot break the JSON.
// An empty list is stored as NULL, not as "[]".
std::optional<QString> encodeCrumbs(const QStringList &breadcrumbs) {
  if (breadcrumbs.isEmpty()) return std::nullopt;
  nlohmann::json list = nlohmann::json::array();
  for (const QString &crumb : breadcrumbs) list.push_back(scrubPii(crumb).toStdString());
  return QString::fromStdString(list.dump());
}

// A row with no stored severity reads as fatal, so it is not mistaken for a lesser one.
QString severityOrFatal(const SqlValue &value) {
  const auto text = value.asOptionalText();
  return text ? *text : QStringLiteral("fatal");
}

}  // namespace crash_log_store_detail

// Only the address of the clock is kept, so the clock must outlive the repository.
CrashLogRepository::CrashLogRepository(std::shared_ptr<AppDatabase> database, const Clock &clock, QString appVersion)
    : database_(std::move(database)), clock_(&clock), appVersion_(std::move(appVersion)) {}

std::optional<qint64> CrashLogRepository::record(const QStringList &breadcrumbs, const QString &errorText,
                                                 const std::optional<QString> &library, const QDateTime &time,
                                                 const std::optional<QString> &route, CrashSeverity severity,
                                                 CrashSource source, const QString &stackTrace,
                                                 const QString &workspaceId) noexcept {
  using namespace crash_log_store_detail;
  // Nothing may escape a noexcept function: it would call std::terminate, whose installed hook
  // records into the same sink that writes through here.
  try {
    SqliteDatabase &db = database_->connection();
    db.execute(QStringLiteral("INSERT INTO crash_logs (workspace_id, ts, source, severity, message, stacktrace, "
                              "library, app_version, platform, os_version, route, breadcrumbs_json) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               workspaceId.isEmpty() ? QString::fromLatin1(kCrashUnknownWorkspace) : workspaceId,
               isoUtcTimestamp(time), crashSourceText(source), crashSeverityText(severity), scrubPii(errorText),
               scrubPii(stackTrace), nonEmptyScrubbed(library), appVersion_, crashPlatform(), crashOsVersion(),
               nonEmptyScrubbed(route), encodeCrumbs(breadcrumbs));
    const qint64 id = db.lastInsertId();
    // SQLite accepts OFFSET only after a LIMIT, and -1 means no limit. The subquery skips the
    // newest 100 ids and returns the rest: with 103 rows, the 3 oldest are deleted. Rows not yet
    // uploaded are pruned like any others.
    db.execute(QStringLiteral("DELETE FROM crash_logs WHERE id IN (  SELECT id FROM crash_logs ORDER BY id DESC "
                              "LIMIT -1 OFFSET ?)"),
               kKeptRows);
    return id;
  } catch (...) {
    return std::nullopt;
  }
}

std::vector<UnsentCrashRow> CrashLogRepository::unsent(int limit, const QString &workspaceKey) {
  SqliteDatabase &db = database_->connection();
  const QString head = QStringLiteral(
      "SELECT id, ts, source, severity, message, stacktrace, library, app_version, platform, os_version, route, "
      "breadcrumbs_json FROM crash_logs WHERE uploaded_at IS NULL ");
  // Ascending id puts the oldest rows first, so when there are more than the limit, stamping one
  // batch lets the next call reach the rows after it.
  const QList<SqlRow> rows =
      workspaceKey.isEmpty()
          ? db.query(head + QStringLiteral("ORDER BY id ASC LIMIT ?"), limit)
          : db.query(head + QStringLiteral("AND workspace_id IN (?, '__unknown__') ORDER BY id ASC LIMIT ?"),
                     workspaceKey, limit);
  std::vector<UnsentCrashRow> out;
  out.reserve(rows.size());
  for (const SqlRow &row : rows) {
    UnsentCrashRow item;
    item.id = row["id"].asInt();
    item.ts = row["ts"].asText();
    item.source = row["source"].asText();
    item.severity = crash_log_store_detail::severityOrFatal(row["severity"]);
    item.message = row["message"].asText();
    item.stacktrace = row["stacktrace"].asText();
    item.library = row["library"].asOptionalText();
    item.appVersion = row["app_version"].asText();
    item.platform = row["platform"].asText();
    item.osVersion = row["os_version"].asOptionalText();
    item.route = row["route"].asOptionalText();
    item.breadcrumbsJson = row["breadcrumbs_json"].asOptionalText();
    item.breadcrumbs = decodeCrashBreadcrumbs(item.breadcrumbsJson);
    out.push_back(std::move(item));
  }
  return out;
}

void CrashLogRepository::markUploaded(const std::vector<qint64> &ids) {
  if (ids.empty()) return;
  QStringList marks;
  // One placeholder is made for each id, so three ids give "IN (?, ?, ?)" and the values are
  // bound, not pasted into the SQL.
  for (std::size_t i = 0; i < ids.size(); ++i) marks << QStringLiteral("?");
  SqliteStatement statement = database_->connection().prepare(
      QStringLiteral("UPDATE crash_logs SET uploaded_at = ? WHERE id IN (") + marks.join(QStringLiteral(", ")) +
      QLatin1Char(')'));
  // SQLite refuses new bindings on a statement that has been stepped and not reset, so it is reset
  // before the first bind.
  statement.reset();
  statement.bindValue(1, SqlValue(isoUtcNow(*clock_)));
  // Parameter 1 is the timestamp, so the ids start at 2: the id at index 0 is bound to 2 and the
  // one at index 2 to 4.
  for (std::size_t i = 0; i < ids.size(); ++i) statement.bindValue(int(i) + 2, SqlValue(ids[i]));
  try {
    while (statement.step()) {
    }
  } catch (...) {
    // The statement is reset on failure too, so that it is not left active on the connection, and
    // the error still reaches the caller.
    statement.reset();
    throw;
  }
  statement.reset();
}

std::vector<CrashLogEntry> CrashLogRepository::recent() {
  const QList<SqlRow> rows = database_->connection().query(
      QStringLiteral("SELECT id, workspace_id, ts, source, severity, message, stacktrace, library, app_version, "
                     "platform, os_version, route, breadcrumbs_json, uploaded_at FROM crash_logs ORDER BY id DESC "
                     "LIMIT ?"),
      kKeptRows);
  std::vector<CrashLogEntry> out;
  out.reserve(rows.size());
  for (const SqlRow &row : rows) {
    CrashLogEntry entry;
    entry.id = row["id"].asInt();
    entry.workspaceId = row["workspace_id"].asText();
    entry.ts = QDateTime::fromString(row["ts"].asText(), Qt::ISODateWithMs);
    if (!entry.ts.isValid()) entry.ts = clock_->nowUtc();
    // Times are brought to UTC whatever offset the stored text carried, so entries can be compared
    // and shown alike.
    entry.ts = entry.ts.toUTC();
    entry.source = row["source"].asText();
    entry.severity = crash_log_store_detail::severityOrFatal(row["severity"]);
    entry.message = row["message"].asText();
    entry.stacktrace = row["stacktrace"].asText();
    entry.library = row["library"].asOptionalText();
    entry.appVersion = row["app_version"].asText();
    entry.platform = row["platform"].asText();
    entry.osVersion = row["os_version"].asOptionalText();
    entry.route = row["route"].asOptionalText();
    entry.uploadedAt = row["uploaded_at"].asOptionalText();
    out.push_back(std::move(entry));
  }
  return out;
}

// Rows still waiting for upload are deleted as well, and can no longer be sent.
void CrashLogRepository::clear() { database_->connection().execute(QStringLiteral("DELETE FROM crash_logs")); }

// Rows already written keep the label they were stored with.
void CrashLogRepository::setAppVersion(const QString &label) {
  if (!label.isEmpty()) appVersion_ = label;
}

QString crashAppVersionLabel(const QString &version, const QString &buildNumber) {
  const QLatin1String unknown("unknown");
  // An unknown version stays "unknown" even when there is a build number, so no label such as
  // "unknown+57" is made.
  QString label = !buildNumber.isEmpty() && version != unknown && buildNumber != unknown
                      ? version + QLatin1Char('+') + buildNumber
                      : version;
  // The cut takes characters off the end, so the build number goes first: a 30-unit version with
  // build 1234 makes 35 units and keeps only "+1" of the build.
  if (label.size() > CrashLogRepository::kMaxVersionLabelLength) label.truncate(CrashLogRepository::kMaxVersionLabelLength);
  return label;
}

QStringList decodeCrashBreadcrumbs(const std::optional<QString> &json) {
  QStringList out;
  if (!json || json->isEmpty()) return out;
  try {
    const std::optional<Json> parsed = parseJson(*json);
    if (!parsed || !parsed->is_array()) return out;
    for (const Json &item : *parsed) {
      // Entries that are not text are skipped and do not count towards the 15: if the first two
      // are numbers, entries 3 to 17 are returned.
      if (!item.is_string()) continue;
      out << QString::fromStdString(item.get<std::string>());
      if (out.size() >= CrashLogRepository::kMaxUploadedBreadcrumbs) break;
    }
  } catch (...) {
    // A failure midway drops what was collected, so the caller gets an empty list and not a
    // partial one.
    out.clear();
  }
  return out;
}

const Provider<std::shared_ptr<CrashLogRepository>> crashLogRepositoryProvider{
    QStringLiteral("crashLogRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<CrashLogRepository> {
      // Watching the database makes this run again when its state changes, so the null returned
      // while it is not ready is later replaced by a store.
      const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      if (!database) return nullptr;
      const Clock *clock = ref.watch(clockProvider);
      auto store = std::make_shared<CrashLogRepository>(database, *clock);
      const AsyncValue<AppInfo> info = ref.watch(appInfoProvider);
      // The label is set before the store is attached, since attaching writes the crashes that
      // were waiting. Until the app info has loaded, rows carry "unknown"; its arrival rebuilds
      // the provider with the real label.
      if (info.hasValue()) store->setAppVersion(crashAppVersionLabel(info.value().version, info.value().buildNumber));
      CrashLogSink &sink = CrashLogSink::instance();
      sink.attach(store);
      // The callback holds its own share of the store, so the pointer given to detach is still
      // valid when the provider is disposed or rebuilt.
      ref.onDispose([store] { CrashLogSink::instance().detach(store.get()); });
      return store;
    }};

}  // namespace tavro
