/*
 * Draws the action buttons of a draft stock receipt and the button that prints its serial labels.
 * Edit opens the form through the router, Cancel asks first, and Finalize takes a manager PIN and
 * then queues the finalize. When an earlier finalize was refused over its variance from the order,
 * the gate above the buttons shows it: accepting runs finalize() again with the variance allowed,
 * dismissing withdraws the refused one. Buttons and gate are drawn by refresh() from the bar's
 * fields, so it has to follow a change to them.
 */
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_actions_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/hardware/printer/serial_labels_doc.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"
#include "tavrolinde_mobile/src/state/grn_existing_lots.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/in_flight_guard.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

// Looks only at how the text begins: "80mm" gives 80, while "58mm", "76mm" or no setting gives 58.
int serialLabelPaperWidthMm(const std::optional<QString> &receiptWidth) {
  return receiptWidth.value_or(QStringLiteral("58mm")).startsWith(QLatin1String("80")) ? 80 : 58;
}

GrnDetailActionBar::GrnDetailActionBar(ProviderContainer &container, Router *router, GoodsReceiptDetailDto detail, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), detail_(std::move(detail)) {
  setObjectName(QStringLiteral("grn-detail-action-bar"));
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  const QPointer<GrnDetailActionBar> self(this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(16, 8, 16, 16);
  column->setSpacing(8);
  // The gate's callbacks hold a QPointer, as the buttons' do, and start the coroutines without
  // waiting for them.
  gate_ = new GrnPoVarianceGate(
      [self] {
        if (self) fireAndForget(self->acceptVariance(), QStringLiteral("grn-accept-variance"));
      },
      [self] {
        if (self) fireAndForget(self->dismissVariance(), QStringLiteral("grn-dismiss-variance"));
      },
      this);
  column->addWidget(gate_);
  auto *row = new QHBoxLayout;
  row->setSpacing(8);
  edit_ = new QPushButton(themedIcon(QStringLiteral("pencil"), ColorToken::accent, this), trEnBn(bn, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")), this);
  edit_->setObjectName(QStringLiteral("grn-detail-edit"));
  edit_->setProperty("variant", QStringLiteral("outlined"));
  cancel_ = new QPushButton(themedIcon(QStringLiteral("x-circle"), ColorToken::danger, this), trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), this);
  cancel_->setObjectName(QStringLiteral("grn-detail-cancel"));
  cancel_->setProperty("variant", QStringLiteral("outlined"));
  bindButtonTextColor(cancel_, ColorToken::danger);
  finalize_ = new QPushButton(themedIcon(QStringLiteral("check-circle"), ColorToken::accentFg, this),
                              trEnBn(bn, QStringLiteral("Finalize"), QStringLiteral("চূড়ান্ত")), this);
  finalize_->setObjectName(QStringLiteral("grn-detail-finalize"));
  finalize_->setProperty("variant", QStringLiteral("filled"));
  for (QPushButton *button : {edit_, cancel_, finalize_}) {
    button->setMinimumHeight(44);
    // The same stretch for all three makes them share the row's width evenly.
    row->addWidget(button, 1);
  }
  column->addLayout(row);
  connect(edit_, &QPushButton::clicked, this, [self] {
    if (self) self->edit();
  });
  connect(cancel_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->cancel(), QStringLiteral("grn-detail-cancel"));
  });
  connect(finalize_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->finalize(), QStringLiteral("grn-detail-finalize"));
  });
  // Read before the first refresh(), so that a receipt whose finalize already waits in the queue
  // opens with its three buttons disabled.
  finalizeQueued_ = container_.read(grnActionsControllerProvider)->hasQueuedFinalize(detail_.summary.id);
  refresh();
  // The task starts at once and awaits nothing before its lookup, so a refused finalize is known
  // before the constructor returns; only the order's figures come later.
  fireAndForget(refreshVarianceReject(), QStringLiteral("grn-refused-finalize"));
  // Finalize and the gate get their texts in refresh(), so only Edit and Cancel are named again
  // here.
  watchLocale(this, [this] {
    bengali_ = isBengaliContext(this);
    edit_->setText(trEnBn(bengali_, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")));
    cancel_->setText(trEnBn(bengali_, QStringLiteral("Cancel"), QStringLiteral("বাতিল")));
    refresh();
  });
}

void GrnDetailActionBar::notify(const QString &message) { showGrnSnack(this, message); }

void GrnDetailActionBar::leave() {
  // Without a router, or with no page to go back to, the bar stays where it is.
  if (router_ && router_->canPop()) popOrGoLater(router_, QStringLiteral("/home/purchasing"));
}

// A refused finalize holds back only Finalize, since accepting or dismissing it is the way on;
// Edit and Cancel stay open for mending the receipt. A running or queued finalize disables all
// three.
void GrnDetailActionBar::refresh() {
  const bool busy = state_->busy;
  finalize_->setEnabled(!busy && !refusedRowId_ && !finalizeQueued_);
  finalize_->setText(finalizeQueued_ ? trEnBn(bengali_, QStringLiteral("Finalizing (queued)"), QStringLiteral("চূড়ান্ত হচ্ছে (সারিবদ্ধ)"))
                                     : trEnBn(bengali_, QStringLiteral("Finalize"), QStringLiteral("চূড়ান্ত")));
  edit_->setEnabled(!busy && !finalizeQueued_);
  cancel_->setEnabled(!busy && !finalizeQueued_);
  GrnPoVarianceGateInput input;
  input.overLines = overLines_;
  input.figuresLoading = figuresLoading_;
  input.figuresUnavailable = figuresUnavailable_;
  input.refused = refusedRowId_.has_value();
  // Worked out from the receipt's own lines, so these show even when the order could not be
  // loaded.
  input.offLines = offPoLines(detail_.lines);
  input.bengali = bengali_;
  input.busy = busy;
  gate_->setInput(input);
}

QCoro::Task<void> GrnDetailActionBar::refreshVarianceReject() {
  const std::optional<qint64> found = container_.read(grnActionsControllerProvider)->refusedVarianceFinalize(detail_.summary.id);
  if (found) {
    // The gate is shown with the refusal first, so it does not wait for the order to load.
    refusedRowId_ = found;
    refresh();
    co_await loadVarianceFigures();
    co_return;
  }
  // Reached when no refused finalize is found: a row remembered from before is dropped, and with
  // none remembered there is nothing to redraw.
  if (refusedRowId_) {
    refusedRowId_.reset();
    refresh();
  }
}

QCoro::Task<void> GrnDetailActionBar::loadVarianceFigures() {
  const std::optional<QString> poId = detail_.summary.poId;
  // A receipt without an order has nothing to compare with, so neither figures flag is touched.
  if (!poId || poId->isEmpty()) co_return;
  const std::shared_ptr<GrnActionsController> actions = container_.read(grnActionsControllerProvider);
  // Without a client no request can be made, so the gate is told at once that there are no figures
  // instead of showing them as loading.
  if (!actions->hasPurchasingClient()) {
    figuresUnavailable_ = true;
    refresh();
    co_return;
  }
  figuresLoading_ = true;
  figuresUnavailable_ = false;
  refresh();
  const QPointer<GrnDetailActionBar> self(this);
  const std::optional<PurchasingResult<PurchaseOrderDetailDto>> order = co_await actions->purchaseOrder(*poId);
  if (!self) co_return;
  figuresLoading_ = false;
  if (order && order->isOk()) {
    // Compares the receipt's lines, as this bar holds them, with those of the order just fetched.
    overLines_ = overReceiptLines(detail_.lines, order->value().lines);
    figuresUnavailable_ = false;
  } else {
    // No answer and a refusal end the same way for the gate: the figures are unavailable.
    figuresUnavailable_ = true;
  }
  refresh();
}

// The steps keep a fixed order: signed-in user, not busy, nothing queued, PIN, guard, lot check,
// withdrawal of the refused finalize, and then the new one. The button calls it without arguments;
// acceptVariance() allows the variance, adds the fingerprint and asks for the withdrawal.
QCoro::Task<void> GrnDetailActionBar::finalize(bool acceptPoVariance, std::optional<QString> reviewedReceiptFingerprint,
                                               bool replacesRefused) {
  const bool bn = bengali_;
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user || user->id.isEmpty()) {
    notify(trEnBn(bn, QStringLiteral("Sign in required to perform this action"), QStringLiteral("চালিয়ে যেতে সাইন ইন করুন")));
    co_return;
  }
  if (state_->busy) co_return;
  // The controller is asked again because a finalize may have been queued since the bar was built;
  // the field then catches up and the buttons follow.
  if (finalizeQueued_ || container_.read(grnActionsControllerProvider)->hasQueuedFinalize(detail_.summary.id)) {
    finalizeQueued_ = true;
    refresh();
    notify(trEnBn(bn, QStringLiteral("This stock receipt is already being finalized — it waits to sync."),
                  QStringLiteral("এই স্টক রসিদটি ইতিমধ্যে চূড়ান্ত হচ্ছে — সিঙ্কের অপেক্ষায় আছে।")));
    co_return;
  }
  const QPointer<GrnDetailActionBar> self(this);
  ManagerPinOptions options;
  options.hint = trEnBn(bn, QStringLiteral("Finalizing a stock receipt is a manager action."),
                        QStringLiteral("স্টক রসিদ চূড়ান্ত করা একজন ব্যবস্থাপকের কাজ।"));
  options.actionLabel = trEnBn(bn, QStringLiteral("Finalize"), QStringLiteral("চূড়ান্ত করুন"));
  options.autofocusPin = true;
  options.icon = QStringLiteral("shield-check");
  options.pinFieldKey = QStringLiteral("grn-finalize-pin-field");
  options.reasonFieldKey = QStringLiteral("grn-finalize-reason-field");
  options.submitKey = QStringLiteral("grn-finalize-pin-submit");
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(
      this, &container_, trEnBn(bn, QStringLiteral("Confirm stock-in"), QStringLiteral("স্টক গ্রহণ নিশ্চিত করুন")), options);
  // A dismissed dialog ends here with nothing changed, as neither the busy flag nor the queue has
  // been touched yet.
  if (!self || !pin) co_return;
  const std::shared_ptr<State> state = state_;
  // The busy check above may be out of date after the dialog, so the flag is taken here for real.
  // `state` is declared before the guard and outlives it, which keeps the flag valid if the bar is
  // deleted during the lot check.
  auto guard = InFlightGuard::tryAcquire(state->busy);
  if (!guard) co_return;
  refresh();
  // Does not decide whether to finalize: the answer only adds a sentence to the closing message.
  const bool mergesLots = co_await anyGrnLineOnExistingLot(container_, detail_.lines, detail_.summary.branchId);
  if (!self) co_return;
  if (replacesRefused) {
    // Only now, with the PIN given, does the refused finalize make way for the accepted one.
    if (!discardVarianceReject()) {
      // The new finalize is not queued while the refused one is still there. refusedRowId_ keeps
      // its value, so the gate stays and the user can try again.
      guard.reset();
      refresh();
      notify(trEnBn(bn, QStringLiteral("Could not cancel the refused finalize — discard it from Sync diagnostics, then finalize again."),
                    QStringLiteral("আগের চূড়ান্ত করার চেষ্টাটি সরানো যায়নি — সিঙ্ক ডায়াগনস্টিকস থেকে সরিয়ে আবার চূড়ান্ত করুন।")));
      co_return;
    }
    refusedRowId_.reset();
  }
  const std::shared_ptr<GrnActionsController> actions = container_.read(grnActionsControllerProvider);
  // Not awaited: the result tells whether the finalize was queued, not what the server made of it,
  // which is why the message says "(queued)".
  const PurchasingActionResult result =
      actions->finalizeGoodsReceipt(detail_.summary.id, acceptPoVariance, pin->pin, reviewedReceiptFingerprint);
  // Released before refresh(), which reads the busy flag. After an error finalizeQueued_ is false
  // too, so Finalize can be pressed again.
  guard.reset();
  finalizeQueued_ = result.isOk();
  refresh();
  if (result.isErr()) {
    notify(humanErrorText(ErrorValue(result.error()), bn));
    co_return;
  }
  QString message = trEnBn(bn, QStringLiteral("Stock receipt finalized (queued)"), QStringLiteral("স্টক গ্রহণ চূড়ান্ত হয়েছে (সারিবদ্ধ)"));
  if (mergesLots) {
    message += QLatin1Char('\n') + trEnBn(bn, QStringLiteral("Some batches already exist — quantities merge onto the existing stock lots."),
                                          QStringLiteral("কিছু ব্যাচ আগে থেকেই স্টকে আছে — পরিমাণ বিদ্যমান লটের সাথে যোগ হবে।"));
  }
  notify(message);
  leave();
}

QCoro::Task<void> GrnDetailActionBar::cancel() {
  const bool bn = bengali_;
  const QPointer<GrnDetailActionBar> self(this);
  GrnQuestion question;
  question.title = trEnBn(bn, QStringLiteral("Cancel this draft stock receipt?"), QStringLiteral("এই খসড়া স্টক রসিদ বাতিল করবেন?"));
  question.text = trEnBn(bn, QStringLiteral("The draft will be cancelled. Stock isn't affected (it was never received). This cannot be undone."),
                         QStringLiteral("খসড়াটি বাতিল হবে। স্টকে কোনো প্রভাব পড়বে না (স্টক কখনো যোগ হয়নি)। এটি আর ফেরানো যাবে না।"));
  question.noLabel = trEnBn(bn, QStringLiteral("Keep draft"), QStringLiteral("খসড়া রাখুন"));
  question.yesLabel = trEnBn(bn, QStringLiteral("Cancel receipt"), QStringLiteral("রসিদ বাতিল করুন"));
  question.noKey = QStringLiteral("grn-cancel-keep");
  question.yesKey = QStringLiteral("grn-cancel-confirm");
  question.yesDanger = true;
  const bool yes = co_await askGrnQuestion(this, question);
  // The question is awaited and the bar may be deleted meanwhile, so its members are not touched
  // before this check.
  if (!yes || !self) co_return;
  const std::optional<PurchasingResult<std::monostate>> result =
      co_await container_.read(grnActionsControllerProvider)->cancelDraft(detail_.summary.id);
  if (!result || !self) co_return;
  // A refusal keeps the page open with its message; only a cancelled draft leads to leave().
  if (result->isErr()) {
    notify(humanErrorText(ErrorValue(result->error()), bn));
    co_return;
  }
  notify(trEnBn(bn, QStringLiteral("Draft stock receipt cancelled"), QStringLiteral("খসড়া স্টক রসিদ বাতিল হয়েছে")));
  leave();
}

void GrnDetailActionBar::edit() {
  if (!router_) return;
  // The router and the id are copied so that the delayed call needs nothing of the bar, which may
  // be gone by then. The router is also the timer's context object, so the call is dropped if the
  // router is deleted first.
  const QPointer<Router> router = router_;
  const QString id = detail_.summary.id;
  // After this click: the form's page replaces nothing here, it goes on top.
  QTimer::singleShot(0, router, [router, id] {
    if (router) router->push(QStringLiteral("/home/purchasing/receipts/new"), GrnEditRequest{id});
  });
}

// False when there is no refused row or it could not be withdrawn. It leaves refusedRowId_ to its
// callers, because they differ: finalize() keeps it after a failure, dismissVariance() clears it
// either way.
bool GrnDetailActionBar::discardVarianceReject() {
  if (!refusedRowId_) return false;
  return container_.read(grnActionsControllerProvider)->withdrawRefusedFinalize(*refusedRowId_);
}

QCoro::Task<void> GrnDetailActionBar::dismissVariance() {
  const bool bn = bengali_;
  // Has to come before the reset below, as it reads the row's id from refusedRowId_.
  const bool deleted = discardVarianceReject();
  refusedRowId_.reset();
  refresh();
  notify(deleted ? trEnBn(bn, QStringLiteral("The refused finalize was cancelled. Fix the lines, then press Finalize again."),
                          QStringLiteral("আগের চূড়ান্ত করার চেষ্টা বাতিল করা হয়েছে। লাইন ঠিক করে আবার “চূড়ান্ত” চাপুন।"))
                 : trEnBn(bn, QStringLiteral("Could not cancel the refused finalize — discard it from Sync diagnostics before editing the lines."),
                          QStringLiteral("আগের চূড়ান্ত করার চেষ্টাটি সরানো যায়নি — সিঙ্ক ডায়াগনস্টিকস থেকে সরিয়ে তারপর লাইন ঠিক করুন।")));
  // Nothing is awaited here; this statement is what makes the function a coroutine, so that it
  // returns a task for fireAndForget() as acceptVariance() does.
  co_return;
}

QCoro::Task<void> GrnDetailActionBar::acceptVariance() {
  if (!refusedRowId_) co_return;
  // The fingerprint comes from the detail this bar was built with, so the request names the state
  // of the receipt that was on show when the variance was accepted.
  co_await finalize(true, detail_.reviewFingerprint, true);
}

GrnSerialLabelsButton::GrnSerialLabelsButton(ProviderContainer &container, QString grnId, QWidget *parent)
    : QPushButton(parent), container_(container), grnId_(std::move(grnId)) {
  setObjectName(QStringLiteral("grn-detail-print-serial-labels"));
  setProperty("variant", QStringLiteral("text"));
  const bool bn = isBengaliContext(parent ? parent : this);
  setText(trEnBn(bn, QStringLiteral("Serial labels"), QStringLiteral("সিরিয়াল লেবেল")));
  spinner_ = new ButtonSpinner(16, ColorToken::accent, this);
  // Placed by hand, outside any layout, where the icon is left out while the spinner shows.
  spinner_->move(8, 8);
  const QPointer<GrnSerialLabelsButton> self(this);
  connect(this, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->print(), QStringLiteral("grn-serial-labels"));
  });
  // Keeps the shop's setup loaded, so the paper width is known when the button is pressed.
  watch(this, container_, siteConfigProvider, [](const auto &) {});
  refresh();
}

// Reads the shared busy flag, so it must run after the flag is taken and again after it is
// released.
void GrnSerialLabelsButton::refresh() {
  setEnabled(!*busy_);
  spinner_->setVisible(*busy_);
  setIcon(*busy_ ? QIcon() : themedIcon(QStringLiteral("tag"), ColorToken::accent, this));
}

QCoro::Task<void> GrnSerialLabelsButton::print() {
  // A copy of the shared pointer, declared before the guard, keeps the flag alive until the guard
  // is done, even if the button is deleted while labels are fetched or printed.
  const std::shared_ptr<bool> busy = busy_;
  auto guard = InFlightGuard::tryAcquire(*busy);
  if (!guard) co_return;
  const QPointer<GrnSerialLabelsButton> self(this);
  const bool bn = isBengaliContext(this);
  refresh();
  // Its destructor runs on every way out, early returns and exceptions included, so no branch
  // below has to restore the button. It resets the guard first because refresh() reads the flag,
  // and being declared after the guard it is destroyed while the guard still exists.
  struct Redraw {
    QPointer<GrnSerialLabelsButton> button;
    std::optional<InFlightGuard> *guard;
    ~Redraw() {
      guard->reset();
      if (button) button->refresh();
    }
  } redraw{self, &guard};
  const std::shared_ptr<GrnActionsController> actions = container_.read(grnActionsControllerProvider);
  const std::optional<PurchasingResult<QList<GrnSerialUnitRecord>>> fetched = co_await actions->serialUnits(grnId_);
  // No value means that no answer came, told as being offline; an error result has its own text
  // further down.
  if (!fetched) {
    if (self) {
      showGrnSnack(this, trEnBn(bn, QStringLiteral("Offline — printing labels needs a connection"),
                                QStringLiteral("অফলাইন — লেবেল প্রিন্টের জন্য সংযোগ প্রয়োজন")));
    }
    co_return;
  }
  if (!self) co_return;
  const PurchasingResult<QList<GrnSerialUnitRecord>> &units = *fetched;
  if (units.isErr()) {
    showGrnSnack(this, humanErrorText(ErrorValue(units.error()), bn));
    co_return;
  }
  if (units.value().isEmpty()) {
    showGrnSnack(this, trEnBn(bn, QStringLiteral("No serialized units on this receipt"), QStringLiteral("এই রসিদে কোনো সিরিয়াল ইউনিট নেই")));
    co_return;
  }
  const AsyncValue<SiteConfig> config = container_.read(siteConfigProvider);
  // When the setup has not loaded, no width is passed and the labels are laid out for 58 mm paper.
  const int width = serialLabelPaperWidthMm(config.hasValue() ? std::optional<QString>(config.value().receiptWidth) : std::nullopt);
  const QString business = config.hasValue() ? config.value().businessName : QString();
  const SerialLabelShop shop{businessNameOrBrand(business, container_.read(brandNameProvider))};
  QList<SerialLabelUnit> labels;
  for (const GrnSerialUnitRecord &unit : units.value()) {
    labels.append(SerialLabelUnit{unit.productName, unit.imei, unit.serial, unit.variant, unit.condition});
  }
  try {
    // The local shared_ptr keeps the dialogs alive through the print, which gets them by
    // reference. The guard is held as well, so a second press does nothing until printing ends.
    const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
    co_await printSerialLabels(*dialogs, bn, shop, labels, width);
  } catch (const std::exception &failure) {
    if (self) showGrnSnack(this, humanErrorText(ErrorValue(QString::fromUtf8(failure.what())), bn));
  }
}

}  // namespace tavro
