// The widgets behind product_add_sections.h (AddDrugRegulatoryFields, AddSoldBySection, WarrantyDaysField,
// ListedToggle, DuplicateWarning), for this folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/shell/product_add_sections.h"
#include "tavrolinde_mobile/src/net/products_values.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tavro {

class FilterChip;

// NCD class chips ("product-add-ncd-a" … "product-add-ncd-none"), licence grade chips
// ("product-add-grade-a" … "product-add-grade-none"), the antibiotic and Rx switches; all disabled while locked.
class AddDrugRegulatoryFields final : public QWidget {
 public:
  AddDrugRegulatoryFields(bool bn, DrugRegulatoryHandlers handlers, QWidget *parent = nullptr);
  void setValues(const DrugRegulatoryValues &values);

 private:
  DrugRegulatoryHandlers handlers_;
  QList<FilterChip *> ncdChips_;
  QList<FilterChip *> gradeChips_;
  QCheckBox *antibiotic_;
  QCheckBox *rx_;
};

// The chips "product-add-sold-by-each|weight|volume"; for weight and volume the price per unit (the form's
// field, "product-add-sold-by-price") with the unit choice ("product-add-sold-by-uom"), and the incomplete
// line ("product-add-sold-by-incomplete").
class AddSoldBySection final : public QWidget {
 public:
  AddSoldBySection(bool bn, QLineEdit *pricePerUnit, SoldByHandlers handlers, QWidget *parent = nullptr);
  void setValues(const SoldByValues &values);

 private:
  bool bn_;
  SoldByHandlers handlers_;
  QList<FilterChip *> chips_;
  QWidget *priceRow_;
  QLabel *priceLabel_;
  QComboBox *unit_;
  QLabel *incomplete_;
  SoldByValues values_;
  bool updating_ = false;
};

// "Warranty (days)" with the form's field ("product-add-warranty-days") and its note.
class WarrantyDaysField final : public QWidget {
 public:
  WarrantyDaysField(bool bn, QLineEdit *field, QWidget *parent = nullptr);
};

// "Show on website" ("product-add-listed").
class ListedToggle final : public QWidget {
 public:
  ListedToggle(bool bn, std::function<void(bool)> onChanged, QWidget *parent = nullptr);
  void setListed(bool listed);
  QCheckBox *toggle() const { return toggle_; }

 private:
  QCheckBox *toggle_;
};

// "product-add-duplicate-warning": the first three matches under a warning header.
class DuplicateWarning final : public QWidget {
 public:
  explicit DuplicateWarning(bool bn, QWidget *parent = nullptr);
  void setMatches(const QList<ExistingProductMatch> &matches);
  QStringList shownLines() const;

 private:
  void drawLines();

  bool bn_;
  QVBoxLayout *lines_;
  QList<ExistingProductMatch> matches_;
};

}  // namespace tavro
