/*
 * Builds the buttons and overflow menu that act on one product, and runs the longer operations
 * behind them as coroutines. A click handler captures what it needs by value and starts its
 * operation with fireAndForget, because the handlers outlive the call that built them. The
 * operations that ask the user something first hold the page in a QPointer and give up once it is
 * gone. A finished archive or delete reports on the page, invalidates the product and the list,
 * and only then queues the way back. The add-stock path invalidates the product alone, since the
 * user stays on its page.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_detail_actions.h"

#include "tavrolinde_mobile/src/deeplink/storefront_address.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/add_batch_sheet.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/products_online.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/detail_dialogs.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace tavro {

namespace {

// The key becomes the object name, by which the button can be found. The parent owns the button,
// so callers only keep the pointer to place it in the bar.
QToolButton *actionButton(const QString &key, const QString &icon, const QString &tip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setIcon(themedIcon(icon, ColorToken::fg, button));
  button->setToolTip(tip);
  button->setAutoRaise(true);
  button->setIconSize({20, 20});
  return button;
}

// The id is percent-encoded because it forms a single path segment; a slash or question mark
// inside it would otherwise change the route.
QString bulkVariantStockPath(const QString &groupId) {
  return QStringLiteral("/home/inventory/variant-bulk-stock/") + encodeUriComponent(groupId);
}

// Reloads the page's product and the lists after it was archived or deleted.
void refreshInventoryAfterLifecycleChange(ProviderContainer &container, const QString &productId) {
  container.invalidate(productDetailProvider(productId));
  container.invalidate(inventoryProvider);
}

// Pops on the next turn of the event loop, so the coroutine that asked for it finishes before its
// page is taken off the stack. Whether a pop is possible is tested twice: now, to avoid queuing a
// pointless timer, and again when the timer fires, since the stack may have changed in between. A
// null router does nothing.
void leaveProductPage(Router *router) {
  QPointer<Router> target(router);
  if (!target || !target->canPop()) return;
  // The router is also the timer's context object, so the call is dropped if the router is
  // destroyed first.
  QTimer::singleShot(0, target, [target] {
    if (target && target->canPop()) target->pop();
  });
}

// Serialized stock-in is its own page: once the stack is back below it, the product is read again whatever
// happened there.
void openSerializedIntake(const ProductDetailActionContext &context, const Product &product) {
  if (!context.router) return;
  // Both values are encoded because a product name may hold spaces, ampersands or Bengali text
  // that would break up the query.
  const QString location = QStringLiteral("/home/inventory/serialized-intake?model_id=") + encodeUriComponent(product.id) +
                           QStringLiteral("&model_name=") + encodeUriComponent(product.name);
  Router *router = context.router;
  // The depth is taken before the push and is the mark to return to. With 3 pages below, the
  // intake page makes 4; a page opened from it makes 5 and changes nothing here, and only a drop
  // to 3 or fewer counts as having come back.
  const std::size_t below = router->stack().size();
  router->push(location);
  // A push that did not deepen the stack opened no page, so there is no return to wait for.
  if (router->stack().size() <= below) return;
  ProviderContainer *container = context.container;
  const QString productId = product.id;
  // The watcher exists to end the connection after one return: deleting it disconnects the lambda.
  // As a child of the router it also goes when the router does.
  auto *watcher = new QObject(router);
  QObject::connect(router, &Router::changed, watcher, [router, watcher, below, container, productId] {
    if (router->stack().size() > below) return;
    watcher->deleteLater();
    container->invalidate(productDetailProvider(productId));
  });
}

// Takes its arguments by value because the coroutine frame lives on after the click handler has
// returned; references would dangle after the first wait. Serialized products go to their own
// page, others to the batch sheet.
QCoro::Task<void> addStockFor(ProductDetailActionContext context, Product product) {
  if (product.isSerialized()) {
    openSerializedIntake(context, product);
    co_return;
  }
  QPointer<QWidget> page(context.page);
  ProviderContainer *container = context.container;
  // Copied before the product is moved into the sheet on the next line, as the id is still needed
  // afterwards.
  const QString productId = product.id;
  const std::optional<bool> created = co_await showAddBatchSheet(context.page, std::move(product));
  // Only an explicit true reloads the product. An empty result and false both mean there is
  // nothing new to read.
  if (!page || created != std::optional<bool>(true)) co_return;
  container->invalidate(productDetailProvider(productId));
}

}  // namespace

// Gives false without launching when there is no active workspace or when no address can be formed
// from its slug, business type and the product id.
bool openProductStorefront(ProviderContainer &container, const QString &productId) {
  const std::optional<Workspace> workspace = container.read(activeWorkspaceProvider);
  if (!workspace) return false;
  const std::optional<QUrl> address = storefrontProductAddress(workspace->slug, workspace->businessType, productId);
  if (!address) return false;
  // A failure to open is not reported on the page.
  container.read(urlLauncherProvider)->launch(*address);
  return true;
}

QList<QWidget *> buildProductDetailActions(const ProductDetailActionContext &context,
                                           const AsyncValue<std::optional<ProductWithBatches>> &state, bool bn, bool wide,
                                           const QString &productId, QWidget *parent) {
  QList<QWidget *> controls;
  ProviderContainer &container = *context.container;
  const bool gadget = container.read(isGadgetProvider);
  // Two levels have to be filled: the state must carry a value, and that value must hold a
  // product. Loading, failure and a product that was not found all end up as an empty optional
  // here, and the code below treats them alike.
  const std::optional<Product> product =
      state.hasValue() && state.value() ? std::optional<Product>(state.value()->product) : std::nullopt;
  const bool inGroup = product && product->hasVariantGroup();
  const QString storeLabel = trEnBn(bn, QStringLiteral("View on website"), QStringLiteral("ওয়েবসাইটে দেখুন"));
  const QString bulkLabel = trEnBn(bn, QStringLiteral("Bulk stock variants"), QStringLiteral("ভ্যারিয়েন্টে একসাথে স্টক"));
  ProviderContainer *holder = context.container;
  Router *router = context.router;
  // The group id is copied and trimmed once, and the same lambda serves the wide button and the
  // narrow menu entry. A missing or blank id makes it do nothing instead of pushing a path without
  // its last segment.
  const auto openBulk = [router, groupId = product ? product->variantGroupId.value_or(QString()).trimmed() : QString()] {
    if (router && !groupId.isEmpty()) router->push(bulkVariantStockPath(groupId));
  };
  if (wide) {
    QToolButton *store = actionButton(QStringLiteral("product-detail-storefront"), QStringLiteral("globe"), storeLabel, parent);
    // The button itself is the connection's context, so the handler goes away with it when the bar
    // is rebuilt.
    QObject::connect(store, &QToolButton::clicked, store, [holder, productId] { openProductStorefront(*holder, productId); });
    controls.append(store);
  }
  // Without a loaded product the button is still present, though disabled, so it does not pop in
  // later. It is left out only once the product is known not to track stock.
  if (!product || product->stockTracked) {
    const bool serialized = product && product->isSerialized();
    QToolButton *add = actionButton(QStringLiteral("product-detail-add-batch"), QStringLiteral("plus-lg"),
                                    serialized ? trEnBn(bn, QStringLiteral("Add stock (IMEI/serial)"), QStringLiteral("স্টক যোগ (IMEI/সিরিয়াল)"))
                                               : trEnBn(bn, QStringLiteral("Add batch"), QStringLiteral("ব্যাচ যোগ করুন")),
                                    parent);
    add->setEnabled(product.has_value());
    if (product) {
      // The lambda keeps its own copy of the product as it was when the bar was built. A reload
      // needs a newly built bar for the click to act on newer values.
      QObject::connect(add, &QToolButton::clicked, add, [context, item = *product] {
        fireAndForget(addStockFor(context, item), QStringLiteral("product-detail.add-stock"));
      });
    }
    controls.append(add);
  }
  if (wide && gadget && inGroup) {
    QToolButton *bulk = actionButton(QStringLiteral("product-detail-bulk-variant-stock"), QStringLiteral("layers"), bulkLabel, parent);
    QObject::connect(bulk, &QToolButton::clicked, bulk, openBulk);
    controls.append(bulk);
  }
  QToolButton *edit = actionButton(QStringLiteral("product-detail-edit"), QStringLiteral("pencil"),
                                   trEnBn(bn, QStringLiteral("Edit product"), QStringLiteral("পণ্য সম্পাদনা")), parent);
  edit->setEnabled(product.has_value());
  // Needs just the id, so it can be connected before the product is known; until then the disabled
  // button delivers no clicks.
  QObject::connect(edit, &QToolButton::clicked, edit, [router, productId] {
    if (router) router->push(QStringLiteral("/home/inventory/products/") + encodeUriComponent(productId) + QStringLiteral("/edit"));
  });
  controls.append(edit);
  // The menu's entries depend on the product, so there is no overflow button before it has loaded.
  if (!product) return controls;

  QToolButton *more = actionButton(QStringLiteral("product-detail-overflow"), QStringLiteral("three-dots"),
                                   trEnBn(bn, QStringLiteral("More"), QStringLiteral("আরও")), parent);
  more->setPopupMode(QToolButton::InstantPopup);
  auto *menu = new QMenu(more);
  menu->setObjectName(QStringLiteral("product-detail-overflow-menu"));
  // The menu is the context of every entry's connection, and addAction makes it the owner of the
  // entry as well.
  const auto item = [menu](const QString &key, const QString &label, auto action) {
    QAction *entry = menu->addAction(label);
    entry->setObjectName(key);
    QObject::connect(entry, &QAction::triggered, menu, action);
  };
  // In a narrow window the storefront and bulk actions move from the bar into this menu, under
  // different object names. The conditions mirror those of the bar, so a loaded product offers
  // each action in one place, never both.
  if (!wide) item(QStringLiteral("product-detail-store"), storeLabel, [holder, productId] { openProductStorefront(*holder, productId); });
  if (!wide && gadget && inGroup) item(QStringLiteral("product-detail-bulk"), bulkLabel, openBulk);
  if (product->isSerialized()) {
    item(QStringLiteral("product-detail-reprice"), trEnBn(bn, QStringLiteral("Re-price stock units"), QStringLiteral("স্টক ইউনিটের দাম নতুন করে দিন")),
         [context, productId, bn] { fireAndForget(repriceProductUnits(context, productId, bn), QStringLiteral("product-detail.reprice")); });
  }
  item(QStringLiteral("product-detail-archive"), trEnBn(bn, QStringLiteral("Archive"), QStringLiteral("আর্কাইভ")),
       [context, productId, bn] { fireAndForget(confirmArchiveProduct(context, productId, bn), QStringLiteral("product-detail.archive")); });
  item(QStringLiteral("product-detail-delete"), trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন")),
       [context, productId, bn] { fireAndForget(confirmDeleteProduct(context, productId, bn), QStringLiteral("product-detail.delete")); });
  // setMenu does not take ownership; the menu is deleted with the button because it was created as
  // its child.
  more->setMenu(menu);
  controls.append(more);
  return controls;
}

// Asks for the connection first, then for confirmation, then sends the request. Being offline can
// show up at three points: before the dialog, as an empty answer, and as a network error. All
// three give the same message, prepared once at the top.
QCoro::Task<void> repriceProductUnits(ProductDetailActionContext context, QString productId, bool bn) {
  QPointer<QWidget> page(context.page);
  ProviderContainer *container = context.container;
  const QString offline = detailNeedsConnectionText(bn);
  if (!canAskProducts(*container)) {
    showAppSnackBarOn(page, offline);
    co_return;
  }
  DetailConfirmSetup ask;
  ask.key = QStringLiteral("product-reprice-dialog");
  ask.title = trEnBn(bn, QStringLiteral("Re-price units?"), QStringLiteral("ইউনিটের দাম বদলাবেন?"));
  ask.text = trEnBn(bn, QStringLiteral("Every in-stock unit's price will be set to this product's current selling price."),
                    QStringLiteral("স্টকে থাকা প্রতিটি ইউনিটের দাম এই পণ্যের বর্তমান বিক্রয়মূল্যে বসানো হবে।"));
  ask.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  ask.confirmLabel = trEnBn(bn, QStringLiteral("Re-price"), QStringLiteral("দাম বদলান"));
  ask.confirmKey = QStringLiteral("product-reprice-confirm");
  const std::optional<bool> yes = co_await askDetailConfirm(page, ask);
  // The page is tested after the dialog because it may have been closed while the question was
  // open; nothing is sent in that case.
  if (yes != std::optional<bool>(true) || !page) co_return;
  const std::optional<ProductsResult<qint64>> sent = co_await repriceProductUnitsOnline(*container, productId);
  // The request has already gone out by now. A closed page only means that its outcome is not
  // shown.
  if (!page) co_return;
  if (!sent) {
    showAppSnackBarOn(page, offline);
    co_return;
  }
  const ProductsResult<qint64> &result = *sent;
  if (result.isOk()) {
    showAppSnackBarOn(page, trEnBn(bn, QStringLiteral("%1 unit(s) re-priced"), QStringLiteral("%1টি ইউনিটের দাম বদলানো হয়েছে"))
                               .arg(localizedInt(result.value(), bn)));
  } else if (result.error().kind() == ProductsErrorKind::network) {
    showAppSnackBarOn(page, offline);
  } else {
    showAppSnackBarOn(page, trEnBn(bn, QStringLiteral("Re-pricing failed"), QStringLiteral("দাম বদলানো যায়নি")));
  }
}

QCoro::Task<void> confirmArchiveProduct(ProductDetailActionContext context, QString productId, bool bn) {
  QPointer<QWidget> page(context.page);
  DetailConfirmSetup ask;
  ask.key = QStringLiteral("product-archive-dialog");
  ask.title = trEnBn(bn, QStringLiteral("Archive product?"), QStringLiteral("পণ্য আর্কাইভ করবেন?"));
  ask.text = trEnBn(bn, QStringLiteral("The product will be hidden from POS and the website. History is kept."),
                    QStringLiteral("পণ্যটি POS ও ওয়েবসাইট থেকে লুকানো থাকবে। ইতিহাস রাখা হবে।"));
  ask.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  ask.confirmLabel = trEnBn(bn, QStringLiteral("Archive"), QStringLiteral("আর্কাইভ"));
  ask.confirmKey = QStringLiteral("product-archive-confirm");
  const std::optional<bool> yes = co_await askDetailConfirm(page, ask);
  if (yes != std::optional<bool>(true) || !page) co_return;
  ProviderContainer &container = *context.container;
  // Starts out as an error, so that an exception thrown before the assignment below leaves a
  // failure in place and takes the same path as a refused archive.
  ProductActionResult result = Err(ProductActionError(ProductActionErrorKind::productNotFound));
  try {
    result = container.read(productActionsControllerProvider)->setArchived(productId);
  } catch (const std::exception &) {
    // A database failure leaves the product as it was; the message below says so.
  }
  if (result.isErr()) {
    showAppSnackBarOn(page, trEnBn(bn, QStringLiteral("Archive failed"), QStringLiteral("আর্কাইভ করা যায়নি")));
    co_return;
  }
  // The message needs the page, so it comes before leaving. No wait follows the check made after
  // the dialog, which is why the page is not tested again here.
  showAppSnackBarOn(page, trEnBn(bn, QStringLiteral("Product archived"), QStringLiteral("পণ্য আর্কাইভ হয়েছে")));
  refreshInventoryAfterLifecycleChange(container, productId);
  leaveProductPage(context.router);
}

// Turns the error code into advice the user can act on, tested from the top down. An error without
// a code matches none of the comparisons and ends at the PIN text, if its kind is unauthorized, or
// at the general failure. For example, product_has_stock with a stock_qty of 12 gives "This
// product has 12 in stock"; without that detail the wording leaves the number out.
QString productDeleteFailureText(const ProductsError &error, bool bn) {
  const std::optional<QString> code = error.code();
  if (code == QLatin1String("product_has_stock")) {
    if (const std::optional<qint64> n = error.detailInt("stock_qty")) {
      return trEnBn(bn, QStringLiteral("This product has %1 in stock — write it off or sell it, then delete."),
                    QStringLiteral("এই পণ্যের স্টকে %1টি আছে — আগে রাইট-অফ বা বিক্রি করুন, তারপর মুছুন।"))
          .arg(*n);
    }
    return trEnBn(bn, QStringLiteral("This product has stock on hand — write it off or sell it, then delete."),
                  QStringLiteral("এই পণ্যের স্টক আছে — আগে রাইট-অফ বা বিক্রি করুন, তারপর মুছুন।"));
  }
  if (code == QLatin1String("product_has_sales")) {
    return trEnBn(bn, QStringLiteral("This product has sales history — archive it instead."),
                  QStringLiteral("এই পণ্যের বিক্রির ইতিহাস আছে — বরং আর্কাইভ করুন।"));
  }
  if (code == QLatin1String("product_has_units")) {
    if (const std::optional<qint64> n = error.detailInt("units")) {
      return trEnBn(bn, QStringLiteral("This product has %1 IMEI/serial unit(s) — archive it instead."),
                    QStringLiteral("এই পণ্যের %1টি IMEI/সিরিয়াল ইউনিট আছে — বরং আর্কাইভ করুন।"))
          .arg(*n);
    }
    return trEnBn(bn, QStringLiteral("This product has IMEI/serial unit history — archive it instead."),
                  QStringLiteral("এই পণ্যের IMEI/সিরিয়াল ইউনিটের ইতিহাস আছে — বরং আর্কাইভ করুন।"));
  }
  if (code == QLatin1String("product_has_history")) {
    // In Bengali the text is fixed, while English prefers the message carried by the error and
    // uses its own sentence only if that is empty.
    if (bn) return QStringLiteral("এই পণ্যটি কোনো নথিতে আছে — বরং আর্কাইভ করুন।");
    return error.message().isEmpty() ? QStringLiteral("This product is referenced by a document — archive it instead.") : error.message();
  }
  // The kind is looked at only here, after the codes about stock, sales, units and history, so
  // those keep their more precise text even on an unauthorized error. The codes further down do
  // not: with that kind they also read as a PIN problem.
  if (code == QLatin1String("manager_pin_required") || code == QLatin1String("manager_pin_invalid") ||
      error.kind() == ProductsErrorKind::unauthorized) {
    return trEnBn(bn, QStringLiteral("Manager PIN required or incorrect."), QStringLiteral("ম্যানেজার পিন দরকার অথবা ভুল।"));
  }
  // The two other refusals a removal meets: the user's role may not change products, or another device
  // removed it first.
  if (code == QLatin1String("forbidden")) {
    return trEnBn(bn, QStringLiteral("You are not allowed to delete products."), QStringLiteral("পণ্য মোছার অনুমতি আপনার নেই।"));
  }
  if (code == QLatin1String("not_found")) {
    return trEnBn(bn, QStringLiteral("This product is no longer on the server."), QStringLiteral("এই পণ্যটি সার্ভারে আর নেই।"));
  }
  return trEnBn(bn, QStringLiteral("Delete failed"), QStringLiteral("মোছা যায়নি"));
}

QCoro::Task<void> confirmDeleteProduct(ProductDetailActionContext context, QString productId, bool bn) {
  QPointer<QWidget> page(context.page);
  ProviderContainer &container = *context.container;
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  // The user's id goes into the attestation hash and into the delete call, so without one there is
  // no point in opening the PIN dialog.
  if (!user || user->id.isEmpty()) {
    showAppSnackBarOn(page, trEnBn(bn, QStringLiteral("Manager PIN required — no signed-in user."),
                                  QStringLiteral("ম্যানেজার পিন দরকার — কেউ সাইন ইন করা নেই।")));
    co_return;
  }
  ManagerPinOptions options;
  options.hint = trEnBn(bn,
                        QStringLiteral("Only a product created in error can be deleted (archive it if it has stock on hand, units or "
                                       "sales). Enter your manager PIN to confirm."),
                        QStringLiteral("শুধু ভুল করে তৈরি পণ্যই মোছা যায় (স্টক, ইউনিট বা বিক্রি থাকলে আর্কাইভ করুন)। নিশ্চিত করতে "
                                       "আপনার ম্যানেজার পিন দিন।"));
  options.actionLabel = trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন"));
  options.destructive = true;
  options.icon = QStringLiteral("trash");
  options.pinFieldKey = QStringLiteral("product-delete-pin");
  options.submitKey = QStringLiteral("product-delete-confirm");
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(
      page, &container, trEnBn(bn, QStringLiteral("Delete product?"), QStringLiteral("পণ্য মুছবেন?")), options);
  // No result from the dialog means no PIN to work with, so the delete ends silently and the
  // product is untouched.
  if (!pin || !page) co_return;
  // This is the id read before the dialog opened. Hash and call must name the same user, so it is
  // not read again after the wait.
  const QString userId = user->id;
  // The PIN goes no further than this line; the controller is given the hash and the user id.
  const QString hash = pinAttestationHash(userId, pin->pin);
  // Holding the shared pointer keeps the controller alive through the wait below, even if the
  // container lets go of it meanwhile.
  const std::shared_ptr<ProductActionsController> actions = container.read(productActionsControllerProvider);
  const ProductsResult<QString> result = co_await actions->hardDelete(productId, hash, userId);
  if (!page) co_return;
  if (result.isErr()) {
    // A refused delete leaves the user on the page, where archiving is still on offer.
    showAppSnackBarOn(page, productDeleteFailureText(result.error(), bn));
    co_return;
  }
  showAppSnackBarOn(page, trEnBn(bn, QStringLiteral("Product deleted"), QStringLiteral("পণ্য মুছে ফেলা হয়েছে")));
  refreshInventoryAfterLifecycleChange(container, productId);
  leaveProductPage(context.router);
}

}  // namespace tavro
