// Renaming a managed device: the name it registered with is often a machine's hostname, so an admin gives
// it the name the counter staff use.
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

// The new name, trimmed, or nothing when the dialog was closed without saving.
QCoro::Task<std::optional<QString>> showRenameDeviceDialog(QWidget *context, QString currentName, bool bengali);

}  // namespace tavro
