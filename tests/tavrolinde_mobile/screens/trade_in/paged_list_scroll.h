// Scrolling down a trade-in page's paged list as a person does, to where it asks for its next page. Its rows
// are made as the view reaches them, so the end of the rows held comes into reach only once they are all made.
#pragma once

#include "tests/support/screen_rig.h"

#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>

namespace tavro::trade_in_test {

struct PagedListProbe {
  QScrollBar *bar = nullptr;
  std::function<int()> held;   // rows the list holds
  std::function<int()> made;   // rows made into widgets
  std::function<bool()> asked; // a further page has been asked for
};

// Scrolls `step` pixels at a time until the list asks for a further page. At every stop, once the event loop
// has laid out what the scroll made, the list must have asked exactly when every row held is made and their
// end lies within `distance` of the view.
inline ::testing::AssertionResult scrollsToNextPage(const test::ScreenRig &rig, const PagedListProbe &list, int step, int distance) {
  for (int stop = 0; stop < 2000; ++stop) {
    rig.settle(20);
    const int toEnd = list.bar->maximum() - list.bar->value();
    const bool near = list.made() == list.held() && toEnd <= distance;
    if (near && !rig.settleUntil(list.asked)) {
      return ::testing::AssertionFailure() << "every row made, the end " << toEnd << " px away at stop " << stop << ", and no page asked for";
    }
    if (list.asked()) {
      if (near) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "a page asked for at stop " << stop << " with " << list.made() << " of " << list.held()
                                           << " rows made and the end " << toEnd << " px away";
    }
    if (list.bar->value() >= list.bar->maximum()) return ::testing::AssertionFailure() << "the list ended at stop " << stop << " without asking";
    list.bar->setValue(list.bar->value() + step);
  }
  return ::testing::AssertionFailure() << "no page asked for in 2000 stops";
}

}  // namespace tavro::trade_in_test
