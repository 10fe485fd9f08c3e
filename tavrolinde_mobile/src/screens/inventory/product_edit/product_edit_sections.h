// The cards of the product edit form, top to bottom: basic information, classification, pricing,
// inventory, compliance, status and sales channels, and media. Each card is a view of the screen's values:
// the screen owns every text field (each card only places them), hands a card its current values with
// setProps after every change, and hears every choice through the card's handlers. Cards keep no values of
// their own, so focus, the cursor and typed text survive every update.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/pack_price_fields.h"
#include "tavrolinde_shared/src/utils/pack_entry.h"

#include <QList>
#include <QString>
#include <QStringList>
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

// --- Basic information ---

struct BasicInfoFields {
  QLineEdit *name = nullptr;
  QLineEdit *genericName = nullptr;
  QLineEdit *manufacturer = nullptr;
  QLineEdit *brand = nullptr;
  QLineEdit *strength = nullptr;
  QLineEdit *form = nullptr;
};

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

// --- Classification ---

// Letters, digits and hyphens, at most 32, with a scan button at the end ("product-edit-barcode-scan").
class BarcodeField final : public QWidget {
 public:
  BarcodeField(bool bn, QLineEdit *edit, std::function<void()> onScan, QWidget *parent = nullptr);
  QToolButton *scanButton() const { return scan_; }

 private:
  QToolButton *scan_;
};

using EditDeviceCategoryPicker = std::function<QCoro::Task<std::optional<QString>>(
    QWidget *context, QString current, std::optional<QStringList> learned)>;

struct ClassificationProps {
  bool showDeviceCategory = false;  // gadget shops, once the server's detail has come
  QString deviceCategory;           // as the screen holds it
  std::optional<QStringList> learnedCategories;
};

struct ClassificationHandlers {
  std::function<void(const QString &)> onDeviceCategory;  // a chosen category, or "" when cleared
  std::function<void()> onScan;
  EditDeviceCategoryPicker picker;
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

// --- Pricing ---

struct PackMrpCorrection {
  bool open = false;
  QString unitWord;  // the word of one piece: "tablet", "bottle"
  std::function<void()> onOpen;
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

struct PricingFields {
  QLineEdit *packText = nullptr;
  QLineEdit *perPiecePrice = nullptr;
  QLineEdit *mrpCorrection = nullptr;
  QLineEdit *compareAt = nullptr;
};

struct PricingProps {
  PackEntry packEntry;
  qint64 factor = 1;
  bool packApplies = true;
  std::optional<QString> formText;
  std::optional<qint64> mrpPerPieceMinor;  // none without a stored MRP
  PackPriceFraming framing = PackPriceFraming::plain;
  std::optional<QString> note;
  std::optional<PackMrpCorrection> correction;  // none without a stored MRP
};

struct PricingHandlers {
  std::function<void(const QString &)> onPackText;
  std::function<void(qint64)> onUseReference;  // the printed MRP of one piece, tapped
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

// --- Inventory ---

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

struct InventoryFields {
  QLineEdit *reorderLevel = nullptr;
  QLineEdit *warrantyDays = nullptr;
  QLineEdit *pricePerUnit = nullptr;
};

struct InventoryProps {
  bool showReorder = false;
  bool showWarranty = false;
  bool showSoldBy = false;
  QString soldBy = QStringLiteral("each");
  QString weightUnit = QStringLiteral("kg");
  bool soldByIncomplete = false;
  bool showLooseSale = false;
  std::optional<bool> looseSale;
};

struct InventoryHandlers {
  std::function<void(const QString &)> onSoldBy;
  std::function<void(const QString &)> onWeightUnit;
  std::function<void(std::optional<bool>)> onLooseSale;
};

// Shows nothing at all (no empty card) when none of its controls is to be shown.
class InventorySection final : public QWidget {
 public:
  InventorySection(bool bn, InventoryFields fields, InventoryHandlers handlers, QWidget *parent = nullptr);
  void setProps(const InventoryProps &props);
  SoldByEditor *soldByEditor() const { return soldBy_; }

 private:
  LabelledField *reorder_;
  LabelledField *warranty_;
  SoldByEditor *soldBy_;
  LooseSaleSection *loose_;
};

// --- Compliance ---

struct ComplianceProps {
  bool showNcd = false;  // pharmacies
  std::optional<NcdClass> ncdClass;
  bool antibiotic = false;
  bool rxRequired = false;
  bool recalled = false;
  bool pinNeeded = false;
};

struct ComplianceHandlers {
  std::function<void(std::optional<NcdClass>)> onNcdClass;
  std::function<void(bool)> onAntibiotic;
  std::function<void(bool)> onRxRequired;
  std::function<void(bool)> onRecalled;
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

// --- Status and sales channels ---

struct StatusHandlers {
  std::function<void(const QString &)> onStatus;
  std::function<void(bool)> onListed;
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

// --- Media ---

// The product's photos (`gallery`, which loads and saves by itself).
class MediaSection final : public QWidget {
 public:
  MediaSection(QWidget *gallery, bool bn, QWidget *parent = nullptr);
};

}  // namespace tavro
