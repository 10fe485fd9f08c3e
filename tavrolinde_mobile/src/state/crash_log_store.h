// The local crash log: the only code that reads and writes the `crash_logs` table. The sink writes every
// accepted crash through it, the crash-report uploader reads unsent rows and stamps them, and the
// diagnostics page lists and clears them. The table keeps its newest 100 rows.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tavro {

// What the uploader reads of one unsent row.
struct UnsentCrashRow {
  qint64 id = 0;
  QString ts, source, severity, message, stacktrace;
  std::optional<QString> library;
  QString appVersion, platform;
  std::optional<QString> osVersion, route, breadcrumbsJson;
  // The stored breadcrumbs decoded: at most the first 15 text entries; empty when none or unreadable.
  QStringList breadcrumbs;

  bool operator==(const UnsentCrashRow &) const = default;
};

// What the diagnostics page lists of one row.
struct CrashLogEntry {
  qint64 id = 0;
  QString workspaceId;
  QDateTime ts;  // the time of listing when the stored text does not parse
  QString source, severity, message, stacktrace;
  std::optional<QString> library;
  QString appVersion, platform;
  std::optional<QString> osVersion, route;
  std::optional<QString> uploadedAt;

  bool isUploaded() const { return uploadedAt && !uploadedAt->isEmpty(); }
};

class CrashLogRepository : public CrashRecordStore {
 public:
  static constexpr int kKeptRows = 100;
  static constexpr int kMaxUploadedBreadcrumbs = 15;
  static constexpr int kMaxVersionLabelLength = 32;

  explicit CrashLogRepository(std::shared_ptr<AppDatabase> database, const Clock &clock = systemClock(),
                              QString appVersion = QStringLiteral("unknown"));

  // Writes one record (everything scrubbed) and prunes to the newest 100 rows. Returns the new row's id, or
  // none when the write failed. Never throws.
  std::optional<qint64> record(const QStringList &breadcrumbs, const QString &errorText,
                               const std::optional<QString> &library, const QDateTime &time,
                               const std::optional<QString> &route, CrashSeverity severity, CrashSource source,
                               const QString &stackTrace, const QString &workspaceId) noexcept override;

  // Up to `limit` unsent rows, oldest first: of `workspaceKey` and of "__unknown__", or every unsent row
  // when the key is empty. Database errors reach the caller.
  std::vector<UnsentCrashRow> unsent(int limit, const QString &workspaceKey);
  // Stamps the rows as uploaded now, in one statement; an empty list runs none.
  void markUploaded(const std::vector<qint64> &ids);
  // The newest 100 rows of every workspace, newest first.
  std::vector<CrashLogEntry> recent();
  // Deletes every row.
  void clear();

  // Replaces the version label every new row carries; an empty label is ignored.
  void setAppVersion(const QString &label);
  const QString &appVersion() const { return appVersion_; }

  AppDatabase &database() const { return *database_; }

 private:
  std::shared_ptr<AppDatabase> database_;
  const Clock *clock_;
  QString appVersion_;
};

// "1.4.2+57" for version 1.4.2 build 57; the version alone when the build is empty or either is "unknown";
// cut to 32 units.
QString crashAppVersionLabel(const QString &version, const QString &buildNumber);

// The decoded breadcrumbs of a stored JSON text: its text entries, at most the first 15.
QStringList decodeCrashBreadcrumbs(const std::optional<QString> &json);

// The store over the open database (none while it is loading or failed), attached to the process's sink so
// that crashes captured before the database opened are written now. Never disposed.
extern const Provider<std::shared_ptr<CrashLogRepository>> crashLogRepositoryProvider;

}  // namespace tavro
