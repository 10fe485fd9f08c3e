// The crash log's capture side: one process-wide sink that every uncaught fault and every reported error
// reaches. It drops repeats and caps a crash storm, stamps each record with the workspace, the route and the
// breadcrumbs of the moment, and writes it through a CrashRecordStore (the crash-log table, which state's
// crash_log_store.h keeps). Until the local database is open the records wait in memory and are written when
// the store attaches.
//
// Everything stored passes scrubPii first, so tokens, PINs, phone numbers, e-mail addresses and entity ids
// never reach the disk or the server.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tavro {

class Clock;

// Where a record came from; the stored text is what the `source` column holds.
enum class CrashSource {
  frameworkError,      // "qt": an exception out of an event handler (QApplication::notify)
  platformDispatcher,  // "platform_dispatcher": a fatal Qt message
  zone,                // "zone": the catch around the event loop, and work started without an awaiter
  manual,              // "manual": reportError and other explicit reports
  isolateError,        // "isolate": std::terminate (an exception nobody caught, a noexcept violation)
};
QString crashSourceText(CrashSource source);

enum class CrashSeverity { fatal, nonfatal };
QString crashSeverityText(CrashSeverity severity);

// The workspace id of records made while nobody is signed in.
inline constexpr const char *kCrashUnknownWorkspace = "__unknown__";

// True inside an automated test run: telemetry then records and sends nothing. The test main switches it
// on; the crash log's own tests switch it off around themselves.
bool inTelemetryTestEnvironment();
void setTelemetryTestEnvironment(bool on);

// Every scrubber applied in order (see crash_log.cpp for the list).
QString scrubPii(const QString &text);

// The de-duplication key: the first lines of message and stack with digit runs folded to "#", so errors
// that differ only in ids, counts or line numbers share it. Stable within the process only.
std::size_t crashDedupFingerprint(const QString &message, const QString &stackTrace);

// The two framework reports that are harmless and stored as nonfatal: a cosmetic flex-layout overflow from
// the rendering layer, and the keyboard layer's assertion that a physical key is already pressed.
bool isCosmeticRenderOverflow(const QString &library, const QString &errorText);
bool isBenignFrameworkKeyboardAssertion(const QString &library, const QString &errorText);

// Device data stored with every record: "windows", and the operating system's version text (read once per
// process, cut to 64 units; none when it cannot be read).
QString crashPlatform();
std::optional<QString> crashOsVersion();

// A setting that could not be saved or applied: a "settings.fail" breadcrumb with the setting's name and the
// error's type name. Records no crash.
void recordSettingsFailure(const QString &setting, const QString &errorTypeName);

// What keeps the records: the crash log's table in the local database, attached once that opens.
class CrashRecordStore {
 public:
  virtual ~CrashRecordStore() = default;
  // Writes one record; returns the new row's id, or none when the write failed. Never throws.
  virtual std::optional<qint64> record(const QStringList &breadcrumbs, const QString &errorText,
                                       const std::optional<QString> &library, const QDateTime &time,
                                       const std::optional<QString> &route, CrashSeverity severity,
                                       CrashSource source, const QString &stackTrace,
                                       const QString &workspaceId) noexcept = 0;
};

struct CrashRecordOptions {
  std::optional<QString> library;
  std::optional<QString> route;  // replaces the current route for this record
  CrashSeverity severity = CrashSeverity::fatal;
};

class CrashLogSink {
 public:
  static constexpr int kMaxRecordsPerProcess = 40;
  static constexpr qint64 kDedupWindowSeconds = 300;
  static constexpr int kMaxPending = 100;

  using RecordedCallback = std::function<void()>;
  using PersistFailureCallback =
      std::function<void(const QString &message, const QString &route, const QString &stackTrace)>;

  // The process's sink, made on first use, on the system clock.
  static CrashLogSink &instance();
  // A sink of its own on `clock`, not the process's (tests: its limits start afresh).
  static std::unique_ptr<CrashLogSink> createDetached(const Clock &clock);

  ~CrashLogSink();
  CrashLogSink(const CrashLogSink &) = delete;
  CrashLogSink &operator=(const CrashLogSink &) = delete;

  // True when the error passed the filters (stored, queued until a store attaches, or handed to the
  // persist-failure callback); false when it was a repeat within 300 s, over the 40 of this process, under
  // the test harness, or when recording itself failed. Synchronous; never throws.
  bool record(const QString &errorText, CrashSource source, const QString &stackTrace = QString(),
              const CrashRecordOptions &options = {});
  // The exception's text (its what()) as the error.
  bool record(std::exception_ptr error, CrashSource source, const QString &stackTrace = QString(),
              const CrashRecordOptions &options = {});

  // Attaches the store and writes the records that waited, with the values of their capture time.
  void attach(std::shared_ptr<CrashRecordStore> store);
  // Detaches `store` when it is the one attached (its database is going away); later records wait again.
  void detach(const CrashRecordStore *store);
  bool hasStore() const { return store_ != nullptr; }

  // Run after a record was stored / when the store failed to write one (with the scrubbed message, route
  // and stack). The crash-report uploader sets both and clears them (empty functions) when it goes.
  void setOnRecorded(RecordedCallback callback);
  void setOnPersistFailure(PersistFailureCallback callback);

  // The signed-in workspace's slug; empty means nobody ("__unknown__"). A change adds a "session"
  // breadcrumb ("signed_in" / "signed_out").
  void setWorkspace(const QString &slug);
  void setWorkspaceId(const std::optional<QString> &slug) { setWorkspace(slug.value_or(QString())); }
  const QString &workspaceId() const { return workspaceId_; }

  // The last settled route; an empty text means none.
  void setCurrentRoute(const QString &route);
  const std::optional<QString> &currentRoute() const { return currentRoute_; }

  qint64 recordedCount() const { return recordedCount_; }
  int pendingCount() const { return int(pending_.size()); }

 private:
  explicit CrashLogSink(const Clock &clock);

  struct PendingCrash {
    CrashSource source;
    CrashSeverity severity;
    QString errorText;
    QString stackTrace;
    std::optional<QString> library;
    QString workspaceId;
    std::optional<QString> route;
    QStringList breadcrumbs;
    QDateTime capturedAt;
  };

  bool recordUnchecked(const QString &errorText, CrashSource source, const QString &stackTrace,
                       const CrashRecordOptions &options);
  void notifyRecorded();
  void notifyPersistFailure(const QString &message, const QString &route, const QString &stackTrace);

  const Clock *clock_;
  std::shared_ptr<CrashRecordStore> store_;
  std::vector<PendingCrash> pending_;
  std::unordered_map<std::size_t, qint64> lastSeenMicros_;
  qint64 recordedCount_ = 0;
  RecordedCallback onRecorded_;
  PersistFailureCallback onPersistFailure_;
  QString workspaceId_ = QString::fromLatin1(kCrashUnknownWorkspace);
  std::optional<QString> currentRoute_;
};

}  // namespace tavro
