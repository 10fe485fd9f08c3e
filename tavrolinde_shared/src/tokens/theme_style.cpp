#include "tavrolinde_shared/src/tokens/theme_style.h"

#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace tavro {

namespace theme_style_detail {

class ThemeStyle final : public QProxyStyle {
 public:
  ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("tavro-theme-style"));
  }

  int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                QStyleHintReturn *returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return ComponentMetrics{}.tooltipDelayMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
    if (metric == PM_SmallIconSize || metric == PM_ButtonIconSize || metric == PM_ToolBarIconSize) {
      return ComponentMetrics{}.iconSize;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  // Every button passes through here, so this is where Enter learns to press a focused button as Space
  // does. The style watches the button itself rather than the application: application-wide watchers (a
  // scanner's capture) see a key first and can claim the Enter closing a burst before it reaches here.
  void polish(QWidget *widget) override {
    QProxyStyle::polish(widget);
    if (pressedByEnter(widget)) widget->installEventFilter(this);
    // A drop-down passed under the pointer while the form scrolls would take the wheel, and the focus
    // with it, and silently change its choice (a buyback's branch, a payment method).
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
      if (combo->focusPolicy() == Qt::WheelFocus) combo->setFocusPolicy(Qt::StrongFocus);
      combo->installEventFilter(this);
      // The list that drops down draws its rows by the theme's item rules (a whole row each, as the field):
      // the built-in delegate ignores them and drew a one-entry list a row and a half high, tight to its text.
      if (QAbstractItemDelegate *rows = combo->itemDelegate();
          rows && (rows->inherits("QComboMenuDelegate") || rows->inherits("QComboBoxDelegate"))) {
        combo->setItemDelegate(new QStyledItemDelegate(combo));
      }
    }
  }
  void unpolish(QWidget *widget) override {
    if (pressedByEnter(widget) || qobject_cast<QComboBox *>(widget)) widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
  }
  using QProxyStyle::polish;
  using QProxyStyle::unpolish;

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Wheel) {
      auto *combo = qobject_cast<QComboBox *>(watched);
      if (!combo || combo->hasFocus()) return QProxyStyle::eventFilter(watched, event);
      // The scroll area around it takes the wheel instead (a wheel the drop-down refuses goes no further).
      for (QWidget *up = combo->parentWidget(); up; up = up->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(up);
        if (!area) continue;
        const auto *wheel = static_cast<QWheelEvent *>(event);
        QWheelEvent moved(area->viewport()->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(), wheel->pixelDelta(),
                          wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                          wheel->pointingDevice());
        QCoreApplication::sendEvent(area->viewport(), &moved);
        break;
      }
      return true;
    }
    if (event->type() != QEvent::KeyPress) return QProxyStyle::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || !button->hasFocus() || !isPlainEnter(*key)) return QProxyStyle::eventFilter(watched, event);
    // A dialog's push buttons already take Enter for themselves (the focused one becomes the default).
    if (auto *push = qobject_cast<QPushButton *>(button); push && (push->autoDefault() || push->isDefault())) {
      return false;
    }
    key->accept();
    // Holding Enter down presses once, as holding Space does.
    if (!key->isAutoRepeat()) button->click();
    return true;
  }

 private:
  // Check boxes and radio buttons keep Enter for the form they sit in.
  static bool pressedByEnter(const QWidget *widget) {
    return qobject_cast<const QAbstractButton *>(widget) && !qobject_cast<const QCheckBox *>(widget) &&
           !qobject_cast<const QRadioButton *>(widget);
  }
  static bool isPlainEnter(const QKeyEvent &key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  }
};

}  // namespace theme_style_detail

void installThemeStyle() {
  if (!qApp) return;
  // The application owns the style; it lives as long as nobody installs another one.
  static QPointer<QStyle> installed;
  if (installed) return;
  auto *style = new theme_style_detail::ThemeStyle();
  installed = style;
  QApplication::setStyle(style);
}

}  // namespace tavro
