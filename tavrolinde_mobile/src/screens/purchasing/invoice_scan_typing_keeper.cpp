/*
 * Keeps half-typed review lines in a draft store and brings them back. startFromReading takes the
 * baseline from the rows just read and asks the store for an earlier draft; each schedule call
 * that passes its checks replaces the single timer, whose firing hands the current rows and that
 * baseline to the store. The review state is held by reference, so rows and flags changed here
 * show wherever it is shared. Unless forget runs between sheets, draftRestored stays set and
 * blocks the next restore.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_typing_keeper_p.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QPointer>
#include <QWidget>

#include <chrono>

namespace tavro {

namespace {

constexpr std::chrono::milliseconds kDraftSaveDelay{500};

}  // namespace

InvoiceScanTypingKeeper::InvoiceScanTypingKeeper(InvoiceScanReviewContext context, std::function<void()> restored, std::function<void()> refresh)
    : context_(context), state_(context.state), restored_(std::move(restored)), refresh_(std::move(refresh)) {}

InvoiceScanTypingKeeper::~InvoiceScanTypingKeeper() = default;

InvoiceScanDraftStore &InvoiceScanTypingKeeper::store() {
  // Built on first use and kept, so the secure store and the clock are read from the container
  // once.
  if (!store_) store_ = std::make_unique<InvoiceScanDraftStore>(context_.container.read(secureStoreProvider), context_.container.read(clockProvider));
  return *store_;
}

void InvoiceScanTypingKeeper::cancel() { timer_.reset(); }

void InvoiceScanTypingKeeper::forget() {
  cancel();
  baseline_.reset();
  state_.draftRestored = false;
}

void InvoiceScanTypingKeeper::clearSaved(const QString &scanId) {
  cancel();
  // Without captures on purpose: the lambda object is gone when this method returns, while
  // parameters live on in the coroutine's frame.
  const auto forget = [](InvoiceScanDraftStore store, QString id) -> QCoro::Task<void> { co_await store.clear(id); };
  fireAndForget(forget(store(), scanId), QStringLiteral("invoice-scan-draft-clear"));
}

void InvoiceScanTypingKeeper::startFromReading() {
  // What the typing is compared with: the rows as read, before any of it is laid back.
  baseline_ = invoiceScanDraftRowsFrom(state_.rows);
  if (state_.scanId && !state_.draftRestored) fireAndForget(restore(*state_.scanId), QStringLiteral("invoice-scan-draft-restore"));
}

void InvoiceScanTypingKeeper::schedule() {
  if (!state_.scanId || state_.phase != InvoiceScanPhase::review) return;
  const QPointer<QWidget> self(context_.screen);
  const QString scanId = *state_.scanId;  // the scan of this moment, whatever comes next
  timer_ = context_.container.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [self, this, scanId] {
    if (!self) return;
    // The store is copied in: the screen may close while the write is under way.
    const auto save = [](QPointer<QWidget> screen, InvoiceScanTypingKeeper *keeper, InvoiceScanDraftStore store, QString id,
                         QList<InvoiceScanDraftRow> rows, std::optional<QList<InvoiceScanDraftRow>> baseline) -> QCoro::Task<void> {
      const InvoiceScanDraftSaveStatus status = co_await store.save(id, std::move(rows), std::move(baseline));
      // The screen's guard is tested before the raw keeper pointer is touched. Once
      // draftSaveFailed is set, further failures no longer refresh.
      if (!screen || status != InvoiceScanDraftSaveStatus::failed || keeper->state_.draftSaveFailed) co_return;
      keeper->state_.draftSaveFailed = true;
      keeper->refresh_();
    };
    fireAndForget(save(self, this, store(), scanId, invoiceScanDraftRowsFrom(state_.rows), baseline_), QStringLiteral("invoice-scan-draft-save"));
  });
  // Every change starts the pause anew: edits at 0, 300 and 700 ms lead to one save at 1200 ms.
  timer_->start(kDraftSaveDelay);
}

QCoro::Task<void> InvoiceScanTypingKeeper::restore(QString scanId) {
  const QPointer<QWidget> self(context_.screen);
  const std::optional<InvoiceScanDraft> draft = co_await store().load(scanId);
  if (!self || !draft) co_return;
  // The reading may have moved on to another scan while the store answered.
  if (state_.scanId != scanId) co_return;
  // When nothing could be laid back, the flag stays unset and restored_ is not called.
  if (!applyInvoiceScanDraft(state_.rows, *draft)) co_return;
  state_.draftRestored = true;
  restored_();
}

}  // namespace tavro
