/*
 * Lays out a back button above a stub page body and passes a click on the button to the close
 * callback its owner has set.
 */
#include "tavrolinde_mobile/src/screens/more/quick_keys_settings_screen.h"

#include "tavrolinde_mobile/src/router/route_views.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

QuickKeysSettingsScreen::QuickKeysSettingsScreen(QWidget *parent) : QWidget(parent), back_(new QPushButton(this)) {
  setObjectName(QStringLiteral("quick-keys-settings"));
  back_->setObjectName(QStringLiteral("quick-keys-back"));
  back_->setFlat(true);
  back_->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
  back_->setToolTip(trEnBn(this, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
  back_->setMinimumSize(40, 40);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(back_, 0, Qt::AlignLeft);
  layout->addWidget(new ParityStub(QStringLiteral("POS quick keys"), QStringLiteral("POS কুইক-কি"), this), 1);
  connect(back_, &QPushButton::clicked, this, [this] {
    // The callback is looked up at click time, so it may be set or replaced after construction;
    // while none is set, the click does nothing.
    if (onClose_) onClose_();
  });
}

}  // namespace tavro
