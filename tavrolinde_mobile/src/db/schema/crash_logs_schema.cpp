/*
 * Supplies the crash log table's script and the step that brings an older table up to it. Both
 * indexes use workspace_id and ts, which are not among the added columns, so the script does not
 * depend on the step having run.
 */
#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <array>

namespace tavro {

namespace crash_logs_schema_detail {

// Errors recorded on the device until the crash-report uploader sends them. message, stacktrace and the
// breadcrumbs are stored scrubbed.
constexpr const char *kCrashLogsScript = R"sql(
CREATE TABLE IF NOT EXISTS crash_logs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL DEFAULT '__unknown__',
  ts TEXT NOT NULL,
  source TEXT NOT NULL,
  message TEXT NOT NULL,
  stacktrace TEXT NOT NULL,
  library TEXT,
  app_version TEXT NOT NULL,
  platform TEXT NOT NULL,
  uploaded_at TEXT,
  severity TEXT NOT NULL DEFAULT 'fatal',
  breadcrumbs_json TEXT,
  os_version TEXT,
  route TEXT
);
CREATE INDEX IF NOT EXISTS idx_crash_logs_workspace_ts ON crash_logs(workspace_id, ts);
CREATE INDEX IF NOT EXISTS idx_crash_logs_ts ON crash_logs(ts);
)sql";

// Errors recorded before these columns existed take severity 'fatal', the same default as in the
// script, and NULL in the other four. A changed default has to be changed in both places, or new
// and upgraded files would differ.
constexpr std::array<ColumnAddition, 5> kCrashLogsColumnAdditions{{
    {"uploaded_at", "TEXT"},
    {"severity", "TEXT NOT NULL DEFAULT 'fatal'"},
    {"breadcrumbs_json", "TEXT"},
    {"os_version", "TEXT"},
    {"route", "TEXT"},
}};

void migrateCrashLogs(SqliteDatabase &db) {
  addMissingColumns(db, QStringLiteral("crash_logs"), kCrashLogsColumnAdditions);
}

}  // namespace crash_logs_schema_detail

SchemaModule crashLogsSchemaModule() {
  return SchemaModule{QStringLiteral("crash_logs"), QString::fromUtf8(crash_logs_schema_detail::kCrashLogsScript),
                      crash_logs_schema_detail::migrateCrashLogs};
}

}  // namespace tavro
