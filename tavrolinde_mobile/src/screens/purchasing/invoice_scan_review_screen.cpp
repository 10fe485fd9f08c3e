/*
 * Holds the state of one invoice scan and joins the parts that work on it: the review panel, the
 * typing keeper, the steps, the sheet flow and the assist. They share that state through one
 * context and reach each other through callbacks set up in the constructor. A phase change goes
 * through setPhase, which rebuilds the step, while refresh redraws what the current phase shows.
 * Work that waits is started with fireAndForget, and callbacks that may run after the screen is
 * gone check a QPointer first.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_meta_card_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

QString handoffHint(bool bengali) {
  return trEnBn(bengali, QStringLiteral("Scan a QR with any phone — every sheet you photograph stacks up here."),
                QStringLiteral("যেকোনো ফোনে QR স্ক্যান করুন — চালানের প্রতিটি পাতার ছবি এখানে জমা হবে।"));
}

QString pageTitle(bool bengali) { return trEnBn(bengali, QStringLiteral("Scan invoice"), QStringLiteral("চালান স্ক্যান")); }

QString backTip(bool bengali) { return trEnBn(bengali, QStringLiteral("Back"), QStringLiteral("ফিরে যান")); }

}  // namespace

InvoiceScanReviewScreen::InvoiceScanReviewScreen(ProviderContainer &container, Router *router, std::optional<QString> scanId, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("invoice-scan-review-screen"));
  state_.bengali = isBengaliContext(parent ? parent : this);
  state_.hasExpiry = container_.read(hasExpiryProvider);
  state_.pharmacy = !container_.read(isNonViraroziProvider);
  const bool bn = state_.bengali;
  const QPointer<InvoiceScanReviewScreen> self(this);

  // A first choice only: the branch watch further down replaces it when it is not among the active
  // branches.
  if (const std::optional<BranchContext> context = container_.read(branchContextProvider); isRealBranch(context)) {
    state_.branchId = context->branchId;
  }

  const InvoiceScanReviewContext context{container_, this, router_, state_};
  // These callbacks look up steps_, typing_, flow_ and assist_ when they run, not when they are
  // made. That lets the panel be built before the others exist, but none of them may be called
  // until assist_ is set below.
  const auto redraw = [this] { refresh(); };
  InvoiceScanReviewPanel::Actions review;
  review.refresh = redraw;
  review.rebuildStep = [this] { steps_->rebuild(); };
  review.rowsEdited = [this] { typing_->schedule(); };
  review.pickSupplier = [this] { fireAndForget(pickSupplier(), QStringLiteral("invoice-scan-supplier")); };
  review.pickProduct = [this](const QString &key) { fireAndForget(assist_->pickProduct(key), QStringLiteral("invoice-scan-pick-product")); };
  review.chooseCandidate = [this](const QString &key, const InvoiceMatchCandidateDto &candidate) { assist_->chooseCandidate(key, candidate); };
  review.adopt = [this](const QString &key) { fireAndForget(assist_->adoptForRow(key), QStringLiteral("invoice-scan-adopt")); };
  review.startWalk = [this] { fireAndForget(assist_->startWalk(), QStringLiteral("invoice-scan-resolve-all")); };
  review.confirm = [this] { fireAndForget(flow_->confirm(), QStringLiteral("invoice-scan-confirm")); };
  review.gotoCartons = [this] { setPhase(InvoiceScanPhase::cartons); };
  panel_ = std::make_unique<InvoiceScanReviewPanel>(context, std::move(review));
  typing_ = std::make_unique<InvoiceScanTypingKeeper>(
      context,
      [this] {
        // The stated amount is brought up to date before the redraw, so the totals drawn already
        // count it.
        panel_->syncAmountDefault();
        refresh();
      },
      redraw);
  InvoiceScanReviewSteps::Actions steps;
  steps.refresh = redraw;
  steps.setPhase = [this](InvoiceScanPhase phase) { setPhase(phase); };
  steps.pickSupplier = review.pickSupplier;
  steps.scanHead = [this] { fireAndForget(flow_->scanHeadSheet(), QStringLiteral("invoice-scan-start")); };
  steps.capture = [this] { fireAndForget(flow_->capture(), QStringLiteral("invoice-scan-capture")); };
  steps.scanNext = [this] {
    // The old sheet is cleared before the new scan starts, so the reset cannot wipe what the scan
    // brings in.
    resetForNextSheet();
    fireAndForget(flow_->scanHeadSheet(), QStringLiteral("invoice-scan-next"));
  };
  steps.openReceipt = [this] { flow_->openReceipt(); };
  steps_ = std::make_unique<InvoiceScanReviewSteps>(context, *panel_, std::move(steps));
  flow_ = std::make_unique<InvoiceScanSheetFlow>(context, *panel_, *typing_,
                                                 InvoiceScanSheetFlow::Actions{redraw, [this] { steps_->rebuild(); },
                                                                               [this](InvoiceScanPhase phase) { setPhase(phase); }});
  assist_ = std::make_unique<InvoiceScanReviewAssist>(context, *panel_);

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back_ = back;
  back->setObjectName(QStringLiteral("invoice-scan-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  back->setToolTip(backTip(bn));
  back->setAutoRaise(true);
  // Leaving waits for the next turn of the event loop, so the button's click has finished before
  // the route changes and the screen may be deleted. The timer hangs on the router and captures
  // only the router, since the screen may be gone by then.
  connect(back, &QToolButton::clicked, this, [self] {
    if (!self || !self->router_) return;
    QPointer<Router> router = self->router_;
    QTimer::singleShot(0, router, [router] {
      if (!router) return;
      // Without a page to go back to, as when the screen was opened directly, the list of scans is
      // opened instead.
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
  steps_->setBody(bodyLayout_);

  ReceiptPhoneHandoffPanel::Config handoff;
  handoff.draftId = newReceiptHandoffDraftId();
  // Returns false for a photo that arrives after the screen is gone.
  handoff.onCapture = [self](ReceiptHandoffCapture capture) -> QCoro::Task<bool> {
    if (!self) co_return false;
    co_return co_await self->onHandoffPhoto(std::move(capture));
  };
  handoff.idleHint = handoffHint(bn);
  handoff.onActiveChanged = [self](bool active) {
    if (!self) return;
    self->state_.handoffActive = active;
  };
  // Made before the first rebuild and before the language watch, because followLanguage uses the
  // handoff without a null check.
  steps_->makeHandoff(std::move(handoff));

  panel_->build();
  // In the body from the start, hidden until a sheet is reviewed: moving it in later would hide it again.
  bodyLayout_->addWidget(panel_->view(), 1);
  panel_->watchTravel();

  watch(this, container_, branchesListProvider(BranchesQuery{false}), [self](const AsyncValue<BranchesSnapshot> &value) {
    if (!self) return;
    InvoiceScanReviewState &state = self->state_;
    state.branches = value;
    // A branch that is still active is kept. With b2 chosen and only b1 and b3 active, the default
    // takes its place; while the active list is empty, as before it has loaded, the choice is left
    // alone.
    const QList<Branch> active = activeInvoiceScanBranches(value);
    const bool known = std::any_of(active.begin(), active.end(), [&](const Branch &b) { return state.branchId && b.id == *state.branchId; });
    if (!active.isEmpty() && !known) state.branchId = defaultInvoiceScanBranchId(active, self->container_.read(branchContextProvider));
    self->refresh();
  });

  steps_->rebuild();
  // The typed lines, the chosen matches, the tray and the place scrolled to stay; nothing is asked again.
  watchLocale(this, [this] { followLanguage(); });
  if (scanId && !scanId->isEmpty()) {
    state_.scanId = scanId;
    // Loading starts from the event loop, after the constructor has returned; an empty id is
    // treated like none and loads nothing.
    QTimer::singleShot(0, this, [self] {
      if (self) fireAndForget(self->flow_->loadExisting(), QStringLiteral("invoice-scan-load"));
    });
  }
}

// A pending save is dropped with the timer, not flushed; the entry stays for the next visit.
InvoiceScanReviewScreen::~InvoiceScanReviewScreen() = default;

void InvoiceScanReviewScreen::setSupplier(const QString &id, const QString &name) {
  state_.supplierId = id;
  state_.supplierName = name;
  refresh();
}

// The screen can be closed while the sheet is open, so self is checked before any member is
// touched. Closing the sheet without a pick leaves the supplier as it was.
QCoro::Task<void> InvoiceScanReviewScreen::pickSupplier() {
  const QPointer<InvoiceScanReviewScreen> self(this);
  const std::optional<SupplierPick> pick = co_await showSupplierPickSheet(container_, this);
  if (!self || !pick) co_return;
  setSupplier(pick->id, pick->name);
}

// Supplier, branch and phase are kept, so the next sheet goes on with the same supplier. Nothing
// is redrawn here; that is left to what the caller starts next.
void InvoiceScanReviewScreen::resetForNextSheet() {
  typing_->forget();
  assist_->dropWalk();
  state_.scanId.reset();
  state_.error.reset();
  state_.lotHint.reset();
  state_.extractFailed = false;
  panel_->clearRows();
  state_.netPayableMinor.reset();
  state_.pageNo.reset();
  state_.pageCount.reset();
  state_.shortReadLines.reset();
  // A tick left over from the last sheet would count again if the new one happened to reach the
  // same two amounts. With amountTyped off, the stated amount follows the lines again.
  state_.varianceAck.reset();
  state_.amountTyped = false;
  panel_->clearBill();
}

void InvoiceScanReviewScreen::setPhase(InvoiceScanPhase phase) {
  // Set before the rebuild, which takes no argument and so has to find the new phase in the state.
  state_.phase = phase;
  steps_->rebuild();
}

// Runs in a fixed order: the new language goes into the shared state, scroll place and focus are
// noted while the old widgets still exist, the review and the step are made again, and then both
// are put back. It returns early when the language is unchanged, so typing is not disturbed for
// nothing.
void InvoiceScanReviewScreen::followLanguage() {
  const bool bn = isBengaliContext(this);
  if (bn == state_.bengali) return;
  const bool was = state_.bengali;
  state_.bengali = bn;
  header_->titleLabel()->setText(pageTitle(bn));
  back_->setToolTip(backTip(bn));
  steps_->handoff()->setIdleHint(handoffHint(bn));
  // Only the screen's own words are told again; a server's message stays as it came.
  const std::optional<std::pair<QString, QString>> &words = state_.errorWords;
  // The pair holds English first and Bengali second. The shown error is compared with the wording
  // of the language before the switch, and only an exact match is exchanged.
  if (state_.error && words && *state_.error == (was ? words->second : words->first)) {
    state_.error = bn ? words->second : words->first;
  }
  if (state_.queue.note() && state_.stageDrops) state_.queue.setNote(sheetStageNote(*state_.stageDrops, bn));

  // The review is made anew here; a step keeps its own place when it is made again.
  const int reviewPlace = scrollPlaceOf(scrollAreaOf(panel_->view()));
  // The field being typed in is focused again, its cursor where it was.
  QWidget *focused = focusWidget();
  // The field is remembered by object name because the widget itself does not outlast the remake.
  // A field without a name gives an empty key and is not focused again.
  const QString focusKey = focused && isAncestorOf(focused) ? focused->objectName() : QString();
  auto *focusedLine = qobject_cast<QLineEdit *>(focused);
  const int cursor = focusedLine ? focusedLine->cursorPosition() : -1;

  panel_->remake(bodyLayout_);
  steps_->rebuild();
  if (state_.phase == InvoiceScanPhase::review) restoreScrollPlace(scrollAreaOf(panel_->view()), reviewPlace);

  if (focusKey.isEmpty()) return;
  // Hidden parts are skipped, so focus cannot land in a review that is not on show. The step is
  // asked for only now, after the rebuild has replaced it.
  for (QWidget *part : {panel_->view(), steps_->step()}) {
    if (!part || !part->isVisible()) continue;
    if (auto *field = part->findChild<QWidget *>(focusKey)) {
      field->setFocus(Qt::OtherFocusReason);
      if (auto *line = qobject_cast<QLineEdit *>(field); line && cursor >= 0) line->setCursorPosition(cursor);
      break;
    }
  }
}

// The review is updated in place, while the upload and next-sheet steps are built anew. In the
// carton pass only the totals are renewed, so the step being worked in is not rebuilt. In any
// other phase nothing is redrawn.
void InvoiceScanReviewScreen::refresh() {
  if (state_.phase == InvoiceScanPhase::review) {
    panel_->refresh();
  } else if (state_.phase == InvoiceScanPhase::upload || state_.phase == InvoiceScanPhase::nextSheet) {
    steps_->rebuild();
  } else if (state_.phase == InvoiceScanPhase::cartons) {
    panel_->refreshTotals();
  }
}

}  // namespace tavro
