// A supplier made on the server from a name and an optional phone, without leaving the form that needs it.
// Online only: nothing is queued. The dialog closes with the created supplier, or with nothing when
// cancelled; after a refusal it stays open with the typed name and phone and the server's message.
#pragma once

#include "tavrolinde_mobile/src/state/add_batch_extras.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class ProviderContainer;

// The created supplier, or none when the dialog was cancelled or dismissed.
QCoro::Task<std::optional<SupplierDto>> showQuickAddSupplierDialog(QWidget *context, ProviderContainer &container);

}  // namespace tavro
