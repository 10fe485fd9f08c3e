// Keeping the keyboard's place when the control that holds it turns itself off while its work runs (a Save that
// waits for its answer). Qt hands the focus of a widget being disabled to the next one in the tab chain, and a
// scroll area then scrolls to show it: the page jumps to whatever card comes next. The focus keeper, installed
// once on the application, puts every scroll area back where it stood, hands the focus to the nearest control
// that is on and already in view (none: no widget holds it), and gives it back to the control when it is turned
// on again, if the person has not moved it meanwhile. It works for every widget of the program, whatever its
// class: a plain QPushButton or QToolButton keeps the page still as well as the kit's own buttons.
#pragma once

class QWidget;

namespace tavro {

// Installs the focus keeper on the running QApplication; a second call does nothing. The program calls it once at
// start-up, the tests' main once before any test.
void installFocusKeeper();

// While one of these lives, the keeper stands aside and the toolkit's own way holds (a test that shows what the
// keeper prevents).
class FocusKeeperOff {
 public:
  FocusKeeperOff();
  ~FocusKeeperOff();
  FocusKeeperOff(const FocusKeeperOff &) = delete;
  FocusKeeperOff &operator=(const FocusKeeperOff &) = delete;
};

// The control nearest to `from` in the tab chain, before it first, that takes focus by Tab, is on (with every
// widget that holds it), is shown and is at least partly in view (inside every scroll area it sits in); null
// when there is none.
QWidget *focusNeighbourInView(QWidget *from);

}  // namespace tavro
