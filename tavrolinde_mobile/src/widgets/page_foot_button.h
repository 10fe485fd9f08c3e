// The filled button at the foot of a list page that starts something new ("New role", "Invite", "Add"),
// held at the end side of a row 16 in from the page's sides.
#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace tavro {

// The button keyed `key`, at least 48 high, its icon (from the bundled set) in the accent's foreground colour.
QPushButton *pageFootButton(const QString &key, const QString &icon, const QString &text, QWidget *parent);
// The row at the foot of the page that holds `button` at its end.
QHBoxLayout *pageFootRow(QPushButton *button);

}  // namespace tavro
