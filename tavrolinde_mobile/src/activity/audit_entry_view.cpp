/*
 * Turns a server audit entry into what the activity screens and the CSV export need. auditRowOf
 * hands the entry to the narrative code, auditActorLabel supplies the name that starts its
 * sentence, and activityLogCsv joins both with the raw columns. A diff that parses as JSON goes
 * through maskSecretValues before it is written out again, both in the pretty view and in the CSV.
 */
#include "tavrolinde_mobile/src/activity/audit_entry_view.h"

#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <QVariant>

namespace tavro {

namespace audit_entry_view_detail {

// The final return also serves a value outside the enumeration, so the CSV cell is never empty.
QString severityWord(AuditSeverity severity) {
  switch (severity) {
    case AuditSeverity::critical:
      return QStringLiteral("critical");
    case AuditSeverity::warning:
      return QStringLiteral("warning");
    case AuditSeverity::info:
      break;
  }
  return QStringLiteral("info");
}

// The input is in whole seconds, so the milliseconds are always zero: 0 gives
// "1970-01-01T00:00:00.000Z". The Z is appended by hand because the format string writes no zone.
QString utcStamp(qint64 seconds) {
  return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
}

// The diff as the CSV carries it: compact and masked when it is JSON, else as it came.
QString csvDiff(const std::optional<QString> &diff) {
  if (!diff || diff->isEmpty()) return QString();
  const std::optional<Json> parsed = parseJson(*diff);
  if (!parsed) return *diff;
  // Masked text is English here whatever the screen's language. The replace handler substitutes
  // invalid UTF-8; the default one would throw and lose the whole export.
  return QString::fromStdString(maskSecretValues(*parsed, false).dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace audit_entry_view_detail

namespace aev = audit_entry_view_detail;

AuditRowLike auditRowOf(const AuditLogEntry &entry) {
  AuditRowLike row;
  row.action = entry.action;
  row.actorUserId = entry.actorUserId;
  row.targetTable = entry.targetTable;
  row.targetId = entry.targetId;
  // Stored as text, so describeAuditChanges does the parsing. Without a diff the row keeps its
  // default, which yields no changes.
  if (entry.diffJson) row.diff = *entry.diffJson;
  return row;
}

QString humanizeAuditText(const QString &text) {
  // Dashes stay, unlike in the narrative's humanizeToken. Trimming comes after the replacement, so
  // a leading separator leaves no blank: "_store..manager" becomes "Store manager".
  static const QRegularExpression runs(QStringLiteral("[._]+"));
  QString out = text;
  out.replace(runs, QStringLiteral(" "));
  out = trimText(out);
  if (!out.isEmpty()) out[0] = out[0].toUpper();
  return out;
}

QString auditActorLabel(const AuditLogEntry &entry, bool bengali, const std::optional<QString> &brand) {
  if (entry.actorName) {
    const QString name = trimText(*entry.actorName);
    // A name of blanks only counts as no name and falls through to the role.
    if (!name.isEmpty()) return name;
  }
  if (entry.actorRole && *entry.actorRole == QLatin1String("system")) return auditSystemActor(bengali, brand);
  if (entry.actorRole && !entry.actorRole->isEmpty()) return humanizeAuditText(*entry.actorRole);
  // A person did it, whom the device cannot name: never the program's own automatic work.
  if (entry.actorUserId && !entry.actorUserId->isEmpty()) {
    return (bengali ? QStringLiteral("কর্মী ") : QStringLiteral("Staff member ")) + shortenAuditId(*entry.actorUserId);
  }
  return auditSystemActor(bengali, brand);
}

QString auditPrettyDiff(const AuditLogEntry &entry, bool bengali) {
  if (!entry.diffJson || entry.diffJson->isEmpty()) return QString();
  const std::optional<Json> parsed = parseJson(*entry.diffJson);
  if (!parsed) return *entry.diffJson;
  return QString::fromStdString(maskSecretValues(*parsed, bengali).dump(2, ' ', false, Json::error_handler_t::replace));
}

QString activityLogCsv(const QList<AuditLogEntry> &entries, const std::optional<QString> &brand) {
  const QVariantList header{QStringLiteral("timestamp"), QStringLiteral("actor"),        QStringLiteral("role"),
                            QStringLiteral("action"),    QStringLiteral("summary"),      QStringLiteral("target_table"),
                            QStringLiteral("target_id"), QStringLiteral("severity"),     QStringLiteral("diff_json")};
  QList<QVariantList> rows;
  rows.reserve(entries.size());
  for (const AuditLogEntry &entry : entries) {
    // The actor column keeps the raw name or the full user id, so rows can be matched to users.
    // Only the summary uses the readable label: without a name or role, "usr_12345678abcd" stays
    // whole here and reads "Staff member usr_12345678" in the sentence.
    const QString actor = entry.actorName ? *entry.actorName : entry.actorUserId.value_or(QString());
    const AuditNarrative narrative = describeAuditEntry(auditRowOf(entry), false, auditActorLabel(entry, false, brand), brand);
    rows.append(QVariantList{aev::utcStamp(entry.createdAt), actor, entry.actorRole.value_or(QString()), entry.action,
                             narrative.sentence, entry.targetTable.value_or(QString()), entry.targetId.value_or(QString()),
                             aev::severityWord(severityForAction(entry.action)), aev::csvDiff(entry.diffJson)});
  }
  return csvDocumentLf(header, rows);
}

}  // namespace tavro
