#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_screen_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/pos/invoice_scan_math.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_field_travel.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_line_card_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_meta_card_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_pack_apply.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_carton_pass.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_variance_fields.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <limits>

namespace tavro {

namespace {

QString handoffHint(bool bengali) {
  return trEnBn(bengali, QStringLiteral("Scan a QR with any phone — every sheet you photograph stacks up here."),
                QStringLiteral("যেকোনো ফোনে QR স্ক্যান করুন — চালানের প্রতিটি পাতার ছবি এখানে জমা হবে।"));
}

QString pageTitle(bool bengali) { return trEnBn(bengali, QStringLiteral("Scan invoice"), QStringLiteral("চালান স্ক্যান")); }

QString backTip(bool bengali) { return trEnBn(bengali, QStringLiteral("Back"), QStringLiteral("ফিরে যান")); }

qint64 reviewTypedMinor(const QString &text) {
  const PaisaValidationResult result = validateMoneyTaka(trimText(text));
  return result.isValid() ? result.paisa.value_or(0) : 0;
}

qint64 reviewSaturatingAdd(qint64 a, qint64 b) {
  qint64 sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<qint64>::max() : sum;
}

}  // namespace

InvoiceScanTotals invoiceScanTotals(const QList<InvoiceScanReviewRow> &rows, const QString &headerVat, const QString &headerDiscount,
                                    const QString &statedAmount) {
  InvoiceScanTotals totals;
  for (const InvoiceScanReviewRow &row : rows) totals.goodsMinor = reviewSaturatingAdd(totals.goodsMinor, scanRowFold(row).goodsMinor);
  totals.vatMinor = reconciledHeaderChargeMinor(reviewTypedMinor(headerVat), rows, scanRowVatMinor);
  totals.discountMinor = reconciledHeaderChargeMinor(reviewTypedMinor(headerDiscount), rows, scanRowDiscountMinor);
  totals.lineVatTotalMinor = capturedLineTotalMinor(rows, scanRowVatMinor);
  totals.lineDiscountTotalMinor = capturedLineTotalMinor(rows, scanRowDiscountMinor);
  const qint64 charged = reviewSaturatingAdd(totals.goodsMinor, totals.vatMinor);
  totals.linesTotalMinor = std::max<qint64>(0, charged - totals.discountMinor);
  totals.statedMinor = reviewTypedMinor(statedAmount);
  totals.variance = scanVariance(totals.linesTotalMinor, totals.statedMinor);
  totals.discountExceedsTotal = totals.discountMinor > 0 && charged < totals.discountMinor;
  return totals;
}

InvoiceScanGate invoiceScanGate(const InvoiceScanGateInputs &inputs) {
  if (inputs.busy) return InvoiceScanGate::busy;
  if (!inputs.supplierId || inputs.supplierId->isEmpty()) return InvoiceScanGate::noSupplier;
  if (!inputs.branchId || !inputs.activeBranchIds.contains(*inputs.branchId)) return InvoiceScanGate::noBranch;
  if (!inputs.rows || inputs.rows->isEmpty()) return InvoiceScanGate::noRows;
  for (const InvoiceScanReviewRow &row : *inputs.rows) {
    if (!scanRowIsValidFor(row, inputs.pharmacy, inputs.pharmacy)) return InvoiceScanGate::invalidRow;
  }
  if (inputs.totals.discountExceedsTotal) return InvoiceScanGate::discountExceedsTotal;
  if (inputs.totals.variance.flagged) {
    const std::pair<qint64, qint64> now{inputs.totals.variance.computedMinor, inputs.totals.variance.printedMinor};
    if (!inputs.varianceAck || *inputs.varianceAck != now) return InvoiceScanGate::varianceUnchecked;
  }
  return InvoiceScanGate::open;
}

InvoiceConfirmBody invoiceScanConfirmBody(const QList<InvoiceScanReviewRow> &rows, const QString &supplierId, const QString &branchId,
                                          const QString &invoiceNo, const InvoiceScanTotals &totals, bool amountTyped, bool hasExpiry) {
  InvoiceConfirmBody body;
  body.supplierId = supplierId;
  body.branchId = branchId;
  const QString number = trimText(invoiceNo);
  if (!number.isEmpty()) body.supplierInvoiceNo = number;
  const qint64 amount = amountTyped ? totals.statedMinor : 0;
  if (amount >= 1) body.invoiceAmountMinor = amount;
  if (totals.vatMinor >= 1) body.vatMinor = totals.vatMinor;
  if (totals.discountMinor >= 1) body.discountMinor = totals.discountMinor;
  for (const InvoiceScanReviewRow &row : rows) {
    const ScanRowFold fold = scanRowFold(row);
    InvoiceConfirmLine line;
    line.productId = row.grid.productId.value_or(QString());
    line.batchNo = trimText(row.grid.batchText);
    line.expiryDate = scanRowExpirySeconds(row, hasExpiry);
    line.qtyReceived = fold.pieces;
    line.unitCostMinor = fold.unitCostMinor;
    line.mrpMinor = scanRowMrpMinor(row);
    line.vatMinor = scanRowVatMinor(row);
    line.discountMinor = scanRowDiscountMinor(row);
    body.lines.append(line);
  }
  return body;
}

InvoiceScanReviewScreen::InvoiceScanReviewScreen(ProviderContainer &container, Router *router, std::optional<QString> scanId, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("invoice-scan-review-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  hasExpiry_ = container_.read(hasExpiryProvider);
  pharmacy_ = !container_.read(isNonViraroziProvider);
  const bool bn = bengali_;
  const QPointer<InvoiceScanReviewScreen> self(this);

  if (const std::optional<BranchContext> context = container_.read(branchContextProvider); isRealBranch(context)) {
    branchId_ = context->branchId;
  }

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back_ = back;
  back->setObjectName(QStringLiteral("invoice-scan-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  back->setToolTip(backTip(bn));
  back->setAutoRaise(true);
  connect(back, &QToolButton::clicked, this, [self] {
    if (!self || !self->router_) return;
    QPointer<Router> router = self->router_;
    QTimer::singleShot(0, router, [router] {
      if (!router) return;
      if (router->canPop()) router->pop();
      else router->go(QStringLiteral("/home/purchasing/invoice-scans"));
    });
  });
  header_ = new BusinessPageHeader(pageTitle(bn), QString(), {}, back, this);
  outer->addWidget(header_);
  auto *body = new QWidget(this);
  bodyLayout_ = new QVBoxLayout(body);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  bodyLayout_->setSpacing(0);
  outer->addWidget(body, 1);
  // Keeps the phone hand-off alive, unseen, while a sheet is read or reviewed.
  holder_ = new QWidget(this);
  holder_->setObjectName(QStringLiteral("invoice-scan-handoff-holder"));
  holder_->hide();
  new QVBoxLayout(holder_);

  ReceiptPhoneHandoffPanel::Config handoff;
  handoff.draftId = newReceiptHandoffDraftId();
  handoff.onCapture = [self](ReceiptHandoffCapture capture) -> QCoro::Task<bool> {
    if (!self) co_return false;
    co_return co_await self->onHandoffPhoto(std::move(capture));
  };
  handoff.idleHint = handoffHint(bn);
  handoff.onActiveChanged = [self](bool active) {
    if (!self) return;
    self->handoffActive_ = active;
  };
  // The panel keeps its own key: its frame is drawn by it.
  handoff_ = new ReceiptPhoneHandoffPanel(container_, std::move(handoff), holder_);
  holder_->layout()->addWidget(handoff_);

  buildReview();
  // In the body from the start, hidden until a sheet is reviewed: moving it in later would hide it again.
  bodyLayout_->addWidget(review_, 1);
  travel_ = new ScanFieldEnterTraversal([self]() -> QList<QPointer<QWidget>> { return self ? self->travelRing() : QList<QPointer<QWidget>>{}; }, this);

  watch(this, container_, branchesListProvider(BranchesQuery{false}), [self](const AsyncValue<BranchesSnapshot> &value) {
    if (!self) return;
    self->branches_ = value;
    const QList<Branch> active = activeInvoiceScanBranches(value);
    const bool known = std::any_of(active.begin(), active.end(), [&](const Branch &b) { return self->branchId_ && b.id == *self->branchId_; });
    if (!active.isEmpty() && !known) self->branchId_ = defaultInvoiceScanBranchId(active, self->container_.read(branchContextProvider));
    self->refresh();
  });

  rebuildStep();
  // The typed lines, the chosen matches, the tray and the place scrolled to stay; nothing is asked again.
  watchLocale(this, [this] { followLanguage(); });
  if (scanId && !scanId->isEmpty()) {
    scanId_ = scanId;
    QTimer::singleShot(0, this, [self] {
      if (self) fireAndForget(self->loadExisting(), QStringLiteral("invoice-scan-load"));
    });
  }
}

// A pending save is dropped with the timer, not flushed; the entry stays for the next visit.
InvoiceScanReviewScreen::~InvoiceScanReviewScreen() = default;

QString InvoiceScanReviewScreen::batchLabel() const {
  switch (container_.read(businessTypeProvider)) {
    case BusinessVertical::gadget:
      return trEnBn(bengali_, QStringLiteral("Serial / lot no."), QStringLiteral("সিরিয়াল / লট নম্বর"));
    case BusinessVertical::virarozi:
      return trEnBn(bengali_, QStringLiteral("Batch no."), QStringLiteral("ব্যাচ নম্বর"));
    default:
      return trEnBn(bengali_, QStringLiteral("Lot no."), QStringLiteral("লট নম্বর"));
  }
}

InvoiceScanTotals InvoiceScanReviewScreen::totals() const {
  return invoiceScanTotals(rows_, meta_->vat()->text(), meta_->discount()->text(), meta_->amount()->text());
}

InvoiceScanGate InvoiceScanReviewScreen::gate() const {
  InvoiceScanGateInputs inputs;
  inputs.busy = busy_;
  inputs.supplierId = supplierId_;
  inputs.branchId = branchId_;
  for (const Branch &branch : activeInvoiceScanBranches(branches_)) inputs.activeBranchIds.append(branch.id);
  inputs.rows = &rows_;
  inputs.pharmacy = pharmacy_;
  inputs.totals = totals();
  inputs.varianceAck = varianceAck_;
  return invoiceScanGate(inputs);
}

void InvoiceScanReviewScreen::setSupplier(const QString &id, const QString &name) {
  supplierId_ = id;
  supplierName_ = name;
  refresh();
}

void InvoiceScanReviewScreen::stageSheets(const QList<StagedInvoiceSheet> &sheets) {
  stageDrops_ = queue_.stage(sheets);
  queue_.setNote(sheetStageNote(*stageDrops_, bengali_));
  error_.reset();
  refresh();
}

QCoro::Task<bool> InvoiceScanReviewScreen::onHandoffPhoto(ReceiptHandoffCapture capture) {
  if (queue_.isFull()) co_return false;
  StagedInvoiceSheet sheet{queue_.nextKey(), capture.bytes, capture.fileName,
                           capture.contentType.isEmpty() ? std::nullopt : std::optional<QString>(capture.contentType)};
  stageSheets({sheet});
  co_return true;
}

QCoro::Task<void> InvoiceScanReviewScreen::capture() {
  const QPointer<InvoiceScanReviewScreen> self(this);
  error_.reset();
  refresh();
  const std::shared_ptr<PhotoSource> source = container_.read(photoSourceProvider);
  std::optional<CapturedPhoto> photo;
  QString failure;
  try {
    photo = co_await source->pick();
  } catch (const std::exception &error) {
    failure = QString::fromUtf8(error.what());
  }
  if (!self) co_return;
  if (!failure.isEmpty()) {
    tellError(QStringLiteral("Could not capture: ") + failure, QStringLiteral("ছবি নেওয়া যায়নি: ") + failure);
    refresh();
    co_return;
  }
  if (!photo) co_return;
  stageSheets({StagedInvoiceSheet{queue_.nextKey(), photo->bytes, photo->filename,
                                  photo->contentType.isEmpty() ? std::nullopt : std::optional<QString>(photo->contentType)}});
}

QCoro::Task<void> InvoiceScanReviewScreen::scanHeadSheet() {
  const QPointer<InvoiceScanReviewScreen> self(this);
  const std::optional<StagedInvoiceSheet> sheet = queue_.takeHead();
  if (!sheet) co_return;
  refresh();
  // A sheet that came without its type (a phone's photo may) is sent as what its name and bytes say it is.
  const QString contentType = sheet->mimeType && !sheet->mimeType->isEmpty()
                                  ? *sheet->mimeType
                                  : QMimeDatabase().mimeTypeForFileNameAndData(sheet->filename, sheet->bytes).name();
  const bool uploaded = co_await uploadAndExtract(sheet->bytes, contentType, sheet->filename);
  if (!self || uploaded) co_return;
  queue_.returnHead(*sheet);
  refresh();
}

QCoro::Task<bool> InvoiceScanReviewScreen::uploadAndExtract(QByteArray bytes, QString contentType, QString fileName) {
  const QPointer<InvoiceScanReviewScreen> self(this);
  const auto offline = [this] {
    tellError(QStringLiteral("Offline — invoice scanning needs a connection"), QStringLiteral("অফলাইন — চালান স্ক্যানে সংযোগ লাগে"));
    setPhase(InvoiceScanPhase::upload);
  };
  if (!canAskInvoiceScans(container_)) {
    offline();
    co_return false;
  }
  // Leaves the upload step before anything is sent, so the same tap cannot start a second scan.
  extractFailed_ = false;
  error_.reset();
  setPhase(InvoiceScanPhase::extracting);
  const std::optional<InvoiceScanCallResult<QString>> sent = co_await uploadInvoiceScan(container_, bytes, contentType, fileName, supplierId_);
  if (!self) co_return false;
  if (!sent) {
    offline();
    co_return false;
  }
  const InvoiceScanCallResult<QString> &uploaded = *sent;
  if (!uploaded.isOk()) {
    error_ = uploaded.error().message();
    setPhase(InvoiceScanPhase::upload);
    co_return false;
  }
  const QString id = uploaded.value();
  scanId_ = id;
  const std::optional<InvoiceScanResult> reading = co_await readUploadedInvoiceScan(container_, id);
  if (!self) co_return true;
  if (!reading) manualAfterError(QStringLiteral("Offline"));
  else if (reading->isOk()) applyDetail(reading->value());
  else manualAfterError(reading->error().message());
  co_return true;
}

QCoro::Task<void> InvoiceScanReviewScreen::loadExisting() {
  const QPointer<InvoiceScanReviewScreen> self(this);
  if (!canAskInvoiceScans(container_) || !scanId_) {
    tellError(QStringLiteral("Offline"), QStringLiteral("অফলাইন"));
    refresh();
    co_return;
  }
  error_.reset();
  setPhase(InvoiceScanPhase::extracting);
  const std::optional<InvoiceScanCallResult<InvoiceScanDetailDto>> reading = co_await readInvoiceScan(container_, *scanId_);
  if (!self) co_return;
  if (!reading) manualAfterError(QStringLiteral("Offline"));
  else if (reading->isOk()) applyDetail(reading->value());
  else manualAfterError(reading->error().message());
}

void InvoiceScanReviewScreen::manualAfterError(const QString &message) {
  extractFailed_ = true;
  error_ = message;
  if (rows_.isEmpty()) rows_.append(newRow());
  phase_ = InvoiceScanPhase::review;
  syncCards();
  syncAmountDefault();
  rebuildStep();
}

void InvoiceScanReviewScreen::applyDetail(const InvoiceScanDetailDto &detail) {
  extractFailed_ = detail.failed();
  if (detail.invoiceNo && !detail.invoiceNo->isEmpty() && meta_->invoiceNo()->text().isEmpty()) meta_->invoiceNo()->setText(*detail.invoiceNo);
  netPayableMinor_ = detail.netPayableMinor;
  if (detail.pageCount.value_or(0) >= 2) {
    pageNo_ = detail.pageNo;
    pageCount_ = detail.pageCount;
  } else {
    pageNo_.reset();
    pageCount_.reset();
  }
  if (detail.partial && !detail.lines.isEmpty()) shortReadLines_ = detail.lines.size();
  else shortReadLines_.reset();
  clearRows();
  if (extractFailed_) {
    rows_.append(newRow());
  } else {
    for (const InvoiceExtractLineDto &line : detail.lines) rows_.append(invoiceScanRowFromLine(line, QStringLiteral("row-") + QString::number(++rowSeq_)));
  }
  phase_ = InvoiceScanPhase::review;
  syncCards();
  syncAmountDefault();
  rebuildStep();
  // What the typing is compared with: the rows as read, before any of it is laid back.
  draftBaseline_ = invoiceScanDraftRowsFrom(rows_);
  if (scanId_ && !draftRestored_) fireAndForget(restoreDraft(*scanId_), QStringLiteral("invoice-scan-draft-restore"));
}

void InvoiceScanReviewScreen::clearRows() {
  rows_.clear();
  syncCards();
}

InvoiceScanReviewRow InvoiceScanReviewScreen::newRow() { return blankInvoiceScanRow(QStringLiteral("row-") + QString::number(++rowSeq_)); }

void InvoiceScanReviewScreen::resetForNextSheet() {
  cancelDraftSave();
  draftBaseline_.reset();
  draftRestored_ = false;
  walk_.reset();
  scanId_.reset();
  error_.reset();
  lotHint_.reset();
  extractFailed_ = false;
  clearRows();
  netPayableMinor_.reset();
  pageNo_.reset();
  pageCount_.reset();
  shortReadLines_.reset();
  varianceAck_.reset();
  amountTyped_ = false;
  meta_->vat()->clear();
  meta_->discount()->clear();
  meta_->amount()->clear();
}

int InvoiceScanReviewScreen::rowIndex(const QString &key) const {
  for (int i = 0; i < rows_.size(); ++i) {
    if (rows_[i].grid.rowKey == key) return i;
  }
  return -1;
}

void InvoiceScanReviewScreen::changeRow(const QString &key, const std::function<void(InvoiceScanReviewRow &)> &change) {
  const int index = rowIndex(key);
  if (index < 0) return;
  change(rows_[index]);
  syncAmountDefault();
  if (InvoiceScanLineCard *card = cards_.value(key)) card->update(rows_[index], {bengali_, hasExpiry_, pharmacy_, busy_, assisting_});
  refreshTotals();
  scheduleDraftSave();
}

void InvoiceScanReviewScreen::syncAmountDefault() {
  if (amountTyped_ || !meta_) return;
  const qint64 total = totals().linesTotalMinor;
  const QString text = total == 0 ? QString() : minorToLineAmountInput(total);
  if (meta_->amount()->text() != text) meta_->amount()->setText(text);
}

QCoro::Task<void> InvoiceScanReviewScreen::pickSupplier() {
  const QPointer<InvoiceScanReviewScreen> self(this);
  const std::optional<SupplierPick> pick = co_await showSupplierPickSheet(container_, this);
  if (!self || !pick) co_return;
  setSupplier(pick->id, pick->name);
}

QCoro::Task<void> InvoiceScanReviewScreen::pickExpiry(QString rowKey) {
  const QPointer<InvoiceScanReviewScreen> self(this);
  const int index = rowIndex(rowKey);
  if (index < 0) co_return;
  const std::optional<QDate> picked = co_await showExpiryPickerSheet(this, container_, rows_[index].grid.expiry);
  if (!self || !picked) co_return;
  changeRow(rowKey, [&](InvoiceScanReviewRow &row) {
    row.grid.expiry = *picked;
    row.expiryPicked = true;
    row.grid.expiryUnverified = false;
  });
  if (phase_ == InvoiceScanPhase::cartons) rebuildStep();
}

QCoro::Task<void> InvoiceScanReviewScreen::confirm() {
  const QPointer<InvoiceScanReviewScreen> self(this);
  if (!canConfirm() || !canAskInvoiceScans(container_) || !scanId_) co_return;
  const InvoiceConfirmBody body = invoiceScanConfirmBody(rows_, *supplierId_, *branchId_, meta_->invoiceNo()->text(), totals(), amountTyped_, hasExpiry_);
  busy_ = true;
  error_.reset();
  refresh();
  const std::optional<InvoiceScanCallResult<InvoiceConfirmResult>> confirmed = co_await confirmInvoiceScan(container_, *scanId_, body);
  if (!self) co_return;
  busy_ = false;
  if (!confirmed) {
    refresh();
    co_return;
  }
  const InvoiceScanCallResult<InvoiceConfirmResult> &result = *confirmed;
  if (!result.isOk()) {
    error_ = result.error().message();
    QList<InvoiceScanGridRow> grid;
    for (const InvoiceScanReviewRow &row : rows_) grid.append(row.grid);
    lotHint_ = invoiceScanLotHint(result.error(), grid);
    if (lotHint_) phase_ = InvoiceScanPhase::cartons;
    rebuildStep();
    co_return;
  }
  receiptId_ = result.value().goodsReceiptId;
  cancelDraftSave();
  const auto forget = [](InvoiceScanDraftStore store, QString id) -> QCoro::Task<void> { co_await store.clear(id); };
  fireAndForget(forget(draftStore(), *scanId_), QStringLiteral("invoice-scan-draft-clear"));
  queue_.markConfirmed();
  if (queue_.isEmpty() && !handoffActive_) {
    openReceipt();
    co_return;
  }
  setPhase(InvoiceScanPhase::nextSheet);
}

void InvoiceScanReviewScreen::openReceipt() {
  if (!router_ || !receiptId_) return;
  QPointer<Router> router = router_;
  const QString location = QStringLiteral("/home/purchasing/receipts/") + *receiptId_;
  QTimer::singleShot(0, router, [router, location] {
    if (router) router->replace(location);
  });
}

void InvoiceScanReviewScreen::setPhase(InvoiceScanPhase phase) {
  phase_ = phase;
  rebuildStep();
}

void InvoiceScanReviewScreen::tellError(const QString &en, const QString &bn) {
  errorWords_ = std::pair{en, bn};
  error_ = trEnBn(bengali_, en, bn);
}

void InvoiceScanReviewScreen::followLanguage() {
  const bool bn = isBengaliContext(this);
  if (bn == bengali_) return;
  const bool was = bengali_;
  bengali_ = bn;
  header_->titleLabel()->setText(pageTitle(bn));
  back_->setToolTip(backTip(bn));
  handoff_->setIdleHint(handoffHint(bn));
  // Only the screen's own words are told again; a server's message stays as it came.
  if (error_ && errorWords_ && *error_ == (was ? errorWords_->second : errorWords_->first)) {
    error_ = bn ? errorWords_->second : errorWords_->first;
  }
  if (queue_.note() && stageDrops_) queue_.setNote(sheetStageNote(*stageDrops_, bn));

  const int reviewPlace = scrollPlaceOf(scrollAreaOf(review_));
  const int stepPlace = step_ ? scrollPlaceOf(scrollAreaOf(step_)) : 0;
  // The field being typed in is focused again, its cursor where it was.
  QWidget *focused = focusWidget();
  const QString focusKey = focused && isAncestorOf(focused) ? focused->objectName() : QString();
  auto *focusedLine = qobject_cast<QLineEdit *>(focused);
  const int cursor = focusedLine ? focusedLine->cursorPosition() : -1;

  remakeReview();
  rebuildStep();
  if (phase_ == InvoiceScanPhase::review) restoreScrollPlace(scrollAreaOf(review_), reviewPlace);
  else if (step_) restoreScrollPlace(scrollAreaOf(step_), stepPlace);

  if (focusKey.isEmpty()) return;
  for (QWidget *part : {review_, step_}) {
    if (!part || !part->isVisible()) continue;
    if (auto *field = part->findChild<QWidget *>(focusKey)) {
      field->setFocus(Qt::OtherFocusReason);
      if (auto *line = qobject_cast<QLineEdit *>(field); line && cursor >= 0) line->setCursorPosition(cursor);
      break;
    }
  }
}

void InvoiceScanReviewScreen::remakeReview() {
  const QString invoiceNo = meta_->invoiceNo()->text();
  const QString vat = meta_->vat()->text();
  const QString discount = meta_->discount()->text();
  const QString amount = meta_->amount()->text();
  QWidget *oldReview = review_;
  QWidget *oldBar = bar_;
  // The cards, the notices and the error banner go with the old review.
  cards_.clear();
  reviewError_ = nullptr;
  buildReview();
  delete bodyLayout_->replaceWidget(oldReview, review_);
  for (QWidget *old : {oldReview, oldBar}) {
    // The bar may stand in the carton step rather than in the old review.
    if (old == oldBar && oldBar->parentWidget() == oldReview) continue;
    old->hide();
    old->deleteLater();
  }
  meta_->invoiceNo()->setText(invoiceNo);
  meta_->vat()->setText(vat);
  meta_->discount()->setText(discount);
  meta_->amount()->setText(amount);
  syncCards();
}

QList<QPointer<QWidget>> InvoiceScanReviewScreen::travelRing() const {
  QList<QPointer<QWidget>> ring;
  for (const InvoiceScanReviewRow &row : rows_) {
    if (InvoiceScanLineCard *card = cards_.value(row.grid.rowKey)) ring += card->travelFields();
  }
  return ring;
}

void InvoiceScanReviewScreen::buildReview() {
  const bool bn = bengali_;
  const QPointer<InvoiceScanReviewScreen> self(this);
  review_ = new QWidget(this);
  review_->setObjectName(QStringLiteral("invoice-scan-review"));
  auto *reviewOuter = new QVBoxLayout(review_);
  reviewOuter->setContentsMargins(0, 0, 0, 0);
  reviewOuter->setSpacing(0);
  auto *scroll = new QScrollArea(review_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new QWidget(scroll);
  content->setMaximumWidth(760);
  reviewColumn_ = new QVBoxLayout(content);
  reviewColumn_->setContentsMargins(16, 12, 16, 16);
  reviewColumn_->setSpacing(12);
  notices_ = new QWidget(content);
  auto *noticeColumn = new QVBoxLayout(notices_);
  noticeColumn->setContentsMargins(0, 0, 0, 0);
  noticeColumn->setSpacing(8);
  reviewColumn_->addWidget(notices_);
  reviewSupplier_ = new InvoiceScanSupplierField(
      bn, [self] { if (self && !self->busy_) fireAndForget(self->pickSupplier(), QStringLiteral("invoice-scan-supplier")); },
      [self] {
        if (!self || self->busy_) return;
        self->supplierId_.reset();
        self->supplierName_.reset();
        self->refresh();
      },
      content);
  reviewColumn_->addWidget(reviewSupplier_);
  branchPicker_ = new InvoiceScanBranchPicker(bn, [self](const QString &id) {
    if (!self) return;
    self->branchId_ = id;
    self->refreshTotals();
  }, content);
  reviewColumn_->addWidget(branchPicker_);
  auto *linesRow = new QHBoxLayout;
  linesHeader_ = entryText({}, kitTextTheme().titleSmall, ColorToken::fg, QStringLiteral("invoice-scan-lines-header"), content);
  linesHeader_->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  linesRow->addWidget(linesHeader_, 1);
  addLine_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, content),
                             trEnBn(bn, QStringLiteral("Add line"), QStringLiteral("লাইন যোগ")), content);
  addLine_->setObjectName(QStringLiteral("invoice-scan-add-line"));
  addLine_->setProperty("variant", QStringLiteral("text"));
  connect(addLine_, &QPushButton::clicked, this, [self] {
    if (!self || self->busy_) return;
    self->rows_.append(self->newRow());
    self->syncCards();
    self->syncAmountDefault();
    self->refresh();
  });
  linesRow->addWidget(addLine_);
  reviewColumn_->addLayout(linesRow);
  draftNotes_ = new QWidget(content);
  auto *draftColumn = new QVBoxLayout(draftNotes_);
  draftColumn->setContentsMargins(0, 0, 0, 0);
  draftColumn->setSpacing(4);
  draftRestoredNote_ = entryText(trEnBn(bn, QStringLiteral("Restored what you had typed on this device. Product matches come fresh from the server."),
                                        QStringLiteral("এই ডিভাইসে যা লিখেছিলেন তা ফিরিয়ে আনা হয়েছে। পণ্যের মিল সার্ভার থেকে নতুন করে আসে।")),
                                 kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("invoice-scan-draft-restored"), draftNotes_);
  draftUnavailableNote_ = entryText(
      trEnBn(bn, QStringLiteral("This device is not letting us save your typing, so this pass will not survive an app restart. Confirm in smaller batches."),
             QStringLiteral("এই ডিভাইস আপনার লেখা সংরক্ষণ করতে দিচ্ছে না, তাই অ্যাপ আবার চালু হলে এই কাজ থাকবে না। ছোট ছোট ভাগে নিশ্চিত করুন।")),
      kitTextTheme().bodySmall, ColorToken::warningStrong, QStringLiteral("invoice-scan-draft-unavailable"), draftNotes_);
  draftColumn->addWidget(draftRestoredNote_);
  draftColumn->addWidget(draftUnavailableNote_);
  reviewColumn_->addWidget(draftNotes_);
  resolveAll_ = new QPushButton(themedIcon(QStringLiteral("list-check"), ColorToken::accent, content), QString(), content);
  resolveAll_->setObjectName(QStringLiteral("invoice-scan-resolve-all"));
  resolveAll_->setProperty("variant", QStringLiteral("outlined"));
  setEntryButtonHeight(resolveAll_, 48);
  connect(resolveAll_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->startWalk(), QStringLiteral("invoice-scan-resolve-all"));
  });
  reviewColumn_->addWidget(resolveAll_);
  auto *cards = new QWidget(content);
  cardsColumn_ = new QVBoxLayout(cards);
  cardsColumn_->setContentsMargins(0, 0, 0, 0);
  cardsColumn_->setSpacing(10);
  reviewColumn_->addWidget(cards);
  auto *noRows = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, content);
  noRows_ = noRows;
  noRows->setObjectName(QStringLiteral("invoice-scan-no-rows"));
  auto *noRowsColumn = new QVBoxLayout(noRows);
  noRowsColumn->setContentsMargins(14, 14, 14, 14);
  noRowsColumn->addWidget(entryText(trEnBn(bn, QStringLiteral("Add at least one line before saving."), QStringLiteral("সংরক্ষণের আগে অন্তত একটি লাইন যোগ করুন।")),
                                    kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("invoice-scan-no-rows-text"), noRows));
  reviewColumn_->addWidget(noRows);
  meta_ = new InvoiceScanMetaCard(bn, {[self](bool value) {
                                          if (!self) return;
                                          if (value) {
                                            const ScanVariance variance = self->totals().variance;
                                            self->varianceAck_ = std::pair{variance.computedMinor, variance.printedMinor};
                                          } else {
                                            self->varianceAck_.reset();
                                          }
                                          self->refreshTotals();
                                        },
                                        [self](const QString &) {
                                          if (!self) return;
                                          self->amountTyped_ = true;
                                          self->refreshTotals();
                                        }},
                                  content);
  const auto billChanged = [self] {
    if (!self) return;
    self->syncAmountDefault();
    self->refreshTotals();
  };
  connect(meta_->vat(), &QLineEdit::textChanged, this, billChanged);
  connect(meta_->discount(), &QLineEdit::textChanged, this, billChanged);
  reviewColumn_->addWidget(meta_);
  gotoCartons_ = new QPushButton(themedIcon(QStringLiteral("box-seam"), ColorToken::accent, content), QString(), content);
  gotoCartons_->setObjectName(QStringLiteral("invoice-scan-goto-cartons"));
  gotoCartons_->setProperty("variant", QStringLiteral("outlined"));
  setEntryButtonHeight(gotoCartons_, 48);
  connect(gotoCartons_, &QPushButton::clicked, this, [self] {
    if (self) self->setPhase(InvoiceScanPhase::cartons);
  });
  reviewColumn_->addWidget(gotoCartons_);
  reviewColumn_->addStretch(1);
  auto *centred = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *centring = new QHBoxLayout(centred);
  centring->setContentsMargins(0, 0, 0, 0);
  centring->addWidget(content, 1);
  scroll->setWidget(centred);
  reviewOuter->addWidget(scroll, 1);

  bar_ = new TonePanel(ColorToken::surface, ColorToken::border, 0, this);
  bar_->setObjectName(QStringLiteral("invoice-scan-confirm-bar"));
  auto *barColumn = new QVBoxLayout(bar_);
  barColumn->setContentsMargins(16, 8, 16, 12);
  barColumn->setSpacing(4);
  packPending_ = entryText({}, kitTextTheme().bodySmall, ColorToken::warningStrong, QStringLiteral("invoice-scan-pack-pending"), bar_);
  barColumn->addWidget(packPending_);
  auto *barRow = new QHBoxLayout;
  goodsTotal_ = entryText({}, kitTextTheme().titleMedium, ColorToken::fg, QStringLiteral("invoice-scan-goods-total"), bar_);
  goodsTotal_->setFont(kitFont(kitTextTheme().titleMedium, QFont::Bold));
  goodsTotal_->setWordWrap(false);
  barRow->addWidget(goodsTotal_, 1);
  confirm_ = new QPushButton(themedIcon(QStringLiteral("check-lg"), ColorToken::accentFg, bar_), trEnBn(bn, QStringLiteral("Create draft"), QStringLiteral("খসড়া তৈরি")), bar_);
  confirm_->setObjectName(QStringLiteral("invoice-scan-confirm"));
  confirm_->setProperty("variant", QStringLiteral("filled"));
  setEntryButtonHeight(confirm_, 48);
  auto *spinnerLayout = new QHBoxLayout(confirm_);
  spinnerLayout->setContentsMargins(12, 0, 0, 0);
  confirmSpinner_ = new ButtonSpinner(18, ColorToken::accentFg, confirm_);
  confirmSpinner_->setObjectName(QStringLiteral("invoice-scan-confirm-spinner"));
  confirmSpinner_->hide();
  spinnerLayout->addWidget(confirmSpinner_, 0, Qt::AlignLeft | Qt::AlignVCenter);
  connect(confirm_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->confirm(), QStringLiteral("invoice-scan-confirm"));
  });
  barRow->addWidget(confirm_);
  barColumn->addLayout(barRow);
  reviewOuter->addWidget(bar_);
  review_->hide();
}

void InvoiceScanReviewScreen::syncCards() {
  const QPointer<InvoiceScanReviewScreen> self(this);
  QSet<QString> live;
  for (const InvoiceScanReviewRow &row : rows_) live.insert(row.grid.rowKey);
  for (auto it = cards_.begin(); it != cards_.end();) {
    if (live.contains(it.key())) {
      ++it;
      continue;
    }
    it.value()->hide();
    it.value()->deleteLater();
    it = cards_.erase(it);
  }
  const InvoiceScanLineCardFlags flags{bengali_, hasExpiry_, pharmacy_, busy_, assisting_};
  for (int i = 0; i < rows_.size(); ++i) {
    const InvoiceScanReviewRow &row = rows_[i];
    const QString key = row.grid.rowKey;
    InvoiceScanLineCard *card = cards_.value(key);
    if (!card) {
      InvoiceScanLineCard::Callbacks callbacks;
      callbacks.onPickExpiry = [self, key] {
        if (self) fireAndForget(self->pickExpiry(key), QStringLiteral("invoice-scan-expiry"));
      };
      callbacks.onBatchChanged = [self, key](const QString &text) {
        if (self) self->changeRow(key, [&](InvoiceScanReviewRow &r) { r.grid.batchText = text; });
      };
      callbacks.onQtyChanged = [self, key](const QString &text) {
        if (self) self->changeRow(key, [&](InvoiceScanReviewRow &r) {
          r.qtyText = text;
          typeScanRowQty(r, scanTypedQty(text));
        });
      };
      callbacks.onCostChanged = [self, key](const QString &text) {
        if (self) self->changeRow(key, [&](InvoiceScanReviewRow &r) {
          r.costText = text;
          typeScanRowCost(r, scanTypedCostMinor(text));
        });
      };
      callbacks.onFiguresChanged = [self, key](const QString &bonus, const QString &vat, const QString &discount, const QString &mrp, bool typed) {
        if (self) self->changeRow(key, [&](InvoiceScanReviewRow &r) {
          r.bonusText = bonus;
          r.vatText = vat;
          r.discountText = discount;
          r.mrpText = mrp;
          r.bonusTyped = typed;
        });
      };
      callbacks.onRemove = [self, key] {
        if (!self || self->busy_) return;
        const int index = self->rowIndex(key);
        if (index < 0) return;
        self->rows_.removeAt(index);
        self->syncCards();
        self->syncAmountDefault();
        self->refresh();
      };
      callbacks.onApplyPack = [self, key](qint64 factor) {
        if (self) self->changeRow(key, [&](InvoiceScanReviewRow &r) { applyScanRowPack(r, factor); });
      };
      callbacks.onUndoPack = [self, key] {
        if (self) self->changeRow(key, [](InvoiceScanReviewRow &r) { undoScanRowPack(r); });
      };
      callbacks.onAckPack = [self, key](bool value) {
        if (self) self->changeRow(key, [&](InvoiceScanReviewRow &r) { r.grid.packConfirmed = value; });
      };
      callbacks.onPickProduct = [self, key] {
        if (self && !self->busy_) fireAndForget(self->pickProduct(key), QStringLiteral("invoice-scan-pick-product"));
      };
      callbacks.onChooseCandidate = [self, key](const InvoiceMatchCandidateDto &candidate) {
        if (self) self->chooseCandidate(key, candidate);
      };
      callbacks.onAdopt = [self, key] {
        if (self) fireAndForget(self->adoptForRow(key), QStringLiteral("invoice-scan-adopt"));
      };
      card = new InvoiceScanLineCard(row, flags, std::move(callbacks), cardsColumn_->parentWidget());
      for (const QPointer<QWidget> &field : card->travelFields()) travel_->watch(field);
      cards_.insert(key, card);
    }
    if (cardsColumn_->indexOf(card) != i) {
      cardsColumn_->removeWidget(card);
      cardsColumn_->insertWidget(i, card);
    }
  }
}

void InvoiceScanReviewScreen::refreshTotals() {
  const bool bn = bengali_;
  const InvoiceScanTotals sums = totals();
  InvoiceScanMetaInputs inputs;
  inputs.enabled = !busy_;
  inputs.lineVatMinor = sums.lineVatTotalMinor;
  inputs.lineDiscountMinor = sums.lineDiscountTotalMinor;
  inputs.goodsTotalMinor = sums.goodsMinor;
  inputs.discountExceedsTotal = sums.discountExceedsTotal;
  inputs.variance = sums.variance;
  inputs.varianceAcknowledged = varianceAck_ && *varianceAck_ == std::pair{sums.variance.computedMinor, sums.variance.printedMinor};
  inputs.printedTotalMinor = netPayableMinor_;
  meta_->setInputs(inputs);
  int pending = 0;
  int incomplete = 0;
  bool anyMatched = false;
  for (const InvoiceScanReviewRow &row : rows_) {
    if (scanRowPackUnresolved(row)) ++pending;
    if (cartonRowIncomplete(row.grid, hasExpiry_, pharmacy_)) ++incomplete;
    anyMatched = anyMatched || row.grid.isMatched();
  }
  packPending_->setVisible(pending > 0);
  packPending_->setText(trEnBn(bn, QStringLiteral("%1 lines still need their unit confirmed"), QStringLiteral("%1টি লাইনের একক এখনো নিশ্চিত করা বাকি"))
                            .arg(bn ? localizedInt(pending, true) : QString::number(pending)));
  goodsTotal_->setText(paperMoney(sums.goodsMinor, bn));
  confirm_->setEnabled(gate() == InvoiceScanGate::open);
  confirm_->setIcon(busy_ ? QIcon() : themedIcon(QStringLiteral("check-lg"), ColorToken::accentFg, confirm_));
  confirmSpinner_->setVisible(busy_);
  gotoCartons_->setText(incomplete == 0 ? trEnBn(bn, QStringLiteral("Check the cartons"), QStringLiteral("কার্টন মিলিয়ে দেখুন"))
                                        : bn ? localizedInt(incomplete, true) + QStringLiteral("টি লাইনে ব্যাচ ও মেয়াদ দরকার")
                                             : QString::number(incomplete) + QStringLiteral(" lines need a batch and expiry"));
  gotoCartons_->setEnabled(anyMatched);
}

void InvoiceScanReviewScreen::refreshReview() {
  const bool bn = bengali_;
  // Notices and the error banner are few and small: made again on every redraw.
  QLayout *noticeColumn = notices_->layout();
  while (QLayoutItem *item = noticeColumn->takeAt(0)) {
    if (QWidget *widget = item->widget()) widget->deleteLater();
    delete item;
  }
  const auto notice = [&](const QString &key, const QString &icon, const QString &text) {
    auto *box = new InvoiceScanNotice(icon, text, notices_);
    box->setObjectName(key);
    noticeColumn->addWidget(box);
  };
  if (extractFailed_) {
    notice(QStringLiteral("invoice-scan-manual-banner"), QStringLiteral("pencil-square"),
           trEnBn(bn, QStringLiteral("AI couldn’t read the invoice — add the lines manually below."),
                  QStringLiteral("AI চালানটি পড়তে পারেনি — নিচে হাতে লাইন যোগ করুন।")));
  }
  if (shortReadLines_) {
    const QString n = localizedInt(*shortReadLines_, bn);
    notice(QStringLiteral("invoice-scan-short-read"), QStringLiteral("exclamation-triangle"),
           trEnBn(bn,
                  QStringLiteral("Only the first %1 lines of this sheet were read — the reader stopped before the end of the table. Check "
                                 "the paper: add the missing lines below, or confirm these and photograph the rest as another sheet.")
                      .arg(n),
                  QStringLiteral("এই পাতার শুধু প্রথম %1টি লাইন পড়া হয়েছে — টেবিল শেষ হওয়ার আগেই পড়া থেমে গেছে। কাগজ দেখুন: বাকি লাইন নিচে "
                                 "যোগ করুন, অথবা এগুলো নিশ্চিত করে বাকিটা আরেক পাতা হিসেবে ছবি তুলুন।")
                      .arg(n)));
  }
  if (pageNo_ && pageCount_) {
    const QString no = localizedInt(*pageNo_, bn);
    const QString count = localizedInt(*pageCount_, bn);
    notice(QStringLiteral("invoice-scan-page-partial"), QStringLiteral("layers"),
           bn ? QStringLiteral("এই ছবিটি %1-এর %2 নম্বর পাতা। নিশ্চিত করলে শুধু এই পাতাটি গ্রহণ হবে — বাকিগুলোর ছবি আলাদা তুলুন।").arg(count, no)
              : QStringLiteral("This photo is sheet %1 of %2. Confirming it receives only this sheet — photograph the others separately.").arg(no, count));
  }
  notices_->setVisible(noticeColumn->count() > 0);
  reviewSupplier_->setSupplier(supplierName_, !busy_);
  branchPicker_->setInputs(branches_, branchId_, !busy_);
  linesHeader_->setText((bn ? QStringLiteral("লাইন (%1)") : QStringLiteral("Lines (%1)")).arg(localizedInt(rows_.size(), bn)));
  addLine_->setEnabled(!busy_);
  draftRestoredNote_->setVisible(draftRestored_);
  draftUnavailableNote_->setVisible(draftSaveFailed_);
  draftNotes_->setVisible(draftRestored_ || draftSaveFailed_);
  // Shown from two unmatched lines: a single one is resolved from its own card.
  const int unresolved = resolvableCount(resolvableRowsOf(rows_));
  resolveAll_->setVisible(unresolved >= 1);
  resolveAll_->setText(bn ? localizedInt(unresolved, true) + QStringLiteral("টি অমিল লাইন সমাধান করুন")
                          : QStringLiteral("Resolve ") + QString::number(unresolved) + QStringLiteral(" unmatched"));
  resolveAll_->setEnabled(!busy_ && !assisting_);
  const InvoiceScanLineCardFlags flags{bengali_, hasExpiry_, pharmacy_, busy_, assisting_};
  for (const InvoiceScanReviewRow &row : rows_) {
    if (InvoiceScanLineCard *card = cards_.value(row.grid.rowKey)) card->update(row, flags);
  }
  noRows_->setVisible(rows_.isEmpty());
  if (reviewError_) {
    reviewError_->hide();
    reviewError_->deleteLater();
    reviewError_ = nullptr;
  }
  if (error_) {
    reviewError_ = invoiceScanErrorBanner(*error_, reviewColumn_->parentWidget());
    reviewColumn_->insertWidget(reviewColumn_->indexOf(gotoCartons_) + 1, reviewError_);
  }
  refreshTotals();
}

void InvoiceScanReviewScreen::rebuildStep() {
  const bool bn = bengali_;
  const QPointer<InvoiceScanReviewScreen> self(this);
  // The panel and the shared review leave the old step before it goes.
  if (handoff_->parentWidget() != holder_) {
    handoff_->setParent(holder_);
    holder_->layout()->addWidget(handoff_);
  }
  if (bar_->parentWidget() != review_) {
    bar_->setParent(review_);
    review_->layout()->addWidget(bar_);
  }
  if (step_) {
    step_->hide();
    bodyLayout_->removeWidget(step_);
    step_->deleteLater();
    step_ = nullptr;
  }
  review_->setVisible(phase_ == InvoiceScanPhase::review);
  if (phase_ == InvoiceScanPhase::review) {
    bar_->show();
    refreshReview();
    return;
  }
  switch (phase_) {
    case InvoiceScanPhase::upload: {
      InvoiceScanUploadInputs inputs;
      inputs.bengali = bn;
      inputs.sheets = queue_.sheets();
      inputs.note = queue_.note();
      inputs.busy = busy_;
      inputs.error = error_;
      inputs.onDiscard = [self](const QString &key) {
        if (!self) return;
        self->queue_.discard(key);
        self->refresh();
      };
      inputs.onReorder = [self](const QString &key, int delta) {
        if (!self) return;
        self->queue_.reorder(key, delta);
        self->refresh();
      };
      inputs.onScan = [self] {
        if (self) fireAndForget(self->scanHeadSheet(), QStringLiteral("invoice-scan-start"));
      };
      inputs.onCapture = [self] {
        if (self) fireAndForget(self->capture(), QStringLiteral("invoice-scan-capture"));
      };
      uploadSupplier_ = new InvoiceScanSupplierField(
          bn, [self] { if (self) fireAndForget(self->pickSupplier(), QStringLiteral("invoice-scan-supplier")); },
          [self] {
            if (!self) return;
            self->supplierId_.reset();
            self->supplierName_.reset();
            self->refresh();
          },
          nullptr);
      uploadSupplier_->setSupplier(supplierName_, !busy_);
      step_ = invoiceScanUploadStep(inputs, uploadSupplier_, queue_.isFull() ? nullptr : handoff_, this);
      break;
    }
    case InvoiceScanPhase::extracting:
      step_ = invoiceScanExtractingStep(bn, this);
      break;
    case InvoiceScanPhase::cartons: {
      auto *cartons = new QWidget(this);
      cartons->setObjectName(QStringLiteral("invoice-scan-cartons"));
      auto *column = new QVBoxLayout(cartons);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(0);
      auto *scroll = new QScrollArea(cartons);
      scroll->setWidgetResizable(true);
      scroll->setFrameShape(QFrame::NoFrame);
      auto *inner = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
      auto *innerColumn = new QVBoxLayout(inner);
      innerColumn->setContentsMargins(16, 12, 16, 16);
      InvoiceScanCartonPassInputs passInputs;
      for (const InvoiceScanReviewRow &row : rows_) passInputs.rows.append(row.grid);
      passInputs.expiryRequired = pharmacy_;
      passInputs.expiryShown = hasExpiry_;
      passInputs.batchLabel = batchLabel();
      passInputs.lotHint = lotHint_;
      passInputs.busy = busy_;
      InvoiceScanCartonPass::Callbacks callbacks;
      callbacks.onChanged = [self](const InvoiceScanGridRow &changed) {
        if (!self) return;
        self->changeRow(changed.rowKey, [&](InvoiceScanReviewRow &row) {
          if (row.grid.expiry != changed.expiry) row.expiryPicked = false;  // a stock record's date, kept in UTC
          row.grid.batchText = changed.batchText;
          row.grid.expiry = changed.expiry;
          row.grid.expiryUnverified = changed.expiryUnverified;
        });
      };
      callbacks.onExpiry = [self](const InvoiceScanGridRow &row) {
        if (self) fireAndForget(self->pickExpiry(row.rowKey), QStringLiteral("invoice-scan-carton-expiry"));
      };
      callbacks.onBack = [self] {
        if (self) self->setPhase(InvoiceScanPhase::review);
      };
      innerColumn->addWidget(new InvoiceScanCartonPass(std::move(passInputs), std::move(callbacks), inner));
      if (error_) innerColumn->addWidget(invoiceScanErrorBanner(*error_, inner));
      innerColumn->addStretch(1);
      scroll->setWidget(inner);
      column->addWidget(scroll, 1);
      bar_->setParent(cartons);
      column->addWidget(bar_);
      bar_->show();
      refreshTotals();
      step_ = cartons;
      break;
    }
    case InvoiceScanPhase::nextSheet: {
      InvoiceScanNextSheetInputs inputs;
      inputs.bengali = bn;
      inputs.confirmed = queue_.confirmedCount();
      inputs.staged = queue_.size();
      inputs.total = queue_.confirmedCount() + (queue_.head() ? 1 : 0) + queue_.size();
      inputs.busy = busy_;
      inputs.onScanNext = [self] {
        if (!self) return;
        self->resetForNextSheet();
        fireAndForget(self->scanHeadSheet(), QStringLiteral("invoice-scan-next"));
      };
      inputs.onOpenReceipt = [self] {
        if (self) self->openReceipt();
      };
      step_ = invoiceScanNextSheetStep(inputs, this);
      break;
    }
    case InvoiceScanPhase::review:
      break;
  }
  bodyLayout_->addWidget(step_, 1);
  step_->show();
}

void InvoiceScanReviewScreen::refresh() {
  if (phase_ == InvoiceScanPhase::review) {
    refreshReview();
  } else if (phase_ == InvoiceScanPhase::upload || phase_ == InvoiceScanPhase::nextSheet) {
    rebuildStep();
  } else if (phase_ == InvoiceScanPhase::cartons) {
    refreshTotals();
  }
}

}  // namespace tavro
