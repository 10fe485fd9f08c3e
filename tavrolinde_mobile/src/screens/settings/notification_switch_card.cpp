/*
 * Draws one switch setting as a card: a fixed title and description above a body that the three
 * show methods empty and fill anew, so the last call decides what stands there. The card keeps no
 * copy of the setting's value. Retry clicks and flips leave through two callbacks, and the owner
 * answers by calling a show method again.
 */
#include "tavrolinde_mobile/src/screens/settings/notification_switch_card_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavro {

// Leaves the body empty until the first show call. The parameter has already been moved from when
// this block runs, so the strings are read from texts_.
NotificationSwitchCard::NotificationSwitchCard(NotificationSwitchTexts texts, QWidget *parent) : QWidget(parent), texts_(std::move(texts)) {
  setObjectName(texts_.key);
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  outer->addWidget(card);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(6);
  column->addWidget(settingsLabel(texts_.title, kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, card, true));
  column->addWidget(settingsLabel(texts_.description, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, card, true));
  column->addSpacing(4);
  body_ = new QVBoxLayout;
  body_->setSpacing(0);
  column->addLayout(body_);
}

void NotificationSwitchCard::clearBody() { clearSettingsLayout(body_); }

void NotificationSwitchCard::showLoading() {
  clearBody();
  body_->addWidget(new Skeleton(std::nullopt, 40, 8, body_->parentWidget()));
}

void NotificationSwitchCard::showFailed() {
  clearBody();
  QWidget *holder = body_->parentWidget();
  auto *row = new QWidget(holder);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Could not load — needs a connection."), QStringLiteral("লোড করা যায়নি — ইন্টারনেট প্রয়োজন।")),
                                kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, row, true),
                  1);
  auto *retry = new QPushButton(trEnBn(bn_, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")), row);
  retry->setObjectName(texts_.retryKey);
  retry->setProperty("variant", QStringLiteral("text"));
  retry->setCursor(Qt::PointingHandCursor);
  // With no callback set, a click does nothing.
  connect(retry, &QPushButton::clicked, this, [this] {
    if (onRetry_) onRetry_();
  });
  line->addWidget(retry);
  body_->addWidget(row);
}

void NotificationSwitchCard::showLoaded(bool on, const QString &hint, bool saving) {
  // Has to come before clearBody, while the row that may hold the keyboard focus still exists.
  keepSettingsFocus(this);
  clearBody();
  QWidget *holder = body_->parentWidget();
  auto *row = new QWidget(holder);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(12);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(settingsLabel(texts_.rowLabel, kitTextTheme().bodyMedium, QFont::Medium, ColorToken::fg, row, true));
  if (!hint.isEmpty()) {
    QLabel *under = settingsLabel(hint, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, row, true);
    under->setObjectName(texts_.key + QStringLiteral("-default"));
    texts->addWidget(under);
  }
  line->addLayout(texts, 1);
  // While a save runs the row has no switch at all, so a second flip cannot start from it.
  if (saving) {
    auto *ring = new ButtonSpinner(20, ColorToken::accent, row);
    ring->setObjectName(texts_.key + QStringLiteral("-saving"));
    line->addWidget(ring, 0, Qt::AlignVCenter);
  } else {
    auto *box = new QCheckBox(row);
    box->setObjectName(texts_.switchKey);
    box->setAccessibleName(texts_.rowLabel);
    box->setCursor(Qt::PointingHandCursor);
    box->setChecked(on);
    // The box goes back before the owner hears of the flip: with the setting off, a click gives
    // wanted = true, the box returns to off and onFlip_(true) runs. The new state shows once the
    // owner calls showLoaded with it.
    connect(box, &QCheckBox::toggled, this, [this, box](bool wanted) {
      {
        // Without the blocker, setting the box back would raise toggled again and report a second,
        // opposite flip.
        const QSignalBlocker quiet(box);
        box->setChecked(!wanted);
      }
      if (onFlip_) onFlip_(wanted);
    });
    line->addWidget(box, 0, Qt::AlignVCenter);
  }
  body_->addWidget(row);
}

}  // namespace tavro
