// The widgets of the add-product form, made once by ProductAddScreen::buildForm and brought in line with
// the screen's values by ProductAddScreen::rebuild.
#pragma once

#include "tavrolinde_mobile/src/widgets/two_language_texts.h"

#include <QList>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace tavro {

class AddDrugRegulatoryFields;
class AddModeSelector;
class AddSoldBySection;
class AppSaveBar;
class CatalogPickedCard;
class CatalogSearchView;
class DefineVariantsCta;
class DuplicateWarning;
class FederatedCatalogSearchView;
class SerializedToggle;
class LabelledField;
class ListedToggle;
class OnePriceField;
class PackField;
class PremiumDetailsDisclosure;
class PremiumFormBody;
class ProductAddBarcodeField;
class ProductAddDeviceCategoryField;
class ProductAddInlineError;
class ProductAddKeyboard;
class ProductAddSaveChordHint;

struct ProductAddForm {
  AddModeSelector *modes = nullptr;

  // The catalogue block of the drug, surgical and grocery modes; each view is handed new values only when
  // what it shows changes.
  CatalogSearchView *search = nullptr;
  QString searchSignature;
  CatalogPickedCard *picked = nullptr;
  QString pickedSignature;

  // The gadget shop's federated search and the cards of a laptop or gadget pick.
  FederatedCatalogSearchView *federated = nullptr;
  QString federatedSignature;
  CatalogPickedCard *laptopChip = nullptr;
  QString laptopChipSignature;
  CatalogPickedCard *gadgetChip = nullptr;
  QString gadgetChipSignature;

  DuplicateWarning *duplicates = nullptr;

  LabelledField *name = nullptr;
  LabelledField *nameBn = nullptr;
  LabelledField *generic = nullptr;
  LabelledField *manufacturer = nullptr;
  LabelledField *brand = nullptr;
  LabelledField *strength = nullptr;
  LabelledField *form = nullptr;
  LabelledField *sku = nullptr;
  LabelledField *reorder = nullptr;
  QWidget *strengthRow = nullptr;

  ProductAddDeviceCategoryField *deviceCategory = nullptr;
  ProductAddBarcodeField *barcode = nullptr;

  QWidget *pricingCard = nullptr;
  PackField *pack = nullptr;
  OnePriceField *price = nullptr;
  QLabel *unpricedHint = nullptr;
  AddSoldBySection *soldBy = nullptr;

  PremiumDetailsDisclosure *details = nullptr;
  QWidget *warranty = nullptr;
  SerializedToggle *serialized = nullptr;
  DefineVariantsCta *defineVariants = nullptr;

  QWidget *complianceCard = nullptr;
  AddDrugRegulatoryFields *regulatory = nullptr;

  QWidget *statusCard = nullptr;
  ListedToggle *listed = nullptr;
  QWidget *lockedInfo = nullptr;

  ProductAddInlineError *errorBox = nullptr;
  ProductAddSaveChordHint *chordHint = nullptr;
  AppSaveBar *saveBar = nullptr;
  PremiumFormBody *body = nullptr;
  std::unique_ptr<ProductAddKeyboard> keyboard;
  // The form's fixed texts (the page's title, the section titles, the field labels) with both their words.
  TwoLanguageTexts words{false};
  bool bengali = false;  // the language they are told in

  ~ProductAddForm();
};

}  // namespace tavro
