#include "tavrolinde_shared/src/widgets/typing_focus.h"

#include "tavrolinde_shared/src/widgets/pick_field.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace tavro {

bool isTypingField(const QWidget *widget) {
  if (const auto *line = qobject_cast<const QLineEdit *>(widget)) {
    return !line->isReadOnly() && !qobject_cast<const QAbstractSpinBox *>(line->parentWidget());
  }
  if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget)) return !plain->isReadOnly();
  if (const auto *rich = qobject_cast<const QTextEdit *>(widget)) return !rich->isReadOnly();
  if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget)) return !spin->isReadOnly();
  return false;
}

namespace {

bool picksAValue(const QWidget *widget) {
  return qobject_cast<const QComboBox *>(widget) || qobject_cast<const PickField *>(widget);
}

// The focus `view`'s window gives its keys: the application's when the window is active, else the widget the
// window hands the focus back to once it is.
QWidget *focusOfWindowOf(const QWidget *view) {
  QWidget *focus = QApplication::focusWidget();
  return focus && focus->window() == view->window() ? focus : view->window()->focusWidget();
}

class TypingFocusKeeper final : public QObject {
 public:
  // `steps`: each field below the view turned on or shown later moves the keys too (a panel's next step).
  // Without, only until the view's first field took them or the person pressed a key or a button in it: a page
  // whose fields arrive after it opened (read from the server) still gets them once, and a page rebuilt for a
  // language switched later leaves them where the person left them.
  TypingFocusKeeper(QWidget *view, std::function<bool()> paused, bool steps)
      : QObject(view), view_(view), paused_(std::move(paused)), steps_(steps) {
    qApp->installEventFilter(this);
    if (view->isVisible()) {
      armed_ = true;
      schedule();
    }
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    // Every event of the program passes here: all but the five this keeper follows leave at once.
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::EnabledChange && type != QEvent::FocusIn && type != QEvent::MouseButtonPress &&
        type != QEvent::KeyPress) {
      return false;
    }
    if (!watched->isWidgetType()) return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (type == QEvent::Show && widget == view_) {
      armed_ = true;
      schedule();
    } else if ((type == QEvent::Show || type == QEvent::EnabledChange) && (steps_ || armed_) && isTypingField(widget) &&
               view_->isAncestorOf(widget) && widget->isEnabled()) {
      // A field below the view turned on or shown: a step that asks for it.
      schedule();
    } else if (type == QEvent::FocusIn && steps_ && (widget == view_ || widget == view_->parentWidget()) &&
               static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
      // The panel's own frame took the keys: nothing better had them (a dialog closed over it could not hand
      // them back to a button that had turned itself off). A click on its empty space is the person's own.
      schedule();
    } else if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && !steps_ && view_->isAncestorOf(widget)) {
      armed_ = false;
    }
    return false;
  }

 private:
  void schedule() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
      pending_ = false;
      if (!view_->isVisible() || (paused_ && paused_())) return;
      if (focusFirstEmptyField(view_) || focusInInputOf(view_)) armed_ = false;
    });
  }

  QWidget *view_;
  std::function<bool()> paused_;
  bool steps_;
  bool armed_ = false;
  bool pending_ = false;
};

}  // namespace

bool typingFieldEmpty(const QWidget *widget) {
  if (const auto *line = qobject_cast<const QLineEdit *>(widget)) return line->text().isEmpty();
  if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget)) return plain->document()->isEmpty();
  if (const auto *rich = qobject_cast<const QTextEdit *>(widget)) return rich->document()->isEmpty();
  if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget)) return spin->text().isEmpty();
  return false;
}

bool narrowsAList(const QWidget *widget) {
  if (widget->objectName().contains(QLatin1String("search"), Qt::CaseInsensitive)) return true;
  const auto *line = qobject_cast<const QLineEdit *>(widget);
  const QString hint = line ? line->placeholderText() : QString();
  return hint.startsWith(QLatin1String("Search"), Qt::CaseInsensitive) || hint.contains(QString::fromUtf8("খুঁজ"));
}

QWidget *firstEmptyTypingField(QWidget *view) {
  QWidget *window = view->window();
  QWidget *w = window;
  do {
    w = w->nextInFocusChain();
    if (view->isAncestorOf(w) && isTypingField(w) && w->isEnabled() && w->isVisibleTo(window) &&
        (w->focusPolicy() & Qt::TabFocus) && typingFieldEmpty(w) && !narrowsAList(w)) {
      return w;
    }
  } while (w != window);
  return nullptr;
}

bool focusInInputOf(const QWidget *view) {
  const QWidget *focus = focusOfWindowOf(view);
  if (!focus || !(focus == view || view->isAncestorOf(focus))) return false;
  for (const QWidget *w = focus; w && w != view; w = w->parentWidget()) {
    if (isTypingField(w) || picksAValue(w)) return true;
  }
  return false;
}

bool focusFirstEmptyField(QWidget *view) {
  if (focusInInputOf(view)) return false;
  QWidget *field = firstEmptyTypingField(view);
  if (!field) return false;
  field->setFocus(Qt::OtherFocusReason);
  return true;
}

void keepTypingFocus(QWidget *view, std::function<bool()> paused) {
  new TypingFocusKeeper(view, std::move(paused), true);
}

void keepPageTypingFocus(QWidget *page) {
  new TypingFocusKeeper(page, [page] {
    for (const QObject *child : page->window()->children()) {
      const auto *w = qobject_cast<const QWidget *>(child);
      if (w && w->isVisible() && w->objectName().endsWith(QLatin1String("-barrier"))) return true;
    }
    return false;
  }, false);
}

}  // namespace tavro
