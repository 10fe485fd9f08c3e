// The review's matching, the walk over its unmatched lines, adoption of a line as a new product and the
// typing kept on the device: the parts of InvoiceScanReviewScreen that wait on sheets, searches and the store.
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_assist.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_adopt.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_field_travel.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_line_card_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_pack_apply.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/widgets/product_pick_sheet.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <chrono>

namespace tavro {

namespace {

constexpr std::chrono::milliseconds kDraftSaveDelay{500};
constexpr int kBoundRowScrollMs = 250;

// Ends the one adoption or walk in flight, however the flow leaves.
class AssistRun {
 public:
  AssistRun(InvoiceScanReviewScreen *screen, bool &flag, std::function<void()> redraw)
      : screen_(screen), flag_(flag), redraw_(std::move(redraw)) {
    flag_ = true;
    redraw_();
  }
  ~AssistRun() {
    if (!screen_) return;
    flag_ = false;
    redraw_();
  }
  AssistRun(const AssistRun &) = delete;
  AssistRun &operator=(const AssistRun &) = delete;

 private:
  QPointer<InvoiceScanReviewScreen> screen_;
  bool &flag_;
  std::function<void()> redraw_;
};

}  // namespace

QWidget *focusFirstEmptyField(const InvoiceScanReviewRow &row, const InvoiceScanLineCard &card) {
  const std::pair<QWidget *, bool> fields[] = {
      {card.batch(), !trimText(row.grid.batchText).isEmpty()},
      {card.expiry(), row.grid.expiry.has_value()},
      {card.qty(), !trimText(card.qty()->text()).isEmpty()},
      {card.cost(), !trimText(card.cost()->text()).isEmpty()},
  };
  QWidget *first = nullptr;
  for (const auto &[field, filled] : fields) {
    if (!field || field->isHidden() || !field->isEnabled()) continue;
    if (!first) first = field;
    if (!filled) return field;
  }
  return first;
}

// --- Matching --------------------------------------------------------------------------------------------

void InvoiceScanReviewScreen::bindRow(const QString &rowKey, const BindSource &source,
                                      const std::function<void(InvoiceScanReviewRow &)> &between,
                                      const std::function<void(InvoiceScanReviewRow &)> &beforeReconcile) {
  changeRow(rowKey, [&](InvoiceScanReviewRow &row) {
    undoScanRowPack(row);
    row.grid.productId = source.productId;
    row.grid.productName = source.productName;
    if (between) between(row);
    row.grid.packFacts = source.pack;
    row.grid.packConfirmed = false;
    row.bonusText.clear();
    row.bonusTyped = false;
    if (beforeReconcile) beforeReconcile(row);
    // Converted again only where the printed pack and the new product agree.
    reconcileScanRowPack(row);
  });
  refreshReview();
}

void InvoiceScanReviewScreen::chooseCandidate(const QString &rowKey, const InvoiceMatchCandidateDto &candidate) {
  if (busy_) return;
  const double confidence = candidate.confidence;
  bindRow(rowKey, {candidate.productId, candidate.name, scanPackProductOf(candidate)},
          [confidence](InvoiceScanReviewRow &row) {
            row.matchConfidence = confidence;
            row.grid.confidence = confidence;
          },
          {});
}

void InvoiceScanReviewScreen::bindProduct(const QString &rowKey, const OrderProductHit &hit) {
  bindRow(rowKey, {hit.id, hit.name, ScanPackProduct{hit.packSize, hit.baseUom, hit.dosageForm, hit.uomHierarchyJson}},
          [](InvoiceScanReviewRow &row) { row.matchConfidence.reset(); }, {});
}

QCoro::Task<void> InvoiceScanReviewScreen::pickProduct(QString rowKey) {
  const QPointer<InvoiceScanReviewScreen> self(this);
  const int index = rowIndex(rowKey);
  if (index < 0 || busy_) co_return;
  const QString query = rows_[index].grid.extractedName;
  const std::optional<OrderProductHit> hit = co_await showProductPickSheet(this, container_, query);
  if (!self || !hit) co_return;
  // A product picked by hand leaves the match percentage as an earlier candidate set it.
  const std::optional<qint64> price = hit->sellingPriceMinor;
  bindRow(rowKey, {hit->id, hit->name, ScanPackProduct{hit->packSize, hit->baseUom, hit->dosageForm, hit->uomHierarchyJson}}, {},
          [price](InvoiceScanReviewRow &row) {
            if (row.grid.rateMinor == 0 && price && *price > 0) {
              row.grid.rateMinor = *price;
              row.costText = scanCostText(*price);
            }
          });
}

// --- The walk --------------------------------------------------------------------------------------------

QCoro::Task<void> InvoiceScanReviewScreen::startWalk() {
  const QPointer<InvoiceScanReviewScreen> self(this);
  if (assisting_ || busy_) co_return;
  const std::optional<ResolveQueueState> start = startResolveQueue(resolvableRowsOf(rows_));
  if (!start) co_return;
  walk_ = start;
  AssistRun run(this, assisting_, [this] { refreshReview(); });
  co_await runWalk();
  if (!self) co_return;
  walk_.reset();
}

QCoro::Task<void> InvoiceScanReviewScreen::runWalk() {
  const QPointer<InvoiceScanReviewScreen> self(this);
  while (self && walk_) {
    if (walk_->position < 0 || walk_->position >= walk_->keys.size()) break;
    const QString key = walk_->keys[walk_->position];
    if (rowIndex(key) < 0) {
      if (!advanceWalk()) break;
      continue;
    }
    co_await adoptRow(key, true);
    if (!self) co_return;
    if (!walk_) break;
    // Neither bound nor skipped (a created product not found again): the walk stops at this row.
    if (walk_->keys.value(walk_->position) == key) break;
  }
  if (self) stopWalk();
}

bool InvoiceScanReviewScreen::advanceWalk() {
  if (!walk_) return false;
  walk_ = advanceResolveQueue(*walk_, resolvableRowsOf(rows_));
  refreshReview();
  return walk_.has_value();
}

void InvoiceScanReviewScreen::stopWalk() {
  walk_.reset();
  refreshReview();
}

void InvoiceScanReviewScreen::skipFromSheet() {
  adoptSkipped_ = true;
  advanceWalk();
}

// --- Adoption --------------------------------------------------------------------------------------------

QCoro::Task<void> InvoiceScanReviewScreen::adoptForRow(QString rowKey) {
  const QPointer<InvoiceScanReviewScreen> self(this);
  if (assisting_ || busy_) co_return;
  AssistRun run(this, assisting_, [this] { refreshReview(); });
  co_await adoptRow(rowKey, false);
}

QCoro::Task<void> InvoiceScanReviewScreen::adoptRow(QString rowKey, bool fromQueue) {
  const QPointer<InvoiceScanReviewScreen> self(this);
  const int index = rowIndex(rowKey);
  if (index < 0) co_return;
  const QString name = trimText(rows_[index].grid.extractedName);
  // After every wait: the screen still there, and in a walk the walk still running.
  const auto gone = [&] { return !self || (fromQueue && !walk_); };

  const InvoiceScanExistingProduct existing = co_await invoiceScanFindExistingProduct(container_, name);
  if (gone()) co_return;
  if (existing.failed) {
    tellError(QStringLiteral("Could not check your existing products — retry, or create and the server will catch a duplicate."),
              QStringLiteral("আপনার আগের পণ্যগুলো মিলিয়ে দেখা যায়নি — আবার চেষ্টা করুন, অথবা তৈরি করুন; একই পণ্য হলে সার্ভার ধরবে।"));
    refreshReview();
  }
  if (existing.hit) {
    const std::optional<bool> useExisting = co_await showInvoiceScanAdoptDuplicateDialog(this, bengali_, existing.hit->name);
    if (gone()) co_return;
    if (!useExisting) {
      if (fromQueue) stopWalk();
      co_return;
    }
    if (*useExisting) {
      bindProduct(rowKey, *existing.hit);
      afterRowBound(rowKey, fromQueue);
      co_return;
    }
  }

  std::function<void()> onSkip;
  std::optional<QString> progress;
  if (fromQueue) {
    onSkip = [self] {
      if (self) self->skipFromSheet();
    };
    progress = resolveProgressLabel(walk_, bengali_);
  }
  const std::optional<QString> productId = co_await showInvoiceScanAdoptSheet(this, container_, router_, bengali_, name, onSkip, progress);
  if (!self) co_return;
  if (productId && !productId->isEmpty()) {
    if (gone()) co_return;
    const std::optional<OrderProductHit> hit = co_await invoiceScanProductById(container_, *productId);
    if (gone()) co_return;
    if (!hit) {
      tellError(QStringLiteral("The product was created but could not be attached to this line — pick it by hand."),
                QStringLiteral("পণ্যটি তৈরি হয়েছে কিন্তু এই লাইনে জোড়া যায়নি — হাতে বেছে নিন।"));
      refreshReview();
      co_return;
    }
    bindProduct(rowKey, *hit);
    afterRowBound(rowKey, fromQueue);
    co_return;
  }
  // Left without a product: a walk ends, unless its skip action moved it on.
  if (fromQueue && !adoptSkipped_) stopWalk();
  adoptSkipped_ = false;
}

void InvoiceScanReviewScreen::afterRowBound(const QString &rowKey, bool fromQueue) {
  if (fromQueue) {
    advanceWalk();
    return;
  }
  ensureRowVisibleAndFocused(rowKey);
}

void InvoiceScanReviewScreen::ensureRowVisibleAndFocused(const QString &rowKey) {
  const QPointer<InvoiceScanReviewScreen> self(this);
  // After the card has been drawn with its product.
  QTimer::singleShot(0, this, [self, rowKey] {
    if (!self) return;
    const int index = self->rowIndex(rowKey);
    InvoiceScanLineCard *card = self->cards_.value(rowKey);
    if (index < 0 || !card) return;
    unawaitedEnsureVisible(card, kBoundRowScrollMs);
    if (QWidget *field = focusFirstEmptyField(self->rows_[index], *card)) field->setFocus(Qt::OtherFocusReason);
  });
}

// --- The typing kept on the device ----------------------------------------------------------------------

InvoiceScanDraftStore &InvoiceScanReviewScreen::draftStore() {
  if (!draftStore_) draftStore_ = std::make_unique<InvoiceScanDraftStore>(container_.read(secureStoreProvider), container_.read(clockProvider));
  return *draftStore_;
}

void InvoiceScanReviewScreen::cancelDraftSave() { draftTimer_.reset(); }

void InvoiceScanReviewScreen::scheduleDraftSave() {
  if (!scanId_ || phase_ != InvoiceScanPhase::review) return;
  const QPointer<InvoiceScanReviewScreen> self(this);
  const QString scanId = *scanId_;  // the scan of this moment, whatever comes next
  draftTimer_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [self, scanId] {
    if (!self) return;
    // The store is copied in: the screen may close while the write is under way.
    const auto save = [](QPointer<InvoiceScanReviewScreen> screen, InvoiceScanDraftStore store, QString id,
                         QList<InvoiceScanDraftRow> rows, std::optional<QList<InvoiceScanDraftRow>> baseline) -> QCoro::Task<void> {
      const InvoiceScanDraftSaveStatus status = co_await store.save(id, std::move(rows), std::move(baseline));
      if (!screen || status != InvoiceScanDraftSaveStatus::failed || screen->draftSaveFailed_) co_return;
      screen->draftSaveFailed_ = true;
      screen->refresh();
    };
    fireAndForget(save(self, self->draftStore(), scanId, invoiceScanDraftRowsFrom(self->rows_), self->draftBaseline_),
                  QStringLiteral("invoice-scan-draft-save"));
  });
  draftTimer_->start(kDraftSaveDelay);
}

QCoro::Task<void> InvoiceScanReviewScreen::restoreDraft(QString scanId) {
  const QPointer<InvoiceScanReviewScreen> self(this);
  const std::optional<InvoiceScanDraft> draft = co_await draftStore().load(scanId);
  if (!self || !draft) co_return;
  // The reading may have moved on to another scan while the store answered.
  if (scanId_ != scanId) co_return;
  if (!applyInvoiceScanDraft(rows_, *draft)) co_return;
  draftRestored_ = true;
  syncAmountDefault();
  refresh();
}

}  // namespace tavro
