// The keyboard's focus in a view that asks for typed input. A cashier who opens a dialog for a code, a sheet for
// a name or a form page types at once; when the focus stands on a button (Cancel, a close cross, a back arrow) or
// nowhere in the view, those keys are lost. Judged in the window's own focus, as a person's keys would reach it.
#include "tests/support/render_checks.h"

#include "tests/support/focus_for_picture.h"

#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/typing_focus.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace tavro::test {
namespace {

bool seen(QWidget *window, QWidget *widget) { return widget->isVisibleTo(window) && !widget->visibleRegion().isEmpty(); }

// The widgets below `view` that take the focus from the Tab key, in the order Tab visits them.
QList<QWidget *> tabOrderBelow(QWidget *window, QWidget *view) {
  QList<QWidget *> order;
  QWidget *w = window;
  do {
    w = w->nextInFocusChain();
    if ((w == view || view->isAncestorOf(w)) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && seen(window, w)) {
      order.append(w);
    }
  } while (w != window);
  return order;
}

// The first enabled, empty field below `view` a person sees, in Tab's order. A search box is left out: the list
// it narrows is the view's work, and whether a picker's search takes the keys at once is its caller's choice.
QWidget *firstEmptyField(QWidget *window, QWidget *view) {
  for (QWidget *w : tabOrderBelow(window, view)) {
    if (isTypingField(w) && typingFieldEmpty(w) && !narrowsAList(w)) return w;
  }
  return nullptr;
}

// Whether `focus` stands in an input below `view`: a field, or a drop-down or pick field a person chose to fill.
bool inInputOf(QWidget *view, QWidget *focus) {
  if (!focus || !(focus == view || view->isAncestorOf(focus))) return false;
  for (QWidget *w = focus; w; w = w->parentWidget()) {
    if (isTypingField(w) || qobject_cast<QComboBox *>(w) || qobject_cast<PickField *>(w)) return true;
    if (w == view) break;
  }
  return false;
}

QString nameOf(const QWidget *widget) {
  QString name = widget->objectName();
  if (name.isEmpty()) name = QString::fromLatin1(widget->metaObject()->className());
  if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && !button->text().trimmed().isEmpty()) {
    name += QStringLiteral(" \"%1\"").arg(QString(button->text()).remove(QLatin1Char('&')).left(40));
  }
  return name;
}

// The first name of the program's own below `widget`, or its class.
QString namedBelow(QWidget *widget) {
  QList<QWidget *> all = widget->findChildren<QWidget *>();
  all.prepend(widget);
  for (const QWidget *w : std::as_const(all)) {
    const QString name = w->objectName();
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !name.startsWith(QLatin1String("app-modal"))) return name;
  }
  return QString::fromLatin1(widget->metaObject()->className());
}

// The focus the window's keys go to: the application's when this window is the active one, else the widget the
// window gives the focus back to once it is; where the gallery took it away for its picture, where it was.
QWidget *focusOf(QWidget *window) {
  QWidget *focus = QApplication::focusWidget();
  if (focus && focus->window() == window) return focus;
  if (QWidget *held = window->focusWidget()) return held;
  return focusClearedForPicture(window);
}

// The control a person last pressed with the mouse (a button, a chip), as the press gave it the focus: the focus
// left there is where the person put it (a save pressed, a choice made), not where the view sent it.
class LastPressed final : public QObject {
 public:
  static LastPressed &instance() {
    static auto *watcher = new LastPressed;
    return *watcher;
  }
  QWidget *widget() const { return pressed_; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // The first receiver that takes the focus from a click; the parents a press travels on to are not it. The
    // next press may be made at the same address (a test's events live on its stack): a release ends a press.
    if (event->type() == QEvent::MouseButtonRelease) lastEvent_ = nullptr;
    if (event->type() == QEvent::MouseButtonPress && event != lastEvent_ && watched->isWidgetType()) {
      auto *widget = static_cast<QWidget *>(watched);
      if (widget->focusPolicy() & Qt::ClickFocus) {
        lastEvent_ = event;
        QWidget *takes = widget;
        while (takes->focusProxy()) takes = takes->focusProxy();
        pressed_ = takes;
      }
    }
    return false;
  }

 private:
  LastPressed() { QCoreApplication::instance()->installEventFilter(this); }
  QPointer<QWidget> pressed_;
  const QEvent *lastEvent_ = nullptr;
};

void watchPresses() { LastPressed::instance(); }

struct ClearedFocus {
  QPointer<QWidget> window;
  QPointer<QWidget> focus;
};

QHash<const QWidget *, ClearedFocus> &clearedFocus() {
  static QHash<const QWidget *, ClearedFocus> cleared;
  return cleared;
}

struct TypingView {
  QWidget *view;
  QString name;
};

// The views of the render that ask for typed input: the top-most panel when one is open; else each form page
// (a page on the form column), or a page whose first control Tab reaches is a field and that has a filled button
// to send it (a sign-in step).
QList<TypingView> typingViews(QWidget *window, QWidget *root) {
  if (root != window) {
    QWidget *panel = root;
    if (auto *overlay = qobject_cast<ModalOverlay *>(root)) panel = overlay->panel();
    return {{panel, QStringLiteral("the panel ") + namedBelow(panel)}};
  }
  QList<TypingView> views;
  for (QWidget *w : window->findChildren<QWidget *>()) {
    const auto *body = dynamic_cast<const PageBody *>(w);
    if (body && body->maxWidth() == PageBody::kFormMaxWidth && seen(window, w)) {
      views.append({w, QStringLiteral("the form page ") + namedBelow(w)});
    }
  }
  if (!views.isEmpty()) return views;
  // A frame around controls that takes the focus itself (a screen holding it until it decides) is no control.
  QList<QWidget *> order = tabOrderBelow(window, window);
  order.removeIf([&](QWidget *w) {
    if (isTypingField(w) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)) return false;
    return std::any_of(order.cbegin(), order.cend(), [w](const QWidget *other) { return w->isAncestorOf(other); });
  });
  if (order.isEmpty() || !isTypingField(order.first()) || narrowsAList(order.first())) return views;
  for (QPushButton *button : window->findChildren<QPushButton *>()) {
    const QString variant = button->property("variant").toString();
    if ((variant == QLatin1String("filled") || variant == QLatin1String("primary")) && seen(window, button)) {
      views.append({window, QStringLiteral("the page")});
      break;
    }
  }
  return views;
}

}  // namespace

void clearFocusForPicture(QWidget *window) {
  QWidget *focus = QApplication::focusWidget();
  if (!focus || focus->window() != window) focus = window->focusWidget();
  clearedFocus().insert(window, {window, focus});
  if (focus) focus->clearFocus();
}

QWidget *focusClearedForPicture(QWidget *window) {
  const auto it = clearedFocus().constFind(window);
  // A window at the same address later is another window: the pointer to it would be gone.
  if (it == clearedFocus().constEnd() || it->window != window || window->focusWidget()) return nullptr;
  return it->focus;
}

QStringList typingFocusFindings(QWidget *window, QWidget *root) {
  QStringList found;
  QWidget *const focus = focusOf(window);
  for (const TypingView &v : typingViews(window, root)) {
    QWidget *field = firstEmptyField(window, v.view);
    if (!field || inInputOf(v.view, focus)) continue;
    if (focus && focus == LastPressed::instance().widget()) continue;
    const bool inView = focus && (focus == v.view || v.view->isAncestorOf(focus));
    found.append(QStringLiteral("%1: the keys typed go to %2, not into %3")
                     .arg(v.name, inView ? nameOf(focus) : QStringLiteral("nothing in it"), nameOf(field)));
  }
  return found;
}

}  // namespace tavro::test

// Presses are watched from the start: the gallery presses before it renders.
static void typingFocusWatchesPresses() { tavro::test::watchPresses(); }
Q_COREAPP_STARTUP_FUNCTION(typingFocusWatchesPresses)
