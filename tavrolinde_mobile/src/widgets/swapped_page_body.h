// A page whose body changes under a header that stays: the form, the spinner while it loads, the panel that
// says the load failed. Each new body takes the old one's place in the page's column.
#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace tavro {

// The body a page shows while it loads: the accent spinner in the middle of the page, keyed `key`.
QWidget *loadingPageBody(const QString &key, QWidget *parent);

// Puts `body` at `position` of `column` (-1: after what it holds) with a stretch of 1 and keeps it in `slot`.
// The body shown before is taken out and hidden at once and deleted once the event loop next runs (a click on
// it may still be on the stack).
void swapPageBody(QVBoxLayout *column, QWidget *&slot, QWidget *body, int position = -1);

}  // namespace tavro
