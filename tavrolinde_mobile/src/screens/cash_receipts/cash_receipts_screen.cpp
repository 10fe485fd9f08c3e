/*
 * Shows the receipts of one filter, made of a date range and a purpose, and redraws them as
 * provider state changes. A change of the range or purpose goes through followView, which replaces
 * the watch on the view provider; what that watch delivers goes to showView, which redraws the
 * totals, the list and the add button together. A reload, or a save in the sheet, raises the
 * counter in cashReceiptsRefreshProvider rather than editing the rows here. The body and the add
 * button have to exist before the watches start, because the drawing methods use their pointers. A
 * user without access gets a refusal panel and none of this. The coroutines that wait for the user
 * hold a QPointer to the screen and stop if it is gone when they resume.
 */
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipts_screen_p.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/pos/cash_receipt_vocab.h"
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipt_messages.h"
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipt_sheet.h"
#include "tavrolinde_mobile/src/widgets/license_doc_views.h"
#include "tavrolinde_mobile/src/widgets/expense_sheet.h"
#include "tavrolinde_mobile/src/widgets/expense_widgets.h"
#include "tavrolinde_mobile/src/widgets/ledger_page_parts.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/expenses.h"
#include "tavrolinde_mobile/src/state/expenses_export.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/painted_text_block.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace tavro {

namespace {

// One text on one line, as a plain label of that font and tone shows it.
PaintedTextBlock *paintedLine(const QString &text, const QFont &font, ColorToken tone, QWidget *parent) {
  auto *line = new PaintedTextBlock(parent);
  // Callers change this text later with setLineText(0, ...), so it has to stay the first line of
  // the block.
  line->addLine(text, font, tone, false);
  return line;
}

}  // namespace

// An absent role equals neither string, so having no signed-in user counts as no access. The
// comparison is exact: "Owner" would be refused.
bool canSeeCashReceipts(const std::optional<QString> &role) {
  return role == QStringLiteral("owner") || role == QStringLiteral("admin");
}

// The order matters: the access check comes before anything is asked about receipts, then the
// range is set, the body and the add button are built, and the watches that draw into them come
// last.
CashReceiptsScreen::CashReceiptsScreen(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("cash-receipts-screen"));
  // This field holds the language the page was last drawn in; the locale watch at the end compares
  // against it.
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Cash receipts"), QStringLiteral("নগদ জমা")), QString(), {}, nullptr, this);
  outer->addWidget(header);

  // The role is read, not watched, so the choice between the page and the refusal panel is made
  // once for the life of this widget.
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!canSeeCashReceipts(user ? std::optional<QString>(user->role) : std::nullopt)) {
    const auto denied = [](QWidget *parent, bool inBengali) {
      return ledgerNoAccessPanel(QStringLiteral("cash-receipts-no-access"),
                                 trEnBn(inBengali, QStringLiteral("You do not have access to cash receipts"),
                                        QStringLiteral("নগদ জমা দেখার অনুমতি আপনার নেই")),
                                 inBengali, parent);
    };
    auto *panel = denied(this, bn);
    outer->addWidget(panel, 1);
    // The panel gets its words when it is built, so a language switch builds another and puts it
    // in the same place. The lambda is mutable because its captured pointer has to move on to the
    // new panel for the next switch.
    watchLocale(this, [this, header, outer, denied, panel = QPointer<QWidget>(panel)]() mutable {
      const bool now = isBengaliContext(this);
      header->titleLabel()->setText(trEnBn(now, QStringLiteral("Cash receipts"), QStringLiteral("নগদ জমা")));
      QWidget *next = denied(this, now);
      if (panel) {
        // replaceWidget returns the old layout item, which then belongs to the caller and is
        // deleted here. The old panel itself is still a child of the screen and goes separately
        // through deleteLater.
        delete outer->replaceWidget(panel, next);
        panel->deleteLater();
      }
      panel = next;
    });
    // A refused page ends here, with no body, button or receipt watches. total_ stays null, and
    // keyPressEvent relies on that to leave F5 alone.
    return;
  }

  // Both bounds must be set before buildContent, which shows them through updateDates, and before
  // filter() is first used to pick a provider.
  const auto [from, to] = currentDhakaMonthRange(container_.read(clockProvider)->nowMicros());
  from_ = from;
  to_ = to;
  outer->addWidget(buildContent(), 1);

  // showView uses fab_ without a null check, so the button is made before any watch is set up.
  fab_ = addLedgerAddButton(outer, QStringLiteral("cash-receipt-add-fab"),
                            trEnBn(bn, QStringLiteral("Add receipt"), QStringLiteral("জমা যোগ করুন")), this);
  connect(fab_, &QPushButton::clicked, this, [this] { fireAndForget(openSheet(std::nullopt), QStringLiteral("cash-receipts-add")); });

  // A failed or missing set of purposes counts as empty, which leaves the All chip alone in the
  // row and gives the sheet no purposes from here.
  watch(this, container_, cashReceiptPurposesProvider, [this](const AsyncValue<CashReceiptPurposes> &value) {
    purposes_ = value.hasValue() && !value.hasError() ? value.value() : CashReceiptPurposes{};
    rebuildChips();
    // Rows show purpose names, custom ones included, so a page already received for this filter is
    // drawn again with the new names. Without such a page there are no rows to relabel.
    if (lastPage_ && lastPage_->first == filter()) showView(container_.read(cashReceiptsViewProvider(filter())));
  });
  followView();
  // A language switched while the page is open: its texts, dates, chips and rows turn to it on the range and
  // purpose chosen, from the page it holds, nothing asked of the server again.
  watchLocale(this, [this, header] {
    // A notice that leaves the language as it was ends here, so the list is not rebuilt for
    // nothing.
    if (isBengaliContext(this) == bengali_) return;
    // Set before the calls below, since updateDates, rebuildChips and showView take the language
    // from this field.
    bengali_ = isBengaliContext(this);
    const bool now = bengali_;
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Cash receipts"), QStringLiteral("নগদ জমা")));
    totalCaption_->setLineText(0, trEnBn(now, QStringLiteral("Total received in range"), QStringLiteral("এই সময়ে মোট জমা")));
    fromCaption_->setLineText(0, trEnBn(now, QStringLiteral("From"), QStringLiteral("শুরু")));
    toCaption_->setLineText(0, trEnBn(now, QStringLiteral("To"), QStringLiteral("শেষ")));
    fab_->setText(trEnBn(now, QStringLiteral("Add receipt"), QStringLiteral("জমা যোগ করুন")));
    updateDates();
    rebuildChips();
    showView(container_.read(cashReceiptsViewProvider(filter())));
  });
}

// Describes the page to buildLedgerBody through a setup of callbacks. total_, methods_ and the two
// captions are assigned inside those callbacks, so nothing may use them before the callbacks have
// run.
QWidget *CashReceiptsScreen::buildContent() {
  const bool bn = bengali_;
  LedgerBodySetup setup;
  setup.keyPrefix = QStringLiteral("cash-receipts-");
  setup.bengali = bn;
  setup.card = [this, bn](QWidget *holder) {
    auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, holder);
    card->setObjectName(QStringLiteral("cash-receipts-total-card"));
    auto *cardText = new QVBoxLayout(card);
    cardText->setContentsMargins(16, 14, 16, 14);
    cardText->setSpacing(4);
    // The page's own texts are painted blocks, as its rows are: a label shaped its text again for each size a
    // layout asked of it.
    totalCaption_ = paintedLine(trEnBn(bn, QStringLiteral("Total received in range"), QStringLiteral("এই সময়ে মোট জমা")),
                                kitFont(kitTextTheme().labelMedium), ColorToken::fgMuted, card);
    cardText->addWidget(totalCaption_);
    // Zero stands here until showTotals writes an amount.
    total_ = paintedLine(expenseMoneyText(0, bn), kitFont(kitTextTheme().headlineSmall, QFont::DemiBold), ColorToken::fg, card);
    total_->setObjectName(QStringLiteral("cash-receipts-total"));
    cardText->addWidget(total_);
    methods_ = new QWidget(card);
    methods_->setObjectName(QStringLiteral("cash-receipts-methods"));
    methodsLayout_ = new FlowLayout(16, 4, methods_);
    cardText->addWidget(methods_);
    return card;
  };
  // The caption of each end is kept in its own field, because a language switch rewrites it in
  // place instead of building the body again.
  setup.dayCaption = [this](bool from, const QString &text, QWidget *holder) {
    PaintedTextBlock *caption = paintedLine(text, kitFont(kitTextTheme().labelMedium, 600), ColorToken::fgMuted, holder);
    (from ? fromCaption_ : toCaption_) = caption;
    return caption;
  };
  setup.pickDay = [this](bool from) { fireAndForget(pickDate(from), QStringLiteral("cash-receipts-date")); };
  body_ = buildLedgerBody(setup, this);
  // Has to follow the assignment of body_, through which the dates are shown.
  updateDates();
  // The panel paints all that the view shows: with the view and the panel filling their backgrounds too, the
  // content was opaque, and the frame that shows the page painted it twice.
  body_.area->viewport()->setAutoFillBackground(false);
  body_.holder->setAutoFillBackground(false);
  rows_ = new LazyRowFiller(body_.area);
  return body_.area;
}

void CashReceiptsScreen::updateDates() { showLedgerRange(body_, from_, to_, bengali_); }

// Draws the chip row afresh from purposes_ and purpose_: All, then the built-in purposes, then the
// custom ones. The filter itself is not touched, so a chosen purpose that is absent from purposes_
// stays in force with no chip marked.
void CashReceiptsScreen::rebuildChips() {
  if (!body_.chipsLayout) return;
  clearExpenseLayout(body_.chipsLayout);
  const QPointer<CashReceiptsScreen> self(this);
  const auto add = [&](const QString &label, const std::optional<QString> &value) {
    // The All chip has no value and goes under the key "all". Two empty optionals are equal, so it
    // is the marked one exactly when no purpose is chosen.
    addLedgerChip(body_, QStringLiteral("cash-receipts-"), value.value_or(QStringLiteral("all")), label, purpose_ == value, [self, value] {
      if (self) self->setPurposeFilter(value);
    });
  };
  add(trEnBn(bengali_, QStringLiteral("All"), QStringLiteral("সব")), std::nullopt);
  for (const QString &id : purposes_.builtin) add(builtinCashReceiptPurposeLabel(id, bengali_), id);
  for (const CashReceiptPurposes::Custom &custom : purposes_.custom) add(custom.name, custom.id);
}

// Choosing the current purpose again changes nothing, and the watch stays. Otherwise purpose_ is
// set first, because both calls below read it.
void CashReceiptsScreen::setPurposeFilter(const std::optional<QString> &purpose) {
  if (purpose == purpose_) return;
  purpose_ = purpose;
  rebuildChips();
  followView();
}

void CashReceiptsScreen::followView() {
  // The old watch goes first, so that a range nobody follows any more is dropped.
  delete viewWatch_;
  // The provider is picked by what filter() returns at this moment. A later change of from_, to_
  // or purpose_ has no effect on the list until followView is called again.
  viewWatch_ = watch(this, container_, cashReceiptsViewProvider(filter()),
                     [this](const AsyncValue<CashReceiptsPage> &value) { showView(value); });
}

// The grand total is taken from the page and not summed from the methods. The entries follow the
// fixed order of the keys below; a method outside those keys gets no entry of its own.
void CashReceiptsScreen::showTotals(const CashReceiptsPage &page) {
  const bool bn = bengali_;
  total_->setLineText(0, expenseMoneyText(page.totalMinor, bn));
  clearExpenseLayout(methodsLayout_);
  for (const char *key : {"cash", "bkash", "nagad", "card", "bank"}) {
    const QString method = QString::fromLatin1(key);
    // A method missing from the map reads as 0 and is skipped like a real zero. With cash at 50000
    // and card at 0, the row holds one entry, for cash.
    const qint64 amount = page.byMethod.value(method, 0);
    if (amount <= 0) continue;
    // Painted, as the rows' texts are: a label each measured its words several times over as the card was laid out.
    auto *entry = new PaintedTextBlock(methods_);
    entry->addLine(cashReceiptMethodLabel(method, bn) + u' ' + expenseMoneyText(amount, bn), kitFont(kitTextTheme().bodyMedium),
                   ColorToken::fgMuted, false);
    entry->setObjectName(QStringLiteral("cash-receipts-method-") + method);
    methodsLayout_->addWidget(entry);
  }
  // With no entries the row is hidden, so it takes no height in the card.
  methods_->setVisible(methodsLayout_->count() > 0);
}

// Draws the totals and then one of four bodies: the failure block, the spinner, the empty panel or
// the rows. Besides the watch, the purposes and locale watches call it with the value read at that
// moment, so it must give a full redraw at any time.
void CashReceiptsScreen::showView(const AsyncValue<CashReceiptsPage> &value) {
  const bool bn = bengali_;
  const CashReceiptsFilter current = filter();
  // The page is stored with the filter it answers, so that amounts from one range are not shown
  // under another.
  if (value.hasValue() && !value.hasError()) lastPage_ = std::make_pair(current, value.value());
  // A reload or a failure of the same filter keeps its last totals; another filter starts from nothing.
  const bool same = lastPage_ && lastPage_->first == current;
  showTotals(same ? lastPage_->second : CashReceiptsPage{});

  clearExpenseLayout(body_.listLayout);
  // The filler is emptied along with the list, so it cannot go on adding rows of the earlier page.
  // The early returns below leave it empty.
  rows_->reset(0, {});
  // An earlier draw may have hidden the button for the empty panel, so it is shown again before
  // the cases are told apart.
  fab_->show();
  // An error is not shown while a reload is running: the code then goes on to the spinner, or to
  // the list if a value is still held.
  if (value.hasError() && !value.isLoading()) {
    const QPointer<CashReceiptsScreen> self(this);
    body_.listLayout->addWidget(loadFailedBlock(QStringLiteral("cash-receipts-error"), bn,
                                           {trEnBn(bn, QStringLiteral("Could not load cash receipts"), QStringLiteral("নগদ জমা লোড করা যায়নি")),
                                            ledgerFailureText(value.error()),
                                            [self] {
                                              // Retrying takes the same path as F5.
                                              if (self) fireAndForget(self->refresh(), QStringLiteral("cash-receipts-refresh"));
                                            }},
                                           body_.list));
    return;
  }
  if (!value.hasValue()) {
    body_.listLayout->addWidget(loadingSpinnerBlock(QStringLiteral("cash-receipts-loading"), body_.list), 0, Qt::AlignHCenter);
    return;
  }
  const CashReceiptsPage &page = value.value();
  if (page.items.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("cash-coin");
    setup.title = trEnBn(bn, QStringLiteral("No receipts in this range"), QStringLiteral("এই সময়ে কোনো জমা নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Record your first receipt or widen the date range."),
                           QStringLiteral("প্রথম জমা লিখুন অথবা তারিখের সীমা বাড়ান।"));
    setup.actionLabel = trEnBn(bn, QStringLiteral("Add receipt"), QStringLiteral("জমা যোগ করুন"));
    const QPointer<CashReceiptsScreen> self(this);
    setup.action = [self] {
      if (self) fireAndForget(self->openSheet(std::nullopt), QStringLiteral("cash-receipts-add"));
    };
    body_.listLayout->addWidget(nothingYetBlock(QStringLiteral("cash-receipts-empty"), std::move(setup), body_.list));
    // Only while loaded and empty: the panel's own button stands in for it.
    fab_->setVisible(value.isLoading());
    return;
  }
  // The note is added before any row, so the rows have to be inserted in front of it.
  if (page.hasMore) {
    auto *more = new PaintedTextBlock(body_.list);
    more->addLine(trEnBn(bn, QStringLiteral("The totals cover every matching receipt; narrow the range to see the rest."),
                         QStringLiteral("মোট হিসাবে সব মিলে যাওয়া জমা আছে; বাকিগুলো দেখতে সময়ের সীমা ছোট করুন।")),
                  kitFont(kitTextTheme().bodySmall), ColorToken::fgMuted, true);
    more->setLinesAlignment(Qt::AlignHCenter);
    more->setObjectName(QStringLiteral("cash-receipts-has-more"));
    body_.listLayout->addWidget(more);
  }
  // The rows that fill the view now, the rest as it scrolls; they go above the note on the totals.
  rows_->reset(int(page.items.size()), [this, items = page.items, trailing = body_.listLayout->count()](int i) {
    // items is the lambda's own copy of the list, because rows may be made on a later scroll,
    // after the value passed to showView is gone.
    QWidget *row = rowFor(items.at(i), body_.list);
    // trailing was counted before the first row: 1 with the note, 0 without. With the note and
    // three rows the layout counts 4, so the next row goes in at 4 - 1 = 3, after the third row
    // and just above the note.
    body_.listLayout->insertWidget(body_.listLayout->count() - trailing, row);
    return row;
  });
}

QWidget *CashReceiptsScreen::rowFor(const CashReceipt &receipt, QWidget *parent) {
  const bool bn = bengali_;
  auto *tile = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  tile->setObjectName(QStringLiteral("cash-receipt-tile-") + receipt.id);
  auto *row = new QHBoxLayout(tile);
  row->setContentsMargins(14, 10, 8, 10);
  row->setSpacing(8);
  // The title, the day-and-method line and the amount painted by one widget: a tile of three labels measured
  // each text several times over while a screenful of rows was made.
  QStringList parts{expenseDayLabel(utcDayOf(receipt.receivedAt.toSecsSinceEpoch()), bn), cashReceiptMethodLabel(receipt.method, bn)};
  // An absent or empty text is left out, so no separator stands beside a blank. Day, method and a
  // reference give three parts with two separators.
  if (receipt.reference && !receipt.reference->isEmpty()) parts.append(*receipt.reference);
  if (receipt.description && !receipt.description->isEmpty()) parts.append(*receipt.description);
  auto *texts = new PaintedTextBlock(tile);
  texts->setObjectName(QStringLiteral("cash-receipt-texts-") + receipt.id);
  // The custom name is looked up as the row is made, which is why new purposes call for a redraw.
  texts->addLine(cashReceiptPurposeLabel(receipt.purpose, bn, purposes_.custom), kitFont(kitTextTheme().titleSmall, QFont::DemiBold), ColorToken::fg, false);
  texts->addLine(parts.join(QStringLiteral(" · ")), kitFont(kitTextTheme().bodySmall), ColorToken::fgMuted);
  texts->setLineSpacing(2);
  texts->setTrailing(expenseMoneyText(receipt.amountMinor, bn), kitFont(kitTextTheme().titleSmall, QFont::DemiBold), ColorToken::fg, Qt::AlignVCenter, 8);
  row->addWidget(texts, 1);
  // The two handlers below capture the receipt by value, since the reference passed in need not
  // outlive this call, and check this pointer before they open anything.
  const QPointer<CashReceiptsScreen> self(this);
  addEditDeleteButtons(
      row, QStringLiteral("cash-receipt-"), receipt.id, bn, tile,
      [self, receipt] {
        if (self) fireAndForget(self->openSheet(receipt), QStringLiteral("cash-receipts-edit"));
      },
      [self, receipt] {
        if (self) fireAndForget(self->confirmDelete(receipt), QStringLiteral("cash-receipts-delete"));
      });
  return tile;
}

// Raises the refresh counter, then waits for the view of the current filter. It draws nothing
// itself; the watch set by followView passes the outcome to showView.
QCoro::Task<void> CashReceiptsScreen::refresh() {
  // The container and the filter are taken before the wait, and no member is used after it, so the
  // coroutine needs no check that the screen still exists.
  ProviderContainer &container = container_;
  const CashReceiptsFilter current = filter();
  container.set(cashReceiptsRefreshProvider, container.read(cashReceiptsRefreshProvider) + 1);
  try {
    co_await readFuture(container, cashReceiptsViewProvider(current));
  } catch (...) {
    // The error view shows it.
  }
}

QCoro::Task<void> CashReceiptsScreen::pickDate(bool from) {
  const QPointer<CashReceiptsScreen> self(this);
  const std::optional<qint64> bound = co_await pickRangeBound(this, from, from_, to_);
  // Without a bound the range and the watch stay as they are.
  if (!self || !bound) co_return;
  (from ? from_ : to_) = *bound;
  // The new bound must already be stored here: updateDates shows it, and followView builds the
  // filter from it.
  updateDates();
  followView();
}

// With no receipt the sheet records a new one; with a receipt it corrects that one.
QCoro::Task<void> CashReceiptsScreen::openSheet(std::optional<CashReceipt> editing) {
  const QPointer<CashReceiptsScreen> self(this);
  ProviderContainer &container = container_;
  // The purposes are copied, so a change of purposes_ while the sheet is open does not reach it.
  CashReceiptSheetInputs inputs{std::move(editing), purposes_.builtin, purposes_.custom};
  const std::optional<bool> saved = co_await openCashReceiptSheet(this, container, std::move(inputs));
  // Cancel gives false and a sheet closed without an answer gives none; both end here, and the
  // counter is raised for true alone.
  if (!self || saved != true) co_return;
  container.set(cashReceiptsRefreshProvider, container.read(cashReceiptsRefreshProvider) + 1);
}

// Asks for the manager PIN, sends the removal under an intent key and reports the outcome in a
// notice. The receipt is taken by value because it is needed after the waits, when a caller's
// object could be gone.
QCoro::Task<void> CashReceiptsScreen::confirmDelete(CashReceipt receipt) {
  const QPointer<CashReceiptsScreen> self(this);
  ProviderContainer &container = container_;
  const bool bn = bengali_;
  // Read before the dialog opens; the same user id then goes into the PIN hash and is sent as the
  // acting user.
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  if (!user) co_return;
  ManagerPinOptions options;
  options.hint = trEnBn(bn, QStringLiteral("This removes it from the list and the total. Enter your manager PIN to confirm."),
                        QStringLiteral("এটি তালিকা ও মোট থেকে সরে যাবে। নিশ্চিত করতে আপনার ম্যানেজার পিন দিন।"));
  options.actionLabel = trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন"));
  options.destructive = true;
  options.pinFieldKey = QStringLiteral("cash-receipt-delete-pin");
  options.submitKey = QStringLiteral("cash-receipt-delete-confirm");
  const QString title = trEnBn(bn, QStringLiteral("Delete this receipt?"), QStringLiteral("এই জমা মুছবেন?"));
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(this, &container, title, std::move(options));
  // Without a PIN nothing is sent and no intent key is made.
  if (!self || !pin) co_return;
  const std::shared_ptr<CashReceiptsActionsController> actions = container.read(cashReceiptsActionsControllerProvider);
  // A key left from an attempt with no known outcome is used again, so the repeat goes out as the
  // same removal. A fresh key is stored before sending, so that it is already kept if the answer
  // gets lost.
  auto kept = deleteIntents_.find(receipt.id);
  if (kept == deleteIntents_.end()) kept = deleteIntents_.insert(receipt.id, IntentKey::fresh());
  // Copied out of the hash before the wait, because a change to deleteIntents_ in the meantime
  // could invalidate the iterator.
  const IntentKey intent = *kept;
  // The PIN is passed on as a hash made with the user's id, not as typed. An empty result means
  // the receipt was removed.
  const std::optional<CashReceiptsError> failure =
      co_await actions->remove(receipt.id, pinAttestationHash(user->id, pin->pin), user->id, intent);
  if (!self) co_return;
  // Removed or refused is an answer: a later removal is a new intent. A lost answer keeps the key.
  if (!failure || (failure->kind() != CashReceiptsErrorKind::network && failure->kind() != CashReceiptsErrorKind::server)) {
    deleteIntents_.remove(receipt.id);
  }
  if (!failure) {
    showLicenseNotice(this, trEnBn(bn, QStringLiteral("Receipt deleted"), QStringLiteral("জমা মুছে ফেলা হয়েছে")));
    co_return;
  }
  showLicenseNotice(this, cashReceiptErrorMessage(*failure, AppLocalizations::of(this), bn), true);
}

// F5 reloads the full page. Where access was refused total_ is null, and the key goes to the base
// class like any other.
void CashReceiptsScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5 && total_) {
    fireAndForget(refresh(), QStringLiteral("cash-receipts-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
