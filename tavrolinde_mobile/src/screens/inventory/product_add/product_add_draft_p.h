// What the add-product page holds for its whole life and shares with its parts: the text fields, the values
// chosen around them, and the few steps several parts take on them.
//
// The text fields are made once with the page and only re-placed, shown, hidden or disabled afterwards, so
// focus, the cursor and typed text survive every change of the form. A part writes a field's text or a
// value here and then calls `changed`, which brings the whole form in line.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_price_seed.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_mode.h"
#include "tavrolinde_shared/src/utils/pack_entry.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QLineEdit;
class QWidget;

namespace tavro {

class ProviderContainer;

struct ProductAddFields {
  QLineEdit *name = nullptr;
  QLineEdit *nameBn = nullptr;
  QLineEdit *generic = nullptr;
  QLineEdit *manufacturer = nullptr;
  QLineEdit *brand = nullptr;
  QLineEdit *strength = nullptr;
  QLineEdit *form = nullptr;
  QLineEdit *sku = nullptr;
  QLineEdit *barcode = nullptr;
  QLineEdit *reorder = nullptr;
  QLineEdit *pack = nullptr;
  QLineEdit *price = nullptr;
  QLineEdit *pricePerUnit = nullptr;
  QLineEdit *warranty = nullptr;
  QLineEdit *search = nullptr;
  QLineEdit *federatedQuery = nullptr;

  // Made in this order as children of `page`, named by their keys. Only gadget shops see the federated
  // search; elsewhere the drug search owns the catalogue search key.
  static ProductAddFields make(QWidget *page, bool gadget);
  QList<QLineEdit *> all() const;
};

struct ProductAddDraft {
  AddMode mode = AddMode::dgda;
  PackEntry packEntry;
  QString soldBy = QStringLiteral("each");
  QString saleUnit = QStringLiteral("kg");
  std::optional<NcdClass> ncdClass;
  std::optional<QString> minLicenseGrade;
  bool antibiotic = false;
  bool rxRequired = false;
  bool listed = true;
  bool serialized = false;
  bool serializedTouched = false;
  QString deviceCategory;
  // A drug pick's identity fields are read-only.
  bool locked = false;
  CatalogPriceSeed priceSeed;

  bool saving = false;
  std::optional<QString> submitError;
  // What a refused save says in either language, and the words it was last told in.
  std::function<QString(bool bengali)> submitErrorText;
  QString submitErrorTold;

  // Shows what a refused save says, and says it again when the language is switched.
  void showSubmitError(std::function<QString(bool bengali)> text, bool bengali);
  // The refused save's message in the new language, unless another message has taken its place since.
  void retellSubmitError(bool bengali);
};

// What each part of the page is handed: the page (the context of its notices and sheets, and its language),
// its fields and values, and the call that brings the form in line after a change.
struct ProductAddPartContext {
  ProviderContainer &container;
  QWidget *page;
  ProductAddFields &fields;
  ProductAddDraft &draft;
  std::function<void()> changed;

  bool bengali() const;
};

// The catalogue's price written into the price field at the current pack, unless the user set a price.
void reseedPriceFromCatalog(ProductAddDraft &draft, const ProductAddFields &fields);
// A pack text a pick brings: written, read and the price seeded for it.
void seedPackText(ProductAddDraft &draft, const ProductAddFields &fields, const QString &text);
// A retail catalogue's pack MRP as the price's reference and seed.
void setRetailCatalogPrice(ProductAddDraft &draft, const ProductAddFields &fields, std::optional<qint64> mrpMinor);
// The catalogue price under the price field at the current pack: (kind, per-piece paisa), none without one.
std::optional<std::pair<PackReferenceKind, qint64>> catalogPriceReference(const ProductAddDraft &draft);

// A catalogue detail that did not load: a notice (named `noticeKey`) that stays until its "Retry" (keyed
// `retryKey`) fetches it again through `retry`. It says `messageEn` or `messageBn` in the page's language,
// and follows a language switch while it stays.
void showProductAddRetryNotice(QWidget *page, const QString &messageEn, const QString &messageBn, const QString &retryKey,
                               const QString &noticeKey, std::function<void()> retry);

}  // namespace tavro
