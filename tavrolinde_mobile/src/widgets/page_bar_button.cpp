#include "tavrolinde_mobile/src/widgets/page_bar_button.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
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
  // The keys a person uses to go back from anywhere on the page: Escape, and Alt+Left (the browser's back), each
  // a press of the arrow, so a page that holds the way back (an unsaved edit, a run) holds these too.
  for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)}) {
    auto *shortcut = new QShortcut(keys, page);
    shortcut->setObjectName(key + QStringLiteral("-keys"));
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    const QPointer<QToolButton> arrow(back);
    QObject::connect(shortcut, &QShortcut::activated, page, [arrow] {
      if (arrow && arrow->isEnabled() && arrow->isVisible()) arrow->click();
    });
  }
  return back;
}

}  // namespace tavro
