// "Export my data": the tables the server offers for export with their row counts, each downloaded on a
// tap and handed to the save dialog as one CSV file. Only an owner or admin sees the list. One table is
// exported at a time; the running mark lives in the page and is lost with it.
#pragma once

#include <QString>

namespace tavro {

// The label of a table by its key; a key not known here is shown as it stands.
QString dataExportEntityLabel(const QString &entityKey, bool gadget, bool bn);

}  // namespace tavro
