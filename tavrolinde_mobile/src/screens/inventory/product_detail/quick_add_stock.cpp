/*
 * Adds a quantity of one product to stock from a single row. Two flags drive the widget: expanded_
 * swaps the opening button for the entry row, and busy_ locks the controls while a request runs;
 * methods change the flags and then call refresh() to bring the controls into line. expand()
 * starts an entry, cancel() drops it, and submit() checks the quantity, awaits createBatch and
 * handles the outcome. Success resets the entry and then invalidates the product and inventory
 * providers, so that what depends on them sees the new stock.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_detail/quick_add_stock.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/quick_add_stock_p.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/batch_actions.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUuid>

namespace tavro {

namespace {

QString newQuickStockRequestId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

}  // namespace

QString quickStockLotRef(qint64 nowMillis) {
  const QString day = QDateTime::fromMSecsSinceEpoch(nowMillis).toLocalTime().date().toString(QStringLiteral("yyyyMMdd"));
  // Id128 has neither braces nor dashes, so the first four characters are hexadecimal digits; a
  // lot made on 14 March 2025 could be OPEN-20250314-9F3A.
  const QString random = QUuid::createUuid().toString(QUuid::Id128).left(4).toUpper();
  return QStringLiteral("OPEN-") + day + QLatin1Char('-') + random;
}

QuickAddStock::QuickAddStock(ProviderContainer &container, QString productId, std::function<void()> onAdded, QWidget *parent)
    : QWidget(parent), container_(container), productId_(std::move(productId)), onAdded_(std::move(onAdded)) {
  setObjectName(QStringLiteral("quick-add-stock-box-") + productId_);
  auto *outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(4);
  open_ = new QPushButton(this);
  open_->setObjectName(QStringLiteral("quick-add-stock-") + productId_);
  open_->setProperty("variant", QStringLiteral("text"));
  open_->setIcon(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, open_));
  outer->addWidget(open_);
  row_ = new QWidget(this);
  auto *row = new QHBoxLayout(row_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  qty_ = new QLineEdit(row_);
  qty_->setObjectName(QStringLiteral("quick-add-stock-qty-") + productId_);
  qty_->setFixedWidth(76);
  qty_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
  installTextInputFilter(qty_, digitsInputRule(12));
  row->addWidget(qty_);
  confirm_ = new QToolButton(row_);
  confirm_->setObjectName(QStringLiteral("quick-add-stock-confirm-") + productId_);
  confirm_->setIcon(themedIcon(QStringLiteral("check-lg"), ColorToken::success, confirm_));
  confirm_->setAutoRaise(true);
  // The layout sits on the button itself, so the spinner is centred inside it, where refresh()
  // takes the icon away.
  auto *confirmBox = new QHBoxLayout(confirm_);
  confirmBox->setContentsMargins(0, 0, 0, 0);
  spinner_ = new ButtonSpinner(16, ColorToken::accent, confirm_);
  confirmBox->addWidget(spinner_, 0, Qt::AlignCenter);
  spinner_->hide();
  row->addWidget(confirm_);
  cancel_ = new QToolButton(row_);
  cancel_->setObjectName(QStringLiteral("quick-add-stock-cancel-") + productId_);
  cancel_->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, cancel_));
  cancel_->setAutoRaise(true);
  row->addWidget(cancel_);
  outer->addWidget(row_);
  outer->addStretch(1);
  connect(open_, &QPushButton::clicked, this, [this] { expand(); });
  connect(cancel_, &QToolButton::clicked, this, [this] { cancel(); });
  // The button and the Enter key share one path, so the checks in submit() cover both.
  const auto fire = [this] { fireAndForget(submit(), QStringLiteral("quick-add-stock")); };
  connect(confirm_, &QToolButton::clicked, this, fire);
  connect(qty_, &QLineEdit::returnPressed, this, fire);
  retranslate();
  refresh();
  // A language switched while the box is open keeps the quantity as typed.
  watchLocale(this, [this] { retranslate(); });
}

void QuickAddStock::retranslate() {
  const bool bn = isBengaliContext(this);
  open_->setText(trEnBn(bn, QStringLiteral("Add stock"), QStringLiteral("স্টক যোগ করুন")));
  qty_->setPlaceholderText(trEnBn(bn, QStringLiteral("Qty"), QStringLiteral("পরিমাণ")));
  confirm_->setToolTip(trEnBn(bn, QStringLiteral("Confirm"), QStringLiteral("নিশ্চিত করুন")));
  cancel_->setToolTip(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")));
}

void QuickAddStock::expand() {
  // A second call while open must not reach the line that makes the id, or a retry would go out
  // under a new one.
  if (busy_ || expanded_) return;
  expanded_ = true;
  clientRequestId_ = newQuickStockRequestId();
  refresh();
  qty_->setFocus();
}

void QuickAddStock::cancel() {
  // A request in flight still needs its entry: submit() restores or clears it when the answer
  // comes.
  if (busy_) return;
  expanded_ = false;
  clientRequestId_.clear();
  qty_->clear();
  refresh();
}

// Derives the visible state from expanded_ and busy_ alone, so callers must set the flags first.
void QuickAddStock::refresh() {
  open_->setVisible(!expanded_);
  open_->setEnabled(!busy_);
  row_->setVisible(expanded_);
  qty_->setEnabled(!busy_);
  confirm_->setEnabled(!busy_);
  cancel_->setEnabled(!busy_);
  spinner_->setVisible(busy_);
  confirm_->setIcon(busy_ ? QIcon() : themedIcon(QStringLiteral("check-lg"), ColorToken::success, confirm_));
}

QCoro::Task<void> QuickAddStock::submit() {
  // busy_ is set before the first co_await, so a second click or Enter during the request ends
  // here.
  if (busy_ || !expanded_) co_return;
  const bool bn = isBengaliContext(this);
  const QString typed = trimText(qty_->text());
  bool ok = false;
  const qint64 quantity = typed.toLongLong(&ok);
  // toLongLong fails on empty text, on non-digits and on values beyond 64 bits; "0" parses but is
  // refused by the lower bound.
  if (!ok || quantity < 1) {
    showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Enter a whole quantity"), QStringLiteral("পূর্ণ সংখ্যায় পরিমাণ লিখুন")));
    co_return;
  }
  // The widget can be destroyed during the await, so members are touched afterwards only once this
  // pointer has been checked.
  QPointer<QuickAddStock> self(this);
  busy_ = true;
  refresh();
  BatchCreateBody body;
  body.productId = productId_;
  body.batchNo = quickStockLotRef(container_.read(clockProvider)->nowMillis());
  body.expiryDate = kNoExpirySentinelSeconds;
  body.stockQty = quantity;
  body.costMinor = 0;
  body.isSample = false;
  body.clientRequestId = clientRequestId_;
  if (const std::optional<BranchContext> branch = container_.read(branchContextProvider)) body.branchId = branch->branchId;
  ProviderContainer &container = container_;
  // The coroutine holds its own shared pointer, which keeps the controller alive until the call
  // ends even if the widget goes.
  const std::shared_ptr<BatchActionsController> actions = container.read(batchActionsControllerProvider);
  const BatchActionResult<QString> result = co_await actions->createBatch(std::move(body));
  if (!self) co_return;
  busy_ = false;
  // On failure the row stays open with its quantity and request id untouched, ready for another
  // confirm.
  if (result.isErr()) {
    refresh();
    showAppSnackBarOn(this, result.error().message());
    co_return;
  }
  // The entry is reset before the invalidations and the callback, so code they run finds it
  // collapsed and idle.
  qty_->clear();
  expanded_ = false;
  clientRequestId_.clear();
  refresh();
  container.invalidate(productDetailProvider(productId_));
  container.invalidate(inventoryProvider);
  if (onAdded_) onAdded_();
  // onAdded_ is the caller's code and may have destroyed this widget, hence the second check.
  if (!self) co_return;
  showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Added %1 to stock"), QStringLiteral("স্টকে %1 যোগ হয়েছে")).arg(quantity));
}

}  // namespace tavro
