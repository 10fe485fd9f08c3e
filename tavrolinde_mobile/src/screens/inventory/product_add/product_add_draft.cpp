/*
 * Makes the page's text fields and carries out the steps on the shared draft that several parts of
 * the page take. The price steps form a chain: a pack text is read into the pack entry, the
 * entry's factor yields the price text from the seed, and that text goes into the price field.
 * None of these steps calls `changed`, so the caller brings the form in line afterwards.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_draft_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace tavro {

ProductAddFields ProductAddFields::make(QWidget *page, bool gadget) {
  const auto field = [page](const char *key) {
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(key));
    return edit;
  };
  ProductAddFields made;
  made.name = field("product-add-name");
  made.nameBn = field("product-add-name-bn");
  made.generic = field("product-add-generic");
  made.manufacturer = field("product-add-manufacturer");
  made.brand = field("product-add-brand");
  made.brand->setMaxLength(256);
  made.strength = field("product-add-strength");
  made.form = field("product-add-form");
  made.sku = field("product-add-sku");
  made.barcode = field("product-add-barcode");
  made.reorder = field("product-add-reorder-level");
  // The one field that starts with text.
  made.reorder->setText(QStringLiteral("10"));
  made.pack = field("product-add-pack");
  made.price = field("product-add-price");
  made.pricePerUnit = field("product-add-sold-by-price");
  made.warranty = field("product-add-warranty-days");
  made.search = field("product-add-catalog-search");
  // With `gadget` set, this field and `search` carry the same object name; otherwise the two names
  // differ.
  made.federatedQuery = field(gadget ? "product-add-catalog-search" : "product-add-federated-search");
  return made;
}

// Written out by hand, so a field added to the struct has to be added here as well.
QList<QLineEdit *> ProductAddFields::all() const {
  return {name, nameBn, generic, manufacturer, brand, strength, form, sku, barcode, reorder, pack, price, pricePerUnit,
          warranty, search, federatedQuery};
}

// `text` is called at once and again on a language switch, so it must be callable, and whatever it
// captures must stay valid while the draft keeps it.
void ProductAddDraft::showSubmitError(std::function<QString(bool)> text, bool bengali) {
  submitErrorText = std::move(text);
  submitErrorTold = submitErrorText(bengali);
  submitError = submitErrorTold;
}

void ProductAddDraft::retellSubmitError(bool bengali) {
  // Equal words mean the error on show is still the one told here. A cleared error, or other words
  // written straight to `submitError`, is left alone.
  if (submitError && submitErrorText && *submitError == submitErrorTold) {
    submitErrorTold = submitErrorText(bengali);
    submitError = submitErrorTold;
  }
}

bool ProductAddPartContext::bengali() const { return isBengaliContext(page); }

void reseedPriceFromCatalog(ProductAddDraft &draft, const ProductAddFields &fields) {
  // Without a text from the seed, the price field keeps what it has.
  if (const std::optional<QString> text = draft.priceSeed.textFor(draft.packEntry.factor())) fields.price->setText(*text);
}

void seedPackText(ProductAddDraft &draft, const ProductAddFields &fields, const QString &text) {
  fields.pack->setText(text);
  // The entry is read before the reseed, which takes its factor; the other way round the price
  // would be that of the previous pack.
  draft.packEntry = PackEntry::read(text, draft.packEntry);
  reseedPriceFromCatalog(draft, fields);
}

void setRetailCatalogPrice(ProductAddDraft &draft, const ProductAddFields &fields, std::optional<qint64> mrpMinor) {
  draft.priceSeed.reference = CatalogPriceRef::perPack(mrpMinor);
  reseedPriceFromCatalog(draft, fields);
}

std::optional<std::pair<PackReferenceKind, qint64>> catalogPriceReference(const ProductAddDraft &draft) {
  if (!draft.priceSeed.reference) return std::nullopt;
  return draft.priceSeed.reference->resolve(draft.packEntry.factor());
}

void showProductAddRetryNotice(QWidget *page, const QString &messageEn, const QString &messageBn, const QString &retryKey,
                               const QString &noticeKey, std::function<void()> retry) {
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(page);
  messenger.hideCurrent();
  const auto retryLabel = [](bool bn) { return trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")); };
  const bool bn = isBengaliContext(page);
  messenger.showPersistent(ViraroziColors::of(page), trEnBn(bn, messageEn, messageBn), retryLabel(bn), retryKey, std::move(retry));
  QWidget *notice = messenger.currentNotice();
  // Without a notice there is nothing to name or to keep in the current language.
  if (!notice) return;
  notice->setObjectName(noticeKey);
  // The notice stays until acted on, so it speaks the language the staff switch to meanwhile.
  watchLocale(notice, [notice, messageEn, messageBn, retryKey, retryLabel] {
    const bool now = isBengaliContext(notice);
    // The label and the button are looked up by name at each switch, so one that is not found is
    // skipped.
    if (auto *text = notice->findChild<QLabel *>(QStringLiteral("app-snack-bar-text"))) text->setText(trEnBn(now, messageEn, messageBn));
    if (auto *action = notice->findChild<QPushButton *>(retryKey)) action->setText(retryLabel(now));
  });
}

}  // namespace tavro
