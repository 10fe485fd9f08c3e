/*
 * Builds the section card, switch row, muted line and two-state chip used by settings pages. A
 * card puts a tone panel inside itself and exposes the panel's column, which callers fill from top
 * to bottom. Rows take their parent widget from that column, so a card must exist before anything
 * is added to it.
 */
#include "tavrolinde_mobile/src/screens/settings/payment_settings_kit_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavro {

PaymentSettingsCard::PaymentSettingsCard(const QString &title, QWidget *parent) : QWidget(parent) {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  outer->addWidget(panel);
  body_ = new QVBoxLayout(panel);
  body_->setContentsMargins(16, 14, 16, 16);
  body_->setSpacing(10);
  // With an empty title no label is added, so the caller's first row becomes the top of the card.
  if (!title.isEmpty()) body_->addWidget(settingsLabel(title, kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, panel, true));
}

QCheckBox *paymentSwitchRow(PaymentSettingsCard *card, const QString &key, const QString &label, const QString &subtitle) {
  // The column is installed on the inner panel, so this yields the panel, not the card; labels and
  // switch become its children.
  QWidget *host = card->body()->parentWidget();
  auto *row = new QHBoxLayout;
  row->setSpacing(12);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(settingsLabel(label, kitTextTheme().bodyLarge, std::nullopt, ColorToken::fg, host, true));
  if (!subtitle.isEmpty()) texts->addWidget(paymentMutedLine(subtitle, host));
  row->addLayout(texts, 1);
  auto *toggle = new QCheckBox(host);
  toggle->setObjectName(key);
  toggle->setAccessibleName(label);
  toggle->setCursor(Qt::PointingHandCursor);
  row->addWidget(toggle, 0, Qt::AlignVCenter);
  card->body()->addLayout(row);
  return toggle;
}

QLabel *paymentMutedLine(const QString &text, QWidget *parent) {
  return settingsLabel(text, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, parent, true);
}

PaymentStatusChip::PaymentStatusChip(QString onText, QString offText, QWidget *parent)
    : TokenPill(parent), onText_(std::move(onText)), offText_(std::move(offText)) {
  // Gives the chip its off text and colours at once, so it is complete even if no caller sets a
  // state.
  setOn(false);
}

void PaymentStatusChip::setOn(bool on) {
  on_ = on;
  // Only the on state names an icon; off passes an empty name.
  setLook(on ? Look{QStringLiteral("check-circle"), ColorToken::successStrong, ColorToken::successSubtle}
             : Look{QString(), ColorToken::fgMuted, ColorToken::surfaceSunken});
  setText(on ? onText_ : offText_);
}

}  // namespace tavro
