// The line breaking of LineCappedLabel for a text that another widget paints itself.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace tavro {

// At most `maxLines` lines of `text` in `font` at `width`: explicit line breaks first, then wrapping at word
// boundaries; the last line elided (by whole letters) when the text goes on.
QStringList cappedLines(const QString &text, const QFont &font, int width, int maxLines);

}  // namespace tavro
