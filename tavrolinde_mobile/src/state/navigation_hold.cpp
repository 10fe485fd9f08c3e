/*
 * Keeps one holder at a time and judges the hold by the weak owner pointer alone, so a destroyed
 * owner ends it without release() and the leftover anchor and prefix are no longer consulted.
 */
#include "tavrolinde_mobile/src/state/navigation_hold.h"

namespace tavro {

void NavigationHold::hold(QObject *owner, quint64 anchor, QString pushablePrefix) {
  owner_ = owner;
  anchor_ = anchor;
  pushablePrefix_ = std::move(pushablePrefix);
}

void NavigationHold::release(QObject *owner) {
  // A former holder's late release() must not end a hold that another owner has taken since.
  if (owner_ != owner) return;
  owner_.clear();
  anchor_ = 0;
  pushablePrefix_.clear();
}

bool NavigationHold::mayPush(const QString &path) const {
  if (!isHeld()) return true;
  if (pushablePrefix_.isEmpty() || !path.startsWith(pushablePrefix_)) return false;
  // Whole segments only: "/home/compliance" does not open "/home/compliancex".
  return path.size() == pushablePrefix_.size() || path.at(pushablePrefix_.size()) == QLatin1Char('/');
}

void NavigationHold::refuse() {
  if (isHeld()) emit refused();
}

const Provider<std::shared_ptr<NavigationHold>> navigationHoldProvider{
    QStringLiteral("navigationHoldProvider"), [](Ref &) { return std::make_shared<NavigationHold>(); }};

}  // namespace tavro
