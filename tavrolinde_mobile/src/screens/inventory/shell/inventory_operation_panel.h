// The one way to present an inventory operation form (stock adjustment, write-off): from 900 pixels wide a
// panel sliding in from the window's right edge over a barrier, below that a bottom sheet. The form closes
// itself through the function it is given; a tap on the barrier, Escape or a drag down dismisses it.
#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace tavro {

// Builds the form into `parent`; `close` closes whatever holds it.
using InventoryOperationForm = std::function<QWidget *(QWidget *parent, std::function<void()> close)>;

// Completes when the panel or sheet closes.
QCoro::Task<void> showInventoryOperationPanel(QWidget *screen, InventoryOperationForm form);

}  // namespace tavro
