// One sale line of a compliance audit as a card: the brand, a pill saying what rule it broke, and a muted
// line of its facts. The texts are English in both languages, as the whole audit screen is.
#pragma once

#include "tavrolinde_mobile/src/state/compliance_audit.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace tavro {

struct AuditRowView {
  QString title;     // the brand, "—" when empty
  QString subtitle;  // the facts joined with " • "
  QString pill;
  ColorToken tone = ColorToken::danger;
  bool operator==(const AuditRowView &) const = default;
};

// A minus for a negative amount, the display currency's symbol, whole units, "." and two paisa digits,
// without grouping: 12,345 gives "৳123.45".
QString auditPaisa(qint64 minor);

// The row's day in the locale's "yMMMd" on the device's clock, "—" for 0 or less.
AuditRowView auditRowView(const MrpAuditRow &row, const QWidget *context);
AuditRowView auditRowView(const ExpiredAuditRow &row, const QWidget *context);
AuditRowView auditRowView(const LicenseGradeAuditRow &row, const QWidget *context);
AuditRowView auditRowView(const AntibioticAuditRow &row, const QWidget *context);

// The card of a row's view.
QWidget *auditRowFrame(const AuditRowView &view, QWidget *parent);

}  // namespace tavro
