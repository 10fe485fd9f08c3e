// What one row of a product import file means: the cells of a row, by column name, turned into the row the
// server's bulk import takes, or into the reason the row cannot be imported; the pack echo shown beside a
// previewed row; and the issue texts in English and Bengali.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/pack_entry.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>

namespace tavro {

// One data row of an import file: every header cell's name (trimmed) to the row's cell (trimmed). When two
// header cells carry one name, the later column's cell is kept.
using ImportRow = QMap<QString, QString>;

// The money codes: a money cell the add-product form would refuse (not a number, below zero, above the money
// cap), or one that is not a whole number of paisa, the unit of every money column.
enum class ImportRowIssueCode {
  packUnreadable,
  priceBoth,
  priceMissing,
  moneyUnreadable,
  moneyNegative,
  moneyOverCap,
  moneyFraction
};

struct ImportRowIssue {
  ImportRowIssueCode code = ImportRowIssueCode::priceMissing;
  // The trimmed pack text for packUnreadable; the column's name for the money codes.
  std::optional<QString> detail;
  // The money cell as the file holds it (trimmed).
  std::optional<QString> cell;

  bool operator==(const ImportRowIssue &) const = default;
  // "ImportRowIssue(ImportRowIssueCode.packUnreadable, 3 boxes)".
  QString toString() const;
};

// A wire row, or the reason the row cannot be sent.
using ImportCoercedRow = std::variant<Json, ImportRowIssue>;

struct ImportCoercedRows {
  // The wire rows of the rows without an issue, in file order.
  QList<Json> rows;
  // The issue of each row that has one, by the row's index from 0.
  QMap<int, ImportRowIssue> issues;
};

struct ImportPackFields {
  PackSpec spec;
  // The box / strip / piece hierarchy; none for a pack without a level above the piece.
  std::optional<QString> uomHierarchyJson;
};

// The wire row's keys in the order they are sent: name, sku, name_bn, generic_name, strength, dosage_form,
// manufacturer, base_uom, ncd_class, pack_size, uom_hierarchy_json, mrp_minor, the one price key,
// reorder_level, is_antibiotic, rx_required. Only name is always present. A money cell that cannot be sent
// as it stands (importMoneyCell), and a piece price whose pack price passes the money cap, refuse the row.
ImportCoercedRow coerceImportRow(const ImportRow &row);
ImportCoercedRows coerceImportRows(const QList<ImportRow> &rows);

// None for a blank or unreadable pack.
std::optional<ImportPackFields> importPackFieldsFor(const QString &text);
// "" for blank text, "?" when unreadable, "30 (3×10)" for a box of strips, else the pack size.
QString importPackEcho(const QString &text);

QString importRowIssueText(const ImportRowIssue &issue, bool bn);

// A money cell in paisa, read the way the add-product form reads an amount: digits in either digit set,
// grouping commas, a decimal point, an exponent; exactly, never through a double. "1,100", "১১০০",
// "1100.00" and a formula's "1.1e3" are all 1100. Blank gives no value and no issue.
struct ImportMoneyCell {
  std::optional<qint64> paisa;
  // Set when the cell holds something that is not an amount the import can send.
  std::optional<ImportRowIssueCode> refused;
};
ImportMoneyCell importMoneyCell(const QString &cell);

// A base-10 integer with an optional sign that fits 64 bits; none for anything else (decimals, grouping,
// currency signs, letters, blank).
std::optional<qint64> importWholeNumber(const QString &cell);

}  // namespace tavro
