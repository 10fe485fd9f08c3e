// A short code shown as a small box: its text in a tone, on the tone at 12 % opacity (test-drive statuses,
// the backup mark of a lead). Painted, not styled, so that a list of a hundred rows stays quick to draw.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QLabel>
#include <QString>

namespace tavro {

QLabel *vehicleToneBadge(const QString &text, ColorToken tone, const QString &key, QWidget *parent);

}  // namespace tavro
