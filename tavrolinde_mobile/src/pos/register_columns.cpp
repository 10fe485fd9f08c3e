/*
 * Holds the column tables of the daily register and the bulk price editor and answers questions
 * about them. Both tables are constants whose order is the order the callers receive. The register
 * side returns its keys for any vertical and looks labels up by key, while the bulk side filters
 * its table by a flag per vertical. The cash movement sum reads a row by key and does not consult
 * the tables.
 */
#include "tavrolinde_mobile/src/pos/register_columns.h"

#include "tavrolinde_shared/src/tokens/app_language.h"

#include <array>

namespace tavro {

namespace register_columns_detail {

// The key identifies the column in report rows and lookups; the two labels are what people see and
// can change without affecting either.
struct RegisterColumn {
  const char *key;
  const char *en;
  const char *bn;
};

// Entries can be reordered to change the display. The keys are spelled out again in
// dailyRegisterCashMovement, so renaming one that it reads means changing both places.
constexpr std::array kRegisterColumns{
    RegisterColumn{"sales_gross_minor", "Sales", "বিক্রয়"},
    RegisterColumn{"sales_collected_minor", "Collected", "আদায়"},
    RegisterColumn{"due_given_minor", "Due given", "বাকি দেওয়া"},
    RegisterColumn{"due_collected_minor", "Due collected", "বাকি আদায়"},
    RegisterColumn{"other_receipts_minor", "Other in", "অন্যান্য আয়"},
    RegisterColumn{"total_collected_minor", "Total in", "মোট আদায়"},
    RegisterColumn{"purchases_minor", "Purchases", "ক্রয়"},
    RegisterColumn{"supplier_paid_minor", "Supplier paid", "সরবরাহকারী পরিশোধ"},
    RegisterColumn{"expenses_minor", "Expenses", "খরচ"},
    RegisterColumn{"refunds_minor", "Refunds", "ফেরত"},
    RegisterColumn{"cash_movement_minor", "Net movement", "নিট পরিবর্তন"},
    RegisterColumn{"cash_running_minor", "Running (in range)", "চলমান (এই সময়ে)"},
    RegisterColumn{"sales_count", "Bills", "বিল"},
    RegisterColumn{"units_sold", "Units", "একক"},
    RegisterColumn{"new_customers", "New customers", "নতুন ক্রেতা"},
    RegisterColumn{"profit_minor", "Profit", "মুনাফা"},
};

// Which verticals have a bulk price column: pharmacy, supermarket, gadget, motors.
struct BulkColumn {
  const char *key;
  // bulkPriceColumnsFor indexes this with the vertical's numeric value, so the flags must stay in
  // the enum's order.
  std::array<bool, 4> in;
};

constexpr std::array kBulkColumns{
    BulkColumn{"name", {true, true, true, true}},
    BulkColumn{"sku", {true, true, true, true}},
    BulkColumn{"brand", {true, true, true, true}},
    BulkColumn{"category", {false, true, true, false}},
    BulkColumn{"pack_size", {true, true, false, false}},
    BulkColumn{"unit_price", {true, true, true, true}},
    BulkColumn{"compare_at_price", {true, true, true, true}},
    BulkColumn{"cost", {true, true, true, true}},
    BulkColumn{"margin", {true, true, true, true}},
    BulkColumn{"stock", {true, true, true, true}},
    BulkColumn{"listed", {true, true, true, true}},
    BulkColumn{"status", {true, true, true, true}},
    BulkColumn{"warranty_days", {false, false, true, true}},
};

}  // namespace register_columns_detail

using namespace register_columns_detail;

QStringList dailyRegisterColumnsFor(const std::optional<BusinessVertical> &) {
  QStringList keys;
  for (const RegisterColumn &column : kRegisterColumns) keys.append(QString::fromLatin1(column.key));
  return keys;
}

QString dailyRegisterColumnLabel(const QString &key, bool bengali) {
  for (const RegisterColumn &column : kRegisterColumns) {
    // Keys are plain ASCII, but the labels hold Bengali and must be decoded as UTF-8.
    if (key == QLatin1String(column.key)) return trEnBn(bengali, QString::fromUtf8(column.en), QString::fromUtf8(column.bn));
  }
  return key;
}

// The row's own cash_movement_minor is not read, so the result can be compared with it. Collected
// sales of 50,000, dues of 8,000 and other receipts of 2,000, less 30,000 to suppliers and 5,000
// in expenses, give 25,000.
qint64 dailyRegisterCashMovement(const QHash<QString, qint64> &row) {
  const auto at = [&](const char *key) { return row.value(QString::fromLatin1(key), 0); };
  return at("sales_collected_minor") + at("due_collected_minor") + at("other_receipts_minor") -
         at("supplier_paid_minor") - at("expenses_minor");
}

QStringList bulkPriceColumnsFor(BusinessVertical vertical) {
  // The cast turns a negative value into a very large index, so the single upper check below
  // covers both ends.
  const auto index = static_cast<std::size_t>(vertical);
  QStringList keys;
  // Four is the length of the flag arrays. A vertical numbered beyond them gets no columns until
  // the arrays and this limit grow together.
  if (index >= 4) return keys;
  for (const BulkColumn &column : kBulkColumns) {
    // Index 2, for example, picks every key except pack_size.
    if (column.in[index]) keys.append(QString::fromLatin1(column.key));
  }
  return keys;
}

}  // namespace tavro
