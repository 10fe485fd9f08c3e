// The cards of the product edit form, top to bottom: basic information, classification, pricing,
// inventory, compliance, status and sales channels, and media. Each card is a view of the screen's values:
// the screen owns every text field (each card only places them), hands a card its current values with
// setProps after every change, and hears every choice through the card's handlers. Cards keep no values of
// their own, so focus, the cursor and typed text survive every update.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/pack_price_fields.h"
#include "tavrolinde_shared/src/utils/pack_entry.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLineEdit;

namespace tavro {

// --- Basic information ---

struct BasicInfoFields {
  QLineEdit *name = nullptr;
  QLineEdit *genericName = nullptr;
  QLineEdit *manufacturer = nullptr;
  QLineEdit *brand = nullptr;
  QLineEdit *strength = nullptr;
  QLineEdit *form = nullptr;
};

// --- Classification ---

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

// --- Pricing ---

struct PackMrpCorrection {
  bool open = false;
  QString unitWord;  // the word of one piece: "tablet", "bottle"
  std::function<void()> onOpen;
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

// --- Inventory ---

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

// --- Status and sales channels ---

struct StatusHandlers {
  std::function<void(const QString &)> onStatus;
  std::function<void(bool)> onListed;
};

// --- Media ---

}  // namespace tavro
