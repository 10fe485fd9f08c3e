/*
 * Shows one batch receipt, found by its local id, and lets a draft lose lines, be finalized with a
 * PIN or be cancelled. showRecord() reads batchReceiptProvider and either has buildBody() make the
 * whole body anew or shows a loading, failed or not-found state. Both paths set isDraft_, which
 * the three actions test before doing anything. The actions are coroutines started from button
 * clicks: finalize and cancel first ask in a modal, then each awaits the actions controller and
 * reports a failure through batchReceiptDetailErrorText(). The screen can be destroyed while they
 * wait, so they check a QPointer after each await.
 */
#include "tavrolinde_mobile/src/screens/inventory/batch_receipt_detail_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receipts_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_op_page.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Used for nearly all text on the page and in the prompts. Plain text matters because product
// names, batch numbers and supplier lines come from data and must not be read as markup.
QLabel *receiptDetailLine(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                   std::optional<int> weight = std::nullopt) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(kitFont(style, weight));
  bindLabelColor(label, tone);
  return label;
}

// Takes the amount in minor units, as the receipt lines hold it, and asks for decimals so that the
// fraction of a unit cost stays visible.
QString receiptMoney(qint64 minor, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(minor).format(options);
}

// The charges line of a receipt line: VAT and discount as captured, zero shown in words.
QString receiptChargesText(std::optional<qint64> vat, std::optional<qint64> discount, bool bn) {
  // An absent amount and a zero differ: absent adds nothing, zero is a captured fact. VAT 0 with
  // no discount recorded gives "VAT-free", while VAT 0 and discount 0 give "VAT-free · No
  // discount". With both absent the text is empty, and buildBody() leaves the line out in that
  // case.
  QStringList parts;
  if (vat) {
    parts.append(*vat != 0 ? trEnBn(bn, QStringLiteral("VAT %1"), QStringLiteral("ভ্যাট %1")).arg(receiptMoney(*vat, bn))
                           : trEnBn(bn, QStringLiteral("VAT-free"), QStringLiteral("ভ্যাটমুক্ত")));
  }
  if (discount) {
    parts.append(*discount != 0 ? trEnBn(bn, QStringLiteral("Discount %1"), QStringLiteral("ছাড় %1")).arg(receiptMoney(*discount, bn))
                                : trEnBn(bn, QStringLiteral("No discount"), QStringLiteral("ছাড় নেই")));
  }
  return parts.join(QStringLiteral(" · "));
}

// Clears the flag when the run ends, however it ends.
class ReceiptFinalizingReset {
 public:
  explicit ReceiptFinalizingReset(std::function<void()> reset) : reset_(std::move(reset)) {}
  // Runs when the coroutine's scope is left, by co_return or by an exception. The callback must
  // not throw, since a destructor is noexcept by default.
  ~ReceiptFinalizingReset() { reset_(); }
  // A copy would call the callback a second time when it is destroyed, so copying is ruled out.
  ReceiptFinalizingReset(const ReceiptFinalizingReset &) = delete;
  ReceiptFinalizingReset &operator=(const ReceiptFinalizingReset &) = delete;

 private:
  std::function<void()> reset_;
};

// The finalize prompt: digits only, at most 6, confirm from 4.
class ReceiptPinPrompt final : public QWidget {
 public:
  // Answers through the route: close() hands the PIN to finalize(), while dismiss() leaves it
  // without a value and ends the run. The handlers keep a reference to the route, which therefore
  // has to live as long as the prompt can be clicked.
  ReceiptPinPrompt(ModalRoute<QString> &route, QWidget *parent) : QWidget(parent) {
    const bool bn = isBengaliContext(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(themedIcon(QStringLiteral("shield-exclamation"), ColorToken::warning, this).pixmap(28, 28));
    column->addWidget(icon);
    column->addWidget(receiptDetailLine(trEnBn(bn, QStringLiteral("Finalize receipt"), QStringLiteral("রসিদ চূড়ান্ত করুন")),
                                 kitTextTheme().titleLarge, ColorToken::fg, this, QFont::DemiBold));
    column->addWidget(receiptDetailLine(trEnBn(bn,
                                        QStringLiteral("Enter a manager PIN to commit these batches to stock. Once finalized, the receipt cannot be reopened."),
                                        QStringLiteral("এই ব্যাচগুলো স্টকে যোগ করতে ম্যানেজার পিন দিন। চূড়ান্ত হওয়ার পর রসিদ পুনরায় খোলা যাবে না।")),
                                 kitTextTheme().bodyMedium, ColorToken::fgMuted, this));
    column->addWidget(receiptDetailLine(trEnBn(bn, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")), kitTextTheme().labelMedium,
                                 ColorToken::fgMuted, this));
    auto *pin = new QLineEdit(this);
    pin->setObjectName(QStringLiteral("batch-receipt-pin-field"));
    pin->setEchoMode(QLineEdit::Password);
    // The field cuts pasted text to six characters before the digit filter sees it. Pasting
    // "12a3456" into the empty field leaves "12a345", which the filter turns into "12345".
    pin->setMaxLength(6);
    // This merely suggests a number pad to on-screen keyboards; the filter on textEdited is what
    // enforces digits.
    pin->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(pin);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), this);
    cancel->setObjectName(QStringLiteral("batch-receipt-pin-cancel"));
    cancel->setProperty("variant", QStringLiteral("outlined"));
    // Inside a dialog a push button can become the default that Enter presses; turning this off
    // keeps Enter from cancelling.
    cancel->setAutoDefault(false);
    auto *confirm = new QPushButton(trEnBn(bn, QStringLiteral("Finalize"), QStringLiteral("চূড়ান্ত করুন")), this);
    confirm->setObjectName(QStringLiteral("batch-receipt-pin-confirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    // The field starts empty, and the textEdited handler turns the button on once four digits
    // stand in it.
    confirm->setEnabled(false);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(pin, &QLineEdit::textEdited, this, [pin, confirm](const QString &text) {
      QString digits;
      for (QChar c : text) {
        // The range covers 0 to 9 alone, so letters, spaces and digits of other scripts are
        // dropped. QChar::isDigit() would let those other digits through.
        if (c >= u'0' && c <= u'9' && digits.size() < 6) digits += c;
      }
      // setText() emits textChanged but not textEdited, so this correction does not call the
      // handler again. It is skipped when nothing was removed, because it would move the cursor to
      // the end.
      if (digits != text) pin->setText(digits);
      confirm->setEnabled(digits.trimmed().size() >= 4);
    });
    connect(cancel, &QPushButton::clicked, this, [&route] { route.dismiss(); });
    connect(confirm, &QPushButton::clicked, this, [&route, pin] {
      // Checks the length again at the moment of closing, so the route does not get a shorter PIN
      // whatever state the button is in.
      if (pin->text().trimmed().size() >= 4) route.close(pin->text().trimmed());
    });
    // Enter goes through the button's click(), which does nothing while the button is disabled, so
    // a PIN that is too short cannot be sent this way.
    connect(pin, &QLineEdit::returnPressed, confirm, &QPushButton::click);
    // The prompt is not on screen yet while it is being constructed, so the focus request waits
    // for the event loop. With the field as context, the call is dropped if the field is gone by
    // then.
    QTimer::singleShot(0, pin, [pin] { pin->setFocus(); });
  }
};

// Asks for an optional reason before a receipt is cancelled. "Keep" dismisses the route without a
// value; "Cancel anyway" closes it with the trimmed text, which may be empty and still counts as a
// yes.
class ReceiptCancelPrompt final : public QWidget {
 public:
  ReceiptCancelPrompt(ModalRoute<QString> &route, QWidget *parent) : QWidget(parent) {
    const bool bn = isBengaliContext(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(receiptDetailLine(trEnBn(bn, QStringLiteral("Cancel receipt?"), QStringLiteral("রসিদ বাতিল করবেন?")),
                                 kitTextTheme().titleLarge, ColorToken::fg, this, QFont::DemiBold));
    column->addWidget(receiptDetailLine(trEnBn(bn,
                                        QStringLiteral("Cancelled receipts are kept for the audit trail but cannot be reopened. Stock is not updated."),
                                        QStringLiteral("বাতিল রসিদ নিরীক্ষার জন্য রাখা হয় কিন্তু আর খোলা যায় না। স্টক বদলায় না।")),
                                 kitTextTheme().bodyMedium, ColorToken::fgMuted, this));
    column->addWidget(receiptDetailLine(trEnBn(bn, QStringLiteral("Reason (optional)"), QStringLiteral("কারণ (ঐচ্ছিক)")), kitTextTheme().labelMedium,
                                 ColorToken::fgMuted, this));
    auto *reason = new QLineEdit(this);
    reason->setObjectName(QStringLiteral("batch-receipt-cancel-reason"));
    reason->setMaxLength(200);
    column->addWidget(reason);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *keep = new QPushButton(trEnBn(bn, QStringLiteral("Keep"), QStringLiteral("রেখে দিন")), this);
    keep->setObjectName(QStringLiteral("batch-receipt-cancel-keep"));
    keep->setProperty("variant", QStringLiteral("outlined"));
    // Keeps Enter in the reason field from pressing "Keep" as a dialog's automatic default.
    keep->setAutoDefault(false);
    auto *confirm = new QPushButton(trEnBn(bn, QStringLiteral("Cancel anyway"), QStringLiteral("তবুও বাতিল করুন")), this);
    confirm->setObjectName(QStringLiteral("batch-receipt-cancel-confirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(keep);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(keep, &QPushButton::clicked, this, [&route] { route.dismiss(); });
    connect(confirm, &QPushButton::clicked, this, [&route, reason] { route.close(reason->text().trimmed()); });
  }
};

}  // namespace

// Turns a failed action into the text for notify(). The switch has no default, so a kind without
// its own case reaches the last return and shows the error's own message.
QString batchReceiptDetailErrorText(const BatchReceiptError &error, bool bn) {
  switch (error.kind()) {
    // The message says what is wrong with the line, so it is shown as it came, whatever the
    // language.
    case BatchReceiptErrorKind::invalidLine: return error.message();
    case BatchReceiptErrorKind::noLines:
      return trEnBn(bn, QStringLiteral("Add at least one line before finalizing."), QStringLiteral("চূড়ান্ত করার আগে অন্তত একটি লাইন যোগ করুন।"));
    case BatchReceiptErrorKind::missingPin:
      return trEnBn(bn, QStringLiteral("Manager PIN must be at least 4 digits."), QStringLiteral("ম্যানেজার পিন অন্তত ৪ অঙ্কের হতে হবে।"));
    case BatchReceiptErrorKind::notEditable:
      return trEnBn(bn, QStringLiteral("This receipt is no longer editable."), QStringLiteral("এই রসিদ আর বদলানো যাবে না।"));
    case BatchReceiptErrorKind::notFound:
      return trEnBn(bn, QStringLiteral("Receipt not found."), QStringLiteral("রসিদ পাওয়া যায়নি।"));
    case BatchReceiptErrorKind::sending:
      return trEnBn(bn, QStringLiteral("This receipt is being sent right now. Try again in a moment."),
                    QStringLiteral("এই রসিদটি এখন পাঠানো হচ্ছে। একটু পরে আবার চেষ্টা করুন।"));
  }
  return error.message();
}

// The frame is built first because showRecord() puts its states and bodies into it. The closing
// showRecord() call draws what the provider holds now, without waiting for a change.
BatchReceiptDetailScreen::BatchReceiptDetailScreen(ProviderContainer &container, Router *router, QString localId,
                                                   QWidget *parent)
    : RecordDetailPage(parent), container_(container), router_(router), localId_(std::move(localId)) {
  setObjectName(QStringLiteral("batch-receipt-detail-screen"));
  Frame frame;
  frame.loadingKey = QStringLiteral("batch-receipt-loading");
  frame.failedKey = QStringLiteral("batch-receipt-load-error");
  frame.retryKey = QStringLiteral("batch-receipt-retry");
  frame.notFoundKey = QStringLiteral("batch-receipt-not-found");
  frame.backKey = QStringLiteral("batch-receipt-back");
  frame.router = router_;
  frame.backTo = QStringLiteral("/home/inventory");
  frame.titleEn = QStringLiteral("Batch receipt");
  frame.titleBn = QStringLiteral("ব্যাচ রসিদ");
  frame.failedTitleEn = QStringLiteral("Could not load receipt");
  frame.failedTitleBn = QStringLiteral("রসিদ লোড করা যায়নি");
  frame.notFoundTitleEn = QStringLiteral("Receipt not found");
  frame.notFoundTitleBn = QStringLiteral("রসিদ পাওয়া যায়নি");
  frame.notFoundMessageEn = QStringLiteral("It may have been deleted or belongs to another workspace.");
  frame.notFoundMessageBn = QStringLiteral("এটি মুছে ফেলা হয়ে থাকতে পারে বা অন্য ওয়ার্কস্পেসের।");
  // Retry discards the provider's result for this receipt, so that it is loaded again.
  frame.reload = [this] { container_.invalidate(batchReceiptProvider(localId_)); };
  buildFrame(std::move(frame));
  showOnChange(container_, batchReceiptProvider(localId_));
  // The supplier line in buildBody() is made from the container as well as the receipt, so the
  // page also follows the suppliers list.
  showOnChange(container_, suppliersListProvider(SuppliersQuery{}));
  showRecord();
}

// The single way to redraw the page, also used by setFinalizing(). It reads the provider afresh
// and keeps no copy of the bundle.
void BatchReceiptDetailScreen::showRecord() {
  const AsyncValue<std::optional<BatchReceiptBundle>> value = container_.read(batchReceiptProvider(localId_));
  const RecordState state = recordStateOf(value);
  if (state == RecordState::shown) {
    // Unwraps two layers, the async value and the optional record, without a check. This relies on
    // recordStateOf() answering shown for a loaded receipt that exists and for nothing else.
    showBody(buildBody(*value.value()));
    return;
  }
  // No draft stands on the page, so none of its actions may run.
  isDraft_ = false;
  showState(state, value.error());
}

// Makes a complete new body from the bundle and hands it to showBody(). It also updates isDraft_,
// so building a body changes what the actions accept.
QWidget *BatchReceiptDetailScreen::buildBody(const BatchReceiptBundle &bundle) {
  const bool bn = isBengaliContext(this);
  const BatchReceipt &receipt = bundle.receipt;
  // Set before any widget is made, because the empty text, the remove buttons and the footer below
  // depend on it.
  isDraft_ = receipt.status == BatchReceiptStatus::draft;
  auto *body = new QWidget(this);
  body->setObjectName(QStringLiteral("batch-receipt-body"));
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(8);
  auto *titleRow = new QHBoxLayout;
  QLabel *title = receiptDetailLine(batchReceiptTitle(receipt, bn), kitTextTheme().titleLarge, ColorToken::fg, body, QFont::DemiBold);
  title->setObjectName(QStringLiteral("batch-receipt-title"));
  titleRow->addWidget(title, 1);
  titleRow->addWidget(batchReceiptStatusPill(receipt.status, body));
  column->addLayout(titleRow);
  const qint64 lines = bundle.items.size();
  // Quantities add up only within one product: tablets of one and strips or bottles of another are no total.
  QSet<QString> products;
  for (const BatchReceiptItem &item : bundle.items) products.insert(item.productId);
  const QString batches = bn ? QStringLiteral("%1টি ব্যাচ").arg(localizedInt(lines, true))
                             : QStringLiteral("%1 %2").arg(lines).arg(lines == 1 ? QStringLiteral("batch") : QStringLiteral("batches"));
  // Two lots of one product with 10 and 20 units read "2 batches · 30 total units". One lot each
  // of two products reads "2 batches · 2 products". A receipt without lines has an empty set, so
  // it takes the units form with 0 batches.
  const QString summary =
      products.size() > 1 ? batches + (bn ? QStringLiteral(" · %1টি পণ্য").arg(localizedInt(products.size(), true))
                                           : QStringLiteral(" · %1 products").arg(products.size()))
                          : batches + (bn ? QStringLiteral(" · মোট %1 একক").arg(localizedInt(bundle.totalQty(), true))
                                          : QStringLiteral(" · %1 total units").arg(bundle.totalQty()));
  QLabel *summaryLine = receiptDetailLine(summary, kitTextTheme().bodyMedium, ColorToken::fgMuted, body);
  summaryLine->setObjectName(QStringLiteral("batch-receipt-summary"));
  column->addWidget(summaryLine);
  // With no supplier line to show, the row is left out and no blank one takes its place.
  if (const std::optional<QString> supplier = batchReceiptSupplierLine(container_, receipt, bn)) {
    QLabel *line = receiptDetailLine(*supplier, kitTextTheme().bodySmall, ColorToken::fgMuted, body);
    line->setObjectName(QStringLiteral("batch-receipt-supplier"));
    column->addWidget(line);
  }
  auto *divider = new QFrame(body);
  divider->setFrameShape(QFrame::HLine);
  column->addWidget(divider);
  auto *scroll = new QScrollArea(body);
  scroll->setObjectName(QStringLiteral("batch-receipt-lines"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *list = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *listColumn = new QVBoxLayout(list);
  listColumn->setContentsMargins(0, 0, 0, 0);
  listColumn->setSpacing(8);
  if (bundle.items.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("inbox");
    setup.title = trEnBn(bn, QStringLiteral("No lines yet"), QStringLiteral("এখনও কোনো লাইন নেই"));
    setup.message = isDraft_ ? trEnBn(bn, QStringLiteral("Add at least one line before finalizing."), QStringLiteral("চূড়ান্ত করার আগে অন্তত একটি লাইন যোগ করুন।"))
                             : trEnBn(bn, QStringLiteral("This receipt has no lines associated with it."), QStringLiteral("এই রসিদে কোনো লাইন নেই।"));
    listColumn->addWidget(new EmptyState(setup, list));
  }
  DhakaDateOptions dateOptions;
  dateOptions.locale = locale();
  dateOptions.pattern = QStringLiteral("yMMMd");
  for (const BatchReceiptItem &item : bundle.items) {
    // Product id and batch number together name a line, and removeLine() takes the same pair. The
    // batch number alone would not do, as two products can carry the same one.
    const QString suffix = item.productId + QChar(u'-') + item.batchNo;
    auto *tile = new TonePanel(ColorToken::surface, ColorToken::border, 10, list);
    tile->setObjectName(QStringLiteral("batch-receipt-line-") + suffix);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 8, 12, 8);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    // The product id stands in when the line has no product name.
    left->addWidget(receiptDetailLine(item.productName.value_or(item.productId), kitTextTheme().titleSmall, ColorToken::fg, tile, QFont::DemiBold));
    // "No expiry" is held as a special date, which would otherwise be printed as if it were a real
    // one.
    const QString expiry = isNoExpiryDate(item.expiryDate) ? QStringLiteral("—") : formatDhakaDate(item.expiryDate, dateOptions);
    // The two-argument arg() fills both places in one pass. With chained calls, a batch number
    // that contains "%2" would be replaced by the expiry.
    left->addWidget(receiptDetailLine(trEnBn(bn, QStringLiteral("Batch %1 · Exp %2"), QStringLiteral("ব্যাচ %1 · মেয়াদ %2")).arg(item.batchNo, expiry),
                               kitTextTheme().bodySmall, ColorToken::fgMuted, tile));
    // Tests whether a cost was captured, not its amount, so a cost of zero is still shown.
    if (item.costPriceMinor) {
      left->addWidget(receiptDetailLine(trEnBn(bn, QStringLiteral("Cost: %1 / unit"), QStringLiteral("ক্রয়মূল্য: %1 / একক")).arg(receiptMoney(*item.costPriceMinor, bn)),
                                 kitTextTheme().bodySmall, ColorToken::fgMuted, tile));
    }
    // One captured amount is enough, zero included, which is how "VAT-free" and "No discount"
    // reach the page.
    if (item.vatMinor || item.discountMinor) {
      QLabel *charges = receiptDetailLine(receiptChargesText(item.vatMinor, item.discountMinor, bn), kitTextTheme().bodySmall, ColorToken::fgMuted, tile);
      charges->setObjectName(QStringLiteral("batch-receipt-line-charges-") + suffix);
      left->addWidget(charges);
    }
    row->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    QLabel *qty = receiptDetailLine(trEnBn(bn, QStringLiteral("Qty %1"), QStringLiteral("পরিমাণ %1")).arg(localizedInt(item.qtyReceived, bn)),
                             kitTextTheme().labelLarge, ColorToken::fg, tile, QFont::DemiBold);
    qty->setAlignment(Qt::AlignRight);
    right->addWidget(qty);
    if (isDraft_) {
      auto *remove = new QPushButton(themedIcon(QStringLiteral("trash"), ColorToken::danger, tile),
                                     trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")), tile);
      remove->setObjectName(QStringLiteral("batch-receipt-line-remove-") + suffix);
      remove->setProperty("variant", QStringLiteral("text"));
      bindButtonTextColor(remove, ColorToken::danger);
      QPointer<BatchReceiptDetailScreen> self(this);
      // Both ids are copied into the handler, since the bundle this loop reads from may be gone
      // when the button is pressed.
      connect(remove, &QPushButton::clicked, this, [self, productId = item.productId, batchNo = item.batchNo] {
        // A slot cannot await the task, so fireAndForget() takes it over, with a label for that
        // run.
        if (self) fireAndForget(self->removeLine(productId, batchNo), QStringLiteral("batch-receipt-remove-line"));
      });
      right->addWidget(remove, 0, Qt::AlignRight);
    }
    row->addLayout(right);
    listColumn->addWidget(tile);
  }
  listColumn->addStretch(1);
  scroll->setWidget(list);
  // The list takes all spare height and scrolls within it, so the footer stays in view however
  // many lines there are.
  column->addWidget(scroll, 1);
  auto *footer = new QFrame(body);
  footer->setObjectName(QStringLiteral("batch-receipt-footer"));
  auto *footerColumn = new QVBoxLayout(footer);
  footerColumn->setContentsMargins(0, 8, 0, 0);
  // The same rule as the summary: a total of units only while every line is of one product.
  if (products.size() <= 1) {
    auto *totals = new QHBoxLayout;
    totals->addWidget(receiptDetailLine(trEnBn(bn, QStringLiteral("Total units"), QStringLiteral("মোট একক")), kitTextTheme().bodyLarge, ColorToken::fgMuted, footer), 1);
    QLabel *total = receiptDetailLine(localizedInt(bundle.totalQty(), bn), kitTextTheme().titleMedium, ColorToken::fg, footer, QFont::DemiBold);
    total->setObjectName(QStringLiteral("batch-receipt-total-units"));
    totals->addWidget(total);
    footerColumn->addLayout(totals);
  }
  if (isDraft_) {
    auto *buttons = new QHBoxLayout;
    // finalizing_ is read once, when the buttons are made. A later change reaches them only
    // through a new body, which is why setFinalizing() redraws the page.
    const auto [cancel, finalize] = stockOpDraftButtons(QStringLiteral("batch-receipt"), trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")),
                                                        finalizing_, bn, footer);
    QPointer<BatchReceiptDetailScreen> self(this);
    connect(cancel, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->cancel(), QStringLiteral("batch-receipt-cancel"));
    });
    connect(finalize, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->finalize(), QStringLiteral("batch-receipt-finalize"));
    });
    buttons->addWidget(cancel, 1);
    buttons->addWidget(finalize, 2);
    footerColumn->addLayout(buttons);
  }
  column->addWidget(footer);
  return body;
}

// Rebuilds the body so that the draft buttons are made with the new flag. An unchanged value
// returns early and spares the rebuild, which would replace the scroll area and lose its position.
void BatchReceiptDetailScreen::setFinalizing(bool finalizing) {
  if (finalizing_ == finalizing) return;
  finalizing_ = finalizing;
  showRecord();
}

void BatchReceiptDetailScreen::leaveToList() {
  QPointer<Router> router = router_;
  // Navigation waits for the next turn of the event loop because it may destroy this screen while
  // finalize() or cancel() is still running on it. The delay lets the coroutine finish first,
  // including the reset of the finalizing flag.
  QTimer::singleShot(0, router, [router] {
    if (router) router->go(QStringLiteral("/home/inventory/receive"));
  });
}

// The ids are taken by value, so they live in the coroutine's frame. References would dangle after
// the first suspension, when the click handler has returned.
QCoro::Task<void> BatchReceiptDetailScreen::removeLine(QString productId, QString batchNo) {
  if (!isDraft_) co_return;
  QPointer<BatchReceiptDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  // The shared pointer keeps the controller alive through the await, even if the container drops
  // it meanwhile.
  const std::shared_ptr<BatchReceiptActionsController> actions = container_.read(batchReceiptActionsControllerProvider);
  const BatchReceiptResult<BatchReceipt> result = co_await actions->removeLine(batchNo, localId_, productId);
  // Success shows no notice; the page follows batchReceiptProvider and redraws when that changes.
  // The check on self comes first because notify() needs a living screen.
  if (!self || result.isOk()) co_return;
  notify(batchReceiptDetailErrorText(result.error(), bn));
}

// Asks for the PIN, marks the run as active, calls the controller, then leaves for the list or
// reports the error. A draft receipt and no active run are the conditions to start.
QCoro::Task<void> BatchReceiptDetailScreen::finalize() {
  if (!isDraft_ || finalizing_) co_return;
  QPointer<BatchReceiptDetailScreen> self(this);
  // The language is read before the first suspension, so the closing notice keeps the one in use
  // when the button was pressed.
  const bool bn = isBengaliContext(this);
  AppModalSheetOptions sheet;
  sheet.desktopMaxWidth = 420;
  ModalContentBuilder<QString> build = [](ModalRoute<QString> &route) -> QWidget * {
    return new ReceiptPinPrompt(route, route.context());
  };
  const std::optional<QString> pin = co_await showAppModalSheet<QString>(this, std::move(build), sheet);
  // finalizing_ is tested again because it is set only after the prompt is answered. If two
  // prompts were open, both calls would have passed the first test, and this one stops the second.
  if (!self || !pin || pin->trimmed().isEmpty() || finalizing_) co_return;
  setFinalizing(true);
  // Cleared however the call ends; a throw goes on to the caller's report.
  ReceiptFinalizingReset reset([self] {
    // The guard can outlive the screen, since the coroutine may resume after the page was closed;
    // then there is no flag left to clear.
    if (self) self->setFinalizing(false);
  });
  const std::shared_ptr<BatchReceiptActionsController> actions = container_.read(batchReceiptActionsControllerProvider);
  const BatchReceiptResult<BatchReceipt> result = co_await actions->finalize(localId_, pin->trimmed());
  // Returning here still runs the guard, whose own check on self makes it do nothing.
  if (!self) co_return;
  if (result.isOk()) {
    notify(trEnBn(bn, QStringLiteral("Receipt finalized · stock updated"), QStringLiteral("রসিদ চূড়ান্ত · স্টক হালনাগাদ")));
    // This just queues the move. The guard then clears the flag and redraws the page, and the
    // router acts after that.
    leaveToList();
  } else {
    notify(batchReceiptDetailErrorText(result.error(), bn));
  }
}

// Works like finalize() but asks for a reason in place of a PIN and does not touch the finalizing
// flag.
QCoro::Task<void> BatchReceiptDetailScreen::cancel() {
  if (!isDraft_) co_return;
  QPointer<BatchReceiptDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  AppModalSheetOptions sheet;
  sheet.desktopMaxWidth = 460;
  ModalContentBuilder<QString> build = [](ModalRoute<QString> &route) -> QWidget * {
    return new ReceiptCancelPrompt(route, route.context());
  };
  const std::optional<QString> reason = co_await showAppModalSheet<QString>(this, std::move(build), sheet);
  // Only a missing value stops the run. An empty reason is a valid answer and is passed on, unlike
  // an empty PIN in finalize().
  if (!self || !reason) co_return;
  const std::shared_ptr<BatchReceiptActionsController> actions = container_.read(batchReceiptActionsControllerProvider);
  const BatchReceiptResult<BatchReceipt> result = co_await actions->cancel(localId_, *reason);
  if (!self) co_return;
  if (result.isOk()) {
    // No notice is shown on success; the return to the list is the sign that it worked.
    leaveToList();
  } else {
    // The receipt stays open after a failure, so the user can read the reason and try again.
    notify(batchReceiptDetailErrorText(result.error(), bn));
  }
}

}  // namespace tavro
