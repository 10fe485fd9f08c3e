// One audit entry told in full, in a draggable sheet opened from its row: the sentence and note, who, when,
// what, the event key and the target, the device, the IP address for owners and admins, the changed fields,
// and the raw record (secrets masked) for auditors. It reads nothing from the server.
#pragma once

#include "tavrolinde_mobile/src/state/activity_log.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace tavro {

// A plain-text label in a kit style whose words wrap (server and user texts are never read as markup).
QLabel *activityLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                      std::optional<int> weight = std::nullopt);

// Opens the sheet (60 % of the height at first, 40 % to 92 %) and returns when it closes; callers need not
// wait for it.
QCoro::Task<void> openActivityDetail(QWidget *context, AuditLogEntry entry, bool privileged, std::optional<QString> brand);

}  // namespace tavro
