// What the two catalogue variant sheets (phones and gadgets, laptops) keep per row and how they check it:
// whether the row is ticked, its selling price, list price and barcode as typed, and the website switch.
// The rows are keyed by the catalogue variant's id and kept in the catalogue's order.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

struct VariantPickRow {
  bool checked = true;
  QString priceText;
  QString listPriceText;
  QString barcodeText;
  bool listed = true;
};

// One ticked row read for the answer.
struct VariantPickChoice {
  QString id;
  qint64 sellingPriceMinor = 0;
  std::optional<qint64> listPriceMinor;  // only while the list price is shown, parsed and 1 or more
  std::optional<QString> barcode;        // trimmed; none when empty
  bool listed = true;
};

class VariantPickRows {
 public:
  // A later row with an id already held replaces nothing: the first stays.
  void append(const QString &id, VariantPickRow row);

  const QStringList &ids() const { return ids_; }
  VariantPickRow &row(const QString &id) { return rows_[id]; }
  const VariantPickRow &row(const QString &id) const;

  bool showListPrice = false;

  // Checked rows only: no price or below 1 paisa, then a list price above 0 below the price (while shown),
  // then a barcode the shop's rule rejects. The first failing test wins.
  std::optional<QString> rowError(const QString &id, bool bengali) const;
  int checkedCount() const;
  bool canSubmit(bool bengali) const;
  // The ticked rows in order; empty unless canSubmit.
  QList<VariantPickChoice> choices() const;

  void setAllChecked(bool checked);
  // The trimmed text into every ticked row's price; blank does nothing.
  void applyBulkPrice(const QString &text);

 private:
  QStringList ids_;
  QHash<QString, VariantPickRow> rows_;
};

}  // namespace tavro
