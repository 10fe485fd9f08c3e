#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QStringList>
#include <QWidget>

namespace tavro {

namespace pressable_detail {

// The widget's action, held by a child object so that it lives and dies with the widget.
class PressMark final : public QObject {
 public:
  PressMark(std::function<void()> press, QWidget *owner) : QObject(owner), press_(std::move(press)) {
    setObjectName(QStringLiteral("press-mark"));
  }
  void press() const {
    if (press_) press_();
  }

 private:
  std::function<void()> press_;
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
