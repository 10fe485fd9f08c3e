// The compliance audits ("/home/compliance/audit/:tab"): the MRP, expired, licence-grade and antibiotic
// audits of one window and branch, one tab each, every tab's rows exportable as CSV. The window and branch
// are the audit filter's and outlive the screen; the address always names the open tab (a tab change
// takes the top step's place, so Back still leaves the audits).
//
// All texts are English in both languages; dates follow the locale. A picked day stands for its whole
// Dhaka calendar day: the window runs from the first day's midnight (UTC+6) to the midnight after the last.
#pragma once

#include "tavrolinde_mobile/src/state/compliance_audit.h"

namespace tavro {

enum class ComplianceAuditTab { mrp, expired, licenseGrade, antibiotic };
// "mrp", "expired", "license-grade", "antibiotic".
QString complianceAuditSlug(ComplianceAuditTab tab);
// The route's argument ("mrp", "expired", "licenseGrade", "antibiotic"); anything else the MRP tab.
ComplianceAuditTab complianceAuditTabFrom(const QString &argument);

// The window of the picked days: since the first day's Dhaka midnight, until the Dhaka midnight after the
// last (Unix seconds).
std::pair<qint64, qint64> auditWindowOfDays(QDate first, QDate last);
// The chip's text: the window's first and last Dhaka days in "yMMMd", joined by " — ".
QString auditWindowLabel(const ComplianceAuditFilter &filter, const QLocale &locale);

}  // namespace tavro
