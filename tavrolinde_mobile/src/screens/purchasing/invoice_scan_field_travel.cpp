/*
 * Turns an Enter press in a watched field into a move of the keyboard focus along a ring of
 * fields. The event filter notes on each field whether its input method is composing, reads a key
 * press as a forward or backward intent, asks for the ring at that moment and hands both to the
 * advance step. That step picks the neighbour among the fields usable right now, focuses it and
 * starts the scroll. When nothing follows in the whole ring, a forward Enter drops the focus
 * instead.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_field_travel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEasingCurve>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QVariantAnimation>

namespace tavro {

namespace {

// Kept as a dynamic property on the field itself: the InputMethod branch of the filter writes it
// and the KeyPress branch reads it back.
constexpr char kComposingProperty[] = "scanComposing";

bool travelChordHeld(Qt::KeyboardModifiers modifiers) {
  return modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool travelReducedMotion() {
  const QVariant reduced = qApp ? qApp->property("reducedMotion") : QVariant();
  return reduced.isValid() && reduced.toBool();
}

}  // namespace

std::optional<ScanEnterIntent> scanEnterIntent(const QKeyEvent &event, bool composing) {
  if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) return std::nullopt;
  if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) return std::nullopt;
  // Shift is not a chord, so it survives to the next line and reverses the direction; the keypad
  // modifier that comes with keypad Enter passes as well.
  if (composing || travelChordHeld(event.modifiers())) return std::nullopt;
  return event.modifiers() & Qt::ShiftModifier ? ScanEnterIntent::prev : ScanEnterIntent::next;
}

bool scanImeShouldTravel(bool composing, Qt::KeyboardModifiers modifiers) { return !composing && !travelChordHeld(modifiers); }

QList<QWidget *> mountedTravelFields(const QList<QPointer<QWidget>> &ring) {
  QList<QWidget *> mounted;
  for (const QPointer<QWidget> &field : ring) {
    // A destroyed field leaves a null QPointer and is dropped first. Visibility is asked relative
    // to the window, so a field merely scrolled out of view still counts.
    if (field && field->isVisibleTo(field->window()) && field->isEnabled() && field->focusPolicy() != Qt::NoFocus) mounted.append(field);
  }
  return mounted;
}

QWidget *neighbourTravelField(const QList<QPointer<QWidget>> &ring, const QWidget *from, int step) {
  const QList<QWidget *> mounted = mountedTravelFields(ring);
  const qsizetype at = mounted.indexOf(from);
  if (at < 0) return nullptr;
  // The step counts usable fields, not ring places: with batch, a hidden expiry and quantity, the
  // list is batch, quantity, and step 1 from batch (0) lands on quantity (1).
  const qsizetype target = at + step;
  return target >= 0 && target < mounted.size() ? mounted[target] : nullptr;
}

// Searches the unfiltered ring, so a later field that is hidden or disabled still counts as one
// that follows.
bool hasTravelFieldAfter(const QList<QPointer<QWidget>> &ring, const QWidget *from) {
  for (qsizetype i = 0; i < ring.size(); ++i) {
    if (ring[i] == from) return i + 1 < ring.size();
  }
  return false;
}

QWidget *advanceTravelField(const QList<QPointer<QWidget>> &ring, QWidget *from, ScanEnterIntent intent) {
  if (!from || !from->hasFocus()) return nullptr;
  QWidget *next = neighbourTravelField(ring, from, intent == ScanEnterIntent::next ? 1 : -1);
  if (!next) return nullptr;
  next->setFocus(intent == ScanEnterIntent::next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  if (auto *edit = qobject_cast<QLineEdit *>(next); edit && !edit->text().isEmpty()) edit->setSelection(0, int(edit->text().size()));
  unawaitedEnsureVisible(next, travelReducedMotion() ? 0 : 200);
  return next;
}

void unawaitedEnsureVisible(QWidget *widget, int durationMs) {
  for (QWidget *up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
    auto *scroll = qobject_cast<QScrollArea *>(up);
    if (!scroll || !scroll->widget()) continue;
    QScrollBar *bar = scroll->verticalScrollBar();
    const int top = widget->mapTo(scroll->widget(), QPoint(0, 0)).y();
    // Example: a field at 500 in a 600 high viewport scrolls to 500 - 120 = 380; one at 50 would
    // give -70 and is clamped to the bar's minimum.
    const int target = std::clamp(top - int(scroll->viewport()->height() * 0.2), bar->minimum(), bar->maximum());
    if (durationMs <= 0 || bar->value() == target) {
      bar->setValue(target);
      continue;
    }
    // The bar owns the animation, so closing the screen midway destroys both together.
    auto *animation = new QVariantAnimation(bar);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QVariantAnimation::valueChanged, bar, [bar](const QVariant &value) { bar->setValue(value.toInt()); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
  }
}

ScanFieldEnterTraversal::ScanFieldEnterTraversal(Ring ring, QObject *parent) : QObject(parent), ring_(std::move(ring)) {}

void ScanFieldEnterTraversal::watch(QWidget *field) { field->installEventFilter(this); }

bool ScanFieldEnterTraversal::eventFilter(QObject *watched, QEvent *event) {
  auto *field = qobject_cast<QWidget *>(watched);
  if (!field) return false;
  if (event->type() == QEvent::InputMethod) {
    // A field is composing while the input method shows text it has not committed.
    field->setProperty(kComposingProperty, !static_cast<QInputMethodEvent *>(event)->preeditString().isEmpty());
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const bool composing = qobject_cast<QLineEdit *>(field) && field->property(kComposingProperty).toBool();
  const std::optional<ScanEnterIntent> intent = scanEnterIntent(*static_cast<QKeyEvent *>(event), composing);
  if (!intent) return false;
  const QList<QPointer<QWidget>> ring = ring_ ? ring_() : QList<QPointer<QWidget>>{};
  // Focus stays put when later fields exist but none is usable, and when Shift+Enter finds nothing
  // before.
  if (!advanceTravelField(ring, field, *intent) && *intent == ScanEnterIntent::next && !hasTravelFieldAfter(ring, field)) {
    field->clearFocus();
  }
  // The Enter is consumed even when no field was reached, so the field does not act on it too.
  return true;
}

}  // namespace tavro
