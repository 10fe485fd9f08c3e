/*
 * Takes a refund for one sale, in full or by line, and hands it to the sale actions controller.
 * showSale receives the sale, reads what is already queued for it, and builds either the form or a
 * notice that nothing is left to refund; the full detail arrives later through a watch and ends in
 * detailChanged. Inputs change a few fields (mode_, entries_, picked_ and the text fields), and
 * refresh() then derives the notes, total, method chips and confirm button from them. submit()
 * queues the refund and deliver() tries to send it, then leaves the page or reports the refusal.
 * Amounts are integers in minor units.
 */
#include "tavrolinde_mobile/src/screens/sales/sale_refund_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"
#include "tavrolinde_mobile/src/screens/sales/refund_approver_field_p.h"
#include "tavrolinde_mobile/src/screens/sales/refund_line_display.h"
#include "tavrolinde_mobile/src/screens/sales/sale_action_page.h"
#include "tavrolinde_mobile/src/screens/sales/sales_history_widgets.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/realtime/realtime_pos_controller.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/refund_delivery.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace tavro {

namespace {

// The texts are UTF-8 bytes, so they must go through QString::fromUtf8 before they are shown.
struct RefundMethodLabel {
  RefundMethod method;
  const char *en;
  const char *bn;
};

// The order here is the order of the chips on the page. The onAccount entry is left out for a sale
// without a customer.
constexpr RefundMethodLabel kRefundMethods[] = {
    {RefundMethod::cash, "Cash", "নগদ"},
    {RefundMethod::bkash, "bKash", "bKash"},
    {RefundMethod::nagad, "Nagad", "Nagad"},
    {RefundMethod::card, "Card", "কার্ড"},
    {RefundMethod::bank, "Bank transfer", "ব্যাংক ট্রান্সফার"},
    {RefundMethod::onAccount, "Deduct from customer due", "খাতায় জমা"},
};

// Qt does not match style sheet rules again when a dynamic property changes, so the style is taken
// off and put back; without that the segment would keep its former look.
void setSegmentLook(QPushButton *segment, bool on) {
  segment->setProperty("variant", on ? QStringLiteral("filled") : QStringLiteral("outlined"));
  segment->setProperty("selected", on);
  segment->style()->unpolish(segment);
  segment->style()->polish(segment);
}

}  // namespace

SaleRefundScreen::SaleRefundScreen(ProviderContainer &container, Router *router, QString saleNo, std::optional<Sale> sale,
                                   QWidget *parent)
    : QWidget(parent),
      container_(container),
      router_(router),
      saleNo_(std::move(saleNo)) {
  setObjectName(QStringLiteral("sale-refund-screen"));
  body_ = saleActionPageFrame(this, router_, QStringLiteral("Refund sale ") + saleNo_, QStringLiteral("বিক্রয় ফেরত ") + saleNo_);
  // The page may be opened with just a sale number; the form is built in the callback, once there
  // is a sale to show. Until then sale_ is empty, and the methods that can run early check for it.
  showRouteSale(container_, this, body_, saleNo_, sale, [this](const Sale &found) { showSale(found); });
  watchLocale(this, [this] { retranslate(); });
}

// A language switched while the page is open: its texts turn to it with the mode, the method picked, the
// reason, the PIN and every line's quantity and amount as typed, nothing asked of the server again.
void SaleRefundScreen::retranslate() {
  if (!sale_) return;  // the lookup tells itself
  // With no form the widget pointers below must not be used. The notice for a refunded sale holds
  // no input, so it is simply built anew in the new language.
  if (!formBuilt_) {
    if (alreadyRefunded()) buildAlreadyRefunded();
    return;
  }
  const bool bn = isBengaliContext(this);
  fullSegment_->setText(trEnBn(bn, QStringLiteral("Full refund"), QStringLiteral("পূর্ণ ফেরত")));
  partialSegment_->setText(trEnBn(bn, QStringLiteral("Partial"), QStringLiteral("আংশিক")));
  totalCaption_->setText(trEnBn(bn, QStringLiteral("Refund total"), QStringLiteral("ফেরত মোট")));
  confirm_->setText(trEnBn(bn, QStringLiteral("Confirm refund"), QStringLiteral("ফেরত নিশ্চিত")));
  // Copied as text before rebuildLines, which removes the rows and empties rows_ and entries_.
  QList<std::tuple<QString, QString, QString>> typed;
  for (const LineRefundRow *row : std::as_const(rows_)) {
    typed.append({row->lineId(), row->quantityField()->text(), row->amountField()->text()});
  }
  rebuildLines();
  // Matched by line id, not by position, so a text can return only to the line it was typed for.
  for (const auto &[lineId, quantity, amount] : typed) {
    for (LineRefundRow *row : std::as_const(rows_)) {
      if (row->lineId() != lineId) continue;
      row->quantityField()->setText(quantity);
      row->amountField()->setText(amount);
    }
  }
  if (approver_) approver_->retranslate();
  refresh();
}

// Runs once the sale is known. The order matters: the queue is read before alreadyRefunded()
// because queued refunds count towards what is left, and the form is built before the watch
// because detailChanged ignores a detail while there is no form.
void SaleRefundScreen::showSale(const Sale &sale) {
  sale_ = sale;
  const Result<SaleActionsController::Queued, SaleActionError> queued =
      container_.read(saleActionsControllerProvider)->queuedFor(sale_->id);
  if (queued.isOk()) {
    queued_ = queued.value();
  } else {
    // Kept rather than shown here: blockedReason() turns it into the text above the confirm
    // button, and the refund stays blocked, since what is waiting in the queue is unknown.
    queuedError_ = queued.error();
  }
  if (alreadyRefunded()) {
    buildAlreadyRefunded();
    return;
  }
  buildForm();
  // A detail that failed earlier and is still held (by the sale's sheet behind this page, across a change of
  // user) is asked for again: the page tells the user to open the refund again, and that must try again.
  if (container_.read(saleDetailProvider(sale_->id)).hasError()) container_.invalidate(saleDetailProvider(sale_->id));
  watch(this, container_, saleDetailProvider(sale_->id), [this](const AsyncValue<SaleDetail> &value) {
    // A reload that still carries the former value does not count as loading, so the lines stay in
    // view instead of giving way to the progress bar. A failure without a value leaves both fields
    // unset, which blockedReason() reads as a sale that could not be loaded.
    detailLoading_ = value.isLoading() && !value.hasValue();
    detail_ = value.hasValue() ? std::optional<SaleDetail>(value.value()) : std::nullopt;
    detailChanged();
  });
}

// The money that can be paid back: the positive payments, capped at the sale's total. For a total
// of 1000 with payments of 700 it gives 700, the rest having been paid with points; payments of
// 1200 give 1000. It is nullopt until the detail has loaded, which callers must keep apart from 0.
std::optional<qint64> SaleRefundScreen::refundableMinor() const {
  if (!sale_ || !detail_) return std::nullopt;
  qint64 paid = 0;
  for (const SalePayment &payment : detail_->payments) paid += std::max<qint64>(0, payment.amountMinor);
  return std::min(paid, sale_->totalMinor);
}

qint64 SaleRefundScreen::refundedMinor() const {
  if (!sale_) return 0;
  // The three figures are different views of the same refunds, so the largest is taken and they
  // are not added up. If the list says 200 while the queue and the detail both say 300, the answer
  // is 300, not 800.
  qint64 refunded = std::max(sale_->refundedAmountMinor, queued_.sentRefundsMinor);
  if (detail_) refunded = std::max(refunded, detail_->sale.refundedAmountMinor);
  return std::max<qint64>(0, refunded);
}

// True while nothing has been refunded and nothing is waiting to be. A full refund is allowed only
// in this state.
bool SaleRefundScreen::untouched() const { return refundedMinor() == 0 && queued_.refundsMinor == 0; }

// What may still be refunded by line, after both the refunds made and those waiting in the queue.
// With 700 refundable, 200 refunded and 100 queued it is 400. Before the detail loads the sale's
// total stands in for the refundable sum, and a negative result becomes 0.
qint64 SaleRefundScreen::remainingMinor() const {
  if (!sale_) return 0;
  return std::max<qint64>(0, refundableMinor().value_or(sale_->totalMinor) - refundedMinor() - queued_.refundsMinor);
}

// Needs sale_ to be set. The untouched() test keeps out a sale paid wholly with points: it has 0
// remaining from the start, yet was not refunded, and blockedReason() explains it instead.
bool SaleRefundScreen::alreadyRefunded() const {
  if (sale_->status == SaleStatus::refunded || (detail_ && detail_->sale.status == SaleStatus::refunded)) return true;
  return !untouched() && remainingMinor() == 0;
}

// The detail can change the answer to what is left, so the choice between form and notice is made
// again before the lines are drawn.
void SaleRefundScreen::detailChanged() {
  if (!formBuilt_) return;
  if (alreadyRefunded()) {
    buildAlreadyRefunded();
    return;
  }
  // An earlier refund that only the detail knew of rules out the full mode. setMode rebuilds the
  // lines and refreshes by itself here, because the mode does change.
  if (!untouched() && mode_ == Mode::full) {
    setMode(Mode::partial);
    return;
  }
  rebuildLines();
  refresh();
}

// Replaces whatever the page shows. Clearing formBuilt_ makes refresh(), detailChanged() and
// retranslate() leave the form's widgets alone from here on, as they went with the layout.
void SaleRefundScreen::buildAlreadyRefunded() {
  clearSaleActionLayout(body_);
  formBuilt_ = false;
  form_ = nullptr;
  const bool bn = isBengaliContext(this);
  auto *box = new QWidget(this);
  box->setObjectName(QStringLiteral("refund-already-refunded"));
  auto *column = new QVBoxLayout(box);
  column->setSpacing(8);
  column->addStretch(1);
  auto *glyph = new QLabel(box);
  glyph->setPixmap(themedPixmap(QStringLiteral("arrow-counterclockwise"), ColorToken::fgMuted, 56, box));
  glyph->setAlignment(Qt::AlignCenter);
  column->addWidget(glyph);
  const QString number = sale_->saleNo;
  auto *headline = saleActionText(
      trEnBn(bn, QStringLiteral("Sale #") + number + QStringLiteral(" has already been fully refunded."),
             QStringLiteral("বিক্রয় #") + number + QStringLiteral(" ইতিমধ্যে সম্পূর্ণ ফেরত দেওয়া হয়েছে।")),
      kitTextTheme().titleMedium, ColorToken::fg, box, QFont::DemiBold);
  headline->setAlignment(Qt::AlignCenter);
  headline->setWordWrap(true);
  column->addWidget(headline);
  auto *line = saleActionText(trEnBn(bn, QStringLiteral("It can no longer be refunded."), QStringLiteral("এটি আর ফেরত দেওয়া যাবে না।")),
                              kitTextTheme().bodyMedium, ColorToken::fgMuted, box);
  line->setAlignment(Qt::AlignCenter);
  column->addWidget(line);
  column->addStretch(1);
  body_->addWidget(box, 1);
}

// Builds the frame of the form once per sale. The notes, the error line and the total start empty,
// and the lines and methods are empty containers: rebuildLines() and refresh() at the end fill
// them, and do so again on later changes.
void SaleRefundScreen::buildForm() {
  formBuilt_ = true;
  reason_ = new QLineEdit;
  pin_ = new QLineEdit;
  const bool bn = isBengaliContext(this);
  form_ = new QWidget(this);
  auto *column = new QVBoxLayout(form_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  column->addWidget(saleSummaryCard(*sale_, false, form_));

  auto *segments = new QHBoxLayout;
  segments->setSpacing(0);
  fullSegment_ = new QPushButton(trEnBn(bn, QStringLiteral("Full refund"), QStringLiteral("পূর্ণ ফেরত")), form_);
  fullSegment_->setObjectName(QStringLiteral("refund-mode-full"));
  partialSegment_ = new QPushButton(trEnBn(bn, QStringLiteral("Partial"), QStringLiteral("আংশিক")), form_);
  partialSegment_->setObjectName(QStringLiteral("refund-mode-partial"));
  for (QPushButton *segment : {fullSegment_, partialSegment_}) {
    segment->setCursor(Qt::PointingHandCursor);
    segment->setMinimumHeight(40);
    segments->addWidget(segment, 1);
  }
  connect(fullSegment_, &QPushButton::clicked, this, [this] { setMode(Mode::full); });
  connect(partialSegment_, &QPushButton::clicked, this, [this] { setMode(Mode::partial); });
  column->addLayout(segments);

  remainderNote_ = saleActionText(QString(), kitTextTheme().bodySmall, ColorToken::warning, form_);
  remainderNote_->setObjectName(QStringLiteral("refund-remainder-note"));
  remainderNote_->setWordWrap(true);
  column->addWidget(remainderNote_);
  pointsNote_ = saleActionText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, form_);
  pointsNote_->setObjectName(QStringLiteral("refund-points-note"));
  pointsNote_->setWordWrap(true);
  column->addWidget(pointsNote_);

  lines_ = new QWidget(form_);
  lines_->setObjectName(QStringLiteral("refund-lines"));
  // The container keeps this layout for as long as the form lives; rebuildLines() clears and
  // refills it, so it has to exist before the first call.
  auto *linesLayout = new QVBoxLayout(lines_);
  linesLayout->setContentsMargins(0, 0, 0, 0);
  linesLayout->setSpacing(8);
  column->addWidget(lines_);

  lineError_ = saleActionText(QString(), kitTextTheme().bodySmall, ColorToken::danger, form_);
  lineError_->setObjectName(QStringLiteral("refund-line-error"));
  column->addWidget(lineError_);
  totalRow_ = new QWidget(form_);
  auto *totalLayout = new QHBoxLayout(totalRow_);
  totalLayout->setContentsMargins(0, 0, 0, 0);
  totalCaption_ = saleActionText(trEnBn(bn, QStringLiteral("Refund total"), QStringLiteral("ফেরত মোট")), kitTextTheme().titleSmall,
                                 ColorToken::fg, totalRow_);
  totalLayout->addWidget(totalCaption_);
  totalLayout->addStretch(1);
  totalValue_ = saleActionText(QString(), kitTextTheme().titleSmall, ColorToken::fg, totalRow_, QFont::Bold);
  totalValue_->setObjectName(QStringLiteral("refund-total"));
  totalLayout->addWidget(totalValue_);
  column->addWidget(totalRow_);

  methods_ = new QWidget(form_);
  methods_->setObjectName(QStringLiteral("refund-method-picker"));
  auto *methodsLayout = new QVBoxLayout(methods_);
  methodsLayout->setContentsMargins(0, 0, 0, 0);
  methodsLayout->setSpacing(6);
  column->addWidget(methods_);

  column->addWidget(new ReasonPicker(reason_, [this](const QString &) { refresh(); }, !container_.read(isNonViraroziProvider), form_));
  // A cashier refunds with a manager standing by: the manager's name and own PIN approve it here.
  if (missingPermissionText(container_, QStringLiteral("sales.refund"), bn)) {
    const std::optional<AuthUser> user = container_.read(currentUserProvider);
    approver_ = new RefundApproverField(container_, user ? user->id : QString(), [this] { refresh(); }, form_);
    column->addWidget(approver_);
  }
  column->addWidget(new PinEntryField(pin_, [this](const QString &) { refresh(); }, form_));

  blocked_ = saleActionText(QString(), kitTextTheme().bodySmall, ColorToken::danger, form_);
  blocked_->setObjectName(QStringLiteral("refund-blocked-reason"));
  blocked_->setWordWrap(true);
  column->addWidget(blocked_);
  confirm_ = saleActionConfirmButton(trEnBn(bn, QStringLiteral("Confirm refund"), QStringLiteral("ফেরত নিশ্চিত")),
                                     "refund-confirm-button", ColorToken::accent, form_);
  connect(confirm_, &QPushButton::clicked, this, [this] { submit(); });
  column->addWidget(confirm_);
  column->addStretch(1);
  body_->addWidget(form_, 1);
  // Set directly rather than through setMode, because the two calls that follow do the rebuilding
  // and refreshing anyway.
  if (!untouched()) mode_ = Mode::partial;
  rebuildLines();
  refresh();
}

// Asking for a full refund does nothing once part of the sale is refunded or queued. Pressing the
// segment that is already chosen rebuilds no lines, so quantities and amounts typed in partial
// mode stay.
void SaleRefundScreen::setMode(Mode mode) {
  if (mode == Mode::full && !untouched()) return;
  const bool changed = mode_ != mode;
  mode_ = mode;
  if (mode == Mode::full) entries_.clear();
  if (changed) rebuildLines();
  refresh();
}

// Draws the line area for the present mode and detail: nothing in full mode, a bar while loading,
// a note for a sale without items, otherwise one row per item. Entries are dropped together with
// their rows, so the total cannot include an amount that is no longer on the page.
void SaleRefundScreen::rebuildLines() {
  clearSaleActionLayout(lines_->layout());
  entries_.clear();
  rows_.clear();
  if (mode_ != Mode::partial) return;
  const bool bn = isBengaliContext(this);
  if (detailLoading_) {
    auto *busy = new QProgressBar(lines_);
    busy->setObjectName(QStringLiteral("refund-lines-loading"));
    // A range from 0 to 0 makes Qt show a moving bar without a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumHeight(4);
    lines_->layout()->addWidget(busy);
    return;
  }
  if (!detail_) return;  // the blocked line says the sale could not be loaded
  const QList<SaleItem> items = detail_->items;
  if (items.isEmpty()) {
    auto *note = saleActionText(trEnBn(bn, QStringLiteral("No line items returned for this sale. Switch to Full refund to proceed."),
                                       QStringLiteral("এই বিক্রয়ের জন্য কোনো আইটেম পাওয়া যায়নি। অগ্রসর হতে পূর্ণ ফেরতে স্যুইচ করুন।")),
                                kitTextTheme().bodySmall, ColorToken::fgMuted, lines_);
    note->setObjectName(QStringLiteral("refund-no-lines"));
    note->setWordWrap(true);
    lines_->layout()->addWidget(note);
    return;
  }
  const bool motors = container_.read(isMotorsProvider);
  const bool identities = motors || container_.read(isGadgetProvider);
  // Used by index beside items in the loop below, so it must hold one display per item, in the
  // same order.
  const QList<RefundLineDisplay> displays = refundLineDisplays(items, bn, motors, identities);
  const QString locale = salesNumberLocale(this);
  for (int i = 0; i < items.size(); ++i) {
    const SaleItem &item = items.at(i);
    const RefundLineDisplay &display = displays.at(i);
    LineRefundRow::Setup setup;
    setup.lineId = item.id;
    setup.name = item.name;
    setup.soldQuantity = item.quantity;
    // "Sold: 2.005" said nothing of what: a weighed line names its unit, as the sale's own page does.
    if (saleItemIsMeasured(item)) setup.soldUnit = trimText(item.uom);
    setup.lineTotalMinor = item.lineTotalMinor;
    setup.numberLocale = locale;
    setup.identityText = display.identityText;
    if (display.showsOrdinal) setup.ordinalLabel = refundLineOrdinalLabel(display.ordinal, bn);
    setup.listMinor = display.listMinor;
    setup.discountMinor = display.discountMinor;
    // The item is captured by value, since the row goes on calling this after the local list is
    // gone.
    setup.money = [item](double quantity) { return netRefundLineMoneyMinor(item, quantity); };
    const QString lineId = item.id;
    // Keeps one entry per line id: the first change adds it and later ones overwrite it in place.
    // An entry of nullopt stays in the list and counts for nothing in the sum and the checks.
    setup.onChanged = [this, lineId](const std::optional<LineRefundEntry> &entry) {
      auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto &pair) { return pair.first == lineId; });
      if (found == entries_.end()) {
        entries_.append({lineId, entry});
      } else {
        found->second = entry;
      }
      refresh();
    };
    auto *row = new LineRefundRow(std::move(setup), lines_);
    rows_.append(row);
    lines_->layout()->addWidget(row);
  }
}

bool SaleRefundScreen::canRefundToAccount() const { return sale_ && sale_->customerId && !sale_->customerId->isEmpty(); }

bool SaleRefundScreen::saleHasOnAccountTender() const {
  if (!detail_) return false;
  return std::any_of(detail_->payments.cbegin(), detail_->payments.cend(), [](const SalePayment &payment) {
    return payment.provider == PaymentProvider::onAccount && payment.amountMinor > 0;
  });
}

// The method the refund will use. The user's pick wins, except that onAccount falls back to cash
// when the sale has no customer. Without a pick it is onAccount if the sale has a customer and
// part of it was paid on account, otherwise cash. The default is not stored in picked_, so it can
// still move from cash to onAccount when the detail arrives with such a payment.
RefundMethod SaleRefundScreen::effectiveMethod() const {
  if (picked_) return *picked_ == RefundMethod::onAccount && !canRefundToAccount() ? RefundMethod::cash : *picked_;
  return canRefundToAccount() && saleHasOnAccountTender() ? RefundMethod::onAccount : RefundMethod::cash;
}

// Run on each refresh, because the selected chip and the note under the chips both depend on
// effectiveMethod(), which a loaded detail or a press can change.
void SaleRefundScreen::rebuildMethods() {
  clearSaleActionLayout(methods_->layout());
  const bool bn = isBengaliContext(this);
  methods_->layout()->addWidget(saleActionCaption(trEnBn(bn, QStringLiteral("Refund method"), QStringLiteral("ফেরত পদ্ধতি")), methods_));
  auto *chips = new QWidget(methods_);
  auto *row = new QHBoxLayout(chips);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  const RefundMethod effective = effectiveMethod();
  for (const RefundMethodLabel &entry : kRefundMethods) {
    if (entry.method == RefundMethod::onAccount && !canRefundToAccount()) continue;
    auto *chip = new QPushButton(trEnBn(bn, QString::fromUtf8(entry.en), QString::fromUtf8(entry.bn)), chips);
    chip->setObjectName(QStringLiteral("refund-method-") + refundMethodWireText(entry.method));
    chip->setCursor(Qt::PointingHandCursor);
    // A page taller than its window takes missing height from whatever may shrink: a chip keeps its own
    // height (its style sheet gives it a real minimum) and the page scrolls instead.
    chip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const bool on = entry.method == effective;
    styleSaleChoiceChip(chip, on);
    const RefundMethod method = entry.method;
    connect(chip, &QPushButton::clicked, this, [this, method] {
      picked_ = method;
      refresh();
    });
    row->addWidget(chip);
  }
  row->addStretch(1);
  methods_->layout()->addWidget(chips);
  if (effective == RefundMethod::onAccount) {
    auto *note = saleActionText(trEnBn(bn, QStringLiteral("This refund comes off the customer's due instead of paying out cash."),
                                       QStringLiteral("নগদে না দিয়ে গ্রাহকের খাতা থেকে এই টাকা কেটে নেওয়া হবে।")),
                                kitTextTheme().bodySmall, ColorToken::fgMuted, methods_);
    note->setObjectName(QStringLiteral("refund-on-account-note"));
    note->setWordWrap(true);
    methods_->layout()->addWidget(note);
  }
}

// Lines with an error are left out: with entries of 250, 100 and a faulty one the total reads 350.
// That figure alone does not permit the refund, as canConfirm() also demands that no line has an
// error.
qint64 SaleRefundScreen::partialSumMinor() const {
  qint64 sum = 0;
  for (const auto &[id, entry] : entries_) {
    if (entry && !entry->error) sum += entry->amountMinor;
  }
  return sum;
}

bool SaleRefundScreen::hasAnyLine() const {
  return std::any_of(entries_.cbegin(), entries_.cend(),
                     [](const auto &pair) { return pair.second && !pair.second->error && pair.second->amountMinor > 0; });
}

// Errors come in the order in which the lines were first edited, not in the order shown, because
// entries_ grows as lines change.
std::optional<QString> SaleRefundScreen::firstLineError() const {
  for (const auto &[id, entry] : entries_) {
    if (entry && entry->error) return entry->error;
  }
  return std::nullopt;
}

// Why this sale cannot be refunded now, whatever is typed, or nullopt. The first match wins, so
// the order decides which text is seen. While the detail is loading there is no text, but
// canConfirm() still refuses: full mode finds 0 refundable and partial mode has no lines.
std::optional<QString> SaleRefundScreen::blockedReason() const {
  const bool bn = isBengaliContext(this);
  // Refused here, before any money is handed back, rather than at the push where the server turns it down:
  // a user who may not give refunds needs a manager to approve, and says so when none can be asked.
  if (approver_ && !approver_->hasApprovers()) {
    return trEnBn(bn, QStringLiteral("Refunds are given by a manager, and no manager can be asked on this device now. "
                                     "Connect to the internet and open the refund again."),
                  QStringLiteral("ফেরত দেন ম্যানেজার, কিন্তু এই ডিভাইসে এখন কোনো ম্যানেজারকে পাওয়া যাচ্ছে না। "
                                 "ইন্টারনেটে যুক্ত হয়ে আবার ফেরত খুলুন।"));
  }
  if (sale_->status == SaleStatus::voided || (detail_ && detail_->sale.status == SaleStatus::voided)) {
    return trEnBn(bn, QStringLiteral("This sale was voided — it cannot be refunded."),
                  QStringLiteral("এই বিক্রয় বাতিল হয়েছে — ফেরত দেওয়া যাবে না।"));
  }
  if (queuedError_) return saleActionErrorText(*queuedError_, bn);
  if (queued_.voidQueued) {
    return trEnBn(bn, QStringLiteral("This sale's void is waiting to sync — it cannot be refunded."),
                  QStringLiteral("এই বিক্রয়ের বাতিল সিঙ্কের অপেক্ষায় — ফেরত দেওয়া যাবে না।"));
  }
  if (!detailLoading_ && !detail_) {
    return trEnBn(bn, QStringLiteral("The sale's payments could not be loaded — check the connection and open the refund again."),
                  QStringLiteral("বিক্রয়ের পেমেন্ট লোড করা যায়নি — সংযোগ দেখে আবার ফেরত খুলুন।"));
  }
  // Compared as an optional so that an unknown sum, nullopt, does not pass for 0. The test on the
  // total keeps a sale that cost nothing from being described as paid with points.
  if (refundableMinor() == std::optional<qint64>(0) && sale_->totalMinor > 0) {
    return trEnBn(bn, QStringLiteral("This sale was paid wholly with loyalty points — there is no money to refund."),
                  QStringLiteral("এই বিক্রয়ের পুরো দাম লয়্যালটি পয়েন্টে দেওয়া — ফেরত দেওয়ার মতো টাকা নেই।"));
  }
  return std::nullopt;
}

// The single gate for both the button's state and submit(). The reason needs 3 characters after
// trimming, the PIN 4 as typed, and an approver must be picked where the field is shown. With 400
// remaining, lines of 250 and 100 pass at 350, while 250 and 200 fail at 450.
bool SaleRefundScreen::canConfirm() const {
  if (submitting_ || blockedReason() || (approver_ && !approver_->approverId())) return false;
  if (reason_->text().trimmed().size() < 3 || pin_->text().size() < 4) return false;
  // An unloaded detail counts as 0 here, so a full refund waits until the payments are known.
  if (mode_ == Mode::full) return untouched() && refundableMinor().value_or(0) >= 1;
  const qint64 sum = partialSumMinor();
  return !firstLineError() && hasAnyLine() && sum >= 1 && sum <= remainingMinor();
}

// Brings the page in line with the fields without changing mode, entries or pick, so it may be
// called after each change, and more than once. It does not redraw the lines: a change of mode or
// detail needs rebuildLines() first.
void SaleRefundScreen::refresh() {
  if (!formBuilt_) return;
  const bool bn = isBengaliContext(this);
  const bool fullAllowed = untouched();
  setSegmentLook(fullSegment_, mode_ == Mode::full);
  setSegmentLook(partialSegment_, mode_ == Mode::partial);
  fullSegment_->setEnabled(fullAllowed);
  if (!fullAllowed) {
    const QString locale = salesNumberLocale(this);
    const QString rest = salesMoneyText(remainingMinor(), locale);
    remainderNote_->setText(trEnBn(bn, QStringLiteral("Part of this sale was refunded already — up to ") + rest +
                                           QStringLiteral(" can still be refunded, by line."),
                                   QStringLiteral("এই বিক্রয়ের কিছু অংশ আগেই ফেরত হয়েছে — লাইন ধরে আরও সর্বোচ্চ ") + rest +
                                       QStringLiteral(" ফেরত দেওয়া যাবে।")));
  }
  remainderNote_->setVisible(!fullAllowed);
  const std::optional<qint64> refundable = refundableMinor();
  // For a total of 1000 with 700 paid in money the note names 300 as points and 700 as the most
  // paid back. A refundable sum of 0 is left to blockedReason(), so the two texts do not appear
  // together.
  const bool points = refundable && *refundable >= 1 && *refundable < sale_->totalMinor;
  if (points) {
    const QString locale = salesNumberLocale(this);
    const QString byPoints = salesMoneyText(sale_->totalMinor - *refundable, locale);
    const QString paid = salesMoneyText(*refundable, locale);
    pointsNote_->setText(trEnBn(bn, byPoints + QStringLiteral(" of this sale was paid with loyalty points: at most ") + paid +
                                        QStringLiteral(" is paid back, and the points go back to the customer."),
                                byPoints + QStringLiteral(" লয়্যালটি পয়েন্টে দেওয়া হয়েছিল: সর্বোচ্চ ") + paid +
                                    QStringLiteral(" ফেরত দেওয়া হবে, পয়েন্ট গ্রাহকের কাছে ফিরে যাবে।")));
  }
  pointsNote_->setVisible(points);
  // The line error and the total make sense only beside rows, so they hide in full mode, while
  // loading, and for a sale without items.
  const bool linesShown = mode_ == Mode::partial && !detailLoading_ && detail_ && !detail_->items.isEmpty();
  const std::optional<QString> error = firstLineError();
  lineError_->setText(error.value_or(QString()));
  lineError_->setVisible(linesShown && error.has_value());
  totalValue_->setText(salesMoneyText(partialSumMinor(), salesNumberLocale(this)));
  totalRow_->setVisible(linesShown);
  rebuildMethods();
  const std::optional<QString> blocked = blockedReason();
  blocked_->setText(blocked.value_or(QString()));
  blocked_->setVisible(blocked.has_value());
  confirm_->setEnabled(canConfirm());
}

// Checks canConfirm() again rather than relying on the button's state, then sets submitting_ so
// that a second press is refused. The flag stays set after a successful queueing, until deliver()
// has its answer.
void SaleRefundScreen::submit() {
  if (!canConfirm()) return;
  submitting_ = true;
  confirm_->setEnabled(false);
  const std::shared_ptr<SaleActionsController> controller = container_.read(saleActionsControllerProvider);
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  const qint64 refundable = refundableMinor().value_or(0);
  // A full refund is for the money paid, not the sale's total: 700 for a sale of 1000 with 300 in
  // points.
  RefundSpec spec = FullRefund{refundable};
  if (mode_ == Mode::partial) {
    PartialRefund partial;
    for (const auto &[id, entry] : entries_) {
      // Lines left untouched, at 0 or with an error are not sent; canConfirm() has already made
      // sure that at least one remains.
      if (entry && !entry->error && entry->amountMinor >= 1) partial.lines.append({entry->lineId, entry->quantity, entry->amountMinor});
    }
    spec = partial;
  }
  QString localId;
  const SaleActionResult result =
      controller->refundSale(pin_->text(), effectiveMethod(), reason_->text(),
                             user ? std::optional<QString>(user->id) : std::nullopt, sale_->customerId, sale_->id,
                             sale_->saleNo, refundable, spec, refundedMinor(), &localId,
                             approver_ ? approver_->approverId() : std::nullopt);
  if (result.isErr()) {
    // Cleared before refresh(), or canConfirm() would keep the button disabled and the user could
    // not try again.
    submitting_ = false;
    showSaleActionNotice(this, saleActionErrorText(result.error(), isBengaliContext(this)));
    refresh();
    return;
  }
  // localId was filled in by refundSale and names the queued refund to deliver.
  fireAndForget(deliver(localId, controller->workspaceSlug().value_or(QString())), QStringLiteral("sales.refund_deliver"));
}

void SaleRefundScreen::restockShown() {
  // The server has put the goods back on their lots: read those lots again now, so the counter offers what
  // is on the shelf. Away from the counter no live event tells this device, and the next full pull may be far off.
  if (!detail_) return;
  // Takes the products of the whole sale, not just the refunded lines, each id once. Items without
  // a product are passed over.
  QStringList products;
  for (const SaleItem &item : detail_->items) {
    if (item.productId && !item.productId->isEmpty() && !products.contains(*item.productId)) products.append(*item.productId);
  }
  if (products.isEmpty()) return;
  const StockRefetchAction refetch = container_.read(stockRefetchProvider);
  // The provider may hold no action, in which case nothing is read again. The refetch is not
  // waited for, so the page can close meanwhile.
  if (refetch) fireAndForget(refetch(std::move(products)), QStringLiteral("sales.refund_restock"));
}

// Takes its texts by value, because submit() has returned, and its locals are gone, before the
// delivery ends.
QCoro::Task<void> SaleRefundScreen::deliver(QString localId, QString workspaceId) {
  QPointer<SaleRefundScreen> self(this);
  ProviderContainer *container = &container_;
  const RefundDelivery delivery = co_await deliverQueuedRefund(*container, workspaceId, localId);
  // The user may have closed the page during the wait; members may be touched only after this
  // check. The refund itself was queued before the wait began.
  if (!self) co_return;
  submitting_ = false;
  const bool bn = isBengaliContext(this);
  const QString saleNo = sale_->saleNo;
  switch (delivery.outcome) {
    case RefundDeliveryOutcome::refused:
      pin_->clear();
      showSaleActionNotice(this, humanErrorText(ErrorValue(delivery.reason), bn));
      refresh();
      co_return;
    case RefundDeliveryOutcome::accepted:
      restockShown();
      leaveAfterSaleAction(container_, router_, this,
                           trEnBn(bn, QStringLiteral("Refund given for sale ") + saleNo,
                                  QStringLiteral("বিক্রয় ") + saleNo + QStringLiteral("-এর ফেরত দেওয়া হয়েছে")));
      co_return;
    // Not delivered yet, but still in the queue, so the page closes as it does after success, with
    // a text that says it is waiting. The goods are not read again, as the server has not
    // confirmed the refund.
    case RefundDeliveryOutcome::queued:
      leaveAfterSaleAction(container_, router_, this,
                           trEnBn(bn, QStringLiteral("Refund queued for sale ") + saleNo,
                                  QStringLiteral("বিক্রয় ") + saleNo + QStringLiteral("-এর জন্য ফেরত সারিবদ্ধ")));
      co_return;
  }
}

}  // namespace tavro
