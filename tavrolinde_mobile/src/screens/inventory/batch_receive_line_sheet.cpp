/*
 * Collects one received line in a form and hands it to its caller as a pending line; nothing here
 * stores the receipt. A product comes from search, a scan or the barcode sheet into selected_, and
 * refresh() then shapes the form: batch number, quantity and expiry for counted or weighed goods,
 * a list of codes for serialized ones. Input changes lead back to refresh(), which only redraws,
 * while submit() does the checking and stops at the first error. The sheet ends through onDone_,
 * with a line when it is confirmed and with nothing when it is cancelled.
 */
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_line_sheet_p.h"

#include "tavrolinde_mobile/src/screens/inventory/serialized_intake/condition_grade_chips_p.h"

#include "tavrolinde_mobile/src/state/stock_entry_lookups.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_money_fields_p.h"
#include "tavrolinde_mobile/src/pos/pos_money.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/imei.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/catalog_entry_sheets.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/responsive.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace tavro {

namespace {

// The limit per line in whole units, kilograms or litres. It also limits the number of serial
// codes, and is multiplied by 1000 where a weight is held in thousandths.
constexpr qint64 kReceiveMaxQuantity = 1'000'000;

QLineEdit *sheetInput(const QString &key, int maxLength, QWidget *parent) {
  auto *input = new QLineEdit(parent);
  input->setObjectName(key);
  input->setMaxLength(maxLength);
  return input;
}

// Tells variants of one product apart in the results and in the selected box: name "Shirt" with
// label "Red" gives "Shirt · Red". A missing or blank label leaves the bare name, without a
// dangling separator.
QString lineSheetDisplayName(const Product &product) {
  const QString label = product.variantLabel.value_or(QString()).trimmed();
  return label.isEmpty() ? product.name : product.name + QStringLiteral(" · ") + label;
}

QString lineSheetTrimmedLocation(const Product &product) { return product.storageLocation.value_or(QString()).trimmed(); }

// Turns a blank field into "not given", so that an untouched colour or storage is not passed on as
// an empty text.
std::optional<QString> lineSheetOptionalTrimmed(const QLineEdit *input) {
  const QString text = input->text().trimmed();
  return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

}  // namespace

// Splits on any kind of line break, trims each piece, and drops blanks and repeats while keeping
// the order typed. "A1", " A1 ", an empty line and "B2" give two codes, A1 and B2. The comparison
// is case-sensitive, so "a1" and "A1" count as two. The unit count, the goods total and the
// submitted units all use this result, which keeps them in agreement.
QStringList batchReceiveSerialLines(const QString &text) {
  QStringList codes;
  for (const QString &piece : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
    const QString code = piece.trimmed();
    if (!code.isEmpty() && !codes.contains(code)) codes.append(code);
  }
  return codes;
}

// Builds every field once, for all kinds of product; refresh() later shows the ones that apply.
// The container is kept by reference and must outlive the sheet. The callback is called without a
// null test, so it must be set.
BatchReceiveLineSheet::BatchReceiveLineSheet(ProviderContainer &container,
                                             std::function<void(std::optional<BatchReceivePendingLine>)> onDone,
                                             QWidget *parent)
    : QWidget(parent), container_(container), onDone_(std::move(onDone)) {
  setObjectName(QStringLiteral("batch-receive-line-sheet"));
  // The language and the two shop settings are read once here. The captions are built from them
  // and not rebuilt, so a change shows the next time the sheet is opened.
  bengali_ = isBengaliContext(parent ? parent : this);
  hasExpiry_ = container_.read(hasExpiryProvider);
  pharmacy_ = !container_.read(isNonViraroziProvider);
  const bool bn = bengali_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // In the panel's own colour: a dialog on wide windows, a sheet on narrow ones.
  auto *body = new TonePanel(ResponsiveContext::isWide(parent ? parent : this) ? ColorToken::surfaceElevated : ColorToken::surface,
                             std::nullopt, 0, scroll);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(20, 24, 20, 16);
  column->setSpacing(12);
  column->addWidget(receiveSheetText(trEnBn(bn, QStringLiteral("Add a batch"), QStringLiteral("ব্যাচ যোগ করুন")), kitTextTheme().titleLarge, ColorToken::fg, body, QFont::DemiBold));

  auto *searchRow = new QHBoxLayout;
  search_ = sheetInput(QStringLiteral("batch-receive-line-product-search"), 200, body);
  search_->setPlaceholderText(trEnBn(bn, QStringLiteral("Product (search or scan)"), QStringLiteral("পণ্য (খুঁজুন বা স্ক্যান করুন)")));
  // textEdited reports only what the user types, unlike textChanged. pick() writes the product's
  // name into this field, and with textChanged that would start a new search and open the results
  // again right after a choice.
  connect(search_, &QLineEdit::textEdited, this, &BatchReceiveLineSheet::onSearchChanged);
  searchRow->addWidget(search_, 1);
  auto *scan = new QToolButton(body);
  scan->setObjectName(QStringLiteral("batch-receive-line-scan-button"));
  scan->setIcon(themedIcon(QStringLiteral("upc-scan"), ColorToken::accent, body));
  scan->setToolTip(trEnBn(bn, QStringLiteral("Scan"), QStringLiteral("স্ক্যান")));
  const QPointer<BatchReceiveLineSheet> self(this);
  connect(scan, &QToolButton::clicked, this, [self] {
    if (self) fireAndForget(self->scanOnce(), QStringLiteral("batch-receive-line-scan"));
  });
  searchRow->addWidget(scan);
  column->addLayout(searchRow);

  auto *resultsScroll = new QScrollArea(body);
  resultsScroll->setObjectName(QStringLiteral("batch-receive-line-results"));
  resultsScroll->setWidgetResizable(true);
  // The results scroll within 200 pixels, so a long list of matches does not push the rest of the
  // form far down.
  resultsScroll->setMaximumHeight(200);
  resultsPanel_ = resultsScroll;
  auto *resultsBody = new QWidget(resultsScroll);
  resultsColumn_ = new QVBoxLayout(resultsBody);
  resultsColumn_->setContentsMargins(0, 0, 0, 0);
  resultsColumn_->setSpacing(0);
  resultsScroll->setWidget(resultsBody);
  resultsScroll->hide();
  column->addWidget(resultsScroll);

  selectedBox_ = receiveSheetToneBox(QStringLiteral("batch-receive-line-selected"), ColorToken::successStrong, ColorToken::successSubtle, body);
  column->addWidget(selectedBox_);

  batchNo_ = sheetInput(QStringLiteral("batch-receive-line-batch-no"), 64, body);
  batchNo_->setInputMethodHints(Qt::ImhUppercaseOnly);
  batchForm_ = receiveSheetLabelled(trEnBn(bn, QStringLiteral("Batch number"), QStringLiteral("ব্যাচ নম্বর")), batchNo_, body);
  column->addWidget(batchForm_);

  auto *qtyCost = new QHBoxLayout;
  qtyCost->setSpacing(10);
  qty_ = sheetInput(QStringLiteral("batch-receive-line-qty"), 7, body);
  qty_->setInputMethodHints(Qt::ImhDigitsOnly);
  // A point only for goods received by weight ("12.5" kg).
  filterReceiveInput(qty_, [this](QChar c) {
    return (c >= u'0' && c <= u'9') || (c == u'.' && selectedWeighedUnit());
  }, 7);
  qtyBox_ = receiveSheetLabelled(trEnBn(bn, QStringLiteral("Quantity"), QStringLiteral("পরিমাণ")), qty_, body);
  // The caption is found as the QLabel inside the labelled box, because refresh() rewrites it with
  // the product's unit. If another label is put into that box, this lookup may return the wrong
  // one.
  qtyCaption_ = qtyBox_->findChild<QLabel *>();
  qtyCost->addWidget(qtyBox_, 1, Qt::AlignTop);
  cost_ = new BatchReceiveCostField(false, body);
  qtyCost->addWidget(cost_, 1, Qt::AlignTop);
  column->addLayout(qtyCost);

  storage_ = sheetInput(QStringLiteral("batch-receive-line-storage-location"), 120, body);
  storage_->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. Shelf A3"), QStringLiteral("যেমন তাক A3")));
  storageBox_ = receiveSheetLabelled(trEnBn(bn, QStringLiteral("Storage location"), QStringLiteral("সংরক্ষণের জায়গা")), storage_, body,
                         trEnBn(bn, QStringLiteral("Optional — saved on the product"), QStringLiteral("ঐচ্ছিক — পণ্যে সংরক্ষিত হবে")));
  column->addWidget(storageBox_);

  PickFieldProps expiryProps;
  expiryProps.label = pharmacy_ ? trEnBn(bn, QStringLiteral("Expiry date *"), QStringLiteral("মেয়াদের তারিখ *"))
                                : trEnBn(bn, QStringLiteral("Expiry date"), QStringLiteral("মেয়াদের তারিখ"));
  expiryProps.placeholder = trEnBn(bn, QStringLiteral("Tap to pick"), QStringLiteral("বাছাই করতে চাপুন"));
  expiryProps.icon = QStringLiteral("calendar-event");
  expiryProps.onTap = [self] {
    if (self) fireAndForget(self->pickExpiry(), QStringLiteral("batch-receive-line-expiry"));
  };
  expiryField_ = new PickField(expiryProps, body);
  expiryField_->setObjectName(QStringLiteral("batch-receive-line-expiry"));
  expiryBox_ = new QWidget(body);
  auto *expiryColumn = new QVBoxLayout(expiryBox_);
  expiryColumn->setContentsMargins(0, 0, 0, 0);
  expiryField_->setParent(expiryBox_);
  expiryColumn->addWidget(expiryField_);
  expiredWarning_ = receiveSheetToneBox(QStringLiteral("batch-receive-line-expired-warning"), ColorToken::warningStrong,
                                        ColorToken::warningSubtle, expiryBox_);
  expiryColumn->addWidget(expiredWarning_);
  if (!pharmacy_) {
    expiryColumn->addWidget(receiveSheetText(trEnBn(bn, QStringLiteral("Leave blank for items that don't expire"),
                                             QStringLiteral("মেয়াদ না থাকলে ফাঁকা রাখুন")),
                                      kitTextTheme().bodySmall, ColorToken::fgMuted, expiryBox_));
  }
  column->addWidget(expiryBox_);

  mrp_ = new BatchReceiveMrpField(body);
  column->addWidget(mrp_);

  // This callback runs refresh(), which uses widgets created further down, such as serials_ and
  // imeiWarning_. It must not fire before the constructor has finished.
  charges_ = new BatchReceiveLineChargeFields([this] { refresh(); }, body);
  column->addWidget(charges_);

  serialForm_ = new QWidget(body);
  auto *serialColumn = new QVBoxLayout(serialForm_);
  serialColumn->setContentsMargins(0, 0, 0, 0);
  serialColumn->setSpacing(10);
  auto *unitRow = new QHBoxLayout;
  unitColor_ = sheetInput(QStringLiteral("batch-receive-line-unit-color"), 64, serialForm_);
  unitStorage_ = sheetInput(QStringLiteral("batch-receive-line-unit-storage"), 64, serialForm_);
  unitRow->addWidget(receiveSheetLabelled(trEnBn(bn, QStringLiteral("Color (optional)"), QStringLiteral("রং (ঐচ্ছিক)")), unitColor_, serialForm_), 1);
  unitRow->addWidget(receiveSheetLabelled(trEnBn(bn, QStringLiteral("Storage (optional)"), QStringLiteral("স্টোরেজ (ঐচ্ছিক)")), unitStorage_, serialForm_), 1);
  serialColumn->addLayout(unitRow);
  serialColumn->addWidget(receiveSheetText(trEnBn(bn, QStringLiteral("Condition (optional)"), QStringLiteral("অবস্থা (ঐচ্ছিক)")), kitTextTheme().labelMedium,
                                    ColorToken::fgMuted, serialForm_));
  // The kit's filter chips: the chosen grade is drawn as chosen, the others plain, in light and dark.
  conditionChips_ = new ConditionGradeChips(QStringLiteral("batch-receive-line-grade-"), [this](std::optional<QString> grade) {
    // condition_ holds the chosen grade, and refresh() passes it back to the chips, so what is
    // drawn as chosen and what goes into the submitted units come from the same field.
    condition_ = std::move(grade);
    refresh();
  }, serialForm_);
  serialColumn->addWidget(conditionChips_);
  serials_ = new QPlainTextEdit(serialForm_);
  serials_->setObjectName(QStringLiteral("batch-receive-line-serials"));
  serials_->setPlaceholderText(trEnBn(bn, QStringLiteral("One per device"), QStringLiteral("প্রতি ডিভাইসে একটি")));
  serials_->setInputMethodHints(Qt::ImhUppercaseOnly);
  // The box grows with the font: at a line spacing of 20 pixels it is between 92 pixels (four
  // lines) and 212 pixels (ten lines) high, and longer lists scroll inside it.
  const int line = serials_->fontMetrics().lineSpacing();
  serials_->setMinimumHeight(line * 4 + 12);
  serials_->setMaximumHeight(line * 10 + 12);
  connect(serials_, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
  serialColumn->addWidget(receiveSheetLabelled(trEnBn(bn, QStringLiteral("Serials / IMEIs (one per line)"), QStringLiteral("সিরিয়াল / IMEI (প্রতি লাইনে একটি)")),
                                   serials_, serialForm_));
  unitCount_ = receiveSheetText(QString(), kitTextTheme().labelLarge, ColorToken::fg, serialForm_, QFont::DemiBold);
  unitCount_->setObjectName(QStringLiteral("batch-receive-line-unit-count"));
  serialColumn->addWidget(unitCount_);
  imeiWarning_ = receiveSheetToneBox(QStringLiteral("batch-receive-line-imei-warning"), ColorToken::warningStrong, ColorToken::warningSubtle, serialForm_);
  serialColumn->addWidget(imeiWarning_);
  column->addWidget(serialForm_);

  error_ = receiveSheetToneBox(QStringLiteral("batch-receive-line-error"), ColorToken::dangerStrong, ColorToken::dangerSubtle, body);
  column->addWidget(error_);
  column->addStretch(1);
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);

  auto *buttons = new QHBoxLayout;
  buttons->setContentsMargins(20, 8, 20, 16);
  auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), this);
  cancel->setObjectName(QStringLiteral("batch-receive-line-cancel"));
  cancel->setProperty("variant", QStringLiteral("outlined"));
  // In a QDialog, Enter can press an auto-default button. Turning that off keeps Enter in a field
  // from cancelling the sheet and losing what was typed.
  cancel->setAutoDefault(false);
  cancel->setMinimumHeight(44);
  auto *confirm = new QPushButton(trEnBn(bn, QStringLiteral("Add line"), QStringLiteral("লাইন যোগ করুন")), this);
  confirm->setObjectName(QStringLiteral("batch-receive-line-confirm"));
  confirm->setProperty("variant", QStringLiteral("filled"));
  confirm->setMinimumHeight(44);
  connect(cancel, &QPushButton::clicked, this, [this] { onDone_(std::nullopt); });
  connect(confirm, &QPushButton::clicked, this, &BatchReceiveLineSheet::submit);
  buttons->addWidget(cancel, 1);
  buttons->addWidget(confirm, 2);
  outer->addLayout(buttons);

  // Connected once the form is complete, since refresh() needs all of its widgets. Quantity and
  // cost both feed the goods total handed to the charge fields.
  connect(qty_, &QLineEdit::textChanged, this, [this] { refresh(); });
  connect(cost_->input(), &QLineEdit::textChanged, this, [this] { refresh(); });
  // The first call sets the starting state: with no product selected, the form for counted goods
  // is shown and the serial part and selected box are hidden.
  refresh();
}

// Asks isHidden(), not isVisible(): a child of a window that is not on screen is not visible, yet
// its error has still been set and should be reported.
QString BatchReceiveLineSheet::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

// A text shows the box, no text empties and hides it. In this file only the two submit methods
// call it, so an error stays up while the user corrects the field and goes at the next successful
// submit.
void BatchReceiveLineSheet::setError(const std::optional<QString> &text) {
  error_->setText(text.value_or(QString()));
  error_->setVisible(text.has_value());
}

bool BatchReceiveLineSheet::isSerializedSelected() const { return selected_ && selected_->isSerialized(); }

// Gives a unit only for a selected product sold by weight or volume. Whether it is set decides the
// whole reading of the quantity: thousandths of that unit when it is, whole pieces when it is not.
std::optional<QString> BatchReceiveLineSheet::selectedWeighedUnit() const {
  return selected_ ? weighedUnitFor(selected_->soldBy, selected_->weightUom) : std::nullopt;
}

qint64 BatchReceiveLineSheet::lineGoodsMinor() const {
  bool ok = false;
  // For serialized goods the quantity is the number of distinct codes, since the quantity field is
  // hidden then.
  const qint64 quantity = isSerializedSelected() ? batchReceiveSerialLines(serials_->toPlainText()).size()
                                                 : qty_->text().trimmed().toLongLong(&ok);
  if (quantity <= 0) return 0;
  const std::optional<qint64> cost = batchReceiveCostEntry(cost_->input()->text(), bengali_).paisa;
  if (!cost) return 0;
  // Multiplied in 128 bits because a large cost times a large quantity can pass the 64-bit range;
  // the result is held at the largest qint64 instead of wrapping to a negative total. Three
  // devices at 1500000 paisa each give 4500000.
  const __int128 goods = __int128(quantity) * *cost;
  return goods > std::numeric_limits<qint64>::max() ? std::numeric_limits<qint64>::max() : qint64(goods);
}

// Brings every part of the form in line with the selected product and the current input, and can
// be called at any time after construction. The texts of qty_, the cost input and serials_ call it
// when they change, so changing them from here would make it call itself.
void BatchReceiveLineSheet::refresh() {
  const bool serialized = isSerializedSelected();
  const bool bn = bengali_;
  // Hidden fields keep their contents. submitSerialized() therefore does not read the batch
  // number, quantity, expiry or MRP fields, which may still hold entries made for a product picked
  // earlier.
  batchForm_->setVisible(!serialized);
  qtyBox_->setVisible(!serialized);
  storageBox_->setVisible(!serialized);
  expiryBox_->setVisible(!serialized && hasExpiry_);
  mrp_->setVisible(!serialized && pharmacy_);
  serialForm_->setVisible(serialized);
  cost_->setPerUnit(serialized);
  if (serialized || !selected_) {
    // Without a product, or for serialized goods, the cost field gets no MRP and a pack size of 1,
    // so values of the previous product do not linger in it.
    cost_->setProduct(0, 1);
  } else {
    cost_->setProduct(selected_->mrpMinor.minor(), selected_->packSize);
  }
  if (selected_) {
    selectedBox_->setText(trEnBn(bn, QStringLiteral("Selected: %1 (SKU %2)"), QStringLiteral("বাছাই: %1 (SKU %2)")).arg(lineSheetDisplayName(*selected_), selected_->sku));
    selectedBox_->show();
  } else {
    selectedBox_->hide();
  }
  // Stock is counted in the product's base unit: the quantity says which, so 200 of Napa reads as tablets.
  qtyCaption_->setText(receiveQuantityLabel(selected_ && !serialized ? selected_->uom : QString(), bn));
  // Starts from the field's current properties and changes only the value, which keeps the label,
  // placeholder, icon and tap handler set in the constructor.
  PickFieldProps props = expiryField_->props();
  if (expiry_) {
    DhakaDateOptions options;
    options.locale = locale();
    options.pattern = QStringLiteral("yMMMd");
    // Goes through the same conversion as submit(), so the date shown belongs to the very instant
    // that is put into the line.
    props.value = formatDhakaDate(pickedExpiryInstant(*expiry_), options);
  } else {
    props.value.clear();
  }
  expiryField_->setProps(props);
  // A lot already past its expiry is received (it is on the shelf and must be counted) but never sold.
  const bool expired = receiveExpiryPassed(expiry_, *container_.read(clockProvider));
  // The warning reuses the date text formatted just above, so this has to come after the block
  // that fills props.value.
  if (expired) expiredWarning_->setText(receiveExpiredWarningText(props.value, bn));
  expiredWarning_->setVisible(!serialized && hasExpiry_ && expired);
  conditionChips_->setGrade(condition_);
  const QStringList codes = batchReceiveSerialLines(serials_->toPlainText());
  unitCount_->setText(trEnBn(bn, QStringLiteral("%1 units"), QStringLiteral("%1টি ইউনিট")).arg(localizedInt(codes.size(), bn)));
  // A warning only: submitSerialized() does not refuse these codes, so a device whose code looks
  // wrong can still be received.
  const qsizetype mistyped = mistypedImeiCount(codes);
  imeiWarning_->setText(trEnBn(bn, QStringLiteral("%1 IMEI(s) may be mistyped — please check."), QStringLiteral("%1টি IMEI ভুল টাইপ হতে পারে — মিলিয়ে দেখুন।"))
                            .arg(localizedInt(mistyped, bn)));
  imeiWarning_->setVisible(serialized && mistyped > 0);
  charges_->setGoodsMinor(lineGoodsMinor());
}

// Rebuilds the result rows from results_, and hides the panel when there are none.
void BatchReceiveLineSheet::showResults() {
  while (QLayoutItem *item = resultsColumn_->takeAt(0)) {
    // A click on a row reaches this loop through pick(), while that row is still handling its
    // click. deleteLater() lets it finish first. The layout item belongs to the caller after
    // takeAt() and is deleted at once.
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  for (const Product &product : results_) {
    auto *row = new QPushButton(lineSheetDisplayName(product) + QChar(u'\n') + QStringLiteral("SKU ") + product.sku, resultsColumn_->parentWidget());
    row->setObjectName(QStringLiteral("batch-receive-line-result-") + product.id);
    row->setProperty("variant", QStringLiteral("text"));
    row->setAutoDefault(false);
    row->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 10px;"));
    // The product is captured by value. pick() clears results_ while still using its argument, so
    // a reference to an element of that list would be left dangling; the copy lives as long as the
    // row's connection.
    connect(row, &QPushButton::clicked, this, [this, product] { pick(product); });
    resultsColumn_->addWidget(row);
  }
  resultsPanel_->setVisible(!results_.isEmpty());
}

// Lists a single row when the text is exactly a code known on this device, otherwise the products
// that match it. Typing does not drop selected_: until another row is picked, the line still goes
// to the product named in the selected box.
void BatchReceiveLineSheet::onSearchChanged(const QString &text) {
  const QString query = text.trimmed();
  results_.clear();
  if (!query.isEmpty()) {
    // While the store is not open yet there is nothing to list.
    if (const std::optional<Product> exact = localProductForScan(container_, query)) {
      results_.append(*exact);
    } else {
      results_ = localProductMatches(container_, query);
    }
  }
  showResults();
}

// Makes the product the selection, closes the results and fills the search and storage fields from
// it, replacing any location already typed. The argument must not refer into results_, which is
// cleared here before the last use of it.
void BatchReceiveLineSheet::pick(const Product &product) {
  selected_ = product;
  results_.clear();
  showResults();
  search_->setText(product.name);
  storage_->setText(lineSheetTrimmedLocation(product));
  // Handles a scan that matched nothing: the user scans, finds the product by name and picks it,
  // and is then offered to save the scanned code. The offer is made only if the code is a valid
  // barcode and the product has none yet. The code is copied before the reset, so the same scan is
  // not offered again.
  if (pendingScan_ && isValidBarcode(*pendingScan_) && product.barcode.value_or(QString()).isEmpty()) {
    const QString code = *pendingScan_;
    pendingScan_.reset();
    fireAndForget(offerSaveBarcode(code), QStringLiteral("batch-receive-line-learn-barcode"));
  }
  refresh();
}

// Runs one scan. A code known on this device selects its product directly; an unknown one is kept
// in pendingScan_ and put into the search field. A scan that gives no code or an empty one changes
// nothing.
QCoro::Task<void> BatchReceiveLineSheet::scanOnce() {
  QPointer<BatchReceiveLineSheet> self(this);
  const std::shared_ptr<PosHardware> hardware = container_.read(posHardwareProvider);
  const std::optional<QString> code = co_await hardware->scanOnce(this);
  // The sheet can be closed while the scanner is open, so the guard is tested before any member is
  // used. The shared pointer in the coroutine's frame keeps the hardware object alive during the
  // wait.
  if (!self || !code || code->isEmpty()) co_return;
  const std::optional<Product> match = localProductForScan(container_, *code);
  if (match) {
    // Cleared before pick(), which would otherwise see the code of an earlier failed scan and
    // offer to save it on this product.
    pendingScan_.reset();
    pick(*match);
    co_return;
  }
  pendingScan_ = *code;
  search_->setText(*code);
  // Called by hand because setText() does not emit textEdited, so the search would not start by
  // itself.
  onSearchChanged(*code);
}

// Takes the code by value, since the coroutine outlives the caller's local copy. If the barcode
// sheet gives no product back, the selection stays as it was.
QCoro::Task<void> BatchReceiveLineSheet::offerSaveBarcode(QString code) {
  QPointer<BatchReceiveLineSheet> self(this);
  const std::optional<Product> learned = co_await showLearnBarcodeSheet(this, container_, code);
  if (!self || !learned) co_return;
  selected_ = *learned;
  refresh();
}

// Opens the picker on the date chosen so far. Leaving it without a date keeps the earlier one, and
// the guard covers a sheet closed in the meantime.
QCoro::Task<void> BatchReceiveLineSheet::pickExpiry() {
  QPointer<BatchReceiveLineSheet> self(this);
  const std::optional<QDate> picked = co_await showExpiryPickerSheet(this, container_, expiry_);
  if (!self || !picked) co_return;
  expiry_ = *picked;
  refresh();
}

// Reads the three money fields for both kinds of submit and returns the first error text, or
// nothing when all are accepted. The order matters: the discount is checked against the goods
// total and the VAT, so both must be known first. After an error some of the outputs may already
// be filled, so callers must not use them.
std::optional<QString> BatchReceiveLineSheet::costAndCharges(qint64 quantity, std::optional<qint64> &cost,
                                                             std::optional<qint64> &vat,
                                                             std::optional<qint64> &discount) const {
  const BatchReceiveEntry costEntry = batchReceiveCostEntry(cost_->input()->text(), bengali_);
  if (costEntry.error) return costEntry.error;
  cost = costEntry.paisa;
  // A weighed quantity is thousandths of the kilogram or litre its cost is quoted per.
  const __int128 goods = selectedWeighedUnit() ? __int128(weightLineNetMinor(quantity, cost.value_or(0))) : __int128(quantity) * cost.value_or(0);
  const qint64 goodsMinor = goods > std::numeric_limits<qint64>::max() ? std::numeric_limits<qint64>::max() : qint64(goods);
  const BatchReceiveEntry vatEntry = batchReceiveVatEntry(charges_->vatInput()->text(), bengali_);
  if (vatEntry.error) return vatEntry.error;
  vat = vatEntry.paisa;
  const BatchReceiveEntry discountEntry = batchReceiveDiscountEntry(charges_->discountInput()->text(), bengali_, goodsMinor, vat);
  if (discountEntry.error) return discountEntry.error;
  discount = discountEntry.paisa;
  return std::nullopt;
}

// Checks the form from the product down and stops at the first problem, showing its text and
// leaving the sheet open with the input intact. Serialized goods branch off right after the
// product check, because the fields checked below are hidden for them.
void BatchReceiveLineSheet::submit() {
  const bool bn = bengali_;
  if (!selected_) {
    setError(trEnBn(bn, QStringLiteral("Pick a product to receive."), QStringLiteral("গ্রহণ করতে একটি পণ্য বাছাই করুন।")));
    return;
  }
  if (isSerializedSelected()) {
    submitSerialized();
    return;
  }
  const QString batchNo = batchNo_->text().trimmed();
  if (batchNo.isEmpty()) {
    setError(trEnBn(bn, QStringLiteral("Batch number is required."), QStringLiteral("ব্যাচ নম্বর দিতে হবে।")));
    // The number is typed where it is missing, not after a click into it.
    batchNo_->setFocus(Qt::OtherFocusReason);
    return;
  }
  const QString typed = qty_->text().trimmed();
  qint64 quantity = 0;
  if (const std::optional<QString> unit = selectedWeighedUnit()) {
    // Received by weight: kept in thousandths, as the shelf is counted and sold.
    quantity = weightMilliFromText(typed, *unit).value_or(0);
    if (quantity < 1 || quantity > kReceiveMaxQuantity * 1000) {
      setError(trEnBn(bn, QStringLiteral("Weight must be above 0 and at most 1000000 %1, with up to three decimals."),
                      QStringLiteral("ওজন ০-এর বেশি এবং সর্বোচ্চ ১০০০০০০ %1 হতে হবে, দশমিকের পরে সর্বোচ্চ তিন অঙ্ক।"))
                   .arg(*unit));
      return;
    }
  } else {
    bool ok = false;
    quantity = typed.toLongLong(&ok);
    // toLongLong() fails on an empty field as well as on text that is no whole number, so a
    // missing quantity gets this message too.
    if (!ok || quantity < 1 || quantity > kReceiveMaxQuantity) {
      setError(trEnBn(bn, QStringLiteral("Quantity must be between 1 and 1000000."), QStringLiteral("পরিমাণ ১ থেকে ১০০০০০০-এর মধ্যে হতে হবে।")));
      return;
    }
  }
  if (!expiry_ && pharmacy_) {
    setError(trEnBn(bn, QStringLiteral("Pick an expiry date."), QStringLiteral("মেয়াদের তারিখ বাছাই করুন।")));
    return;
  }
  // Read for every shop, but its error and its value count only when pharmacy_ is set: elsewhere
  // the field is hidden, and the user could not correct it.
  const BatchReceiveEntry mrp = batchReceiveMrpEntry(mrp_->input()->text(), bn);
  std::optional<qint64> cost, vat, discount;
  // The cost is checked here ahead of the MRP, so its error is reported first, in the order the
  // fields stand in the form. costAndCharges() reads it again to work out the goods total.
  const BatchReceiveEntry costEntry = batchReceiveCostEntry(cost_->input()->text(), bn);
  if (costEntry.error) {
    setError(costEntry.error);
    return;
  }
  if (pharmacy_ && mrp.error) {
    setError(mrp.error);
    return;
  }
  if (const std::optional<QString> error = costAndCharges(quantity, cost, vat, discount)) {
    setError(error);
    return;
  }
  BatchReceivePendingLine line;
  line.input.productId = selected_->id;
  line.input.batchNo = batchNo;
  line.input.qtyReceived = quantity;
  // A line without a date carries the fixed no-expiry date instead of an empty one. The check
  // above lets this happen only when pharmacy_ is not set.
  line.input.expiryDate = expiry_ ? pickedExpiryInstant(*expiry_) : kNoExpirySentinelDate;
  line.input.costPriceMinor = cost;
  line.input.mrpMinor = pharmacy_ ? mrp.paisa : std::nullopt;
  line.input.vatMinor = vat;
  line.input.discountMinor = discount;
  line.productName = selected_->name;
  // Travels with the line because the number alone is ambiguous: a received quantity of 12500
  // means 12.5 kg when the unit is set and 12500 pieces when it is not.
  line.weighedUnit = selectedWeighedUnit();
  // Both the location in the field and the one the product already has are passed on, so the two
  // can be compared. A cleared field gives an empty text here, not the old location.
  line.storageLocation = storage_->text().trimmed();
  line.storedLocation = lineSheetTrimmedLocation(*selected_);
  setError(std::nullopt);
  // The last statement on purpose: the callback may close the sheet, so no member should be used
  // after it.
  onDone_(line);
}

// Builds a line with one unit per distinct code. It relies on submit() having checked that a
// product is selected, and reads selected_ without testing it again.
void BatchReceiveLineSheet::submitSerialized() {
  const bool bn = bengali_;
  const QStringList codes = batchReceiveSerialLines(serials_->toPlainText());
  if (codes.isEmpty()) {
    setError(trEnBn(bn, QStringLiteral("Enter at least one serial/IMEI (one per line)."), QStringLiteral("অন্তত একটি সিরিয়াল/IMEI দিন (প্রতি লাইনে একটি)।")));
    return;
  }
  if (codes.size() > kReceiveMaxQuantity) {
    setError(trEnBn(bn, QStringLiteral("At most 1000000 units can be received at once."), QStringLiteral("একবারে সর্বোচ্চ ১০০০০০০ ইউনিট গ্রহণ করা যায়।")));
    return;
  }
  std::optional<qint64> cost, vat, discount;
  if (const std::optional<QString> error = costAndCharges(codes.size(), cost, vat, discount)) {
    setError(error);
    return;
  }
  BatchReceivePendingLine line;
  line.input.productId = selected_->id;
  // Taken from the same list the units are built from, so the quantity equals the number of units:
  // three typed lines with one repeated give 2 and two units. No batch number or MRP is set, and
  // the expiry is the fixed no-expiry date.
  line.input.qtyReceived = codes.size();
  line.input.expiryDate = kNoExpirySentinelDate;
  line.input.costPriceMinor = cost;
  line.input.vatMinor = vat;
  line.input.discountMinor = discount;
  const std::optional<QString> color = lineSheetOptionalTrimmed(unitColor_);
  const std::optional<QString> storage = lineSheetOptionalTrimmed(unitStorage_);
  // Colour, grade and storage are shared by every unit of the line, so devices that differ in one
  // of them have to be added as separate lines.
  for (const QString &code : codes) line.input.units.append(GrnUnitInput::fromCode(code, color, condition_, storage));
  line.productName = selected_->name;
  // The location field is hidden for serialized goods, so both values come from the product and
  // show no change of location.
  line.storageLocation = lineSheetTrimmedLocation(*selected_);
  line.storedLocation = line.storageLocation;
  setError(std::nullopt);
  onDone_(line);
}

// Opens the form in an adaptive sheet and waits for its result: the pending line after "Add line",
// nothing after Cancel. The builder keeps the container by reference, so it must stay alive until
// the returned task has finished.
QCoro::Task<std::optional<BatchReceivePendingLine>> showBatchReceiveLineSheet(QWidget *context, ProviderContainer &container) {
  DraggableContentBuilder<BatchReceivePendingLine> build = [&container](ModalRoute<BatchReceivePendingLine> &route,
                                                                          DraggableSheetController *) -> QWidget * {
    // The form knows nothing of the route; its callback finishes the route with the result. The
    // route is captured by reference, so it has to live at least as long as the form can call
    // back.
    return new BatchReceiveLineSheet(container, [&route](std::optional<BatchReceivePendingLine> line) { route.finish(std::move(line)); },
                                     route.context());
  };
  AdaptiveDraggableSheetOptions options;
  options.initialChildSize = 0.85;
  options.minChildSize = 0.5;
  options.maxChildSize = 0.95;
  co_return co_await showAdaptiveDraggableSheet<BatchReceivePendingLine>(context, std::move(build), options);
}

}  // namespace tavro
