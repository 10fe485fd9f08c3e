// The XLSX side of the product import: the first sheet read by the shared table reader, then checked as a
// product table.
#include "tavrolinde_mobile/src/state/product_import_readers.h"

namespace tavro::product_import {

ParsedImport parseExcel(const QByteArray &bytes, bool bn) {
  ImportTable table(kMaxImportRows);
  try {
    if (!readWorkbookTable(bytes, table)) {
      return ParsedImport{{}, bn ? QStringLiteral("খালি ওয়ার্কবুক") : QStringLiteral("Empty workbook")};
    }
  } catch (const ImportLimitError &limit) {
    return ParsedImport{{}, importLimitText(limit.limit(), bn)};
  }
  return rowsFromTable(table, bn);
}

}  // namespace tavro::product_import
