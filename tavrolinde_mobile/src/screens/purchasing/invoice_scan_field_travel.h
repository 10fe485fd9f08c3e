// Enter travel across the review's line cards: Enter moves to the next entry field (batch, expiry, quantity,
// cost, then the next card's batch), Shift+Enter to the previous one; the field arrived at has its text
// selected and is scrolled into sight. Enter held down moves one field only; Enter while an input method
// is still composing is left to it, and Enter with Ctrl, Alt or Meta is left to other shortcuts. Tab order
// is not changed. Fields that are hidden or disabled are skipped; there is no wrap-around.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;

namespace tavro {

enum class ScanEnterIntent { next, prev };

// None for anything but a fresh press of Return or keypad Enter, while composing, or with a chord held.
std::optional<ScanEnterIntent> scanEnterIntent(const QKeyEvent &event, bool composing);
// Whether the keyboard's own done action may move on: never while composing, never with a chord held.
bool scanImeShouldTravel(bool composing, Qt::KeyboardModifiers modifiers);

// The ring's fields that are shown and enabled, in order.
QList<QWidget *> mountedTravelFields(const QList<QPointer<QWidget>> &ring);
QWidget *neighbourTravelField(const QList<QPointer<QWidget>> &ring, const QWidget *from, int step);
bool hasTravelFieldAfter(const QList<QPointer<QWidget>> &ring, const QWidget *from);
// Focuses the neighbour, selects its text and scrolls it into sight; the field focused, or null.
QWidget *advanceTravelField(const QList<QPointer<QWidget>> &ring, QWidget *from, ScanEnterIntent intent);
// Scrolls every enclosing scroll area so that `widget` sits at 0.2 of the viewport, over `durationMs`
// (at once for 0 or under reduced motion).
void unawaitedEnsureVisible(QWidget *widget, int durationMs);

// Watches the key events of the fields it is installed on; `ring` is asked at the moment of each Enter.
class ScanFieldEnterTraversal final : public QObject {
 public:
  using Ring = std::function<QList<QPointer<QWidget>>()>;
  ScanFieldEnterTraversal(Ring ring, QObject *parent = nullptr);
  void watch(QWidget *field);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  Ring ring_;
};

}  // namespace tavro
