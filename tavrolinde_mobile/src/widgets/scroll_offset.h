// How far down a page body is scrolled, so that a body built again (a page told again in another language)
// opens where the old one was: `body` itself when it is a scroll area, else the first scroll area below it.
#pragma once

class QWidget;

namespace tavro {

// 0 without a scroll area.
int scrolledOffset(QWidget *body);
// Lays out what waits to be laid out first, so that the new body's range holds the offset.
void scrollToOffset(QWidget *body, int offset);

}  // namespace tavro
