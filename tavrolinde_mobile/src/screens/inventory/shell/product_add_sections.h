// Pieces of the add-product form that sit inside its section cards: the drug-law choices, the sold-by
// choice with its price per kilogram or litre, the default warranty, the website switch, the note that
// catalogue fields are locked, and the card warning that the product may already exist. Each is updated in
// place with the form's current values; the text fields belong to the form and are only placed here.
#pragma once

#include "tavrolinde_mobile/src/net/products_values.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QList>
#include <QString>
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

struct DrugRegulatoryValues {
  std::optional<NcdClass> ncdClass;
  std::optional<QString> minLicenseGrade;
  bool antibiotic = false;
  bool rxRequired = false;
  bool locked = false;
};

struct DrugRegulatoryHandlers {
  std::function<void(std::optional<NcdClass>)> onNcdClass;
  std::function<void(std::optional<QString>)> onLicenseGrade;
  std::function<void(bool)> onAntibiotic;
  std::function<void(bool)> onRxRequired;
};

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

struct SoldByValues {
  QString soldBy = QStringLiteral("each");
  QString unit = QStringLiteral("kg");
  bool incomplete = false;
};

struct SoldByHandlers {
  std::function<void(const QString &)> onSoldBy;
  std::function<void(const QString &)> onUnit;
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

// "Regulatory fields are inherited from the catalog and locked." in the information tone.
QWidget *buildLockedFieldsInfo(bool bn, QWidget *parent);

// One line of the duplicate warning: the name, the strength, and "· " with the dosage form's label.
QString duplicateMatchLine(const ExistingProductMatch &match, bool bn);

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
