#include "tavrolinde_mobile/src/widgets/page_bar_button.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"

#include <QAbstractButton>
#include <QKeyEvent>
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
    const auto press = [arrow] {
      if (arrow && arrow->isEnabled() && arrow->isVisible()) arrow->click();
    };
    QObject::connect(shortcut, &QShortcut::activated, page, press);
    // Under the router's view the same keys are its shortcuts too: Qt hands an ambiguous key to one of them.
    QObject::connect(shortcut, &QShortcut::activatedAmbiguously, page, press);
  }
  return back;
}

bool isGoBackKey(const QKeyEvent *event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Back) return true;
  if (event->key() == Qt::Key_Escape) return modifiers == Qt::NoModifier;
  return event->key() == Qt::Key_Left && modifiers == Qt::AltModifier;
}

QAbstractButton *pageBackControl(QWidget *page) {
  if (!page) return nullptr;
  QAbstractButton *best = nullptr;
  int bestTop = 0;
  int bestLeft = 0;
  for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
    const QString key = button->objectName();
    // A photo slot of an ID card's back side is no way back.
    if (!(key.endsWith(QLatin1String("-back")) || key.endsWith(QLatin1String("_back"))) || key.endsWith(QLatin1String("id_back"))) continue;
    if (!button->isVisibleTo(page) || !button->isEnabled()) continue;
    const QPoint at = button->mapTo(page, QPoint(0, 0));
    if (!best || at.y() < bestTop || (at.y() == bestTop && at.x() < bestLeft)) {
      best = button;
      bestTop = at.y();
      bestLeft = at.x();
    }
  }
  return best;
}

}  // namespace tavro
