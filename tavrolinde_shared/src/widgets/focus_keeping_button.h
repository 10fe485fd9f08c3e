// A push button that turns itself off while its work runs (a Save that waits for its answer) without throwing
// the keyboard's place away. Qt hands the focus of a widget being disabled to the next one in the tab chain, and
// a scroll area then scrolls to show it: the page jumps to whatever card comes next. This button instead hands
// the focus to the nearest control that is on and already in view (none: no widget holds it), so nothing
// scrolls, and takes it back when it is turned on again if the person has not moved it meanwhile.
#pragma once

#include <QPointer>
#include <QPushButton>

namespace tavro {

class FocusKeepingButton : public QPushButton {
 public:
  explicit FocusKeepingButton(QWidget *parent = nullptr) : QPushButton(parent) {}

 protected:
  bool focusNextPrevChild(bool next) override;
  void changeEvent(QEvent *event) override;

 private:
  // Whether the focus was handed away as this button turned off, and to whom (null: to no widget).
  bool handedAway_ = false;
  QPointer<QWidget> heldBy_;
};

// The control nearest to `from` in the tab chain, before it first, that takes focus by Tab, is on, is shown and
// is at least partly in view (inside every scroll area it sits in); null when there is none.
QWidget *focusNeighbourInView(QWidget *from);

}  // namespace tavro
