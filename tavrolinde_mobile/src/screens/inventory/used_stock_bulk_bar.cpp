/*
 * Runs bulk actions on the used-stock units selected elsewhere, reading the selection through a
 * callback and keeping no copy of it. A status change goes straight to send(), while a write-off
 * first collects a manager PIN and a reason. send() holds the busy state during the request, words
 * the outcome, and on success clears the selection and awaits the refresh before reporting. The
 * bar can be destroyed while a coroutine is suspended, so code after a wait checks a guarded
 * pointer or uses local copies.
 */
#include "tavrolinde_mobile/src/screens/inventory/used_stock_bulk_bar_p.h"

#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace tavro {

namespace {

// The English suffix starts with its own space: 1 with " removed." gives "1 unit removed." and 3
// gives "3 units removed.". The Bengali text carries the noun itself and has no separate plural.
QString bulkUnits(qint64 n, bool bn, const QString &en, const QString &bnText) {
  if (bn) return localizedInt(n, true) + bnText;
  return QString::number(n) + (n == 1 ? QStringLiteral(" unit") : QStringLiteral(" units")) + en;
}

}  // namespace

// The order decides the wording: a network failure wins over any code, and the two PIN codes count
// only for a validation error. An unauthorized error gives the PIN message whatever its code, and
// the rest share the general text.
QString usedStockBulkFailureText(const ProductsError &error, bool bn) {
  const QString code = error.code().value_or(QString());
  if (error.kind() == ProductsErrorKind::network) return trEnBn(bn, QStringLiteral("This needs a connection — try again."), QStringLiteral("সংযোগ প্রয়োজন — আবার চেষ্টা করুন।"));
  if ((error.kind() == ProductsErrorKind::validation && (code == QLatin1String("manager_pin_invalid") || code == QLatin1String("manager_pin_required"))) ||
      error.kind() == ProductsErrorKind::unauthorized) {
    return trEnBn(bn, QStringLiteral("Incorrect manager PIN."), QStringLiteral("ভুল ম্যানেজার পিন।"));
  }
  return trEnBn(bn, QStringLiteral("Bulk action failed."), QStringLiteral("একসাথে কার্যক্রম ব্যর্থ হয়েছে।"));
}

UsedStockBulkBar::UsedStockBulkBar(ProviderContainer &container, std::function<QStringList()> selection, std::function<void()> clear,
                                   UnitsChangedCallback refresh, QWidget *parent)
    : QWidget(parent), container_(container), selection_(std::move(selection)), clear_(std::move(clear)), refresh_(std::move(refresh)) {
  setObjectName(QStringLiteral("used-stock-bulk-bar"));
  bn_ = isBengaliContext(parent);
  auto *outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *box = new TonePanel(ColorToken::surfaceSunken, ColorToken::border, 10, this);
  outer->addWidget(box);
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 6, 12, 6);
  row->setSpacing(6);
  count_ = new QLabel(box);
  count_->setObjectName(QStringLiteral("used-stock-bulk-count"));
  count_->setFont(kitFont(kitTextTheme().labelLarge, QFont::DemiBold));
  bindTextColor(count_, ColorToken::fg);
  // This already calls the selection callback, so it must be callable during construction; the
  // label and the language flag have to be set before this point.
  refreshCount();
  row->addWidget(count_);
  row->addStretch(1);
  const auto button = [&](const QString &key, const QString &icon, const QString &label, ColorToken tone) {
    auto *b = icon.isEmpty() ? new QPushButton(label, box) : new QPushButton(themedIcon(icon, tone, box), label, box);
    b->setObjectName(key);
    b->setProperty("variant", QStringLiteral("text"));
    bindTextColor(b, tone);
    row->addWidget(b);
    return b;
  };
  QPushButton *active = button(QStringLiteral("used-stock-bulk-set-active"), QString(), trEnBn(bn_, QStringLiteral("Set Active"), QStringLiteral("সক্রিয় করুন")), ColorToken::fg);
  QPushButton *draft = button(QStringLiteral("used-stock-bulk-set-draft"), QStringLiteral("pencil"), trEnBn(bn_, QStringLiteral("Set Draft"), QStringLiteral("খসড়া করুন")), ColorToken::fg);
  QPushButton *writeOff = button(QStringLiteral("used-stock-bulk-write-off"), QStringLiteral("trash"), trEnBn(bn_, QStringLiteral("Write off"), QStringLiteral("রাইট-অফ")), ColorToken::danger);
  QPushButton *clearButton = button(QStringLiteral("used-stock-bulk-clear"), QString(), trEnBn(bn_, QStringLiteral("Clear"), QStringLiteral("বাতিল")), ColorToken::fg);
  connect(active, &QPushButton::clicked, this, [this] { fireAndForget(runToggle(QStringLiteral("set_active")), QStringLiteral("inventory.used_stock_bulk")); });
  connect(draft, &QPushButton::clicked, this, [this] { fireAndForget(runToggle(QStringLiteral("set_draft")), QStringLiteral("inventory.used_stock_bulk")); });
  connect(writeOff, &QPushButton::clicked, this, [this] { fireAndForget(runWriteOff(), QStringLiteral("inventory.used_stock_bulk")); });
  connect(clearButton, &QPushButton::clicked, this, [this] {
    // Unlike the selection callback, the clear callback may be empty. While a request runs the
    // selection is left alone.
    if (!busy_ && clear_) clear_();
  });
  // The clear button is in this list too, so setBusy() disables it together with the three
  // actions.
  buttons_ = {active, draft, writeOff, clearButton};
  spinner_ = new ButtonSpinner(16, ColorToken::accent, box);
  spinner_->hide();
  row->addWidget(spinner_);
}

// Reads the selection afresh on every call, so the owner has to call this after changing the
// selection for the label to follow.
void UsedStockBulkBar::refreshCount() {
  const qint64 n = selection_().size();
  count_->setText(bn_ ? localizedInt(n, true) + QStringLiteral("টি নির্বাচিত") : QString::number(n) + QStringLiteral(" selected"));
}

void UsedStockBulkBar::setBusy(bool busy) {
  busy_ = busy;
  for (QPushButton *b : buttons_) b->setEnabled(!busy);
  spinner_->setVisible(busy);
}

// Anchored to this widget, so it may be called only while the bar is alive; the success message in
// send() is anchored to the window instead.
void UsedStockBulkBar::say(const QString &text) { showAppSnackBarOn(this, text); }

QCoro::Task<void> UsedStockBulkBar::runToggle(QString action) {
  if (busy_) co_return;
  // Checked before the selection is read, so without a connection the user gets a message even if
  // nothing is selected.
  if (!canRunUsedStockBulkAction(container_)) {
    say(trEnBn(bn_, QStringLiteral("This needs a connection — try again online."), QStringLiteral("এই কাজটির জন্য ইন্টারনেট সংযোগ প্রয়োজন।")));
    co_return;
  }
  const QStringList ids = selection_();
  if (ids.isEmpty()) co_return;
  // Status changes carry no sign-off; only the write-off passes one.
  co_await send(std::move(action), ids, std::nullopt);
}

QCoro::Task<void> UsedStockBulkBar::runWriteOff() {
  if (busy_) co_return;
  QPointer<UsedStockBulkBar> self(this);
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // The user id becomes part of the sign-off, so an unidentified user is stopped before being
  // asked for a PIN.
  if (!user || user->id.isEmpty()) {
    say(trEnBn(bn_, QStringLiteral("Could not identify the signed-in user."), QStringLiteral("সাইন-ইন করা ব্যবহারকারী শনাক্ত করা যায়নি।")));
    co_return;
  }
  // This count only words the title, as in "Write off 1 device?" or "Write off 3 devices?"; the
  // ids to send are read after the dialog.
  const qint64 n = selection_().size();
  const QString title = bn_ ? localizedInt(n, true) + QStringLiteral("টি ডিভাইস রাইট-অফ করবেন?")
                            : QStringLiteral("Write off %1 device%2?").arg(n).arg(n == 1 ? QString() : QStringLiteral("s"));
  ManagerPinOptions options;
  options.hint = trEnBn(bn_, QStringLiteral("This writes the selected devices off from stock — enter your manager PIN and a reason to confirm."),
                        QStringLiteral("এটি নির্বাচিত ডিভাইসগুলো স্টক থেকে রাইট-অফ করবে — নিশ্চিত করতে আপনার ম্যানেজার পিন ও কারণ দিন।"));
  options.actionLabel = trEnBn(bn_, QStringLiteral("Write off"), QStringLiteral("রাইট-অফ"));
  options.reasonRequired = true;
  options.destructive = true;
  options.icon = QStringLiteral("trash");
  options.pinFieldKey = QStringLiteral("used-stock-bulk-writeoff-pin");
  options.reasonFieldKey = QStringLiteral("used-stock-bulk-writeoff-reason");
  options.submitKey = QStringLiteral("used-stock-bulk-writeoff-confirm");
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(this, &container_, title, options);
  // The bar may have gone while the dialog was open, so the pointer is tested before any member is
  // used. A dialog that returns no result ends the action silently.
  if (!self || !pin) co_return;
  // Time has passed in the dialog, so the check belongs here, just before sending, rather than
  // before the PIN is asked for.
  if (!canRunUsedStockBulkAction(container_)) {
    say(trEnBn(bn_, QStringLiteral("This needs a connection — try again online."), QStringLiteral("এই কাজটির জন্য ইন্টারনেট সংযোগ প্রয়োজন।")));
    co_return;
  }
  const QStringList ids = selection_();
  if (ids.isEmpty()) co_return;
  // Named before the call: a temporary built inside a co_await's arguments is not one to rely on.
  const QString action = QStringLiteral("write_off");
  std::optional<UsedStockSignOff> signOff = UsedStockSignOff{user->id, pin->pin, pin->reason};
  co_await send(action, ids, std::move(signOff));
}

QCoro::Task<void> UsedStockBulkBar::send(QString action, QStringList ids, std::optional<UsedStockSignOff> signOff) {
  QPointer<UsedStockBulkBar> self(this);
  setBusy(true);
  // The action is passed without a move because the success message still depends on it; the ids
  // and the sign-off are not needed again.
  const std::optional<ProductsResult<qint64>> sent = co_await runUsedStockBulkAction(container_, action, std::move(ids), std::move(signOff));
  if (!self) co_return;
  setBusy(false);
  // No result at all gets the connection message, while a result holding an error is worded from
  // that error. Both return before the selection is cleared, so the same units stay selected for
  // another try.
  if (!sent) {
    say(trEnBn(bn_, QStringLiteral("This needs a connection — try again online."), QStringLiteral("এই কাজটির জন্য ইন্টারনেট সংযোগ প্রয়োজন।")));
    co_return;
  }
  const ProductsResult<qint64> &answer = *sent;
  if (answer.isErr()) {
    say(usedStockBulkFailureText(answer.error(), bn_));
    co_return;
  }
  // The message uses the number from the answer, not the number of ids sent.
  const qint64 n = answer.value();
  const bool bn = bn_;
  QString message;
  if (action == QLatin1String("write_off")) message = bulkUnits(n, bn, QStringLiteral(" removed."), QStringLiteral("টি ইউনিট সরানো হয়েছে।"));
  else if (action == QLatin1String("set_active")) message = bulkUnits(n, bn, QStringLiteral(" activated."), QStringLiteral("টি ইউনিট সক্রিয় হয়েছে।"));
  else message = bulkUnits(n, bn, QStringLiteral(" set to draft."), QStringLiteral("টি ইউনিট খসড়া করা হয়েছে।"));
  // Clearing the selection takes the bar away: what follows uses copies only.
  const UnitsChangedCallback refresh = refresh_;
  // The window is looked up while the bar still exists, and guarded because it may itself close
  // during the refresh. The clear callback is copied as well: if the bar is destroyed during the
  // call, its member would be destroyed while running.
  QPointer<QWidget> window(this->window());
  const std::function<void()> clear = clear_;
  if (clear) clear();
  // Awaited first, so the message appears only once the refresh has finished.
  if (refresh) co_await refresh();
  if (window) showAppSnackBarOn(window, message);
}

}  // namespace tavro
