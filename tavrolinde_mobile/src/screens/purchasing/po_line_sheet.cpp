/*
 * Collects one purchase order line in a form and hands it to a callback. The quantity, cost and
 * colour fields are the state: their texts are parsed again whenever a figure is needed. Picking a
 * product, typing a quantity or cost, switching pack entry and editing colour rows all end in
 * refresh, which rewrites the changing words and enables the Add button by isValid; commit applies
 * that test again before it builds the line. Pack entry writes pieces and cost per piece into the
 * same two fields, so the rest deals in pieces only. showPoLineSheet opens the form as a modal and
 * returns the line.
 */
#include "tavrolinde_mobile/src/screens/purchasing/po_line_sheet_p.h"

#include "tavrolinde_mobile/src/pos/grn_pack_math.h"
#include "tavrolinde_mobile/src/pos/pack_piece_label.h"
#include "tavrolinde_mobile/src/pos/pack_piece_uom.h"
#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/util/gadget_region.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/gadget_region_dropdown.h"
#include "tavrolinde_mobile/src/widgets/gadget_suggest_field.h"
#include "tavrolinde_mobile/src/widgets/grn_line_charge_fields.h"
#include "tavrolinde_mobile/src/widgets/grn_pack_entry_fields.h"
#include "tavrolinde_mobile/src/widgets/product_pick_sheet.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Keeps "not given" apart from an empty text in the entry: "  " gives none and " 8GB " gives
// "8GB".
std::optional<QString> poTrimmedOrNone(const QString &text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QLineEdit *poSheetInput(const QString &key, QWidget *parent) {
  auto *input = new QLineEdit(parent);
  input->setObjectName(key);
  return input;
}

}  // namespace

// The digits are checked by hand because toLongLong alone would also take a sign. " 12 " gives 12;
// "", "-5", "1.5" and Bengali digits give none, and so does a run of digits too long for 64 bits,
// through the ok flag.
std::optional<qint64> poWholeNumber(const QString &text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  for (const QChar c : trimmed) {
    if (c < u'0' || c > u'9') return std::nullopt;
  }
  bool ok = false;
  const qint64 value = trimmed.toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Accepts 1 to 1,000,000. The seven digits the field lets in reach 9,999,999, so the upper bound
// has to be tested here.
std::optional<qint64> poLineQty(const QString &text) {
  const std::optional<qint64> value = poWholeNumber(text);
  if (!value || *value < 1 || *value > 1'000'000) return std::nullopt;
  return value;
}

// Keeps only rows with a colour and a quantity above zero: "Black" with 3 stays, while "Blue" with
// a blank quantity counts as 0 and is left out. The result can be shorter than the input, so its
// indexes do not match the rows on screen. Two rows of the same colour stay separate.
QList<VariantBreakdownEntry> poVariantBreakdown(const QList<PoColourRowText> &rows) {
  QList<VariantBreakdownEntry> entries;
  for (const PoColourRowText &row : rows) {
    VariantBreakdownEntry entry;
    entry.value = row.value.trimmed();
    entry.qty = poWholeNumber(row.qty).value_or(0);
    entry.storage = poTrimmedOrNone(row.storage);
    entry.ram = poTrimmedOrNone(row.ram);
    entry.region = poTrimmedOrNone(row.region);
    if (!entry.value.isEmpty() && entry.qty > 0) entries.append(entry);
  }
  return entries;
}

PoLineSheet::PoLineSheet(ProviderContainer &container, std::function<void(PurchaseOrderLineInput)> onCommit, QWidget *parent)
    : QWidget(parent), container_(container), onCommit_(std::move(onCommit)) {
  setObjectName(QStringLiteral("po-line-sheet"));
  bengali_ = isBengaliContext(parent ? parent : this);
  // Note the negation. Both flags are read once, so the sections built below stay as they are for
  // the life of the sheet.
  pharmacy_ = !container_.read(isNonViraroziProvider);
  gadget_ = container_.read(isGadgetProvider);
  const QPointer<PoLineSheet> self(this);
  const auto rebuild = [self] {
    if (self) self->refresh();
  };
  const TextTheme &theme = kitTextTheme();

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  // Most texts start empty: the fixed ones are filled in by say, and those that depend on the
  // product or the figures by the refresh at the end of the constructor.
  QLabel *title = entryText({}, theme.titleLarge, ColorToken::fg, QStringLiteral("po-line-sheet-title"), this);
  column->addWidget(title);
  product_ = new PickField({}, this);
  product_->setObjectName(QStringLiteral("po-line-product-id"));
  column->addWidget(product_);
  mrp_ = entryText({}, theme.bodySmall, ColorToken::fgMuted, QStringLiteral("po-line-mrp-units"), this);
  column->addWidget(mrp_);

  auto *qtyCost = new QHBoxLayout;
  qtyCost->setSpacing(12);
  qty_ = poSheetInput(QStringLiteral("po-line-qty"), this);
  qty_->setInputMethodHints(Qt::ImhDigitsOnly);
  installTextInputFilter(qty_, digitsInputRule(7));
  qty_->setText(QStringLiteral("1"));
  // Connected after the starting "1" is set. The other way round, that setText would run refresh
  // while widgets it writes to are not yet made.
  connect(qty_, &QLineEdit::textChanged, this, rebuild);
  auto *qtyBox = new QWidget(this);
  auto *qtyColumn = new QVBoxLayout(qtyBox);
  qtyColumn->setContentsMargins(0, 0, 0, 0);
  qtyColumn->setSpacing(4);
  qtyLabel_ = entryText({}, theme.labelMedium, ColorToken::fgMuted, {}, qtyBox);
  qtyColumn->addWidget(qtyLabel_);
  qtyColumn->addWidget(qty_);
  qtyCost->addWidget(qtyBox, 1);
  cost_ = poSheetInput(QStringLiteral("po-line-unit-cost"), this);
  cost_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  installTextInputFilter(cost_, priceInputRule());
  setEntryPrefix(cost_, sessionCurrencySymbol() + QLatin1Char(' '));
  // A starting 0 is not a valid cost, as unitCostPaisa asks for a positive amount, so Add stays
  // disabled until a cost is entered.
  cost_->setText(QStringLiteral("0"));
  connect(cost_, &QLineEdit::textChanged, this, rebuild);
  auto *costBox = new QWidget(this);
  auto *costColumn = new QVBoxLayout(costBox);
  costColumn->setContentsMargins(0, 0, 0, 0);
  costColumn->setSpacing(4);
  costLabel_ = entryText({}, theme.labelMedium, ColorToken::fgMuted, {}, costBox);
  costColumn->addWidget(costLabel_);
  costColumn->addWidget(cost_);
  qtyCost->addWidget(costBox, 1);
  column->addLayout(qtyCost);
  packToggle_ = new QPushButton(this);
  packToggle_->setObjectName(QStringLiteral("po-line-pack-toggle"));
  packToggle_->setProperty("variant", QStringLiteral("text"));
  // Keeps Enter in a text field from pressing this button when the sheet sits in a dialog.
  packToggle_->setAutoDefault(false);
  connect(packToggle_, &QPushButton::clicked, this, [self] {
    if (!self) return;
    // The mode is turned first because remakePackEntry decides by it whether to build the pack
    // fields.
    self->packMode_ = !self->packMode_;
    self->remakePackEntry();
    self->refresh();
  });
  column->addWidget(packToggle_, 0, Qt::AlignLeft);
  // An empty layout that holds the place under the toggle, so pack fields made later do not land
  // at the foot of the sheet.
  packHost_ = new QVBoxLayout;
  packHost_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(packHost_);

  vat_ = poSheetInput(QStringLiteral("po-line-vat-bps"), this);
  vat_->setInputMethodHints(Qt::ImhDigitsOnly);
  installTextInputFilter(vat_, digitsInputRule(-1));
  // In basis points, a hundred to one percent: 1740 is 17.4%. The user can overwrite it, and
  // commit leaves the rate unset for 0.
  vat_->setText(pharmacy_ ? QStringLiteral("1740") : QStringLiteral("0"));
  QWidget *vatBox = entryCaptioned(QString(), vat_, this);
  column->addWidget(vatBox);
  say([title, vatBox, vat = vat_](bool bn) {
    title->setText(trEnBn(bn, QStringLiteral("Add line"), QStringLiteral("লাইন যোগ করুন")));
    const QString caption = trEnBn(bn, QStringLiteral("VAT rate (bps, e.g. 500 = 5%)"), QStringLiteral("ভ্যাট হার (bps, যেমন ৫০০ = ৫%)"));
    // The caption was made inside entryCaptioned and is reached as the box's direct child label,
    // so the box must keep such a label or this dereferences null.
    vatBox->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)->setText(caption);
    vat->setAccessibleName(caption);
  });
  if (pharmacy_) {
    QLabel *vatHint = entryText({}, theme.bodySmall, ColorToken::fgMuted, QStringLiteral("po-line-vat-hint"), this);
    column->addWidget(vatHint);
    say([vatHint](bool bn) {
      vatHint->setText(trEnBn(bn, QStringLiteral("BD medicines are usually 1740 bps (17.4%)"), QStringLiteral("বাংলাদেশে ওষুধে সাধারণত 1740 bps (১৭.৪%)")));
    });
  }

  // The sum, its warning and the rows' column are made only in this branch; refresh touches the
  // labels under the same flag, and addColourRow is reached only from the button made here.
  if (gadget_) {
    auto *header = new QHBoxLayout;
    QLabel *split = entryText({}, theme.titleSmall, ColorToken::fg, {}, this);
    header->addWidget(split, 1);
    sum_ = entryText({}, theme.labelLarge, ColorToken::success, QStringLiteral("po-line-variant-sum"), this);
    sum_->setWordWrap(false);
    header->addWidget(sum_);
    column->addLayout(header);
    rowsColumn_ = new QVBoxLayout;
    rowsColumn_->setSpacing(10);
    column->addLayout(rowsColumn_);
    auto *addColour = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, this), QString(), this);
    say([split, addColour](bool bn) {
      split->setText(trEnBn(bn, QStringLiteral("Colour / variant split (optional)"), QStringLiteral("রঙ / ভ্যারিয়েন্ট ভাগ (ঐচ্ছিক)")));
      addColour->setText(trEnBn(bn, QStringLiteral("Add colour"), QStringLiteral("রঙ যোগ করুন")));
    });
    addColour->setObjectName(QStringLiteral("po-line-variant-add"));
    addColour->setProperty("variant", QStringLiteral("text"));
    connect(addColour, &QPushButton::clicked, this, [self] {
      if (self) self->addColourRow();
    });
    column->addWidget(addColour, 0, Qt::AlignLeft);
    sumWarning_ = entryText({}, theme.bodySmall, ColorToken::warning, QStringLiteral("po-line-variant-sum-warning"), this);
    column->addWidget(sumWarning_);
  }

  add_ = new QPushButton(this);
  say([add = add_](bool bn) { add->setText(trEnBn(bn, QStringLiteral("Add"), QStringLiteral("যোগ করুন"))); });
  add_->setObjectName(QStringLiteral("po-line-sheet-add"));
  add_->setProperty("variant", QStringLiteral("filled"));
  add_->setFixedHeight(48);
  connect(add_, &QPushButton::clicked, this, [self] {
    if (self) self->commit();
  });
  column->addWidget(add_);
  refresh();
  // A language switched while the sheet is open: its words turn to it with the product, figures and colour
  // rows as typed.
  watchLocale(this, [this] {
    if (isBengaliContext(this) == bengali_) return;
    bengali_ = isBengaliContext(this);
    // The fixed words come from the tellers and the ones that depend on state from refresh, which
    // reads bengali_, so the field is set before both. Colour rows listen for themselves.
    for (const auto &put : tellers_) put(bengali_);
    refresh();
  });
}

// Runs the teller at once and again on each language switch. The list never shrinks, so a teller
// may capture only widgets that live as long as the sheet; this is why a removable colour row has
// its own watch instead.
void PoLineSheet::say(std::function<void(bool)> put) {
  put(bengali_);
  tellers_.push_back(std::move(put));
}

void PoLineSheet::applyProduct(const OrderProductHit &hit) {
  productId_ = hit.id;
  productName_ = hit.name;
  variantLabel_ = hit.variantLabel;
  mrpMinor_ = hit.mrpMinor;
  packSize_ = hit.packSize;
  baseUom_ = hit.baseUom;
  dosageForm_ = hit.dosageForm;
  uomHierarchy_ = hit.uomHierarchyJson;
  // Pack entry opens by itself when a pack holds more than one piece: 10 turns it on, 1 or unknown
  // turns it off. It must follow the assignments above, since piecesPerPack reads them. A quantity
  // or cost already typed is not reset here.
  packMode_ = piecesPerPack().value_or(1) > 1;
  remakePackEntry();
  refresh();
}

std::optional<qint64> PoLineSheet::piecesPerPack() const {
  if (productId_.trimmed().isEmpty()) return std::nullopt;
  return packSizeHint(baseUom_, dosageForm_, packSize_, uomHierarchy_);
}

// Always drops the present pack fields before making new ones, because their pack size and dosage
// form are given only at construction and would be those of the previous product.
void PoLineSheet::remakePackEntry() {
  if (packEntry_) {
    packHost_->removeWidget(packEntry_);
    // deleteLater leaves the widget alive until the event loop runs, so it is hidden at once and
    // the pointer cleared.
    packEntry_->hide();
    packEntry_->deleteLater();
    packEntry_ = nullptr;
  }
  if (!packMode_) return;
  const QPointer<PoLineSheet> self(this);
  // The result goes into the ordinary fields as text, as if typed: 50 pieces becomes "50" in qty_.
  // The cost arrives in paisa and is turned into taka text, because unitCostPaisa parses the field
  // as taka.
  packEntry_ = new GrnPackEntryFields(piecesPerPack(), dosageForm_, [self](const GrnPackComputation &computation) {
    if (!self) return;
    self->qty_->setText(QString::number(computation.pieces));
    self->cost_->setText(takaTextOfPaisa(computation.costPerPieceMinor));
    self->refresh();
  }, this);
  packEntry_->setObjectName(QStringLiteral("po-line-pack-entry"));
  packHost_->addWidget(packEntry_);
}

QCoro::Task<void> PoLineSheet::pickProduct() {
  QPointer<PoLineSheet> self(this);
  const std::optional<OrderProductHit> hit = co_await pickPaperProduct(container_, this, productName_.trimmed());
  // The sheet may be destroyed while the picker is open, so nothing of it is touched after the
  // wait until self is tested. A closed picker without a choice leaves the earlier product in
  // place.
  if (!self || !hit) co_return;
  applyProduct(*hit);
}

void PoLineSheet::addColourRow() {
  const bool bn = bengali_;
  // Serves only the object names; a row is later found by its box, since indexes shift when one is
  // removed.
  const int i = rows_.size();
  const QPointer<PoLineSheet> self(this);
  const auto rebuild = [self](const QString &) {
    if (self) self->refresh();
  };
  ColourRow row;
  row.box = new QWidget(this);
  auto *column = new QVBoxLayout(row.box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto *top = new QHBoxLayout;
  top->setSpacing(8);
  GadgetSuggestField::Props colour;
  colour.options = {QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Blue"), QStringLiteral("Silver"),
                    QStringLiteral("Gold"), QStringLiteral("Gray"), QStringLiteral("Green"), QStringLiteral("Red"),
                    QStringLiteral("Purple"), QStringLiteral("Pink"), QStringLiteral("Titanium")};
  colour.key = QStringLiteral("po-line-variant-value-%1").arg(i);
  colour.onChanged = rebuild;
  row.value = new GadgetSuggestField(colour, row.box);
  top->addWidget(row.value, 1);
  row.qty = poSheetInput(QStringLiteral("po-line-variant-qty-%1").arg(i), row.box);
  row.qty->setInputMethodHints(Qt::ImhDigitsOnly);
  installTextInputFilter(row.qty, digitsInputRule(7));
  row.qty->setFixedWidth(84);
  connect(row.qty, &QLineEdit::textChanged, this, rebuild);
  top->addWidget(row.qty, 0, Qt::AlignTop);
  auto *remove = new QToolButton(row.box);
  remove->setObjectName(QStringLiteral("po-line-variant-remove-%1").arg(i));
  remove->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, remove));
  remove->setAutoRaise(true);
  const QPointer<QWidget> box(row.box);
  connect(remove, &QToolButton::clicked, this, [self, box] {
    // Removal waits for the next turn of the event loop, so the row that owns this button is not
    // taken apart inside the button's own clicked signal.
    QTimer::singleShot(0, self, [self, box] {
      if (self && box) self->removeColourRow(box);
    });
  });
  top->addWidget(remove, 0, Qt::AlignTop);
  column->addLayout(top);
  auto *bottom = new QHBoxLayout;
  bottom->setSpacing(8);
  GadgetSuggestField::Props storage;
  storage.options = {QStringLiteral("64GB"), QStringLiteral("128GB"), QStringLiteral("256GB"), QStringLiteral("512GB"),
                     QStringLiteral("1TB"), QStringLiteral("2TB")};
  storage.key = QStringLiteral("po-line-variant-storage-%1").arg(i);
  storage.onChanged = rebuild;
  row.storage = new GadgetSuggestField(storage, row.box);
  bottom->addWidget(row.storage, 1);
  GadgetSuggestField::Props ram;
  ram.options = {QStringLiteral("2GB"), QStringLiteral("3GB"), QStringLiteral("4GB"), QStringLiteral("6GB"),
                 QStringLiteral("8GB"), QStringLiteral("12GB"), QStringLiteral("16GB"), QStringLiteral("24GB"),
                 QStringLiteral("32GB"), QStringLiteral("48GB"), QStringLiteral("64GB"), QStringLiteral("128GB")};
  ram.key = QStringLiteral("po-line-variant-ram-%1").arg(i);
  ram.onChanged = rebuild;
  row.ram = new GadgetSuggestField(ram, row.box);
  bottom->addWidget(row.ram, 1);
  row.region = new GadgetRegionDropdown(
      std::nullopt,
      [self, box](const std::optional<QString> &region) {
        if (!self) return;
        // The local row is copied into rows_ further down, so the stored one has to be looked up
        // by its box; a reference to the local would dangle. Clearing the region stores an empty
        // text, which poVariantBreakdown turns into none.
        for (ColourRow &candidate : self->rows_) {
          if (candidate.box == box) candidate.regionText = region.value_or(QString());
        }
        self->refresh();
      },
      trEnBn(bn, QStringLiteral("Region"), QStringLiteral("রিজিয়ন")), QStringLiteral("po-line-variant-region-%1").arg(i), row.box);
  bottom->addWidget(row.region, 1);
  column->addLayout(bottom);
  rowsColumn_->addWidget(row.box);
  // The row's hints, now and again in a language switched while it shows; they go with the row.
  const auto tell = [value = row.value, qty = row.qty, remove, storage = row.storage, ram = row.ram, region = row.region](bool now) {
    value->lineEdit()->setPlaceholderText(trEnBn(now, QStringLiteral("Colour (e.g. Graphite)"), QStringLiteral("রঙ (যেমন কালো)")));
    qty->setPlaceholderText(trEnBn(now, QStringLiteral("Qty"), QStringLiteral("সংখ্যা")));
    remove->setToolTip(trEnBn(now, QStringLiteral("Remove row"), QStringLiteral("সারি মুছুন")));
    storage->lineEdit()->setPlaceholderText(trEnBn(now, QStringLiteral("Storage"), QStringLiteral("স্টোরেজ")));
    ram->lineEdit()->setPlaceholderText(trEnBn(now, QStringLiteral("RAM"), QStringLiteral("র্যাম")));
    if (auto *caption = region->findChild<QLabel *>()) caption->setText(trEnBn(now, QStringLiteral("Region"), QStringLiteral("রিজিয়ন")));
  };
  tell(bn);
  watchLocale(row.box, [box = row.box, tell] { tell(isBengaliContext(box)); });
  // A new row is blank and adds nothing to the breakdown, so adding it does not by itself disable
  // Add.
  rows_.append(row);
  refresh();
}

void PoLineSheet::removeColourRow(QWidget *box) {
  for (int i = 0; i < rows_.size(); ++i) {
    if (rows_[i].box != box) continue;
    // Taken out of the list before refresh, so the sum no longer counts it while the widget awaits
    // deletion. The loop must stop here, as the indexes have moved; a box that is not found
    // changes nothing.
    rows_.removeAt(i);
    box->hide();
    box->deleteLater();
    break;
  }
  refresh();
}

QList<PoColourRowText> PoLineSheet::colourRows() const {
  QList<PoColourRowText> texts;
  for (const ColourRow &row : rows_) {
    // Filled by position: the order here must follow the fields of PoColourRowText, or storage and
    // RAM, both plain texts, would swap without a compile error.
    texts.append({row.value->lineEdit()->text(), row.qty->text(), row.storage->lineEdit()->text(), row.ram->lineEdit()->text(),
                  row.regionText});
  }
  return texts;
}

std::optional<qint64> PoLineSheet::unitCostPaisa() const {
  MoneyTakaOptions options;
  options.requirePositive = true;
  return validateMoneyTaka(cost_->text().trimmed(), options).paisa;
}

qint64 PoLineSheet::variantSum() const {
  qint64 sum = 0;
  for (const VariantBreakdownEntry &entry : poVariantBreakdown(colourRows())) sum += entry.qty;  // 7 digits a row: no overflow
  return sum;
}

// The split is optional, so with no usable row any quantity passes. Otherwise the sum must match
// exactly: for an order of 5, Black 3 and Blue 2 pass, Black 3 alone does not.
bool PoLineSheet::variantSumOk() const {
  if (poVariantBreakdown(colourRows()).isEmpty()) return true;
  const std::optional<qint64> qty = poLineQty(qty_->text());
  return qty && *qty == variantSum();
}

bool PoLineSheet::isValid() const {
  return !productId_.trimmed().isEmpty() && poLineQty(qty_->text()) && unitCostPaisa() && variantSumOk();
}

// Tells whether the piece unit can be named. If not, the labels stay at plain "Qty" and "Unit
// cost" and commit sets no unit on the line.
bool PoLineSheet::unitIsKnown() const {
  if (productId_.trimmed().isEmpty()) return false;
  return packPieceUom(dosageForm_, linePieceFactor(baseUom_, dosageForm_, packSize_, uomHierarchy_)).recognised;
}

QString PoLineSheet::pieceWord() const {
  return uomWordLocalized(packPieceUomToken(dosageForm_, linePieceFactor(baseUom_, dosageForm_, packSize_, uomHierarchy_)), bengali_);
}

void PoLineSheet::commit() {
  const std::optional<qint64> qty = poLineQty(qty_->text());
  const std::optional<qint64> cost = unitCostPaisa();
  // The same test that enables the button, made again on the current texts; the two optionals must
  // hold values before they are opened below.
  if (!isValid() || !qty || !cost) return;
  PurchaseOrderLineInput line;
  line.productId = productId_.trimmed();
  // The name is never blank: without one the product id stands in.
  line.productName = productName_.trimmed().isEmpty() ? line.productId : productName_.trimmed();
  line.variantLabel = variantLabel_;
  line.qtyOrdered = *qty;
  line.unitCostMinor = *cost;
  if (unitIsKnown()) line.uom = packPieceUomToken(dosageForm_, linePieceFactor(baseUom_, dosageForm_, packSize_, uomHierarchy_));
  const qint64 vat = poWholeNumber(vat_->text()).value_or(0);
  // Blank and 0 both leave the rate unset, while 500 is stored as 500.
  if (vat >= 1) line.vatRateBps = vat;
  line.variantBreakdown = poVariantBreakdown(colourRows());
  // Kept last because the callback may close the sheet; in showPoLineSheet it closes the route.
  if (onCommit_) onCommit_(line);
}

// Brings every word and state that depends on the input up to date. It runs from textChanged of
// qty_ and cost_, so it must not write to those fields, or it would call itself again.
void PoLineSheet::refresh() {
  const bool bn = bengali_;
  const QPointer<PoLineSheet> self(this);
  product_->setProps(paperProductField(productName_, variantLabel_, bn, [self] {
    if (self) fireAndForget(self->pickProduct(), QStringLiteral("po-line-product"));
  }));

  const std::optional<QString> mrp =
      pharmacy_ ? mrpUnitLabel(baseUom_, dosageForm_, bn, mrpMinor_, packSize_, uomHierarchy_) : std::nullopt;
  mrp_->setText(mrp.value_or(QString()));
  mrp_->setVisible(mrp.has_value());
  const bool known = unitIsKnown();
  qtyLabel_->setText(known ? trEnBn(bn, QStringLiteral("Qty ("), QStringLiteral("পরিমাণ (")) + pieceWord() + QLatin1Char(')')
                           : trEnBn(bn, QStringLiteral("Qty"), QStringLiteral("পরিমাণ")));
  costLabel_->setText(known ? (bn ? QStringLiteral("প্রতি ") + pieceWord() + QStringLiteral(" খরচ") : QStringLiteral("Cost per ") + pieceWord())
                            : trEnBn(bn, QStringLiteral("Unit cost"), QStringLiteral("একক মূল্য")));

  packToggle_->setText(packMode_ ? trEnBn(bn, QStringLiteral("Enter by piece"), QStringLiteral("পিস হিসাবে এন্ট্রি"))
                                  : trEnBn(bn, QStringLiteral("Enter by pack"), QStringLiteral("প্যাক হিসাবে এন্ট্রি")));
  // Offered only outside the gadget form and when a pack holds more than one piece; with a single
  // piece both ways of entry would mean the same.
  packToggle_->setVisible(!gadget_ && piecesPerPack().value_or(1) > 1);

  if (gadget_) {
    const std::optional<qint64> qty = poLineQty(qty_->text());
    // Assigned over ordered, such as 3/5. An unusable quantity shows as 0, giving 3/0.
    const QString ratio = localizedInt(variantSum(), bn) + QLatin1Char('/') + localizedInt(qty.value_or(0), bn);
    const bool ok = variantSumOk();
    sum_->setText(ratio);
    // Goes by the rows on screen, not the usable ones: a single blank row for an order of 5 shows
    // 0/5 in the success tone, as an empty split is valid.
    sum_->setVisible(!rows_.isEmpty());
    setEntryTone(sum_, ok ? ColorToken::success : ColorToken::warning);
    sumWarning_->setText(bn ? QStringLiteral("রঙের পরিমাণের যোগফল অর্ডারকৃত পরিমাণের সমান হতে হবে (") + ratio + QStringLiteral(")।")
                            : QStringLiteral("Colour quantities must add up to the ordered qty (") + ratio + QStringLiteral(")."));
    sumWarning_->setVisible(!rows_.isEmpty() && !ok);
  }
  add_->setEnabled(isValid());
}

QCoro::Task<std::optional<PurchaseOrderLineInput>> showPoLineSheet(QWidget *context, ProviderContainer &container) {
  AppModalSheetOptions options;
  options.scrollableContent = true;
  return showAppModalSheet<PurchaseOrderLineInput>(
      context,
      [&container](ModalRoute<PurchaseOrderLineInput> &route) -> QWidget * {
        // Both references are used after this lambda has returned, so the container and the route
        // must outlive the sheet. The line is moved into the route as the modal's result.
        return new PoLineSheet(container, [&route](PurchaseOrderLineInput line) { route.close(std::move(line)); }, route.context());
      },
      options);
}

}  // namespace tavro
