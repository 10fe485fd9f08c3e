// The CSV template the product import screen offers: the columns the importer reads and how values are
// written, in the pharmacy layout (medicine columns) or the general retail layout. UTF-8 without a
// byte-order mark, every line ended by a line feed; unlike the report exports, no mark and no CRLF.
#pragma once

#include <QByteArray>
#include <QString>

namespace tavro {

// `nonPharmacy` selects the general layout.
QString productImportTemplateCsv(bool nonPharmacy);
QByteArray productImportTemplateCsvBytes(bool nonPharmacy);

// A cell holding a comma, a double quote or a line feed is quoted with its quotes doubled; any other cell is
// written as it is (a carriage return alone is not quoted).
QString importTemplateCsvEscape(const QString &cell);

}  // namespace tavro
