// The steps of a shop's everyday road, driven through the program's own widgets as a cashier would: find a
// control by its object name, type into it, press it, and wait for the screen, the state or the network to
// catch up. Each step answers whether it went through and, when not, what it found instead; the test that
// runs the steps asserts. The same steps run against the root application of a test or inside the real
// program, so they reach nothing but the root view, its router and its provider container.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tests/support/event_loop.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace tavro {

class Router;
class TavrolindeApp;
struct Cart;

namespace road {

// What a step reports: nothing when it went through, else why it stopped.
class [[nodiscard]] StepResult {
 public:
  static StepResult done() { return StepResult(); }
  static StepResult failed(QString why) {
    StepResult result;
    result.error_ = std::move(why);
    return result;
  }
  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  QString error() const { return error_.value_or(QString()); }
  std::string message() const { return error().toStdString(); }

 private:
  std::optional<QString> error_;
};

class RoadDriver {
 public:
  // `root` is the program's root view; dialogs and sheets it opens are looked for in every top-level
  // window too. `timeoutMs` bounds every wait (a guard against a hang, not a speed target): by default the
  // tests' one deadline, which also says where a wait ran out.
  RoadDriver(TavrolindeApp &root, ProviderContainer &container, int timeoutMs = test::waitDeadlineMs());

  ProviderContainer &container() const { return container_; }
  Router &router() const;
  int timeoutMs() const { return timeoutMs_; }

  // --- Finding and driving controls ---------------------------------------------------------------------
  // The first visible widget of that name, in the root's window or any other top-level window.
  QWidget *find(const QString &name) const;
  template <class W>
  W *find(const QString &name) const {
    return qobject_cast<W *>(find(name));
  }
  // Every visible widget whose name starts with `prefix`.
  QList<QWidget *> findAll(const QString &prefix) const;
  // Runs the event loop until `done` holds; false once the step's time is up.
  bool waitFor(const std::function<bool()> &done, int timeoutMs = -1) const;
  // Waits for a visible widget of that name.
  QWidget *waitForWidget(const QString &name, int timeoutMs = -1) const;
  // The text of a label or button of that name; empty when none shows.
  QString textOf(const QString &name) const;
  // Lets queued work, timers at zero and repaints run.
  static void settle(int ms = 20);
  // Clicks the named button once it shows and is enabled.
  StepResult click(const QString &name) const;
  // Replaces a line edit's text with `text`, typed key by key (so validators and edit signals run).
  StepResult type(const QString &name, const QString &text, int delayMs = 0) const;
  // Types as a keyboard-wedge scanner does: a quick burst of keys ending in Enter.
  static void wedgeScan(QWidget *field, const QString &code);

  // --- The road ------------------------------------------------------------------------------------------
  // From a fresh device's first screen (or the launcher's "sign in to another workspace") to the sign-in;
  // signs in with e-mail and password and waits for the home shell.
  StepResult signIn(const QString &email, const QString &password,
                    const QString &entry = QStringLiteral("marketing-header-signin")) const;
  // The branch the device works at, once bound.
  StepResult waitForBranch(const QString &branchId) const;
  // Until the local catalogue holds that many products (ids "prd_...") and batches.
  StepResult waitForCatalog(int products, int batches) const;
  // The counter, its search field shown.
  StepResult openCounter() const;
  // A shift with that opening float, through the counter's own prompt; waits until the prompt closes.
  StepResult openShift(const QString &openingFloat) const;
  // Types part of a name into the search, waits until the list shows `productId` (and no longer
  // `goneProductId`, when given), and picks the tile.
  StepResult searchAndPick(const QString &typed, const QString &productId, const QString &goneProductId = QString()) const;
  // Like searchAndPick for a product sold by weight: the weight dialog takes `weight` (in its entry unit)
  // and adds it; waits until the cart holds `lineCount` lines and the weighed quantity has grown.
  StepResult searchAndWeigh(const QString &typed, const QString &productId, const QString &weight, int lineCount) const;
  // Scans a code into the search field; waits until the cart holds `lineCount` lines.
  StepResult scan(const QString &code, int lineCount) const;
  // Types a quantity for the cart line at `index` through its quantity button.
  StepResult setQuantity(int index, qint64 qty) const;
  // Switches the cart line at `index` to loose units (a tablet out of a strip).
  StepResult sellLoose(int index) const;
  // The index of the cart line of that product, or -1.
  int lineOf(const QString &productId) const;

  // What the payment sheet showed for a cash payment.
  struct CashPaid {
    qint64 dueMinor = 0;    // the amount the sheet asked for
    QString changeShown;    // the change line of the cash tender, as shown
  };
  // The receipt printer the counter prints to: a network printer at that address.
  StepResult usePrinter(const QString &host, int port) const;
  // Pay: opens the payment sheet, hands over `given` taka in cash and confirms; waits until the sale is
  // stored and the receipt dialog shows. `paid` gets what the sheet showed.
  StepResult payCash(const QString &given, CashPaid *paid = nullptr) const;
  // Prints the receipt from the receipt dialog and closes it.
  StepResult printReceipt() const;
  // The disk fills up under the till's crash-recovery draft: until told otherwise every write of the draft
  // fails as a full disk fails it, while the sale's own rows still go in.
  StepResult failDraftWrites(bool failing) const;
  // From the cart's customer button: types `search` into the customer sheet and picks `customerId`'s row;
  // waits until the cart shows the customer.
  StepResult attachCustomer(const QString &search, const QString &customerId) const;
  // Pay, all of it on the attached customer's account: the payment sheet's one row set to "On account" and
  // confirmed; waits until the sale is stored and the receipt dialog shows.
  StepResult payOnAccount() const;
  // Pay with the attached customer's loyalty points: `points` typed into the redemption, which must cover
  // the whole amount (the sheet then takes no tender and says so), and confirmed; waits for the receipt
  // dialog.
  StepResult payWithPoints(qint64 points) const;
  // The outbox indicator's text ("Synced", "4 pending").
  QString outboxIndicatorText() const;
  // Opens the outbox sheet from its indicator, asks it to send now and closes it.
  StepResult syncNow() const;

  // Refunds `qty` of the sold line `lineId` of the sale with the server id `saleId`, from its tile in the
  // sales history, with a reason and the signed-in user's manager PIN; waits until the refund is queued and
  // the refund screen is left.
  StepResult refundLine(const QString &saleId, const QString &lineId, const QString &qty, const QString &reason,
                        const QString &pin) const;
  // Closes the open shift with the cash counted (taka as typed at the till).
  StepResult closeShift(qint64 countedMinor) const;
  // Fetches the Z report of the current shift's day and waits for it.
  StepResult generateZReport() const;
  // The cash counted in the drawer, entered against the Z report.
  StepResult enterZReportCount(qint64 countedMinor) const;
  // Prints the Z report on the counter's receipt printer.
  StepResult printZReport() const;
  // From the launcher: opens the saved workspace and, asked to sign in, signs in again (with the second
  // factor's code when asked for one); waits for the home shell.
  StepResult reopenWorkspace(const QString &slug, const QString &email, const QString &password,
                             const QString &totp = QString()) const;
  // Signs out through the workspace menu and its question; waits for the launcher.
  StepResult signOut() const;

  // --- Reading what the counter holds ---------------------------------------------------------------------
  Cart cart() const;
  // The local database's answer to a one-number query; -1 when the database is not open.
  qint64 count(const QString &sql) const;

 private:
  // Types `typed` into the counter's search and waits until the tile `tile` shows (and `goneTile`, when
  // given, no longer does); none, with `failure` set, when it does not.
  QLineEdit *searchFor(const QString &typed, const QString &tile, const QString &goneTile, StepResult *failure) const;
  // Goes to a sidebar destination ("pos", "sales") by its row, or by its route where no row shows.
  void navigate(const QString &destination, const QString &route) const;
  // Adds the notice (snack bar) shown now to `notices`, once.
  void noteNotice(QStringList &notices) const;
  // The names (or classes) of the shown top-level windows, for a step's failure text.
  QStringList visibleDialogs() const;

  QPointer<TavrolindeApp> root_;
  ProviderContainer &container_;
  int timeoutMs_;
};

}  // namespace road
}  // namespace tavro
