// The widgets behind product_edit_sections.h (BasicInfoSection, BarcodeField, ClassificationSection,
// PackMrpCorrectionField, PricingSection, SoldByEditor, LooseSaleSection, InventorySection, ComplianceSection,
// StatusChannelsSection, MediaSection), for this folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/product_edit_sections.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/pack_price_fields_p.h"
#include "tavrolinde_shared/src/utils/pack_entry.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavro {

class FilterChip;
class LabelledField;
class PickField;

// Name ("Brand name" in a pharmacy, "Product name" elsewhere), manufacturer and brand; generic name,
// strength and form only in a pharmacy.
class BasicInfoSection final : public QWidget {
 public:
  BasicInfoSection(bool bn, BasicInfoFields fields, QWidget *parent = nullptr);
  void setNotPharmacy(bool notPharmacy);

 private:
  bool bn_;
  bool notPharmacy_ = false;
  bool applied_ = false;
  LabelledField *name_;
  LabelledField *generic_;
  LabelledField *strength_;
  LabelledField *form_;
};

// Letters, digits and hyphens, at most 32, with a scan button at the end ("product-edit-barcode-scan").
class BarcodeField final : public QWidget {
 public:
  BarcodeField(bool bn, QLineEdit *edit, std::function<void()> onScan, QWidget *parent = nullptr);
  QToolButton *scanButton() const { return scan_; }

 private:
  QToolButton *scan_;
};

class ClassificationSection final : public QWidget {
 public:
  ClassificationSection(bool bn, QLineEdit *storageLocation, QLineEdit *barcode, ClassificationHandlers handlers,
                        QWidget *parent = nullptr);
  void setProps(ClassificationProps props);
  PickField *deviceCategoryField() const { return category_; }
  // What a tap on the category does: the picker, then the chosen text to the screen.
  QCoro::Task<void> pickDeviceCategory();

 private:
  bool bn_;
  ClassificationProps props_;
  ClassificationHandlers handlers_;
  PickField *category_;
};

// "Correct the printed MRP" until opened; then the printed MRP of one piece and its helper line.
class PackMrpCorrectionField final : public QWidget {
 public:
  PackMrpCorrectionField(bool bn, QLineEdit *edit, QWidget *parent = nullptr);
  void setCorrection(const PackMrpCorrection &correction);

 private:
  bool bn_;
  PackMrpCorrection correction_;
  QPushButton *open_;
  QWidget *openBox_;
  QLabel *label_;
};

class PricingSection final : public QWidget {
 public:
  PricingSection(bool bn, PricingFields fields, PricingHandlers handlers, QWidget *parent = nullptr);
  void setProps(PricingProps props);
  PackField *packField() const { return pack_; }
  OnePriceField *priceField() const { return price_; }

 private:
  bool bn_;
  PricingHandlers handlers_;
  PackField *pack_;
  OnePriceField *price_;
  PackMrpCorrectionField *correction_;
};

// "Sold by": each, by weight or by volume; the price of one kilogram or litre and its unit.
class SoldByEditor final : public QWidget {
 public:
  SoldByEditor(bool bn, QLineEdit *pricePerUnit, std::function<void(const QString &)> onMode,
               std::function<void(const QString &)> onUnit, QWidget *parent = nullptr);
  void setValues(const QString &mode, const QString &weightUnit, bool incomplete);
  QComboBox *unitBox() const { return unit_; }

 private:
  bool bn_;
  std::function<void(const QString &)> onMode_;
  std::function<void(const QString &)> onUnit_;
  QList<FilterChip *> chips_;
  QWidget *priceRow_;
  QLabel *priceLabel_;
  QComboBox *unit_;
  QLabel *incomplete_;
  bool updating_ = false;
};

// "Loose sale": shop default (none), allow (true), pack only (false).
class LooseSaleSection final : public QWidget {
 public:
  LooseSaleSection(bool bn, std::function<void(std::optional<bool>)> onChanged, QWidget *parent = nullptr);
  void setValue(std::optional<bool> value);

 private:
  QList<std::pair<FilterChip *, std::optional<bool>>> chips_;
};

// Shows nothing at all (no empty card) when none of its controls is to be shown.
class InventorySection final : public QWidget {
 public:
  InventorySection(bool bn, InventoryFields fields, InventoryHandlers handlers, QWidget *parent = nullptr);
  void setProps(const InventoryProps &props);
  SoldByEditor *soldByEditor() const { return soldBy_; }

 private:
  bool bn_;
  LabelledField *reorder_;
  LabelledField *warranty_;
  SoldByEditor *soldBy_;
  LooseSaleSection *loose_;
};

class ComplianceSection final : public QWidget {
 public:
  ComplianceSection(bool bn, QLineEdit *pin, ComplianceHandlers handlers, QWidget *parent = nullptr);
  void setProps(const ComplianceProps &props);

 private:
  QWidget *ncdBlock_;
  QList<std::pair<FilterChip *, std::optional<NcdClass>>> ncdChips_;
  QCheckBox *antibiotic_;
  QCheckBox *rx_;
  QCheckBox *recalled_;
  LabelledField *pin_;
};

// The status chips, "Listed on the website" and the Facebook switch, which saves by itself.
class StatusChannelsSection final : public QWidget {
 public:
  // `channel`: the product's Facebook switch, placed under the listing switch (it loads and saves by itself).
  StatusChannelsSection(QWidget *channel, bool bn, StatusHandlers handlers, QWidget *parent = nullptr);
  void setValues(const QString &status, bool listed);

 private:
  QList<std::pair<FilterChip *, QString>> statusChips_;
  QCheckBox *listed_;
};

// The product's photos (`gallery`, which loads and saves by itself).
class MediaSection final : public QWidget {
 public:
  MediaSection(QWidget *gallery, bool bn, QWidget *parent = nullptr);
};

}  // namespace tavro
