// The picker of a gadget product's device category: the current category, the ones the shop already uses
// and a built-in list, searchable, with room for a category of the shop's own.
#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

// The chosen category (a tapped option or a typed custom one, trimmed), or none when dismissed.
QCoro::Task<std::optional<QString>> showDeviceCategoryPicker(QWidget *context, QString current,
                                                             std::optional<QStringList> learned);

}  // namespace tavro
