// A gallery picture without a focus ring or a caret, and the render checks still judging the focus the page gave.
#pragma once

class QWidget;

namespace tavro::test {

// Takes the keyboard focus out of `window` for its picture, and keeps where it was, until the window goes or
// anything takes the focus again.
void clearFocusForPicture(QWidget *window);
// Where clearFocusForPicture took the focus from in `window`, while nothing holds it since; else null.
QWidget *focusClearedForPicture(QWidget *window);

}  // namespace tavro::test
