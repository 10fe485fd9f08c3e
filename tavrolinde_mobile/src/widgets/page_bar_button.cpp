#include "tavrolinde_mobile/src/widgets/page_bar_button.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"

#include <QPointer>
#include <QToolButton>

namespace tavro {

QToolButton *pageBarButton(const QString &key, const QString &icon, const QString &tip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setAutoRaise(true);
  button->setIcon(themedIcon(icon, ColorToken::fg, parent));
  button->setIconSize({20, 20});
  button->setMinimumSize(40, 40);
  button->setToolTip(tip);
  return button;
}

QToolButton *pageBackButton(const QString &key, const QString &tip, Router *router, std::function<QString()> fallback, QWidget *page) {
  QToolButton *back = pageBarButton(key, QStringLiteral("arrow-left"), tip, page);
  const QPointer<Router> target(router);
  QObject::connect(back, &QToolButton::clicked, page, [target, fallback = std::move(fallback)] {
    if (!target) return;
    if (target->canPop()) {
      target->pop();
    } else {
      target->go(fallback());
    }
  });
  return back;
}

}  // namespace tavro
