// The place a scroll view was scrolled to, and the control that had the focus, kept across content made again
// (a language switched, a record shown anew): the view is laid out at once, so the new content's height is known
// before the bar moves.
#pragma once

#include <functional>

class QScrollArea;
class QWidget;

namespace tavro {

// The scroll area of a page body: `body` itself when it is one, else the first one below it; null without.
QScrollArea *scrollAreaOf(QWidget *body);
// The vertical position of `area`, 0 without one.
int scrollPlaceOf(const QScrollArea *area);
// Lays `area` and its content out now and scrolls it to `place`, or as near as the new content allows.
void restoreScrollPlace(QScrollArea *area, int place);
// Makes what `holder` shows again through `rebuild`; the control that had the focus inside it has it again: the
// control itself where the rebuild kept it in view, else its twin of the same object name among those made.
void rebuildKeepingFocus(QWidget *holder, const std::function<void()> &rebuild);

}  // namespace tavro
