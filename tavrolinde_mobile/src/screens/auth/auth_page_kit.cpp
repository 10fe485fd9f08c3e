/*
 * Builds a row of an icon button and a one-line title; the texts arrive later through the setters,
 * so the owner can set them again when the language changes.
 */
#include "tavrolinde_mobile/src/screens/auth/auth_page_kit_p.h"

#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace tavro {

AuthTitleBar::AuthTitleBar(const QString &backKey, std::function<void()> onBack, QWidget *parent) : QWidget(parent) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  back_ = new QToolButton(this);
  back_->setObjectName(backKey);
  back_->setProperty("variant", QStringLiteral("icon"));
  back_->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back_));
  // An empty onBack is skipped, since calling an empty std::function throws.
  connect(back_, &QToolButton::clicked, this, [onBack = std::move(onBack)] {
    if (onBack) onBack();
  });
  title_ = wrappedPlainTextLabel(kitTextTheme().titleLarge, 700, ColorToken::fg, this);
  title_->setWordWrap(false);
  row->addWidget(back_);
  // The stretch of 1 gives the title all the width that the button leaves.
  row->addWidget(title_, 1);
}

void AuthTitleBar::setTitle(const QString &title) { title_->setText(title); }

void AuthTitleBar::setBackTooltip(const QString &tooltip) { back_->setToolTip(tooltip); }

}  // namespace tavro
