// Router moves made after the current event, so the screen that asks is never deleted under its own handler.
// Nothing happens when the router is gone by then.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <QPointer>
#include <QString>
#include <QTimer>

namespace tavro {

inline void pushLater(Router *router, const QString &location) {
  QPointer<Router> target(router);
  QTimer::singleShot(0, target, [target, location] {
    if (target) target->push(location);
  });
}

inline void goLater(Router *router, const QString &location) {
  QPointer<Router> target(router);
  QTimer::singleShot(0, target, [target, location] {
    if (target) target->go(location);
  });
}

inline void replaceLater(Router *router, const QString &location) {
  QPointer<Router> target(router);
  QTimer::singleShot(0, target, [target, location] {
    if (target) target->replace(location);
  });
}

// Back when there is a page below, else `fallback`.
inline void popOrGoLater(Router *router, const QString &fallback) {
  QPointer<Router> target(router);
  QTimer::singleShot(0, target, [target, fallback] {
    if (!target) return;
    if (target->canPop()) {
      target->pop();
    } else {
      target->go(fallback);
    }
  });
}

}  // namespace tavro
