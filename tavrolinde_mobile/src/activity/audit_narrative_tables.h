// The fixed words of the audit narrative: each table keyed by exact text, each row an English and a Bengali
// text. Built once on first use and shared; lookups never copy a table.
#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace tavro {

struct AuditWords {
  QString en;
  QString bn;
  const QString &in(bool bengali) const { return bengali ? bn : en; }
};

struct AuditOverride {
  AuditWords title;  // lower case; capitalised when shown
  std::optional<AuditWords> note;
};

using AuditWordTable = QHash<QString, AuditWords>;

// Titles and notes of actions told in words of their own.
const QHash<QString, AuditOverride> &auditActionOverrides();
// Keyed by the last segment of an action (or its last underscore piece); "{object}" marks where the object
// goes.
const AuditWordTable &auditVerbs();
// Keyed by an action prefix of one or more segments, or by a qualifier.
const AuditWordTable &auditObjects();
// Keyed by one word of a key.
const AuditWordTable &auditTokenWords();
const AuditWordTable &auditFieldLabels();
const AuditWordTable &auditFieldHints();
// Keyed by the server's table name.
const AuditWordTable &auditTargetTables();
// Keyed by the exact text of a value.
const AuditWordTable &auditStatusValues();

}  // namespace tavro
