/*
 * Builds the form that receives one batch of a product into stock and sends it to the server. The
 * constructor lays out the sections once, fills in the values already known and watches the
 * supplier list and the database. After that the input handlers store what changed and call
 * refresh(), which works out errors, hints, enabled state and the save bar from the current
 * fields. blockReason() decides whether the form may be sent: refresh() shows its text and
 * submit() checks it again. The asynchronous steps hold a QPointer and test it after waiting,
 * because the sheet can be destroyed meanwhile. onDone_ gets true after a created batch and false
 * from the close button.
 */
#include "tavrolinde_mobile/src/screens/inventory/add_batch_sheet_p.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/screens/inventory/add_batch/last_cost_prefill.h"
#include "tavrolinde_mobile/src/screens/inventory/add_batch/quick_add_supplier_dialog.h"
#include "tavrolinde_mobile/src/screens/inventory/add_batch/supplier_dropdown_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_money_fields.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/add_batch_extras.h"
#include "tavrolinde_mobile/src/state/batch_actions.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_mobile/src/widgets/shell_host.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_errors.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/responsive.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace {

QLabel *addBatchSectionTitle(const QString &text, QWidget *parent) {
  return receiveSheetText(text, kitTextTheme().titleSmall, ColorToken::fg, parent, QFont::DemiBold);
}

// A small line under a field (an error, a hint), hidden until it has something to say.
QLabel *addBatchLine(const QString &key, ColorToken tone, QWidget *parent, const QString &text = {}) {
  QLabel *line = receiveSheetText(text, kitTextTheme().bodySmall, tone, parent);
  line->setObjectName(key);
  line->hide();
  return line;
}

QLineEdit *addBatchInput(const QString &key, int maxLength, QWidget *parent) {
  auto *input = new QLineEdit(parent);
  input->setObjectName(key);
  // The limit also cuts text that is pasted or set from code, not only typed characters.
  input->setMaxLength(maxLength);
  input->setMinimumHeight(40);
  return input;
}

constexpr int kAddBatchDialogWidth = 560;
// Room for any quantity worth refusing with a message; longer digit runs are cut by the field.
constexpr int kAddBatchQuantityLength = 12;

// Used for the request id, which goes to the server as plain text without Qt's surrounding braces.
QString addBatchNewUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// "LOT-" and the device's local date as YYYYMMDD, "-" and four upper-case hexadecimal characters.
QString addBatchFallbackLotRef(const Clock &clock) {
  // The date is taken after converting to local time: at 20:30 UTC a device on UTC+6 already
  // writes the next day's date.
  const QDate today = clock.nowUtc().toLocalTime().date();
  // Id128 prints the UUID without dashes, so its first four characters are all hexadecimal digits.
  // They tell apart blank references received on the same day.
  const QString tail = QUuid::createUuid().toString(QUuid::Id128).left(4).toUpper();
  return QStringLiteral("LOT-") + today.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + tail;
}

// The MRP in taka: no decimals for whole taka, else exactly two.
QString addBatchMrpText(qint64 minor) {
  // 12000 gives "120", 12050 gives "120.50" and 12005 gives "120.05"; the zero padding below keeps
  // the last one from reading "120.5". The caller passes amounts above 0 only.
  if (minor % 100 == 0) return QString::number(minor / 100);
  return QStringLiteral("%1.%2").arg(minor / 100).arg(minor % 100, 2, 10, QLatin1Char('0'));
}

// A missing location and a blank one both come out empty, so storeStorageLocation() sees no change
// between them.
QString addBatchTrimmedLocation(const Product &product) { return trimText(product.storageLocation.value_or(QString())); }

// Whether a repository read failed only because the local database is not open yet.
bool addBatchStoreNotReady(const ProviderException &failure) {
  // The cause is held as an exception pointer, so its type can only be learned by throwing it
  // again and catching it. A StateError is read as "not open yet"; any other type makes the caller
  // pass the failure on.
  try {
    std::rethrow_exception(failure.original());
  } catch (const StateError &) {
    return true;
  } catch (...) {
    return false;
  }
}

// The error lines, the block reason and the amounts sent all parse through here, so a text that
// shows an error cannot be sent as a different amount.
PaisaValidationResult addBatchMoney(const QString &text, bool bn) {
  MoneyTakaOptions options;
  options.isBn = bn;
  return validateMoneyTaka(text, options);
}

// Turns a failed createBatch() into the text of the error box. Where no translation exists for a
// failure, the error's own message is shown in both languages.
QString addBatchErrorText(const BatchActionError &error, bool bn) {
  switch (error.kind()) {
    case BatchActionErrorKind::network:
      // After a timeout the outcome is unknown, so the text does not say that the save failed. Its
      // promise that a retry adds nothing twice rests on submit() sending the same requestId_
      // again.
      return trEnBn(bn,
                    QStringLiteral("The server is taking too long to respond. Your stock may already have been saved — try "
                                   "again (it won't be added twice) or close and refresh the list."),
                    QStringLiteral("সার্ভার সাড়া দিতে অনেক সময় নিচ্ছে। আপনার স্টক হয়তো ইতিমধ্যে সংরক্ষিত হয়েছে — আবার চেষ্টা "
                                   "করুন (দুবার যোগ হবে না) অথবা বন্ধ করে তালিকা রিফ্রেশ করুন।"));
    case BatchActionErrorKind::offline:
      return trEnBn(bn, error.message(), QStringLiteral("ওয়ার্কারের সাথে কোনো সংযোগ নেই"));
    case BatchActionErrorKind::rejected:
      // Only this rejection code has a Bengali text; the others leave the switch and return the
      // message as it came.
      if (error.code() == std::optional<QString>(QStringLiteral("unauthorized"))) {
        return trEnBn(bn, error.message(), QStringLiteral("অনুমতি নেই"));
      }
      break;
  }
  return error.message();
}

// The trimmed text as a quantity: digits only, 1 to 10,000,000; none otherwise. A weighed product's is its
// weight in thousandths of its unit ("12.5" kg is 12500), above 0 and at most 10,000,000 of the unit.
std::optional<qint64> addBatchQuantity(const QString &text, const std::optional<QString> &weighedUnit) {
  const QString trimmed = trimText(text);
  if (trimmed.isEmpty()) return std::nullopt;
  if (weighedUnit) {
    const std::optional<qint64> milli = weightMilliFromText(trimmed, *weighedUnit);
    // The limit is scaled by the same 1000 as the value: 10,000,000 kg is 10,000,000,000
    // thousandths and still passes, one thousandth more does not.
    if (!milli || *milli < 1 || *milli > kAddBatchMaxQuantity * 1000) return std::nullopt;
    return milli;
  }
  // Digits are checked before the conversion because toLongLong() would also take a sign: "+5"
  // would become 5. Bengali digits fall outside this range as well. Leading zeros are fine, "007"
  // is 7.
  for (QChar c : trimmed) {
    if (c < u'0' || c > u'9') return std::nullopt;
  }
  // fits turns false when the number overflows 64 bits, so the result is not used in that case.
  // The field's length limit makes this unlikely, but the function does not depend on it.
  bool fits = false;
  const qint64 value = trimmed.toLongLong(&fits);
  if (!fits || value < 1 || value > kAddBatchMaxQuantity) return std::nullopt;
  return value;
}

}  // namespace

// Order matters here: all widgets are built first, then values are filled in, then the watches
// start, because each of the later steps can run refresh(), which touches nearly every widget.
AddBatchSheet::AddBatchSheet(ProviderContainer &container, Product product, std::function<void(bool)> onDone, QWidget *parent)
    : QWidget(parent), container_(container), product_(std::move(product)), onDone_(std::move(onDone)) {
  setObjectName(QStringLiteral("add-batch-sheet"));
  setProperty("productId", product_.id);
  // Read once. The labels are built with this language, and refresh() uses the same flag for the
  // texts it sets later.
  bengali_ = isBengaliContext(parent ? parent : this);
  // In pharmacy mode the batch number and expiry date are required, and the MRP field and the
  // sample tick are offered. Otherwise both are optional and the other two are not shown.
  pharmacy_ = !container_.read(isNonViraroziProvider);
  hasExpiry_ = container_.read(hasExpiryProvider);
  weighedUnit_ = weighedUnitFor(product_.soldBy, product_.weightUom);
  // One id for the whole life of the sheet. Each attempt to save carries it, so a retry can be
  // recognised as the same request; a new id for each attempt would make it look like another
  // batch.
  requestId_ = addBatchNewUuid();
  // Also made once, so a retry with a blank reference names the same lot as the first attempt.
  fallbackLotRef_ = addBatchFallbackLotRef(*container_.read(clockProvider));

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *scroll = new QScrollArea(this);
  scroll_ = scroll;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The background follows the way the sheet is shown, elevated in a wide window and plain
  // otherwise.
  auto *body = new TonePanel(ResponsiveContext::isWide(parent ? parent : this) ? ColorToken::surfaceElevated : ColorToken::surface,
                             std::nullopt, 0, scroll);
  body_ = body;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(20, 16, 20, 16);
  column->setSpacing(12);
  // The four builders append to the column just created, so their order is the order on screen.
  // They need the layout to be on the body already.
  buildHeader(body);
  buildDetails(body);
  buildPricing(body);
  buildSupplier(body);
  errorBox_ = receiveSheetToneBox(QStringLiteral("add-batch-error"), ColorToken::dangerStrong, ColorToken::dangerSubtle, body);
  column->addWidget(errorBox_);
  column->addStretch(1);
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);
  saveBar_ = new AppSaveBar({}, this);
  outer->addWidget(saveBar_);

  // Setting text emits textChanged, which runs refresh(). That reads fields from every section as
  // well as the error box and the save bar, so no value may be filled in before all of them exist.
  if (product_.mrpMinor.minor() > 0) mrp_->setText(addBatchMrpText(product_.mrpMinor.minor()));
  storage_->setText(product_.storageLocation.value_or(QString()));
  prefillLastCost();

  watch(this, container_, suppliersListProvider(SuppliersQuery{}),
        [this](const AsyncValue<PurchasingListSnapshot<SupplierDto>> &value) {
          // The list is built anew for each value, so suppliers that have disappeared do not
          // linger.
          listedSuppliers_.clear();
          // While the list is loading or has failed it stays empty; an older value that arrives
          // together with an error is not used.
          if (value.hasValue() && !value.hasError()) {
            // The sample rows served while the server is unreachable are no suppliers of this shop: a batch
            // must never be sent with one of their ids.
            for (const SupplierDto &supplier : value.value().items) {
              if (!isMockFallbackId(supplier.id)) listedSuppliers_.append(supplier);
            }
          }
          refresh();
        });
  // The database may still be opening: the last cost is read once more when it is ready.
  watch(this, container_, appDatabaseProvider, [this](const AsyncValue<std::shared_ptr<AppDatabase>> &value) {
    // This may fire more than once. scheduleLastCostRetry() ignores the call once a read has
    // succeeded or a retry has been queued.
    if (readyAppDatabase(value)) scheduleLastCostRetry();
  });
  // Sets the first visible state even if no value above changed a field.
  refresh();
}

// A scroll area suggests a small size of its own whatever it holds, so the height is worked out
// from the form inside it. Wrapped texts grow taller as they get narrower, hence heightForWidth()
// at the dialog's width. The save bar sits outside the scroll area and is added on top.
QSize AddBatchSheet::sizeHint() const {
  const int width = kAddBatchDialogWidth;
  const int form = body_->hasHeightForWidth() ? body_->heightForWidth(width) : body_->sizeHint().height();
  return {width, form + saveBar_->sizeHint().height()};
}

void AddBatchSheet::buildHeader(QWidget *body) {
  const bool bn = bengali_;
  // The cast is unchecked and holds because the constructor gives the body a QVBoxLayout. The
  // other builders rely on the same thing.
  auto *column = static_cast<QVBoxLayout *>(body->layout());
  auto *row = new QHBoxLayout;
  row->setSpacing(12);
  ProductThumb::Setup thumb;
  // The first image of the list wins; the single image is used only when the list is empty, and it
  // may be missing too.
  thumb.imageUrl = !product_.imageUrls.isEmpty() ? std::optional<QString>(product_.imageUrls.first()) : product_.imageUrl;
  thumb.side = 48;
  thumb.glyph = QStringLiteral("box-seam");
  row->addWidget(new ProductThumb(container_, thumb, body), 0, Qt::AlignTop);
  auto *titles = new QVBoxLayout;
  titles->setSpacing(2);
  titles->addWidget(receiveSheetText(trEnBn(bn, QStringLiteral("Add batch"), QStringLiteral("ব্যাচ যোগ করুন")), kitTextTheme().titleLarge,
                                 ColorToken::fg, body, QFont::DemiBold));
  auto *name = new LineCappedLabel(1, ColorToken::fgMuted, body);
  name->setObjectName(QStringLiteral("add-batch-product-name"));
  name->setFont(kitFont(kitTextTheme().bodyMedium));
  // The label is capped at one line, so the tooltip carries the whole name.
  name->setText(product_.name);
  name->setToolTip(product_.name);
  titles->addWidget(name);
  // A label made of spaces counts as none and takes up no row.
  const QString variant = trimText(product_.variantLabel.value_or(QString()));
  if (!variant.isEmpty()) {
    QLabel *label = receiveSheetText(variant, kitTextTheme().labelMedium, ColorToken::accent, body, QFont::DemiBold);
    label->setObjectName(QStringLiteral("add-batch-variant-label"));
    titles->addWidget(label);
  }
  row->addLayout(titles, 1);
  auto *close = new QToolButton(body);
  close->setObjectName(QStringLiteral("add-batch-close"));
  close->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, close));
  close->setToolTip(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ")));
  close->setAccessibleName(close->toolTip());
  close->setAutoRaise(true);
  // This works during a save too. The sheet may then be gone before the answer arrives, which
  // submit() checks for.
  connect(close, &QToolButton::clicked, this, [this] { onDone_(false); });
  row->addWidget(close, 0, Qt::AlignTop);
  column->addLayout(row);
}

void AddBatchSheet::buildDetails(QWidget *body) {
  const bool bn = bengali_;
  auto *column = static_cast<QVBoxLayout *>(body->layout());
  column->addSpacing(4);
  column->addWidget(addBatchSectionTitle(trEnBn(bn, QStringLiteral("Batch details"), QStringLiteral("ব্যাচের তথ্য")), body));

  batchNo_ = addBatchInput(QStringLiteral("add-batch-batch-no"), 64, body);
  // Only a hint to on-screen keyboards; it does not turn lower-case letters into capitals.
  batchNo_->setInputMethodHints(Qt::ImhUppercaseOnly);
  // Outside pharmacy mode a blank reference is accepted, because submit() puts fallbackLotRef_ in
  // its place.
  if (pharmacy_) {
    column->addWidget(receiveSheetLabelled(trEnBn(bn, QStringLiteral("Batch number *"), QStringLiteral("ব্যাচ নম্বর *")), batchNo_, body));
  } else {
    batchNo_->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. invoice / PO no."), QStringLiteral("যেমন ইনভয়েস / PO নং")));
    column->addWidget(receiveSheetLabelled(trEnBn(bn, QStringLiteral("Reference"), QStringLiteral("রেফারেন্স")), batchNo_, body,
                                       trEnBn(bn, QStringLiteral("Optional — leave blank to auto-generate a lot reference."),
                                              QStringLiteral("ঐচ্ছিক — ফাঁকা রাখলে একটি লট রেফারেন্স নিজে থেকে তৈরি হবে।"))));
  }
  // A notice only: a known batch number does not block saving.
  dupHint_ = receiveSheetToneBox(QStringLiteral("add-batch-dup-hint"), ColorToken::infoStrong, ColorToken::infoSubtle, body,
                             trEnBn(bn, QStringLiteral("This batch number already exists for this product — stock will be added to the same lot."),
                                    QStringLiteral("এই পণ্যের এই ব্যাচ নম্বর আগে থেকেই আছে — স্টক একই লটে যোগ হবে।")));
  column->addWidget(dupHint_);
  connect(batchNo_, &QLineEdit::textChanged, this, [this](const QString &text) {
    // The lookup is done here and its result kept, so it runs when the number changes and not on
    // each refresh(). It has to come before refresh(), which shows or hides the notice from
    // batchNoKnown_.
    batchNoKnown_ = container_.read(batchActionsControllerProvider)->localBatchNoExists(text, product_.id);
    refresh();
  });

  // Without expiry tracking neither expiryField_ nor expiredWarning_ is created, so code that uses
  // them has to test expiryField_ first, as refresh() does.
  if (hasExpiry_) {
    const QPointer<AddBatchSheet> self(this);
    PickFieldProps props;
    props.label = pharmacy_ ? trEnBn(bn, QStringLiteral("Expiry date *"), QStringLiteral("মেয়াদের তারিখ *"))
                            : trEnBn(bn, QStringLiteral("Expiry date"), QStringLiteral("মেয়াদের তারিখ"));
    props.placeholder = trEnBn(bn, QStringLiteral("Select"), QStringLiteral("বাছাই করুন"));
    props.icon = QStringLiteral("calendar-event");
    props.onTap = [self] {
      // The picker does not open during a save, since a new date would no longer match the batch
      // being sent.
      if (self && !self->submitting_) fireAndForget(self->pickExpiry(), QStringLiteral("add-batch-expiry"));
    };
    expiryField_ = new PickField(props, body);
    expiryField_->setObjectName(QStringLiteral("add-batch-expiry"));
    column->addWidget(expiryField_);
    expiredWarning_ = receiveSheetToneBox(QStringLiteral("add-batch-expired-warning"), ColorToken::warningStrong,
                                          ColorToken::warningSubtle, body);
    column->addWidget(expiredWarning_);
    if (!pharmacy_) {
      column->addWidget(receiveSheetText(trEnBn(bn, QStringLiteral("Leave blank for items that don't expire"),
                                            QStringLiteral("মেয়াদ না থাকলে ফাঁকা রাখুন")),
                                     kitTextTheme().bodySmall, ColorToken::fgMuted, body));
    }
  }

  qty_ = addBatchInput(QStringLiteral("add-batch-qty"), kAddBatchQuantityLength, body);
  qty_->setInputMethodHints(Qt::ImhDigitsOnly);
  // A point only for goods received by the kilogram or litre ("12.5" kg); grams and millilitres are whole.
  const bool decimals = weighedUnit_ && weightTakesDecimals(*weighedUnit_);
  // The filter only limits which characters get in. Whether they form a valid quantity is decided
  // by addBatchQuantity().
  filterReceiveInput(qty_, [decimals](QChar c) { return (c >= u'0' && c <= u'9') || (c == u'.' && decimals); }, kAddBatchQuantityLength);
  // Stock is counted in the product's base unit: the label says which, so 200 of Napa reads as tablets.
  QString help = pharmacy_ ? trEnBn(bn, QStringLiteral("In base units (not strips)"), QStringLiteral("মূল এককে (স্ট্রিপ নয়)"))
                           : trEnBn(bn, QStringLiteral("In units (not boxes)"), QStringLiteral("এককে (বক্স নয়)"));
  if (weighedUnit_) {
    help = decimals ? trEnBn(bn, QStringLiteral("In %1, up to three decimals"), QStringLiteral("%1-এ, দশমিকের পরে সর্বোচ্চ তিন অঙ্ক")).arg(*weighedUnit_)
                    : trEnBn(bn, QStringLiteral("In %1"), QStringLiteral("%1-এ")).arg(*weighedUnit_);
  }
  column->addWidget(receiveSheetLabelled(receiveQuantityLabel(weighedUnit_.value_or(product_.uom), bn) + QStringLiteral(" *"), qty_,
                                         body, help));
  // The unit is fixed for the sheet, so the message is chosen once here and refresh() only shows
  // or hides it.
  qtyError_ = addBatchLine(QStringLiteral("add-batch-qty-error"), ColorToken::danger, body,
                           decimals       ? trEnBn(bn, QStringLiteral("Weight must be above 0, with up to three decimals"),
                                                       QStringLiteral("ওজন ০-এর বেশি হতে হবে, দশমিকের পরে সর্বোচ্চ তিন অঙ্ক"))
                           : weighedUnit_ ? trEnBn(bn, QStringLiteral("Weight must be a whole number above 0"),
                                                   QStringLiteral("ওজন ০-এর বেশি পূর্ণ সংখ্যা হতে হবে"))
                                          : trEnBn(bn, QStringLiteral("Quantity must be at least 1"), QStringLiteral("পরিমাণ অন্তত ১ হতে হবে")));
  column->addWidget(qtyError_);
  connect(qty_, &QLineEdit::textChanged, this, [this] { refresh(); });
}

void AddBatchSheet::buildPricing(QWidget *body) {
  const bool bn = bengali_;
  auto *column = static_cast<QVBoxLayout *>(body->layout());
  column->addSpacing(4);
  column->addWidget(addBatchSectionTitle(trEnBn(bn, QStringLiteral("Pricing & storage"), QStringLiteral("দাম ও সংরক্ষণ")), body));

  cost_ = addBatchInput(QStringLiteral("add-batch-unit-cost"), 14, body);
  cost_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  takaReceiveFilter(cost_);
  const QString symbol = sessionCurrencySymbol(true);
  column->addWidget(receiveSheetLabelled(trEnBn(bn, QStringLiteral("Unit cost (%1)"), QStringLiteral("একক ক্রয়মূল্য (%1)")).arg(symbol), cost_, body));
  costError_ = addBatchLine(QStringLiteral("add-batch-unit-cost-error"), ColorToken::danger, body);
  column->addWidget(costError_);
  // Only the user's own typing counts as an edit; the prefill sets the text without one.
  connect(cost_, &QLineEdit::textEdited, this, [this] { costEdited_ = true; });
  // For a keystroke Qt emits textEdited before textChanged, so costEdited_ is already set when
  // this refresh() decides whether the prefill hint still applies.
  connect(cost_, &QLineEdit::textChanged, this, [this] { refresh(); });
  prefillHint_ = addBatchLine(QStringLiteral("add-batch-cost-prefill-hint"), ColorToken::fgMuted, body,
                              trEnBn(bn, QStringLiteral("Last cost you entered for this product — change it if this shipment cost something else."),
                                     QStringLiteral("এই পণ্যের জন্য আপনার দেওয়া শেষ ক্রয়মূল্য — এই চালানের দাম আলাদা হলে বদলে দিন।")));
  column->addWidget(prefillHint_);
  blankHint_ = addBatchLine(QStringLiteral("add-batch-cost-blank-hint"), ColorToken::fgMuted, body,
                            trEnBn(bn, QStringLiteral("Leave it blank and this lot's stock value and margin read as NOT RECORDED until you fill it in from Adjust."),
                                   QStringLiteral("ফাঁকা রাখলে এই লটের স্টক মূল্য ও মার্জিন \"রেকর্ড নেই\" দেখাবে, যতক্ষণ না আপনি স্টক সমন্বয় থেকে তা পূরণ করেন।")));
  column->addWidget(blankHint_);
  costUnknownBox_ = new QCheckBox(trEnBn(bn, QStringLiteral("I don't know what this cost — add it later"),
                                         QStringLiteral("দাম জানা নেই — পরে যোগ করব")),
                                  body);
  costUnknownBox_->setObjectName(QStringLiteral("add-batch-cost-unknown"));
  costUnknownBox_->hide();
  connect(costUnknownBox_, &QCheckBox::toggled, this, [this](bool on) {
    // The tick is kept while the box is hidden. If the user ticks it and then types 50, the cost
    // of 50 is sent, because blockReason() looks at the tick only when the cost is 0.
    costUnknown_ = on;
    refresh();
  });
  column->addWidget(costUnknownBox_);
  // A warning only; a cost that triggers it can still be saved.
  packWarning_ = receiveSheetToneBox(QStringLiteral("add-batch-pack-warning"), ColorToken::warningStrong, ColorToken::warningSubtle, body,
                                 trEnBn(bn, QStringLiteral("This unit cost is above MRP — you may have entered the pack/box price. Enter the cost per single piece."),
                                        QStringLiteral("এই একক মূল্য এমআরপির চেয়ে বেশি — হয়তো প্যাক/বক্সের দাম দিয়েছেন। একটি পিসের দাম দিন।")));
  column->addWidget(packWarning_);

  mrp_ = addBatchInput(QStringLiteral("add-batch-mrp"), 14, body);
  mrp_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  takaReceiveFilter(mrp_);
  QWidget *mrpBox = receiveSheetLabelled(trEnBn(bn, QStringLiteral("MRP (from pack/invoice)"), QStringLiteral("এমআরপি (প্যাক/ইনভয়েস থেকে)")), mrp_, body,
                                     trEnBn(bn, QStringLiteral("MRP printed on the pack/invoice — confirms the price for compliance (optional)."),
                                            QStringLiteral("প্যাক/ইনভয়েসে ছাপা এমআরপি — কমপ্লায়েন্সের জন্য দাম নিশ্চিত করে (ঐচ্ছিক)।")));
  mrpError_ = addBatchLine(QStringLiteral("add-batch-mrp-error"), ColorToken::danger, body);
  column->addWidget(mrpBox);
  column->addWidget(mrpError_);
  // The field is created in both modes and only its box is hidden, so blockReason() and refresh()
  // can read it without a null check. submit() leaves its value out when pharmacy_ is false.
  mrpBox->setVisible(pharmacy_);
  connect(mrp_, &QLineEdit::textChanged, this, [this] { refresh(); });

  storage_ = addBatchInput(QStringLiteral("add-batch-storage-location"), 120, body);
  storage_->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. Shelf A3"), QStringLiteral("যেমন তাক A3")));
  storage_->addAction(themedIcon(QStringLiteral("bookshelf"), ColorToken::fgMuted, storage_), QLineEdit::LeadingPosition);
  column->addWidget(receiveSheetLabelled(trEnBn(bn, QStringLiteral("Storage location"), QStringLiteral("সংরক্ষণের জায়গা")), storage_, body,
                                     trEnBn(bn, QStringLiteral("Optional — saved on the product"), QStringLiteral("ঐচ্ছিক — পণ্যে সংরক্ষিত হবে"))));
}

void AddBatchSheet::buildSupplier(QWidget *body) {
  const bool bn = bengali_;
  auto *column = static_cast<QVBoxLayout *>(body->layout());
  column->addSpacing(4);
  column->addWidget(addBatchSectionTitle(trEnBn(bn, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী")), body));
  // Starts with empty props; refresh() hands over the suppliers, the choice and the callbacks.
  suppliers_ = new SupplierDropdown({}, body);
  column->addWidget(suppliers_);
  // Outside pharmacy mode sampleBox_ is not created, which is why refresh() tests it before use.
  if (!pharmacy_) return;
  auto *sampleBox = new QWidget(body);
  auto *sampleColumn = new QVBoxLayout(sampleBox);
  sampleColumn->setContentsMargins(0, 4, 0, 0);
  sampleColumn->setSpacing(0);
  sampleBox_ = new QCheckBox(trEnBn(bn, QStringLiteral("Free sample (not for sale)"), QStringLiteral("ফ্রি স্যাম্পল (বিক্রির জন্য নয়)")), sampleBox);
  sampleBox_->setObjectName(QStringLiteral("add-batch-is-sample"));
  connect(sampleBox_, &QCheckBox::toggled, this, [this](bool on) {
    sample_ = on;
    refresh();
  });
  sampleColumn->addWidget(sampleBox_);
  QLabel *subtitle = receiveSheetText(trEnBn(bn, QStringLiteral("A sample batch cannot be sold at the POS (DGDA)."),
                                         QStringLiteral("স্যাম্পল ব্যাচ POS-এ বিক্রি করা যায় না (DGDA)।")),
                                  kitTextTheme().bodySmall, ColorToken::fgMuted, sampleBox);
  subtitle->setContentsMargins(26, 0, 0, 0);
  sampleColumn->addWidget(subtitle);
  column->addWidget(sampleBox);
}

// Reads the last cost of this product and offers it as a starting value. It runs in the
// constructor and, if the database was not open then, once more from scheduleLastCostRetry().
void AddBatchSheet::prefillLastCost() {
  try {
    lastCost_ = readLastLotCostMinor(container_, product_.id);
  } catch (const ProviderException &failure) {
    // The database is not open yet: no last cost for now, and one more try once it is. Anything else is a
    // fault and goes on.
    if (!addBatchStoreNotReady(failure)) throw;
    lastCost_.reset();
    return;
  }
  // Set after any read that succeeds, even one that finds no cost, so a later database value does
  // not start another read. The early return above leaves it unset, which is what allows the
  // retry.
  prefillDone_ = true;
  // The helper gets the edit flag and the current text along with the cost, so it can decline to
  // fill the field. When it does give a text, setText() runs refresh() through textChanged but
  // leaves costEdited_ alone.
  if (const std::optional<QString> seed = lastCostSeedText(costEdited_, cost_->text(), lastCost_)) cost_->setText(*seed);
}

// Queues at most one retry: retryScheduled_ is not reset afterwards, even if the second read
// fails.
void AddBatchSheet::scheduleLastCostRetry() {
  if (prefillDone_ || retryScheduled_) return;
  retryScheduled_ = true;
  const QPointer<AddBatchSheet> self(this);
  // The read runs from the event loop, after the database provider's notification has returned,
  // and not inside its callback.
  QTimer::singleShot(0, this, [self] {
    if (!self || self->prefillDone_) return;
    try {
      self->prefillLastCost();
    } catch (const std::exception &) {
      // A failed second read leaves the cost for the user to type.
    }
    // The last cost can become known without the text changing, and then no textChanged signal
    // would update the hint.
    self->refresh();
  });
}

// None means the text is not a valid amount, while 0 is a valid result; callers have to tell the
// two apart.
std::optional<qint64> AddBatchSheet::costPaisa() const { return addBatchMoney(cost_->text(), bengali_).paisa; }

// Gives the first thing that stops the form from being sent, checked in the order of the fields on
// screen, or none if it can be sent. During a save it also gives none, so that the bar shows only
// its busy state; for that reason canSubmit() tests submitting_ itself.
std::optional<QString> AddBatchSheet::blockReason() const {
  if (submitting_) return std::nullopt;
  const bool bn = bengali_;
  if (pharmacy_ && trimText(batchNo_->text()).isEmpty()) {
    return trEnBn(bn, QStringLiteral("Enter the batch / lot number"), QStringLiteral("ব্যাচ / লট নম্বর দিন"));
  }
  if (pharmacy_ && !expiry_) return trEnBn(bn, QStringLiteral("Enter the expiry date"), QStringLiteral("মেয়াদের তারিখ দিন"));
  if (!addBatchQuantity(qty_->text(), weighedUnit_)) {
    return trEnBn(bn, QStringLiteral("Enter a stock quantity (1 or more)"), QStringLiteral("স্টকের পরিমাণ দিন (১ বা তার বেশি)"));
  }
  const std::optional<qint64> cost = costPaisa();
  if (!cost) return trEnBn(bn, QStringLiteral("Enter the unit cost"), QStringLiteral("একক ক্রয়মূল্য দিন"));
  // A cost of 0 passes only with the tick, so an unrecorded cost is a deliberate choice and not a
  // forgotten field.
  if (*cost == 0 && !costUnknown_) {
    return trEnBn(bn, QStringLiteral("Enter the unit cost, or tick \"I don't know what this cost\""),
                  QStringLiteral("একক ক্রয়মূল্য দিন, অথবা \"দাম জানা নেই\" টিক দিন"));
  }
  if (!addBatchMoney(mrp_->text(), bn).paisa) return trEnBn(bn, QStringLiteral("Fix the MRP"), QStringLiteral("এমআরপি ঠিক করুন"));
  return std::nullopt;
}

bool AddBatchSheet::canSubmit() const { return !submitting_ && !blockReason(); }

QString AddBatchSheet::errorText() const { return error_.value_or(QString()); }

// Brings all widgets in line with the fields and members and can be called at any time after
// construction. It must not set the text of an input whose textChanged is connected to it, or it
// would call itself.
void AddBatchSheet::refresh() {
  const bool bn = bengali_;
  const bool busy = submitting_;
  dupHint_->setVisible(batchNoKnown_);

  const QString qtyText = trimText(qty_->text());
  // An empty quantity shows no red line, because the user may not have got there yet;
  // blockReason() still keeps the form from being sent.
  qtyError_->setVisible(!qtyText.isEmpty() && !addBatchQuantity(qtyText, weighedUnit_));

  const PaisaValidationResult cost = addBatchMoney(cost_->text(), bn);
  costError_->setText(cost.error.value_or(QString()));
  costError_->setVisible(cost.error.has_value());
  // An invalid cost counts as 0 for the pack price check further down; its own error line covers
  // it.
  const qint64 costAmount = cost.paisa.value_or(0);
  // The hint shows only while the field still holds the prefilled amount. With a last cost of 1250
  // paisa it disappears as soon as the user types, even if the same 12.50 is typed again.
  prefillHint_->setVisible(lastCost_ && *lastCost_ > 0 && !costEdited_ && cost.paisa == lastCost_);
  const bool zeroOrInvalid = !cost.paisa || *cost.paisa == 0;
  blankHint_->setVisible(zeroOrInvalid);
  costUnknownBox_->setVisible(zeroOrInvalid);
  packWarning_->setVisible(batchReceivePackHintShows(costAmount, product_.packSize, product_.mrpMinor.minor()));

  const PaisaValidationResult mrp = addBatchMoney(mrp_->text(), bn);
  mrpError_->setText(mrp.error.value_or(QString()));
  mrpError_->setVisible(pharmacy_ && mrp.error.has_value());

  if (expiryField_) {
    // Starts from the current props so that the label, icon and tap callback stay; only the value
    // is replaced.
    PickFieldProps props = expiryField_->props();
    if (expiry_) {
      DhakaDateOptions options;
      options.locale = locale();
      options.pattern = QStringLiteral("yMMMd");
      // The day goes through the same pickedExpiryInstant() as in submit(), so the date shown and
      // the date sent come from one instant.
      props.value = formatDhakaDate(pickedExpiryInstant(*expiry_), options);
    } else {
      props.value.clear();
    }
    expiryField_->setProps(props);
    expiryField_->setEnabled(!busy);
    // A lot already past its expiry is received (it is on the shelf and must be counted) but never sold.
    const bool expired = receiveExpiryPassed(expiry_, *container_.read(clockProvider));
    // The warning quotes the date formatted above, so it has to come after props.value is set.
    if (expired) expiredWarning_->setText(receiveExpiredWarningText(props.value, bn));
    expiredWarning_->setVisible(expired);
  }

  QList<SupplierDto> offered = listedSuppliers_;
  // A supplier just created may not be in the watched list yet. It is appended until the list
  // brings it, and the id check keeps it from appearing twice after that.
  if (createdSupplier_) {
    const bool listed = std::any_of(offered.begin(), offered.end(),
                                    [&](const SupplierDto &supplier) { return supplier.id == createdSupplier_->id; });
    if (!listed) offered.append(*createdSupplier_);
  }
  SupplierDropdownProps supplierProps;
  supplierProps.suppliers = offered;
  supplierProps.selectedId = supplierId_;
  supplierProps.enabled = !busy;
  supplierProps.bengali = bn;
  const QPointer<AddBatchSheet> self(this);
  // An empty id is a real choice, "— None —", and clears the supplier of the batch.
  supplierProps.onChanged = [self](std::optional<QString> id) {
    if (!self) return;
    self->supplierId_ = std::move(id);
    self->refresh();
  };
  supplierProps.onAdd = [self] {
    if (self) fireAndForget(self->quickAddSupplier(), QStringLiteral("add-batch-quick-add-supplier"));
  };
  suppliers_->setProps(std::move(supplierProps));

  // The inputs are locked during a save so the form keeps showing what was sent; after a failure
  // the user goes on from the same values.
  for (QWidget *control : {static_cast<QWidget *>(batchNo_), static_cast<QWidget *>(qty_), static_cast<QWidget *>(cost_),
                           static_cast<QWidget *>(mrp_), static_cast<QWidget *>(storage_),
                           static_cast<QWidget *>(costUnknownBox_)}) {
    control->setEnabled(!busy);
  }
  if (sampleBox_) sampleBox_->setEnabled(!busy);

  // error_ is cleared when the next save starts, so the message stays readable while the user
  // corrects the form.
  errorBox_->setText(error_.value_or(QString()));
  errorBox_->setVisible(error_.has_value());

  AppSaveBarProps bar;
  bar.label = trEnBn(bn, QStringLiteral("Create batch"), QStringLiteral("ব্যাচ তৈরি করুন"));
  bar.buttonKey = QStringLiteral("add-batch-submit");
  bar.busy = busy;
  bar.blockReason = blockReason();
  // The bar gets a press handler only when the form can be sent; otherwise it has just the block
  // reason or the busy state.
  if (canSubmit()) {
    bar.onPressed = [self] {
      if (self) fireAndForget(self->submit(), QStringLiteral("add-batch-submit"));
    };
  }
  saveBar_->setProps(std::move(bar));
}

QCoro::Task<void> AddBatchSheet::pickExpiry() {
  const QPointer<AddBatchSheet> self(this);
  const std::optional<QDate> picked = co_await showExpiryPickerSheet(this, container_, expiry_);
  // Closing the picker without a choice keeps the earlier date.
  if (!self || !picked) co_return;
  expiry_ = *picked;
  refresh();
}

QCoro::Task<void> AddBatchSheet::quickAddSupplier() {
  const QPointer<AddBatchSheet> self(this);
  const std::optional<SupplierDto> created = co_await showQuickAddSupplierDialog(this, container_);
  if (!self || !created) co_return;
  // The new supplier is both remembered and selected before the cache bump below. If the bump
  // makes the supplier list report at once, that refresh() already finds both in place.
  createdSupplier_ = *created;
  supplierId_ = created->id;
  container_.update(purchasingCacheBumpProvider, [](int bump) { return bump + 1; });
  refresh();
}

void AddBatchSheet::storeStorageLocation() {
  const QString typed = trimText(storage_->text());
  // Typing " Shelf A3 " over "Shelf A3" is no change and writes nothing. Clearing a stored
  // location is a change and writes an empty one.
  if (typed == addBatchTrimmedLocation(product_)) return;
  ProductFields fields;
  fields.storageLocation = typed;
  try {
    (void)container_.read(productActionsControllerProvider)->update(product_.id, fields);
  } catch (...) {
    // The shelf is a convenience: the created batch stands whatever happens to it.
  }
}

// Sends the batch and handles the answer. The body is filled completely from the fields before the
// wait, so nothing that happens meanwhile changes what is sent.
QCoro::Task<void> AddBatchSheet::submit() {
  // A second tap that comes in during a save ends here, because submitting_ is set before the
  // first wait.
  if (!canSubmit()) co_return;
  const std::optional<qint64> quantity = addBatchQuantity(qty_->text(), weighedUnit_);
  const std::optional<qint64> cost = costPaisa();
  if (!quantity || !cost) co_return;
  submitting_ = true;
  error_.reset();
  refresh();

  BatchCreateBody body;
  body.productId = product_.id;
  const QString batchNo = trimText(batchNo_->text());
  body.batchNo = batchNo.isEmpty() ? fallbackLotRef_ : batchNo;
  // A batch without an expiry date is sent with an agreed marker value instead of an empty field.
  body.expiryDate = expiry_ ? pickedExpiryInstant(*expiry_).toSecsSinceEpoch() : kNoExpirySentinelSeconds;
  // Pieces for counted goods, thousandths of the unit for weighed ones: 12.5 kg goes out as 12500.
  body.stockQty = *quantity;
  // An unknown cost is sent as 0; the tick itself is not part of the request.
  body.costMinor = *cost;
  if (pharmacy_ && !trimText(mrp_->text()).isEmpty()) {
    const std::optional<qint64> mrp = addBatchMoney(mrp_->text(), bengali_).paisa;
    // An MRP of 0 is left out rather than sent as a price.
    if (mrp && *mrp >= 1) body.mrpMinor = mrp;
  }
  body.supplierId = supplierId_;
  // A placeholder branch (no branch bound yet) is no branch of the shop's.
  const std::optional<BranchContext> branch = container_.read(branchContextProvider);
  if (isRealBranch(branch)) body.branchId = branch->branchId;
  // sample_ counts only in pharmacy mode, the only one that offers the tick.
  body.isSample = pharmacy_ && sample_;
  body.clientRequestId = requestId_;

  const QPointer<AddBatchSheet> self(this);
  // The shared pointer is held in the coroutine, so the controller stays alive until the answer is
  // in.
  const std::shared_ptr<BatchActionsController> actions = container_.read(batchActionsControllerProvider);
  const BatchActionResult<QString> answer = co_await actions->createBatch(std::move(body));
  // The sheet was closed during the wait: no member may be touched and onDone_ is not called. The
  // request had already been handed over by then.
  if (!self) co_return;
  if (answer.isOk()) {
    // The location is stored only once the batch exists, and before onDone_, which may close and
    // destroy the sheet; nothing after that call uses a member.
    storeStorageLocation();
    onDone_(true);
    co_return;
  }
  // Unlocks the form for another try. requestId_ stays the same on purpose.
  submitting_ = false;
  error_ = addBatchErrorText(answer.error(), bengali_);
  refresh();
  // The box sits under the form: bring it into view once the layout has room for it.
  QTimer::singleShot(0, this, [self] {
    if (self) self->scroll_->ensureWidgetVisible(self->errorBox_);
  });
}

QCoro::Task<std::optional<bool>> showAddBatchSheet(QWidget *context, ProviderContainer &container, Product product) {
  // The container is captured by reference and has to outlive the sheet. The product is held by
  // the builder and copied into each sheet it makes.
  DraggableContentBuilder<bool> build = [&container, product = std::move(product)](ModalRoute<bool> &route,
                                                                                   DraggableSheetController *) -> QWidget * {
    return new AddBatchSheet(
        container, product,
        [&route](bool created) {
          // Only a created batch closes the sheet with a result; leaving it without saving
          // dismisses it and passes no value.
          if (created) {
            route.close(true);
          } else {
            route.dismiss();
          }
        },
        route.context());
  };
  AdaptiveDraggableSheetOptions options;
  options.initialChildSize = kAddBatchSheetInitialSize;
  options.minChildSize = kAddBatchSheetMinSize;
  options.maxChildSize = kAddBatchSheetMaxSize;
  co_return co_await showAdaptiveDraggableSheet<bool>(context, std::move(build), options);
}

QCoro::Task<std::optional<bool>> showAddBatchSheet(QWidget *context, Product product) {
  ProviderContainer *container = shellContainerOf(context);
  // Without a container around the given widget no sheet is opened and the caller gets no result.
  if (!container) co_return std::nullopt;
  co_return co_await showAddBatchSheet(context, *container, std::move(product));
}

}  // namespace tavro
