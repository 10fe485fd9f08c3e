// The add-product form's layout: which block and field shows when, with its label and enabling. Widgets are
// made once in buildForm; rebuild brings them in line with the screen's values after every change.
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_form.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_mode_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_validation.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_search_views_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/federated_catalog_search_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_pick_views_p.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/device_category_picker.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/pack_price_fields_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/product_add_sections_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/product_form_controls_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared_panels.h"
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
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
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

ProductAddForm::~ProductAddForm() = default;

namespace {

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
  auto *body = new QWidget(parent);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  for (QWidget *child : children) column->addWidget(child);
  return new SectionCard(body, std::move(options), parent);
}

// The words of the catalogue search's kind chips, told again in place on a language switch: the view makes
// them once, and making it again would leave the query field it holds with a second search icon.
struct FederatedKindWords {
  const char *kind;
  const char *en;
  const char *bn;
};
constexpr FederatedKindWords kFederatedKindWords[] = {
    {"all", "All", "সব"}, {"devices", "Devices", "ডিভাইস"}, {"accessories", "Accessories", "অ্যাক্সেসরিজ"}};

void retellFederatedKinds(QWidget *view, bool bn) {
  for (FilterChip *chip : view->findChildren<FilterChip *>()) {
    const QString kind = chip->property("federatedKind").toString();
    for (const FederatedKindWords &words : kFederatedKindWords) {
      if (kind == QLatin1String(words.kind)) chip->setText(trEnBn(bn, QString::fromUtf8(words.en), QString::fromUtf8(words.bn)));
    }
  }
}

CatalogSearchKind searchKindOf(AddMode mode) {
  switch (mode) {
    case AddMode::surgical: return CatalogSearchKind::surgical;
    case AddMode::grocery: return CatalogSearchKind::grocery;
    default: return CatalogSearchKind::dgda;
  }
}

}  // namespace

void ProductAddScreen::buildForm(QVBoxLayout *host) {
  view_ = std::make_unique<ProductAddForm>();
  ProductAddForm &v = *view_;
  const bool bn = bengali();
  // Each fixed text with its words in both languages, set now and again when the language is switched.
  v.words = TwoLanguageTexts(bn);
  v.bengali = bn;
  const bool gadget = container_.read(isGadgetProvider);

  auto *content = new QWidget(this);
  content->setObjectName(QStringLiteral("product-add-form"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  v.modes = new AddModeSelector([this](AddMode mode) { selectMode(mode); }, content);
  column->addWidget(v.modes);

  // The gadget shop's search over its three catalogues, and the card of what was picked from them.
  FederatedSearchProps federatedProps;
  federatedProps.bengali = bn;
  federatedProps.onChanged = [this](const QString &text) { onFederatedSearchChanged(text); };
  v.federated = new FederatedCatalogSearchView(std::move(federatedProps), federatedQuery_, content);
  column->addWidget(v.federated);
  v.laptopChip = new CatalogPickedCard(CatalogPickedCardProps{}, content);
  v.laptopChip->setObjectName(QStringLiteral("product-add-laptop-picked"));
  column->addWidget(v.laptopChip);
  v.gadgetChip = new CatalogPickedCard(CatalogPickedCardProps{}, content);
  v.gadgetChip->setObjectName(QStringLiteral("product-add-gadget-picked"));
  column->addWidget(v.gadgetChip);

  // Catalogue search: one field for the three catalogue modes, or the card of the adopted entry.
  CatalogSearchProps searchProps;
  searchProps.bengali = bn;
  // Only what the user types searches (the view reports edits, not changes): a pick clearing it must not.
  searchProps.onChanged = [this](const QString &text) { onSearchChanged(text); };
  v.search = new CatalogSearchView(searchProps, search_, content);
  column->addWidget(v.search);
  v.picked = new CatalogPickedCard(CatalogPickedCardProps{}, content);
  column->addWidget(v.picked);

  v.duplicates = new DuplicateWarning(bn, content);
  column->addWidget(v.duplicates);

  const auto labelled = [&](QLineEdit *edit, const char *en, const char *bengali, bool next,
                            std::optional<TextInputFilterRule> filter = std::nullopt) {
    LabelledFieldProps props;
    props.key = edit->objectName();
    props.next = next;
    auto *field = new LabelledField(props, std::move(filter), edit, content);
    // The name's labels follow the vertical and are set by rebuild.
    if (en) {
      v.words.say([field](const QString &label) {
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
    v.words.text(made->titleLabel(), en, bengali);
    return made;
  };

  // Basic information.
  v.name = labelled(name_, nullptr, nullptr, true);
  v.nameBn = labelled(nameBn_, nullptr, nullptr, true);
  v.generic = labelled(generic_, "Generic name", "জেনেরিক নাম", true);
  QList<QWidget *> basic{v.name, v.nameBn, v.generic};
  if (gadget) {
    // A gadget shop is asked no manufacturer: the field is placed nowhere, and would show in the page's corner.
    manufacturer_->hide();
    v.brand = labelled(brand_, "Brand", "ব্র্যান্ড", false);
    basic.append(v.brand);
  } else {
    v.manufacturer = labelled(manufacturer_, "Manufacturer", "প্রস্তুতকারক", true);
    v.brand = labelled(brand_, "Brand", "ব্র্যান্ড", true);
    basic.append(new PremiumFieldPair(v.manufacturer, v.brand, content));
  }
  v.strength = labelled(strength_, "Strength", "মাত্রা", true);
  v.form = labelled(form_, "Form", "গঠন", true);
  v.strengthRow = row({v.strength, v.form}, content);
  basic.append(v.strengthRow);
  column->addWidget(card(basic, "Basic information", "মৌলিক তথ্য", "info-circle"));

  // Classification.
  ProductAddDeviceCategoryProps categoryProps;
  categoryProps.bn = bn;
  v.deviceCategory = new ProductAddDeviceCategoryField(categoryProps, content);
  v.sku = labelled(sku_, "SKU (optional)", "এসকেইউ (ঐচ্ছিক)", true);
  v.barcode = new ProductAddBarcodeField(bn, {}, barcode_, content);
  column->addWidget(card({v.deviceCategory, v.sku, v.barcode}, "Classification", "শ্রেণীবিন্যাস", "grid"));

  // Pricing.
  PackFieldProps packProps;
  packProps.onChanged = [this](const QString &text) { onPackChanged(text); };
  packProps.quickPacks = true;
  v.pack = new PackField(packProps, packText_, content);
  v.price = new OnePriceField(OnePriceFieldProps{}, price_, content);
  v.unpricedHint = new QLabel(content);
  v.words.text(v.unpricedHint, "Set a selling price for this item.", "এই পণ্যের জন্য একটি বিক্রয় মূল্য দিন।");
  v.unpricedHint->setObjectName(QStringLiteral("product-add-unpriced-hint"));
  v.unpricedHint->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(v.unpricedHint, ColorToken::warningStrong);
  installTextInputFilter(pricePerUnit_, priceInputRule());
  v.soldBy = new AddSoldBySection(bn, pricePerUnit_,
                                  {.onSoldBy = [this](const QString &value) { setSoldBy(value); },
                                   .onUnit = [this](const QString &unit) {
                                     saleUnit_ = unit;
                                     rebuild();
                                   }},
                                  content);
  v.pricingCard = card({v.pack, v.price, v.unpricedHint, v.soldBy}, "Pricing", "মূল্য নির্ধারণ", "cash-coin");
  column->addWidget(v.pricingCard);

  // Inventory: the reorder level and the warranty behind "View details", then the serial switch.
  // Enter moves on to the warranty only where there is one.
  v.reorder = labelled(reorder_, "Reorder level", "রিঅর্ডার লেভেল", gadget && !variantGroupMode(), digitsInputRule(9));
  installTextInputFilter(warranty_, digitsInputRule(4));
  v.warranty = new WarrantyDaysField(bn, warranty_, content);
  v.details = new PremiumDetailsDisclosure({v.reorder, v.warranty}, false, content);
  v.serialized = makeSerializedToggle(bn, content);
  v.defineVariants = makeDefineVariants(bn, content);
  column->addWidget(card({v.details, v.serialized, v.defineVariants}, "Inventory", "ইনভেন্টরি", "box-seam"));

  // Compliance.
  v.regulatory = new AddDrugRegulatoryFields(bn,
                                             {.onNcdClass = [this](std::optional<NcdClass> value) {
                                                ncdClass_ = value;
                                                rebuild();
                                              },
                                              .onLicenseGrade = [this](std::optional<QString> value) {
                                                minLicenseGrade_ = value;
                                                rebuild();
                                              },
                                              .onAntibiotic = [this](bool on) {
                                                antibiotic_ = on;
                                                rebuild();
                                              },
                                              .onRxRequired = [this](bool on) {
                                                rxRequired_ = on;
                                                rebuild();
                                              }},
                                             content);
  v.complianceCard = card({v.regulatory}, "Compliance", "কমপ্লায়েন্স", "shield-check");
  column->addWidget(v.complianceCard);

  // Status and sales channels.
  v.listed = new ListedToggle(bn, [this](bool on) {
    listed_ = on;
    rebuild();
  }, content);
  v.lockedInfo = buildLockedFieldsInfo(bn, content);
  v.statusCard = card({v.listed, v.lockedInfo}, "Status & sales channels", "স্ট্যাটাস ও বিক্রয় চ্যানেল", "globe");
  column->addWidget(v.statusCard);

  v.errorBox = new ProductAddInlineError(QString(), content);
  column->addWidget(v.errorBox);
  v.chordHint = new ProductAddSaveChordHint(bn, content);
  column->addWidget(v.chordHint);
  column->addStretch(1);

  v.saveBar = new AppSaveBar({}, this);
  v.body = new PremiumFormBody(content, v.saveBar, this);
  host->addWidget(v.body, 1);

  v.keyboard = std::make_unique<ProductAddKeyboard>(this, [this] { fireAndForget(submit(), QStringLiteral("product-add.submit")); });
}

SerializedToggle *ProductAddScreen::makeSerializedToggle(bool bn, QWidget *parent) {
  return new SerializedToggle(bn, [this](bool on) {
    serialized_ = on;
    serializedTouched_ = true;
    rebuild();
  }, parent);
}

DefineVariantsCta *ProductAddScreen::makeDefineVariants(bool bn, QWidget *parent) {
  return new DefineVariantsCta(bn, [this] { fireAndForget(openDefineVariants(), QStringLiteral("product-add.define-variants")); }, parent);
}

void ProductAddScreen::retell() {
  if (!view_) return;
  ProductAddForm &v = *view_;
  const bool bn = bengali();
  if (bn == v.bengali) return;
  v.bengali = bn;
  // Texts of another length lay the form out anew: it stays where it was scrolled to.
  QScrollArea *area = v.body->scrollArea();
  const int place = scrollPlaceOf(area);
  v.words.tellAgain(bn);
  v.barcode->setBengali(bn);
  retellFederatedKinds(v.federated, bn);
  // These two are made in one language: made again in the other, with the switch as it stands (rebuild
  // sets it and which of them show).
  QWidget *serialized = v.serialized;
  v.serialized = makeSerializedToggle(bn, serialized->parentWidget());
  replaceVehiclePanel(serialized, v.serialized);
  QWidget *defineVariants = v.defineVariants;
  v.defineVariants = makeDefineVariants(bn, defineVariants->parentWidget());
  replaceVehiclePanel(defineVariants, v.defineVariants);
  // A refused save's message in the new language, unless another message has taken its place since.
  if (submitError_ && submitErrorText_ && *submitError_ == submitErrorTold_) {
    submitErrorTold_ = submitErrorText_(bn);
    submitError_ = submitErrorTold_;
  }
  rebuild();
  restoreScrollPlace(area, place);
}

void ProductAddScreen::showSubmitError(std::function<QString(bool)> text) {
  submitErrorText_ = std::move(text);
  submitErrorTold_ = submitErrorText_(bengali());
  submitError_ = submitErrorTold_;
}

void ProductAddScreen::rebuild() {
  if (!view_) return;
  ProductAddForm &v = *view_;
  const bool bn = bengali();
  const bool gadget = container_.read(isGadgetProvider);
  const bool supershop = container_.read(isSupershopProvider);
  const bool nonPharmacy = container_.read(isNonViraroziProvider);
  const bool pharmacyVertical = !nonPharmacy;
  const bool pharmacy = pharmacyForm();
  const bool groupMode = variantGroupMode();

  v.modes->setVisible(addModeSelectorShown(gadget, supershop, nonPharmacy));
  v.modes->setPills(addModePills(mode_, gadget, supershop, bn));

  // Federated search and the laptop and gadget cards.
  v.federated->setVisible(mode_ == AddMode::catalog && !pickedLaptopId_ && !pickedGadgetId_);
  QStringList federatedParts{bn ? QStringLiteral("bn") : QStringLiteral("en"), federatedKind_,
                             federatedLoading_ ? QStringLiteral("s") : QStringLiteral("-"),
                             QString::number(trimText(federatedQuery_->text()).size() >= 3)};
  if (federatedError_) federatedParts << federatedError_->typeName() << federatedError_->code().value_or(QString()) << federatedError_->message();
  for (const CatalogError &closed : federatedOutcome_.closedCatalogs) federatedParts << closed.scope.value_or(QStringLiteral("?"));
  for (const FederatedCatalogItem &item : federatedOutcome_.items) federatedParts << federatedSourceName(item.source) + item.id;
  const QString federatedSignature = federatedParts.join(QLatin1Char('\x1f'));
  if (federatedSignature != v.federatedSignature) {
    v.federatedSignature = federatedSignature;
    FederatedSearchProps props = v.federated->props();
    props.bengali = bn;
    props.kind = federatedKind_;
    props.loading = federatedLoading_;
    props.error = federatedError_;
    props.outcome = federatedOutcome_;
    props.onKind = [this](const QString &kind) { onFederatedKindChanged(kind); };
    props.onPick = [this](const FederatedCatalogItem &item) { fireAndForget(pickFederated(item), QStringLiteral("product-add.federated-pick")); };
    props.onRetry = [this] { fireAndForget(runFederatedSearch(trimText(federatedQuery_->text())), QStringLiteral("product-add.federated-search")); };
    v.federated->setProps(std::move(props));
  }
  const auto applyChip = [&](CatalogPickedCard *chip, QString &signature, bool shown, CatalogCardTexts texts,
                             const std::optional<QString> &image, const QString &icon, const QString &clearKey,
                             std::optional<CatalogCardVariantLine> line, std::function<void()> onChoose,
                             std::function<void()> onClear) {
    chip->setVisible(shown);
    if (!shown) return;
    const QString next = QStringList{bn ? QStringLiteral("bn") : QStringLiteral("en"), texts.firstLine(), texts.subtitle,
                                     image.value_or(QString()),
                                     line ? line->text + line->buttonLabel : QString()}
                             .join(QLatin1Char('\x1f'));
    if (next == signature) return;
    signature = next;
    CatalogPickedCardProps props;
    props.texts = std::move(texts);
    props.imageUrl = image;
    props.bengali = bn;
    props.icon = icon;
    props.clearKey = clearKey;
    if (line) line->onTap = std::move(onChoose);
    props.variantLine = std::move(line);
    props.onClear = std::move(onClear);
    chip->setProps(std::move(props));
  };
  const int laptopPicked = laptopSelections_ ? int(laptopSelections_->size()) : 0;
  applyChip(v.laptopChip, v.laptopChipSignature, pickedLaptopId_.has_value(), laptopPickedTexts(pickedLaptopHit_, bn),
            laptopImageUrl_, QStringLiteral("laptop"), QStringLiteral("product-add-laptop-clear-pick"),
            laptopVariantLine(int(laptopConfigurations_.size()), laptopPicked, bn),
            [this] { fireAndForget(openLaptopVariantPicker(), QStringLiteral("product-add.laptop-picker")); },
            [this] {
              forgetLaptopPick();
              returnToCatalogSearch();
            });
  const int gadgetPicked = gadgetSelections_ ? int(gadgetSelections_->size()) : 0;
  applyChip(v.gadgetChip, v.gadgetChipSignature, pickedGadgetId_.has_value(),
            gadgetPickedTexts(pickedGadgetHit_, name_->text(), mode_ == AddMode::mobile, bn), gadgetImageUrl_,
            QStringLiteral("phone"), QStringLiteral("product-add-gadget-clear-pick"),
            gadgetVariantLine(int(gadgetVariants_.size()), gadgetPicked, bn),
            [this] { fireAndForget(openGadgetVariantPicker(), QStringLiteral("product-add.gadget-adopt")); },
            [this] {
              forgetGadgetPick();
              returnToCatalogSearch();
            });

  // Catalogue block: the views are handed new values only when what they show changes.
  const bool catalogMode = mode_ == AddMode::dgda || mode_ == AddMode::surgical || mode_ == AddMode::grocery;
  const CatalogSearchKind kind = searchKindOf(mode_);
  v.search->setVisible(catalogMode && !pickedCatalogId_);
  QStringList searchParts{bn ? QStringLiteral("bn") : QStringLiteral("en"), QString::number(int(kind)),
                          searching_ ? QStringLiteral("s") : QStringLiteral("-")};
  if (searchError_) searchParts << searchError_->typeName() << searchError_->code().value_or(QString()) << searchError_->message();
  for (const auto &entry : drugResults_) searchParts << entry.id;
  for (const auto &entry : surgicalResults_) searchParts << entry.id;
  for (const auto &entry : groceryResults_) searchParts << entry.id;
  const QString searchSignature = searchParts.join(QLatin1Char('\x1f'));
  if (searchSignature != v.searchSignature) {
    v.searchSignature = searchSignature;
    CatalogSearchProps props = v.search->props();
    props.bengali = bn;
    props.kind = kind;
    props.searching = searching_;
    props.drugResults = drugResults_;
    props.surgicalResults = surgicalResults_;
    props.groceryResults = groceryResults_;
    props.error = kind == CatalogSearchKind::grocery ? std::nullopt : searchError_;
    props.onPickDrug = [this](const CatalogSearchItem &entry) { fireAndForget(pickCatalogItem(entry), QStringLiteral("product-add.pick")); };
    props.onPickSurgical = [this](const SurgicalCatalogSearchItem &entry) { pickSurgicalItem(entry); };
    props.onPickGrocery = [this](const GroceryCatalogProduct &entry) { pickGroceryItem(entry); };
    props.onRetry = [this] { retrySearch(); };
    v.search->setProps(std::move(props));
  }
  const bool pickShown = catalogMode && pickedCatalogId_.has_value();
  v.picked->setVisible(pickShown);
  if (pickShown) {
    CatalogPickedCardProps props;
    props.kind = kind;
    props.bengali = bn;
    switch (kind) {
      case CatalogSearchKind::surgical:
        props.texts = surgicalPickedTexts(pickedSurgical_, name_->text(), bn);
        props.imageUrl = surgicalImageUrl_;
        break;
      case CatalogSearchKind::grocery: props.texts = groceryPickedTexts(pickedGrocery_, name_->text(), bn); break;
      case CatalogSearchKind::dgda:
        props.texts = drugPickedTexts(pickedDrug_, name_->text(), bn);
        props.imageUrl = drugImageUrl_;
        break;
    }
    const QString pickedSignature = QStringList{bn ? QStringLiteral("bn") : QStringLiteral("en"), QString::number(int(kind)),
                                                props.texts.firstLine(), props.texts.subtitle,
                                                props.imageUrl.value_or(QString())}
                                        .join(QLatin1Char('\x1f'));
    if (pickedSignature != v.pickedSignature) {
      v.pickedSignature = pickedSignature;
      props.onClear = [this] {
        if (mode_ == AddMode::surgical) {
          clearSurgicalPick();
        } else {
          clearCatalogPick();
        }
      };
      v.picked->setProps(std::move(props));
    }
  }

  v.duplicates->setVisible(!duplicateMatches_.isEmpty());
  v.duplicates->setMatches(duplicateMatches_);

  // Basic information: the identity fields are read-only while a drug pick is adopted.
  const auto setField = [](LabelledField *field, const QString &label, bool enabled) {
    LabelledFieldProps props = field->props();
    props.label = label;
    props.enabled = enabled;
    field->setProps(std::move(props));
  };
  setField(v.name, pharmacyVertical ? trEnBn(bn, QStringLiteral("Brand name"), QStringLiteral("ব্র্যান্ড নাম"))
                                    : trEnBn(bn, QStringLiteral("Product name"), QStringLiteral("পণ্যের নাম")),
           !locked_);
  setField(v.nameBn, pharmacyVertical ? trEnBn(bn, QStringLiteral("Brand name (Bengali)"), QStringLiteral("ব্র্যান্ড নাম (বাংলা)"))
                                      : trEnBn(bn, QStringLiteral("Product name (Bengali)"), QStringLiteral("পণ্যের নাম (বাংলা)")),
           true);
  for (LabelledField *identity : {v.generic, v.manufacturer, v.brand, v.strength, v.form}) {
    if (identity) setField(identity, identity->props().label, !locked_);
  }
  v.generic->setVisible(pharmacy);
  v.strengthRow->setVisible(pharmacy);

  // Classification.
  const bool deviceCategoryShown = gadget && mode_ == AddMode::custom;
  v.deviceCategory->setVisible(deviceCategoryShown);
  if (deviceCategoryShown && !facetsWatched_) {
    // Held while the page is open: only read, the categories were asked again on every rebuild once nothing
    // else held them (a language switch, a key typed), and their answer showed only at the next one.
    facetsWatched_ = true;
    watch(this, container_, inventoryFacetsProvider, [this](const AsyncValue<InventoryFacets> &) {
      QTimer::singleShot(0, this, [this] { rebuild(); });
    });
  }
  if (deviceCategoryShown) {
    ProductAddDeviceCategoryProps props;
    props.text = deviceCategory_;
    props.bn = bn;
    const AsyncValue<InventoryFacets> facets = container_.read(inventoryFacetsProvider);
    if (facets.hasValue()) props.knownCategories = facets.value().deviceCategories;
    props.onChosen = [this](const QString &category) {
      deviceCategory_ = category;
      rebuild();
    };
    props.picker = [](QWidget *context, QString current, std::optional<QStringList> known) {
      return showDeviceCategoryPicker(context, std::move(current), std::move(known));
    };
    v.deviceCategory->setProps(std::move(props));
  }
  v.barcode->setVisible(!groupMode);

  // Pricing.
  const std::optional<std::pair<PackReferenceKind, qint64>> ref = reference();
  v.pricingCard->setVisible(!(groupMode && !showSoldBy()));
  v.pack->setVisible(!groupMode && packApplies());
  PackFieldProps packProps = v.pack->props();
  packProps.packEntry = packEntry_;
  packProps.dosageForm = trimText(form_->text()).isEmpty() ? std::nullopt : std::optional<QString>(trimText(form_->text()));
  v.pack->setProps(std::move(packProps));
  OnePriceFieldProps priceProps = v.price->props();
  priceProps.packEntry = packEntry_;
  priceProps.dosageForm = trimText(form_->text()).isEmpty() ? std::nullopt : std::optional<QString>(trimText(form_->text()));
  priceProps.referenceMinor = ref ? std::optional<qint64>(ref->second) : std::nullopt;
  priceProps.referenceKind = ref ? ref->first : PackReferenceKind::packPrint;
  priceProps.framing = hierarchyApplies() ? PackPriceFraming::mrp : PackPriceFraming::plain;
  priceProps.onChanged = [this] { priceSeed_.touched = true; };
  priceProps.onUseReference = [this](qint64 minor) {
    priceSeed_.touched = true;
    price_->setText(QString::number(double(minor) / 100.0, 'f', 2));
  };
  v.price->setProps(std::move(priceProps));
  v.price->setVisible(!groupMode);
  const bool pickedPriced = pickedDrug_ || pickedGrocery_;
  v.unpricedHint->setVisible(!groupMode && pickedPriced && !parseTakaToPaisa(price_->text()));
  const bool looseSale = soldBy_ == QLatin1String("weight") || soldBy_ == QLatin1String("volume");
  const std::optional<qint64> perUnit = parseTakaToPaisa(pricePerUnit_->text());
  v.soldBy->setVisible(showSoldBy());
  v.soldBy->setValues({soldBy_, saleUnit_, showSoldBy() && looseSale && (!perUnit || *perUnit < 1)});

  // Inventory.
  v.warranty->setVisible(gadget && !groupMode);
  v.serialized->setVisible(serializedApplies() && !groupMode);
  v.serialized->setSerialized(serialized_);
  v.defineVariants->setVisible(gadget && mode_ == AddMode::custom && !groupMode);
  applyAutoSerialized();

  // Compliance and status.
  v.complianceCard->setVisible(pharmacy);
  v.regulatory->setValues({ncdClass_, minLicenseGrade_, antibiotic_, rxRequired_, !complianceEditable()});
  v.statusCard->setVisible(!(groupMode && !locked_));
  v.listed->setVisible(!groupMode);
  v.listed->setListed(listed_);
  v.lockedInfo->setVisible(locked_);

  // The error box announces each new message itself.
  const std::optional<QString> error = submitError_ ? submitError_ : validationError();
  v.errorBox->setVisible(error.has_value());
  if (v.errorBox->message() != error.value_or(QString())) v.errorBox->setMessage(error.value_or(QString()));

  const bool enabled = saveEnabled();
  AppSaveBarProps bar;
  if (groupMode && mode_ == AddMode::laptop) {
    const QString count = toBengaliDigits(QString::number(laptopSelections_->size()), bn);
    bar.label = bn ? count + QStringLiteral(" টি ভ্যারিয়েন্ট যোগ করুন") : QStringLiteral("Add ") + count + QStringLiteral(" variants");
  } else if (groupMode) {
    const QString count = toBengaliDigits(QString::number(gadgetSelections_->size()), bn);
    bar.label = bn ? count + QStringLiteral(" টি ভ্যারিয়েন্ট তৈরি করুন") : QStringLiteral("Create ") + count + QStringLiteral(" variants");
  } else {
    bar.label = trEnBn(bn, QStringLiteral("Create product"), QStringLiteral("পণ্য তৈরি করুন"));
  }
  bar.buttonKey = QStringLiteral("product-add-save");
  if (enabled) bar.onPressed = [this] { fireAndForget(submit(), QStringLiteral("product-add.submit")); };
  bar.busy = saving_;
  v.saveBar->setProps(std::move(bar));
  v.keyboard->setEnabled(enabled);
}

}  // namespace tavro
