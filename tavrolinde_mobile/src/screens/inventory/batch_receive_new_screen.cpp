/*
 * Collects the lines of a stock receipt, with an optional supplier, and turns them into a receipt.
 * The constructor builds the fixed frame once, and rebuild() redraws what varies from the members:
 * supplier, lines, refusal and the busy state. The sheets return an entry or nothing, and their
 * results go through setSupplier() and addLine(), which change the members and then redraw.
 * createDraft() sends the lines by one of two routes, depending on whether one of them is
 * serialized, saves changed storage locations after the receipt succeeds, and moves the router on.
 * Code that resumes after a co_await checks that the screen still exists before it touches a
 * member.
 */
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_new_screen_p.h"
#include "tavrolinde_mobile/src/pos/units.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receipts_screen.h"
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/scan_invoice_cta.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Wrapping is switched on for each text built here, so long product names and Bengali sentences
// grow downwards; the page's scroll area has no horizontal bar to reach a line that ran wide.
QLabel *newReceiptText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                       std::optional<int> weight = std::nullopt) {
  QLabel *label = plainTextLabel(text, style, tone, parent, weight);
  label->setWordWrap(true);
  return label;
}

// The key serves both as the object name and as the id selector of the style rule, so it has to
// stay a plain name usable after "#". The box starts without text; the caller fills it and decides
// whether it is visible.
QLabel *newReceiptBox(const QString &key, ColorToken tone, ColorToken background, QWidget *parent) {
  QLabel *box = newReceiptText(QString(), kitTextTheme().bodyMedium, tone, parent);
  box->setObjectName(key);
  bindStyleSheet(box, [key, tone, background](const ViraroziColors &colors) {
    return QStringLiteral("QLabel#%1 { color: %2; background: %3; border-radius: 10px; padding: 10px 12px; }")
        .arg(key, cssColor(colors, tone), cssColor(colors, background));
  });
  return box;
}

// Decimals are always asked for, so whole amounts and amounts with paisa read alike within a line;
// the language only picks the locale.
QString pendingMoney(qint64 minor, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(minor).format(options);
}

// Draws one pending line from its stored input and keeps no link to the list: the index goes into
// the object names and the shown number, and onRemove has its own copy from the caller. A tile is
// therefore right only for the list it was built from, which is why rebuild() replaces the tiles
// after a change instead of patching them.
QWidget *pendingLineTile(int index, const BatchReceivePendingLine &line, bool busy, std::function<void()> onRemove,
                         QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  const BatchReceiptLineInput &input = line.input;
  auto *tile = new TonePanel(ColorToken::surface, ColorToken::border, 10, parent);
  // The product id and batch number go through one two-argument arg() call, which fills both
  // places in a single pass. With chained calls a batch number containing "%3" would itself be
  // treated as a place to fill.
  tile->setObjectName(QStringLiteral("pending-line-%1-%2-%3").arg(index).arg(input.productId, input.batchNo));
  auto *row = new QHBoxLayout(tile);
  row->setContentsMargins(10, 8, 6, 8);
  row->setSpacing(10);
  // The index counts from 0 and the shown number from 1, so index 0 reads "1".
  QLabel *number = newReceiptText(localizedInt(index + 1, bn), kitTextTheme().labelLarge, ColorToken::accentStrong, tile, QFont::DemiBold);
  number->setAlignment(Qt::AlignCenter);
  number->setFixedSize(28, 28);
  bindStyleSheet(number, [](const ViraroziColors &colors) {
    // The radius is half of the fixed 28 by 28 size, which makes the badge a circle; change both
    // together.
    return QStringLiteral("QLabel { background: %1; color: %2; border-radius: 14px; }")
        .arg(cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::accentStrong));
  });
  row->addWidget(number, 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  lines->addWidget(newReceiptText(line.productName, kitTextTheme().titleSmall, ColorToken::fg, tile, QFont::DemiBold));
  QString detail;
  // A serialized line is described by its unit count alone; batch number and expiry appear only
  // for the other lines.
  if (input.isSerialized()) {
    detail = trEnBn(bn, QStringLiteral("Serial/IMEI · %1 units"), QStringLiteral("সিরিয়াল/IMEI · %1টি ইউনিট")).arg(localizedInt(input.qtyReceived, bn));
  } else {
    // A line with a weighed unit has its quantity worded together with that unit; without one the
    // quantity is shown as a plain whole number.
    const QString qty = line.weighedUnit ? weightWithUnitText(input.qtyReceived, *line.weighedUnit, bn) : localizedInt(input.qtyReceived, bn);
    // Batch number and quantity are filled in one call, so a "%2" typed in a batch number stays as
    // typed. The parts that follow are formatted on their own and then appended, so this text is
    // never searched for places again.
    detail = trEnBn(bn, QStringLiteral("Batch %1 · Qty %2"), QStringLiteral("ব্যাচ %1 · পরিমাণ %2")).arg(input.batchNo, qty);
    // The date field also carries a marker date for stock without expiry; that marker is left out
    // here, as it would otherwise read as a real expiry day.
    if (!isNoExpiryDate(input.expiryDate)) {
      DhakaDateOptions options;
      options.locale = tile->locale();
      options.pattern = QStringLiteral("yMMMd");
      detail += trEnBn(bn, QStringLiteral(" · Exp %1"), QStringLiteral(" · মেয়াদ %1")).arg(formatDhakaDate(input.expiryDate, options));
    }
  }
  // The test is on whether a cost was entered, not on its amount, so an entered cost of 0 is still
  // shown.
  if (input.costPriceMinor) detail += trEnBn(bn, QStringLiteral(" · Cost %1"), QStringLiteral(" · ক্রয়মূল্য %1")).arg(pendingMoney(*input.costPriceMinor, bn));
  lines->addWidget(newReceiptText(detail, kitTextTheme().bodySmall, ColorToken::fgMuted, tile));
  QStringList charges;
  // VAT and discount each have three states: absent adds nothing, 0 is stated in words, and a
  // positive amount is shown as money. A line with VAT 0 and discount 500 gives "VAT-free ·
  // Discount" and the amount; a line with neither gets no charges row at all.
  if (input.vatMinor) {
    charges.append(*input.vatMinor > 0 ? trEnBn(bn, QStringLiteral("VAT %1"), QStringLiteral("ভ্যাট %1")).arg(pendingMoney(*input.vatMinor, bn))
                                       : trEnBn(bn, QStringLiteral("VAT-free"), QStringLiteral("ভ্যাটমুক্ত")));
  }
  if (input.discountMinor) {
    charges.append(*input.discountMinor > 0 ? trEnBn(bn, QStringLiteral("Discount %1"), QStringLiteral("ছাড় %1")).arg(pendingMoney(*input.discountMinor, bn))
                                            : trEnBn(bn, QStringLiteral("No discount"), QStringLiteral("ছাড় নেই")));
  }
  if (!charges.isEmpty()) {
    QLabel *chargesLine = newReceiptText(charges.join(QStringLiteral(" · ")), kitTextTheme().bodySmall, ColorToken::fgMuted, tile);
    chargesLine->setObjectName(QStringLiteral("pending-line-charges-%1").arg(index));
    lines->addWidget(chargesLine);
  }
  row->addLayout(lines, 1);
  auto *remove = new QToolButton(tile);
  remove->setObjectName(QStringLiteral("pending-line-remove-%1").arg(index));
  remove->setIcon(themedIcon(QStringLiteral("trash"), ColorToken::danger, tile));
  remove->setAutoRaise(true);
  remove->setToolTip(trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")));
  remove->setEnabled(!busy);
  // The tile is the connection's context, so the connection ends with the tile.
  QObject::connect(remove, &QToolButton::clicked, tile, [onRemove = std::move(onRemove)] { onRemove(); });
  row->addWidget(remove, 0, Qt::AlignTop);
  return tile;
}

}  // namespace

// Words a refusal in the asked language, so the same error can be told again after a language
// switch. An invalid line is the exception: its own message is passed through unchanged in both
// languages. The switch has no default, which lets the compiler warn when a kind is added without
// words; the final return covers a value outside the listed kinds.
QString batchReceiveNewErrorText(const BatchReceiptError &error, bool bn) {
  switch (error.kind()) {
    case BatchReceiptErrorKind::invalidLine: return error.message();
    case BatchReceiptErrorKind::noLines:
      return trEnBn(bn, QStringLiteral("Add at least one line before finalizing."), QStringLiteral("চূড়ান্ত করার আগে অন্তত একটি লাইন যোগ করুন।"));
    case BatchReceiptErrorKind::missingPin: return trEnBn(bn, QStringLiteral("Manager PIN required."), QStringLiteral("ম্যানেজার পিন প্রয়োজন।"));
    case BatchReceiptErrorKind::notEditable:
      return trEnBn(bn, QStringLiteral("Receipt is no longer editable."), QStringLiteral("রসিদ আর বদলানো যাবে না।"));
    case BatchReceiptErrorKind::notFound: return trEnBn(bn, QStringLiteral("Receipt not found."), QStringLiteral("রসিদ পাওয়া যায়নি।"));
    case BatchReceiptErrorKind::sending:
      return trEnBn(bn, QStringLiteral("This receipt is being sent right now. Try again in a moment."),
                    QStringLiteral("এই রসিদটি এখন পাঠানো হচ্ছে। একটু পরে আবার চেষ্টা করুন।"));
  }
  return error.message();
}

BatchReceiveNewScreen::BatchReceiveNewScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("batch-receive-new-screen"));
  // The parent is asked first because this widget is still being built; the locale handler below
  // asks the screen itself.
  bengali_ = isBengaliContext(parent ? parent : this);
  // Read once, here. It selects wording only, in the title, the info box, the list heading and the
  // empty state, and has no part in how a receipt is sent.
  gadget_ = container_.read(isGadgetProvider);
  const bool bn = bengali_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QToolButton *back = peripheryBackButton(router_, QStringLiteral("batch-receive-new-back"), this);
  auto *pageHeader = new BusinessPageHeader(QString(), QString(), {}, back, this);
  outer->addWidget(pageHeader);
  // Each fixed text with its words in both languages, set now and again when the language is switched.
  TwoLanguageTexts words(bn);
  // Registers a label's two texts and hands the same label back, so it can be wrapped around a
  // label inside an addWidget() call.
  const auto labelled = [&words](QLabel *label, const char *en, const char *bengali) {
    words.text(label, en, bengali);
    return label;
  };
  if (gadget_) {
    labelled(pageHeader->titleLabel(), "Receive stock", "স্টক গ্রহণ");
  } else {
    labelled(pageHeader->titleLabel(), "Receive batches", "ব্যাচ গ্রহণ");
  }
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *body = new QWidget(scroll);
  body->setMaximumWidth(760);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(12);
  QLabel *info = newReceiptBox(QStringLiteral("batch-receive-info"), ColorToken::infoStrong, ColorToken::infoSubtle, body);
  if (gadget_) {
    labelled(info, "Add each item you received. Stock updates on this device right away and syncs automatically when online.",
             "পাওয়া প্রতিটি পণ্য যোগ করুন। স্টক এই ডিভাইসে সঙ্গে সঙ্গে হালনাগাদ হয় এবং অনলাইনে এলে নিজে থেকে সিঙ্ক হয়।");
  } else {
    labelled(info, "Add each batch you received at the dock. Stock updates on this device right away and syncs automatically when online.",
             "পাওয়া প্রতিটি ব্যাচ যোগ করুন। স্টক এই ডিভাইসে সঙ্গে সঙ্গে হালনাগাদ হয় এবং অনলাইনে এলে নিজে থেকে সিঙ্ক হয়।");
  }
  column->addWidget(info);
  column->addWidget(labelled(newReceiptText(QString(), kitTextTheme().labelMedium, ColorToken::fgMuted, body), "Supplier (optional)",
                             "সরবরাহকারী (ঐচ্ছিক)"));
  // Created without properties; rebuild() supplies the value, placeholder and actions.
  supplierField_ = new PickField({}, body);
  supplierField_->setObjectName(QStringLiteral("batch-receive-supplier-field"));
  column->addWidget(supplierField_);
  auto *header = new QHBoxLayout;
  QLabel *linesTitle = newReceiptText(QString(), kitTextTheme().titleMedium, ColorToken::fg, body, QFont::DemiBold);
  if (gadget_) {
    labelled(linesTitle, "Items to receive", "গ্রহণের পণ্য");
  } else {
    labelled(linesTitle, "Batches to receive", "গ্রহণের ব্যাচ");
  }
  header->addWidget(linesTitle, 1);
  addLine_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, body), QString(), body);
  // A button is not a QLabel, so its text is registered through a setter instead of the helper
  // above.
  words.say([add = addLine_](const QString &text) { add->setText(text); }, "Add line", "লাইন যোগ করুন");
  addLine_->setObjectName(QStringLiteral("batch-receive-add-line-button"));
  addLine_->setProperty("variant", QStringLiteral("outlined"));
  // The click handlers hold a guarded pointer, which turns null when the screen is destroyed.
  const QPointer<BatchReceiveNewScreen> self(this);
  connect(addLine_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->openLineSheet(), QStringLiteral("batch-receive-add-line"));
  });
  header->addWidget(addLine_);
  column->addLayout(header);
  linesBox_ = new QWidget(body);
  linesColumn_ = new QVBoxLayout(linesBox_);
  linesColumn_->setContentsMargins(0, 0, 0, 0);
  linesColumn_->setSpacing(8);
  column->addWidget(linesBox_);
  errorBox_ = newReceiptBox(QStringLiteral("batch-receive-error"), ColorToken::dangerStrong, ColorToken::dangerSubtle, body);
  errorBox_->hide();
  column->addWidget(errorBox_);
  column->addStretch(1);
  // The body stops at 760 pixels wide, so this panel fills the viewport around it and the layout
  // centres it: in a viewport 1000 wide, 120 remain on each side.
  auto *centred = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *centring = new QHBoxLayout(centred);
  centring->setContentsMargins(0, 0, 0, 0);
  centring->addWidget(body, 1);
  scroll->setWidget(centred);
  outer->addWidget(scroll, 1);
  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(16, 8, 16, 16);
  create_ = new QPushButton(this);
  create_->setObjectName(QStringLiteral("batch-receive-create-button"));
  create_->setProperty("variant", QStringLiteral("filled"));
  create_->setMinimumHeight(48);
  connect(create_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->createDraft(), QStringLiteral("batch-receive-create"));
  });
  bar->addWidget(create_);
  outer->addLayout(bar);
  // Has to come after the widgets above exist, since it writes to the supplier field, the add
  // button, the lines column, the error box and the create button without checking them.
  rebuild();
  // A language switched while the form is open: its words, lines and refusal turn to it with the supplier
  // and every line as entered, where the form was scrolled.
  watchLocale(this, [this, words, scroll] {
    bengali_ = isBengaliContext(this);
    // The handler captured its own copy of the registered texts, so a new fixed text must be
    // registered before the watchLocale() call to be included in a switch.
    words.tellAgain(bengali_);
    // The refusal is worded afresh from its stored function; the string in error_ is in the old
    // language and cannot be translated back.
    if (errorTold_) error_ = errorTold_(bengali_);
    // Taken before rebuild(), because emptying and refilling the lines column changes the content
    // height and can move the scroll position.
    const int place = scrollPlaceOf(scroll);
    rebuild();
    restoreScrollPlace(scroll, place);
  });
}

void BatchReceiveNewScreen::setSupplier(const QString &id, const QString &name) {
  supplierId_ = id;
  supplierName_ = name;
  rebuild();
}

// A new line clears an earlier refusal, which may no longer apply. setError() only changes the
// members, so it comes before the redraw.
void BatchReceiveNewScreen::addLine(const BatchReceivePendingLine &line) {
  lines_.append(line);
  setError(nullptr);
  rebuild();
}

// The tap arrives one event-loop turn late, so the busy state and the range are tested here again
// and not only when the tile is drawn. An index outside the list does nothing.
void BatchReceiveNewScreen::removeLine(int index) {
  if (busy_ || index < 0 || index >= lines_.size()) return;
  lines_.removeAt(index);
  rebuild();
}

// The screen can be destroyed while the sheet is open, hence the pointer test before
// setSupplier(). Closing the sheet without a pick leaves the earlier supplier in place.
QCoro::Task<void> BatchReceiveNewScreen::pickSupplier() {
  if (busy_) co_return;
  QPointer<BatchReceiveNewScreen> self(this);
  const std::optional<SupplierPick> pick = co_await showSupplierPickSheet(container_, this);
  if (!self || !pick) co_return;
  setSupplier(pick->id, pick->name);
}

// A sheet closed without a line changes nothing, and an earlier refusal stays on show.
QCoro::Task<void> BatchReceiveNewScreen::openLineSheet() {
  if (busy_) co_return;
  QPointer<BatchReceiveNewScreen> self(this);
  const std::optional<BatchReceivePendingLine> line = co_await showBatchReceiveLineSheet(this, container_);
  if (!self || !line) co_return;
  addLine(*line);
}

// Redraws from the members alone and can be called at any time after construction. Each method
// that changes supplier, lines, refusal or busy state has to call it, since nothing here watches
// those members.
void BatchReceiveNewScreen::rebuild() {
  const bool bn = bengali_;
  const QPointer<BatchReceiveNewScreen> self(this);
  PickFieldProps supplier;
  supplier.value = supplierName_.value_or(QString());
  supplier.placeholder = trEnBn(bn, QStringLiteral("Tap to pick"), QStringLiteral("বাছাই করতে চাপুন"));
  supplier.icon = QStringLiteral("chevron-down");
  supplier.onTap = [self] {
    if (self && !self->busy_) fireAndForget(self->pickSupplier(), QStringLiteral("batch-receive-supplier"));
  };
  // The clear action exists only while a supplier is set. It resets id and name together, because
  // the name is what the field shows and the id is what is sent.
  if (supplierId_) {
    supplier.clearKey = QStringLiteral("batch-receive-supplier-clear");
    supplier.clearTooltip = trEnBn(bn, QStringLiteral("Clear"), QStringLiteral("মুছুন"));
    supplier.onClear = [self] {
      if (!self || self->busy_) return;
      self->supplierId_.reset();
      self->supplierName_.reset();
      self->rebuild();
    };
  }
  supplierField_->setProps(supplier);
  supplierField_->setEnabled(!busy_);
  addLine_->setEnabled(!busy_);
  // takeAt() hands over the layout item but not its widget, so both are released separately: the
  // item at once, the widget later through the event loop, as it may be the tile whose button led
  // here.
  while (QLayoutItem *item = linesColumn_->takeAt(0)) {
    // Hidden at once: until it is deleted, an old line would show beside the new ones.
    if (item->widget()) {
      item->widget()->hide();
      item->widget()->deleteLater();
    }
    delete item;
  }
  if (lines_.isEmpty()) {
    auto *empty = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 12, linesBox_);
    empty->setObjectName(QStringLiteral("batch-receive-empty"));
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(14, 14, 14, 14);
    emptyColumn->setSpacing(12);
    emptyColumn->addWidget(newReceiptText(gadget_ ? trEnBn(bn, QStringLiteral("No items added yet. Tap \"Add line\" to scan or search for the first one."),
                                                           QStringLiteral("এখনও কোনো পণ্য যোগ হয়নি। প্রথমটি স্ক্যান বা খুঁজতে \"লাইন যোগ করুন\" চাপুন।"))
                                                  : trEnBn(bn, QStringLiteral("No batches added yet. Tap \"Add line\" to scan or search for the first one."),
                                                           QStringLiteral("এখনও কোনো ব্যাচ যোগ হয়নি। প্রথমটি স্ক্যান বা খুঁজতে \"লাইন যোগ করুন\" চাপুন।")),
                                          kitTextTheme().bodyMedium, ColorToken::fgMuted, empty));
    // The invoice scan is offered only while the form is untouched, with no line and no supplier.
    if (!supplierId_) {
      emptyColumn->addWidget(new ScanInvoiceCta(container_, router_, QStringLiteral("/home/purchasing/invoice-scans/new"), empty));
    }
    linesColumn_->addWidget(empty);
  }
  for (int i = 0; i < lines_.size(); ++i) {
    // Removal waits for the next event-loop turn, so the button's click handling has finished
    // before rebuild() retires the tile that holds it. The guarded pointer is tested both at the
    // tap and when the timer fires.
    linesColumn_->addWidget(pendingLineTile(i, lines_[i], busy_, [self, i] {
                              if (self) QTimer::singleShot(0, self, [self, i] {
                                if (self) self->removeLine(i);
                              });
                            },
                                            linesBox_));
  }
  errorBox_->setText(error_.value_or(QString()));
  errorBox_->setVisible(error_.has_value());
  create_->setText(busy_ ? trEnBn(bn, QStringLiteral("Creating…"), QStringLiteral("তৈরি হচ্ছে…"))
                         : trEnBn(bn, QStringLiteral("Create draft"), QStringLiteral("খসড়া তৈরি করুন")));
  // An empty list cannot be sent from the button, and a running request disables it.
  create_->setEnabled(!busy_ && !lines_.isEmpty());
}

// Stores how to word the refusal along with the words in the current language, so a language
// switch can tell it again. Passing nullptr gives an empty function and clears both members.
// Nothing is drawn until rebuild() runs.
void BatchReceiveNewScreen::setError(std::function<QString(bool bengali)> told) {
  errorTold_ = std::move(told);
  error_ = errorTold_ ? std::optional<QString>(errorTold_(bengali_)) : std::nullopt;
}

// Saves the storage locations that were changed on the lines and returns false if at least one
// could not be saved. Changes are first gathered per product, so a product is updated once: two
// lines of a product stored at "A1", entered as "B2" and then "C3", make one update with "C3". A
// line whose location equals the stored one is skipped.
bool BatchReceiveNewScreen::persistStorageLocations() {
  QList<QPair<QString, QString>> changes;  // product id, location; a later line of a product replaces its record
  for (const BatchReceivePendingLine &line : lines_) {
    if (line.storageLocation == line.storedLocation) continue;
    auto found = std::find_if(changes.begin(), changes.end(), [&](const auto &change) { return change.first == line.input.productId; });
    if (found != changes.end()) {
      found->second = line.storageLocation;
    } else {
      changes.append({line.input.productId, line.storageLocation});
    }
  }
  bool allSaved = true;
  const std::shared_ptr<ProductActionsController> products = container_.read(productActionsControllerProvider);
  for (const auto &[productId, location] : changes) {
    ProductFields fields;
    fields.storageLocation = location;
    // A refused update and a thrown one count the same and do not end the loop, so the remaining
    // products are still tried.
    try {
      if (products->update(productId, fields).isErr()) allSaved = false;
    } catch (const std::exception &) {
      allSaved = false;
    }
  }
  return allSaved;
}

// One serialized line sends the whole list through createViaGrn(), which needs a supplier, a
// branch and a manager PIN; without such a line create() is used and the supplier may be absent.
// The checks run before the PIN is asked for, so nobody types a PIN for a receipt that would be
// refused here.
QCoro::Task<void> BatchReceiveNewScreen::createDraft() {
  if (busy_) co_return;
  QPointer<BatchReceiveNewScreen> self(this);
  // Fixes the language of the PIN dialog and the closing messages for this run. Refusals do not
  // use it; they are worded through setError() and follow a later switch.
  const bool bn = bengali_;
  const bool serialized = std::any_of(lines_.begin(), lines_.end(), [](const BatchReceivePendingLine &line) { return line.input.isSerialized(); });
  // An empty id counts as no supplier, just like an absent one.
  const bool noSupplier = !supplierId_ || supplierId_->isEmpty();
  if (serialized && noSupplier) {
    setError([](bool bengali) {
      return trEnBn(bengali, QStringLiteral("Pick a supplier to receive serialized (IMEI/serial) items."),
                    QStringLiteral("সিরিয়াল (IMEI/সিরিয়াল) পণ্য গ্রহণ করতে সরবরাহকারী বাছাই করুন।"));
    });
    rebuild();
    co_return;
  }
  const std::optional<BranchContext> branch = container_.read(branchContextProvider);
  // The branch is dereferenced later only on the serialized route, so this test is what that
  // access relies on.
  if (serialized && !isRealBranch(branch)) {
    setError([](bool bengali) {
      return trEnBn(bengali, QStringLiteral("Bind a branch before receiving serialized (IMEI/serial) items."),
                    QStringLiteral("সিরিয়াল (IMEI/সিরিয়াল) পণ্য গ্রহণের আগে একটি শাখা যুক্ত করুন।"));
    });
    rebuild();
    co_return;
  }
  QString pin;
  if (serialized) {
    ManagerPinOptions options;
    options.hint = trEnBn(bn, QStringLiteral("Receiving serialized (IMEI/serial) stock commits immediately — a manager PIN is required."),
                          QStringLiteral("সিরিয়াল (IMEI/সিরিয়াল) স্টক গ্রহণ সঙ্গে সঙ্গে চূড়ান্ত হয় — ম্যানেজার পিন লাগবে।"));
    options.actionLabel = trEnBn(bn, QStringLiteral("Confirm"), QStringLiteral("নিশ্চিত করুন"));
    options.autofocusPin = true;
    options.pinFieldKey = QStringLiteral("batch-receive-grn-pin-field");
    options.submitKey = QStringLiteral("batch-receive-grn-pin-submit");
    const std::optional<ManagerPinResult> result =
        co_await showManagerPinDialog(this, &container_, trEnBn(bn, QStringLiteral("Confirm stock-in"), QStringLiteral("স্টক-ইন নিশ্চিত করুন")), options);
    // busy_ is not yet set while the dialog is open, so it is tested again here along with the
    // screen itself. A cancelled dialog ends the run with the form unchanged.
    if (!self || !result || busy_) co_return;
    pin = result->pin;
  }
  // Set before the request is awaited and drawn at once, so a second tap finds the button disabled
  // and a second call returns at the top. From here on, each path that keeps the form open has to
  // reset it.
  busy_ = true;
  setError(nullptr);
  rebuild();
  QList<BatchReceiptLineInput> inputs;
  // Only the input part of a line is sent; its storage location is not in the request and is saved
  // separately afterwards.
  for (const BatchReceivePendingLine &line : lines_) inputs.append(line.input);
  const std::shared_ptr<BatchReceiptActionsController> receipts = container_.read(batchReceiptActionsControllerProvider);
  std::optional<QString> thrown;
  try {
    if (serialized) {
      const BatchReceiptResult<QString> result = co_await receipts->createViaGrn(branch->branchId, inputs, pin, *supplierId_);
      if (!self) co_return;
      if (result.isErr()) {
        // The error is copied into the function, because the result is gone by the time a language
        // switch asks for the words again.
        setError([error = result.error()](bool bengali) { return batchReceiveNewErrorText(error, bengali); });
      } else {
        // Runs only once the receipt has succeeded, so a refused receipt leaves the products'
        // locations alone. A failure here changes the message but not the outcome.
        const bool saved = persistStorageLocations();
        showAppSnackBarOn(this,
                          saved ? trEnBn(bn, QStringLiteral("Receipt queued — it will sync when online."), QStringLiteral("রসিদ সারিতে — অনলাইনে এলে সিঙ্ক হবে।"))
                                : trEnBn(bn, QStringLiteral("Receipt saved, but some storage locations could not be updated."),
                                         QStringLiteral("রসিদ সংরক্ষিত, কিন্তু কিছু সংরক্ষণের জায়গা হালনাগাদ করা যায়নি।")));
        QPointer<Router> router = router_;
        // Navigation waits until this coroutine has returned, since leaving the page can destroy
        // the screen. The function therefore holds the router and not the screen.
        QTimer::singleShot(0, router, [router] {
          if (!router) return;
          if (router->canPop()) {
            router->pop();
          } else {
            router->go(QStringLiteral("/home/inventory/receive"));
          }
        });
        // Returns with busy_ still set, which keeps the form locked until the page is left, so the
        // same lines are not sent twice.
        co_return;
      }
    } else {
      const BatchReceiptResult<BatchReceipt> result = co_await receipts->create(inputs, supplierId_);
      if (!self) co_return;
      if (result.isErr()) {
        setError([error = result.error()](bool bengali) { return batchReceiveNewErrorText(error, bengali); });
      } else {
        // On this route only a failed location save is announced; otherwise the draft's own page
        // opening is the confirmation.
        if (!persistStorageLocations()) {
          showAppSnackBarOn(this,
                            trEnBn(bn, QStringLiteral("Receipt saved, but some storage locations could not be updated."),
                                   QStringLiteral("রসিদ সংরক্ষিত, কিন্তু কিছু সংরক্ষণের জায়গা হালনাগাদ করা যায়নি।")));
        }
        QPointer<Router> router = router_;
        // Worked out now, because the result no longer exists when the timer fires.
        const QString location = batchReceiptLocation(result.value().localId);
        QTimer::singleShot(0, router, [router, location] {
          if (!router) return;
          // The draft's page takes this one's place.
          if (router->canPop()) {
            router->pop();
            router->push(location);
          } else {
            router->go(location);
          }
        });
        co_return;
      }
    }
  } catch (const std::exception &error) {
    // The handler writes to a local only, as the screen may already be gone; the refusal is set
    // after the pointer test below.
    thrown = QString::fromUtf8(error.what());
  }
  if (!self) co_return;
  if (thrown) {
    setError([failure = *thrown](bool bengali) {
      return trEnBn(bengali, QStringLiteral("Could not create receipt: %1"), QStringLiteral("রসিদ তৈরি করা যায়নি: %1")).arg(failure);
    });
  }
  // Reached only after a refusal or an exception. Lines and supplier are still as entered, so the
  // user can correct them and send again.
  busy_ = false;
  rebuild();
}

}  // namespace tavro
