// A tooltip made of a caller's text (a name from the server, a user's note). Qt reads a tooltip as HTML
// whenever it looks like HTML; such a text is handed over escaped so that it shows as it stands.
#pragma once

#include <QString>

class QWidget;

namespace tavro {

// The tooltip text that shows `text` literally: `text` itself unless Qt would take it for HTML.
QString plainToolTipText(const QString &text);
void setPlainToolTip(QWidget *widget, const QString &text);

}  // namespace tavro
