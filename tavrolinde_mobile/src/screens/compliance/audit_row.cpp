/*
 * Turns one audited sale line into display texts, and those into a card. Each auditRowView()
 * overload gathers its row's facts in a fixed order, beginning with the same leading parts, and
 * picks the pill's text and tone. auditRowFrame() then draws the view without knowing which audit
 * it came from. The text step builds no widget; it takes one just as the context for writing
 * dates.
 */
#include "tavrolinde_mobile/src/screens/compliance/audit_row.h"

#include "tavrolinde_mobile/src/screens/compliance/register_sheet_widgets_p.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavro {

namespace audit_row_detail {

// The facts every audit row starts with: "#" and the sale number (when there is one), the date, the qty.
QStringList leadingParts(const std::optional<QString> &saleNo, qint64 createdAt, qint64 qty, const QWidget *context) {
  QStringList parts;
  // An empty sale number is treated like a missing one, so no bare "#" appears.
  if (saleNo && !saleNo->isEmpty()) parts.append(QStringLiteral("#") + *saleNo);
  parts.append(registerDay(createdAt, context));
  parts.append(QStringLiteral("qty ") + QString::number(qty));
  return parts;
}

AuditRowView viewOf(const QString &brand, const QStringList &parts, const QString &pill, ColorToken tone) {
  return AuditRowView{orDash(brand), parts.join(QStringLiteral(" • ")), pill, tone};
}

}  // namespace audit_row_detail

namespace auditrowd = audit_row_detail;

// The sign is split off first and the rest kept unsigned, because negating the lowest qint64 would
// overflow while unsigned subtraction from 0 is defined. For -5 the magnitude is 5: 5 / 100 gives
// 0 and 5 % 100 gives 5, padded to "05", so the text is a minus, the symbol and "0.05".
QString auditPaisa(qint64 minor) {
  const bool negative = minor < 0;
  const quint64 magnitude = negative ? quint64(0) - quint64(minor) : quint64(minor);
  return (negative ? QStringLiteral("-") : QString()) + sessionCurrencySymbol(true) + QString::number(magnitude / 100) +
         QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

AuditRowView auditRowView(const MrpAuditRow &row, const QWidget *context) {
  QStringList parts = auditrowd::leadingParts(row.saleNo, row.createdAt, row.qty, context);
  // An overage of 0 or less adds no amount; the pill stays the same.
  if (row.overageMinor > 0) parts.append(QStringLiteral("+") + auditPaisa(row.overageMinor));
  return auditrowd::viewOf(row.brandName, parts, QStringLiteral("Above MRP"), ColorToken::danger);
}

AuditRowView auditRowView(const ExpiredAuditRow &row, const QWidget *context) {
  QStringList parts = auditrowd::leadingParts(row.saleNo, row.createdAt, row.qty, context);
  parts.append(QStringLiteral("batch ") + row.batchNo);
  parts.append(QStringLiteral("exp ") + registerDay(row.expiryDate, context));
  // The first match wins, so a recalled sample reads "Sample", and "Expired" is what remains when
  // neither flag is set.
  const QString pill = row.isSample ? QStringLiteral("Sample") : row.isRecalled ? QStringLiteral("Recalled") : QStringLiteral("Expired");
  return auditrowd::viewOf(row.brandName, parts, pill, ColorToken::danger);
}

AuditRowView auditRowView(const LicenseGradeAuditRow &row, const QWidget *context) {
  QStringList parts = auditrowd::leadingParts(row.saleNo, row.createdAt, row.qty, context);
  // A missing grade and an empty one read alike, and the words "branch" and "min" are never left
  // without a value.
  const auto grade = [](const std::optional<QString> &value) { return orDash(value.value_or(QString())); };
  parts.append(QStringLiteral("branch ") + grade(row.branchLicenseGrade));
  parts.append(QStringLiteral("min ") + grade(row.productMinLicenseGrade));
  return auditrowd::viewOf(row.brandName, parts, QStringLiteral("Over grade"), ColorToken::danger);
}

// The one overload whose tone depends on the row: success with a prescription, warning without.
// The prescriber and the override reason carry no label and are left out when empty.
AuditRowView auditRowView(const AntibioticAuditRow &row, const QWidget *context) {
  QStringList parts = auditrowd::leadingParts(row.saleNo, row.createdAt, row.qty, context);
  if (row.prescriberName && !row.prescriberName->isEmpty()) parts.append(*row.prescriberName);
  if (row.overrideReason && !row.overrideReason->isEmpty()) parts.append(*row.overrideReason);
  return row.hasRx ? auditrowd::viewOf(row.brandName, parts, QStringLiteral("With Rx"), ColorToken::success)
                   : auditrowd::viewOf(row.brandName, parts, QStringLiteral("No Rx"), ColorToken::warning);
}

// The parent owns the card. The title takes the row's stretch and is held to one line, so a long
// brand gives way to the pill.
QWidget *auditRowFrame(const AuditRowView &view, QWidget *parent) {
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  card->setObjectName(QStringLiteral("audit-row"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(4);
  auto *head = new QHBoxLayout;
  head->setSpacing(8);
  auto *title = new LineCappedLabel(1, ColorToken::fg, card);
  title->setObjectName(QStringLiteral("audit-row-title"));
  title->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
  title->setText(view.title);
  head->addWidget(title, 1);
  auto *pill = new Pill(view.pill, view.tone, card);
  pill->setObjectName(QStringLiteral("audit-row-pill"));
  head->addWidget(pill, 0, Qt::AlignVCenter);
  column->addLayout(head);
  // A view from the overloads above has at least a day and a quantity here; the test serves a view
  // put together by hand.
  if (!view.subtitle.isEmpty()) {
    auto *subtitle = new LineCappedLabel(2, ColorToken::fgMuted, card);
    subtitle->setObjectName(QStringLiteral("audit-row-subtitle"));
    subtitle->setFont(kitFont(kitTextTheme().bodySmall));
    subtitle->setText(view.subtitle);
    column->addWidget(subtitle);
  }
  return card;
}

}  // namespace tavro
