#include "tavrolinde_mobile/src/screens/pos/pos_checkout_p.h"

#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/pos/sale_print_plan.h"
#include "tavrolinde_mobile/src/screens/pos/compliance_dialogs.h"
#include "tavrolinde_mobile/src/screens/pos/mrp_recheck_dialog.h"
#include "tavrolinde_mobile/src/screens/pos/open_shift_prompt.h"
#include "tavrolinde_mobile/src/screens/pos/pharmacist_sign_in_dialog.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/widgets/pos_dialog_parts.h"
#include "tavrolinde_mobile/src/widgets/pos_print_dialog.h"
#include "tavrolinde_mobile/src/widgets/pos_rx_attach_dialog.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/cart_discount.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/sale_checkout.h"
#include "tavrolinde_mobile/src/state/shift_lifecycle.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace tavro {

PosSaleSheets &posSaleSheets() {
  static PosSaleSheets sheets;
  return sheets;
}

namespace pos_checkout_detail {

QString noBranchText(bool bn) {
  return trEnBn(bn, QStringLiteral("No branch selected. Reconnect and sign in once to record sales."),
                QStringLiteral("কোনো শাখা নির্বাচিত নেই। বিক্রি রেকর্ড করতে অনলাইনে এসে আবার সাইন ইন করুন।"));
}

QString discountWithdrawnText(bool bn) {
  return trEnBn(bn, QStringLiteral("The cart discount was removed: after the cart changed it is above your limit and needs a manager's approval."),
                QStringLiteral("কার্টের ছাড় সরানো হয়েছে: কার্ট বদলানোর পর এটি আপনার সীমার বেশি, ম্যানেজারের অনুমোদন লাগবে।"));
}

// The checkout's in-flight mark, lowered however the run ends; a bar gone meanwhile is left alone.
class CheckoutRun {
 public:
  explicit CheckoutRun(QPointer<QWidget> bar, bool *flag) : bar_(std::move(bar)), flag_(flag) { *flag_ = true; }
  ~CheckoutRun() {
    if (bar_) *flag_ = false;
  }
  CheckoutRun(const CheckoutRun &) = delete;
  CheckoutRun &operator=(const CheckoutRun &) = delete;

 private:
  QPointer<QWidget> bar_;
  bool *flag_;
};

QString nothingPrintedText(const QString &saleNo, bool bengali) {
  if (bengali) return QStringLiteral("বিক্রয় ") + saleNo + QStringLiteral(" সম্পন্ন — দোকানের সেটিং অনুযায়ী কিছু প্রিন্ট হয়নি।");
  return QStringLiteral("Sale ") + saleNo + QStringLiteral(" complete — nothing printed (shop setting).");
}

// The snapshot carries the sale's branch and pharmacist, so the receipt prints from it alone.
SalePrintDialogRequest receiptRequest(QWidget *parent, const LastCompletedSale &snapshot, const QString &slug,
                                      const std::optional<QString> &waNumber, const SalePrintPlan &plan) {
  SalePrintDialogRequest request = salePrintRequestOf(parent, snapshot, slug, waNumber);
  request.salePrint = plan;
  return request;
}

QWidget *saleNotSavedContent(QWidget *context, ModalRoute<bool> &route) {
  const bool bn = isBengaliContext(context);
  auto *content = new QWidget(context);
  content->setObjectName(QStringLiteral("pos-sale-not-saved-dialog"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(10);
  column->addWidget(posDialogHeader(content, QStringLiteral("exclamation-octagon"), ColorToken::danger,
                                    trEnBn(bn, QStringLiteral("Sale NOT saved!"), QStringLiteral("বিক্রয় সংরক্ষণ হয়নি!")),
                                    ColorToken::danger, true));
  QLabel *text = posDialogText(
      content,
      trEnBn(bn,
             QStringLiteral("The sale could not be saved on this device — no receipt was made and nothing was queued to "
                            "sync. The cart is unchanged; tap Pay to try again."),
             QStringLiteral("এই ডিভাইসে বিক্রয়টি সংরক্ষণ করা যায়নি — কোনো রসিদ হয়নি এবং কিছুই সিঙ্কে যায়নি। কার্ট "
                            "অপরিবর্তিত আছে, আবার \"Pay\" চেষ্টা করুন।")));
  text->setAlignment(Qt::AlignHCenter);
  column->addWidget(text);
  QHBoxLayout *actions = posDialogActions();
  QPushButton *ok = posDialogButton(content, trEnBn(bn, QStringLiteral("OK"), QStringLiteral("ঠিক আছে")),
                                    QStringLiteral("pos-sale-not-saved-dismiss"), "filled");
  actions->addWidget(ok);
  actions->addStretch(1);
  column->addLayout(actions);
  QObject::connect(ok, &QPushButton::clicked, content, [&route] { route.close(true); });
  return content;
}

QString rxAskedText(const QStringList &names, bool strict, bool bn) {
  const QString list = names.join(QStringLiteral(", "));
  if (strict) {
    return trEnBn(bn, list + QStringLiteral(" needs a prescription: attach it to sell."),
                  list + QStringLiteral(" বিক্রির জন্য প্রেসক্রিপশন লাগবে: সংযুক্ত করুন।"));
  }
  return trEnBn(bn, list + QStringLiteral(" needs a prescription: the sale records that it went without one."),
                list + QStringLiteral(" বিক্রির জন্য প্রেসক্রিপশন লাগে: বিক্রয়ে লেখা থাকবে যে প্রেসক্রিপশন ছাড়া দেওয়া হয়েছে।"));
}

QString rxRefusedText(const QStringList &names, bool bn) {
  const QString list = names.join(QStringLiteral(", "));
  return trEnBn(bn, QStringLiteral("Not sold: this shop sells ") + list + QStringLiteral(" only with a prescription attached."),
                QStringLiteral("বিক্রি হয়নি: এই দোকানে প্রেসক্রিপশন সংযুক্ত না করে ") + list + QStringLiteral(" বিক্রি হয় না।"));
}

}  // namespace pos_checkout_detail

using namespace pos_checkout_detail;

QCoro::Task<void> showSaleNotSavedDialog(QWidget *context) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  ModalContentBuilder<bool> build = [](ModalRoute<bool> &route) { return saleNotSavedContent(route.context(), route); };
  return discardModalAnswer(showAppModalSheet<bool>(context, std::move(build), options));
}

PosPayBar::PosPayBar(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("pos-pay-bar"));
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#pos-pay-bar { background: %1; border-top: 1px solid %2; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 8);
  button_ = new QPushButton(this);
  button_->setObjectName(QStringLiteral("pos-pay-button"));
  button_->setProperty("variant", QStringLiteral("filled"));
  button_->setMinimumHeight(48);
  button_->setAutoDefault(false);
  QFont font = kitFont(kitTextTheme().titleMedium);
  button_->setFont(font);
  row->addWidget(button_);
  connect(button_, &QPushButton::clicked, this, [this] { requestCheckout(); });
  watch(this, container_, posCartProvider, [this](const Cart &) { refresh(); });
  watch(this, container_, complianceGuardProvider, [this](const ComplianceReport &) { refresh(); });
  watchLocale(this, [this] { refresh(); });
  watch(this, container_, posPayHotkeyRequestProvider, [this](int) {
    // The watch reports the value it finds first; only later changes are requests.
    if (!std::exchange(sawFirstRequest_, true)) return;
    if (enabled_) requestCheckout();
  });
}

void PosPayBar::refresh() {
  const bool bn = isBengaliContext(this);
  const Cart cart = container_.read(posCartProvider);
  const ComplianceReport report = container_.read(complianceGuardProvider);
  const bool blocked = std::any_of(report.blocks.begin(), report.blocks.end(), [](const ComplianceBlock &b) { return b.hard; });
  QString label;
  QString icon;
  if (cart.lines.isEmpty()) {
    label = trEnBn(bn, QStringLiteral("Add items to start"), QStringLiteral("শুরু করতে আইটেম যোগ করুন"));
    icon = QStringLiteral("cart3");
  } else if (blocked) {
    label = trEnBn(bn, QStringLiteral("Resolve compliance blocks"), QStringLiteral("বিক্রির বাধা সমাধান করুন"));
    icon = QStringLiteral("slash-circle");
  } else {
    label = QStringLiteral("Pay ") + posMoney(cart.total().minor(), bn);
    icon = QStringLiteral("cash-coin");
  }
  enabled_ = !cart.lines.isEmpty() && !blocked;
  button_->setText(label);
  button_->setIcon(themedIcon(icon, enabled_ ? ColorToken::accentFg : ColorToken::fgSubtle, this));
  button_->setEnabled(enabled_);
}

void PosPayBar::requestCheckout() {
  // One checkout at a time: a press or a repeated pay key while one runs belongs to that run.
  if (checkingOut_) return;
  fireAndForget(completeSale(), QStringLiteral("pos.checkout"));
}

// Each step below stops the checkout by answering false (or true for the hard blocks); a step that waited
// answers true only while the bar is still there.

QCoro::Task<bool> PosPayBar::passShiftGate(QString branchId, std::optional<QString> *shiftId) {
  QPointer<PosPayBar> view(this);
  ProviderContainer *const c = &container_;
  const std::shared_ptr<SaleCheckoutController> checkout = c->read(saleCheckoutControllerProvider);
  // The shift passed is the one the sale's cash goes into.
  if (c->read(shiftRequiredProvider)) {
    std::optional<Shift> shift = co_await checkout->currentShift();
    if (!view) co_return false;
    if (!shift) {
      const bool opened = co_await showOpenShiftPrompt(this, *c);
      if (!view || !opened) co_return false;
      shift = co_await checkout->currentShift();
      if (!view) co_return false;
    }
    if (shift) *shiftId = shift->id;
  }
  // A shop that does not ask for a shift still books the sale to the one open at the till.
  if (!*shiftId) *shiftId = checkout->tillShiftId(branchId);
  co_return true;
}

// Prescription-only medicines. In the shop's strict mode the prescription is asked for and nothing is sold
// without it; otherwise the cashier is told, and the sale goes and records which medicines went without one
// (the counter is not held up by a dialog on every such sale).
QCoro::Task<bool> PosPayBar::passPrescriptionGate(bool bn) {
  QPointer<PosPayBar> view(this);
  const std::shared_ptr<SaleCheckoutController> checkout = container_.read(saleCheckoutControllerProvider);
  const QStringList names = checkout->medicinesWithoutPrescription();
  if (names.isEmpty()) co_return true;
  const bool strict = checkout->prescriptionRequired();
  showAppSnackBarOn(this, rxAskedText(names, strict, bn), QStringLiteral("pos-rx-asked"));
  if (!strict) co_return true;
  QCoro::Task<bool> asked = showRxAttachDialog(this, container_);
  const bool attached = co_await std::move(asked);
  if (!view) co_return false;
  if (!attached) showAppSnackBarOn(this, rxRefusedText(names, bn), QStringLiteral("pos-rx-refused"));
  co_return attached;
}

// NCD Class A and B medicines go out only under a Grade-A pharmacist: the cashier is told so and offered the
// pharmacist sign-in; the sale goes on once a Grade-A pharmacist is on duty.
QCoro::Task<bool> PosPayBar::passControlledDrugGate() {
  QPointer<PosPayBar> view(this);
  ProviderContainer *const c = &container_;
  const std::shared_ptr<SaleCheckoutController> checkout = c->read(saleCheckoutControllerProvider);
  const QStringList names = checkout->controlledDrugsWithoutPharmacist();
  if (names.isEmpty()) co_return true;
  QCoro::Task<bool> asked = showControlledDrugRefusal(this, names);
  const bool signIn = co_await std::move(asked);
  if (!view || !signIn) co_return false;
  QCoro::Task<void> signing = showPharmacistSignInDialog(this, *c);
  co_await std::move(signing);
  co_return view && checkout->controlledDrugsWithoutPharmacist().isEmpty();
}

// Findings a pharmacist may let through, each with a written reason and a PIN, on the lines as checkout
// found them: two findings on one line ask twice, the later reason standing.
QCoro::Task<bool> PosPayBar::passOverrides(Cart cart, ComplianceReport report) {
  QPointer<PosPayBar> view(this);
  ProviderContainer *const c = &container_;
  const std::shared_ptr<SaleCheckoutController> checkout = c->read(saleCheckoutControllerProvider);
  for (const ComplianceBlock &block : report.blocks) {
    if (block.hard) continue;
    if (block.lineIndex < 0 || block.lineIndex >= cart.lines.size()) continue;
    if (cart.lines.at(block.lineIndex).overrideReason) continue;
    QCoro::Task<std::optional<LoggedOverrideResult>> asked = showLoggedOverrideDialog(this, *c, block);
    const std::optional<LoggedOverrideResult> answer = co_await std::move(asked);
    if (!view || !answer) co_return false;
    checkout->attachOverride(block, answer->reason, answer->pin);
  }
  co_return true;
}

// Findings that forbid the sale stop it whatever the answer; the cashier may take their lines out and press
// Pay again.
QCoro::Task<bool> PosPayBar::stopForHardBlocks() {
  QPointer<PosPayBar> view(this);
  ProviderContainer *const c = &container_;
  const ComplianceReport report = c->read(complianceGuardProvider);
  QList<ComplianceBlock> hard;
  for (const ComplianceBlock &block : report.blocks) {
    if (block.hard) hard.append(block);
  }
  if (hard.isEmpty()) co_return false;
  QCoro::Task<bool> asked = showHardBlockDialog(this, hard);
  const bool remove = co_await std::move(asked);
  if (view && remove) c->read(saleCheckoutControllerProvider)->removeBlockedLines(hard);
  co_return true;
}

// The MRP recheck is advisory: its answer changes nothing.
QCoro::Task<bool> PosPayBar::passMrpRecheck() {
  QPointer<PosPayBar> view(this);
  const QList<MrpRecheckItem> items = mrpRecheckItemsOf(container_.read(complianceGuardProvider));
  if (items.isEmpty()) co_return true;
  QCoro::Task<void> shown = showMrpRecheckDialog(this, items);
  co_await std::move(shown);
  co_return !view.isNull();
}

// A sale that was not stored: the cashier is told why, the cart is as it was.
QCoro::Task<void> PosPayBar::tellNotStored(SaleStoreError error, bool bn) {
  if (error.kind == SaleStoreErrorKind::placeholderBranch) showAppSnackBarOn(this, noBranchText(bn));
  if (error.kind == SaleStoreErrorKind::noGradeAPharmacist) {
    showAppSnackBarOn(this,
                      trEnBn(bn, QStringLiteral("Not sold: NCD Class A or B drugs need a Grade-A pharmacist on duty."),
                             QStringLiteral("বিক্রি হয়নি: এনসিডি শ্রেণি এ বা বি-এর ওষুধে দায়িত্বে গ্রেড-এ ফার্মাসিস্ট প্রয়োজন।")),
                      QStringLiteral("pos-ncd-not-sold"));
  }
  if (error.kind != SaleStoreErrorKind::notSaved) co_return;
  QCoro::Task<void> shown = showSaleNotSavedDialog(this);
  co_await std::move(shown);
}

// The receipt of the stored sale: the print dialog, or a word that the shop prints nothing.
QCoro::Task<void> PosPayBar::offerReceipt(std::shared_ptr<const StoredSale> sale, LastCompletedSale snapshot) {
  QPointer<PosPayBar> view(this);
  ProviderContainer *const c = &container_;
  const std::shared_ptr<SaleCheckoutController> checkout = c->read(saleCheckoutControllerProvider);
  QCoro::Task<std::optional<QString>> lookup = checkout->whatsAppNumber();
  const std::optional<QString> waNumber = co_await std::move(lookup);
  if (!view) co_return;
  const SalePrintPlan plan = checkout->printPlan();
  if (plan.mode == QLatin1String("none")) {
    showAppSnackBarOn(this, nothingPrintedText(snapshot.no, sale->languageCode == QLatin1String("bn")));
    co_return;
  }
  QCoro::Task<void> shown = showPosPrintDialog(*c, receiptRequest(this, snapshot, sale->slug, waNumber, plan));
  co_await std::move(shown);
}

QCoro::Task<void> PosPayBar::completeSale() {
  QPointer<PosPayBar> view(this);
  const CheckoutRun run(QPointer<QWidget>(view.data()), &checkingOut_);
  // After a wait only these locals are used until the bar is known to be there: the sale goes on without it.
  ProviderContainer *const c = &container_;
  const std::shared_ptr<SaleCheckoutController> checkout = c->read(saleCheckoutControllerProvider);
  const bool bn = isBengaliContext(this);

  const Cart cart = c->read(posCartProvider);
  if (cart.lines.isEmpty()) co_return;
  if (c->read(cartDiscountProvider).withdrawn) {
    showAppSnackBarOn(this, discountWithdrawnText(bn), QStringLiteral("pos-discount-withdrawn"));
  }
  const ComplianceReport startReport = c->read(complianceGuardProvider);
  const std::optional<BranchContext> branch = c->read(branchContextProvider);
  if (!isRealBranch(branch)) {
    showAppSnackBarOn(this, noBranchText(bn));
    co_return;
  }
  std::optional<QString> shiftId;
  if (!co_await passShiftGate(branch->branchId, &shiftId)) co_return;
  if (!co_await passPrescriptionGate(bn)) co_return;
  if (!co_await passControlledDrugGate()) co_return;
  if (!co_await passOverrides(cart, startReport)) co_return;
  if (co_await stopForHardBlocks()) co_return;
  if (!co_await passMrpRecheck()) co_return;

  // The sheet is held here while it is open: the one the container names may change meanwhile.
  const PosPaymentSheet paymentSheet = c->read(posPaymentSheetProvider);
  if (!paymentSheet) co_return;
  QCoro::Task<std::optional<PosPaymentResult>> sheet = paymentSheet(this, *c);
  const std::optional<PosPaymentResult> paid = co_await std::move(sheet);
  if (!view || !paid) co_return;

  SaleStoreResult stored = checkout->store(*paid, shiftId, bn ? QStringLiteral("bn") : QStringLiteral("en"));
  if (!view) co_return;
  if (stored.isErr()) {
    QCoro::Task<void> told = tellNotStored(stored.error(), bn);
    co_await std::move(told);
    co_return;
  }
  // The till was cleared when the sale was stored; the receipt is made from what the sale kept.
  const auto sale = std::make_shared<const StoredSale>(std::move(stored.value()));
  QCoro::Task<std::optional<LastCompletedSale>> settling = checkout->settle(sale, view.data());
  const std::optional<LastCompletedSale> snapshot = co_await std::move(settling);
  if (!view || !snapshot) co_return;
  QCoro::Task<void> receipt = offerReceipt(sale, *snapshot);
  co_await std::move(receipt);
}

}  // namespace tavro
