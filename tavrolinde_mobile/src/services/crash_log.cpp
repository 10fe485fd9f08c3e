/*
 * Turns reported errors into crash records. A report passes the test switch, the repeat window and
 * the process cap, is stamped with the route, workspace and breadcrumbs of that moment, and then
 * goes to the attached store or into a queue that attach later replays. The store gets the texts
 * as they were reported, while the persist-failure callback gets them after scrubPii, which runs
 * an ordered list of redaction patterns. The counters, the queue and the current workspace and
 * route belong to the sink object, and the list of patterns is shared by the process.
 */
#include "tavrolinde_mobile/src/services/crash_log.h"

#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QHashFunctions>
#include <QRegularExpression>
#include <QSysInfo>

#include <array>

namespace tavro {

namespace crash_log_detail {

bool &testEnvironmentFlag() {
  static bool on = false;
  return on;
}

// The prefix of the access tokens the server mints for assistant clients and other tools of the owner.
constexpr const char *kAssistantTokenPrefix = "tvl_pat_";

// One redaction rule: applyScrubber replaces each match of the pattern with the expanded template.
struct Scrubber {
  QRegularExpression pattern;
  QString replacement;  // "$0".."$9" name the match and its groups
};

// \b and \d stay ASCII: no UseUnicodePropertiesOption anywhere here.
QRegularExpression scrubPattern(const QString &pattern, bool caseInsensitive) {
  return QRegularExpression(pattern, caseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                                     : QRegularExpression::NoPatternOption);
}

// Built once, on first use. The order is part of the behaviour, because each rule reads the text
// the rules before it have left.
const std::vector<Scrubber> &scrubbers() {
  static const std::vector<Scrubber> list = [] {
    // Matches a key name, optional quotes around it and the ":" or "=" after it. Its inner groups
    // are non-capturing, so that in the three rules built on it "$1" is the key part and "$3" the
    // closing quote.
    const QString secretKeys = QStringLiteral(
        R"(["']?(?:refresh_token|access_token|device_token|pair(?:ing)?_token|api_key|client_secret|password|secret|(?:device_)?jwt_[A-Za-z0-9_-]+)["']?\s*[:=]\s*)");
    const QString prefix = QString::fromLatin1(kAssistantTokenPrefix);
    std::vector<Scrubber> s;
    // Tokens first: a bearer header carrying a JSON web token must end as "[REDACTED_JWT]".
    s.push_back({scrubPattern(QStringLiteral(R"(\beyJ[A-Za-z0-9_-]{6,}\.[A-Za-z0-9_-]{6,}\.[A-Za-z0-9_-]{6,}\b)"), false),
                 QStringLiteral("[REDACTED_JWT]")});
    // Takes 01712345678, +8801712345678 and the bare 1712345678. A lookbehind stands in front
    // instead of \b, since \b before a "+" would demand a letter, digit or underscore ahead of it.
    s.push_back({scrubPattern(QStringLiteral(R"((?<![A-Za-z0-9_])(?:\+?880|0)?1[3-9]\d{8}\b)"), false),
                 QStringLiteral("[REDACTED_PHONE]")});
    // Group 1 keeps the key, the separator and an opening quote, and the closing quote is not part
    // of the match: "pin":"1234" becomes "pin":"[REDACTED_PIN]".
    s.push_back({scrubPattern(QStringLiteral(R"((["']?(?:manager_)?pin(?:_hash)?["']?\s*[:=]\s*["']?)([^"'\s,}\]]{4,64}))"), true),
                 QStringLiteral("$1[REDACTED_PIN]")});
    // A header whose token the first rule has replaced is left alone, because "[" is not among the
    // characters accepted after "Bearer".
    s.push_back({scrubPattern(QStringLiteral(R"(Bearer\s+[A-Za-z0-9_\-\.=]+)"), true),
                 QStringLiteral("Bearer [REDACTED_TOKEN]")});
    s.push_back({scrubPattern(QStringLiteral(R"(\b)") + QRegularExpression::escape(prefix) +
                                  QStringLiteral(R"([A-Za-z0-9_-]{8,})"),
                              false),
                 prefix + QStringLiteral("[REDACTED_TOKEN]")});
    // Quoted values have their own rules so that spaces and commas inside the quotes are covered:
    // password="a b" becomes password="[REDACTED_SECRET]".
    s.push_back({scrubPattern(QStringLiteral("(") + secretKeys + QStringLiteral(R"(")([^"]{1,512})("))"), true),
                 QStringLiteral("$1[REDACTED_SECRET]$3")});
    s.push_back({scrubPattern(QStringLiteral("(") + secretKeys + QStringLiteral(R"(')([^']{1,512})('))"), true),
                 QStringLiteral("$1[REDACTED_SECRET]$3")});
    // For values without quotes, which end at a space, comma, quote or closing bracket. A value
    // redacted by the two quoted rules does not match again, as a quote follows the separator
    // there.
    s.push_back({scrubPattern(QStringLiteral("(") + secretKeys + QStringLiteral(R"()([^"'\s,}\]]{1,512}))"), true),
                 QStringLiteral("$1[REDACTED_SECRET]")});
    s.push_back({scrubPattern(QStringLiteral(R"(\b[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}\b)"), false),
                 QStringLiteral("[REDACTED_EMAIL]")});
    // Goes by the key rather than the digits, so a number written with dashes or spaces is covered
    // too.
    s.push_back({scrubPattern(QStringLiteral(R"((["'](?:customer_)?phone["']\s*:\s*["'])([^"']+)(["']))"), false),
                 QStringLiteral("$1[REDACTED_PHONE]$3")});
    // The type prefix stays readable: sal_abc123 becomes sal_[REDACTED_ID]. The UUID form must
    // come before the plain one, which would otherwise match the first eight digits of a UUID and
    // leave the rest in the text.
    s.push_back({scrubPattern(QStringLiteral(
                                  R"(\b(usr|cus|sal|bat|prd|sup|brn|dev|exp|exc|pun|po|grn|tin|wcl|wce|veh|vbk|vld|tdb|vdc|vmd)_(?:[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}|[A-Za-z0-9]{6,})\b)"),
                              false),
                 QStringLiteral("$1_[REDACTED_ID]")});
    // For UUIDs that stand alone. One joined to a prefix by "_" has no word boundary before it, so
    // the rule above has to take those.
    s.push_back({scrubPattern(QStringLiteral(R"(\b[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\b)"), true),
                 QStringLiteral("[REDACTED_UUID]")});
    return s;
  }();
  return list;
}

// Qt's own replace() knows "\1", not "$1": the templates are expanded here.
QString expandTemplate(const QString &replacement, const QRegularExpressionMatch &match, int groupCount) {
  // With group 1 holding pin= the template "$1[REDACTED_PIN]" gives pin=[REDACTED_PIN]. Captured
  // text is appended without being scanned, so a "$2" in the logged text stays as it is.
  QString out;
  out.reserve(replacement.size());
  for (qsizetype i = 0; i < replacement.size(); ++i) {
    const QChar c = replacement.at(i);
    if (c == QLatin1Char('$') && i + 1 < replacement.size()) {
      const QChar next = replacement.at(i + 1);
      // A digit above the pattern's group count is no reference: the "$" and the digit are then
      // copied as plain text.
      if (next >= QLatin1Char('0') && next <= QLatin1Char('9') && next.unicode() - '0' <= groupCount) {
        out += match.captured(next.unicode() - '0');  // empty when the group took no part
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

// Copies the stretch between two matches unchanged and puts the expanded template in place of each
// match; `last` is the end of the previous match. A text without a match is returned as it came.
QString applyScrubber(const QString &text, const Scrubber &scrubber) {
  const int groups = scrubber.pattern.captureCount();
  QString out;
  qsizetype last = 0;
  auto it = scrubber.pattern.globalMatch(text);
  if (!it.hasNext()) return text;
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    out += QStringView(text).mid(last, match.capturedStart() - last);
    out += expandTemplate(scrubber.replacement, match, groups);
    last = match.capturedEnd();
  }
  out += QStringView(text).mid(last);
  return out;
}

// "Row 42 missing" and "Row 7 missing" both become "Row # missing"; later lines of the text play
// no part.
QString normalisedFirstLine(const QString &text) {
  static const QRegularExpression digits(QStringLiteral(R"(\d+)"));
  QString line = text.section(QLatin1Char('\n'), 0, 0);
  line.replace(digits, QStringLiteral("#"));
  return line.trimmed();
}

}  // namespace crash_log_detail

QString crashSourceText(CrashSource source) {
  switch (source) {
    case CrashSource::frameworkError: return QStringLiteral("qt");
    case CrashSource::platformDispatcher: return QStringLiteral("platform_dispatcher");
    case CrashSource::zone: return QStringLiteral("zone");
    case CrashSource::manual: return QStringLiteral("manual");
    case CrashSource::isolateError: return QStringLiteral("isolate");
  }
  // Reached by a value outside the enumerators, such as one made by a cast.
  return QStringLiteral("manual");
}

QString crashSeverityText(CrashSeverity severity) {
  return severity == CrashSeverity::nonfatal ? QStringLiteral("nonfatal") : QStringLiteral("fatal");
}

bool inTelemetryTestEnvironment() { return crash_log_detail::testEnvironmentFlag(); }

void setTelemetryTestEnvironment(bool on) { crash_log_detail::testEnvironmentFlag() = on; }

// Each rule works on the result of the one before, starting from a copy of the text.
QString scrubPii(const QString &text) {
  QString out = text;
  for (const auto &scrubber : crash_log_detail::scrubbers()) out = crash_log_detail::applyScrubber(out, scrubber);
  return out;
}

std::size_t crashDedupFingerprint(const QString &message, const QString &stackTrace) {
  return qHashMulti(0, crash_log_detail::normalisedFirstLine(message), crash_log_detail::normalisedFirstLine(stackTrace));
}

bool isCosmeticRenderOverflow(const QString &library, const QString &errorText) {
  return library == QLatin1String("rendering library") && errorText.startsWith(QLatin1String("A RenderFlex overflowed by"));
}

bool isBenignFrameworkKeyboardAssertion(const QString &library, const QString &errorText) {
  return library == QLatin1String("services library") && errorText.contains(QLatin1String("hardware_keyboard")) &&
         errorText.contains(QLatin1String("the physical key is already pressed"));
}

QString crashPlatform() { return QStringLiteral("windows"); }

// Read once and kept for the process, and a failed read is kept as well: it is not tried again.
std::optional<QString> crashOsVersion() {
  static const std::optional<QString> version = []() -> std::optional<QString> {
    try {
      QString text = QSysInfo::prettyProductName().trimmed();
      if (text.isEmpty() || text == QLatin1String("unknown")) return std::nullopt;
      if (text.size() > 64) text.truncate(64);
      return text;
    } catch (...) {
      return std::nullopt;
    }
  }();
  return version;
}

// --- CrashLogSink ---

CrashLogSink &CrashLogSink::instance() {
  static CrashLogSink sink(systemClock());
  return sink;
}

std::unique_ptr<CrashLogSink> CrashLogSink::createDetached(const Clock &clock) {
  // The constructor is private, so std::make_unique could not call it from here.
  return std::unique_ptr<CrashLogSink>(new CrashLogSink(clock));
}

// The clock is kept by address and has to outlive the sink.
CrashLogSink::CrashLogSink(const Clock &clock) : clock_(&clock) {}

CrashLogSink::~CrashLogSink() = default;

// Turns an exception on the way into false. If it comes after the record was counted, the record's
// place stays used and its fingerprint still blocks repeats.
bool CrashLogSink::record(const QString &errorText, CrashSource source, const QString &stackTrace,
                          const CrashRecordOptions &options) {
  try {
    return recordUnchecked(errorText, source, stackTrace, options);
  } catch (...) {
    return false;
  }
}

bool CrashLogSink::record(std::exception_ptr error, CrashSource source, const QString &stackTrace,
                          const CrashRecordOptions &options) {
  try {
    // The exception's text is fetched inside the try block, so a failure in doing that also ends
    // as false.
    return recordUnchecked(describeException(error), source, stackTrace, options);
  } catch (...) {
    return false;
  }
}

bool CrashLogSink::recordUnchecked(const QString &errorText, CrashSource source, const QString &stackTrace,
                                   const CrashRecordOptions &options) {
  // Comes first, so a test run uses up no places and leaves no fingerprints.
  if (inTelemetryTestEnvironment()) return false;
  const qint64 nowMicros = clock_->nowMicros();
  const std::size_t fingerprint = crashDedupFingerprint(errorText, stackTrace);
  // The window runs from the last accepted record, since a refused repeat does not renew the time.
  // After one accepted at 0 s, a repeat at 200 s is refused and one at 300 s passes.
  if (const auto seen = lastSeenMicros_.find(fingerprint); seen != lastSeenMicros_.end()) {
    if (nowMicros - seen->second < kDedupWindowSeconds * 1000 * 1000) return false;
  }
  // The count is not reset during the sink's life. New fingerprints are stored after this check,
  // so the map holds at most kMaxRecordsPerProcess entries.
  if (recordedCount_ >= kMaxRecordsPerProcess) return false;
  // Counted before the write: a record that then fails to persist still uses up its place.
  lastSeenMicros_[fingerprint] = nowMicros;
  ++recordedCount_;

  // An empty route in the options counts as not given and falls back to the current one.
  std::optional<QString> route = options.route && !options.route->isEmpty() ? options.route : currentRoute_;
  // Taken before the store is called, so breadcrumbs dropped during the write do not enter this
  // record.
  QStringList crumbs = Breadcrumbs::snapshot();
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMicros / 1000, Qt::UTC);

  if (!store_) {
    // Filled by position: the values must follow the field order of PendingCrash.
    pending_.push_back(PendingCrash{source, options.severity, errorText, stackTrace, options.library, workspaceId_,
                                    std::move(route), std::move(crumbs), now});
    if (int(pending_.size()) > kMaxPending) pending_.erase(pending_.begin());
    return true;
  }
  // The store may be replaced from a callback: keep this one alive for the call.
  const std::shared_ptr<CrashRecordStore> store = store_;
  const std::optional<qint64> id = store->record(crumbs, errorText, options.library, now, route, options.severity,
                                                 source, stackTrace, workspaceId_);
  if (id) {
    notifyRecorded();
  } else {
    // A failed write still makes record return true, because the error has been handed on here. A
    // missing route arrives as an empty text.
    notifyPersistFailure(scrubPii(errorText), route ? scrubPii(*route) : QString(), scrubPii(stackTrace));
  }
  return true;
}

void CrashLogSink::attach(std::shared_ptr<CrashRecordStore> store) {
  // Set before the replay, so a record made while the queue is written goes to the new store
  // instead of joining the queue. A null store detaches and leaves the queue as it is.
  store_ = store;
  if (!store) return;
  // The queue is emptied first, so a nested attach cannot write the same records twice.
  std::vector<PendingCrash> waiting = std::exchange(pending_, {});
  bool anyStored = false;
  for (const PendingCrash &crash : waiting) {
    // Replayed as captured; a failed write here is not passed on.
    const auto id = store->record(crash.breadcrumbs, crash.errorText, crash.library, crash.capturedAt, crash.route,
                                  crash.severity, crash.source, crash.stackTrace, crash.workspaceId);
    anyStored = anyStored || id.has_value();
  }
  // One call for the whole batch, and none when no record was stored.
  if (anyStored) notifyRecorded();
}

void CrashLogSink::detach(const CrashRecordStore *store) {
  // Compared by address, so a late detach from an old store leaves its successor attached.
  if (store_.get() == store) store_.reset();
}

void CrashLogSink::setOnRecorded(RecordedCallback callback) { onRecorded_ = std::move(callback); }

void CrashLogSink::setOnPersistFailure(PersistFailureCallback callback) { onPersistFailure_ = std::move(callback); }

void CrashLogSink::setWorkspace(const QString &slug) {
  const QString id = slug.isEmpty() ? QString::fromLatin1(kCrashUnknownWorkspace) : slug;
  // Setting the same workspace again adds no breadcrumb; a change from one workspace to another
  // adds "signed_in". The slug itself is not written to the trail.
  if (id != workspaceId_) {
    Breadcrumbs::add(QStringLiteral("session"), id == QLatin1String(kCrashUnknownWorkspace)
                                                    ? QStringLiteral("signed_out")
                                                    : QStringLiteral("signed_in"));
  }
  workspaceId_ = id;
}

void CrashLogSink::setCurrentRoute(const QString &route) {
  if (route.isEmpty()) {
    currentRoute_.reset();
  } else {
    currentRoute_ = route;
  }
}

void CrashLogSink::notifyRecorded() {
  if (!onRecorded_) return;
  // A throwing callback must not reach record, which would then return false for an error that was
  // stored.
  try {
    const RecordedCallback callback = onRecorded_;  // it may clear itself
    callback();
  } catch (...) {
  }
}

void CrashLogSink::notifyPersistFailure(const QString &message, const QString &route, const QString &stackTrace) {
  if (!onPersistFailure_) return;
  try {
    const PersistFailureCallback callback = onPersistFailure_;
    callback(message, route, stackTrace);
  } catch (...) {
  }
}

void recordSettingsFailure(const QString &setting, const QString &errorTypeName) {
  Breadcrumbs::add(QStringLiteral("settings.fail"), setting + QLatin1Char(' ') + errorTypeName);
}

}  // namespace tavro
