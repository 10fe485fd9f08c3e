// The height of a push button that lays out content of its own (an icon beside a title over a subtitle).
#pragma once

class QPushButton;

namespace tavro {

// Keeps `button` as tall as the content its layout holds needs, and at least `least`. The theme's style sheet
// gives every push button a least height of its own each time it polishes one, which replaces one set on the
// button: such a row came out a plain button's height, cutting its title and subtitle in half. Held again after
// every polish (a theme switched while shown) and every change of the content.
void holdButtonRowHeight(QPushButton *button, int least);

}  // namespace tavro
