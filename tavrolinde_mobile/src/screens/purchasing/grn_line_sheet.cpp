/*
 * Collects one goods-receipt line in a modal sheet and hands it to the callback when Add is
 * pressed. The typed texts are the state: small parsing methods turn them into amounts and counts,
 * and refresh(), isValid() and commit() share those methods, so what enables Add is also what is
 * handed on. Edits that affect validity, a picked product or date and a language switch lead to
 * refresh(), which derives visibility, labels, warnings and the Add button anew. serialized_
 * chooses between serial numbers and batch with quantity, and a single cost field moves between
 * the two layouts.
 */
#include "tavrolinde_mobile/src/screens/purchasing/grn_line_sheet_p.h"

#include "tavrolinde_mobile/src/pos/grn_pack_math.h"
#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/expiry_rules.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tavrolinde_mobile/src/widgets/grn_line_charge_fields.h"
#include "tavrolinde_mobile/src/widgets/grn_pack_entry_fields.h"
#include "tavrolinde_mobile/src/widgets/grn_qty_pack_warning.h"
#include "tavrolinde_mobile/src/widgets/product_pick_sheet.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <functional>
#include <tuple>

namespace tavro {

namespace {

constexpr qint64 kMaxLineQty = 1'000'000;
// In paisa: 1,000,000,000 is 10,000,000.00 taka.
constexpr qint64 kMaxMrpPaisa = 1'000'000'000;

// Built once and shared by later calls. The anchors demand that the whole entry be digits: 15
// digits match, while 13 digits or 15 digits with a letter do not.
const QRegularExpression &imeiShape() {
  static const QRegularExpression shape(QStringLiteral("^\\d{14,16}$"));
  return shape;
}

QLineEdit *sheetInput(const QString &key, QWidget *parent) {
  auto *input = new QLineEdit(parent);
  input->setObjectName(key);
  return input;
}

// The filter only guides what is typed; unitCostPaisa() still decides whether the text is an
// amount.
QLineEdit *sheetMoneyInput(const QString &key, QWidget *parent) {
  QLineEdit *input = sheetInput(key, parent);
  input->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  installTextInputFilter(input, priceInputRule());
  setEntryPrefix(input, sessionCurrencySymbol() + QLatin1Char(' '));
  return input;
}

// The expiry button in the danger colour while its date cannot be received.
void markDanger(QPushButton *button, bool danger) {
  // refresh() comes through here on each keystroke, so an unchanged flag returns before the style
  // sheet is set again.
  if (button->property("danger").toBool() == danger) return;
  button->setProperty("danger", danger);
  const QString color = ViraroziColors::of(button).get(ColorToken::danger).name();
  // An empty style sheet gives the button back its normal look.
  button->setStyleSheet(danger ? QStringLiteral("QPushButton { color: %1; border: 1px solid %1; }").arg(color) : QString());
}

}  // namespace

// Trims, skips blank lines and keeps the first of equal entries in typed order: " A1 ", "", "A1",
// "B2" gives A1 and B2. The comparison is case-sensitive, so "a1" and "A1" are two units. The
// result's size is also the line's quantity.
QStringList grnSerialLines(const QString &text) {
  QStringList lines;
  for (const QString &raw : text.split(QLatin1Char('\n'))) {
    const QString entry = raw.trimmed();
    if (!entry.isEmpty() && !lines.contains(entry)) lines.append(entry);
  }
  return lines;
}

// Makes one unit per entry and gives each the same colour and storage, since the sheet asks for
// these once per line.
QList<GoodsReceiptUnitInput> grnUnitsOf(const QStringList &entries, const QString &color, const QString &storage) {
  const auto optionalText = [](const QString &text) {
    const QString trimmed = text.trimmed();
    // Blank becomes no value instead of an empty text, so a skipped optional field is not recorded
    // as an answer.
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
  };
  QList<GoodsReceiptUnitInput> units;
  for (const QString &entry : entries) {
    GoodsReceiptUnitInput unit;
    // Only the shape decides: an entry of fifteen digits goes into imei, "SN-42" into serialNo. No
    // check digit is tested, and a purely numeric serial of 14 to 16 digits is taken as an IMEI.
    if (imeiShape().match(entry).hasMatch()) {
      unit.imei = entry;
    } else {
      unit.serialNo = entry;
    }
    unit.color = optionalText(color);
    unit.storage = optionalText(storage);
    units.append(unit);
  }
  return units;
}

GrnLineSheet::GrnLineSheet(ProviderContainer &container, bool nonVirarozi, bool hasExpiry,
                           std::function<void(GoodsReceiptLineInput)> onCommit,
                           const std::optional<GoodsReceiptLineInput> &seed, QWidget *parent)
    : QWidget(parent),
      container_(container),
      nonVirarozi_(nonVirarozi),
      hasExpiry_(hasExpiry),
      onCommit_(std::move(onCommit)) {
  setObjectName(QStringLiteral("grn-line-sheet"));
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  // Callbacks hold this guarded pointer, which turns null when the sheet is destroyed, so a late
  // call does nothing.
  const QPointer<GrnLineSheet> self(this);
  const auto rebuild = [self] {
    if (self) self->refresh();
  };
  // Each fixed text with its words in both languages, told again when the language is switched.
  QList<std::tuple<std::function<void(const QString &)>, const char *, const char *>> words;
  // The stored closure captures the label pointer by value because it outlives this constructor;
  // only the outer helper may capture by reference. The words are kept as bare pointers, so pass
  // string literals here.
  const auto label = [&](QLabel *shown, const char *en, const char *bengali) {
    words.append({[shown](const QString &text) { shown->setText(text); }, en, bengali});
    return shown;
  };
  const auto captioned = [&](const char *en, const char *bengali, QWidget *field, QWidget *parent) {
    QWidget *box = entryCaptioned(trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bengali)), field, parent);
    // Only direct children are searched, so a label inside the field itself is not mistaken for
    // the caption.
    QLabel *caption = box->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    words.append({[caption, field](const QString &text) {
                    caption->setText(text);
                    // The accessible name is the caption, so it has to change language along with
                    // it.
                    field->setAccessibleName(text);
                  },
                  en, bengali});
    return box;
  };
  // The date printed on the pack, never a guess: a receipt line with expiries waits for its date.
  if (!hasExpiry_) expiry_ = kNoExpirySentinelDate;

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(20, 16, 20, 20);
  column->setSpacing(12);
  column->addWidget(label(entryText(trEnBn(bn, QStringLiteral("Add line"), QStringLiteral("লাইন যোগ করুন")), kitTextTheme().titleLarge,
                                    ColorToken::fg, QStringLiteral("grn-line-sheet-title"), this),
                          "Add line", "লাইন যোগ করুন"));
  // Made without properties; refresh() supplies the text and the tap action.
  product_ = new PickField({}, this);
  product_->setObjectName(QStringLiteral("grn-line-product-id"));
  column->addWidget(product_);

  // A product tracked per unit.
  serialBox_ = new QWidget(this);
  auto *serialColumn = new QVBoxLayout(serialBox_);
  serialColumn->setContentsMargins(0, 0, 0, 0);
  serialColumn->setSpacing(6);
  serials_ = new QPlainTextEdit(serialBox_);
  serials_->setObjectName(QStringLiteral("grn-line-serials"));
  serials_->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
  // Entries are separated by line breaks, so Tab is free to move the focus on instead of adding a
  // tab character to a serial.
  serials_->setTabChangesFocus(true);
  const int lineHeight = serials_->fontMetrics().lineSpacing();
  // The box is between three and six text lines high; longer lists scroll inside it.
  serials_->setMinimumHeight(lineHeight * 3 + 16);
  serials_->setMaximumHeight(lineHeight * 6 + 16);
  connect(serials_, &QPlainTextEdit::textChanged, this, rebuild);
  serialColumn->addWidget(captioned("Serials / IMEIs — one per line", "সিরিয়াল / IMEI — প্রতি লাইনে একটি", serials_, serialBox_));
  unitCount_ = entryText({}, kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("grn-line-unit-count"), serialBox_);
  serialColumn->addWidget(unitCount_);
  duplicates_ = entryText({}, kitTextTheme().bodySmall, ColorToken::warningStrong, QStringLiteral("grn-line-duplicates"), serialBox_);
  serialColumn->addWidget(duplicates_);
  auto *unitExtras = new QHBoxLayout;
  unitExtras->setSpacing(12);
  color_ = sheetInput(QStringLiteral("grn-line-unit-color"), serialBox_);
  storage_ = sheetInput(QStringLiteral("grn-line-unit-storage"), serialBox_);
  storage_->setInputMethodHints(Qt::ImhPreferUppercase);
  unitExtras->addWidget(captioned("Colour (optional)", "রঙ (ঐচ্ছিক)", color_, serialBox_), 1);
  unitExtras->addWidget(captioned("Storage (optional)", "স্টোরেজ (ঐচ্ছিক)", storage_, serialBox_), 1);
  serialColumn->addLayout(unitExtras);
  // The one cost field moves here while the line is serialized (placeCostField): what was typed stays.
  auto *serialCostBox = new QWidget(serialBox_);
  serialCostSlot_ = new QVBoxLayout(serialCostBox);
  serialCostSlot_->setContentsMargins(0, 0, 0, 0);
  serialCostSlot_->setSpacing(4);
  serialCostSlot_->addWidget(label(entryText(trEnBn(bn, QStringLiteral("Unit cost"), QStringLiteral("একক মূল্য")), kitTextTheme().labelMedium,
                                             ColorToken::fgMuted, QStringLiteral("grn-line-serial-cost-label"), serialCostBox),
                                   "Unit cost", "একক মূল্য"));
  serialColumn->addWidget(serialCostBox);
  column->addWidget(serialBox_);

  // Any other product, or none yet.
  ordinaryBox_ = new QWidget(this);
  auto *ordinaryColumn = new QVBoxLayout(ordinaryBox_);
  ordinaryColumn->setContentsMargins(0, 0, 0, 0);
  ordinaryColumn->setSpacing(8);
  batch_ = sheetInput(QStringLiteral("grn-line-batch"), ordinaryBox_);
  connect(batch_, &QLineEdit::textChanged, this, rebuild);
  ordinaryColumn->addWidget(captioned("Batch number", "ব্যাচ নম্বর", batch_, ordinaryBox_));
  auto *qtyCost = new QHBoxLayout;
  qtyCost->setSpacing(12);
  qty_ = sheetInput(QStringLiteral("grn-line-qty"), ordinaryBox_);
  qty_->setInputMethodHints(Qt::ImhDigitsOnly);
  installTextInputFilter(qty_, digitsInputRule(7));
  // The starting quantity is set before the signal is connected. The other way round, refresh()
  // would run here and reach for widgets that are made further down.
  qty_->setText(QStringLiteral("1"));
  connect(qty_, &QLineEdit::textChanged, this, rebuild);
  qtyCost->addWidget(captioned("Qty", "পরিমাণ", qty_, ordinaryBox_), 2);
  auto *costBox = new QWidget(ordinaryBox_);
  auto *costColumn = new QVBoxLayout(costBox);
  // The cost field is moved in and out of this column by position: label at 0, cost at 1, pack
  // echo at 2. Adding a widget above the cost field means changing placeCostField() too.
  ordinaryCostSlot_ = costColumn;
  costColumn->setContentsMargins(0, 0, 0, 0);
  costColumn->setSpacing(4);
  costLabel_ = entryText({}, kitTextTheme().labelMedium, ColorToken::fgMuted, QStringLiteral("grn-line-unit-cost-label"), costBox);
  costColumn->addWidget(costLabel_);
  cost_ = sheetMoneyInput(QStringLiteral("grn-line-unit-cost"), costBox);
  connect(cost_, &QLineEdit::textChanged, this, rebuild);
  costColumn->addWidget(cost_);
  costEcho_ = entryText({}, kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("grn-line-unit-cost-echo"), costBox);
  // Room for two lines of text at most, so a long echo cannot push the form around.
  costEcho_->setMaximumHeight(costEcho_->fontMetrics().lineSpacing() * 2 + 2);
  costColumn->addWidget(costEcho_);
  qtyCost->addWidget(costBox, 3);
  ordinaryColumn->addLayout(qtyCost);
  packWarning_ = new GrnQtyPackWarning({}, [self] {
    if (self) self->applyPackTrapFix();
  }, ordinaryBox_);
  ordinaryColumn->addWidget(packWarning_);
  packToggle_ = new QPushButton(trEnBn(bn, QStringLiteral("Enter by pack"), QStringLiteral("প্যাক হিসাবে এন্ট্রি")), ordinaryBox_);
  words.append({[toggle = packToggle_](const QString &text) { toggle->setText(text); }, "Enter by pack", "প্যাক হিসাবে এন্ট্রি"});
  packToggle_->setObjectName(QStringLiteral("grn-line-pack-toggle"));
  packToggle_->setProperty("variant", QStringLiteral("text"));
  packToggle_->setAutoDefault(false);
  // Switching pack entry on or off leaves the quantity and cost texts as they are; only the extra
  // fields are made or removed.
  connect(packToggle_, &QPushButton::clicked, this, [self] {
    if (!self) return;
    self->packMode_ = !self->packMode_;
    self->remakePackEntry();
    self->refresh();
  });
  ordinaryColumn->addWidget(packToggle_, 0, Qt::AlignLeft);
  packHost_ = new QVBoxLayout;
  packHost_->setContentsMargins(0, 0, 0, 0);
  ordinaryColumn->addLayout(packHost_);
  column->addWidget(ordinaryBox_);

  mrp_ = new GrnLineMrpField(rebuild, this);
  // The VAT and discount fields get the same callback as the inputs above: an edit runs refresh(),
  // which passes the new goods total back through their update().
  vat_ = new GrnLineVatField(rebuild, this);
  discount_ = new GrnLineDiscountField(rebuild, this);
  column->addWidget(mrp_);
  column->addWidget(vat_);
  column->addWidget(discount_);

  expiryBox_ = new QWidget(this);
  auto *expiryColumn = new QVBoxLayout(expiryBox_);
  expiryColumn->setContentsMargins(0, 0, 0, 0);
  expiryColumn->setSpacing(4);
  expiryButton_ = new QPushButton(themedIcon(QStringLiteral("calendar-event"), ColorToken::accent, this), {}, expiryBox_);
  expiryButton_->setObjectName(QStringLiteral("grn-line-expiry"));
  expiryButton_->setProperty("variant", QStringLiteral("outlined"));
  expiryButton_->setAutoDefault(false);
  connect(expiryButton_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickExpiry(), QStringLiteral("grn-line-expiry"));
  });
  expiryColumn->addWidget(expiryButton_, 0, Qt::AlignLeft);
  expired_ = entryText(trEnBn(bn, QStringLiteral("This expiry date is already past — expired stock cannot be received. Check the date on the pack."),
                              QStringLiteral("এই মেয়াদ ইতিমধ্যে পেরিয়ে গেছে — মেয়াদোত্তীর্ণ স্টক গ্রহণ করা যায় না। প্যাকের তারিখ আবার দেখুন।")),
                       kitTextTheme().bodySmall, ColorToken::danger, QStringLiteral("grn-line-expiry-expired"), expiryBox_);
  label(expired_, "This expiry date is already past — expired stock cannot be received. Check the date on the pack.",
        "এই মেয়াদ ইতিমধ্যে পেরিয়ে গেছে — মেয়াদোত্তীর্ণ স্টক গ্রহণ করা যায় না। প্যাকের তারিখ আবার দেখুন।");
  expiryColumn->addWidget(expired_);
  column->addWidget(expiryBox_);
  column->addStretch(1);

  add_ = new QPushButton(trEnBn(bn, QStringLiteral("Add"), QStringLiteral("যোগ করুন")), this);
  words.append({[add = add_](const QString &text) { add->setText(text); }, "Add", "যোগ করুন"});
  add_->setObjectName(QStringLiteral("grn-line-sheet-add"));
  add_->setProperty("variant", QStringLiteral("filled"));
  add_->setMinimumHeight(48);
  connect(add_, &QPushButton::clicked, this, [self] {
    if (self) self->commit();
  });
  column->addWidget(add_);

  // The seed is applied after everything is built because setText() on batch, quantity and cost
  // runs refresh() at once, and that needs the charge fields, the expiry button and the Add button
  // to exist.
  if (seed) {
    // A line from a purchase order: what the order knew stays, batch and expiry are asked for.
    productId_ = seed->productId;
    productName_ = seed->productName;
    variantLabel_ = seed->variantLabel;
    poLineId_ = seed->poLineId;
    batch_->setText(seed->batchNo);
    qty_->setText(QString::number(seed->qtyReceived));
    cost_->setText(takaTextOfPaisa(seed->unitCostMinor));
    // An absent optional amount leaves its field blank, so "not entered" does not turn into 0.
    // Filling the VAT and discount fields this way sends no callback; the refresh() after this
    // block brings them up to date.
    if (seed->mrpMinor) mrp_->input()->setText(takaTextOfPaisa(*seed->mrpMinor));
    if (seed->vatMinor) vat_->input()->setText(takaTextOfPaisa(*seed->vatMinor));
    if (seed->discountMinor) discount_->input()->setText(takaTextOfPaisa(*seed->discountMinor));
    if (hasExpiry_) {
      // Zero and anything from the no-expiry sentinel upwards is not a date from a pack, so it is
      // dropped and the user has to pick one.
      if (seed->expiryDate > 0 && seed->expiryDate < kNoExpirySentinelSeconds) {
        expiry_ = QDateTime::fromSecsSinceEpoch(seed->expiryDate, Qt::UTC);
      } else {
        expiry_.reset();
      }
    }
  }
  // Runs with or without a seed: texts and visibility that depend on the state are first set here.
  refresh();
  // A language switched while the sheet is open: its words turn to it with the product, serials, figures and
  // expiry as typed or picked (the charge fields follow on their own).
  watchLocale(this, [this, words] {
    // A locale can change without a change of language, and then there is nothing to tell again.
    if (isBengaliContext(this) == bengali_) return;
    bengali_ = isBengaliContext(this);
    // The fixed words come first; refresh() then redoes the texts that depend on what was entered.
    for (const auto &[put, en, bengali] : words) put(trEnBn(bengali_, QString::fromUtf8(en), QString::fromUtf8(bengali)));
    refresh();
  });
}

// Replaces what is known about the product but leaves typed texts, the expiry and the order line
// id alone. The fields must be set before remakePackEntry(), which builds its widget from the pack
// size, piece unit and product id.
void GrnLineSheet::applyProduct(const OrderProductHit &hit) {
  productId_ = hit.id;
  productName_ = hit.name;
  variantLabel_ = hit.variantLabel;
  serialized_ = hit.isSerialized();
  piecesPerPack_ = packSizeHint(hit.baseUom, hit.dosageForm, hit.packSize, hit.uomHierarchyJson);
  pieceUnit_ = hit.dosageForm;
  // Pack entry opens by itself for a pack of more than one piece. An unknown size counts as 1, so
  // it stays closed.
  packMode_ = piecesPerPack_.value_or(1) > 1;
  remakePackEntry();
  refresh();
}

void GrnLineSheet::setExpiry(QDate day) {
  expiry_ = pickedExpiryInstant(day);
  refresh();
}

QCoro::Task<void> GrnLineSheet::pickProduct() {
  QPointer<GrnLineSheet> self(this);
  // The sheet can be closed while the picker is open, so the guarded pointer is tested before any
  // member is touched again. No pick leaves the product as it was.
  const std::optional<OrderProductHit> hit = co_await pickPaperProduct(container_, this, productName_.trimmed());
  if (!self || !hit) co_return;
  applyProduct(*hit);
}

QCoro::Task<void> GrnLineSheet::pickExpiry() {
  QPointer<GrnLineSheet> self(this);
  std::optional<QDate> initial;
  // The instant is read at UTC+6 to get the calendar day in Dhaka: 18:30 UTC on the 30th is
  // already 00:30 on the 31st there, and the UTC day would open the picker one day early.
  if (expiry_) initial = expiry_->toOffsetFromUtc(6 * 3600).date();
  std::optional<QDate> day;
  try {
    day = co_await showExpiryPickerSheet(this, container_, initial);
  } catch (const std::exception &) {
    // A picker that fails is treated like one that was dismissed: the earlier date stays.
    co_return;
  }
  if (!self || !day) co_return;
  setExpiry(*day);
}

// Asks for an amount above zero, unlike the VAT and discount, where 0 is a meaningful entry. No
// value means blank or refused, and either one keeps Add disabled.
std::optional<qint64> GrnLineSheet::unitCostPaisa() const {
  MoneyTakaOptions options;
  options.requirePositive = true;
  return validateMoneyTaka(cost_->text().trimmed(), options).paisa;
}

std::optional<qint64> GrnLineSheet::qtyValue() const {
  bool ok = false;
  const qint64 value = qty_->text().trimmed().toLongLong(&ok);
  // Empty text fails the conversion, so it gives no value instead of 0. The accepted range is 1 to
  // 1,000,000, both included; seven typed digits can still exceed it, for example 2000000.
  if (!ok || value < 1 || value > kMaxLineQty) return std::nullopt;
  return value;
}

// Blank, refused text and 0 all come back as no value. mrpInvalid() tells them apart by looking at
// the text.
std::optional<qint64> GrnLineSheet::mrpPaisa() const {
  const QString text = mrp_->input()->text().trimmed();
  if (text.isEmpty()) return std::nullopt;
  MoneyTakaOptions options;
  options.maxPaisa = kMaxMrpPaisa;
  const std::optional<qint64> paisa = validateMoneyTaka(text, options).paisa;
  return paisa && *paisa > 0 ? paisa : std::nullopt;
}

// Blank is fine because the MRP is optional, but "0" is invalid: the text is not empty and
// mrpPaisa() gives nothing for it.
bool GrnLineSheet::mrpInvalid() const { return !mrp_->input()->text().trimmed().isEmpty() && !mrpPaisa(); }

// Zero is kept as a value here, so commit() can pass on "no VAT" or "no discount" as distinct from
// a field left blank.
std::optional<qint64> GrnLineSheet::chargePaisa(const QLineEdit *input) const {
  const QString text = input->text().trimmed();
  if (text.isEmpty()) return std::nullopt;
  return validateMoneyTaka(text).paisa;
}

// Something was typed and no amount came out of it; a blank field is not an error.
bool GrnLineSheet::chargeInvalid(const QLineEdit *input) const {
  return !input->text().trimmed().isEmpty() && !chargePaisa(input);
}

// Goods before VAT and discount, in paisa. A unit cost of 1250 with quantity 4 gives 5000, and
// with three distinct serials 3750. Zero stands for "not known yet", and those who use it treat it
// so.
qint64 GrnLineSheet::lineGoodsMinor() const {
  const std::optional<qint64> cost = unitCostPaisa();
  const std::optional<qint64> count = serialized_ ? std::optional<qint64>(grnSerialLines(serials_->toPlainText()).size()) : qtyValue();
  if (!cost || !count || *cost < 1 || *count < 1) return 0;
  return *cost * *count;
}

// With goods of 5000 and VAT of 870 the ceiling is 5870: a discount of 5870 passes and 5871 does
// not. While the goods total is 0 nothing is over the ceiling, since there is no line to compare
// with; the missing cost or quantity blocks Add instead.
bool GrnLineSheet::discountOverCeiling() const {
  const qint64 goods = lineGoodsMinor();
  const std::optional<qint64> discount = chargePaisa(discount_->input());
  const std::optional<qint64> vat = chargePaisa(vat_->input());
  const qint64 ceiling = (goods > 0 ? goods : 0) + (vat && *vat >= 1 ? *vat : 0);
  return goods > 0 && discount && *discount > 0 && *discount > ceiling;
}

bool GrnLineSheet::expiryExpired() const {
  // A missing date is not an expired one; isValid() refuses it separately. Serialized lines carry
  // no expiry and are not tested.
  if (!hasExpiry_ || serialized_ || !expiry_) return false;
  return isExpiredExpiryDate(*expiry_, container_.read(clockProvider)->nowUtc());
}

bool GrnLineSheet::packAware() const { return piecesPerPack_.value_or(1) > 1; }

// Three outcomes: no value for a product without a pack of two or more, which hides the echo; an
// empty text while the cost is unreadable, which keeps its label in place; otherwise the price of
// a full pack. A cost of 250 paisa with 10 pieces shows 2500 paisa per box of 10.
std::optional<QString> GrnLineSheet::packCostEcho() const {
  if (!piecesPerPack_ || *piecesPerPack_ < 2) return std::nullopt;
  const std::optional<qint64> cost = unitCostPaisa();
  if (!cost) return QString();
  const qint64 pieces = *piecesPerPack_;
  const QString pack = paperMoney(*cost * pieces, bengali_);
  if (bengali_) return QStringLiteral("= ") + localizedInt(pieces, true) + QStringLiteral("টির") + QStringLiteral(" বাক্সে ") + pack;
  return QStringLiteral("= ") + pack + QStringLiteral(" per box of ") + QString::number(pieces);
}

void GrnLineSheet::remakePackEntry() {
  if (packEntry_) {
    packHost_->removeWidget(packEntry_);
    // deleteLater() acts only when control is back in the event loop, so the old widget is hidden
    // now and the pointer cleared. Otherwise old and new fields would show together for a moment.
    packEntry_->hide();
    packEntry_->deleteLater();
    packEntry_ = nullptr;
  }
  if (!packMode_) return;
  const QPointer<GrnLineSheet> self(this);
  // The pack fields write their result into the ordinary quantity and cost inputs, so there is one
  // source for checks and commit. 30 pieces at 250 paisa appear as "30" and "2.50".
  packEntry_ = new GrnPackEntryFields(piecesPerPack_, pieceUnit_, [self](const GrnPackComputation &computation) {
    if (!self) return;
    self->qty_->setText(QString::number(computation.pieces));
    self->cost_->setText(takaTextOfPaisa(computation.costPerPieceMinor));
    self->refresh();
  }, ordinaryBox_);
  packEntry_->setObjectName(QStringLiteral("grn-pack-entry-") + productId_);
  packHost_->addWidget(packEntry_);
}

void GrnLineSheet::applyPackTrapFix() {
  bool ok = false;
  const qint64 typed = qty_->text().trimmed().toLongLong(&ok);
  // The fix is worked out from both texts before either is replaced. An unreadable quantity goes
  // in as 0 and an unknown pack size as 1.
  const PackTrapFix fix = packTrapFix(piecesPerPack_.value_or(1), ok ? typed : 0, cost_->text());
  qty_->setText(QString::number(fix.quantity));
  cost_->setText(fix.costText);
  refresh();
}

// The single rule for Add. The first two tests hold for both kinds of line; a serialized one then
// needs at least one serial, while any other needs a batch number, a quantity in range and an
// expiry that has not passed.
bool GrnLineSheet::isValid() const {
  if (productId_.trimmed().isEmpty() || !unitCostPaisa()) return false;
  if (mrpInvalid() || chargeInvalid(vat_->input()) || chargeInvalid(discount_->input()) || discountOverCeiling()) return false;
  if (serialized_) return !grnSerialLines(serials_->toPlainText()).isEmpty();
  if (batch_->text().trimmed().isEmpty() || !qtyValue() || expiryExpired()) return false;
  // A line completed from an order has no expiry until one is picked.
  return !(hasExpiry_ && !expiry_);
}

void GrnLineSheet::commit() {
  // Not just a repeat of the disabled button: the cost, quantity and expiry are dereferenced below
  // without further tests and rely on this check.
  if (!isValid()) return;
  const std::optional<qint64> cost = unitCostPaisa();
  GoodsReceiptLineInput line;
  line.productId = productId_.trimmed();
  // The product id stands in when there is no name, so the line is not left nameless.
  line.productName = productName_.trimmed().isEmpty() ? line.productId : productName_.trimmed();
  line.variantLabel = variantLabel_;
  line.poLineId = poLineId_;
  line.unitCostMinor = *cost;
  line.vatMinor = chargePaisa(vat_->input());
  line.discountMinor = chargePaisa(discount_->input());
  if (serialized_) {
    line.units = grnUnitsOf(grnSerialLines(serials_->toPlainText()), color_->text(), storage_->text());
    // Counted from the units and not from the quantity field, so repeated serials do not raise it.
    line.qtyReceived = line.units.size();
    line.expiryDate = 0;
  } else {
    line.batchNo = batch_->text().trimmed();
    line.qtyReceived = *qtyValue();
    // Milliseconds are cut to whole seconds. A line that takes no expiry gets the sentinel,
    // whereas a serialized one gets 0 above.
    line.expiryDate = hasExpiry_ ? expiry_->toMSecsSinceEpoch() / 1000 : kNoExpirySentinelSeconds;
    line.mrpMinor = mrpPaisa();
  }
  if (onCommit_) onCommit_(line);
}

// Moves one input instead of keeping two in step, so a typed cost survives a change between a
// serialized and an ordinary product.
void GrnLineSheet::placeCostField() {
  QVBoxLayout *target = serialized_ ? serialCostSlot_ : ordinaryCostSlot_;
  QVBoxLayout *other = serialized_ ? ordinaryCostSlot_ : serialCostSlot_;
  // Called on each refresh(), so it stops here when the field is already in the right column.
  if (target->indexOf(cost_) >= 0) return;
  other->removeWidget(cost_);
  // Under its label in either place (in the ordinary column the pack echo follows it).
  target->insertWidget(1, cost_);
  // Qt hides a widget when its parent changes, and moving to the other column does that, so it has
  // to be shown again.
  cost_->show();
  // Only the serialized case is named here; refresh() takes the ordinary name from the cost label,
  // which can name the piece.
  if (serialized_) cost_->setAccessibleName(trEnBn(bengali_, QStringLiteral("Unit cost"), QStringLiteral("একক মূল্য")));
}

// Safe to repeat: it does not set the text of the serials, batch, quantity or cost inputs, whose
// change signals lead back here, so it cannot start a loop.
void GrnLineSheet::refresh() {
  const bool bn = bengali_;
  const QPointer<GrnLineSheet> self(this);
  product_->setProps(paperProductField(productName_, variantLabel_, bn, [self] {
    if (self) fireAndForget(self->pickProduct(), QStringLiteral("grn-line-product"));
  }));

  // Comes before the boxes are shown or hidden, so the cost field is already in the one that will
  // be visible.
  placeCostField();
  serialBox_->setVisible(serialized_);
  ordinaryBox_->setVisible(!serialized_);
  if (serialized_) {
    const QStringList lines = grnSerialLines(serials_->toPlainText());
    // Non-blank lines before repeats are dropped. Five such lines with four distinct entries
    // report one duplicate; the typed text itself is not altered.
    int raw = 0;
    for (const QString &line : serials_->toPlainText().split(QLatin1Char('\n'))) raw += line.trimmed().isEmpty() ? 0 : 1;
    unitCount_->setText(QString::number(lines.size()) + trEnBn(bn, QStringLiteral(" unit(s)"), QStringLiteral(" টি ইউনিট")));
    duplicates_->setVisible(raw > lines.size());
    duplicates_->setText(QString::number(raw - lines.size()) +
                         trEnBn(bn, QStringLiteral(" duplicate(s) removed"), QStringLiteral(" টি ডুপ্লিকেট বাদ দেওয়া হয়েছে")));
  } else {
    if (packAware()) {
      // packAware() has just confirmed a pack size above 1, so the value can be taken without
      // another test.
      const QString word = uomWordLocalized(packPieceUomToken(pieceUnit_, *piecesPerPack_), bn);
      costLabel_->setText(bn ? QStringLiteral("প্রতি ") + word + QStringLiteral(" খরচ") : QStringLiteral("Cost per ") + word);
    } else {
      costLabel_->setText(trEnBn(bn, QStringLiteral("Unit cost"), QStringLiteral("একক মূল্য")));
    }
    cost_->setAccessibleName(costLabel_->text());
    const std::optional<QString> echo = packCostEcho();
    // Visibility follows the presence of a value, not its text: an empty echo still holds its
    // line, so the form does not jump when a cost is typed.
    costEcho_->setVisible(echo.has_value());
    costEcho_->setText(echo.value_or(QString()));
    bool ok = false;
    const qint64 typed = qty_->text().trimmed().toLongLong(&ok);
    GrnQtyPackWarningInputs warning;
    // The warning gets the number as typed, even beyond the limit in qtyValue(), because a
    // mistaken quantity is what it is there to judge.
    warning.enteredQuantity = ok ? typed : 0;
    warning.packSize = piecesPerPack_.value_or(1);
    warning.dosageForm = pieceUnit_;
    warning.fixEnabled = true;
    packWarning_->setInputs(warning);
    packToggle_->setIcon(themedIcon(packMode_ ? QStringLiteral("check-circle-fill") : QStringLiteral("check-circle"), ColorToken::accent, this));
  }

  // Worked out once so that the VAT and discount fields base their chips and notes on the same
  // total.
  const qint64 goods = lineGoodsMinor();
  // commit() sends an MRP for ordinary lines only, so the field is hidden for serialized ones.
  mrp_->setVisible(!nonVirarozi_ && !serialized_);
  vat_->setVisible(!nonVirarozi_);
  discount_->setVisible(!nonVirarozi_);
  mrp_->update(mrpInvalid());
  vat_->update(goods, chargeInvalid(vat_->input()));
  // The discount field also needs the VAT, because VAT raises the limit that its cap message
  // names.
  discount_->update(goods, chargePaisa(vat_->input()), chargeInvalid(discount_->input()), discountOverCeiling());

  expiryBox_->setVisible(hasExpiry_ && !serialized_);
  if (hasExpiry_ && !serialized_) {
    DhakaDateOptions options;
    options.locale = locale();
    options.pattern = QStringLiteral("yMMMd");
    expiryButton_->setText(expiry_ ? QStringLiteral("Expires ") + formatDhakaDate(*expiry_, options)
                                   : trEnBn(bn, QStringLiteral("Pick the expiry date"), QStringLiteral("মেয়াদের তারিখ বাছাই করুন")));
    const bool expired = expiryExpired();
    // The button is in the danger colour for a missing date as well as an expired one, since both
    // block Add; the sentence below it appears only for a date that has passed.
    markDanger(expiryButton_, expired || !expiry_);
    expired_->setVisible(expired);
  }
  // Stays at the end as the summary of the state shown above, using the same test that commit()
  // repeats.
  add_->setEnabled(isValid());
}

QCoro::Task<std::optional<GoodsReceiptLineInput>> showGrnLineSheet(QWidget *context, ProviderContainer &container,
                                                                   bool nonVirarozi, bool hasExpiry,
                                                                   std::optional<GoodsReceiptLineInput> seed) {
  AppModalSheetOptions options;
  options.scrollableContent = true;
  // The builder holds the container by reference, so the container must outlive the sheet; the
  // seed is copied into it.
  return showAppModalSheet<GoodsReceiptLineInput>(
      context,
      [&container, nonVirarozi, hasExpiry, seed](ModalRoute<GoodsReceiptLineInput> &route) -> QWidget * {
        // A valid commit closes the route with the line, which becomes the result of this call.
        // The route is captured by reference and so has to live as long as the sheet can commit.
        return new GrnLineSheet(container, nonVirarozi, hasExpiry,
                                [&route](GoodsReceiptLineInput line) { route.close(std::move(line)); }, seed,
                                route.context());
      },
      options);
}

}  // namespace tavro
