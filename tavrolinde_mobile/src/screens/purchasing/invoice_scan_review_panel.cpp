/*
 * Builds the review step and keeps its widgets in line with the shared state. build makes the
 * widget tree, refresh writes the whole state into it, and refreshTotals redraws only what follows
 * from the figures. Row edits go through changeRow, which updates the default amount, the one card
 * and the totals in that order. VAT, discount and amount are held in the meta card's fields and
 * read from there whenever totals are needed, so build must run before anything that computes
 * them. remake swaps the tree for a new one and carries those texts across.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_panel_p.h"

#include "tavrolinde_mobile/src/pos/invoice_scan_math.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_line_card_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_meta_card_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_pack_apply.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_variance_fields.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

InvoiceScanReviewPanel::InvoiceScanReviewPanel(InvoiceScanReviewContext context, Actions actions)
    : context_(context), state_(context.state), actions_(std::move(actions)), cards_(context, cardActions()) {}

// Called while the panel is still being constructed, so it only stores lambdas that capture this
// and reads no member itself.
InvoiceScanReviewCards::Actions InvoiceScanReviewPanel::cardActions() {
  InvoiceScanReviewCards::Actions cards;
  cards.changeRow = [this](const QString &key, const std::function<void(InvoiceScanReviewRow &)> &change) { changeRow(key, change); };
  cards.removed = [this] {
    // The default amount follows the remaining lines before the redraw is asked for.
    syncAmountDefault();
    actions_.refresh();
  };
  // Choosing a date waits for a sheet, so the coroutine is started and the card's callback returns
  // at once.
  cards.pickExpiry = [this](const QString &key) { fireAndForget(pickExpiry(key), QStringLiteral("invoice-scan-expiry")); };
  cards.pickProduct = [this](const QString &key) { actions_.pickProduct(key); };
  cards.chooseCandidate = [this](const QString &key, const InvoiceMatchCandidateDto &candidate) { actions_.chooseCandidate(key, candidate); };
  cards.adopt = [this](const QString &key) { actions_.adopt(key); };
  return cards;
}

void InvoiceScanReviewPanel::syncCards() { cards_.sync(); }

void InvoiceScanReviewPanel::clearRows() {
  state_.rows.clear();
  syncCards();
}

// The order matters: clearing VAT or discount fires billChanged, which may write the default
// amount again. Clearing the amount last leaves it empty.
void InvoiceScanReviewPanel::clearBill() {
  meta_->vat()->clear();
  meta_->discount()->clear();
  meta_->amount()->clear();
}

InvoiceScanTotals InvoiceScanReviewPanel::totals() const {
  // Nothing is cached. Each call reads the rows and the three texts as they stand, so a field has
  // to be updated before the totals that depend on it.
  return invoiceScanTotals(state_.rows, meta_->vat()->text(), meta_->discount()->text(), meta_->amount()->text());
}

InvoiceScanGate InvoiceScanReviewPanel::gate() const {
  InvoiceScanGateInputs inputs;
  inputs.busy = state_.busy;
  inputs.supplierId = state_.supplierId;
  inputs.branchId = state_.branchId;
  for (const Branch &branch : activeInvoiceScanBranches(state_.branches)) inputs.activeBranchIds.append(branch.id);
  // The gate gets a pointer to the live rows, valid here because the inputs do not outlive this
  // call.
  inputs.rows = &state_.rows;
  inputs.pharmacy = state_.pharmacy;
  inputs.totals = totals();
  inputs.varianceAck = state_.varianceAck;
  return invoiceScanGate(inputs);
}

// Does nothing when the key is unknown, so a caller returning from a wait may name a line removed
// meanwhile. The change receives a reference into state_.rows and must not add or remove rows
// itself.
void InvoiceScanReviewPanel::changeRow(const QString &key, const std::function<void(InvoiceScanReviewRow &)> &change) {
  const int index = state_.rowIndex(key);
  if (index < 0) return;
  change(state_.rows[index]);
  // Comes before refreshTotals, because the amount field it may rewrite is one of the inputs of
  // totals().
  syncAmountDefault();
  cards_.update(key);
  refreshTotals();
  actions_.rowsEdited();
}

void InvoiceScanReviewPanel::syncAmountDefault() {
  // Once someone has typed an amount, the default no longer overwrites it. meta_ is null until
  // build has run.
  if (state_.amountTyped || !meta_) return;
  const qint64 total = totals().linesTotalMinor;
  // A total of zero leaves the field empty instead of showing a nought. The text is written only
  // when it differs, which spares the field a needless change and a moved cursor.
  const QString text = total == 0 ? QString() : minorToLineAmountInput(total);
  if (meta_->amount()->text() != text) meta_->amount()->setText(text);
}

QCoro::Task<void> InvoiceScanReviewPanel::pickExpiry(QString rowKey) {
  const QPointer<QWidget> self(context_.screen);
  const int index = state_.rowIndex(rowKey);
  if (index < 0) co_return;
  // The sheet starts from the row's present expiry. Afterwards changeRow finds the row again by
  // key, since the index may have shifted during the wait.
  const std::optional<QDate> picked = co_await showExpiryPickerSheet(context_.screen, context_.container, state_.rows[index].grid.expiry);
  if (!self || !picked) co_return;
  changeRow(rowKey, [&](InvoiceScanReviewRow &row) {
    row.grid.expiry = *picked;
    // A date chosen by hand counts as verified, so the unverified mark goes with the same edit.
    row.expiryPicked = true;
    row.grid.expiryUnverified = false;
  });
  // changeRow updates only the review's own card; in the carton phase the step on show has to be
  // rebuilt to carry the new date.
  if (state_.phase == InvoiceScanPhase::cartons) actions_.rebuildStep();
}

void InvoiceScanReviewPanel::remake(QVBoxLayout *body) {
  // These texts are taken from the fields and not from state_, so they are copied out before build
  // replaces meta_ with an empty card.
  const QString invoiceNo = meta_->invoiceNo()->text();
  const QString vat = meta_->vat()->text();
  const QString discount = meta_->discount()->text();
  const QString amount = meta_->amount()->text();
  QWidget *oldReview = review_;
  QWidget *oldBar = bar_.view();
  // The cards, the notices and the error banner go with the old review.
  cards_.forget();
  reviewError_ = nullptr;
  build();
  // replaceWidget hands back the layout item of the old widget, and the caller owns it. Deleting
  // the item leaves the old review itself alive for the loop below.
  delete body->replaceWidget(oldReview, review_);
  // The old review is only scheduled for deletion in the first pass, so the old bar can still be
  // asked for its parent in the second. A bar inside the old review is destroyed with it.
  for (QWidget *old : {oldReview, oldBar}) {
    // The bar may stand in the carton step rather than in the old review.
    if (old == oldBar && oldBar->parentWidget() == oldReview) continue;
    old->hide();
    old->deleteLater();
  }
  meta_->invoiceNo()->setText(invoiceNo);
  meta_->vat()->setText(vat);
  meta_->discount()->setText(discount);
  // Put back last, because setting VAT and discount fires billChanged, which may just have written
  // the default amount.
  meta_->amount()->setText(amount);
  // cards_ was emptied above, so this makes every card anew in the new column.
  syncCards();
}

// Makes the tree for the language now in state_; texts fixed here change language only through
// another build. Counts, visibility and enabled states are left to refresh. Connections made here
// use the screen as context and end with it, and the callbacks also test self before touching the
// panel.
void InvoiceScanReviewPanel::build() {
  const bool bn = state_.bengali;
  const QPointer<QWidget> self(context_.screen);
  review_ = new QWidget(context_.screen);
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
      bn, [self, this] { if (self && !state_.busy) actions_.pickSupplier(); },
      [self, this] {
        if (!self || state_.busy) return;
        // Id and name are dropped together, so no name is shown for a supplier that is no longer
        // chosen.
        state_.supplierId.reset();
        state_.supplierName.reset();
        actions_.refresh();
      },
      content);
  reviewColumn_->addWidget(reviewSupplier_);
  branchPicker_ = new InvoiceScanBranchPicker(bn, [self, this](const QString &id) {
    if (!self) return;
    // The branch is an input of the gate, so the bar has to be redrawn when it changes.
    state_.branchId = id;
    refreshTotals();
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
  QObject::connect(addLine_, &QPushButton::clicked, context_.screen, [self, this] {
    if (!self || state_.busy) return;
    // The card is made first, then the default amount is updated, and the full redraw comes last,
    // because the line count and the empty-list panel depend on the new row too.
    state_.rows.append(state_.newRow());
    syncCards();
    syncAmountDefault();
    actions_.refresh();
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
  QObject::connect(resolveAll_, &QPushButton::clicked, context_.screen, [self, this] {
    if (self) actions_.startWalk();
  });
  reviewColumn_->addWidget(resolveAll_);
  reviewColumn_->addWidget(cards_.build(content));
  auto *noRows = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, content);
  // Kept in a member so that refresh can show it only while there are no rows.
  noRows_ = noRows;
  noRows->setObjectName(QStringLiteral("invoice-scan-no-rows"));
  auto *noRowsColumn = new QVBoxLayout(noRows);
  noRowsColumn->setContentsMargins(14, 14, 14, 14);
  noRowsColumn->addWidget(entryText(trEnBn(bn, QStringLiteral("Add at least one line before saving."), QStringLiteral("সংরক্ষণের আগে অন্তত একটি লাইন যোগ করুন।")),
                                    kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("invoice-scan-no-rows-text"), noRows));
  reviewColumn_->addWidget(noRows);
  meta_ = new InvoiceScanMetaCard(bn, {[self, this](bool value) {
                                          if (!self) return;
                                          if (value) {
                                            // What is stored is the pair of figures that was
                                            // acknowledged, not a plain yes, so the
                                            // acknowledgement holds only for that difference.
                                            const ScanVariance variance = totals().variance;
                                            state_.varianceAck = std::pair{variance.computedMinor, variance.printedMinor};
                                          } else {
                                            state_.varianceAck.reset();
                                          }
                                          refreshTotals();
                                        },
                                        [self, this](const QString &) {
                                          if (!self) return;
                                          // From here on syncAmountDefault leaves the field alone.
                                          state_.amountTyped = true;
                                          refreshTotals();
                                        }},
                                  content);
  // textChanged also fires when code sets the text, so clearBill and remake pass through here as
  // well. The default amount is updated before the totals that read it.
  const auto billChanged = [self, this] {
    if (!self) return;
    syncAmountDefault();
    refreshTotals();
  };
  QObject::connect(meta_->vat(), &QLineEdit::textChanged, context_.screen, billChanged);
  QObject::connect(meta_->discount(), &QLineEdit::textChanged, context_.screen, billChanged);
  reviewColumn_->addWidget(meta_);
  gotoCartons_ = new QPushButton(themedIcon(QStringLiteral("box-seam"), ColorToken::accent, content), QString(), content);
  gotoCartons_->setObjectName(QStringLiteral("invoice-scan-goto-cartons"));
  gotoCartons_->setProperty("variant", QStringLiteral("outlined"));
  setEntryButtonHeight(gotoCartons_, 48);
  QObject::connect(gotoCartons_, &QPushButton::clicked, context_.screen, [self, this] {
    if (self) actions_.gotoCartons();
  });
  reviewColumn_->addWidget(gotoCartons_);
  reviewColumn_->addStretch(1);
  auto *centred = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  // The content is at most 760 wide and this layout centres it: in a panel 1000 wide, 120 is left
  // on each side, filled by the panel's own background.
  auto *centring = new QHBoxLayout(centred);
  centring->setContentsMargins(0, 0, 0, 0);
  centring->addWidget(content, 1);
  scroll->setWidget(centred);
  reviewOuter->addWidget(scroll, 1);

  // Added to the outer column and not to the scrolled content, so the bar stays in sight while the
  // lines scroll.
  reviewOuter->addWidget(bar_.build(context_.screen, bn, [self, this] {
    if (self) actions_.confirm();
  }));
  // Built hidden; showing the step is left to the caller.
  review_->hide();
}

// Leaves the cards and notices alone, since it runs on each edit of a row or of the bill.
void InvoiceScanReviewPanel::refreshTotals() {
  const bool bn = state_.bengali;
  const InvoiceScanTotals sums = totals();
  InvoiceScanMetaInputs inputs;
  inputs.enabled = !state_.busy;
  inputs.lineVatMinor = sums.lineVatTotalMinor;
  inputs.lineDiscountMinor = sums.lineDiscountTotalMinor;
  inputs.goodsTotalMinor = sums.goodsMinor;
  inputs.discountExceedsTotal = sums.discountExceedsTotal;
  inputs.variance = sums.variance;
  // Acknowledged only while both figures are still the stored ones. Ticked at computed 10000 and
  // printed 10500, it lapses when an edit makes the computed figure 10200, and it counts again if
  // the figure returns to 10000.
  inputs.varianceAcknowledged = state_.varianceAck && *state_.varianceAck == std::pair{sums.variance.computedMinor, sums.variance.printedMinor};
  inputs.printedTotalMinor = state_.netPayableMinor;
  meta_->setInputs(inputs);
  int pending = 0;
  int incomplete = 0;
  bool anyMatched = false;
  for (const InvoiceScanReviewRow &row : state_.rows) {
    if (scanRowPackUnresolved(row)) ++pending;
    if (cartonRowIncomplete(row.grid, state_.hasExpiry, state_.pharmacy)) ++incomplete;
    anyMatched = anyMatched || row.grid.isMatched();
  }
  bar_.update(bn, state_.busy, pending, sums.goodsMinor, gate() == InvoiceScanGate::open);
  gotoCartons_->setText(incomplete == 0 ? trEnBn(bn, QStringLiteral("Check the cartons"), QStringLiteral("কার্টন মিলিয়ে দেখুন"))
                                        : bn ? localizedInt(incomplete, true) + QStringLiteral("টি লাইনে ব্যাচ ও মেয়াদ দরকার")
                                             : QString::number(incomplete) + QStringLiteral(" lines need a batch and expiry"));
  // The count above affects only the label. One matched line is enough to enable the button, even
  // while other lines still lack a batch or expiry.
  gotoCartons_->setEnabled(anyMatched);
}

// Can be called repeatedly: old notices and the old banner are removed before new ones are made.
// It updates existing cards but makes none, so syncCards must already have run for rows that were
// added.
void InvoiceScanReviewPanel::refresh() {
  const bool bn = state_.bengali;
  // Notices and the error banner are few and small: made again on every redraw.
  QLayout *noticeColumn = notices_->layout();
  // takeAt gives up ownership of the item, so it is deleted here. Its widget goes through
  // deleteLater, because a redraw can start from a signal that is still being handled.
  while (QLayoutItem *item = noticeColumn->takeAt(0)) {
    if (QWidget *widget = item->widget()) widget->deleteLater();
    delete item;
  }
  // Inside this lambda bn is the Bengali text and hides the language flag of the same name.
  const auto notice = [&](const QString &key, const QString &icon, const QString &en, const QString &bn) {
    auto *box = new InvoiceScanNotice(icon, en, bn, notices_);
    box->setObjectName(key);
    noticeColumn->addWidget(box);
  };
  if (state_.extractFailed) {
    notice(QStringLiteral("invoice-scan-manual-banner"), QStringLiteral("pencil-square"),
           QStringLiteral("AI couldn’t read the invoice — add the lines manually below."),
           QStringLiteral("AI চালানটি পড়তে পারেনি — নিচে হাতে লাইন যোগ করুন।"));
  }
  if (state_.shortReadLines) {
    const qint64 n = *state_.shortReadLines;
    notice(QStringLiteral("invoice-scan-short-read"), QStringLiteral("exclamation-triangle"),
           QStringLiteral("Only the first %1 lines of this sheet were read — the reader stopped before the end of the table. Check "
                          "the paper: add the missing lines below, or confirm these and photograph the rest as another sheet.")
               .arg(localizedInt(n, false)),
           QStringLiteral("এই পাতার শুধু প্রথম %1টি লাইন পড়া হয়েছে — টেবিল শেষ হওয়ার আগেই পড়া থেমে গেছে। কাগজ দেখুন: বাকি লাইন নিচে "
                          "যোগ করুন, অথবা এগুলো নিশ্চিত করে বাকিটা আরেক পাতা হিসেবে ছবি তুলুন।")
               .arg(localizedInt(n, true)));
  }
  if (state_.pageNo && state_.pageCount) {
    const qint64 no = *state_.pageNo;
    const qint64 count = *state_.pageCount;
    // The Bengali sentence names the total first, so its arguments are given in the other order:
    // for sheet 2 of 5 the English text gets 2 and 5, the Bengali 5 and 2.
    notice(QStringLiteral("invoice-scan-page-partial"), QStringLiteral("layers"),
           QStringLiteral("This photo is sheet %1 of %2. Confirming it receives only this sheet — photograph the others separately.")
               .arg(localizedInt(no, false), localizedInt(count, false)),
           QStringLiteral("এই ছবিটি %1-এর %2 নম্বর পাতা। নিশ্চিত করলে শুধু এই পাতাটি গ্রহণ হবে — বাকিগুলোর ছবি আলাদা তুলুন।")
               .arg(localizedInt(count, true), localizedInt(no, true)));
  }
  // The old items have been taken out of the layout, so the count covers only the notices made in
  // this pass.
  notices_->setVisible(noticeColumn->count() > 0);
  reviewSupplier_->setSupplier(state_.supplierName, !state_.busy);
  branchPicker_->setInputs(state_.branches, state_.branchId, !state_.busy);
  linesHeader_->setText((bn ? QStringLiteral("লাইন (%1)") : QStringLiteral("Lines (%1)")).arg(localizedInt(state_.rows.size(), bn)));
  addLine_->setEnabled(!state_.busy);
  draftRestoredNote_->setVisible(state_.draftRestored);
  draftUnavailableNote_->setVisible(state_.draftSaveFailed);
  draftNotes_->setVisible(state_.draftRestored || state_.draftSaveFailed);
  // Shown from two unmatched lines: a single one is resolved from its own card.
  const int unresolved = resolvableCount(resolvableRowsOf(state_.rows));
  // resolvableCount gives 0 for a single unmatched line, so the value is either 0 or at least 2,
  // and testing for 1 is enough.
  resolveAll_->setVisible(unresolved >= 1);
  resolveAll_->setText(bn ? localizedInt(unresolved, true) + QStringLiteral("টি অমিল লাইন সমাধান করুন")
                          : QStringLiteral("Resolve ") + QString::number(unresolved) + QStringLiteral(" unmatched"));
  resolveAll_->setEnabled(!state_.busy && !state_.assisting);
  cards_.updateAll();
  noRows_->setVisible(state_.rows.isEmpty());
  if (reviewError_) {
    // Hidden at once, since deleteLater would leave it on show beside its successor until the
    // event loop runs.
    reviewError_->hide();
    reviewError_->deleteLater();
    reviewError_ = nullptr;
  }
  if (state_.error) {
    reviewError_ = invoiceScanErrorBanner(*state_.error, reviewColumn_->parentWidget());
    // Placed by the position of the cartons button, so the banner appears directly beneath it and
    // above the stretch, whatever else the column holds.
    reviewColumn_->insertWidget(reviewColumn_->indexOf(gotoCartons_) + 1, reviewError_);
  }
  // Comes last, so the bar and the gate reflect the same state that was just drawn.
  refreshTotals();
}

}  // namespace tavro
