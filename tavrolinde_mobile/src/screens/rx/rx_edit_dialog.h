// The edit dialog of a local prescription: the doctor's name and registration number (both required), the
// patient's name and notes. It hands back the edited copy, or none when cancelled or dismissed. An emptied
// patient name or notes hands on no value, so the stored one stays (a record copy never clears a field).
#pragma once

#include "tavrolinde_mobile/src/db/rx_record.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

QCoro::Task<std::optional<RxRecord>> showRxEditDialog(QWidget *context, RxRecord record);

}  // namespace tavro
