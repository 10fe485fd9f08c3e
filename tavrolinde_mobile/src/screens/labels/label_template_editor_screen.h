// Creates a label template or edits one of the shop's own: name, size, media, symbology, default flag, the
// fields a label shows and, optionally, a free layout drawn in the designer. Saved on the server; the page
// closes with true after a save and with false when left by its back button.
#pragma once

#include "tavrolinde_mobile/src/labels/label_template.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace tavro {

// The field keys the editor offers, in its order, kept to the allowed ones.
QStringList labelEditorFieldKeys(const QSet<QString> &allowed);

}  // namespace tavro
