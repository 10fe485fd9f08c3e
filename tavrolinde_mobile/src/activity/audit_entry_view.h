// The audit narrative over the server's entry record: the narrative's input row, the actor's label, the
// raw record shown to auditors and the CSV of the activity log. Every view of an entry masks its
// secret-keyed values.
#pragma once

#include "tavrolinde_mobile/src/activity/audit_narrative.h"
#include "tavrolinde_mobile/src/net/audit_log_client.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

AuditRowLike auditRowOf(const AuditLogEntry &entry);
// The actor's name trimmed; else the role in words ("store_manager" → "Store manager") unless it is
// "system"; else, for an entry that names a user, "Staff member" and the user's short id; else the system
// actor.
QString auditActorLabel(const AuditLogEntry &entry, bool bengali, const std::optional<QString> &brand);
// Every run of "." and "_" made one blank, trimmed, the first letter upper-cased.
QString humanizeAuditText(const QString &text);

// The entry's diff decoded, masked and encoded again with two blanks per level; a text that is not JSON as
// it is; empty without a diff.
QString auditPrettyDiff(const AuditLogEntry &entry, bool bengali);

// "timestamp,actor,role,action,summary,target_table,target_id,severity,diff_json", then one line per entry
// in order, always in English: UTF-8 without a byte-order mark, a line feed after every line, every cell
// defused against spreadsheet formulas and quoted where it must be.
QString activityLogCsv(const QList<AuditLogEntry> &entries, const std::optional<QString> &brand);

}  // namespace tavro
