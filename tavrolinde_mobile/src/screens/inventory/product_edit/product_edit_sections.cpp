/*
 * Builds the cards of the product edit form, from basic information to media, around line edits
 * and widgets that the caller creates and passes in. The constructors lay out the controls once;
 * afterwards the caller pushes state in through the setProps, setValues and similar methods, which
 * show, hide and relabel those controls instead of rebuilding them. User actions travel the other
 * way, through handler callbacks that may be empty and are tested before they are called. A
 * section does not apply a choice to the product itself: the caller takes it from the callback and
 * sends the new state back down.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_edit/product_edit_sections_p.h"

#include "tavrolinde_mobile/src/screens/inventory/shell/product_form_controls_p.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/section_card.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace product_edit_sections_detail {

// The card of one section around `children`, 12 apart, inside `owner`'s own edge-to-edge column.
QVBoxLayout *editCard(QWidget *owner, const QString &title, const QString &icon, QWidget **bodyOut = nullptr) {
  // This layout is installed on `owner` itself, so the function can run just once for a section,
  // and before the section has any other layout.
  auto *outer = new QVBoxLayout(owner);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *body = new QWidget(owner);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  outer->addWidget(new SectionCard(body, {.title = title, .icon = icon}, owner));
  if (bodyOut) *bodyOut = body;
  // The returned column is the layout of `body`, so callers get the parent for their fields from
  // column->parentWidget() and need `bodyOut` only if they want it directly.
  return column;
}

// Wraps a caller's line edit in a labelled field. The key is read from the edit's objectName at
// this moment, so the name must be set before the call; a later rename would not reach the field.
// Without a filter the field gets nullopt as its rule.
LabelledField *editField(QLineEdit *edit, const QString &label, QWidget *parent,
                         std::optional<TextInputFilterRule> filter = std::nullopt,
                         KeyboardType keyboard = KeyboardType::text) {
  LabelledFieldProps props;
  props.label = label;
  props.key = edit->objectName();
  props.keyboardType = keyboard;
  props.next = true;
  return new LabelledField(props, std::move(filter), edit, parent);
}

// The text wraps, so a long Bengali or English helper grows in height instead of widening the
// card. The object name is set just for lines that pass a key.
QLabel *editMutedLine(const QString &text, QWidget *parent, const char *key = nullptr) {
  auto *label = new QLabel(text, parent);
  if (key) label->setObjectName(QString::fromLatin1(key));
  label->setWordWrap(true);
  label->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(label, ColorToken::fgMuted);
  return label;
}

QLabel *editGroupTitle(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setFont(kitFont(kitTextTheme().labelLarge, QFont::DemiBold));
  bindTextColor(label, ColorToken::fg);
  return label;
}

// A switch with its title and, under it, a muted subtitle; reports only the user's own flips.
QCheckBox *editSwitch(const char *key, const QString &title, const std::optional<QString> &subtitle, QVBoxLayout *column,
                      QWidget *parent, std::function<void(bool)> onFlip) {
  auto *box = new QCheckBox(title, parent);
  box->setObjectName(QString::fromLatin1(key));
  box->setFont(kitFont(kitTextTheme().bodyMedium));
  // Connected to clicked and not to toggled, because toggled also fires when code calls
  // setChecked(); with it, pushing state into the form would come back as if the user had flipped
  // the switch.
  QObject::connect(box, &QCheckBox::clicked, parent, [onFlip = std::move(onFlip)](bool on) {
    if (onFlip) onFlip(on);
  });
  column->addWidget(box);
  if (subtitle) {
    QLabel *line = editMutedLine(*subtitle, parent);
    line->setContentsMargins(26, 0, 0, 0);
    column->addWidget(line);
  }
  return box;
}

// Returns the holder to put in a column and hands its row out through `rowOut`, which must not be
// null. The callers add their chips and then a stretch, which keeps the chips together at the
// leading edge.
QWidget *editChipRow(QWidget *parent, QHBoxLayout **rowOut) {
  auto *holder = new QWidget(parent);
  auto *row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  *rowOut = row;
  return holder;
}

// Brings a switch in line with the caller's state without emitting toggled. An equal value returns
// at once; otherwise signals are blocked until the function ends, while the box itself still
// changes and repaints.
void setChecked(QCheckBox *box, bool on) {
  if (box->isChecked() == on) return;
  const QSignalBlocker quiet(box);
  box->setChecked(on);
}

}  // namespace product_edit_sections_detail

using namespace product_edit_sections_detail;

// --- Basic information ---

BasicInfoSection::BasicInfoSection(bool bn, BasicInfoFields fields, QWidget *parent) : QWidget(parent), bn_(bn) {
  setObjectName(QStringLiteral("product-edit-basic-section"));
  QVBoxLayout *column = editCard(this, trEnBn(bn, QStringLiteral("Basic information"), QStringLiteral("মৌলিক তথ্য")),
                                 QStringLiteral("info-circle"));
  QWidget *body = column->parentWidget();
  // Starts with an empty label because the wording depends on the kind of shop;
  // setNotPharmacy(false) at the end of the constructor fills it in.
  name_ = editField(fields.name, QString(), body);
  generic_ = editField(fields.genericName, trEnBn(bn, QStringLiteral("Generic name"), QStringLiteral("জেনেরিক নাম")), body);
  LabelledField *manufacturer =
      editField(fields.manufacturer, trEnBn(bn, QStringLiteral("Manufacturer"), QStringLiteral("প্রস্তুতকারক")), body);
  // Caps the brand at 256 characters. QLineEdit applies the limit to text already in the field
  // too, cutting it to that length.
  fields.brand->setMaxLength(256);
  LabelledField *brand = editField(fields.brand, trEnBn(bn, QStringLiteral("Brand"), QStringLiteral("ব্র্যান্ড")), body);
  strength_ = editField(fields.strength, trEnBn(bn, QStringLiteral("Strength"), QStringLiteral("মাত্রা")), body);
  form_ = editField(fields.form, trEnBn(bn, QStringLiteral("Form"), QStringLiteral("গঠন")), body);
  for (QWidget *field : {static_cast<QWidget *>(name_), static_cast<QWidget *>(generic_), static_cast<QWidget *>(manufacturer),
                         static_cast<QWidget *>(brand), static_cast<QWidget *>(strength_), static_cast<QWidget *>(form_)}) {
    column->addWidget(field);
  }
  setNotPharmacy(false);
}

// Switches between the pharmacy wording and the general one. Outside a pharmacy the name is
// labelled "Product name" and the generic name, strength and form are hidden; their line edits
// keep their text, so switching back shows the same values again.
void BasicInfoSection::setNotPharmacy(bool notPharmacy) {
  // applied_ lets the constructor's first call through even when notPharmacy_ already equals the
  // argument; without it the name field could stay unlabelled. Later calls with an unchanged value
  // stop here.
  if (applied_ && notPharmacy == notPharmacy_) return;
  applied_ = true;
  notPharmacy_ = notPharmacy;
  // Starts from the field's present props so that the key and keyboard type set by editField
  // survive and the label alone changes.
  LabelledFieldProps props = name_->props();
  props.label = notPharmacy ? trEnBn(bn_, QStringLiteral("Product name"), QStringLiteral("পণ্যের নাম"))
                            : trEnBn(bn_, QStringLiteral("Brand name"), QStringLiteral("ব্র্যান্ড নাম"));
  name_->setProps(props);
  generic_->setVisible(!notPharmacy);
  strength_->setVisible(!notPharmacy);
  form_->setVisible(!notPharmacy);
}

// --- Classification ---

BarcodeField::BarcodeField(bool bn, QLineEdit *edit, std::function<void()> onScan, QWidget *parent) : QWidget(parent) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  edit->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. 8941100351932"), QStringLiteral("যেমন 8941100351932")));
  // The stretch of 1 gives the field all the spare width, while the scan button beside it keeps
  // its own size.
  row->addWidget(editField(edit, trEnBn(bn, QStringLiteral("Barcode"), QStringLiteral("বারকোড")), this, barcodeInputRule()), 1);
  scan_ = new QToolButton(this);
  scan_->setObjectName(QStringLiteral("product-edit-barcode-scan"));
  scan_->setIcon(themedIcon(QStringLiteral("upc-scan"), ColorToken::fg, this));
  scan_->setToolTip(trEnBn(bn, QStringLiteral("Scan to fill"), QStringLiteral("স্ক্যান করে পূরণ করুন")));
  // The button shows just an icon, so the tooltip text doubles as the name a screen reader
  // announces.
  scan_->setAccessibleName(scan_->toolTip());
  scan_->setAutoRaise(true);
  scan_->setMinimumSize(40, 40);
  connect(scan_, &QToolButton::clicked, this, [onScan = std::move(onScan)] {
    if (onScan) onScan();
  });
  row->addWidget(scan_, 0, Qt::AlignBottom);
}

ClassificationSection::ClassificationSection(bool bn, QLineEdit *storageLocation, QLineEdit *barcode,
                                             ClassificationHandlers handlers, QWidget *parent)
    : QWidget(parent), bn_(bn), handlers_(std::move(handlers)) {
  setObjectName(QStringLiteral("product-edit-classification-section"));
  QVBoxLayout *column = editCard(this, trEnBn(bn, QStringLiteral("Classification"), QStringLiteral("শ্রেণীবিন্যাস")),
                                 QStringLiteral("grid"));
  QWidget *body = column->parentWidget();
  category_ = new PickField({}, body);
  category_->setObjectName(QStringLiteral("product-edit-device-category"));
  column->addWidget(category_);
  TextInputFilterRule storageRule;
  storageRule.maxLength = 120;
  column->addWidget(editField(storageLocation, trEnBn(bn, QStringLiteral("Storage location"), QStringLiteral("সংরক্ষণের স্থান")),
                              body, storageRule));
  // Reads onScan from handlers_, not from the parameter, which was already moved from in the
  // initializer list and may hold empty callbacks by now.
  column->addWidget(new BarcodeField(bn, barcode, handlers_.onScan, body));
  setProps({});
}

// Stores the props before anything else, because pickDeviceCategory() reads the current category
// and the learned ones from props_ when the user taps, not when the row was built.
void ClassificationSection::setProps(ClassificationProps props) {
  props_ = std::move(props);
  category_->setVisible(props_.showDeviceCategory);
  // While the row is hidden its old label and value stay as they are; the next call that shows it
  // sets them afresh.
  if (!props_.showDeviceCategory) return;
  PickFieldProps pick;
  pick.label = trEnBn(bn_, QStringLiteral("Device category (optional)"), QStringLiteral("ডিভাইস ক্যাটাগরি (ঐচ্ছিক)"));
  pick.value = trimText(props_.deviceCategory);
  pick.placeholder = trEnBn(bn_, QStringLiteral("Choose a category"), QStringLiteral("একটি ক্যাটাগরি বেছে নিন"));
  pick.icon = QStringLiteral("chevron-down");
  // The callbacks handed to the pick field hold a QPointer, which turns null when the section is
  // destroyed, so a late tap does nothing instead of reaching a dead object.
  pick.onTap = [self = QPointer<ClassificationSection>(this)] {
    if (self) fireAndForget(self->pickDeviceCategory(), QStringLiteral("product_edit.device_category"));
  };
  // The clear action is offered just when there is something to clear. The value was trimmed
  // above, so a category of spaces counts as empty here. Clearing reports an empty string, unlike
  // dismissing the picker, which reports nothing.
  if (!pick.value.isEmpty()) {
    pick.onClear = [self = QPointer<ClassificationSection>(this)] {
      if (self && self->handlers_.onDeviceCategory) self->handlers_.onDeviceCategory(QString());
    };
  }
  category_->setProps(pick);
}

// Runs the caller's picker and reports the choice. The row does not change here: the chosen
// category appears once the caller passes it back through setProps.
QCoro::Task<void> ClassificationSection::pickDeviceCategory() {
  if (!handlers_.picker) co_return;
  // The page can close while the picker is open and take this section with it. After the co_await,
  // members may be reached just through `self`, once it has been tested.
  QPointer<ClassificationSection> self(this);
  // Copied into the coroutine's frame so the function object stays alive through the wait even if
  // handlers_ is destroyed with the section.
  const EditDeviceCategoryPicker picker = handlers_.picker;
  const std::optional<QString> chosen = co_await picker(this, trimText(props_.deviceCategory), props_.learnedCategories);
  // A dismissed picker gives nullopt and leaves the category as it was.
  if (!self || !chosen) co_return;
  if (self->handlers_.onDeviceCategory) self->handlers_.onDeviceCategory(*chosen);
}

// --- Pricing ---

PackMrpCorrectionField::PackMrpCorrectionField(bool bn, QLineEdit *edit, QWidget *parent) : QWidget(parent), bn_(bn) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  open_ = new QPushButton(trEnBn(bn, QStringLiteral("Correct the printed MRP"), QStringLiteral("ছাপা MRP সংশোধন করুন")), this);
  open_->setObjectName(QStringLiteral("product-edit-mrp-correct-open"));
  open_->setProperty("variant", QStringLiteral("text"));
  // Inside a dialog an auto-default push button can be triggered by Enter from another field;
  // turning that off keeps Enter in a line edit from opening the correction.
  open_->setAutoDefault(false);
  connect(open_, &QPushButton::clicked, this, [this] {
    // Called through a copy because the callback may lead straight to setCorrection(), which
    // overwrites correction_ and would destroy the function while it is still running.
    const std::function<void()> onOpen = correction_.onOpen;
    if (onOpen) onOpen();
  });
  column->addWidget(open_, 0, Qt::AlignLeft);
  openBox_ = new QWidget(this);
  auto *openColumn = new QVBoxLayout(openBox_);
  openColumn->setContentsMargins(0, 0, 0, 0);
  openColumn->setSpacing(4);
  label_ = productFormFieldLabel(openBox_);
  openColumn->addWidget(label_);
  // The caller's edit becomes a child of openBox_: it shows and hides with the box and is deleted
  // along with it, so the caller must not use the pointer after this field is gone.
  edit->setParent(openBox_);
  installTextInputFilter(edit, priceInputRule());
  edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  openColumn->addWidget(edit);
  openColumn->addWidget(editMutedLine(trEnBn(bn, QStringLiteral("What the carton prints. Nothing is recorded until you save."),
                                             QStringLiteral("কার্টনে যা ছাপা আছে। সংরক্ষণ না করা পর্যন্ত কিছুই রেকর্ড হয় না।")),
                                      openBox_, "product-edit-mrp-correct-helper"));
  column->addWidget(openBox_);
  setCorrection({});
}

// Shows either the button or the input box, never both, according to `open`. A press on the button
// calls onOpen and nothing more, so the box appears when the caller answers with a correction
// whose `open` is true.
void PackMrpCorrectionField::setCorrection(const PackMrpCorrection &correction) {
  correction_ = correction;
  open_->setVisible(!correction.open);
  openBox_->setVisible(correction.open);
  const QString symbol = sessionCurrencySymbol(bn_);
  // With unitWord "strip" the English label reads "Printed MRP per strip" followed by the currency
  // symbol in brackets.
  label_->setText(bn_ ? QStringLiteral("প্রতি %1 ছাপা MRP (%2)").arg(correction.unitWord, symbol)
                      : QStringLiteral("Printed MRP per %1 (%2)").arg(correction.unitWord, symbol));
}

PricingSection::PricingSection(bool bn, PricingFields fields, PricingHandlers handlers, QWidget *parent)
    : QWidget(parent), bn_(bn), handlers_(std::move(handlers)) {
  setObjectName(QStringLiteral("product-edit-pricing-section"));
  QVBoxLayout *column = editCard(this, trEnBn(bn, QStringLiteral("Pricing"), QStringLiteral("মূল্য")), QStringLiteral("tag"));
  QWidget *body = column->parentWidget();
  PackFieldProps packProps;
  packProps.keyPrefix = QStringLiteral("product-edit");
  packProps.quickPacks = false;
  // The handler is copied to a local before the call, so it outlives the call even if what it does
  // ends up destroying this section and handlers_ with it.
  packProps.onChanged = [this](const QString &text) {
    const auto onPack = handlers_.onPackText;
    if (onPack) onPack(text);
  };
  pack_ = new PackField(packProps, fields.packText, body);
  column->addWidget(pack_);
  OnePriceFieldProps priceProps;
  priceProps.keyPrefix = QStringLiteral("product-edit");
  price_ = new OnePriceField(priceProps, fields.perPiecePrice, body);
  column->addWidget(price_);
  correction_ = new PackMrpCorrectionField(bn, fields.mrpCorrection, body);
  column->addWidget(correction_);
  // The English label names the currency by its English symbol; the Bengali one names taka.
  const QString compareLabel = bn ? QStringLiteral("তুলনামূলক / আগের দাম (টাকা)")
                                  : QStringLiteral("Compare-at / Was price (%1)").arg(sessionCurrencySymbol(false));
  column->addWidget(editField(fields.compareAt, compareLabel, body, priceInputRule(), KeyboardType::number));
  column->addWidget(editMutedLine(trEnBn(bn, QStringLiteral("Shown struck-through on the website; enter 0 to clear."),
                                         QStringLiteral("ওয়েবসাইটে কেটে দেখানো হয়; মুছতে 0 লিখুন।")),
                                  body, "product-edit-compare-at-helper"));
}

// Passes one set of figures on to the pack field, the price field and the correction. The pack
// entry and the dosage form go to both fields in the same call, so the two work from the same
// pack.
void PricingSection::setProps(PricingProps props) {
  pack_->setVisible(props.packApplies);
  // Edits a copy of the current props, so keyPrefix, quickPacks and onChanged from the constructor
  // carry over; a fresh PackFieldProps would drop them. The price field below is updated the same
  // way to keep its keyPrefix.
  PackFieldProps packProps = pack_->props();
  packProps.packEntry = props.packEntry;
  packProps.dosageForm = props.formText;
  pack_->setProps(packProps);
  OnePriceFieldProps priceProps = price_->props();
  priceProps.packEntry = props.packEntry;
  priceProps.dosageForm = props.formText;
  priceProps.referenceMinor = props.mrpPerPieceMinor;
  priceProps.onUseReference = [this](qint64 amount) {
    const auto use = handlers_.onUseReference;
    if (use) use(amount);
  };
  priceProps.pieces = props.factor;
  priceProps.framing = props.framing;
  priceProps.referenceKind = PackReferenceKind::packPrint;
  priceProps.note = props.note;
  price_->setProps(priceProps);
  // No correction in the props hides the whole row and leaves its last label and state untouched;
  // a correction that is present decides by itself between button and input.
  correction_->setVisible(props.correction.has_value());
  if (props.correction) correction_->setCorrection(*props.correction);
}

// --- Inventory ---

SoldByEditor::SoldByEditor(bool bn, QLineEdit *pricePerUnit, std::function<void(const QString &)> onMode,
                           std::function<void(const QString &)> onUnit, QWidget *parent)
    : QWidget(parent), bn_(bn), onMode_(std::move(onMode)), onUnit_(std::move(onUnit)) {
  setObjectName(QStringLiteral("product-edit-sold-by"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(editGroupTitle(trEnBn(bn, QStringLiteral("Sold by"), QStringLiteral("যেভাবে বিক্রি")), this));
  QHBoxLayout *row = nullptr;
  column->addWidget(editChipRow(this, &row));
  const QList<std::pair<QString, QString>> choices = {
      {QStringLiteral("each"), trEnBn(bn, QStringLiteral("Each"), QStringLiteral("প্রতিটি"))},
      {QStringLiteral("weight"), trEnBn(bn, QStringLiteral("By weight"), QStringLiteral("ওজনে"))},
      {QStringLiteral("volume"), trEnBn(bn, QStringLiteral("By volume"), QStringLiteral("আয়তনে"))},
  };
  for (const auto &[value, label] : choices) {
    // `value` is copied into the lambda since the loop's binding refers into `choices`, which is
    // gone when the constructor ends.
    auto *chip = new FilterChip(label, false, [this, value = value] {
      const auto onMode = onMode_;
      if (onMode) onMode(value);
    }, this);
    chip->setObjectName(QStringLiteral("product-edit-sold-by-") + value);
    // setValues() compares this property with the mode to find the selected chip, so it must hold
    // the same string that onMode reports.
    chip->setProperty("soldByValue", value);
    row->addWidget(chip);
    chips_.append(chip);
  }
  row->addStretch(1);
  priceRow_ = new QWidget(this);
  auto *priceColumn = new QVBoxLayout(priceRow_);
  priceColumn->setContentsMargins(0, 0, 0, 0);
  priceColumn->setSpacing(4);
  priceLabel_ = productFormFieldLabel(priceRow_);
  priceColumn->addWidget(priceLabel_);
  auto *fieldRow = new QHBoxLayout;
  fieldRow->setSpacing(8);
  pricePerUnit->setParent(priceRow_);
  installTextInputFilter(pricePerUnit, priceInputRule());
  pricePerUnit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  fieldRow->addWidget(pricePerUnit, 1);
  unit_ = new QComboBox(priceRow_);
  unit_->setObjectName(QStringLiteral("product-edit-sold-by-uom"));
  unit_->setMinimumWidth(88);
  // currentTextChanged also fires when code fills or clears the list. updating_ filters out those
  // changes, and the test for an empty text covers a box without a current item.
  connect(unit_, &QComboBox::currentTextChanged, this, [this](const QString &unit) {
    const auto onUnit = onUnit_;
    if (!updating_ && onUnit && !unit.isEmpty()) onUnit(unit);
  });
  fieldRow->addWidget(unit_);
  priceColumn->addLayout(fieldRow);
  column->addWidget(priceRow_);
  incomplete_ = new QLabel(trEnBn(bn, QStringLiteral("Enter a positive per-unit price for weight/volume selling."),
                                  QStringLiteral("ওজন/আয়তনে বিক্রির জন্য প্রতি এককের একটি ধনাত্মক দাম দিন।")),
                           this);
  incomplete_->setObjectName(QStringLiteral("product-edit-sold-by-incomplete"));
  incomplete_->setWordWrap(true);
  incomplete_->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(incomplete_, ColorToken::danger);
  column->addWidget(incomplete_);
}

// Shows the mode and, for weight or volume, the price row with its unit. Any mode other than those
// two counts as unmeasured: the price row is hidden and the unit list stays as it was. The warning
// follows `incomplete` in either case.
void SoldByEditor::setValues(const QString &mode, const QString &weightUnit, bool incomplete) {
  for (FilterChip *chip : chips_) chip->setSelectedChip(chip->property("soldByValue").toString() == mode);
  const bool measured = mode == QLatin1String("weight") || mode == QLatin1String("volume");
  priceRow_->setVisible(measured);
  incomplete_->setVisible(incomplete);
  if (!measured) return;
  const QStringList units = mode == QLatin1String("volume") ? QStringList{QStringLiteral("L"), QStringLiteral("ml")}
                                                             : QStringList{QStringLiteral("kg"), QStringLiteral("g")};
  // A stored unit of the other measure shows the mode's first unit; the product keeps its own until one is chosen.
  const QString shown = units.contains(weightUnit) ? weightUnit : units.first();
  // With mode "volume" and a stored unit of "kg", units is {L, ml}, which lacks "kg", so shown
  // becomes "L" and the English label starts "Price per L".
  priceLabel_->setText(bn_ ? QStringLiteral("প্রতি %1 দাম (টাকা)").arg(shown)
                           : QStringLiteral("Price per %1 (%2)").arg(shown, sessionCurrencySymbol(false)));
  // Held true across the refill and the selection below. Otherwise showing "L" in place of a
  // stored "kg" would call onUnit as though the user had picked it, and the product's own unit
  // would be replaced.
  updating_ = true;
  // The list is refilled just when it is empty or belongs to the other measure, which its first
  // entry tells: "kg" against "L". Within one measure the items stay and the selection alone
  // moves.
  if (unit_->count() != 2 || unit_->itemText(0) != units.first()) {
    unit_->clear();
    unit_->addItems(units);
  }
  unit_->setCurrentText(shown);
  updating_ = false;
}

// Offers three states and not two: nullopt leaves the decision to the shop's default, while true
// and false set it for this product. The chips call onChanged and wait for setValue() to mark the
// selection.
LooseSaleSection::LooseSaleSection(bool bn, std::function<void(std::optional<bool>)> onChanged, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("product-edit-loose-sale"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(editGroupTitle(trEnBn(bn, QStringLiteral("Loose sale"), QStringLiteral("খুচরা বিক্রি")), this));
  QHBoxLayout *row = nullptr;
  column->addWidget(editChipRow(this, &row));
  struct Choice {
    const char *key;
    QString label;
    std::optional<bool> value;
  };
  const QList<Choice> choices = {
      {"product-edit-loose-inherit", trEnBn(bn, QStringLiteral("Shop default"), QStringLiteral("দোকানের ডিফল্ট")), std::nullopt},
      {"product-edit-loose-yes", trEnBn(bn, QStringLiteral("Allow"), QStringLiteral("অনুমতি দিন")), true},
      {"product-edit-loose-no", trEnBn(bn, QStringLiteral("Pack only"), QStringLiteral("শুধু প্যাক")), false},
  };
  for (const Choice &choice : choices) {
    auto *chip = new FilterChip(choice.label, false, [onChanged, value = choice.value] {
      if (onChanged) onChanged(value);
    }, this);
    chip->setObjectName(QString::fromLatin1(choice.key));
    row->addWidget(chip);
    chips_.append({chip, choice.value});
  }
  row->addStretch(1);
}

void LooseSaleSection::setValue(std::optional<bool> value) {
  // Compares optionals, so nullopt matches just the "Shop default" chip and is distinct from
  // false: a value of false marks "Pack only" and unmarks the other two.
  for (const auto &[chip, chipValue] : chips_) chip->setSelectedChip(chipValue == value);
}

InventorySection::InventorySection(bool bn, InventoryFields fields, InventoryHandlers handlers, QWidget *parent)
    : QWidget(parent), bn_(bn) {
  setObjectName(QStringLiteral("product-edit-inventory-section"));
  QVBoxLayout *column = editCard(this, trEnBn(bn, QStringLiteral("Inventory"), QStringLiteral("মজুদ")), QStringLiteral("box-seam"));
  QWidget *body = column->parentWidget();
  reorder_ = editField(fields.reorderLevel, trEnBn(bn, QStringLiteral("Reorder level"), QStringLiteral("রিঅর্ডার লেভেল")), body,
                       digitsInputRule(9), KeyboardType::number);
  column->addWidget(reorder_);
  warranty_ = editField(fields.warrantyDays, trEnBn(bn, QStringLiteral("Warranty (days)"), QStringLiteral("ওয়ারেন্টি (দিন)")),
                        body, digitsInputRule(4), KeyboardType::number);
  column->addWidget(warranty_);
  // The handlers are moved out one by one, which leaves these members of the parameter unusable
  // for the rest of the constructor.
  soldBy_ = new SoldByEditor(bn, fields.pricePerUnit, std::move(handlers.onSoldBy), std::move(handlers.onWeightUnit), body);
  column->addWidget(soldBy_);
  loose_ = new LooseSaleSection(bn, std::move(handlers.onLooseSale), body);
  column->addWidget(loose_);
}

// Shows the parts that apply to the product. The sold-by and loose-sale values are passed on just
// while their part is visible, so a hidden editor keeps its last state until it is shown again.
void InventorySection::setProps(const InventoryProps &props) {
  reorder_->setVisible(props.showReorder);
  // A weighed product's level is whole units of its weight: 5 is 5 kg, compared with its stock in grams.
  LabelledFieldProps reorder = reorder_->props();
  // The label is built from its base on each call, so the unit is never appended twice: weight
  // with "kg" gives "Reorder level (kg)", and a return to "each" gives plain "Reorder level".
  reorder.label = trEnBn(bn_, QStringLiteral("Reorder level"), QStringLiteral("রিঅর্ডার লেভেল"));
  if (props.showSoldBy && (props.soldBy == u"weight" || props.soldBy == u"volume")) reorder.label += QStringLiteral(" (") + props.weightUnit + QLatin1Char(')');
  // Skips the update when the label is unchanged, so the field is not given new props on calls
  // that alter something else.
  if (reorder.label != reorder_->props().label) reorder_->setProps(reorder);
  warranty_->setVisible(props.showWarranty);
  soldBy_->setVisible(props.showSoldBy);
  if (props.showSoldBy) soldBy_->setValues(props.soldBy, props.weightUnit, props.soldByIncomplete);
  loose_->setVisible(props.showLooseSale);
  if (props.showLooseSale) loose_->setValue(props.looseSale);
  // With all four parts hidden the section hides itself too, since its card would otherwise stand
  // there with a title and no content.
  setVisible(props.showReorder || props.showWarranty || props.showSoldBy || props.showLooseSale);
}

// --- Compliance ---

ComplianceSection::ComplianceSection(bool bn, QLineEdit *pin, ComplianceHandlers handlers, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("product-edit-compliance-section"));
  QVBoxLayout *column = editCard(this, trEnBn(bn, QStringLiteral("Compliance"), QStringLiteral("নিয়ম মেনে চলা")),
                                 QStringLiteral("shield-check"));
  QWidget *body = column->parentWidget();
  // The NCD chips and the antibiotic and Rx switches share this block, so showNcd shows or hides
  // them together. The recalled switch is added to the outer column and stays visible without it.
  ncdBlock_ = new QWidget(body);
  auto *ncd = new QVBoxLayout(ncdBlock_);
  ncd->setContentsMargins(0, 0, 0, 0);
  ncd->setSpacing(8);
  ncd->addWidget(editGroupTitle(trEnBn(bn, QStringLiteral("NCD class"), QStringLiteral("এনসিডি শ্রেণি")), ncdBlock_));
  QHBoxLayout *row = nullptr;
  ncd->addWidget(editChipRow(ncdBlock_, &row));
  const QList<std::pair<QString, std::optional<NcdClass>>> classes = {
      {QStringLiteral("A"), NcdClass::a},
      {QStringLiteral("B"), NcdClass::b},
      {QStringLiteral("C"), NcdClass::c},
      {trEnBn(bn, QStringLiteral("None"), QStringLiteral("নেই")), std::nullopt},
  };
  for (const auto &[label, value] : classes) {
    auto *chip = new FilterChip(label, false, [onNcd = handlers.onNcdClass, value = value] {
      if (onNcd) onNcd(value);
    }, ncdBlock_);
    // The last chip's label is translated, so its object name uses a fixed "none"; the others take
    // their letter in lower case, as in "product-edit-ncd-a". The names are therefore the same in
    // both languages.
    chip->setObjectName(QStringLiteral("product-edit-ncd-") + (value ? label.toLower() : QStringLiteral("none")));
    row->addWidget(chip);
    ncdChips_.append({chip, value});
  }
  row->addStretch(1);
  antibiotic_ = editSwitch("product-edit-antibiotic", trEnBn(bn, QStringLiteral("Antibiotic"), QStringLiteral("অ্যান্টিবায়োটিক")),
                           std::nullopt, ncd, ncdBlock_, handlers.onAntibiotic);
  rx_ = editSwitch("product-edit-rx-required", trEnBn(bn, QStringLiteral("Rx required"), QStringLiteral("প্রেসক্রিপশন লাগবে")),
                   std::nullopt, ncd, ncdBlock_, handlers.onRxRequired);
  column->addWidget(ncdBlock_);
  recalled_ = editSwitch("product-edit-recalled", trEnBn(bn, QStringLiteral("Recalled"), QStringLiteral("প্রত্যাহার করা")),
                         trEnBn(bn, QStringLiteral("Manager action — requires PIN."),
                                QStringLiteral("ম্যানেজারের কাজ — পিন লাগবে।")),
                         column, body, handlers.onRecalled);
  // Masks the digits as they are typed.
  pin->setEchoMode(QLineEdit::Password);
  pin_ = editField(pin, trEnBn(bn, QStringLiteral("Manager PIN (4–6 digits)"), QStringLiteral("ম্যানেজার পিন (৪–৬ সংখ্যা)")), body,
                   digitsInputRule(6), KeyboardType::number);
  column->addWidget(pin_);
}

// Takes the whole state from the caller, including whether the PIN row shows; a flip of the
// recalled switch just calls onRecalled and does not reveal the row by itself.
void ComplianceSection::setProps(const ComplianceProps &props) {
  ncdBlock_->setVisible(props.showNcd);
  // nullopt equals nullopt here, so a product without an NCD class marks the "None" chip.
  for (const auto &[chip, value] : ncdChips_) chip->setSelectedChip(value == props.ncdClass);
  // A switch moves as soon as the user clicks it, before the caller has agreed. If the caller
  // keeps the old value, say recalled = false after a flip to on, these calls turn the switch back
  // without a new report.
  setChecked(antibiotic_, props.antibiotic);
  setChecked(rx_, props.rxRequired);
  setChecked(recalled_, props.recalled);
  pin_->setVisible(props.pinNeeded);
}

// --- Status and sales channels ---

StatusChannelsSection::StatusChannelsSection(QWidget *channel, bool bn, StatusHandlers handlers, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("product-edit-status-section"));
  QVBoxLayout *column = editCard(this, trEnBn(bn, QStringLiteral("Status & sales channels"), QStringLiteral("অবস্থা ও বিক্রির মাধ্যম")),
                                 QStringLiteral("globe"));
  QWidget *body = column->parentWidget();
  auto *selector = new QWidget(body);
  selector->setObjectName(QStringLiteral("product-edit-status-selector"));
  auto *selectorColumn = new QVBoxLayout(selector);
  selectorColumn->setContentsMargins(0, 0, 0, 0);
  selectorColumn->setSpacing(8);
  selectorColumn->addWidget(editGroupTitle(trEnBn(bn, QStringLiteral("Status"), QStringLiteral("অবস্থা")), selector));
  QHBoxLayout *row = nullptr;
  selectorColumn->addWidget(editChipRow(selector, &row));
  const QList<std::pair<QString, QString>> statuses = {
      {QStringLiteral("active"), trEnBn(bn, QStringLiteral("Active"), QStringLiteral("সক্রিয়"))},
      {QStringLiteral("draft"), trEnBn(bn, QStringLiteral("Draft"), QStringLiteral("খসড়া"))},
      {QStringLiteral("archived"), trEnBn(bn, QStringLiteral("Archived"), QStringLiteral("আর্কাইভ করা"))},
  };
  for (const auto &[value, label] : statuses) {
    auto *chip = new FilterChip(label, false, [onStatus = handlers.onStatus, value = value] {
      if (onStatus) onStatus(value);
    }, selector);
    chip->setObjectName(QStringLiteral("product-edit-status-") + value);
    row->addWidget(chip);
    statusChips_.append({chip, value});
  }
  row->addStretch(1);
  column->addWidget(selector);
  listed_ = editSwitch("product-edit-listed", trEnBn(bn, QStringLiteral("Listed on the website"), QStringLiteral("ওয়েবসাইটে তালিকাভুক্ত")),
                       trEnBn(bn, QStringLiteral("Off = POS-only; hidden from the public website."),
                              QStringLiteral("বন্ধ = শুধু পস; সর্বজনীন ওয়েবসাইটে লুকানো।")),
                       column, body, handlers.onListed);
  // The section takes over the caller's channel widget: as a child of the card's body it is
  // deleted with it.
  channel->setParent(body);
  column->addWidget(channel);
  // setParent() hides a widget even if it was visible before, so it has to be shown again here.
  channel->show();
}

// Marks the chip whose value equals `status` exactly; a status other than active, draft or
// archived leaves all three unmarked. The listed switch is set apart from it, so neither value
// affects the other.
void StatusChannelsSection::setValues(const QString &status, bool listed) {
  for (const auto &[chip, value] : statusChips_) chip->setSelectedChip(value == status);
  setChecked(listed_, listed);
}

// --- Media ---

MediaSection::MediaSection(QWidget *gallery, bool bn, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("product-edit-media-section"));
  QVBoxLayout *column = editCard(this, trEnBn(bn, QStringLiteral("Media"), QStringLiteral("মিডিয়া")), QStringLiteral("images"));
  // The gallery is built by the caller and adopted here: the card's body becomes its parent and
  // deletes it. As the change of parent hides it, the show() below is needed.
  gallery->setParent(column->parentWidget());
  column->addWidget(gallery);
  gallery->show();
}

}  // namespace tavro
