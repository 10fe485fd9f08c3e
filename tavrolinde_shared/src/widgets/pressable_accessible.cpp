#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/focus_ring.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace tavro {

namespace pressable_detail {

// The focus ring of a widget that draws none of its own: a sheet over the whole widget, above its parts, that
// lets every click through and shows only while the widget has the focus.
class PressRing final : public QWidget {
 public:
  explicit PressRing(QWidget *owner) : QWidget(owner) {
    setObjectName(QStringLiteral("press-ring"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    // paintFocusRing asks the focus of the widget it rings: the owner's.
    paintFocusRing(painter, parentWidget(), QRectF(rect()), ComponentMetrics{}.cardRadius);
  }
};

// The widget's action, held by a child object so that it lives and dies with the widget. A widget that took no
// focus of its own by the time it is first laid out (its constructor has run) is made reachable by Tab here:
// Space, Enter and Return press it, and it shows the focus ring while it has the focus. One that takes the
// focus itself keeps its own keys and ring.
class PressMark final : public QObject {
 public:
  PressMark(std::function<void()> press, QWidget *owner) : QObject(owner), press_(std::move(press)), owner_(owner) {
    setObjectName(QStringLiteral("press-mark"));
    owner->installEventFilter(this);
    if (owner->testAttribute(Qt::WA_WState_Polished)) takeKeys();
  }
  void press() const {
    if (press_) press_();
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != owner_) return false;
    switch (event->type()) {
      case QEvent::Polish:
        takeKeys();
        break;
      case QEvent::KeyPress: {
        if (!keyed_) break;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool pressKey = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const Qt::KeyboardModifiers others = key->modifiers() & ~Qt::KeypadModifier;
        if (!pressKey || others != Qt::NoModifier) break;
        if (!key->isAutoRepeat() && owner_->isEnabled()) press();
        return true;
      }
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        if (keyed_) showRing(event->type() == QEvent::FocusIn);
        break;
      case QEvent::Resize:
        if (ring_) ring_->setGeometry(owner_->rect());
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void takeKeys() {
    if (decided_) return;
    decided_ = true;
    if (owner_->focusPolicy() != Qt::NoFocus) return;
    keyed_ = true;
    // By Tab only: a click still leaves the focus where typing goes (a search field above the cards).
    owner_->setFocusPolicy(Qt::TabFocus);
  }
  void showRing(bool shown) {
    if (!ring_ && shown) ring_ = new PressRing(owner_);
    if (!ring_) return;
    ring_->setGeometry(owner_->rect());
    ring_->setVisible(shown);
    if (shown) ring_->raise();
  }

  std::function<void()> press_;
  QWidget *owner_;
  QPointer<PressRing> ring_;
  bool decided_ = false;
  bool keyed_ = false;
};

// The class has no meta-object of its own (a cast by meta-object would take any child): found by its name and type.
PressMark *markOf(const QObject *object) {
  if (!object) return nullptr;
  for (QObject *child : object->children()) {
    if (child->objectName() == QLatin1String("press-mark")) {
      if (auto *mark = dynamic_cast<PressMark *>(child)) return mark;
    }
  }
  return nullptr;
}

// What a card that names nothing of itself shows: the names its texts, pills and painted lines give a screen
// reader, in order, once each, leaving out what is hidden and the buttons inside it (those speak for themselves).
bool pressable(QAccessibleInterface *spoken) {
  const QAccessible::Role role = spoken->role();
  if (role == QAccessible::Button || role == QAccessible::CheckBox || role == QAccessible::RadioButton ||
      role == QAccessible::Link || role == QAccessible::ButtonMenu || role == QAccessible::ButtonDropDown) {
    return true;
  }
  const QAccessibleActionInterface *actions = spoken->actionInterface();
  return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

QString shownTexts(QWidget *widget) {
  QStringList texts;
  for (QObject *child : widget->children()) {
    auto *part = qobject_cast<QWidget *>(child);
    if (!part || part->isWindow() || part->isHidden()) continue;
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(part);
    if (spoken && pressable(spoken)) continue;
    QString text = spoken ? spoken->text(QAccessible::Name).simplified() : QString();
    if (text.isEmpty()) text = shownTexts(part);
    if (!text.isEmpty() && !texts.contains(text)) texts.append(text);
  }
  return texts.join(QStringLiteral(", "));
}

class PressableAccessible final : public QAccessibleWidget {
 public:
  explicit PressableAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Button) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString own = widget()->accessibleName();
      return own.isEmpty() ? shownTexts(widget()) : own;
    }
    if (t == QAccessible::Description || t == QAccessible::Help) return widget()->accessibleDescription();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    QStringList names{pressAction()};
    for (const QString &name : QAccessibleWidget::actionNames()) {
      if (!names.contains(name)) names << name;
    }
    return names;
  }
  void doAction(const QString &name) override {
    if (name == pressAction()) {
      if (widget()->isEnabled()) {
        if (PressMark *mark = markOf(widget())) mark->press();
      }
      return;
    }
    QAccessibleWidget::doAction(name);
  }
};

QAccessibleInterface *factory(const QString &, QObject *object) {
  if (!object || !object->isWidgetType() || !markOf(object)) return nullptr;
  return new PressableAccessible(static_cast<QWidget *>(object));
}

}  // namespace pressable_detail

void announceAsButton(QWidget *widget, std::function<void()> press) {
  static const bool installed = [] {
    QAccessible::installFactory(&pressable_detail::factory);
    return true;
  }();
  (void)installed;
  new pressable_detail::PressMark(std::move(press), widget);
  // A widget a screen reader (or a check) already asked about keeps the plain interface made then: it is let go,
  // so that the next question makes the button.
  QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(widget);
  if (spoken && !dynamic_cast<pressable_detail::PressableAccessible *>(spoken)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(spoken));
  }
}

bool announcedAsButton(const QWidget *widget) { return pressable_detail::markOf(widget) != nullptr; }

}  // namespace tavro
