/*
 * Works the program through its own widgets as a person at the till would: widgets are looked up
 * by object name, clicked and typed into with QTest, and a step goes on once the screen, the
 * router or a provider shows the result. The shift close, the Z report and the printer address go
 * straight to their providers instead. Waiting turns the event loop, so coroutines started with
 * fireAndForget advance while a step waits for them. A step that fails returns a StepResult with
 * what was on show, and steps built from smaller ones hand the first failure on. Order matters:
 * sign in, open the counter, open the shift, fill the cart, pay, then print the receipt from the
 * dialog that paying leaves open.
 */
#include "tests/support/road/road_steps.h"

#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/pos/open_shift_prompt.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/state/shift_lifecycle.h"
#include "tavrolinde_mobile/src/state/z_receipt.h"
#include "tavrolinde_mobile/src/state/z_report.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include "tests/support/event_loop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace tavro::road {

namespace road_steps_detail {

// For failure messages only: two lines may read "prd_a×2, prd_b×1". The plain quantity is shown,
// so the milli amount of a weighed line does not appear here.
QString describeCart(const Cart &cart) {
  QStringList lines;
  for (const CartLine &line : cart.lines) lines << QStringLiteral("%1×%2").arg(line.product.id).arg(line.qty);
  return lines.isEmpty() ? QStringLiteral("an empty cart") : lines.join(QStringLiteral(", "));
}

// Stays suspended until the prompt closes, which is why openShift starts it without waiting and
// then types into the prompt. The container is held by address and has to outlive the prompt; the
// QPointer is null once its widget is deleted, and then nothing is shown.
QCoro::Task<void> promptForShift(QPointer<QWidget> context, ProviderContainer *container) {
  if (!context) co_return;
  co_await showOpenShiftPrompt(context, *container);
}

}  // namespace road_steps_detail

using namespace road_steps_detail;

// The program and the container are referred to, not owned, so both have to outlive the driver.
// The time given here is the limit for waits that name none of their own.
RoadDriver::RoadDriver(TavrolindeApp &root, ProviderContainer &container, int timeoutMs)
    : root_(&root), container_(container), timeoutMs_(timeoutMs) {}

Router &RoadDriver::router() const { return root_->router(); }

// Answers with the first visible match, a window itself before its descendants, or null. Nothing
// is cached: a page may replace its widgets whenever the event loop turns, so callers look a name
// up again rather than keep the pointer across a wait.
QWidget *RoadDriver::find(const QString &name) const {
  // The root's own window first: a closed panel's widgets linger hidden until they are deleted, so only a
  // shown one counts.
  QList<QWidget *> windows;
  if (root_) windows.append(root_->window());
  for (QWidget *top : QApplication::topLevelWidgets()) {
    // The root's window is among the top-level widgets too; skipping it here keeps it first in the
    // list and searched once.
    if (!windows.contains(top)) windows.append(top);
  }
  for (QWidget *window : std::as_const(windows)) {
    if (!window->isVisible()) continue;
    if (window->objectName() == name) return window;
    for (QWidget *widget : window->findChildren<QWidget *>(name)) {
      if (widget->isVisible()) return widget;
    }
  }
  return nullptr;
}

// For widgets whose names end in an id or an index the caller does not know yet. Only descendants
// of visible windows are matched, not the windows themselves.
QList<QWidget *> RoadDriver::findAll(const QString &prefix) const {
  QList<QWidget *> found;
  for (QWidget *top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (QWidget *widget : top->findChildren<QWidget *>()) {
      // A dialog with a parent is a top-level widget and also a descendant of its parent's window,
      // so its widgets come up twice. Without the check for duplicates, payCash and payOnAccount,
      // which insist on exactly one match, would count two.
      if (widget->isVisible() && widget->objectName().startsWith(prefix) && !found.contains(widget)) found.append(widget);
    }
  }
  return found;
}

// A negative time stands for the driver's own limit; zero is passed on as it is. The condition is
// asked again and again, so it has to be cheap and bear repetition; several callers also use it to
// keep the last state they saw for their failure message.
bool RoadDriver::waitFor(const std::function<bool()> &done, int timeoutMs) const {
  return test::processEventsUntil(done, timeoutMs < 0 ? timeoutMs_ : timeoutMs);
}

// The condition stores what it finds, so the result is the widget of the last look, or null when
// the time ran out.
QWidget *RoadDriver::waitForWidget(const QString &name, int timeoutMs) const {
  QWidget *widget = nullptr;
  waitFor([&] { return (widget = find(name)) != nullptr; }, timeoutMs);
  return widget;
}

// The condition is never true, so the loop turns for the whole time: settle(200) takes 200 ms
// however soon the program is ready. It proves nothing about the outcome, so steps that need one
// wait for it separately.
void RoadDriver::settle(int ms) { test::processEventsUntil([] { return false; }, ms); }

// Looks the button up anew at each turn, since a page may rebuild it while it is waited for. Done
// means only that the button was pressed; the caller waits for whatever the press should bring.
StepResult RoadDriver::click(const QString &name) const {
  QAbstractButton *button = nullptr;
  const bool ready = waitFor([&] {
    button = find<QAbstractButton>(name);
    return button && button->isEnabled();
  });
  if (!ready) {
    // The pointer left by the last look tells the two failures apart: a button that was there but
    // disabled, or none by that name.
    return StepResult::failed(button ? name + QStringLiteral(" stays disabled") : QStringLiteral("no button ") + name);
  }
  QTest::mouseClick(button, Qt::LeftButton);
  settle();
  return StepResult::done();
}

// Replaces what the field holds by key events, as a person would, so the field's validator and its
// editing signals take part. The field is read again after settling and so has to outlive its own
// input; the second-factor field, which may go with its page, is typed key by key in
// reopenWorkspace instead.
StepResult RoadDriver::type(const QString &name, const QString &text, int delayMs) const {
  auto *field = qobject_cast<QLineEdit *>(waitForWidget(name));
  if (!field) return StepResult::failed(QStringLiteral("no field ") + name);
  field->setFocus();
  field->selectAll();
  // With everything selected, one Backspace empties the field, whatever its length.
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text, Qt::NoModifier, delayMs);
  settle();
  // A Bengali page's amount fields show typed digits in Bengali: the same number, in the page's digits.
  QString held = field->text();
  for (QChar &c : held) {
    // The ten Bengali digits are consecutive from U+09E6, so the offset is the digit's value:
    // U+09E8 gives 2 and becomes '2'. A field showing ২৫০ is thus compared as 250.
    if (c.unicode() >= 0x09E6 && c.unicode() <= 0x09EF) c = QChar(u'0' + (c.unicode() - 0x09E6));
  }
  // A field that drops, limits or reformats characters ends the step here, so the caller has to
  // pass the text in the form the field finally shows. The message quotes the field as it stands,
  // with its own digits.
  if (held != text) {
    return StepResult::failed(QStringLiteral("%1 holds \"%2\" after typing \"%3\"").arg(name, field->text(), text));
  }
  return StepResult::done();
}

// Sends the code the way a keyboard-wedge scanner does: the characters without a pause, then
// Return. Each goes through toLatin1, which yields zero for a character outside Latin-1, so codes
// have to stay within that range.
void RoadDriver::wedgeScan(QWidget *field, const QString &code) {
  field->setFocus();
  for (const QChar c : code) QTest::keyClick(field, c.toLatin1());
  QTest::keyClick(field, Qt::Key_Return);
  settle();
}

// `entry` names the button that leads from the first page to the sign-in form. The step ends only
// when the home shell exists, not merely when the address says /home, because the later steps work
// inside that shell.
StepResult RoadDriver::signIn(const QString &email, const QString &password, const QString &entry) const {
  // A fresh device's launcher hands over to the landing page; its way in is the sign-in in its header.
  if (StepResult pressed = click(entry); !pressed) {
    return StepResult::failed(pressed.error() + QStringLiteral(" at ") + router().location());
  }
  if (StepResult typed = type(QStringLiteral("login-email-field"), email); !typed) return typed;
  if (StepResult typed = type(QStringLiteral("login-password-field"), password); !typed) return typed;
  if (StepResult pressed = click(QStringLiteral("login-submit")); !pressed) return pressed;
  if (!waitFor([&] { return router().location().startsWith(QLatin1String("/home")); })) {
    return StepResult::failed(QStringLiteral("the sign-in stays at ") + router().location());
  }
  if (!waitFor([&] { return root_->routerView()->shell() != nullptr; })) {
    return StepResult::failed(QStringLiteral("no home shell"));
  }
  return StepResult::done();
}

// Starts from the launcher and copes with both outcomes of opening a saved workspace: a session
// still held leads straight to /home, otherwise the sign-in form is filled in. An empty `totp`
// means no second factor is expected; if the program asks for one all the same, the last wait runs
// out and reports the location.
StepResult RoadDriver::reopenWorkspace(const QString &slug, const QString &email, const QString &password,
                                       const QString &totp) const {
  if (StepResult pressed = click(QStringLiteral("launcher-workspace-") + slug); !pressed) return pressed;
  // A workspace without a session asks for the sign-in; its e-mail may be filled in already.
  if (!waitFor([&] {
        // Either result ends the wait; which one it was is read from the location below.
        return router().location().startsWith(QLatin1String("/home")) || find(QStringLiteral("login-password-field"));
      })) {
    return StepResult::failed(QStringLiteral("opening the saved workspace stays at ") + router().location());
  }
  if (!router().location().startsWith(QLatin1String("/home"))) {
    // Left alone when the right address is already there, and passed over when the page shows no
    // such field.
    if (auto *field = find<QLineEdit>(QStringLiteral("login-email-field")); field && field->text() != email) {
      if (StepResult typed = type(QStringLiteral("login-email-field"), email); !typed) return typed;
    }
    if (StepResult typed = type(QStringLiteral("login-password-field"), password); !typed) return typed;
    if (StepResult pressed = click(QStringLiteral("login-submit")); !pressed) return pressed;
    if (!totp.isEmpty()) {
      // The six digits submit themselves once all are in, and the page may go with its field.
      const QPointer<QLineEdit> code = qobject_cast<QLineEdit *>(waitForWidget(QStringLiteral("login-totp-field")));
      if (!code) return StepResult::failed(QStringLiteral("no second-factor code asked for at ") + router().location());
      code->setFocus();
      for (const QChar c : totp) {
        // The pointer is checked before every key because an earlier one may have submitted the
        // form and deleted the field.
        if (code) QTest::keyClick(code.data(), c.toLatin1());
      }
    }
  }
  if (!waitFor([&] { return router().location().startsWith(QLatin1String("/home")) && root_->routerView()->shell(); })) {
    return StepResult::failed(QStringLiteral("the second sign-in stays at ") + router().location());
  }
  return StepResult::done();
}

// The last value read is kept outside the condition, so a failure can tell a wrong branch from
// none at all.
StepResult RoadDriver::waitForBranch(const QString &branchId) const {
  std::optional<BranchContext> branch;
  if (waitFor([&] {
        branch = container_.read(branchContextProvider);
        return branch && branch->branchId == branchId;
      })) {
    return StepResult::done();
  }
  return StepResult::failed(QStringLiteral("the branch bound is \"%1\", not %2")
                                .arg(branch ? branch->branchId : QStringLiteral("none"), branchId));
}

// Both counts have to match exactly, so surplus rows fail the step as missing ones do. In the
// product range the upper bound is a backtick because it is the character right after the
// underscore (0x60 after 0x5F): under SQLite's default byte-wise order the range holds just the
// ids that begin with "prd_".
StepResult RoadDriver::waitForCatalog(int products, int batches) const {
  // The pulled products by their server ids, read from the key's own index: a LIKE reads every row.
  const QString productSql = QStringLiteral("SELECT COUNT(*) FROM products WHERE id >= 'prd_' AND id < 'prd`'");
  const QString batchSql = QStringLiteral("SELECT COUNT(*) FROM batches");
  // The batches first: they come last, and a table counted whole reads its smallest index at once, where the
  // products' range is stepped through row by row; so the products are counted once the batches are in.
  const auto complete = [&] { return count(batchSql) == batches && count(productSql) == products; };
  // The event loop runs as the program's own does, waiting for its next event, and the rows are counted ten
  // times a second: the general wait sleeps a millisecond between two turns of the loop, and the pull, which
  // yields between its chunks and pages, took thousands of turns, most of its wall time asleep.
  if (!complete()) {
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
      if (complete()) loop.quit();
    });
    // The loop is left only through quit, and the counts may never match, so this second timer is
    // what bounds the wait.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start();
    deadline.start(timeoutMs_);
    loop.exec();
  }
  // Counted afresh, since the loop may have ended by either timer. A catalogue completed just
  // before the deadline still passes.
  if (complete()) return StepResult::done();
  return StepResult::failed(QStringLiteral("the catalogue holds %1 of %2 products and %3 of %4 batches")
                                .arg(count(productSql))
                                .arg(products)
                                .arg(count(batchSql))
                                .arg(batches));
}

// Tries the sidebar row first and falls back to the router when no row shows or the click did not
// lead to `route`. The comparison is by prefix, so a page below the route counts as arrived. No
// result is returned: callers wait for a widget of the page they want.
void RoadDriver::navigate(const QString &destination, const QString &route) const {
  // The sidebar's row when it shows one (a section may be folded, the counter may hide the sidebar).
  if (auto *row = find<QAbstractButton>(QStringLiteral("sidebar-row-") + destination)) {
    QTest::mouseClick(row, Qt::LeftButton);
    settle();
    if (router().location().startsWith(route)) return;
  }
  router().go(route);
  settle();
}

// The search field is the sign that the counter is ready: openShift, the searches and the scans
// all start from it.
StepResult RoadDriver::openCounter() const {
  navigate(QStringLiteral("pos"), QStringLiteral("/home/pos"));
  if (!waitForWidget(QStringLiteral("pos-search"))) {
    return StepResult::failed(QStringLiteral("the counter's search does not show at ") + router().location());
  }
  return StepResult::done();
}

// Brings the prompt up itself rather than wait for the program to ask. The counter has to be open
// already, as its search field is the widget the prompt is shown for; its absence fails at once,
// without a wait.
StepResult RoadDriver::openShift(const QString &openingFloat) const {
  QWidget *search = find(QStringLiteral("pos-search"));
  if (!search) return StepResult::failed(QStringLiteral("the counter is not open"));
  fireAndForget(promptForShift(search, &container_), QStringLiteral("road.open-shift"));
  if (StepResult typed = type(QStringLiteral("pos-open-shift-float-field"), openingFloat); !typed) return typed;
  if (StepResult pressed = click(QStringLiteral("pos-open-shift-submit")); !pressed) return pressed;
  if (!waitFor([&] { return find(QStringLiteral("pos-open-shift-prompt")) == nullptr; })) {
    // Read as a property, so the message comes through whatever widget class shows it, as long as
    // that class has a text property.
    const auto *error = find<QWidget>(QStringLiteral("pos-open-shift-error"));
    return StepResult::failed(QStringLiteral("the shift prompt stays open") +
                              (error ? QStringLiteral(": ") + error->property("text").toString() : QString()));
  }
  return StepResult::done();
}

// Shared by picking and weighing. Returns the field so the caller can clear it after the sale line
// is in, or null with `failure` filled in; `failure` has to point to a result.
QLineEdit *RoadDriver::searchFor(const QString &typed, const QString &tile, const QString &goneTile,
                                 StepResult *failure) const {
  auto *search = qobject_cast<QLineEdit *>(waitForWidget(QStringLiteral("pos-search")));
  if (!search) {
    *failure = StepResult::failed(QStringLiteral("no search field"));
    return nullptr;
  }
  search->setFocus();
  search->clear();
  // Typed as a person types, so the search waits out its debounce.
  QTest::keyClicks(search, typed, Qt::NoModifier, 60);
  // The wanted tile may be on show before the search has run at all. Naming a tile that has to
  // vanish proves that the list was really narrowed; with an empty `goneTile` the presence of the
  // wanted one is enough.
  if (!waitFor([&] { return find(tile) && (goneTile.isEmpty() || !find(goneTile)); })) {
    *failure = StepResult::failed(QStringLiteral("the search for \"%1\" does not narrow to %2").arg(typed, tile));
    return nullptr;
  }
  return search;
}

// Success is a cart with more lines than before, so this suits a product that gets a line of its
// own; a pick that only raised the quantity of an existing line would be reported as a failure.
StepResult RoadDriver::searchAndPick(const QString &typed, const QString &productId, const QString &goneProductId) const {
  const QString tile = QStringLiteral("pos-product-tile-") + productId;
  StepResult failure = StepResult::done();
  QLineEdit *search =
      searchFor(typed, tile, goneProductId.isEmpty() ? QString() : QStringLiteral("pos-product-tile-") + goneProductId, &failure);
  if (!search) return failure;
  const int before = cart().lineCount();
  // No event is processed between the search's last look and this one, so the tile found there is
  // still in place.
  QTest::mouseClick(find(tile), Qt::LeftButton);
  if (!waitFor([&] { return cart().lineCount() > before; })) {
    return StepResult::failed(QStringLiteral("picking %1 left %2").arg(productId, describeCart(cart())));
  }
  // Leaves the product list unfiltered for the next step.
  search->clear();
  settle();
  return StepResult::done();
}

// `lineCount` is the number of lines the whole cart should have afterwards, so the caller decides
// whether the weight joins an existing line or makes a new one.
StepResult RoadDriver::searchAndWeigh(const QString &typed, const QString &productId, const QString &weight,
                                      int lineCount) const {
  const QString tile = QStringLiteral("pos-product-tile-") + productId;
  StepResult failure = StepResult::done();
  QLineEdit *search = searchFor(typed, tile, QString(), &failure);
  if (!search) return failure;
  const auto weighed = [&] {
    qint64 milli = 0;
    // Adds up all lines of the product, counting a line without a milli quantity as zero: lines of
    // 250 and 500 give 750. The sum thus grows whether the weight went into an old line or a new
    // one.
    for (const CartLine &line : cart().lines) milli += line.product.id == productId ? line.qtyMilli.value_or(0) : 0;
    return milli;
  };
  const qint64 before = weighed();
  QTest::mouseClick(find(tile), Qt::LeftButton);
  if (StepResult typedWeight = type(QStringLiteral("pos-weight-field"), weight); !typedWeight) return typedWeight;
  if (StepResult pressed = click(QStringLiteral("pos-weight-add")); !pressed) {
    return StepResult::failed(pressed.error() + QStringLiteral(": ") + textOf(QStringLiteral("pos-weight-preview")));
  }
  // Both conditions are needed. When the weight joins an existing line the line count is right
  // before anything happens, and only the larger sum shows that the weight arrived.
  if (!waitFor([&] { return cart().lineCount() == lineCount && weighed() > before; })) {
    return StepResult::failed(QStringLiteral("weighing %1 left %2").arg(productId, describeCart(cart())));
  }
  search->clear();
  settle();
  return StepResult::done();
}

// `lineCount` is again the total the cart should hold, not the number of lines added.
StepResult RoadDriver::scan(const QString &code, int lineCount) const {
  auto *search = qobject_cast<QLineEdit *>(waitForWidget(QStringLiteral("pos-search")));
  if (!search) return StepResult::failed(QStringLiteral("no search field"));
  // Anything left in the field would otherwise stand in front of the code.
  search->clear();
  wedgeScan(search, code);
  QStringList notices;
  if (!waitFor([&] {
        // A notice may be gone by the time the wait ends, so it is looked for at every turn and
        // kept for the failure message.
        noteNotice(notices);
        return cart().lineCount() == lineCount;
      })) {
    return StepResult::failed(QStringLiteral("after scanning %1 the cart holds %2; notices: %3")
                                  .arg(code, describeCart(cart()), notices.join(QStringLiteral(" | "))));
  }
  return StepResult::done();
}

// `index` counts from zero, in the cart's lines and in the button names alike: index 1 presses
// "pos-line-qty-1" and checks the second line.
StepResult RoadDriver::setQuantity(int index, qint64 qty) const {
  const QString button = QStringLiteral("pos-line-qty-") + QString::number(index);
  if (StepResult pressed = click(button); !pressed) return pressed;
  if (StepResult typed = type(QStringLiteral("pos-line-qty-field"), QString::number(qty)); !typed) return typed;
  if (StepResult pressed = click(QStringLiteral("pos-line-qty-ok")); !pressed) return pressed;
  // The cart is read anew at each turn and may have become shorter, so the bound is checked before
  // the line is touched.
  if (!waitFor([&] { return index < cart().lineCount() && cart().lines.at(index).qty == qty; })) {
    return StepResult::failed(QStringLiteral("after typing %1 for line %2 the cart holds %3")
                                  .arg(qty)
                                  .arg(index)
                                  .arg(describeCart(cart())));
  }
  return StepResult::done();
}

// Waits for the line's loose flag alone; the quantity is not looked at.
StepResult RoadDriver::sellLoose(int index) const {
  if (StepResult pressed = click(QStringLiteral("pos-line-loose-") + QString::number(index)); !pressed) return pressed;
  if (!waitFor([&] { return index < cart().lineCount() && cart().lines.at(index).isLoose; })) {
    return StepResult::failed(QStringLiteral("line %1 is not sold loose").arg(index));
  }
  return StepResult::done();
}

// The first line with the product, or -1. The answer holds only until the cart changes, so ask
// again after adding or removing lines.
int RoadDriver::lineOf(const QString &productId) const {
  const Cart now = cart();
  for (int i = 0; i < now.lineCount(); ++i) {
    if (now.lines.at(i).product.id == productId) return i;
  }
  return -1;
}

// Goes to the settings' notifier directly, without a settings screen. The change is not awaited;
// reading host and port back from the provider shows that it has taken effect.
StepResult RoadDriver::usePrinter(const QString &host, int port) const {
  fireAndForget(container_.notifier(printerNetworkSettingsProvider).setSettings(host, port),
                QStringLiteral("road.printer"));
  if (!waitFor([&] {
        const PrinterNetworkSettings settings = container_.read(printerNetworkSettingsProvider);
        return settings.host == host && settings.port == port;
      })) {
    return StepResult::failed(QStringLiteral("the printer address is not kept"));
  }
  return StepResult::done();
}

// Pays the whole cart with a single cash tender and leaves the receipt dialog open for
// printReceipt. `paid` may be null when the caller does not need the amounts.
StepResult RoadDriver::payCash(const QString &given, CashPaid *paid) const {
  const int lines = cart().lineCount();
  if (lines == 0) return StepResult::failed(QStringLiteral("nothing to pay for"));
  if (StepResult pressed = click(QStringLiteral("pos-pay-button")); !pressed) return pressed;
  if (!waitForWidget(QStringLiteral("pos-payment-confirm"))) {
    return StepResult::failed(QStringLiteral("no payment sheet; shown: ") + QStringList(visibleDialogs()).join(QStringLiteral(", ")));
  }
  const QList<QWidget *> givenFields = findAll(QStringLiteral("tender-tendered-"));
  // With several tender rows it would be unclear which one gets the cash, so anything but one
  // field ends the step.
  if (givenFields.size() != 1) {
    return StepResult::failed(QStringLiteral("%1 cash-given fields on the payment sheet").arg(givenFields.size()));
  }
  // What follows the prefix identifies the tender row: "tender-tendered-x" gives "x", and the
  // change of the same row is then read from "tender-change-x".
  const QString id = givenFields.first()->objectName().mid(int(qstrlen("tender-tendered-")));
  if (paid) {
    // Taken before confirming, while the cart still holds the lines being paid for.
    paid->dueMinor = cart().total().minor();
  }
  if (StepResult typed = type(givenFields.first()->objectName(), given); !typed) return typed;
  // Has to be read between typing and confirming: the change depends on the amount given, and the
  // sheet is done with once payment is confirmed.
  if (paid) paid->changeShown = textOf(QStringLiteral("tender-change-") + id);
  if (StepResult pressed = click(QStringLiteral("pos-payment-confirm")); !pressed) {
    return StepResult::failed(pressed.error() + QStringLiteral("; the sheet says: ") + textOf(QStringLiteral("pos-pay-errors")));
  }
  if (!waitForWidget(QStringLiteral("pos-print-dialog"))) {
    return StepResult::failed(QStringLiteral("no receipt dialog after paying; the cart holds ") + describeCart(cart()));
  }
  return StepResult::done();
}

// Needs the receipt dialog that a payment step leaves open. The status is read before the dialog
// is closed, since it goes with it, and is used to explain a dialog that does not close.
StepResult RoadDriver::printReceipt() const {
  if (StepResult pressed = click(QStringLiteral("pos-print-print")); !pressed) return pressed;
  // The dialog says how the print went; a failure shows there.
  settle(200);
  const QString status = textOf(QStringLiteral("pos-print-status"));
  if (StepResult closed = click(QStringLiteral("pos-print-close")); !closed) return closed;
  if (!waitFor([&] { return find(QStringLiteral("pos-print-dialog")) == nullptr; })) {
    return StepResult::failed(QStringLiteral("the receipt dialog stays open: ") + status);
  }
  return StepResult::done();
}

// Makes writes to the drafts table fail with SQLite's full-disk wording while the other tables
// keep working. The triggers are part of the database file, so they outlast a reopening until a
// call with false drops them. IF NOT EXISTS and IF EXISTS let the same call be repeated.
StepResult RoadDriver::failDraftWrites(bool failing) const {
  const auto database = readyAppDatabase(container_.read(appDatabaseProvider));
  if (!database) return StepResult::failed(QStringLiteral("the database is not open"));
  // An SQLite trigger answers to one kind of event, so two are made, road_full_disk_insert and
  // road_full_disk_update. Deleting a draft still works.
  for (const char *event : {"INSERT", "UPDATE"}) {
    const QString name = QStringLiteral("road_full_disk_") + QString::fromLatin1(event).toLower();
    database->connection().execute(
        failing ? QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE %2 ON drafts BEGIN "
                                 "SELECT RAISE(ABORT, 'database or disk is full'); END")
                      .arg(name, QString::fromLatin1(event))
                : QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name));
  }
  return StepResult::done();
}

// Picks the row by the customer's id, not by the text searched for, so a search that lists several
// customers still attaches the intended one.
StepResult RoadDriver::attachCustomer(const QString &search, const QString &customerId) const {
  if (StepResult pressed = click(QStringLiteral("pos-attach-customer")); !pressed) return pressed;
  if (StepResult typed = type(QStringLiteral("pos-customer-attach-search"), search); !typed) return typed;
  const QString row = QStringLiteral("pos-customer-attach-row-") + customerId;
  QWidget *found = waitForWidget(row);
  if (!found) {
    return StepResult::failed(QStringLiteral("the customer sheet does not list %1 for \"%2\"").arg(customerId, search));
  }
  QTest::mouseClick(found, Qt::LeftButton);
  if (!waitForWidget(QStringLiteral("pos-attached-customer-chip"))) {
    return StepResult::failed(QStringLiteral("the cart does not show the attached customer"));
  }
  return StepResult::done();
}

StepResult RoadDriver::payOnAccount() const {
  if (cart().lineCount() == 0) return StepResult::failed(QStringLiteral("nothing to pay for"));
  if (StepResult pressed = click(QStringLiteral("pos-pay-button")); !pressed) return pressed;
  if (!waitForWidget(QStringLiteral("pos-payment-confirm"))) {
    return StepResult::failed(QStringLiteral("no payment sheet; shown: ") + visibleDialogs().join(QStringLiteral(", ")));
  }
  const QList<QWidget *> methods = findAll(QStringLiteral("tender-kind-"));
  // A different number of rows, or a widget that is no combo box, leaves this null and ends the
  // step.
  auto *method = methods.size() == 1 ? qobject_cast<QComboBox *>(methods.first()) : nullptr;
  if (!method) return StepResult::failed(QStringLiteral("%1 tender rows on the payment sheet").arg(methods.size()));
  // Found by the enum value stored with the entry rather than by its label, so the page's language
  // does not matter. findData gives -1 when there is no such entry.
  const int onAccount = method->findData(int(PaymentKind::onAccount));
  if (onAccount < 0) return StepResult::failed(QStringLiteral("the payment sheet offers no \"On account\""));
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is raised by hand below for any code that listens to it.
  method->setCurrentIndex(onAccount);
  emit method->activated(onAccount);  // as a pick from its list
  settle();
  if (StepResult pressed = click(QStringLiteral("pos-payment-confirm")); !pressed) {
    return StepResult::failed(pressed.error() + QStringLiteral("; the sheet says: ") + textOf(QStringLiteral("pos-pay-errors")));
  }
  if (!waitForWidget(QStringLiteral("pos-print-dialog"))) {
    return StepResult::failed(QStringLiteral("no receipt dialog after paying; the cart holds ") + describeCart(cart()));
  }
  return StepResult::done();
}

// The points have to cover the whole amount: the step goes on only once the sheet says nothing is
// due, and a partial redemption ends there with the sheet's own text.
StepResult RoadDriver::payWithPoints(qint64 points) const {
  if (cart().lineCount() == 0) return StepResult::failed(QStringLiteral("nothing to pay for"));
  if (StepResult pressed = click(QStringLiteral("pos-pay-button")); !pressed) return pressed;
  if (!waitForWidget(QStringLiteral("pos-loyalty-redeem-field"))) {
    return StepResult::failed(QStringLiteral("the payment sheet offers no points; shown: ") + visibleDialogs().join(QStringLiteral(", ")));
  }
  if (StepResult typed = type(QStringLiteral("pos-loyalty-redeem-field"), QString::number(points)); !typed) return typed;
  if (!waitForWidget(QStringLiteral("pos-pay-nothing-due"))) {
    return StepResult::failed(QStringLiteral("the points leave something due: ") + textOf(QStringLiteral("pos-payment-confirm")) +
                              QStringLiteral("; ") + textOf(QStringLiteral("pos-loyalty-redeem-error")));
  }
  if (StepResult pressed = click(QStringLiteral("pos-payment-confirm")); !pressed) return pressed;
  if (!waitForWidget(QStringLiteral("pos-print-dialog"))) {
    return StepResult::failed(QStringLiteral("no receipt dialog after paying; the cart holds ") + describeCart(cart()));
  }
  return StepResult::done();
}

// Keeps distinct texts in the order they first appeared. A notice that stays up over many turns of
// a wait is listed once.
void RoadDriver::noteNotice(QStringList &notices) const {
  const QString shown = textOf(QStringLiteral("app-snack-bar-text"));
  if (!shown.isEmpty() && !notices.contains(shown)) notices.append(shown);
}

// Empty when the indicator is not shown, as well as when it has no text.
QString RoadDriver::outboxIndicatorText() const { return textOf(QStringLiteral("pos-outbox-indicator")); }

// Done means the sheet was opened, used and closed again. The sending itself is not waited for, so
// a caller that needs the rows on the server has to check that separately.
StepResult RoadDriver::syncNow() const {
  if (StepResult pressed = click(QStringLiteral("pos-outbox-indicator")); !pressed) return pressed;
  // The drain's own retry may send what waited before the sheet opens (a loaded machine takes its time): the sheet
  // then says everything has reached the server and has nothing to sync, which is what pressing would have brought.
  const bool shown = waitFor([&] {
    auto *sync = find<QAbstractButton>(QStringLiteral("pos-outbox-sync-now"));
    return (sync && sync->isEnabled()) || find(QStringLiteral("pos-outbox-empty"));
  });
  if (!shown) return StepResult::failed(QStringLiteral("the outbox sheet shows neither waiting rows nor that all are synced"));
  // Asked again because the wait above accepts either state; with nothing left to send there is no
  // button to press.
  if (!find(QStringLiteral("pos-outbox-empty"))) {
    if (StepResult pressed = click(QStringLiteral("pos-outbox-sync-now")); !pressed) return pressed;
  }
  settle(100);
  if (StepResult pressed = click(QStringLiteral("pos-outbox-close")); !pressed) return pressed;
  if (!waitFor([&] { return find(QStringLiteral("pos-outbox-sheet")) == nullptr; })) {
    return StepResult::failed(QStringLiteral("the outbox sheet stays open"));
  }
  return StepResult::done();
}

// Goes the whole way from the sales history to a partial refund of one line. `qty` is typed as
// text and has to read as the field will show it; `pin` must not be empty, because an emptied PIN
// field is later taken as the server's refusal.
StepResult RoadDriver::refundLine(const QString &saleId, const QString &lineId, const QString &qty,
                                  const QString &reason, const QString &pin) const {
  // From the sales history: the sale's tile, its detail sheet, its refund button.
  navigate(QStringLiteral("sales"), QStringLiteral("/home/sales"));
  QWidget *tile = waitForWidget(QStringLiteral("sale-tile-") + saleId);
  if (!tile) return StepResult::failed(QStringLiteral("the sales history does not list ") + saleId);
  QTest::mouseClick(tile, Qt::LeftButton);
  if (StepResult pressed = click(QStringLiteral("sale-refund-button")); !pressed) return pressed;
  if (!waitForWidget(QStringLiteral("sale-refund-screen"))) return StepResult::failed(QStringLiteral("no refund screen"));
  if (StepResult pressed = click(QStringLiteral("refund-mode-partial")); !pressed) return pressed;
  if (StepResult typed = type(QStringLiteral("refund-line-qty-") + lineId, qty); !typed) {
    return StepResult::failed(typed.error() + QStringLiteral("; the lines shown: ") + textOf(QStringLiteral("refund-lines")) +
                              QStringLiteral("; the page says: ") + textOf(QStringLiteral("refund-blocked-reason")));
  }
  if (StepResult typed = type(QStringLiteral("sale-reason-field"), reason); !typed) return typed;
  if (StepResult typed = type(QStringLiteral("sale-pin-field"), pin); !typed) return typed;
  // A refund the page refuses (a right the user lacks, a voided sale) says why at once.
  waitFor([&] {
    auto *confirm = find<QAbstractButton>(QStringLiteral("refund-confirm-button"));
    return (confirm && confirm->isEnabled()) || !textOf(QStringLiteral("refund-blocked-reason")).isEmpty();
  });
  // The result of the wait above is not used: a reason on the page is reported here, and a button
  // that is merely still disabled is reported by the click that follows.
  if (const QString blocked = textOf(QStringLiteral("refund-blocked-reason")); !blocked.isEmpty()) {
    return StepResult::failed(QStringLiteral("the refund page refuses: ") + blocked);
  }
  if (StepResult pressed = click(QStringLiteral("refund-confirm-button")); !pressed) {
    return StepResult::failed(pressed.error() + QStringLiteral(": ") + textOf(QStringLiteral("refund-line-error")) +
                              textOf(QStringLiteral("refund-blocked-reason")));
  }
  // The page sends the refund before it calls it done; a PIN the server refuses is cleared on the page.
  bool refused = false;
  if (!waitFor([&] {
        // The screen's absence is checked first, so a finished refund ends the wait without
        // `refused` being set by a field that is no longer there.
        if (find(QStringLiteral("sale-refund-screen")) == nullptr) return true;
        auto *field = find<QLineEdit>(QStringLiteral("sale-pin-field"));
        refused = field && field->text().isEmpty();
        return refused;
      })) {
    return StepResult::failed(QStringLiteral("the refund screen stays open"));
  }
  if (refused) return StepResult::failed(QStringLiteral("the server refused the PIN; the refund screen stays open"));
  return StepResult::done();
}

// Closes the shift through its controller, not through a screen. It waits first for a shift that
// is loaded and not busy, as the id passed to the close is taken from that state.
StepResult RoadDriver::closeShift(qint64 countedMinor) const {
  // The controller lives while someone listens, as a shift screen would.
  const ProviderSubscription kept = container_.listen(shiftLifecycleControllerProvider, [](const auto &, const auto &) {});
  ShiftLifecycleController &shifts = container_.notifier(shiftLifecycleControllerProvider);
  if (!waitFor([&] {
        const ShiftLifecycleState state = container_.read(shiftLifecycleControllerProvider);
        return state.kind == ShiftLifecycleKind::ready && state.shift && !state.busy;
      })) {
    return StepResult::failed(QStringLiteral("no open shift to close"));
  }
  const QString shiftId = container_.read(shiftLifecycleControllerProvider).shift->id;
  // Two layers of optional: the outer one is empty until the close has returned, the inner one
  // holds an error or, after success, nothing. The value is shared because the coroutine may still
  // be running when the wait gives up, and it then writes into storage that outlives this
  // function.
  auto outcome = std::make_shared<std::optional<std::optional<ShiftError>>>();
  // The lambda captures nothing and gets everything as parameters, which are copied into the
  // coroutine's frame. Captures would belong to the lambda object, which is gone at the end of
  // this statement while the coroutine may still be suspended.
  fireAndForget(
      [](ShiftLifecycleController *controller, qint64 counted, QString id,
         std::shared_ptr<std::optional<std::optional<ShiftError>>> into) -> QCoro::Task<void> {
        *into = co_await controller->close(counted, id);
      }(&shifts, countedMinor, shiftId, outcome),
      QStringLiteral("road.close-shift"));
  if (!waitFor([&] { return outcome->has_value(); })) return StepResult::failed(QStringLiteral("the close does not end"));
  // The first star reaches through the shared pointer, the second through the outer optional; what
  // is tested is whether there is an error.
  if (**outcome) return StepResult::failed(QStringLiteral("the close failed: ") + (**outcome)->message());
  return StepResult::done();
}

// Asks for the report of the current shift. The subscription is held for the whole step, and the
// period is set before generate, which takes no arguments of its own.
StepResult RoadDriver::generateZReport() const {
  const ProviderSubscription kept = container_.listen(zReportControllerProvider, [](const auto &, const auto &) {});
  ZReportController &report = container_.notifier(zReportControllerProvider);
  report.setPeriod(ZReportPeriod::currentShift);
  fireAndForget(report.generate(), QStringLiteral("road.z-report"));
  ZReportState state;
  if (!waitFor([&] {
        state = container_.read(zReportControllerProvider);
        // A failed report ends the wait too, so its error is reported at once rather than after
        // the time has run out.
        return state.kind == ZReportStateKind::ready || state.kind == ZReportStateKind::failed;
      })) {
    return StepResult::failed(QStringLiteral("the Z report does not arrive"));
  }
  if (!state.isReady()) return StepResult::failed(QStringLiteral("the Z report failed: ") + state.error->message());
  return StepResult::done();
}

// Sends a newly made adjustment in which only the counted cash is set, then waits until the
// report's state holds an equal one.
StepResult RoadDriver::enterZReportCount(qint64 countedMinor) const {
  ZReportCashAdjustment adjustment;
  adjustment.countedCashMinor = countedMinor;
  fireAndForget(container_.notifier(zReportControllerProvider).setAdjustment(adjustment), QStringLiteral("road.z-count"));
  if (!waitFor([&] { return container_.read(zReportControllerProvider).adjustment == std::optional(adjustment); })) {
    return StepResult::failed(QStringLiteral("the counted cash is not kept"));
  }
  return StepResult::done();
}

// Prints in English at the paper width the program is set to. The coroutine holds its own share of
// the controller and of the outcome, so both live on if the print takes longer than the wait.
StepResult RoadDriver::printZReport() const {
  const std::shared_ptr<ZReportPrintController> printer = container_.read(zReportPrintControllerProvider);
  if (!printer) return StepResult::failed(QStringLiteral("no Z report printer"));
  auto outcome = std::make_shared<std::optional<ZReportPrintOutcome>>();
  fireAndForget(
      [](std::shared_ptr<ZReportPrintController> printer, ReceiptWidth width,
         std::shared_ptr<std::optional<ZReportPrintOutcome>> into) -> QCoro::Task<void> {
        *into = co_await printer->printNow(QStringLiteral("en"), width);
      }(printer, container_.read(paperWidthProvider), outcome),
      QStringLiteral("road.z-print"));
  if (!waitFor([&] { return outcome->has_value(); })) return StepResult::failed(QStringLiteral("the Z print does not end"));
  if ((*outcome)->kind != ZReportPrintOutcomeKind::ok) {
    return StepResult::failed(QStringLiteral("the Z print failed (%1): %2").arg(int((*outcome)->kind)).arg((*outcome)->message));
  }
  return StepResult::done();
}

// Needs the sidebar on show, since the menu opens from it. It ends at the launcher, where
// reopenWorkspace can start.
StepResult RoadDriver::signOut() const {
  if (StepResult pressed = click(QStringLiteral("sidebar-workspace-anchor")); !pressed) return pressed;
  if (StepResult pressed = click(QStringLiteral("workspace-menu-sign-out")); !pressed) return pressed;
  if (StepResult pressed = click(QStringLiteral("sign-out-confirm")); !pressed) return pressed;
  if (!waitFor([&] { return router().location().startsWith(QLatin1String("/launcher")); })) {
    return StepResult::failed(QStringLiteral("after signing out the program shows ") + router().location());
  }
  return StepResult::done();
}

// A label or a button gives its own text; any other widget gives the visible, non-empty labels
// inside it, one per line. An empty result may mean that the widget is not shown or that it has no
// such text, and the contents of input fields are not included.
QString RoadDriver::textOf(const QString &name) const {
  QWidget *widget = find(name);
  if (!widget) return {};
  if (auto *label = qobject_cast<QLabel *>(widget)) return label->text();
  if (auto *button = qobject_cast<QAbstractButton *>(widget)) return button->text();
  QStringList texts;
  for (QLabel *label : widget->findChildren<QLabel *>()) {
    if (label->isVisible() && !label->text().isEmpty()) texts << label->text();
  }
  return texts.join(QLatin1Char('\n'));
}

// Names every visible top-level widget, the main window included, so that a failure tells what was
// on screen. One without an object name appears by its class name.
QStringList RoadDriver::visibleDialogs() const {
  QStringList names;
  for (QWidget *top : QApplication::topLevelWidgets()) {
    if (top->isVisible()) names << (top->objectName().isEmpty() ? QString::fromLatin1(top->metaObject()->className()) : top->objectName());
  }
  return names;
}

// Reads the provider anew on every call, so conditions that call it follow the cart as it changes;
// keep the returned cart, as lineOf does, where several reads have to agree.
Cart RoadDriver::cart() const { return container_.read(posCartProvider); }

// Gives the first column of the first row. The -1 for a database that is not open or a query
// without a row can never equal an expected count, so waitForCatalog simply keeps waiting.
qint64 RoadDriver::count(const QString &sql) const {
  const auto database = readyAppDatabase(container_.read(appDatabaseProvider));
  if (!database) return -1;
  const auto row = database->connection().queryOne(sql);
  return row ? row->at(0).asInt() : -1;
}

}  // namespace tavro::road
