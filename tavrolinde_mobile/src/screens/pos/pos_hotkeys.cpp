/*
 * Binds the sell screen's function keys to sale actions and also offers void, abandon and hold as
 * direct calls for buttons. All of them work on the state in the provider container, so a key and
 * a button change the same cart. Actions that ask something first run as coroutines: they show a
 * sheet, wait, and apply an outcome only if one came back. Voiding and abandoning share one path
 * and differ only in the words of the question.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_hotkeys.h"

#include "tavrolinde_mobile/src/screens/pos/pos_checkout.h"
#include "tavrolinde_mobile/src/widgets/pos_dialog_parts.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/held_carts.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <functional>

namespace tavro {

namespace pos_hotkeys_detail {

// F8 voids the cart; the footer's "Abandon" asks in its own words, so staff are never asked about a void
// they did not press.
QWidget *voidConfirmContent(QWidget *context, ModalRoute<bool> &route, bool abandon) {
  // The language is read once, while the dialog is being built, so its header, text and buttons
  // agree with each other.
  const bool bn = isBengaliContext(context);
  auto *content = new QWidget(context);
  content->setObjectName(QStringLiteral("pos-void-confirm"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(10);
  column->addWidget(posDialogHeader(content, QString(), ColorToken::fg,
                                    abandon ? trEnBn(bn, QStringLiteral("Abandon this sale?"), QStringLiteral("এই বিক্রয় বাদ দেবেন?"))
                                            : trEnBn(bn, QStringLiteral("Void this sale?"), QStringLiteral("এই বিক্রয় বাতিল করবেন?"))));
  column->addWidget(posDialogText(content,
                                  abandon ? trEnBn(bn, QStringLiteral("Its lines, payments and customer will be cleared. Nothing is recorded."),
                                                   QStringLiteral("এর পণ্য, পেমেন্ট ও গ্রাহক মুছে যাবে। কিছুই রেকর্ড হবে না।"))
                                          : trEnBn(bn, QStringLiteral("The current cart will be cleared."),
                                                   QStringLiteral("বর্তমান কার্ট মুছে যাবে।")),
                                  true));
  QHBoxLayout *actions = posDialogActions();
  QPushButton *cancel = posDialogButton(content, trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")),
                                        QStringLiteral("pos-void-confirm-cancel"), "text");
  QPushButton *ok = posDialogButton(content,
                                    abandon ? trEnBn(bn, QStringLiteral("Abandon"), QStringLiteral("বাদ দিন"))
                                            : trEnBn(bn, QStringLiteral("Void"), QStringLiteral("বাতিল করুন")),
                                    QStringLiteral("pos-void-confirm-ok"), "filled");
  actions->addWidget(cancel);
  actions->addWidget(ok);
  column->addLayout(actions);
  // Both buttons answer by closing the route, which the lambdas hold by reference, so the route
  // must outlive this content. Naming content as the receiver drops the connections when it is
  // destroyed.
  QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
  QObject::connect(ok, &QPushButton::clicked, content, [&route] { route.close(true); });
  return content;
}

QCoro::Task<std::optional<bool>> showVoidConfirm(QWidget *context, bool abandon) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 400;
  // The flag is captured by value because the builder is handed over and must not depend on this
  // function's parameters.
  ModalContentBuilder<bool> build = [abandon](ModalRoute<bool> &route) { return voidConfirmContent(route.context(), route, abandon); };
  return showAppModalSheet<bool>(context, std::move(build), options);
}

// Judges by lines alone: a cart with a customer but no lines counts as empty here.
bool cartHasLines(ProviderContainer &container) { return !container.read(posCartProvider).lines.isEmpty(); }

// Does nothing for a cart without lines or when no discount sheet is set. The arguments are copied
// into the coroutine's frame, so they stay valid after the shortcut's lambda has returned.
QCoro::Task<void> discount(QPointer<QWidget> body, ProviderContainer *container) {
  if (!cartHasLines(*container) || !posSaleSheets().discount) co_return;
  const std::optional<PosDiscountDialogResult> result = co_await posSaleSheets().discount(body, *container);
  // The widget can be destroyed while the sheet is open, which makes the QPointer null. In that
  // case, or when the sheet gives no result, the cart keeps its discount as it was.
  if (!body || !result) co_return;
  applyPosDiscountResult(*container, *result);
}

// Unlike the discount, this does not ask for lines, so a customer can be attached before the first
// item is added.
QCoro::Task<void> attach(QPointer<QWidget> body, ProviderContainer *container) {
  if (!posSaleSheets().customer) co_return;
  const std::optional<PosCustomerAttachResult> pick = co_await posSaleSheets().customer(body, *container);
  if (!body || !pick) co_return;
  applyAttachedCustomer(*container, pick->customer, pick->fresh, isBengaliContext(body));
}

// Lines are thrown away only when asked; a cart without lines just lets go of its customer and prescription.
QCoro::Task<void> voidCart(QPointer<QWidget> body, ProviderContainer *container, bool abandon = false) {
  if (cartHasLines(*container)) {
    const std::optional<bool> answer = co_await showVoidConfirm(body, abandon);
    // No answer counts the same as Cancel: only an explicit true goes on to clear the sale.
    if (!answer || !*answer) co_return;
  }
  // The cart's clear last: it drops the draft saves the discount and payments ask for.
  container->notifier(cartDiscountProvider).clear();
  container->notifier(posPaymentsProvider).clear();
  container->notifier(posCartProvider).clear();
  container->set(posAttachedCustomerProvider, std::nullopt);
  // Reset together with the customer, so the next sale does not start with this one's prescription
  // already marked as validated.
  container->set(hasValidatedRxProvider, false);
  // The stale-stock banner speaks of the cart just voided: its shortfall goes with its warnings.
  container->set(posStaleStockWarningsProvider, QList<StaleStockWarning>{});
  container->set(posRestoreShortfallProvider, RestoreShortfall{});
}

// The shortcut is a child of body and fires only while focus is in body or one of its child
// widgets. Binding the same key twice on one body makes it ambiguous, and Qt then stops emitting
// activated for it.
void bind(QWidget *body, Qt::Key key, std::function<void()> action) {
  auto *shortcut = new QShortcut(QKeySequence(key), body);
  shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  shortcut->setAutoRepeat(true);
  QObject::connect(shortcut, &QShortcut::activated, body, std::move(action));
}

}  // namespace pos_hotkeys_detail

// The task starts at once, so for a cart without lines everything is already cleared when this
// returns. With lines, it finishes after the question is answered. The container must live until
// then.
QCoro::Task<void> PosHotkeys::voidSale(QWidget *context, ProviderContainer &container) {
  return pos_hotkeys_detail::voidCart(QPointer<QWidget>(context), &container);
}

QCoro::Task<void> PosHotkeys::abandonSale(QWidget *context, ProviderContainer &container) {
  return pos_hotkeys_detail::voidCart(QPointer<QWidget>(context), &container, true);
}

void PosHotkeys::holdSale(QWidget *context, ProviderContainer &container) {
  if (!pos_hotkeys_detail::cartHasLines(container)) return;
  container.set(posStaleStockWarningsProvider, QList<StaleStockWarning>{});
  container.set(posRestoreShortfallProvider, RestoreShortfall{});
  try {
    const std::shared_ptr<HeldCartsController> held = container.read(heldCartsControllerProvider);
    // A missing controller or a false from holdCurrent ends quietly: no message is shown, neither
    // success nor failure.
    if (!held || !held->holdCurrent()) return;
  } catch (const std::exception &failure) {
    // Nothing was parked and nothing cleared: the store failed before the cart was let go.
    const QString detail = QString::fromUtf8(failure.what());
    reportError(detail, QString(), QStringLiteral("pos.hold_failed"));
    // The detail is filled in after the language is chosen, so both texts must keep their %1.
    showAppSnackBarOn(context,
                      trEnBn(context, QStringLiteral("Sale not held — this device could not store it (%1). The cart is still here."),
                             QStringLiteral("বিক্রি রাখা হয়নি — এই ডিভাইসে সংরক্ষণ করা যায়নি (%1)। কার্ট যেমন ছিল তেমনই আছে।"))
                          .arg(detail),
                      QStringLiteral("pos-sale-not-held"));
    return;
  }
  showAppSnackBarOn(context, trEnBn(context, QStringLiteral("Sale held — start the next customer."),
                                    QStringLiteral("বিক্রি রাখা হয়েছে — পরের গ্রাহক শুরু করুন।")),
                    QStringLiteral("pos-sale-held"));
}

// Call once per body, since a second call would bind every key again. The container is kept as a
// plain pointer and must outlive body, while body itself is watched through a QPointer.
void PosHotkeys::wrap(ProviderContainer &container, QWidget *body) {
  using namespace pos_hotkeys_detail;
  ProviderContainer *c = &container;
  QPointer<QWidget> scope(body);
  bind(body, Qt::Key_F2, [c, scope] { fireAndForget(discount(scope, c), QStringLiteral("pos.key_discount")); });
  bind(body, Qt::Key_F3, [c, scope] { fireAndForget(attach(scope, c), QStringLiteral("pos.key_customer")); });
  bind(body, Qt::Key_F4, [c, scope] {
    if (scope) holdSale(scope, *c);
  });
  // The request is a counter, not a flag: going from 4 to 5 and then to 6 makes every press a new
  // value, and nothing has to be reset in between.
  bind(body, Qt::Key_F5, [c] { c->set(posPayHotkeyRequestProvider, c->read(posPayHotkeyRequestProvider) + 1); });
  bind(body, Qt::Key_F8, [c, scope] { fireAndForget(voidCart(scope, c), QStringLiteral("pos.key_void")); });
}

}  // namespace tavro
