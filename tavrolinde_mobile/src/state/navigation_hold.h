// A page that must not be left by whoever stands at the screen (inspector mode of the compliance desk)
// holds the shell: while it holds, the router neither replaces the stack nor takes that page off it, only
// the pages the holder allows open above it, the command palette stays shut and signing out is refused.
// Each refusal is told to the holder, which says why. Only the holder lets go, or its end.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace tavro {

class NavigationHold final : public QObject {
  Q_OBJECT

 public:
  // `owner` holds until it lets go or is destroyed; `anchor` is the router's entry of its page and
  // `pushablePrefix` the path under which pages may still open above it (empty: none).
  void hold(QObject *owner, quint64 anchor, QString pushablePrefix);
  void release(QObject *owner);

  bool isHeld() const { return !owner_.isNull(); }
  quint64 anchor() const { return isHeld() ? anchor_ : 0; }
  // Whether a page at that path may open above the held page.
  bool mayPush(const QString &path) const;
  // What tried to leave was stopped: the holder is told.
  void refuse();

 signals:
  void refused();

 private:
  QPointer<QObject> owner_;
  quint64 anchor_ = 0;
  QString pushablePrefix_;
};

extern const Provider<std::shared_ptr<NavigationHold>> navigationHoldProvider;

}  // namespace tavro
