/*
 * Builds a flat arrow button that belongs to its parent and carries the caller's action inside its
 * click handler.
 */
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_back_button_p.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QToolButton>

namespace tavro {

QToolButton *tradeInBackButton(const QString &key, bool bn, std::function<void()> onBack, QWidget *parent) {
  auto *back = new QToolButton(parent);
  back->setObjectName(key);
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
  back->setAutoRaise(true);
  // The handler owns the moved callback for as long as the button lives; an empty one would throw
  // when clicked.
  QObject::connect(back, &QToolButton::clicked, back, [onBack = std::move(onBack)] { onBack(); });
  return back;
}

}  // namespace tavro
