// Where the keys go in a view that asks for typed input (a sheet or dialog of the kit, a form page): into its
// first field that waits for text as it opens, and in a panel again each time a step turns on or shows a field,
// unless the focus already stands in one of its inputs (a person who moved on to another field is left there).
#pragma once

#include <functional>

class QWidget;

namespace tavro {

// A field a person types text into: a line or text box that is not read-only, a spin box (its own line is the
// spin box's).
bool isTypingField(const QWidget *widget);
// Whether such a field holds nothing yet.
bool typingFieldEmpty(const QWidget *widget);
// A box that narrows a list shown beside it (its name or hint says search): typing in it is not a view's work.
bool narrowsAList(const QWidget *widget);

// The first enabled, shown, empty field below `view` in the order Tab visits them, else null. A box that
// narrows a list (its name or hint says search) is left out: the list is the work, and whether a picker's
// search takes the keys at once is its caller's choice.
QWidget *firstEmptyTypingField(QWidget *view);

// Whether the focus of `view`'s window stands in an input below `view`: a field, a drop-down, a pick field.
bool focusInInputOf(const QWidget *view);

// Puts the focus into the first empty field of `view` when the focus is not in an input of it already;
// whether it did.
bool focusFirstEmptyField(QWidget *view);

// Keeps `view`'s typing in its fields from now on: once it shows, and after each step that turns a field below
// it on or shows one, on the next turn of the event loop (the step has set all it sets), focusFirstEmptyField.
// Nothing moves while `view` is hidden or while `paused` says so (a panel open over a page). Ends with `view`.
void keepTypingFocus(QWidget *view, std::function<bool()> paused = {});

// For a page whose work is typing (a form): each time the page shows, the keys go into its first empty field
// unless they are in one of its inputs, also when its fields arrive after it opened. Once a field has them or
// the person pressed a key or a button in the page, its later steps keep the keys where they are: a page
// rebuilt for a language switched, or its fields turned on again after a save it refused, leave them where the
// person left them. Paused while a panel is open over its window (the kit's barrier, or a side panel's).
void keepPageTypingFocus(QWidget *page);

}  // namespace tavro
