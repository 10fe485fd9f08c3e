/*
 * Turns the outcome of a hostname check into rows that can be copied into a DNS provider or web
 * server. The constructor of DomainValidationRecords first decides whether there is anything to
 * show, then adds the stub note, the ownership row and the SSL rows in that order. Each record
 * passes through addRecordRow(), which builds its name and its value with domainCopyableValue().
 * The widget is filled once and has no update method, so a newer validation needs a new widget.
 * The both-halves test on SSL records stands in domainValidationHasRecords() and again in the
 * constructor, and the two must change together.
 */
#include "tavrolinde_mobile/src/screens/settings/domain_validation_records_p.h"

#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// A positive `maxWidth` caps the text and leaves the spare width to a stretch at the end of the
// row, so the button stays right beside a short value. With 0 the text takes the spare width
// itself and the button moves to the far edge.
QWidget *domainCopyableValue(const QString &value, const DomainCopyAction &copy, const QString &keySuffix, int maxWidth,
                             const QString &tooltip, QWidget *parent) {
  auto *holder = new QWidget(parent);
  auto *row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  QLabel *text = wrappedPlainTextLabel(kitTextTheme().bodySmall, 500, ColorToken::fg, holder);
  // The suffix is the same in every record row ("domain-value-name", "domain-value-value"), so a
  // lookup has to start from the row's own object name.
  text->setObjectName(QStringLiteral("domain-value") + keySuffix);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Record values are long unbroken tokens: wrap anywhere rather than push the card wider.
  text->setText(value);
  text->setWordWrap(true);
  if (maxWidth > 0) text->setMaximumWidth(maxWidth);
  text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  row->addWidget(text, maxWidth > 0 ? 0 : 1);
  if (copy) {
    auto *button = new QToolButton(holder);
    button->setObjectName(QStringLiteral("domain-copy") + keySuffix);
    button->setProperty("variant", QStringLiteral("icon"));
    button->setIcon(themedIcon(QStringLiteral("clipboard"), ColorToken::fgMuted, button));
    button->setIconSize(QSize(14, 14));
    button->setToolTip(tooltip);
    // The button shows only an icon, so a screen reader gets its name from the tooltip text.
    button->setAccessibleName(button->toolTip());
    // Captures copies of the action and the value: both parameters are references that may be gone
    // by the time of the click.
    QObject::connect(button, &QToolButton::clicked, holder, [copy, value] { copy(value); });
    row->addWidget(button, 0, Qt::AlignTop);
  }
  if (maxWidth > 0) row->addStretch(1);
  return holder;
}

// An SSL record counts only as a complete pair: a TXT name without its value, or a URL without its
// body, adds nothing. The ownership record counts by its presence alone.
bool domainValidationHasRecords(const std::optional<DomainValidation> &validation) {
  if (!validation) return false;
  if (validation->ownershipVerification) return true;
  for (const DomainValidationRecord &record : validation->sslValidationRecords) {
    if ((record.txtName && record.txtValue) || (record.httpUrl && record.httpBody)) return true;
  }
  return false;
}

DomainValidationRecords::DomainValidationRecords(const std::optional<DomainValidation> &validation, DomainCopyAction copy,
                                                 QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("domain-validation-records"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // Stub mode alone is enough to show the widget, with just the note in it. Without stub mode at
  // least one complete record is needed.
  if (!validation || (!validation->stubMode && !domainValidationHasRecords(validation))) {
    setVisible(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return;
  }
  const bool bn = isBengaliContext(parent ? parent : this);
  if (validation->stubMode) {
    QLabel *stub = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, this);
    stub->setObjectName(QStringLiteral("domain-dns-stub-note"));
    stub->setText(trEnBn(bn, QStringLiteral("Custom domains aren't fully activated on the platform yet — add the CNAME now; the rest completes automatically."),
                         QStringLiteral("কাস্টম ডোমেইন এখনো প্ল্যাটফর্মে সম্পূর্ণ চালু হয়নি — CNAME যোগ করে রাখুন, বাকিটা স্বয়ংক্রিয়ভাবে সম্পন্ন হবে।")));
    column->addWidget(stub);
  }
  if (const auto &ownership = validation->ownershipVerification) {
    addRecordRow(column, trEnBn(bn, QStringLiteral("Domain ownership TXT"), QStringLiteral("ডোমেইন মালিকানা TXT")), ownership->recordName,
                 ownership->recordValue, QStringLiteral("domain-dns-ownership-txt"), copy);
  }
  // The index in the object names is the position in the list, not a count of the rows shown. If
  // record 0 is incomplete and record 1 has a TXT pair, the first row is "domain-dns-ssl-txt-1". A
  // record with both pairs gives two rows with the same index.
  for (int i = 0; i < validation->sslValidationRecords.size(); ++i) {
    const DomainValidationRecord &record = validation->sslValidationRecords.at(i);
    if (record.txtName && record.txtValue) {
      addRecordRow(column, trEnBn(bn, QStringLiteral("SSL validation TXT"), QStringLiteral("SSL যাচাই TXT")), *record.txtName,
                   *record.txtValue, QStringLiteral("domain-dns-ssl-txt-%1").arg(i), copy);
    }
    if (record.httpUrl && record.httpBody) {
      addRecordRow(column, trEnBn(bn, QStringLiteral("SSL validation HTTP"), QStringLiteral("SSL যাচাই HTTP")), *record.httpUrl,
                   *record.httpBody, QStringLiteral("domain-dns-ssl-http-%1").arg(i), copy);
    }
  }
}

void DomainValidationRecords::addRecordRow(QVBoxLayout *column, const QString &label, const QString &name, const QString &value,
                                           const QString &key, const DomainCopyAction &copy) {
  auto *row = new QWidget(this);
  row->setObjectName(key);
  auto *lines = new QVBoxLayout(row);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(4);
  QLabel *caption = wrappedPlainTextLabel(kitTextTheme().labelSmall, 500, ColorToken::fgMuted, row);
  caption->setText(label);
  lines->addWidget(caption);
  // The name on its own line and the value under it, each as wide as the card: a record name is one long
  // hostname that a line breaks only at its hyphens, so beside the value it was cut off.
  lines->addWidget(domainCopyableValue(name, copy, QStringLiteral("-name"), 0, QStringLiteral("Copy"), row));
  auto *pair = new QHBoxLayout;
  pair->setSpacing(6);
  auto *arrow = new QLabel(row);
  arrow->setPixmap(themedIcon(QStringLiteral("arrow-right"), ColorToken::fgSubtle, row).pixmap(14, 14));
  pair->addWidget(arrow, 0, Qt::AlignVCenter);
  // The stretch of 1 gives the value all the width the arrow leaves.
  pair->addWidget(domainCopyableValue(value, copy, QStringLiteral("-value"), 0, QStringLiteral("Copy"), row), 1);
  lines->addLayout(pair);
  column->addWidget(row);
}

}  // namespace tavro
