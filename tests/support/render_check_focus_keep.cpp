// Whether a button that turns itself off while its work runs keeps the page still and the keyboard's place: each
// push and tool button a person can see inside a scroll area is given the focus, turned off and on again, as a
// Save that waits for its answer does, and whatever that moved is put back.
#include "tests/support/render_checks.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>

namespace tavro::test {

namespace {

// A control's name in a finding: its object name, or its class within the nearest named widget that holds it.
QString focusKeepName(const QWidget *widget) {
  if (!widget->objectName().isEmpty()) return widget->objectName();
  QString name = QString::fromLatin1(widget->metaObject()->className());
  for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
    if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_"))) {
      return name + QStringLiteral(" in ") + up->objectName();
    }
  }
  return name;
}

QAbstractScrollArea *scrollAreaHolding(const QWidget *widget, const QWidget *window) {
  for (QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
    if (auto *area = qobject_cast<QAbstractScrollArea *>(up)) return area;
  }
  return nullptr;
}

bool inView(const QWidget *widget) { return widget->isVisible() && !widget->visibleRegion().isEmpty(); }

// The places of every scroll area of the window, two values (across, down) each.
struct ScrollPlaces {
  explicit ScrollPlaces(QWidget *window) {
    for (QAbstractScrollArea *area : window->findChildren<QAbstractScrollArea *>()) areas.append(area);
  }
  QList<int> read() const {
    QList<int> values;
    for (const QPointer<QAbstractScrollArea> &area : areas) {
      values.append(area ? area->horizontalScrollBar()->value() : 0);
      values.append(area ? area->verticalScrollBar()->value() : 0);
    }
    return values;
  }
  void put(const QList<int> &values) const {
    for (qsizetype i = 0; i < areas.size(); ++i) {
      if (!areas[i]) continue;
      areas[i]->horizontalScrollBar()->setValue(values[2 * i]);
      areas[i]->verticalScrollBar()->setValue(values[2 * i + 1]);
    }
  }
  // What moved between two readings, "<area> by <pixels> px" each.
  QStringList moved(const QList<int> &before, const QList<int> &after) const {
    QStringList out;
    for (qsizetype i = 0; i < areas.size(); ++i) {
      const int across = after[2 * i] - before[2 * i];
      const int down = after[2 * i + 1] - before[2 * i + 1];
      if ((across || down) && areas[i]) {
        out.append(QStringLiteral("%1 by %2 px").arg(focusKeepName(areas[i]), QString::number(down ? down : across)));
      }
    }
    return out;
  }
  QList<QPointer<QAbstractScrollArea>> areas;
};

}  // namespace

QStringList focusKeepFindings(QWidget *window, QWidget *root) {
  QStringList found;
  QList<QPointer<QAbstractButton>> buttons;
  for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
    if (!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button)) continue;
    // One a person cannot give the focus to (no click, no Tab) never holds it as it turns off.
    if (button->focusPolicy() == Qt::NoFocus || button->focusProxy() || !button->isEnabled() || !inView(button)) continue;
    if (scrollAreaHolding(button, window)) buttons.append(button);
  }
  if (buttons.isEmpty()) return found;

  const ScrollPlaces places(window);
  const QList<int> startPlaces = places.read();
  const QPointer<QWidget> startFocus = window->focusWidget();
  // A person presses a button in the window they work in: the focus moves as it does in the active window.
  const QPointer<QWidget> startActive = QApplication::activeWindow();
  if (startActive != window) QApplication::setActiveWindow(window);

  for (const QPointer<QAbstractButton> &button : std::as_const(buttons)) {
    // An earlier button's round may have turned this one off or hidden it (a group that locks together).
    if (!button || !button->isEnabled() || !inView(button)) continue;
    button->setFocus(Qt::OtherFocusReason);
    if (window->focusWidget() != button) continue;
    const QList<int> before = places.read();
    button->setEnabled(false);
    QStringList faults;
    const QStringList moved = places.moved(before, places.read());
    if (!moved.isEmpty()) faults.append(QStringLiteral("turning it off scrolled ") + moved.join(QStringLiteral(", ")));
    QWidget *const holder = window->focusWidget();
    if (holder && !inView(holder)) {
      faults.append(QStringLiteral("turning it off left the focus on %1, out of view").arg(focusKeepName(holder)));
    } else if (holder && !holder->isEnabled()) {
      faults.append(QStringLiteral("turning it off left the focus on %1, which is off").arg(focusKeepName(holder)));
    }
    if (!button) continue;
    button->setEnabled(true);
    if (window->focusWidget() != button) {
      faults.append(QStringLiteral("turned on again, it did not get the focus back"));
    }
    places.put(before);
    if (!faults.isEmpty()) found.append(focusKeepName(button) + QStringLiteral(": ") + faults.join(QStringLiteral("; ")));
  }

  places.put(startPlaces);
  if (startFocus) {
    startFocus->setFocus(Qt::OtherFocusReason);
  } else if (QWidget *holder = window->focusWidget()) {
    holder->clearFocus();
  }
  if (startActive != window) QApplication::setActiveWindow(startActive);
  return found;
}

}  // namespace tavro::test
