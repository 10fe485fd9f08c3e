/*
 * Turns typing, Enter, arrow keys and camera scans into cart lines. User edits are timed and,
 * after the debounce, become the search term that the product list reads from the container. Enter
 * goes to onSubmitted, which first looks for a scan behind typed text, then judges the whole
 * entry, and either adds the selected match or hands the code to resolveAndAdd, where the camera
 * path ends too. The term and the selected match live in the container, while the timing counters
 * belong to the box and have to be reset with the field. The coroutines may outlive the box, so
 * they check a QPointer after a wait before using it.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_search_p.h"

#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/hardware/scanner/barcode_scanner.h"
#include "tavrolinde_mobile/src/pos/batch_eligibility.h"
#include "tavrolinde_mobile/src/pos/scale_barcode.h"
#include "tavrolinde_mobile/src/pos/scan_decode.h"
#include "tavrolinde_mobile/src/screens/pos/pos_add_flow.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/screens/pos/unit_refusal.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/counter_scan.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/util/imei.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/catalog_entry_sheets.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace tavro {

// A scan wins over any matches, so a code that also finds products by text is still resolved as a
// code. Blank text adds nothing even when there are results.
PosEnterAction classifyPosEnter(bool hasResults, bool isScan, const QString &text) {
  if (isScan) return PosEnterAction::scan;
  if (!text.trimmed().isEmpty() && hasResults) return PosEnterAction::addTopMatch;
  return PosEnterAction::noop;
}

namespace pos_search_detail {

bool hasSpace(const QString &text) {
  return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// QChar::isLetter holds for letters of any script, so a Bengali word counts as letters just as a
// Latin one does.
bool hasLetter(const QString &text) {
  return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

}  // namespace pos_search_detail

// The allowance grows with the length: 13 characters may take up to 520 ms from first to last
// edit. A pasted code is one edit, so it fails the edit count however fast it came.
bool isBurstEntry(qsizetype trimmedLength, qint64 editCount, qint64 firstEditMs, qint64 lastEditMs) {
  return trimmedLength >= 4 && editCount >= 4 && (lastEditMs - firstEditMs) <= 40 * qint64(trimmedLength);
}

PosSearch::PosSearch(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("pos-search-box"));
  debouncer_ = std::make_unique<Debouncer>(kDebounce, *container.read(timerFactoryProvider));
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("pos-search"));
  field_->setClearButtonEnabled(true);
  field_->addAction(themedIcon(QString::fromLatin1(icons::search), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
  field_->setMinimumHeight(44);
  camera_ = new QToolButton(this);
  camera_->setObjectName(QStringLiteral("pos-scan-camera"));
  camera_->setIcon(themedIcon(QStringLiteral("upc-scan"), ColorToken::fg, this));
  camera_->setFixedSize(44, 44);
  // Clicking the button must not take the keyboard focus, because a wedge scanner types into
  // whatever widget holds it.
  camera_->setFocusPolicy(Qt::NoFocus);
  stylePosToolButton(camera_, ColorToken::surface, true);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 12, 4);
  row->setSpacing(8);
  row->addWidget(field_, 1);
  row->addWidget(camera_);

  // The filter sees the arrow keys before the line edit does; moveSelection is reached only
  // through it.
  field_->installEventFilter(this);
  connect(field_, &QLineEdit::textChanged, this, [this](const QString &text) { onTextChanged(text); });
  connect(field_, &QLineEdit::returnPressed, this,
          [this] { fireAndForget(onSubmitted(field_->text()), QStringLiteral("pos.search_submit")); });
  connect(camera_, &QToolButton::clicked, this, [this] { fireAndForget(scanAndAdd(), QStringLiteral("pos.search_camera")); });
  // Edits anywhere on the sell screen give the focus back to the box.
  watch(this, container_, posCartProvider.select([](const Cart &cart) { return cart.lineCount(); }),
        [this](qsizetype) { refocusSearch(); });
  watch(this, container_, isNonViraroziProvider, [this](bool) { retranslate(); });
  watchLocale(this, [this] { retranslate(); });
  retranslate();
  // The term outlives the screen in the container: a new, empty box must not list an earlier search's
  // matches under it.
  container_.set(productSearchTermProvider, QString());
  // A position kept from an earlier search would point into a different list of results.
  container_.set(posSelectedMatchProvider, std::nullopt);
  // Queued to the event loop, so the focus is asked for after construction has finished. The field
  // is the timer's context, so nothing runs if it is gone by then.
  QTimer::singleShot(0, field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); });
}

PosSearch::~PosSearch() { debouncer_->dispose(); }

// Runs on a change of language and on a change of the shop's kind, since the placeholder depends
// on both. The provider is a negative, so it is inverted here.
void PosSearch::retranslate() {
  const bool pharmacy = !container_.read(isNonViraroziProvider);
  field_->setPlaceholderText(pharmacy ? trEnBn(this, QStringLiteral("Search brand · generic · SKU"),
                                               QStringLiteral("ব্র্যান্ড · জেনেরিক · SKU খুঁজুন"))
                                      : trEnBn(this, QStringLiteral("Search name · SKU · barcode"),
                                               QStringLiteral("নাম · SKU · বারকোড খুঁজুন")));
  camera_->setToolTip(trEnBn(this, QStringLiteral("Scan barcode"), QStringLiteral("বারকোড স্ক্যান")));
}

// setText emits textChanged before it returns, and the flag keeps that signal from being timed or
// debounced. A caller that wants the list to follow has to set the search term itself. The text
// put in counts as already there, so the user's next edit opens a new run behind it.
void PosSearch::setFieldText(const QString &text) {
  programmatic_ = true;
  field_->setText(text);
  programmatic_ = false;
  previousLength_ = text.size();
  previousText_ = text;
  runPrefix_ = text;
  runEditCount_ = 0;
}

// Keeps two measures, one for the whole entry and one for the latest run. Say "soap" is typed at
// 200 ms a key and 13 digits follow after 300 ms at 10 ms each. The whole entry has 17 edits over
// 1020 ms, beyond its 680 ms allowance, but the run has the prefix "soap" and 13 edits over 120
// ms, well within 520 ms.
void PosSearch::trackEntryTiming(const QString &text) {
  const qint64 now = container_.read(clockProvider)->nowMillis();
  if (previousLength_ == 0 && !text.isEmpty()) {
    firstEditMs_ = now;
    editCount_ = 0;
    runPrefix_.clear();
    runFirstMs_ = now;
    runEditCount_ = 0;
  } else if (runEditCount_ == 0 || now - lastEditMs_ > kRunPause.count()) {
    // A run count of zero also leads here: after setFieldText the text it placed becomes the
    // prefix, however soon the next key comes.
    runPrefix_ = previousText_;
    runFirstMs_ = now;
    runEditCount_ = 0;
  }
  // Stored only after the pause test above, which needs the time of the previous edit.
  lastEditMs_ = now;
  ++editCount_;
  ++runEditCount_;
  previousLength_ = text.size();
  previousText_ = text;
}

// With previousLength_ at zero the next non-empty edit starts a new entry, even if text is still
// in the field.
void PosSearch::resetEntryTiming() {
  firstEditMs_ = 0;
  lastEditMs_ = 0;
  editCount_ = 0;
  previousLength_ = 0;
  previousText_.clear();
  runPrefix_.clear();
  runFirstMs_ = 0;
  runEditCount_ = 0;
}

// An empty prefix means that the run is the whole entry, which onSubmitted judges by its own
// counters.
std::optional<QString> PosSearch::scannedRun(const QString &text) {
  // Only the text after what was there before the run is the run's; an edit inside the earlier text makes
  // no run of a code.
  if (runPrefix_.isEmpty() || runEditCount_ == 0 || !text.startsWith(runPrefix_)) return std::nullopt;
  const QString run = text.mid(runPrefix_.size());
  const QString trimmed = run.trimmed();
  if (pos_search_detail::hasSpace(trimmed) || !isBurstEntry(trimmed.size(), runEditCount_, runFirstMs_, lastEditMs_)) {
    return std::nullopt;
  }
  if (!looksLikeScannedCode(run, true)) return std::nullopt;
  // A fast typist can reach scanner speed, so a run with letters counts only when it is a code the
  // shop already knows. A run without letters needs no such lookup.
  if (pos_search_detail::hasLetter(trimmed) && !namesKnownCode(run)) return std::nullopt;
  return run;
}

bool PosSearch::eventFilter(QObject *watched, QEvent *event) {
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is ignored because some platforms set it on ordinary arrow keys. With Shift,
    // Ctrl or Alt held, the key goes on to the line edit.
    if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      moveSelection(key->key() == Qt::Key_Down ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void PosSearch::moveSelection(int step) {
  // The list follows the typing after a pause; an arrow key brings it up to what is typed at once.
  if (container_.read(productSearchTermProvider) != field_->text()) {
    debouncer_->cancel();
    container_.set(productSearchTermProvider, field_->text());
  }
  // A blank box counts as having no matches, whatever the results provider returns for a blank
  // term.
  const qsizetype count = field_->text().trimmed().isEmpty() ? 0 : container_.read(productSearchResultsProvider).size();
  const std::optional<qsizetype> now = container_.read(posSelectedMatchProvider);
  std::optional<qsizetype> next;
  // With three matches, repeated Down gives 0, 1, 2 and then stays at 2. Up from 0 leaves no
  // selection, and so does Up when the position above is past the end of a list that has become
  // shorter.
  if (step > 0 && count > 0) next = now ? std::min(*now + 1, count - 1) : 0;
  if (step < 0 && now && *now > 0 && *now - 1 < count) next = *now - 1;
  container_.set(posSelectedMatchProvider, next);
}

void PosSearch::onTextChanged(const QString &text) {
  // Comes before the programmatic check, so text set by code drops the selection as well.
  container_.set(posSelectedMatchProvider, std::nullopt);
  if (programmatic_) return;
  trackEntryTiming(text);
  QPointer<PosSearch> self(this);
  // The call runs later from a timer, so it holds a QPointer to the box and its own copy of the
  // text.
  debouncer_->call([self, text] {
    if (self) self->container_.set(productSearchTermProvider, text);
  });
}

// Takes the text by value, because the field is cleared while the coroutine still needs it. In the
// branches that add something, the field, the counters and the term are reset before the wait, so
// keys that arrive meanwhile start a new entry.
QCoro::Task<void> PosSearch::onSubmitted(QString text) {
  QPointer<PosSearch> self(this);
  // A pending debounce would otherwise set the old term again after it has been cleared here.
  debouncer_->cancel();
  // Typed text and a scan after a pause share the field: the run that came at scanner speed is the scan,
  // and what was typed before it is dropped with it.
  if (const std::optional<QString> run = scannedRun(text)) {
    setFieldText(QString());
    resetEntryTiming();
    container_.set(productSearchTermProvider, QString());
    co_await resolveAndAdd(*run);
    co_return;
  }
  const QString trimmed = text.trimmed();
  // A wedge scanner sends codes, never words: speed alone makes no scan of text with a space, nor of text
  // with letters unless it is exactly a known code (a SKU, a serial), so typed words never reach the sheets
  // that store a code. Batch labels and GS1 codes are still told by their shape.
  const bool burst = !pos_search_detail::hasSpace(trimmed) &&
                     isBurstEntry(trimmed.size(), editCount_, firstEditMs_, lastEditMs_);
  // The first test goes by shape alone, without regard to speed. The second lets speed count, but
  // text with letters must then also be a known code.
  const bool isScan = looksLikeScannedCode(text, false) ||
                      (looksLikeScannedCode(text, burst) && (!pos_search_detail::hasLetter(trimmed) || namesKnownCode(text)));
  QList<Product> results;
  qsizetype chosen = 0;
  if (!isScan) {
    // Enter can come before the debounce has fired, so the term is brought up to date before the
    // results are read.
    container_.set(productSearchTermProvider, trimmed);
    results = container_.read(productSearchResultsProvider);
    // Read before setFieldText, which clears the selection. No selection means 0, the top match,
    // and a position of 5 among 3 results becomes 2. For an empty list this gives 0, which is
    // never used because that case ends as noop.
    chosen = std::clamp(container_.read(posSelectedMatchProvider).value_or(0), qsizetype(0),
                        std::max(qsizetype(0), results.size() - 1));
  }
  switch (classifyPosEnter(!results.isEmpty(), isScan, text)) {
    case PosEnterAction::noop:
      // The text stays in the field for the cashier to correct; only the timing starts afresh.
      resetEntryTiming();
      co_return;
    case PosEnterAction::addTopMatch:
      setFieldText(QString());
      resetEntryTiming();
      container_.set(productSearchTermProvider, QString());
      co_await addResolvedProductToCart(container_, this, results.at(chosen));
      if (self) self->refocusSearch();
      co_return;
    case PosEnterAction::scan:
      setFieldText(QString());
      resetEntryTiming();
      container_.set(productSearchTermProvider, QString());
      co_await resolveAndAdd(text);
      co_return;
  }
}

// Only a scanned code goes on to resolveAndAdd, which gives the focus back itself. A scan that
// ended without an outcome shows no message and just returns to the field.
QCoro::Task<void> PosSearch::scanAndAdd() {
  QPointer<PosSearch> self(this);
  const std::optional<ScanOutcome> outcome = co_await scanBarcode(this);
  if (!self) co_return;
  const bool bn = isBengaliContext(this);
  if (outcome && std::holds_alternative<ScanUnsupported>(*outcome)) {
    showAppSnackBarOn(this, pos_texts::cameraUnsupported(bn));
  } else if (const auto *denied = outcome ? std::get_if<ScanPermissionDenied>(&*outcome) : nullptr) {
    // The desktop has no settings page of its own to open for the camera: the message says where to go.
    showAppSnackBarOn(this, denied->permanently ? pos_texts::cameraBlocked(bn) : pos_texts::cameraDenied(bn));
  } else if (const auto *scanned = outcome ? std::get_if<ScanCode>(&*outcome) : nullptr) {
    co_await resolveAndAdd(scanned->code);
    co_return;
  }
  refocusSearch();
}

std::optional<Batch> PosSearch::pickBatch(const Product &product, const std::optional<QString> &batchId, bool *recalled) {
  if (batchId) {
    const QDateTime now = container_.read(clockProvider)->nowUtc();
    for (const Batch &batch : container_.read(productRepositoryProvider)->batchesFor(product.id)) {
      if (batch.id != *batchId) continue;
      if (batch.isRecalled) {
        // A recalled lot is never sold, even when its own label is scanned.
        if (recalled) *recalled = true;
        break;
      }
      // An expired, sample or empty lot stops the search without setting the recalled flag, so the
      // caller replaces it with the default batch without a notice.
      if (!isExpiredAt(batch, now) && !batch.isSample && batch.stockQty > 0) return batch;
      break;
    }
  }
  return container_.read(counterLookupsProvider)->pickDefaultBatch(product.id);
}

// The result tells whether the code has been dealt with, not whether a line was added. False lets
// the caller go on to the catalog and the learning sheet; a weighed product without a sellable
// batch returns true after its message, so no sheet opens for it.
QCoro::Task<bool> PosSearch::tryScaleAdd(QString key) {
  if (!container_.read(isSupershopProvider)) co_return false;
  const std::optional<ScaleBarcodeParse> parse = parseScaleBarcode(key);
  if (!parse) co_return false;
  auto lookups = container_.read(counterLookupsProvider);
  const std::optional<Product> product = lookups->findWeightProductByPlu(parse->plu);
  if (!product) co_return false;
  const std::optional<qint64> qty = scaleQtyMilliFor(*parse, *product);
  if (qty.value_or(0) <= 0) co_return false;
  const std::optional<Batch> batch = lookups->pickDefaultBatch(product->id);
  const bool bn = isBengaliContext(this);
  if (!batch) {
    showAppSnackBarOn(this, pos_texts::noSellableBatch(product->name, bn));
    co_return true;
  }
  std::optional<qint64> labelAmount;
  // Only a price label carries an amount to pass on. For the other modes the cart line gets the
  // quantity alone.
  if (parse->mode == ScaleValueMode::price) labelAmount = parse->value;
  container_.notifier(posCartProvider).addWeightLine(*product, *batch, *qty, labelAmount);
  co_return true;
}

// An empty result means "go on to the learning sheet", whether the lookup was not possible, found
// nothing, or its sheet returned no product.
QCoro::Task<std::optional<Product>> PosSearch::tryCatalogQuickAdd(QString key) {
  if (container_.read(isGadgetProvider)) co_return std::nullopt;
  const AuthState auth = container_.read(authNotifierProvider);
  const auto *signedIn = std::get_if<Authenticated>(&auth);
  if (!signedIn || signedIn->offline) co_return std::nullopt;
  if (!canLookUpGroceryBarcode(container_)) co_return std::nullopt;
  QPointer<PosSearch> self(this);
  const std::optional<GroceryCatalogProduct> item = co_await lookUpGroceryBarcode(container_, key);
  if (!self || !item) co_return std::nullopt;
  co_return co_await showCatalogQuickAddSheet(this, container_, key, *item);
}

QCoro::Task<std::optional<Product>> PosSearch::learnUnknownBarcode(QString code) {
  QPointer<PosSearch> self(this);
  const std::optional<Product> product = co_await showLearnBarcodeSheet(this, container_, code);
  if (!self) co_return std::nullopt;
  if (product) co_return product;
  // The unresolved code goes back into the field and, since setFieldText does not trigger the
  // search, into the term as well. If another code is scanned right after, this one is the run's
  // prefix and scannedRun drops it.
  setFieldText(code);
  container_.set(productSearchTermProvider, code);
  refocusSearch();
  co_return std::nullopt;
}

// Looks up the same kinds of code as resolveAndAdd but adds nothing, so it can be asked while the
// entry is still being classified.
bool PosSearch::namesKnownCode(const QString &code) {
  const auto products = container_.read(productRepositoryProvider);
  const DecodedScan decoded = decodeScan(code);
  if (decoded.labelProductId && products->findById(*decoded.labelProductId)) return true;
  for (const QString &key : decoded.lookupKeys) {
    if (counterUnitByCode(container_, key)) return true;
    if (products->findByScan(key)) return true;
  }
  return false;
}

void PosSearch::addSerializedUnit(const Product &product, const ProductUnit &unit) {
  if (product.status == QLatin1String("draft")) {
    showAppSnackBarOn(this, pos_texts::draftProduct(isBengaliContext(this)));
    return;
  }
  const UnitLineRefusal refusal = container_.notifier(posCartProvider).addUnitLine(product, unit);
  showUnitRefusal(this, refusal, unit.serialNo ? unit.serialNo : unit.imei);
}

// Tries the most specific meaning first: a single unit, then a batch label or product, and only
// then the paths for unknown codes. A product that comes from a sheet passes the same sale guard
// and batch choice below as one that was found directly.
QCoro::Task<void> PosSearch::resolveAndAdd(QString code) {
  QPointer<PosSearch> self(this);
  const bool bn = isBengaliContext(this);
  const DecodedScan decoded = decodeScan(code);
  QStringList keys = decoded.lookupKeys;
  const bool batchLabel = decoded.productId.has_value();
  // If decoding gives no lookup key, the cleaned code itself is tried. A batch label is exempt
  // because it names its product by id, so the key list can still be empty further down.
  if (keys.isEmpty() && !batchLabel) keys.append(sanitizeScannedCode(code));
  auto products = container_.read(productRepositoryProvider);

  for (const QString &key : keys) {
    const std::optional<ProductUnit> unit = counterUnitByCode(container_, key);
    if (!unit) continue;
    const std::optional<Product> owner = products->findById(unit->productId);
    // A unit whose product is not found locally is passed over, and the remaining keys still get
    // their turn.
    if (!owner) continue;
    addSerializedUnit(*owner, *unit);
    refocusSearch();
    co_return;
  }

  std::optional<Product> product;
  if (batchLabel) {
    product = products->findById(*decoded.productId);
  } else {
    // The shop's own product label names the product by its id; an older label may carry its SKU.
    if (decoded.labelProductId) product = products->findById(*decoded.labelProductId);
    for (const QString &key : keys) {
      if (product) break;
      product = products->findByScan(key);
    }
  }
  if (!product) {
    const QString key = keys.isEmpty() ? sanitizeScannedCode(code) : keys.first();
    // An IMEI names one handset, never a product's pack: it is not offered as a barcode to learn.
    if (isLikelyValidImei(key)) {
      const QString imei = trimText(key);
      if (imeiWaitsInQueuedStockIn(container_, imei)) {
        showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("IMEI %1 is waiting in a stock-in that has not synced yet. Sell it once the stock-in is sent."),
                                   QStringLiteral("IMEI %1 একটি স্টক-ইনে অপেক্ষায় আছে যা এখনো সিঙ্ক হয়নি। স্টক-ইন পাঠানো হলে বিক্রি করুন।"))
                                .arg(imei));
      } else {
        showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("IMEI %1 is not in stock here. Receive the handset through stock-in first."),
                                   QStringLiteral("IMEI %1 এখানে স্টকে নেই। আগে স্টক-ইনে হ্যান্ডসেটটি গ্রহণ করুন।"))
                                .arg(imei));
      }
      refocusSearch();
      co_return;
    }
    // Has to come before the two sheets, which would otherwise treat a scale label as an unknown
    // barcode.
    if (co_await tryScaleAdd(key)) {
      if (self) self->refocusSearch();
      co_return;
    }
    if (!self) co_return;
    product = co_await tryCatalogQuickAdd(key);
    if (!self) co_return;
    if (!product) {
      product = co_await learnUnknownBarcode(storableScanCode(code).value_or(key));
      if (!self || !product) co_return;
    }
  }

  if (const auto refusal = productSaleGuard(*product, bn)) {
    showAppSnackBarOn(this, *refusal);
    refocusSearch();
    co_return;
  }
  // The code named the product but no single unit, so the add flow takes over, as it does for a
  // match chosen from the list.
  if (product->isSerialized()) {
    co_await addResolvedProductToCart(container_, this, *product);
    if (self) self->refocusSearch();
    co_return;
  }
  bool recalled = false;
  // A product without tracked stock has no lots to choose from and gets a batch made for it, so
  // the rest of the path is the same for both.
  const std::optional<Batch> batch = product->stockTracked
                                         ? pickBatch(*product, decoded.batchId, &recalled)
                                         : std::optional<Batch>(serviceBatchFor(*product, *container_.read(clockProvider)));
  if (!batch) {
    showAppSnackBarOn(this, pos_texts::noSellableBatch(product->name, bn));
    refocusSearch();
    co_return;
  }
  // Shown only once a replacement has been found; without one, the message above has already ended
  // the scan.
  if (recalled) showAppSnackBarOn(this, pos_texts::recalledBatchReplaced(product->name, bn), QStringLiteral("pos-recalled-batch-snackbar"));
  co_await addProductFromBatch(container_, this, *product, *batch);
  if (self) self->refocusSearch();
}

// The focus is set on the next pass of the event loop, after the current event has been handled,
// so that a widget taking the focus during that event does not keep it.
void PosSearch::refocusSearch() {
  QPointer<QLineEdit> field(field_);
  QTimer::singleShot(0, this, [field] {
    if (field) field->setFocus(Qt::OtherFocusReason);
  });
}

}  // namespace tavro
