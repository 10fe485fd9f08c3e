// The add-product form's own sections around the catalogue blocks: the mode pills above them, and below
// them basic information, classification, pricing, inventory, compliance, status, the error box and the
// save bar. Widgets are made once; refresh brings them in line with the page's values after every change.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_draft_p.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"

#include <QList>
#include <QString>

#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace tavro {

class AddDrugRegulatoryFields;
class AddModeSelector;
class AddSoldBySection;
class AppSaveBar;
class DefineVariantsCta;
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
class ProductAddScreen;

class ProductAddForm final {
 public:
  // `page` answers what the sections show (its mode rules, validation and save state) and takes their
  // actions (a mode, "sold by", the save, the custom gadget's variants).
  ProductAddForm(ProductAddScreen &page, ProductAddPartContext context, bool bn);
  ~ProductAddForm();

  void buildModes(QVBoxLayout *column, QWidget *content);
  // The sections after the catalogue blocks into `column`, the form's scroll body with the save bar into `host`.
  void buildSections(QVBoxLayout *column, QWidget *content, QVBoxLayout *host);
  void refreshModes(bool bn);
  void refreshSections(bool bn);

  // The fixed texts (the page's title, the section titles, the field labels) with both their words.
  TwoLanguageTexts &words() { return words_; }
  bool toldInBengali() const { return bengali_; }
  QScrollArea *scrollArea() const;
  // The fixed texts told again in `bn`.
  void retell(bool bn);
  // The serial switch and "Add as variants" are made in one language: made again in the other, with the
  // switch as it stands (refresh sets it and which of them show).
  void remakeSwitches(bool bn);

 private:
  SerializedToggle *makeSerializedToggle(bool bn, QWidget *parent);
  DefineVariantsCta *makeDefineVariants(bool bn, QWidget *parent);
  void onPackChanged(const QString &text);
  void applyAutoSerialized();

  ProductAddScreen &page_;
  ProductAddPartContext context_;
  ProductAddFields &fields_;
  ProductAddDraft &draft_;
  bool autoSerializedQueued_ = false;
  bool facetsWatched_ = false;

  AddModeSelector *modes_ = nullptr;

  LabelledField *name_ = nullptr;
  LabelledField *nameBn_ = nullptr;
  LabelledField *generic_ = nullptr;
  LabelledField *manufacturer_ = nullptr;
  LabelledField *brand_ = nullptr;
  LabelledField *strength_ = nullptr;
  LabelledField *form_ = nullptr;
  LabelledField *sku_ = nullptr;
  LabelledField *reorder_ = nullptr;
  QWidget *strengthRow_ = nullptr;

  ProductAddDeviceCategoryField *deviceCategory_ = nullptr;
  ProductAddBarcodeField *barcode_ = nullptr;

  QWidget *pricingCard_ = nullptr;
  PackField *pack_ = nullptr;
  OnePriceField *price_ = nullptr;
  QLabel *unpricedHint_ = nullptr;
  AddSoldBySection *soldBy_ = nullptr;

  PremiumDetailsDisclosure *details_ = nullptr;
  QWidget *warranty_ = nullptr;
  SerializedToggle *serialized_ = nullptr;
  DefineVariantsCta *defineVariants_ = nullptr;

  QWidget *complianceCard_ = nullptr;
  AddDrugRegulatoryFields *regulatory_ = nullptr;

  QWidget *statusCard_ = nullptr;
  ListedToggle *listed_ = nullptr;
  QWidget *lockedInfo_ = nullptr;

  ProductAddInlineError *errorBox_ = nullptr;
  ProductAddSaveChordHint *chordHint_ = nullptr;
  AppSaveBar *saveBar_ = nullptr;
  PremiumFormBody *body_ = nullptr;
  std::unique_ptr<ProductAddKeyboard> keyboard_;
  TwoLanguageTexts words_{false};
  bool bengali_ = false;  // the language the texts are told in
};

}  // namespace tavro
