/*
 * Builds the stock receipt form and drives it from one shared draft, draft_. Pickers, the line
 * sheet and the loaders write into the draft; rebuildLines() then redraws the lines, and refresh()
 * checks the draft again and passes the result to the error labels, charges, totals, pickers and
 * save button. The constructor builds the widgets first and leaves start() to the event loop,
 * which seeds the draft from the arguments, an order or a stored receipt. submit() sends the
 * figures of the last check, so a change to the draft has to be followed by refresh(). Coroutines
 * that touch the form after a wait test a QPointer first.
 */
#include "tavrolinde_mobile/src/screens/purchasing/grn_new_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_line_sheet.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/purchasing_drafts.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/branch_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/grn_bill_charge_fields.h"
#include "tavrolinde_mobile/src/widgets/grn_line_charge_fields.h"
#include "tavrolinde_mobile/src/widgets/po_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace tavro {

GrnNewScreen::GrnNewScreen(ProviderContainer &container, Router *router, GrnNewArguments arguments, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), arguments_(std::move(arguments)) {
  setObjectName(QStringLiteral("grn-new-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  hasExpiry_ = container_.read(hasExpiryProvider);
  // Set before the first refresh(), so that an edit opens on the spinner page instead of an empty
  // form. isEdit() can be asked here because arguments_ was filled in the initializer list.
  loadingEdit_ = isEdit();
  const QPointer<GrnNewScreen> self(this);

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // With nothing to go back to, back_ stays null; the page header then receives a null pointer,
  // and tellTexts() tests for it.
  if (router_ && router_->canPop()) {
    back_ = new QToolButton(this);
    back_->setObjectName(QStringLiteral("grn-new-back"));
    back_->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
    back_->setAutoRaise(true);
    connect(back_, &QToolButton::clicked, this, [self] {
      if (self) self->leave(false);
    });
  }
  pageHeader_ = new BusinessPageHeader(QString(), QString(), {}, back_, this);
  outer->addWidget(pageHeader_);
  body_ = new QStackedWidget(this);
  // The order of the pages matters: the spinner goes in first as index 0 and the scrolling form
  // later as index 1, and refresh() switches between them by those numbers.
  body_->addWidget(pickSheetSpinner(QStringLiteral("grn-new-loading"), body_));
  auto *scroll = new QScrollArea(body_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *form = new QWidget(scroll);
  form->setMaximumWidth(760);
  auto *column = new QVBoxLayout(form);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(12);
  buildFields(form, column);
  buildLinesSection(form, column, scroll);
  buildTotals(form, column);
  column->addStretch(1);

  // The panel fills the viewport while the form inside stops at 760. In a viewport 1000 wide, 240
  // is left over and the layout puts about 120 on each side.
  auto *centred = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *centring = new QHBoxLayout(centred);
  centring->setContentsMargins(0, 0, 0, 0);
  centring->addWidget(form, 1);
  scroll->setWidget(centred);
  body_->addWidget(scroll);
  outer->addWidget(body_, 1);
  buildSaveBar(outer);

  // The form's own words, now and again in a language switched while it is open: every field keeps what was
  // typed or picked, the lines and the attachments stay (the charges and the attachments follow on their own).
  const auto tellAll = [this] {
    tellTexts();
    rebuildLines();
    refresh();
  };
  // Needs the widgets of all the build steps above, since tellTexts() and refresh() dereference
  // them without a null test, apart from back_.
  tellAll();
  watchPaperLanguage(this, bengali_, tellAll);
  // Runs start() from the event loop, after construction has finished, because it can begin loads,
  // change the draft and show messages on this widget.
  QTimer::singleShot(0, this, [self] {
    if (self) self->start();
  });
}

// Sets captions, placeholders, the title, the tooltip and button texts, but no input's content,
// which is why it can run again on a language change without losing what was typed.
void GrnNewScreen::tellTexts() {
  const bool now = bengali_;
  pageHeader_->titleLabel()->setText(isEdit() ? trEnBn(now, QStringLiteral("Edit stock receipt"), QStringLiteral("স্টক রসিদ সম্পাদনা"))
                                              : trEnBn(now, QStringLiteral("New stock receipt"), QStringLiteral("নতুন স্টক গ্রহণ")));
  if (back_) back_->setToolTip(trEnBn(now, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
  prefillHint_->setText(trEnBn(now, QStringLiteral("Lines prefilled from this PO — remaining qty, cost, and poLineId included."),
                               QStringLiteral("লাইন এই ক্রয় অর্ডার থেকে পূরণ হয়েছে — বাকি পরিমাণ, দর এবং poLineId সহ।")));
  notes_->setPlaceholderText(trEnBn(now, QStringLiteral("Internal notes"), QStringLiteral("অভ্যন্তরীণ নোট")));
  shipping_->setPlaceholderText(trEnBn(now, QStringLiteral("e.g. 200"), QStringLiteral("যেমন ২০০")));
  invoiceNo_->setPlaceholderText(trEnBn(now, QStringLiteral("Challan / invoice number"), QStringLiteral("চালান/ইনভয়েস নম্বর")));
  // The table holds plain UTF-8 literals, so both texts go through QString::fromUtf8() before one
  // is chosen; totalCaptions_ below works the same way.
  for (const auto &[box, en, bengali] : {std::tuple{notesBox_, "Notes (optional)", "নোট (ঐচ্ছিক)"},
                                         std::tuple{shippingBox_, "Shipping cost (optional)", "শিপিং খরচ (ঐচ্ছিক)"},
                                         std::tuple{invoiceBox_, "Supplier invoice no (optional)", "সরবরাহকারীর চালান নম্বর (ঐচ্ছিক)"}}) {
    setPaperCaption(box, trEnBn(now, QString::fromUtf8(en), QString::fromUtf8(bengali)));
  }
  addLine_->setText(trEnBn(now, QStringLiteral("Add line"), QStringLiteral("লাইন যোগ করুন")));
  totalsEmpty_->setText(trEnBn(now, QStringLiteral("Add lines to see the total"), QStringLiteral("মোট দেখতে লাইন যোগ করুন")));
  for (const auto &[label, en, bengali] : totalCaptions_) label->setText(trEnBn(now, QString::fromUtf8(en), QString::fromUtf8(bengali)));
}

// Chooses the starting content. An edit loads its stored receipt and ignores the other arguments.
// Otherwise a given supplier is set first, then a given order is loaded; the current branch is
// used only when there is no order and the draft has no branch yet.
void GrnNewScreen::start() {
  if (isEdit()) {
    fireAndForget(loadEditModel(*arguments_.editGrnId), QStringLiteral("grn-new-load-edit"));
    return;
  }
  if (arguments_.supplierId && !arguments_.supplierId->isEmpty()) {
    const QString name = arguments_.supplierName.value_or(QString()).trimmed();
    // A missing or blank name falls back to the id, so a supplier "s1" named "  " shows as "s1"
    // and the picker does not look empty.
    setSupplier(*arguments_.supplierId, name.isEmpty() ? *arguments_.supplierId : name);
  }
  if (arguments_.poId && !arguments_.poId->isEmpty()) {
    fireAndForget(loadPo(*arguments_.poId), QStringLiteral("grn-new-load-po"));
  } else if (draft_.branchId.isEmpty()) {
    const std::optional<BranchContext> context = container_.read(branchContextProvider);
    if (isRealBranch(context)) {
      // The name is tried in three steps: the branch name, then the business name, then the id. A
      // blank branch name in a business called "Shop" therefore gives "Shop".
      QString name = context->branchName.value_or(QString()).trimmed();
      if (name.isEmpty()) name = context->businessName.trimmed();
      setBranch(context->branchId, name.isEmpty() ? context->branchId : name);  // never a chosen branch that reads as none
    }
  }
}

void GrnNewScreen::showMessage(const QString &text) { showAppSnackBarOn(this, text); }

// Navigation waits for the next turn of the event loop, so the click handler or coroutine that
// asked for it can finish before the screen may be destroyed. The timer is bound to the router and
// the lambda captures no screen pointer, so it still works if the screen goes first. The flag
// counts only when nothing can be popped: a created receipt then goes to the purchasing page, and
// otherwise the route stays.
void GrnNewScreen::leave(bool created) {
  QPointer<Router> router = router_;
  QTimer::singleShot(0, router, [router, created] {
    if (!router) return;
    if (router->canPop()) {
      router->pop();
    } else if (created) {
      router->go(QStringLiteral("/home/purchasing"));
    }
  });
}

void GrnNewScreen::setSupplier(const QString &id, const QString &name) {
  draft_.supplierId = id;
  draft_.supplierName = name;
  refresh();
}

void GrnNewScreen::setBranch(const QString &id, const QString &name) {
  draft_.branchId = id;
  draft_.branchName = name;
  refresh();
}

void GrnNewScreen::addLine(const GoodsReceiptLineInput &line) {
  draft_.lines.append(line);
  rebuildLines();
  refresh();
}

// Overwrites by position alone and ignores an index outside the list. Once a wait has passed, the
// position may belong to another line; openLineSheet() therefore uses draft_.replaceLine(), which
// is also given the old line.
void GrnNewScreen::replaceLine(int index, const GoodsReceiptLineInput &line) {
  if (index < 0 || index >= draft_.lines.size()) return;
  draft_.lines[index] = line;
  rebuildLines();
  refresh();
}

void GrnNewScreen::removeLine(int index) {
  // The order of the tests matters: during a submit the draft's removeLine() is not even called.
  // When it returns false, nothing is redrawn.
  if (submitting_ || !draft_.removeLine(index)) return;
  rebuildLines();
  refresh();
}

// Drops only the order's id and number. The lines, supplier and branch stay as they are, so the
// line list needs no rebuild.
void GrnNewScreen::clearPo() {
  draft_.poId.reset();
  draft_.poNo.reset();
  refresh();
}

// Takes the id by value because a coroutine's reference parameter could dangle after the wait. A
// failed lookup and a blank name both give none, so a missing name does not stop the load that
// asked for it.
QCoro::Task<std::optional<QString>> GrnNewScreen::branchNameOf(QString branchId) {
  try {
    const BranchDetailSnapshot detail = co_await container_.future(branchDetailProvider(branchId));
    const QString name = detail.branch.name.trimmed();
    co_return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
  } catch (...) {
    co_return std::nullopt;  // the id stands in for the name
  }
}

QCoro::Task<void> GrnNewScreen::loadPo(QString poId) {
  const bool bn = bengali_;
  QPointer<GrnNewScreen> self(this);
  // While this is set, the order picker is disabled, shows its loading text, and pickPo() refuses
  // to start a second load.
  loadingPo_ = true;
  refresh();
  const std::optional<PurchasingResult<PurchaseOrderDetailDto>> read = co_await readPurchaseOrderToReceive(container_, poId);
  if (!self) co_return;
  // Two failures are told apart: no result at all is reported as offline, while a result holding
  // an error shows that error's own text. Either way the flag is cleared first, so the picker can
  // be used again, and the draft is left untouched.
  if (!read || read->isErr()) {
    loadingPo_ = false;
    refresh();
    showMessage(read ? humanErrorText(ErrorValue(read->error()), bn)
                     : trEnBn(bn, QStringLiteral("Offline — could not load the purchase order"),
                              QStringLiteral("অফলাইন — ক্রয় অর্ডার লোড করা যায়নি")));
    co_return;
  }
  // Refers into read, which lives in the coroutine frame, so it stays valid across the wait for
  // the branch name below.
  const PurchaseOrderDetailDto &order = read->value();
  // This only informs: a fully received order is still taken into the draft below.
  if (!poHasRemainingLines(order)) {
    showMessage(trEnBn(bn, QStringLiteral("Every line on this purchase order is already fully received."),
                       QStringLiteral("এই ক্রয় অর্ডারের সব লাইন ইতিমধ্যে গৃহীত হয়েছে।")));
  }
  std::optional<QString> branchName;
  if (!order.summary.branchId.isEmpty()) {
    branchName = co_await branchNameOf(order.summary.branchId);
    if (!self) co_return;
  }
  // Cleared only after the branch name has arrived, so no other order can be picked between the
  // two waits. takeOrder() must come before rebuildLines(), which draws from the draft.
  loadingPo_ = false;
  draft_.takeOrder(order, poId, branchName, container_.read(hasExpiryProvider));
  rebuildLines();
  refresh();
}

QCoro::Task<void> GrnNewScreen::loadEditModel(QString grnId) {
  const bool bn = bengali_;
  QPointer<GrnNewScreen> self(this);
  const std::optional<PurchasingResult<GrnEditModel>> read = co_await readGoodsReceiptDraft(container_, grnId);
  if (!self) co_return;
  // On failure the spinner page still has to go, since refresh() keeps showing it as long as
  // loadingEdit_ is set.
  if (!read || read->isErr()) {
    loadingEdit_ = false;
    refresh();
    showMessage(read ? humanErrorText(ErrorValue(read->error()), bn)
                     : trEnBn(bn, QStringLiteral("Offline — could not load the draft receipt"),
                              QStringLiteral("অফলাইন — খসড়া রসিদ লোড করা যায়নি")));
    co_return;
  }
  const GrnEditModel model = read->value();
  std::optional<QString> branchName;
  if (!model.branchId.isEmpty()) {
    branchName = co_await branchNameOf(model.branchId);
    if (!self) co_return;
  }
  loadingEdit_ = false;
  // Has to run before the fields are filled: notes and invoice number are read back from the
  // draft, and filling a field writes its text into the draft again.
  draft_.takeEditModel(model, branchName);
  // The typed fields show the draft's texts (and, as typed texts, write them back into it).
  notes_->setPlainText(draft_.notes);
  invoiceNo_->setText(draft_.invoiceNo);
  // Zero becomes an empty text, so the field shows its placeholder instead of a typed 0; 1 paisa
  // or more is formatted as taka.
  const auto amountText = [](qint64 minor) { return minor > 0 ? takaTextOfPaisa(minor) : QString(); };
  shipping_->setText(amountText(model.shippingCostMinor));
  charges_->vatInput()->setText(amountText(model.vatMinor));
  charges_->discountInput()->setText(amountText(model.discountMinor));
  rebuildLines();
  refresh();
}

QCoro::Task<void> GrnNewScreen::pickSupplier() {
  // The supplier of a stored receipt cannot be changed here; refreshPickers() also leaves out the
  // tap handler in that mode. The branch has no such limit.
  if (submitting_ || isEdit()) co_return;
  QPointer<GrnNewScreen> self(this);
  const std::optional<SupplierPick> pick = co_await pickPaperSupplier(container_, this);
  // The sheet can outlive this screen, so self is tested before the pick is used; an empty pick
  // means that nothing was chosen and the draft stays as it was.
  if (!self || !pick) co_return;
  setSupplier(pick->id, pick->name);
}

QCoro::Task<void> GrnNewScreen::pickBranch() {
  if (submitting_) co_return;
  QPointer<GrnNewScreen> self(this);
  const std::optional<BranchPick> pick = co_await pickPaperBranch(container_, this);
  if (!self || !pick) co_return;
  setBranch(pick->id, pick->name);
}

QCoro::Task<void> GrnNewScreen::pickPo() {
  if (submitting_ || isEdit() || loadingPo_) co_return;
  QPointer<GrnNewScreen> self(this);
  std::optional<PurchaseOrderSummaryDto> order;
  try {
    order = co_await showPoPickSheet(this, container_);
  } catch (const std::exception &) {
    co_return;
  }
  // loadingPo_ is tested again because another load may have begun while the sheet was open. Two
  // loads at once would both write into the same draft.
  if (!self || !order || loadingPo_) co_return;
  co_await loadPo(order->id);
}

// Adds a new line when called without an index, or completes the line at that index. An exception
// from the sheet is treated like a dismissal.
QCoro::Task<void> GrnNewScreen::openLineSheet(std::optional<int> completing) {
  QPointer<GrnNewScreen> self(this);
  const bool nonVirarozi = container_.read(isNonViraroziProvider);
  const bool hasExpiry = container_.read(hasExpiryProvider);
  std::optional<GoodsReceiptLineInput> seed;
  if (completing) {
    if (*completing < 0 || *completing >= draft_.lines.size()) co_return;
    // A copy, not a reference, because the list can change during the wait. It prefills the sheet
    // and later serves as the expected old line: if index 0 holds a different line by then, the
    // replacement is refused and the entry is dropped.
    seed = draft_.lines[*completing];
  }
  std::optional<GoodsReceiptLineInput> line;
  try {
    line = co_await showGrnLineSheet(this, container_, nonVirarozi, hasExpiry, seed);
  } catch (const std::exception &) {
    co_return;
  }
  if (!self || !line) co_return;
  if (completing) {
    // The list may have changed under the sheet (an order loaded): only the same line is replaced.
    if (draft_.replaceLine(*completing, *seed, *line)) {
      rebuildLines();
      refresh();
    }
    co_return;
  }
  addLine(*line);
}

QCoro::Task<void> GrnNewScreen::submit() {
  // Checked here as well as on the button, so a second call during a running save ends without
  // sending anything twice.
  if (!isValid() || submitting_) co_return;
  const bool bn = bengali_;
  QPointer<GrnNewScreen> self(this);
  // Built before any wait, so what is sent matches the draft and the figures at this moment, and
  // later changes to the form do not reach it.
  const GoodsReceiptFormInput form = goodsReceiptFormOf(draft_, check_.figures);
  // Creating has no co_await between setting and clearing submitting_, so self needs no test on
  // this path. The receipt is only queued at this point, as the message says; an error leaves the
  // form open with its content.
  if (!isEdit()) {
    submitting_ = true;
    refresh();
    const PurchasingActionResult created = container_.read(grnActionsControllerProvider)->createGoodsReceipt(form);
    submitting_ = false;
    refresh();
    if (created.isErr()) {
      showMessage(humanErrorText(ErrorValue(created.error()), bn));
      co_return;
    }
    showMessage(trEnBn(bn, QStringLiteral("Stock receipt created (queued)"), QStringLiteral("স্টক গ্রহণ তৈরি হয়েছে (সারিবদ্ধ)")));
    leave(true);
    co_return;
  }
  // Serves both the check before the save and a save that returns no result. It captures this, so
  // after a wait it may be called only once self has been tested.
  const auto offline = [this, bn] {
    showMessage(trEnBn(bn, QStringLiteral("Offline — editing a draft needs a connection"),
                       QStringLiteral("অফলাইন — খসড়া সম্পাদনার জন্য সংযোগ প্রয়োজন")));
  };
  if (!canEditPurchasingDrafts(container_)) {
    offline();
    co_return;
  }
  submitting_ = true;
  refresh();
  const std::optional<PurchasingResult<std::monostate>> saved =
      co_await saveGoodsReceiptDraft(container_, *arguments_.editGrnId, goodsReceiptEditBody(form));
  // Must precede every use of a member below, since the screen may have been closed while the save
  // was running.
  if (!self) co_return;
  submitting_ = false;
  refresh();
  if (!saved || saved->isErr()) {
    if (saved) showMessage(humanErrorText(ErrorValue(saved->error()), bn)); else offline();
    co_return;
  }
  showMessage(trEnBn(bn, QStringLiteral("Stock receipt updated"), QStringLiteral("স্টক রসিদ হালনাগাদ হয়েছে")));
  leave(false);
}

// Brings the widgets in line with the state; call it after each change to the draft or to a
// loading or submitting flag. The check has to come before the labels, charges and totals, because
// they show its results.
void GrnNewScreen::refresh() {
  body_->setCurrentIndex(loadingEdit_ ? 0 : 1);
  check_ = checkGoodsReceiptDraft(draft_, hasExpiry_, bengali_);
  shippingErrorLabel_->setText(check_.shippingError.value_or(QString()));
  shippingErrorLabel_->setVisible(check_.shippingError.has_value());
  billErrorLabel_->setText(check_.billError.value_or(QString()));
  billErrorLabel_->setVisible(check_.billError.has_value());
  refreshPickers();

  // The charge fields receive the goods total and the VAT and discount summed from the lines, so
  // they can set the bill's own charges against them. They are locked during a submit.
  GrnBillChargeInputs charges;
  charges.goodsTotalMinor = check_.figures.goodsMinor;
  charges.vatFromLinesMinor = check_.figures.lineVatTotalMinor;
  charges.discountFromLinesMinor = check_.figures.lineDiscountTotalMinor;
  charges.discountExceedsTotal = check_.figures.discountExceedsTotal;
  charges.enabled = !submitting_;
  charges_->setInputs(charges);
  refreshTotals();

  const bool bn = bengali_;
  save_->setEnabled(isValid() && !submitting_ && !loadingEdit_);
  // The text is emptied during a submit to make room for the spinner.
  save_->setText(submitting_ ? QString()
                             : isEdit() ? trEnBn(bn, QStringLiteral("Save changes"), QStringLiteral("পরিবর্তন সংরক্ষণ"))
                                        : trEnBn(bn, QStringLiteral("Save draft"), QStringLiteral("খসড়া সংরক্ষণ করুন")));
  // The result is used without a null test, so the save button must keep a ButtonSpinner as its
  // child.
  save_->findChild<ButtonSpinner *>()->setVisible(submitting_);
}

// Fills fresh props for each of the three pickers on every refresh, so a handler or icon that no
// longer applies disappears simply by not being set.
void GrnNewScreen::refreshPickers() {
  const bool bn = bengali_;
  const QPointer<GrnNewScreen> self(this);
  PickFieldProps supplier;
  supplier.label = trEnBn(bn, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী"));
  supplier.value = draft_.supplierName.value_or(QString());
  supplier.placeholder = trEnBn(bn, QStringLiteral("Tap to pick"), QStringLiteral("বাছাই করুন"));
  if (!isEdit()) {
    supplier.icon = QStringLiteral("chevron-down");
    supplier.onTap = [self] {
      if (self) fireAndForget(self->pickSupplier(), QStringLiteral("grn-new-supplier"));
    };
    if (draft_.supplierId && !submitting_) {
      supplier.clearKey = QStringLiteral("grn-new-supplier-clear");
      supplier.clearTooltip = trEnBn(bn, QStringLiteral("Clear"), QStringLiteral("মুছুন"));
      supplier.onClear = [self] {
        // Tested again at the time of the click, because the props date from the last refresh and
        // the state may have moved on. The id and the name are reset together, so the picker shows
        // no name without a supplier behind it.
        if (!self || self->submitting_) return;
        self->draft_.supplierId.reset();
        self->draft_.supplierName.reset();
        self->refresh();
      };
    }
  }
  supplier_->setProps(supplier);
  supplier_->setEnabled(!submitting_);

  PickFieldProps branch;
  branch.label = trEnBn(bn, QStringLiteral("Branch"), QStringLiteral("শাখা"));
  branch.value = draft_.branchName;
  branch.placeholder = trEnBn(bn, QStringLiteral("Tap to pick a branch"), QStringLiteral("শাখা বাছাই করুন"));
  branch.icon = QStringLiteral("chevron-down");
  branch.onTap = [self] {
    if (self) fireAndForget(self->pickBranch(), QStringLiteral("grn-new-branch"));
  };
  branch_->setProps(branch);
  branch_->setEnabled(!submitting_);

  PickFieldProps po;
  po.label = trEnBn(bn, QStringLiteral("Purchase order (optional)"), QStringLiteral("ক্রয় অর্ডার (ঐচ্ছিক)"));
  // An edit shows no order number and gets no tap handler, since an order can be chosen only for a
  // new receipt.
  po.value = isEdit() ? QString() : draft_.poNo.value_or(QString());
  po.placeholder = loadingPo_ ? trEnBn(bn, QStringLiteral("Loading…"), QStringLiteral("লোড হচ্ছে…"))
                              : trEnBn(bn, QStringLiteral("Tap to pick — leave blank for a standalone receipt"),
                                       QStringLiteral("বাছাই করুন — স্বতন্ত্র রসিদের জন্য খালি রাখুন"));
  if (!isEdit()) {
    po.icon = QStringLiteral("chevron-down");
    po.onTap = [self] {
      if (self) fireAndForget(self->pickPo(), QStringLiteral("grn-new-po"));
    };
    // Clearing is offered only when there is a visible number to clear: with poId set but poNo
    // blank, the field shows its placeholder and no clear action.
    if (draft_.poId && draft_.poNo && !draft_.poNo->trimmed().isEmpty()) {
      po.onClear = [self] {
        if (self && !self->submitting_) self->clearPo();
      };
    }
  }
  po_->setProps(po);
  po_->setEnabled(!submitting_ && !loadingPo_ && !isEdit());
  // Depends on the order's id alone, not on its number or on the lines still present, so it
  // disappears as soon as clearPo() resets the id.
  prefillHint_->setVisible(draft_.poId.has_value());
}

}  // namespace tavro
