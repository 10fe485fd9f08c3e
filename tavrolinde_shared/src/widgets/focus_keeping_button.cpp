#include "tavrolinde_shared/src/widgets/focus_keeping_button.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace tavro {

namespace {

int &keeperOffCount() {
  static int count = 0;
  return count;
}

// Whether `widget` and every widget that holds it are on. While a panel is being turned off its children are
// turned off one by one, so a child's own flag can still say "on" for a moment.
bool onWithItsHolders(const QWidget *widget) {
  for (const QWidget *w = widget; w; w = w->parentWidget()) {
    if (!w->isEnabled()) return false;
    if (w->isWindow()) break;
  }
  return true;
}

bool takesFocusInView(QWidget *widget, QWidget *from) {
  if (widget == from || !widget->isVisible() || widget->window() != from->window()) return false;
  if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() || !onWithItsHolders(widget)) return false;
  return !widget->visibleRegion().isEmpty();
}

// Follows one control whose focus the toolkit handed on as it turned off: once the toolkit has done so (and
// scrolled), puts the scroll areas back and the focus on a control in view; when the control is turned on
// again, gives it the focus back unless the person has moved it meanwhile. It lives as the control's child, so
// it goes with the control.
class HandedFocus final : public QObject {
 public:
  HandedFocus(QWidget *control, QWidget *takenBy) : QObject(control), control_(control), settled_(takenBy == nullptr) {
    // The toolkit has just put the focus on `takenBy` and has not scrolled yet: the scroll areas it may scroll
    // hold one or the other.
    notePlaces(control);
    if (takenBy) notePlaces(takenBy);
    control->installEventFilter(this);
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != control_ || event->type() != QEvent::EnabledChange) return false;
    if (!control_->isEnabled()) {
      if (!settled_) settle();
      return false;
    }
    giveBack();  // deletes this
    return false;
  }

 private:
  void notePlaces(QWidget *widget) {
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
      if (auto *area = qobject_cast<QAbstractScrollArea *>(up)) {
        for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
          const bool noted = std::any_of(places_.cbegin(), places_.cend(), [bar](const auto &p) { return p.first == bar; });
          if (bar && !noted) places_.append({QPointer<QScrollBar>(bar), bar->value()});
        }
      }
      if (up->isWindow()) break;
    }
  }

  void settle() {
    settled_ = true;
    for (const auto &[bar, value] : std::as_const(places_)) {
      if (bar) bar->setValue(value);
    }
    places_.clear();
    QWidget *window = control_->window();
    if (QWidget *neighbour = focusNeighbourInView(control_)) {
      if (window->focusWidget() != neighbour) neighbour->setFocus(Qt::OtherFocusReason);
    } else if (QWidget *holder = window->focusWidget()) {
      holder->clearFocus();
    }
    heldBy_ = window->focusWidget();
  }

  void giveBack() {
    QWidget *const control = control_;
    QWidget *const now = control->window()->focusWidget();
    // A holder that went away counts as untouched only if nothing took the focus after it.
    const bool untouched = heldBy_ ? now == heldBy_.data() : now == nullptr;
    control->removeEventFilter(this);
    delete this;
    if (untouched && control->isVisible()) control->setFocus(Qt::OtherFocusReason);
  }

  QWidget *control_;
  bool settled_;
  QPointer<QWidget> heldBy_;
  QList<std::pair<QPointer<QScrollBar>, int>> places_;
};

void noticeFocusChange(QWidget *old, QWidget *now) {
  // A widget that is off cannot take the focus: one that loses it while off is being turned off right now.
  if (keeperOffCount() > 0 || !old || old->isEnabled() || old->isWindow()) return;
  new HandedFocus(old, now);
}

}  // namespace

void installFocusKeeper() {
  static QPointer<QObject> installed;
  auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
  if (!application || installed) return;
  auto *keeper = new QObject(application);
  keeper->setObjectName(QStringLiteral("focus-keeper"));
  // The signal comes from inside the toolkit's hand-on, before its scroll area scrolls.
  QObject::connect(application, &QApplication::focusChanged, keeper, &noticeFocusChange);
  installed = keeper;
}

FocusKeeperOff::FocusKeeperOff() { ++keeperOffCount(); }

FocusKeeperOff::~FocusKeeperOff() { --keeperOffCount(); }

QWidget *focusNeighbourInView(QWidget *from) {
  // Backwards first: what stands before a Save is what its work was about (the field, the switch).
  for (QWidget *w = from->previousInFocusChain(); w && w != from; w = w->previousInFocusChain()) {
    if (takesFocusInView(w, from)) return w;
  }
  return nullptr;
}

}  // namespace tavro
