/*
 * Runs the form that edits one product, from loading it to sending what changed. Two loads run
 * side by side: the product detail fills the form once through hydrate(), and an online answer
 * adds fields that stay hidden until it arrives. The opening values are kept in loaded_, and the
 * unsaved state, the rules and the save are worked out by comparing the controls with them. An
 * edit changes a member or a field and then calls refresh(), which pushes the state to the cards,
 * the error box, the leave guard and the save bar. The fields belong to the screen rather than to
 * the cards, so the cards can be rebuilt in another language without losing input.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_edit_screen_p.h"

#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/device_category_picker.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/product_edit_sections_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/product_website_page_section_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_image_gallery_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/product_form_controls_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/inventory_facets.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/product_online_detail.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/meta_channel_switch.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/unsaved_changes_guard.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavro {

namespace product_edit_screen_detail {

// The literals are decoded as UTF-8, which the Bengali text needs; a Latin-1 conversion would turn
// each letter into several wrong ones.
QString editPick(bool bn, const char *en, const char *bn_) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bn_)); }

// Whole numbers only ("12"; no sign, no point); none otherwise.
std::optional<qint64> editInteger(const QString &text) {
  // The 18 character limit keeps the number inside qint64, whose largest value has 19 digits. The
  // digit test is needed besides the conversion, because toLongLong() also takes "+5" and "-0",
  // and neither is below zero. So " 12 " gives 12, while "+5", "1.5" and an empty text give none.
  const QString trimmed = trimText(text);
  if (trimmed.isEmpty() || trimmed.size() > 18) return std::nullopt;
  bool ok = false;
  const qint64 value = trimmed.toLongLong(&ok);
  if (!ok || value < 0 || !std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
    return std::nullopt;
  }
  return value;
}

// A JSON number as a whole number (a fraction is cut off); none for anything else.
std::optional<qint64> editJsonInteger(const Json *value) {
  // A missing field arrives as a null pointer and gives none, like a value of the wrong type. For
  // a fraction, 12.9 becomes 12. The bound of 9e15 lies just under 2^53, up to which a double
  // holds whole numbers exactly, and it also keeps the cast to qint64 defined.
  if (!value || !value->is_number()) return std::nullopt;
  if (value->is_number_integer()) return value->get<qint64>();
  const double number = value->get<double>();
  if (!std::isfinite(number) || std::abs(number) > 9e15) return std::nullopt;
  return qint64(number);
}

QString capMessage(bool bn, bool compareAt) {
  // The cap is held in minor units, so it is divided by 100 to be shown in the unit the user
  // types.
  const QString amount = QString::number(kEditMoneyCapMinor / 100);
  const QString symbol = sessionCurrencySymbol(bn);
  if (compareAt) {
    return bn ? QStringLiteral("তুলনামূলক দাম অনেক বড় (সর্বোচ্চ %1 %2)।").arg(symbol, amount)
              : QStringLiteral("Compare-at price too large (max %1 %2).").arg(symbol, amount);
  }
  return bn ? QStringLiteral("দাম অনেক বড় (সর্বোচ্চ %1 %2)।").arg(symbol, amount)
            : QStringLiteral("Price too large (max %1 %2).").arg(symbol, amount);
}

// The flag tells the caller whether there is a text to show. For invalidBarcode it comes back
// false with an empty string, and submit() then sets no message of its own.
QString actionErrorText(ProductActionErrorKind kind, bool bn, bool &shown) {
  shown = true;
  switch (kind) {
    case ProductActionErrorKind::noActiveWorkspace: return editPick(bn, "No active workspace selected.", "কোনো সক্রিয় ওয়ার্কস্পেস নেই।");
    case ProductActionErrorKind::noChanges: return editPick(bn, "No changes to save.", "সংরক্ষণের মতো কোনো পরিবর্তন নেই।");
    case ProductActionErrorKind::missingManagerPin:
      return editPick(bn, "Manager PIN required to mark as recalled.", "প্রত্যাহার চিহ্নিত করতে ম্যানেজার পিন লাগবে।");
    case ProductActionErrorKind::emptyName: return editPick(bn, "Name is required.", "নাম প্রয়োজন।");
    case ProductActionErrorKind::productNotFound:
      return editPick(bn, "Product no longer exists locally.", "পণ্যটি আর এই ডিভাইসে নেই।");
    case ProductActionErrorKind::invalidBarcode: break;
  }
  shown = false;
  return QString();
}

QLineEdit *editLine(QWidget *owner, const char *key) {
  auto *edit = new QLineEdit(owner);
  edit->setObjectName(QString::fromLatin1(key));
  return edit;
}

QLabel *editStateText(const QString &text, ColorToken tone, const char *key, QWidget *parent) {
  QLabel *label = plainTextLabel(text, kitTextTheme().bodyLarge, tone, parent);
  label->setObjectName(QString::fromLatin1(key));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace product_edit_screen_detail

using namespace product_edit_screen_detail;

// The fields are made here, before any product is known, because both loads write into them and
// they have to outlive the cards. The order further down matters as well: the stack and the
// website slot must exist before showProductValue() runs, since that call may build the whole form
// at once when the product is already there.
ProductEditScreen::ProductEditScreen(ProviderContainer &container, Router *router, QString productId, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), productId_(std::move(productId)) {
  setObjectName(QStringLiteral("product-edit-screen"));
  name_ = editLine(this, "product-edit-name");
  generic_ = editLine(this, "product-edit-generic");
  manufacturer_ = editLine(this, "product-edit-manufacturer");
  brand_ = editLine(this, "product-edit-brand");
  strength_ = editLine(this, "product-edit-strength");
  form_ = editLine(this, "product-edit-form");
  compareAt_ = editLine(this, "product-edit-compare-at-price");
  reorder_ = editLine(this, "product-edit-reorder-level");
  storage_ = editLine(this, "product-edit-storage-location");
  barcode_ = editLine(this, "product-edit-barcode");
  pin_ = editLine(this, "product-edit-pin");
  mrpCorrection_ = editLine(this, "product-edit-mrp-correct");
  packText_ = editLine(this, "product-edit-pack");
  price_ = editLine(this, "product-edit-price");
  warranty_ = editLine(this, "product-edit-warranty-days");
  pricePerUom_ = editLine(this, "product-edit-sold-by-price");
  // A child widget that sits in no layout would be painted in the corner of the screen. The fields
  // stay hidden until buildForm() has placed them and shows them again.
  for (QLineEdit *edit : {name_, generic_, manufacturer_, brand_, strength_, form_, compareAt_, reorder_, storage_, barcode_,
                          pin_, mrpCorrection_, packText_, price_, warranty_, pricePerUom_}) {
    edit->hide();
  }
  guard_ = new UnsavedChangesGuard(this);

  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QToolButton *back = nullptr;
  // Whether there is a way back is asked once, when the screen is made. The button goes through
  // requestBack() and not straight to the router, so unsaved input is asked about first.
  if (router_ && router_->canPop()) {
    back = new QToolButton(this);
    back->setObjectName(QStringLiteral("product-edit-back"));
    back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
    back->setAutoRaise(true);
    back->setToolTip(editPick(bn, "Back", "পেছনে"));
    connect(back, &QToolButton::clicked, this, [this] { requestBack(); });
  }
  auto *header = new BusinessPageHeader(editPick(bn, "Edit product", "পণ্য সম্পাদনা"), QString(), {}, back, this);
  outer->addWidget(header);
  auto *holder = new QWidget(this);
  stack_ = new QStackedLayout(holder);
  outer->addWidget(holder, 1);

  // The website section is made once and waits hidden in its own host. buildForm() moves the host
  // into the form, and a rebuild takes it out again, so text being written there survives a change
  // of language.
  auto *slotHost = new QWidget(this);
  slotHost->setObjectName(QStringLiteral("product-edit-website-slot"));
  websiteSlot_ = new QVBoxLayout(slotHost);
  websiteSlot_->setContentsMargins(0, 0, 0, 0);
  websiteSlot_->setSpacing(16);
  websiteSlot_->addWidget(new ProductWebsitePageSection(container_, productId_, bn, slotHost));
  slotHost->hide();

  // Watching goes on after the form is filled, but showProductValue() then returns without doing
  // anything, so a sync in the background cannot overwrite what is being typed.
  watch(this, container_, productDetailProvider(productId_), [this](const auto &) { showProductValue(); });
  watch(this, container_, inventoryFacetsProvider, [this](const AsyncValue<InventoryFacets> &facets) {
    // Without facets the list is none rather than empty, which lets the category picker tell "not
    // known" from "no categories yet".
    learnedCategories_ = facets.hasValue() ? std::optional<QStringList>(facets.value().deviceCategories) : std::nullopt;
    if (hydrated_) refresh();
  });
  // Shows the current state straight away: the loading spinner, an error, the not found text, or
  // the form itself.
  showProductValue();
  // Runs beside the product detail, and either of the two may finish first. The flags it sets,
  // such as reorderLoaded_ and recallLoaded_, are what makes both orders end in the same form.
  fireAndForget(loadOnlineFields(), QStringLiteral("product_edit.online_fields"));
  // A language switched while the form is open: its cards are made again in it around the same fields, so
  // what was typed, the choices made and the place scrolled to stay, and nothing is asked of the server again.
  watchLocale(this, [this, header, back] {
    const bool now = bengali();
    header->titleLabel()->setText(editPick(now, "Edit product", "পণ্য সম্পাদনা"));
    if (back) back->setToolTip(editPick(now, "Back", "পেছনে"));
    if (hydrated_) {
      rebuildForm();
    } else {
      showProductValue();
    }
  });
}

void ProductEditScreen::rebuildForm() {
  // A control the cards make anew (a chip, a switch) hands the focus to its twin of the same name.
  rebuildKeepingFocus(this, [this] { rebuildFormKeepingPlace(); });
}

void ProductEditScreen::rebuildFormKeepingPlace() {
  // The scroll position has to be read before the old page is taken apart, as the new page starts
  // with a scroll area of its own.
  const int place = scrollPlaceOf(formPage_->findChild<QScrollArea *>(QStringLiteral("premium-form-scroll")));
  // The fields, the photos, the Facebook switch and the website page outlive the cards that place them.
  QList<QWidget *> keep{websiteSlot_->parentWidget(), gallery_, channel_};
  for (QLineEdit *edit : {name_, generic_, manufacturer_, brand_, strength_, form_, compareAt_, reorder_, storage_, barcode_,
                          pin_, mrpCorrection_, packText_, price_, warranty_, pricePerUom_}) {
    keep.append(edit);
  }
  // Moving the widgets back to the screen takes them out of the old page, which would otherwise
  // delete them with itself. They are hidden first so that they do not flash over the screen
  // between the two pages.
  for (QWidget *widget : keep) {
    widget->hide();
    widget->setParent(this);
  }
  stack_->removeWidget(formPage_);
  formPage_->hide();
  // The page is deleted once control returns to the event loop, so anything still running in one
  // of its widgets can finish. buildForm() replaces the card pointers before refresh() uses them.
  formPage_->deleteLater();
  buildForm();
  refresh();
  // Restored last, when the new cards have been given their values: which parts are shown decides
  // how tall the page is and so how far it can be scrolled.
  restoreScrollPlace(formPage_->findChild<QScrollArea *>(QStringLiteral("premium-form-scroll")), place);
}

bool ProductEditScreen::bengali() const { return isBengaliContext(this); }

// --- Loading ---

QCoro::Task<void> ProductEditScreen::loadOnlineFields() {
  // The screen can be closed while the answer is on its way. The guarded pointer turns null in
  // that case, and no member may be touched after the co_await before it has been checked.
  QPointer<ProductEditScreen> self(this);
  const std::optional<Json> answer = co_await fetchProductOnlineDetail(container_, productId_);
  if (!self) co_return;
  // Without an answer the other loaded flags stay false. The reorder level, warranty and device
  // category then remain hidden, and buildSparseFields() sends none of them, so a value that could
  // not be read is not overwritten.
  if (!answer) {
    onlineFieldsSettled_ = true;
    co_return;
  }
  const Json &data = *answer;
  // The inputs for these values are not shown before their flags are set, so filling them here
  // replaces nothing the user typed. loaded_ is set before the field, because setText() triggers
  // refresh() in a filled form, and that compares the two: with 5 in both, nothing counts as
  // changed.
  if (const std::optional<qint64> reorder = editJsonInteger(findField(data, "reorder_level"))) {
    loaded_.reorderLevel = *reorder;
    reorder_->setText(QString::number(*reorder));
    reorderLoaded_ = true;
  }
  // Whichever load ends first, the server's flag is the one that stays: here it replaces the flag
  // that hydrate() took from the device, and once recallLoaded_ is set, hydrate() leaves it alone.
  if (!recallLoaded_) {
    const Json *recall = findField(data, "recall_flag");
    loaded_.recalled = recall && recall->is_boolean() && recall->get<bool>();
    // A switch the user already turned keeps its position: a compliance edit is never undone unseen.
    if (!recallTouched_) recalled_ = loaded_.recalled;
    recallLoaded_ = true;
  }
  loaded_.warrantyDays = editJsonInteger(findField(data, "warranty_days"));
  // No warranty and 0 days both show as an empty field. warrantyDaysCurrent() reads an empty field
  // as 0 and the comparison reads a missing value as 0, so neither looks like an edit.
  warranty_->setText(loaded_.warrantyDays && *loaded_.warrantyDays >= 1 ? QString::number(*loaded_.warrantyDays) : QString());
  warrantyLoaded_ = true;
  const Json *category = findField(data, "device_category");
  const QString categoryText = category && category->is_string() ? trimText(QString::fromStdString(category->get<std::string>())) : QString();
  // A blank category is kept as none, which buildSparseFields() compares as an empty string. The
  // value held for the form is trimmed too, so stray spaces from the server do not make the form
  // unsaved.
  loaded_.deviceCategory = categoryText.isEmpty() ? std::nullopt : std::optional<QString>(categoryText);
  deviceCategory_ = categoryText;
  deviceCategoryLoaded_ = true;
  onlineFieldsSettled_ = true;
  if (hydrated_) refresh();
}

// Leads to the form as soon as there is a product, and until then shows one page for loading,
// failure or absence. It can run many times before that, and a product that turns up after
// "Product not found." still opens the form.
void ProductEditScreen::showProductValue() {
  const AsyncValue<std::optional<ProductWithBatches>> value = container_.read(productDetailProvider(productId_));
  if (hydrated_) return;  // later data never re-seeds the form
  const bool bn = bengali();
  if (value.hasValue() && value.value()) {
    hydrate(*value.value());
    return;
  }
  QWidget *page = new QWidget(this);
  auto *box = new QVBoxLayout(page);
  if (value.hasError()) {
    QString message;
    // A stored exception can be read only by throwing it again. One that does not derive from
    // std::exception has no text to offer and shows as "?".
    try {
      std::rethrow_exception(value.error());
    } catch (const std::exception &error) {
      message = QString::fromUtf8(error.what());
    } catch (...) {
      message = QStringLiteral("?");
    }
    box->addWidget(editStateText(editPick(bn, "Failed to load: ", "লোড করা যায়নি: ") + message, ColorToken::danger,
                                 "product-edit-load-error", page),
                   1, Qt::AlignCenter);
  } else if (value.hasValue()) {
    box->addWidget(editStateText(editPick(bn, "Product not found.", "পণ্য পাওয়া যায়নি।"), ColorToken::fgMuted,
                                 "product-edit-not-found", page),
                   1, Qt::AlignCenter);
  } else {
    auto *spinner = new ButtonSpinner(28, ColorToken::accent, page);
    spinner->setObjectName(QStringLiteral("product-edit-loading"));
    box->addWidget(spinner, 1, Qt::AlignCenter);
  }
  // Each call makes a new state page, so the one before it is dropped here; the last one is
  // dropped by buildForm().
  if (statePage_) statePage_->deleteLater();
  statePage_ = page;
  stack_->addWidget(page);
  stack_->setCurrentWidget(page);
}

// Runs once, filling each control and its opening value in loaded_ from the stored product. A new
// editable value needs both, plus a comparison in buildSparseFields(), or it will never be seen as
// changed. The field signals are connected after the filling, so no refresh runs on a half filled
// form.
void ProductEditScreen::hydrate(const ProductWithBatches &stored) {
  const Product &p = stored.product;
  const auto setText = [](QLineEdit *edit, const std::optional<QString> &value) { edit->setText(value.value_or(QString())); };
  name_->setText(p.name);
  setText(generic_, p.genericName);
  setText(manufacturer_, p.manufacturer);
  setText(brand_, p.brand);
  setText(strength_, p.strength);
  setText(form_, p.form);
  loaded_.name = p.name;
  loaded_.genericName = p.genericName.value_or(QString());
  loaded_.manufacturer = p.manufacturer.value_or(QString());
  loaded_.brand = p.brand.value_or(QString());
  loaded_.strength = p.strength.value_or(QString());
  loaded_.form = p.form.value_or(QString());

  // The stored prices are for a whole pack while the price field is for one piece, so the pack has
  // to be known first. seedPricePerPiece() also reads loaded_.sellingMinor, which is why it comes
  // after it.
  edit_ = PackPriceEdit::hydrated(StoredPack(p.packSize, p.uomHierarchyJson));
  packText_->setText(edit_.stored().packText);
  loaded_.sellingMinor = p.sellingPriceMinor.minor();
  loaded_.mrpMinor = p.mrpMinor.minor();
  seedPricePerPiece(edit_.stored().factor);

  loaded_.compareAtMinor = p.compareAtPriceMinor ? std::optional<qint64>(p.compareAtPriceMinor->minor()) : std::nullopt;
  compareAt_->setText(loaded_.compareAtMinor ? paisaAsTakaText(*loaded_.compareAtMinor) : QString());

  // An empty mode means the same as "each". It is replaced in loaded_ as well, so the difference
  // alone does not count as an edit.
  loaded_.soldBy = p.soldBy.isEmpty() ? QStringLiteral("each") : p.soldBy;
  soldBy_ = loaded_.soldBy;
  loaded_.pricePerUomMinor = p.pricePerUomMinor;
  pricePerUom_->setText(p.pricePerUomMinor && *p.pricePerUomMinor >= 1 ? paisaAsTakaText(*p.pricePerUomMinor) : QString());
  loaded_.weightUom = p.weightUom;
  weightUnit_ = p.weightUom ? *p.weightUom : (soldBy_ == QLatin1String("volume") ? QStringLiteral("L") : QStringLiteral("kg"));

  setText(storage_, p.storageLocation);
  setText(barcode_, p.barcode);
  loaded_.storageLocation = p.storageLocation.value_or(QString());
  loaded_.barcode = p.barcode.value_or(QString());

  loaded_.ncdClass = ncdClass_ = p.ncdClass;
  loaded_.antibiotic = antibiotic_ = p.isAntibiotic;
  loaded_.rxRequired = rxRequired_ = p.rxRequired;
  loaded_.listed = listed_ = p.listed;
  loaded_.looseSale = looseSale_ = p.allowLooseSale;
  // A status other than these three is taken as active in both the opening value and the current
  // one. The form can then show it without reporting an unsaved change.
  const bool knownStatus = p.status == QLatin1String("active") || p.status == QLatin1String("draft") ||
                           p.status == QLatin1String("archived");
  loaded_.status = status_ = knownStatus ? p.status : QStringLiteral("active");

  if (!reorderLoaded_) {
    reorder_->clear();
    loaded_.reorderLevel = 0;
  }
  // The device's own recall flag: offline, a recalled product still shows as recalled.
  if (!recallLoaded_) loaded_.recalled = recalled_ = stored.isRecalled;
  loaded_.catalogSource = p.catalogSource;
  // Set before buildForm() and refresh(), because refresh() returns at once while it is false.
  hydrated_ = true;
  const auto changed = [this] { refresh(); };
  // packText_ is absent from this list on purpose of order: its text comes in through
  // onPackText(), which has to update the pack and perhaps the price before it refreshes.
  for (QLineEdit *edit : {name_, generic_, manufacturer_, brand_, strength_, form_, compareAt_, reorder_, storage_, barcode_,
                          pin_, mrpCorrection_, price_, warranty_, pricePerUom_}) {
    connect(edit, &QLineEdit::textChanged, this, changed);
  }
  // Made once per screen. Later rebuilds carry the same gallery and switch over into the new
  // cards, so their state is kept.
  gallery_ = new ProductImageGallery(container_, productId_, this);
  channel_ = new MetaChannelSwitch(container_, productId_, this);
  buildForm();
  refresh();
}

// --- Form ---

void ProductEditScreen::buildForm() {
  // Called for the first display and again after a change of language. It only arranges cards
  // around existing fields and wires up handlers; the values come from the refresh() that both
  // callers run right afterwards. The handlers share one pattern: store the choice, then refresh,
  // so the cards show what the screen holds.
  const bool bn = bengali();
  formPage_ = new QWidget(this);
  formPage_->setObjectName(QStringLiteral("product-edit-form"));
  auto *content = new QWidget(formPage_);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  basic_ = new BasicInfoSection(bn, {name_, generic_, manufacturer_, brand_, strength_, form_}, content);
  column->addWidget(basic_);

  ClassificationHandlers classification;
  classification.onDeviceCategory = [this](const QString &text) {
    deviceCategory_ = text;
    refresh();
  };
  classification.onScan = [this] { fireAndForget(scanBarcodeIntoField(), QStringLiteral("product_edit.scan")); };
  classification.picker = [](QWidget *context, QString current, std::optional<QStringList> learned) {
    return showDeviceCategoryPicker(context, std::move(current), std::move(learned));
  };
  classification_ = new ClassificationSection(bn, storage_, barcode_, std::move(classification), content);
  column->addWidget(classification_);

  PricingHandlers pricing;
  pricing.onPackText = [this](const QString &text) { onPackText(text); };
  // No refresh() is needed here, since a changed price text triggers it through the field's own
  // signal.
  pricing.onUseReference = [this](qint64 perPiece) { price_->setText(paisaAsTakaText(perPiece)); };
  pricing_ = new PricingSection(bn, {packText_, price_, mrpCorrection_, compareAt_}, std::move(pricing), content);
  column->addWidget(pricing_);

  InventoryHandlers inventory;
  inventory.onSoldBy = [this](const QString &mode) {
    soldBy_ = mode;
    // A unit that does not fit the new mode is replaced, one that fits is kept: going from weight
    // in kg to volume gives L, while ml stays ml. Switching to "each" leaves the unit alone, so
    // going back to weight finds the earlier one.
    if (mode == QLatin1String("volume") && weightUnit_ != QLatin1String("L") && weightUnit_ != QLatin1String("ml")) {
      weightUnit_ = QStringLiteral("L");
    } else if (mode == QLatin1String("weight") && weightUnit_ != QLatin1String("kg") && weightUnit_ != QLatin1String("g")) {
      weightUnit_ = QStringLiteral("kg");
    }
    refresh();
  };
  inventory.onWeightUnit = [this](const QString &unit) {
    weightUnit_ = unit;
    refresh();
  };
  inventory.onLooseSale = [this](std::optional<bool> value) {
    looseSale_ = value;
    refresh();
  };
  inventory_ = new InventorySection(bn, {reorder_, warranty_, pricePerUom_}, std::move(inventory), content);
  column->addWidget(inventory_);

  ComplianceHandlers compliance;
  compliance.onNcdClass = [this](std::optional<NcdClass> value) {
    ncdClass_ = value;
    refresh();
  };
  compliance.onAntibiotic = [this](bool on) {
    antibiotic_ = on;
    refresh();
  };
  compliance.onRxRequired = [this](bool on) {
    rxRequired_ = on;
    refresh();
  };
  // recallTouched_ records that the user has decided, so an online answer that comes later changes
  // the opening value but not the switch. When the switch returns to its opening position and no
  // other compliance value differs, the PIN is cleared, as there is nothing left for it to
  // confirm.
  compliance.onRecalled = [this](bool on) {
    recalled_ = on;
    recallTouched_ = true;
    if (!hydrated_ || !complianceChanged()) pin_->clear();
    refresh();
  };
  compliance_ = new ComplianceSection(bn, pin_, std::move(compliance), content);
  column->addWidget(compliance_);

  StatusHandlers status;
  status.onStatus = [this](const QString &value) {
    status_ = value;
    refresh();
  };
  status.onListed = [this](bool on) {
    listed_ = on;
    refresh();
  };
  statusSection_ = new StatusChannelsSection(channel_, bn, std::move(status), content);
  column->addWidget(statusSection_);
  media_ = new MediaSection(gallery_, bn, content);
  column->addWidget(media_);
  QWidget *slotHost = websiteSlot_->parentWidget();
  // Changing the parent hides a widget, so the host has to be shown again explicitly, both the
  // first time and after each rebuild.
  slotHost->setParent(content);
  slotHost->show();
  column->addWidget(slotHost);

  errorBox_ = new ProductAddInlineError(QString(), content);
  errorBox_->setObjectName(QStringLiteral("product-edit-inline-error"));
  column->addWidget(errorBox_);
  column->addStretch(1);

  // The bar starts without a label or an action and gets both from refresh().
  saveBar_ = new AppSaveBar({}, formPage_);
  auto *body = new PremiumFormBody(content, saveBar_, formPage_);
  auto *pageLayout = new QVBoxLayout(formPage_);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->addWidget(body);
  // Reverses the explicit hide() from the constructor or from a rebuild. A widget hidden that way
  // does not come back just because its parent is shown.
  for (QLineEdit *edit : {name_, generic_, manufacturer_, brand_, strength_, form_, compareAt_, reorder_, storage_, barcode_,
                          pin_, mrpCorrection_, packText_, price_, warranty_, pricePerUom_}) {
    edit->show();
  }
  stack_->addWidget(formPage_);
  stack_->setCurrentWidget(formPage_);
  if (statePage_) {
    statePage_->deleteLater();
    statePage_ = nullptr;
  }
}

void ProductEditScreen::refresh() {
  // The second test stops recursion. Passing values to a card may change a field, whose signal
  // calls refresh() again while this run is still under way.
  if (!hydrated_ || refreshing_) return;
  refreshing_ = true;
  const bool bn = bengali();
  const bool notPharmacy = container_.read(isNonViraroziProvider);
  const bool gadget = container_.read(isGadgetProvider);
  const bool supershop = container_.read(isSupershopProvider);
  basic_->setNotPharmacy(notPharmacy);

  ClassificationProps classification;
  // Two conditions have to hold: the shop is of the gadget kind, and the stored category has
  // arrived. Showing the input earlier would present an empty category as if it were the stored
  // one.
  classification.showDeviceCategory = gadget && deviceCategoryLoaded_;
  classification.deviceCategory = deviceCategory_;
  classification.learnedCategories = learnedCategories_;
  classification_->setProps(std::move(classification));

  const qint64 factor = edit_.factor();
  PricingProps pricing;
  pricing.packEntry = edit_.entry();
  pricing.factor = factor;
  pricing.packApplies = packApplies();
  pricing.formText = form_->text();
  // The stored MRP is for the pack and is shown per piece, with the remainder cut off: 1005 for a
  // pack of 10 shows as 100. Raising the factor to at least 1 prevents a division by zero.
  if (loaded_.mrpMinor >= 1) pricing.mrpPerPieceMinor = loaded_.mrpMinor / std::max<qint64>(factor, 1);
  pricing.framing = notPharmacy ? PackPriceFraming::plain : PackPriceFraming::mrp;
  if (const std::optional<qint64> perPiece = edit_.rederivedPerPiece(loaded_.sellingMinor)) {
    const QString money = Money(*perPiece).format({bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD"), true, true});
    const QString unit = priceUnitWord(bn, factor);
    pricing.note = bn ? QStringLiteral("প্রতি %1 এখন %2 — প্যাকের দাম একই থাকছে").arg(unit, money)
                      : QStringLiteral("Now %1 per %2 — the pack price is unchanged").arg(money, unit);
  }
  // A correction is offered just where an MRP is stored. For a product without one, mrpGapFill()
  // takes the selling price into account instead.
  if (loaded_.mrpMinor >= 1) {
    PackMrpCorrection correction;
    correction.open = mrpCorrectionOpen_;
    correction.unitWord = priceUnitWord(bn, factor);
    correction.onOpen = [this] {
      // The flag is set before the text, because setText() may refresh at once and should already
      // find the correction open. The refresh() after it covers the case where the text was the
      // same and no signal was sent.
      mrpCorrectionOpen_ = true;
      mrpCorrection_->setText(paisaAsTakaText(std::max<qint64>(loaded_.mrpMinor, 0) / std::max<qint64>(edit_.factor(), 1)));
      refresh();
    };
    pricing.correction = correction;
  }
  pricing_->setProps(std::move(pricing));

  InventoryProps inventory;
  inventory.showReorder = reorderLoaded_;
  inventory.showWarranty = gadget && warrantyLoaded_;
  inventory.showSoldBy = supershop;
  inventory.soldBy = soldBy_;
  inventory.weightUnit = weightUnit_;
  inventory.soldByIncomplete = soldByIncomplete();
  inventory.showLooseSale = !gadget;
  inventory.looseSale = looseSale_;
  inventory_->setProps(inventory);

  ComplianceProps compliance;
  compliance.showNcd = !notPharmacy;
  compliance.ncdClass = ncdClass_;
  compliance.antibiotic = antibiotic_;
  compliance.rxRequired = rxRequired_;
  compliance.recalled = recalled_;
  compliance.pinNeeded = pinNeeded();
  compliance_->setProps(compliance);
  statusSection_->setValues(status_, listed_);

  const std::optional<QString> validation = validationError();
  // The error of the last save goes before a validation message. It stays until submit() clears it
  // at the next attempt.
  errorBox_->setMessage(actionError_ ? *actionError_ : validation.value_or(QString()));
  errorBox_->setVisible(actionError_ || validation);
  const bool dirty = isDirty();
  guard_->setDirty(dirty);
  AppSaveBarProps bar;
  bar.label = editPick(bn, "Save", "সংরক্ষণ");
  bar.buttonKey = QStringLiteral("product-edit-save");
  // Without this handler the bar has nothing to run, which is the case while a rule is broken or a
  // save is under way. submit() tests both again for itself.
  if (!validation && !saving_) bar.onPressed = [this] { fireAndForget(submit(), QStringLiteral("product_edit.submit")); };
  bar.busy = saving_;
  bar.dirty = dirty;
  bar.dirtyHint = editPick(bn, "You have unsaved changes.", "আপনার সংরক্ষণ না করা পরিবর্তন আছে।");
  saveBar_->setProps(std::move(bar));
  refreshing_ = false;
}

// --- Pack and price ---

void ProductEditScreen::seedPricePerPiece(qint64 factor) {
  // Division cuts off the remainder: a pack at 1255 with 10 pieces is seeded at 125, which would
  // make 1250 if multiplied back. The seed is remembered so that an untouched price can be
  // recognised and the stored 1255 kept. It is set before the text, since the text's signal leads
  // to priceEdited().
  seedPerPiece_ = std::max<qint64>(loaded_.sellingMinor, 0) / std::max<qint64>(factor, 1);
  price_->setText(paisaAsTakaText(seedPerPiece_));
}

// Compares amounts, not characters, so writing the same amount differently is no edit. A text that
// cannot be read as an amount differs from the seed and counts as edited.
bool ProductEditScreen::priceEdited() const { return parseEditPaisa(price_->text()) != std::optional<qint64>(seedPerPiece_); }

PackPriceEdit ProductEditScreen::editForSending() const { return edit_.withPriceTouched(priceEdited()); }

std::optional<qint64> ProductEditScreen::sellingPerPack() const {
  const std::optional<qint64> perPiece = parseEditPaisa(price_->text());
  if (!perPiece) return std::nullopt;
  return edit_.storedPackPrice(*perPiece);
}

// Based on the stored pack rather than the typed one, so that typing in the pack field cannot
// change whether that field applies. A stored size of 1 with a factor of 10 counts as 10.
qint64 ProductEditScreen::rowUnitsPerPack() const { return std::max<qint64>(edit_.stored().packSize, edit_.stored().factor); }

bool ProductEditScreen::packApplies() const {
  // The value is limited to a million before it is narrowed, because a larger qint64 might not fit
  // into an int.
  return container_.read(packSizingForRowProvider(int(std::min<qint64>(rowUnitsPerPack(), 1'000'000))));
}

bool ProductEditScreen::hierarchyWritable() const {
  // All three conditions guard the pack hierarchy; buildSparseFields() passes the result on when
  // it asks the pack edit what to send.
  return packApplies() && !container_.read(isNonViraroziProvider) &&
         loaded_.catalogSource != std::optional<QString>(QStringLiteral("supershop"));
}

// Returns the corrected MRP for the whole pack, or none when there is nothing to confirm:
// correction closed, text unreadable or zero, or the same pack price as stored. Opening the
// correction and leaving a price that leads back to the stored value is therefore no change.
std::optional<qint64> ProductEditScreen::mrpCorrection() const {
  if (!mrpCorrectionOpen_) return std::nullopt;
  const std::optional<qint64> perPiece = parseEditPaisa(mrpCorrection_->text());
  if (!perPiece || *perPiece <= 0) return std::nullopt;
  const qint64 pack = edit_.storedPackPrice(*perPiece);
  if (pack <= 0 || pack == loaded_.mrpMinor) return std::nullopt;
  return pack;
}

std::optional<qint64> ProductEditScreen::mrpGapFill() const {
  // Applies to a product without a stored MRP: a newly typed selling price is then confirmed as
  // its MRP too. An untouched price, or one that comes to the stored pack price, does not count.
  if (!hydrated_ || loaded_.mrpMinor >= 1 || !priceEdited()) return std::nullopt;
  const std::optional<qint64> pack = sellingPerPack();
  if (!pack || *pack <= 0 || *pack == loaded_.sellingMinor) return std::nullopt;
  return pack;
}

std::optional<qint64> ProductEditScreen::mrpToConfirm() const {
  // An MRP typed by the user goes first; the one derived from the selling price is used if there
  // is none.
  if (const std::optional<qint64> correction = mrpCorrection()) return correction;
  return mrpGapFill();
}

QString ProductEditScreen::priceUnitWord(bool bn, qint64 factor) const {
  // Read from the field and not from loaded_, so the word for the piece follows the form while it
  // is being typed. An empty form is passed on as none.
  const QString form = form_->text();
  return uomWordLocalized(packPieceUomToken(form.isEmpty() ? std::nullopt : std::optional<QString>(form), factor,
                                            edit_.entry().spec().containerWord),
                          bn);
}

void ProductEditScreen::onPackText(const QString &text) {
  // Take a pack stored at 1000 with 10 pieces, seeded at 100. If the pack text changes to 20
  // pieces, an untouched price becomes 50, while a typed 110 stays 110.
  const bool edited = priceEdited();
  edit_ = edit_.withPackText(text);
  // An untouched price follows the pack (the pack price stays as stored); a typed one stays as typed.
  if (!edited) seedPricePerPiece(edit_.factor());
  refresh();
}

// --- Rules ---

bool ProductEditScreen::complianceChanged() const {
  // These three values are the ones that call for a manager PIN. The prescription flag is sent
  // like an ordinary field and is left out here.
  return recalled_ != loaded_.recalled || ncdClass_ != loaded_.ncdClass || antibiotic_ != loaded_.antibiotic;
}

bool ProductEditScreen::pinNeeded() const { return hydrated_ && complianceChanged(); }

bool ProductEditScreen::soldByIncomplete() const {
  // Other modes need no price per unit, so whatever is left in that field cannot block the save.
  if (soldBy_ != QLatin1String("weight") && soldBy_ != QLatin1String("volume")) return false;
  const std::optional<qint64> perUnit = parseEditPaisa(pricePerUom_->text());
  return !perUnit || *perUnit < 1;
}

bool ProductEditScreen::soldByChanged() const {
  // The mode is compared first. With "each" on both sides the unit and its price have no meaning,
  // and leftovers in them are not a change.
  if (soldBy_ != loaded_.soldBy) return true;
  if (soldBy_ == QLatin1String("each")) return false;
  if (parseEditPaisa(pricePerUom_->text()) != loaded_.pricePerUomMinor) return true;
  return std::optional<QString>(weightUnit_) != loaded_.weightUom;
}

qint64 ProductEditScreen::warrantyDaysCurrent() const { return editInteger(warranty_->text()).value_or(0); }

// Returns the first broken rule, so the order below is the order in which the user meets the
// messages. refresh() asks on each change to decide whether saving is possible, and submit() asks
// once more before it sends anything.
std::optional<QString> ProductEditScreen::validationError() const {
  const bool bn = bengali();
  if (trimText(name_->text()).isEmpty()) return editPick(bn, "Name is required.", "নাম প্রয়োজন।");
  // Tested before the parsed price is looked at, so an amount that is too large gets the message
  // about the cap and not the one about an invalid number.
  if (editPaisaOverCap(price_->text())) return capMessage(bn, false);
  const std::optional<qint64> pack = sellingPerPack();
  if (!pack) {
    return trimText(price_->text()).isEmpty() ? editPick(bn, "Price is required.", "দাম দিন।")
                                             : editPick(bn, "Price must be a non-negative number.", "দাম অঋণাত্মক সংখ্যা হতে হবে।");
  }
  // The cap holds for the pack price as well: a price per piece below it can still lead to a pack
  // above it.
  if (*pack > kEditMoneyCapMinor) return capMessage(bn, false);
  // An opened correction that is left empty is allowed and simply means no correction.
  if (mrpCorrectionOpen_ && !trimText(mrpCorrection_->text()).isEmpty()) {
    const std::optional<qint64> printed = parseEditPaisa(mrpCorrection_->text());
    if (!printed || *printed < 1) return editPick(bn, "Printed MRP must be a positive number.", "ছাপা MRP একটি ধনাত্মক সংখ্যা হতে হবে।");
    if (edit_.storedPackPrice(*printed) > kEditMoneyCapMinor) return capMessage(bn, false);
  }
  if (editPaisaOverCap(compareAt_->text())) return capMessage(bn, true);
  const std::optional<qint64> compareAt = parseEditPaisa(compareAt_->text());
  if (!trimText(compareAt_->text()).isEmpty() && !compareAt) {
    return editPick(bn, "Compare-at price must be a non-negative number.", "তুলনামূলক দাম অঋণাত্মক সংখ্যা হতে হবে।");
  }
  // The comparison is with the price of the whole pack, not of one piece. For a pack at 1000, a
  // compare-at of 999 is refused and 1000 is accepted; 0 stands for none and passes.
  if (compareAt && *compareAt > 0 && *compareAt < *pack) {
    return editPick(bn, "Compare-at must be at least the selling price.", "তুলনামূলক দাম বিক্রয়মূল্যের সমান বা বেশি হতে হবে।");
  }
  if (!trimText(reorder_->text()).isEmpty() && !editInteger(reorder_->text())) {
    return editPick(bn, "Reorder level must be an integer.", "রিঅর্ডার লেভেল একটি পূর্ণসংখ্যা হতে হবে।");
  }
  if (soldByIncomplete()) {
    return editPick(bn, "Weight/volume selling needs a positive per-unit price.", "ওজন/আয়তনে বিক্রির জন্য প্রতি এককের ধনাত্মক দাম দিন।");
  }
  const QString barcode = trimText(barcode_->text());
  if (!barcode.isEmpty() && !isValidBarcode(barcode)) {
    return editPick(bn, "Barcode must be 4–32 chars (digits, letters, hyphen).", "বারকোড ৪–৩২ অক্ষরের (সংখ্যা/অক্ষর/হাইফেন) হতে হবে।");
  }
  if (pinNeeded()) {
    const qsizetype pin = trimText(pin_->text()).size();
    if (pin < 4 || pin > 6) {
      return editPick(bn, "Manager PIN must be 4–6 digits to change compliance fields.",
                      "নিয়ম-সংক্রান্ত ঘর বদলাতে ম্যানেজার পিন ৪–৬ সংখ্যার হতে হবে।");
    }
    // hashPin() needs the user's id and throws without it, so a missing sign-in is caught here,
    // where it can be shown as a message.
    const std::optional<AuthUser> user = container_.read(currentUserProvider);
    if (!user || user->id.isEmpty()) return editPick(bn, "Sign in required to perform this action.", "এই কাজের জন্য সাইন ইন করুন।");
  }
  return std::nullopt;
}

// Collects just the values that differ from loaded_, so a save leaves everything else alone on the
// product. isDirty() uses the same method with false, which keeps the unsaved state and the sent
// data in agreement. Without hashing it can also run on each keystroke, even when nobody is signed
// in.
ProductFields ProductEditScreen::buildSparseFields(bool hashPinFlag) const {
  ProductFields fields;
  if (!hydrated_) return fields;
  const QString name = trimText(name_->text());
  // The name is compared and sent trimmed, so a space at its end is no change. The fields below it
  // are compared and sent exactly as typed.
  if (name != trimText(loaded_.name)) fields.name = name;
  const auto typed = [](QLineEdit *edit, const QString &loaded, std::optional<QString> &out) {
    if (edit->text() != loaded) out = edit->text();
  };
  typed(generic_, loaded_.genericName, fields.genericName);
  typed(manufacturer_, loaded_.manufacturer, fields.manufacturer);
  typed(brand_, loaded_.brand, fields.brand);
  typed(strength_, loaded_.strength, fields.strength);
  typed(form_, loaded_.form, fields.form);

  const PackPriceEdit sending = editForSending();
  fields.packSize = sending.packSizeToSend(packApplies());
  fields.sellingPriceMinor = sending.sellingPriceToSend(parseEditPaisa(price_->text()), loaded_.sellingMinor);
  const std::optional<qint64> compareAt = parseEditPaisa(compareAt_->text());
  // Empty, unreadable and 0 all become 0 here. Clearing a stored compare-at of 1500 therefore
  // sends 0, while a product that had none sends nothing.
  const qint64 compareNow = compareAt && *compareAt >= 1 ? *compareAt : 0;
  if (compareNow != loaded_.compareAtMinor.value_or(0)) fields.compareAtPriceMinor = compareNow;
  // An emptied field gives no number and is not sent; the stored level stays as it is.
  if (const std::optional<qint64> reorder = editInteger(reorder_->text()); reorder && *reorder != loaded_.reorderLevel) {
    fields.reorderLevel = *reorder;
  }
  if (warrantyLoaded_ && warrantyDaysCurrent() != loaded_.warrantyDays.value_or(0)) {
    fields.warrantyDays = warrantyDaysCurrent();
    // The extra flag marks the value as meant to be sent. The same pattern serves the NCD class
    // and loose sale below, whose new value may itself be none and would otherwise look like "not
    // changed".
    fields.warrantyDaysSet = true;
  }
  if (soldByChanged()) {
    fields.soldBy = soldBy_;
    // For "each" the mode goes alone, without the unit and price that may be left over from an
    // earlier choice.
    if (soldBy_ != QLatin1String("each")) {
      fields.pricePerUomMinor = parseEditPaisa(pricePerUom_->text());
      fields.weightUom = weightUnit_;
    }
  }
  if (trimText(storage_->text()) != trimText(loaded_.storageLocation)) fields.storageLocation = trimText(storage_->text());
  if (trimText(barcode_->text()) != trimText(loaded_.barcode)) fields.barcode = trimText(barcode_->text());
  // Before the online answer is in, the category held here is empty and tells nothing about the
  // stored one, so it must not be compared.
  if (deviceCategoryLoaded_ && trimText(deviceCategory_) != loaded_.deviceCategory.value_or(QString())) {
    fields.deviceCategory = trimText(deviceCategory_);
  }
  if (ncdClass_ != loaded_.ncdClass) {
    fields.ncdClass = ncdClass_;
    fields.ncdClassSet = true;
  }
  if (antibiotic_ != loaded_.antibiotic) fields.isAntibiotic = antibiotic_;
  if (rxRequired_ != loaded_.rxRequired) fields.rxRequired = rxRequired_;
  if (recalled_ != loaded_.recalled) fields.recallFlag = recalled_;
  if (status_ != loaded_.status) fields.status = status_;
  if (listed_ != loaded_.listed) fields.listed = listed_;
  if (looseSale_ != loaded_.looseSale) {
    fields.allowLooseSale = looseSale_;
    fields.allowLooseSaleSet = true;
  }
  const HierarchyChange hierarchy = sending.hierarchyToSend(hierarchyWritable());
  if (hierarchy.changed) {
    fields.uomHierarchyJson = hierarchy.json;
    fields.uomHierarchySet = true;
  }
  const QString pin = trimText(pin_->text());
  // The PIN goes along only with a compliance change. One left in the field after such a change
  // was taken back is not sent.
  if (hashPinFlag && complianceChanged() && !pin.isEmpty()) fields.managerPinHash = hashPin(pin);
  return fields;
}

bool ProductEditScreen::isDirty() const {
  if (!hydrated_) return false;
  // The MRP is asked about separately because it is saved by a call of its own and does not appear
  // in the sparse fields.
  if (mrpToConfirm()) return true;
  return !buildSparseFields(false).isEmpty();
}

QString ProductEditScreen::hashPin(const QString &pin) const {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // Validation refuses a missing user before a save can get here.
  if (!user || user->id.isEmpty()) throw StateError("manager PIN hashed without a signed-in user");
  return pinAttestationHash(user->id, pin);
}

// --- Actions ---

QCoro::Task<void> ProductEditScreen::submit() {
  // Guards against a second press during a save and against input that became invalid since the
  // button was last updated.
  if (saving_ || validationError()) co_return;
  QPointer<ProductEditScreen> self(this);
  saving_ = true;
  actionError_.reset();
  // Shows the busy bar and removes the error of the previous attempt before the work starts.
  refresh();
  const std::shared_ptr<ProductActionsController> actions = container_.read(productActionsControllerProvider);
  const bool bn = bengali();
  // Ends the busy state on either failure below and keeps the form open with its input, so the
  // user can correct it and save again. For an error without a text, no message is set.
  const auto fail = [&](const ProductActionError &error) {
    saving_ = false;
    bool shown = false;
    const QString text = actionErrorText(error.kind(), bn, shown);
    if (shown) actionError_ = text;
    refresh();
  };
  // The MRP goes first, through its own call. An error there ends the save before any other field
  // is sent. The screen is checked after each call, because it may have been destroyed in the
  // meantime.
  if (const std::optional<qint64> mrp = mrpToConfirm()) {
    const ProductActionResult confirmed = actions->confirmPackMrp(productId_, *mrp);
    if (!self) co_return;
    if (confirmed.isErr()) {
      fail(confirmed.error());
      co_return;
    }
  }
  const ProductFields fields = buildSparseFields(true);
  // If the MRP was the only change there is nothing left to update, and the save counts as
  // successful without a second call.
  const ProductActionResult result = fields.isEmpty() ? ProductActionResult(Ok()) : actions->update(productId_, fields);
  if (!self) co_return;
  if (result.isErr()) {
    fail(result.error());
    co_return;
  }
  saving_ = false;
  // Has to come before the guard is cleared below: it sets the guard from isDirty(), which still
  // compares with the values the form was opened with and would mark the page unsaved again.
  refresh();
  // Saved: leaving now asks nothing, though the form keeps what it was opened with.
  guard_->setDirty(false);
  showAppSnackBarOn(this, editPick(bn, "Product updated", "পণ্য হালনাগাদ হয়েছে"));
  // Through the leave check: an unsaved website page below still asks before it is dropped.
  requestBack();
}

void ProductEditScreen::requestBack() {
  if (!router_) return;
  // The question covers the whole page, not this form's guard alone, so the website section inside
  // it has a say too.
  if (!UnsavedChangesGuard::pageHasUnsavedChanges(this)) {
    if (router_->canPop()) router_->pop();
    return;
  }
  // The answer to the question may come after the screen or the router has gone. Both are checked
  // then, and canPop() is asked again because the history may have changed meanwhile.
  QPointer<Router> target(router_);
  QPointer<ProductEditScreen> self(this);
  confirmDiscard(this, [target, self](bool discard) {
    if (discard && self && target && target->canPop()) target->pop();
  });
}

QCoro::Task<void> ProductEditScreen::scanBarcodeIntoField() {
  const std::shared_ptr<PosHardware> hardware = container_.read(posHardwareProvider);
  // Without scanner hardware the request ends quietly and the field keeps its text.
  if (!hardware) co_return;
  QPointer<ProductEditScreen> self(this);
  const std::optional<QString> code = co_await hardware->scanOnce(this);
  // A scan that was given up or that read nothing leaves the barcode as it was.
  if (!self || !code || trimText(*code).isEmpty()) co_return;
  // A code that cannot be normalised is still entered, trimmed, so the user sees what was read and
  // validationError() can judge it. Setting the text also triggers the refresh.
  barcode_->setText(normalizeBarcode(*code).value_or(trimText(*code)));
}

}  // namespace tavro
