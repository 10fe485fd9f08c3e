// Which section and field of the add-product form shows when, with its label and enabling.
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_form.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_catalog_pick_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_mode_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_pick_views_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_validation.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/device_category_picker.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/pack_price_fields_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/product_add_sections_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/product_form_controls_p.h"
#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/state/inventory_facets.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/section_card.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Puts the children side by side at equal widths. They are aligned at the top, so their upper
// edges stay level when one is taller than the other.
QWidget *row(const QList<QWidget *> &children, QWidget *parent) {
  auto *box = new QWidget(parent);
  auto *layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  for (QWidget *child : children) layout->addWidget(child, 1, Qt::AlignTop);
  return box;
}

// A titled section whose fields stretch to its width, 12 apart.
SectionCard *formCard(const QList<QWidget *> &children, SectionCardOptions options, QWidget *parent) {
  // The children move into `body` in the order given, which is the order they are shown in.
  auto *body = new QWidget(parent);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  for (QWidget *child : children) column->addWidget(child);
  return new SectionCard(body, std::move(options), parent);
}

}  // namespace

// `fields_` and `draft_` are bound through `context_`, not through the parameter, which has been
// moved from by then. Members are initialised in the order of their declaration, so `context_` has
// to stay declared before both.
ProductAddForm::ProductAddForm(ProductAddScreen &page, ProductAddPartContext context, bool bn)
    : page_(page), context_(std::move(context)), fields_(context_.fields), draft_(context_.draft), words_(bn), bengali_(bn) {}

ProductAddForm::~ProductAddForm() = default;

// Usable only after `buildSections`, which makes `body_`.
QScrollArea *ProductAddForm::scrollArea() const { return body_->scrollArea(); }

// The selector is made without pills; `refreshModes` supplies them and decides whether it shows. A
// tap goes to the page, which carries out the switch, and does not write the draft's mode here.
void ProductAddForm::buildModes(QVBoxLayout *column, QWidget *content) {
  modes_ = new AddModeSelector([this](AddMode mode) { page_.selectMode(mode); }, content);
  column->addWidget(modes_);
}

// Makes every section once and wires its callbacks. What is visible, enabled and filled in is left
// to `refreshSections`, which uses these widgets unchecked and so must run after this. A widget
// whose visibility changes is kept in a member for it.
void ProductAddForm::buildSections(QVBoxLayout *column, QWidget *content, QVBoxLayout *host) {
  const bool bn = bengali_;
  // Wraps one of the page's own line edits in a labelled field, keyed by the edit's object name.
  // `next` says whether Enter moves on to another field. A null `en` leaves the label to the
  // refresh.
  const auto labelled = [&](QLineEdit *edit, const char *en, const char *bengali, bool next,
                            std::optional<TextInputFilterRule> filter = std::nullopt) {
    LabelledFieldProps props;
    props.key = edit->objectName();
    props.next = next;
    auto *field = new LabelledField(props, std::move(filter), edit, content);
    // The name's labels follow the vertical and are set by refresh.
    if (en) {
      // The props are read from the field at each telling, so a new label keeps the `enabled` and
      // `next` that a refresh has set since.
      words_.say([field](const QString &label) {
        LabelledFieldProps changed = field->props();
        changed.label = label;
        field->setProps(std::move(changed));
      }, en, bengali);
    }
    return field;
  };
  const auto card = [&](const QList<QWidget *> &children, const char *en, const char *bengali, const char *icon) {
    SectionCard *made = formCard(children, {.title = trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bengali)),
                                            .icon = QString::fromLatin1(icon)},
                                 content);
    // Registering the title lets `retell` change it in place, without making the card again.
    words_.text(made->titleLabel(), en, bengali);
    return made;
  };

  // Basic information.
  name_ = labelled(fields_.name, nullptr, nullptr, true);
  nameBn_ = labelled(fields_.nameBn, nullptr, nullptr, true);
  generic_ = labelled(fields_.generic, "Generic name", "জেনেরিক নাম", true);
  // A gadget shop is asked no manufacturer: refresh hides it, and the brand alone fills the pair's width.
  manufacturer_ = labelled(fields_.manufacturer, "Manufacturer", "প্রস্তুতকারক", true);
  brand_ = labelled(fields_.brand, "Brand", "ব্র্যান্ড", true);
  QList<QWidget *> basic{name_, nameBn_, generic_, new PremiumFieldPair(manufacturer_, brand_, content)};
  strength_ = labelled(fields_.strength, "Strength", "মাত্রা", true);
  form_ = labelled(fields_.form, "Form", "গঠন", true);
  // The two fields share one row widget, so hiding the row hides both and leaves no gap.
  strengthRow_ = row({strength_, form_}, content);
  basic.append(strengthRow_);
  column->addWidget(card(basic, "Basic information", "মৌলিক তথ্য", "info-circle"));

  // Classification.
  ProductAddDeviceCategoryProps categoryProps;
  categoryProps.bn = bn;
  deviceCategory_ = new ProductAddDeviceCategoryField(categoryProps, content);
  sku_ = labelled(fields_.sku, "SKU (optional)", "এসকেইউ (ঐচ্ছিক)", true);
  barcode_ = new ProductAddBarcodeField(bn, {}, fields_.barcode, content);
  column->addWidget(card({deviceCategory_, sku_, barcode_}, "Classification", "শ্রেণীবিন্যাস", "grid"));

  // Pricing.
  PackFieldProps packProps;
  packProps.onChanged = [this](const QString &text) { onPackChanged(text); };
  packProps.quickPacks = true;
  pack_ = new PackField(packProps, fields_.pack, content);
  // The reference, the framing and the callbacks of the price field are handed over at each
  // refresh.
  price_ = new OnePriceField(OnePriceFieldProps{}, fields_.price, content);
  unpricedHint_ = new QLabel(content);
  words_.text(unpricedHint_, "Set a selling price for this item.", "এই পণ্যের জন্য একটি বিক্রয় মূল্য দিন।");
  unpricedHint_->setObjectName(QStringLiteral("product-add-unpriced-hint"));
  unpricedHint_->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(unpricedHint_, ColorToken::warningStrong);
  // This edit goes into the sold-by section and not through `labelled`, so its input filter is
  // installed on it directly. The warranty edit further down is treated the same way.
  installTextInputFilter(fields_.pricePerUnit, priceInputRule());
  // A new way of selling goes through the page, whereas a new unit is just written to the draft
  // and followed by a refresh.
  soldBy_ = new AddSoldBySection(bn, fields_.pricePerUnit,
                                 {.onSoldBy = [this](const QString &value) { page_.setSoldBy(value); },
                                  .onUnit = [this](const QString &unit) {
                                    draft_.saleUnit = unit;
                                    context_.changed();
                                  }},
                                 content);
  // Kept in a member because this whole card can disappear, unlike the basic information,
  // classification and inventory cards.
  pricingCard_ = card({pack_, price_, unpricedHint_, soldBy_}, "Pricing", "মূল্য নির্ধারণ", "cash-coin");
  column->addWidget(pricingCard_);

  // Inventory: the reorder level and the warranty behind "View details", then the serial switch.
  reorder_ = labelled(fields_.reorder, "Reorder level", "রিঅর্ডার লেভেল", false, digitsInputRule(9));
  installTextInputFilter(fields_.warranty, digitsInputRule(4));
  warranty_ = new WarrantyDaysField(bn, fields_.warranty, content);
  // Both fields sit behind one disclosure, where the refresh can still hide the warranty alone.
  details_ = new PremiumDetailsDisclosure({reorder_, warranty_}, false, content);
  serialized_ = makeSerializedToggle(bn, content);
  defineVariants_ = makeDefineVariants(bn, content);
  column->addWidget(card({details_, serialized_, defineVariants_}, "Inventory", "ইনভেন্টরি", "box-seam"));

  // Compliance.
  regulatory_ = new AddDrugRegulatoryFields(bn,
                                            {.onNcdClass = [this](std::optional<NcdClass> value) {
                                               // As with the other regulatory callbacks, the draft
                                               // is written first; `changed` then leads to a
                                               // refresh that hands the value back to the controls
                                               // through `setValues`.
                                               draft_.ncdClass = value;
                                               context_.changed();
                                             },
                                             .onLicenseGrade = [this](std::optional<QString> value) {
                                               draft_.minLicenseGrade = value;
                                               context_.changed();
                                             },
                                             .onAntibiotic = [this](bool on) {
                                               draft_.antibiotic = on;
                                               context_.changed();
                                             },
                                             .onRxRequired = [this](bool on) {
                                               draft_.rxRequired = on;
                                               context_.changed();
                                             }},
                                            content);
  complianceCard_ = card({regulatory_}, "Compliance", "কমপ্লায়েন্স", "shield-check");
  column->addWidget(complianceCard_);

  // Status and sales channels.
  listed_ = new ListedToggle(bn, [this](bool on) {
    // The draft owns the value. The toggle is set from it again at every refresh, so a change kept
    // only in the widget would be lost.
    draft_.listed = on;
    context_.changed();
  }, content);
  lockedInfo_ = buildLockedFieldsInfo(bn, content);
  statusCard_ = card({listed_, lockedInfo_}, "Status & sales channels", "স্ট্যাটাস ও বিক্রয় চ্যানেল", "globe");
  column->addWidget(statusCard_);

  // Made empty; `refreshSections` gives it a message or hides it.
  errorBox_ = new ProductAddInlineError(QString(), content);
  column->addWidget(errorBox_);
  chordHint_ = new ProductAddSaveChordHint(bn, content);
  column->addWidget(chordHint_);
  // Takes up the spare height below the last widget, so the sections stay together at the top.
  column->addStretch(1);

  // The bar is handed to the form body beside `content` and not added to its column. Its label and
  // action come with the first refresh.
  saveBar_ = new AppSaveBar({}, context_.page);
  body_ = new PremiumFormBody(content, saveBar_, context_.page);
  host->addWidget(body_, 1);

  // The keyboard save runs the same `submit` as the button, and the refresh turns both on and off
  // with one value.
  keyboard_ = std::make_unique<ProductAddKeyboard>(context_.page, [this] {
    fireAndForget(page_.submit(), QStringLiteral("product-add.submit"));
  });
}

// Shared by `buildSections` and `remakeSwitches`, so a remade switch behaves like the first one.
SerializedToggle *ProductAddForm::makeSerializedToggle(bool bn, QWidget *parent) {
  return new SerializedToggle(bn, [this](bool on) {
    draft_.serialized = on;
    // From here on the choice belongs to the user: `applyAutoSerialized` leaves the value alone
    // once this is set.
    draft_.serializedTouched = true;
    context_.changed();
  }, parent);
}

DefineVariantsCta *ProductAddForm::makeDefineVariants(bool bn, QWidget *parent) {
  return new DefineVariantsCta(bn, [this] {
    fireAndForget(page_.openDefineVariants(), QStringLiteral("product-add.define-variants"));
  }, parent);
}

// Tells again only the words registered in `words_` and those of the barcode field. The name
// labels, the save bar and the mode pills take their language from the refreshes, so a refresh has
// to follow.
void ProductAddForm::retell(bool bn) {
  bengali_ = bn;
  words_.tellAgain(bn);
  barcode_->setBengali(bn);
}

// Makes the two inventory switches again in the given language. The new ones carry neither the
// serialized value nor their visibility until the next `refreshSections` sets them from the draft
// and the page.
void ProductAddForm::remakeSwitches(bool bn) {
  // The old widget is held on to because the member is pointed at the new one before the swap, and
  // the swap needs both.
  QWidget *serialized = serialized_;
  serialized_ = makeSerializedToggle(bn, serialized->parentWidget());
  replaceVehiclePanel(serialized, serialized_);
  QWidget *defineVariants = defineVariants_;
  defineVariants_ = makeDefineVariants(bn, defineVariants->parentWidget());
  replaceVehiclePanel(defineVariants, defineVariants_);
}

// The same steps as `seedPackText` without writing the field, which already holds what was typed.
// The entry has to be read first, since the reseed uses its factor.
void ProductAddForm::onPackChanged(const QString &text) {
  draft_.packEntry = PackEntry::read(text, draft_.packEntry);
  reseedPriceFromCatalog(draft_, fields_);
  context_.changed();
}

// Lets the serialized switch follow the page's signal in a gadget shop's custom mode until the
// user sets it. It is called in the middle of a refresh, so the change is queued instead of
// starting a second refresh inside the first. With the signal true and the draft false, the queued
// step sets true and calls `changed`; the refresh that follows finds the two equal and stops here.
void ProductAddForm::applyAutoSerialized() {
  if (!context_.container.read(isGadgetProvider) || draft_.mode != AddMode::custom || draft_.serializedTouched ||
      autoSerializedQueued_) {
    return;
  }
  if (page_.autoSerializedSignal() == draft_.serialized) return;
  autoSerializedQueued_ = true;
  // The page is the timer's context object, so the step is dropped if the page is destroyed first.
  QTimer::singleShot(0, context_.page, [this] {
    // Cleared before the early returns, as a flag left set would block every later attempt.
    autoSerializedQueued_ = false;
    // Checked again because the user may have set the switch or left the mode since the step was
    // queued. The signal is read afresh for the same reason.
    if (draft_.serializedTouched || draft_.mode != AddMode::custom) return;
    const bool signal = page_.autoSerializedSignal();
    if (signal == draft_.serialized) return;
    draft_.serialized = signal;
    context_.changed();
  });
}

// Both the visibility and the pills are worked out from the current shop type and mode at each
// call, so nothing has to be remembered between refreshes.
void ProductAddForm::refreshModes(bool bn) {
  const bool gadget = context_.container.read(isGadgetProvider);
  const bool supershop = context_.container.read(isSupershopProvider);
  const bool nonPharmacy = context_.container.read(isNonViraroziProvider);
  modes_->setVisible(addModeSelectorShown(gadget, supershop, nonPharmacy));
  modes_->setPills(addModePills(draft_.mode, gadget, supershop, bn));
}

// Brings every section in line with the draft, the fields and the page, and can be run again after
// any change. It must not call `changed` directly, as that call is what leads back to a refresh;
// the callbacks set here call it later, and the automatic serial change is queued.
void ProductAddForm::refreshSections(bool bn) {
  const bool gadget = context_.container.read(isGadgetProvider);
  // Two separate questions: the vertical chooses the wording of the name labels, while
  // `pharmacyForm` decides whether the generic name, the strength row and the compliance card
  // show.
  const bool pharmacyVertical = !context_.container.read(isNonViraroziProvider);
  const bool pharmacy = page_.pharmacyForm();
  const bool groupMode = page_.variantGroupMode();
  const AddMode mode = draft_.mode;

  // Basic information: the identity fields are read-only while a drug pick is adopted.
  const auto setField = [](LabelledField *field, const QString &label, bool enabled, std::optional<bool> next = std::nullopt) {
    // Starting from the current props keeps the key, and also `next` when no new value is passed.
    LabelledFieldProps props = field->props();
    props.label = label;
    props.enabled = enabled;
    if (next) props.next = *next;
    field->setProps(std::move(props));
  };
  setField(name_, pharmacyVertical ? trEnBn(bn, QStringLiteral("Brand name"), QStringLiteral("ব্র্যান্ড নাম"))
                                   : trEnBn(bn, QStringLiteral("Product name"), QStringLiteral("পণ্যের নাম")),
           !draft_.locked);
  // The Bengali name stays editable even when a pick has locked the other identity fields.
  setField(nameBn_, pharmacyVertical ? trEnBn(bn, QStringLiteral("Brand name (Bengali)"), QStringLiteral("ব্র্যান্ড নাম (বাংলা)"))
                                     : trEnBn(bn, QStringLiteral("Product name (Bengali)"), QStringLiteral("পণ্যের নাম (বাংলা)")),
           true);
  for (LabelledField *identity : {generic_, manufacturer_, strength_, form_}) {
    // The label is passed back unchanged: `words_` looks after these, and only the enabling is
    // decided here.
    setField(identity, identity->props().label, !draft_.locked);
  }
  // The gadget shop's brand ends the basic fields; elsewhere the strength follows it.
  setField(brand_, brand_->props().label, !draft_.locked, !gadget);
  manufacturer_->setVisible(!gadget);
  generic_->setVisible(pharmacy);
  strengthRow_->setVisible(pharmacy);

  // Classification.
  const bool deviceCategoryShown = gadget && mode == AddMode::custom;
  deviceCategory_->setVisible(deviceCategoryShown);
  if (deviceCategoryShown && !facetsWatched_) {
    // Held while the page is open: only read, the categories were asked again on every refresh once nothing
    // else held them (a language switch, a key typed), and their answer showed only at the next one.
    facetsWatched_ = true;
    // The flag above keeps this to one watch per form, even if the category field is hidden and
    // shown again.
    watch(context_.page, context_.container, inventoryFacetsProvider, [this](const AsyncValue<InventoryFacets> &) {
      // The refresh waits for the next turn of the event loop, so it does not run inside the
      // provider's own notification or inside the refresh that sets up the watch.
      QTimer::singleShot(0, context_.page, [this] { context_.changed(); });
    });
  }
  if (deviceCategoryShown) {
    ProductAddDeviceCategoryProps props;
    props.text = draft_.deviceCategory;
    props.bn = bn;
    const AsyncValue<InventoryFacets> facets = context_.container.read(inventoryFacetsProvider);
    // Left unset while the facets have no value, so the picker receives no list instead of an
    // empty one.
    if (facets.hasValue()) props.knownCategories = facets.value().deviceCategories;
    props.onChosen = [this](const QString &category) {
      draft_.deviceCategory = category;
      context_.changed();
    };
    props.picker = [](QWidget *context, QString current, std::optional<QStringList> known) {
      return showDeviceCategoryPicker(context, std::move(current), std::move(known));
    };
    deviceCategory_->setProps(std::move(props));
  }
  barcode_->setVisible(!groupMode);

  // Pricing.
  const std::optional<std::pair<PackReferenceKind, qint64>> ref = page_.reference();
  // In group mode the pack, the price and the hint are all hidden, which leaves the sold-by
  // section as the card's only possible content. Without that the card would be an empty frame, so
  // it goes too.
  pricingCard_->setVisible(!(groupMode && !page_.showSoldBy()));
  pack_->setVisible(!groupMode && page_.packApplies());
  const QString dosageForm = trimText(fields_.form->text());
  // Copied from the field, so the `onChanged` and `quickPacks` set when it was built survive.
  PackFieldProps packProps = pack_->props();
  packProps.packEntry = draft_.packEntry;
  // A blank form field is passed on as no dosage form, not as an empty text.
  packProps.dosageForm = dosageForm.isEmpty() ? std::nullopt : std::optional<QString>(dosageForm);
  pack_->setProps(std::move(packProps));
  OnePriceFieldProps priceProps = price_->props();
  priceProps.packEntry = draft_.packEntry;
  priceProps.dosageForm = dosageForm.isEmpty() ? std::nullopt : std::optional<QString>(dosageForm);
  priceProps.referenceMinor = ref ? std::optional<qint64>(ref->second) : std::nullopt;
  // Without a reference the kind is only a default, as no amount goes with it.
  priceProps.referenceKind = ref ? ref->first : PackReferenceKind::packPrint;
  priceProps.framing = page_.hierarchyApplies() ? PackPriceFraming::mrp : PackPriceFraming::plain;
  // Once touched, the price counts as the user's own, and a later pack change or catalogue answer
  // no longer writes over it.
  priceProps.onChanged = [this] { draft_.priceSeed.touched = true; };
  priceProps.onUseReference = [this](qint64 minor) {
    // Taking the reference counts as setting the price, so it is marked before the text is written
    // and anything that reacts to the text already sees the mark.
    draft_.priceSeed.touched = true;
    // The amount is in paisa and the field is in taka with two decimals, so 1250 becomes "12.50".
    fields_.price->setText(QString::number(double(minor) / 100.0, 'f', 2));
  };
  price_->setProps(std::move(priceProps));
  price_->setVisible(!groupMode);
  // Shown when a pick that would normally bring a price has left the field without a readable one.
  // It goes away at the first refresh after a price is entered.
  unpricedHint_->setVisible(!groupMode && (page_.catalogPick().pricedPick() || page_.pickedLaptopId()) &&
                            !parseTakaToPaisa(fields_.price->text()));
  const bool looseSale = draft_.soldBy == QLatin1String("weight") || draft_.soldBy == QLatin1String("volume");
  const std::optional<qint64> perUnit = parseTakaToPaisa(fields_.pricePerUnit->text());
  soldBy_->setVisible(page_.showSoldBy());
  // The last value flags a missing unit price. For a sale by weight or volume, an empty field or 0
  // raises it and 0.01, which is one paisa, does not. Any other way of selling leaves it down
  // whatever the field holds.
  soldBy_->setValues({draft_.soldBy, draft_.saleUnit, page_.showSoldBy() && looseSale && (!perUnit || *perUnit < 1)});

  // Inventory. Enter moves on from the reorder level to the warranty only where there is one.
  setField(reorder_, reorder_->props().label, true, gadget && !groupMode);
  warranty_->setVisible(gadget && !groupMode);
  serialized_->setVisible(page_.serializedApplies() && !groupMode);
  // The switch shows the draft's value as it stands. If `applyAutoSerialized` below then queues
  // another one, the refresh that follows shows it.
  serialized_->setSerialized(draft_.serialized);
  defineVariants_->setVisible(gadget && mode == AddMode::custom && !groupMode);
  applyAutoSerialized();

  // Compliance and status.
  complianceCard_->setVisible(pharmacy);
  // The last value is the read-only flag, hence the negation.
  regulatory_->setValues({draft_.ncdClass, draft_.minLicenseGrade, draft_.antibiotic, draft_.rxRequired,
                          !page_.complianceEditable()});
  // In group mode the listed toggle is hidden, so only the note on locked fields could fill this
  // card; without a lock the card is hidden as well.
  statusCard_->setVisible(!(groupMode && !draft_.locked));
  listed_->setVisible(!groupMode);
  listed_->setListed(draft_.listed);
  lockedInfo_->setVisible(draft_.locked);

  // The error box announces each new message itself.
  const std::optional<QString> error = draft_.submitError ? draft_.submitError : page_.validationError();
  // A refused save's message comes before the form's own validation message. The text is compared
  // before it is set, so a refresh that changes nothing does not announce the same message again.
  errorBox_->setVisible(error.has_value());
  if (errorBox_->message() != error.value_or(QString())) errorBox_->setMessage(error.value_or(QString()));

  // Asked once and used for both the button and the keyboard, so the two cannot disagree within a
  // refresh.
  const bool enabled = page_.saveEnabled();
  // Built from nothing, unlike the props above, so an action left from an earlier refresh cannot
  // survive into a disabled state.
  AppSaveBarProps bar;
  if (groupMode && mode == AddMode::laptop) {
    // Group mode in laptop mode has to mean that the page holds laptop selections, since they are
    // read unchecked. Three selections read "Add 3 variants", and in Bengali the count is passed
    // through the digit conversion too.
    const QString count = toBengaliDigits(QString::number(page_.laptopSelections()->size()), bn);
    bar.label = bn ? count + QStringLiteral(" টি ভ্যারিয়েন্ট যোগ করুন") : QStringLiteral("Add ") + count + QStringLiteral(" variants");
  } else if (groupMode) {
    // The other group mode counts the gadget selections, which likewise must be present.
    const QString count = toBengaliDigits(QString::number(page_.gadgetSelections()->size()), bn);
    bar.label = bn ? count + QStringLiteral(" টি ভ্যারিয়েন্ট তৈরি করুন") : QStringLiteral("Create ") + count + QStringLiteral(" variants");
  } else {
    bar.label = trEnBn(bn, QStringLiteral("Create product"), QStringLiteral("পণ্য তৈরি করুন"));
  }
  bar.buttonKey = QStringLiteral("product-add-save");
  // The action is set only when saving is allowed; otherwise the bar gets none. `busy` is passed
  // separately and comes from the draft.
  if (enabled) bar.onPressed = [this] { fireAndForget(page_.submit(), QStringLiteral("product-add.submit")); };
  bar.busy = draft_.saving;
  saveBar_->setProps(std::move(bar));
  keyboard_->setEnabled(enabled);
}

}  // namespace tavro
