// A row or tile that paints itself and runs its action on a click or an activate key, yet is no QAbstractButton:
// to a screen reader it is a plain panel, nothing it can press. This announces such a widget as a button named
// by its accessible name (else by the texts it shows), its accessible description the hint, whose press action
// runs the widget's action.
#pragma once

#include <functional>

class QAccessibleInterface;
class QWidget;

namespace tavro {

// A widget that takes no focus of its own once its constructor has run is made reachable by Tab (Space, Enter and
// Return press it, the kit's focus ring shows while it has the focus); one that takes the focus keeps its own keys.
// Best called in the widget's constructor; called later (a chip that becomes pressable), the plain interface a
// screen reader was given before is let go.
void announceAsButton(QWidget *widget, std::function<void()> press);

// Whether `widget` was announced so (the render checks ask it of every pressable widget they meet).
bool announcedAsButton(const QWidget *widget);

}  // namespace tavro
