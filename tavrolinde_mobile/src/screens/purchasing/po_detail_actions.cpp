/*
 * Decides which steps a purchase order offers to a user and runs the one that is tapped.
 * poDetailActions maps status and rights to an ordered list, from which the bar builds its buttons
 * once, in its constructor; if the list is empty for want of a right, poMissingRight supplies the
 * note shown instead. A tap goes through run, which either navigates or puts a change in the queue
 * through the controller. Approving and rejecting first pass the PIN dialog in approveOrReject.
 * Queued changes end in afterEnqueue, which reports the outcome and leaves the page on success.
 */
#include "tavrolinde_mobile/src/screens/purchasing/po_detail_actions_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace tavro {

namespace {

// The look of one button. The pointers refer to string literals, which live as long as the
// program, so the struct can be copied freely.
struct PoActionLook {
  const char *en;
  const char *bn;
  const char *icon;
  bool filled;
  bool danger;
};

// The switch has no default, so a compiler with the usual warnings can point out an action added
// without a look. The return after it covers a value outside the enum.
PoActionLook poActionLook(PoAction action) {
  switch (action) {
    case PoAction::edit: return {"Edit", "সম্পাদনা", "pencil", false, false};
    case PoAction::submit: return {"Submit for approval", "অনুমোদনের জন্য জমা দিন", "check2-circle", true, false};
    case PoAction::send: return {"Send", "পাঠান", "send", true, false};
    case PoAction::cancel: return {"Cancel", "বাতিল", "x-circle", false, true};
    case PoAction::receiveGoods: return {"Receive goods", "স্টক গ্রহণ করুন", "inbox", true, false};
    case PoAction::reopen: return {"Reopen", "পুনরায় খুলুন", "arrow-counterclockwise", true, false};
    case PoAction::approve: return {"Approve", "অনুমোদন", "check-circle", true, false};
    case PoAction::reject: return {"Reject", "প্রত্যাখ্যান", "x-circle", false, true};
  }
  return {"", "", "", false, false};
}

}  // namespace

// The keys serve as object names of the buttons, so styles or tests that look a button up by name
// depend on these exact strings.
QString poActionKey(PoAction action) {
  switch (action) {
    case PoAction::edit: return QStringLiteral("po-detail-edit");
    case PoAction::submit: return QStringLiteral("po-detail-submit");
    case PoAction::send: return QStringLiteral("po-detail-send");
    case PoAction::cancel: return QStringLiteral("po-detail-cancel");
    case PoAction::receiveGoods: return QStringLiteral("po-detail-receive-goods");
    case PoAction::reopen: return QStringLiteral("po-detail-reopen");
    case PoAction::approve: return QStringLiteral("po-detail-approve");
    case PoAction::reject: return QStringLiteral("po-detail-reject");
  }
  return {};
}

// The order of the list is the order of the buttons from left to right. A draft that needs
// approval gives a manager edit, submit, cancel; one that does not gives edit, send, cancel.
// Without a user, or in a status not named here, the list is empty.
QList<PoAction> poDetailActions(const PurchaseOrderSummaryDto &order, const std::optional<AuthUser> &user) {
  const bool manage = user && user->can(QStringLiteral("purchasing.manage"));
  const bool approve = user && user->can(QStringLiteral("purchasing.approve"));
  const QString &status = order.status;
  QList<PoAction> actions;
  if (status == QLatin1String("draft")) {
    if (manage) actions = {PoAction::edit, order.approvalRequired ? PoAction::submit : PoAction::send, PoAction::cancel};
  } else if (status == QLatin1String("pending_approval")) {
    if (approve) actions = {PoAction::approve, PoAction::reject};
  } else if (status == QLatin1String("rejected")) {
    if (manage) actions = {PoAction::reopen};
  } else if (status == QLatin1String("sent")) {
    if (manage) actions = {PoAction::receiveGoods, PoAction::cancel};
  } else if (status == QLatin1String("partially_received")) {
    if (manage) actions = {PoAction::receiveGoods};
  }
  return actions;
}

// Names the right that would open the next step, or none when the user holds it, nobody is signed
// in, or the status has no next step. For an order in pending_approval, a user holding only
// purchasing.manage gets "purchasing.approve". The statuses must stay in step with
// poDetailActions: one added there alone would leave an empty bar without an explanation.
std::optional<QString> poMissingRight(const PurchaseOrderSummaryDto &order, const std::optional<AuthUser> &user) {
  if (!user) return std::nullopt;
  const QString &status = order.status;
  QString right;
  if (status == QLatin1String("pending_approval")) {
    right = QStringLiteral("purchasing.approve");
  } else if (status == QLatin1String("draft") || status == QLatin1String("rejected") || status == QLatin1String("sent") ||
             status == QLatin1String("partially_received")) {
    right = QStringLiteral("purchasing.manage");
  } else {
    return std::nullopt;
  }
  if (user->can(right)) return std::nullopt;
  return right;
}

// Tells whether the user is the one who put the order forward, which run uses to refuse an
// approval; rejecting does not ask.
bool poSelfSubmitted(const PurchaseOrderSummaryDto &order, const std::optional<AuthUser> &user) {
  // The submitter counts, and the creator only where no submitter is recorded: created by u1 and
  // submitted by u2, the order is held against u2 and not u1.
  const std::optional<QString> &maker = order.submittedByUserId ? order.submittedByUserId : order.createdByUserId;
  // An empty user id never matches, or it would equal a maker that is recorded as empty.
  return user && maker && !user->id.isEmpty() && *maker == user->id;
}

PoDetailActionBar::PoDetailActionBar(ProviderContainer &container, Router *router, PurchaseOrderDetailDto order, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), order_(std::move(order)) {
  setObjectName(QStringLiteral("po-detail-action-bar"));
  bengali_ = isBengaliContext(parent ? parent : this);
  // Worked out once for the order and user of this moment. The bar does not watch for changes, so
  // a new status or right needs a new bar.
  const QList<PoAction> actions = poDetailActions(order_.summary, container_.read(currentUserProvider));
  auto *row = new QHBoxLayout(this);
  // With no buttons the margins drop to zero, so a bar with nothing to say takes no space on the
  // page.
  row->setContentsMargins(actions.isEmpty() ? 0 : 16, actions.isEmpty() ? 0 : 8, actions.isEmpty() ? 0 : 16, actions.isEmpty() ? 0 : 16);
  row->setSpacing(8);
  const QPointer<PoDetailActionBar> self(this);
  // No step offered for want of a right: the bar says which, by its name, and whose role lacks it.
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // Both tests are needed: a missing right alone is not enough to replace buttons that are there.
  if (const std::optional<QString> right = poMissingRight(order_.summary, user); right && actions.isEmpty()) {
    const bool pharmacy = !container_.read(isNonViraroziProvider);
    const QString name = permissionLabel(*right, bengali_, pharmacy);
    const QString role = roleLabel(user->role, bengali_, container_.read(isMotorsProvider), pharmacy);
    const bool approving = *right == QLatin1String("purchasing.approve");
    QString text;
    if (bengali_) {
      text = (approving ? QStringLiteral("এই অর্ডার অনুমোদন বা প্রত্যাখ্যান করতে “") : QStringLiteral("এই অর্ডারের পরের ধাপের জন্য “")) + name +
             QStringLiteral("” অনুমতি লাগে, যা আপনার রোল (") + role + QStringLiteral(") এ নেই। মালিক বা অনুমতিপ্রাপ্ত কাউকে বলুন।");
    } else {
      text = (approving ? QStringLiteral("Approving or rejecting this order needs the right “") : QStringLiteral("The next steps of this order need the right “")) +
             name + QStringLiteral("”, which your role (") + role + QStringLiteral(") does not hold. Ask the owner or someone who holds it.");
    }
    auto *note = new QLabel(text, this);
    note->setObjectName(QStringLiteral("po-detail-missing-right"));
    // Role and right names are put into the sentence, so plain text keeps a "<" in them from being
    // read as markup.
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setFont(kitFont(kitTextTheme().bodyMedium));
    bindTextColor(note, ColorToken::fgMuted);
    // The margins were set to zero above because there are no actions; the note needs them back.
    row->setContentsMargins(16, 8, 16, 16);
    row->addWidget(note, 1);
  }
  for (const PoAction action : actions) {
    const PoActionLook look = poActionLook(action);
    // Danger wins over filled. A filled button takes the tone meant for text on the accent, an
    // outlined one the accent itself.
    const ColorToken tone = look.danger ? ColorToken::danger : look.filled ? ColorToken::accentFg : ColorToken::accent;
    // Icon names are plain ASCII, but the labels hold Bengali and have to be decoded as UTF-8;
    // read as Latin-1 they would turn to garbage.
    auto *button = new QPushButton(themedIcon(QString::fromLatin1(look.icon), tone, this),
                                   trEnBn(bengali_, QString::fromUtf8(look.en), QString::fromUtf8(look.bn)), this);
    button->setObjectName(poActionKey(action));
    button->setProperty("variant", look.filled ? QStringLiteral("filled") : QStringLiteral("outlined"));
    // The danger words in the shade that reads on the page's ground (the raw danger tone is too dark on the dark one).
    if (look.danger) bindButtonTextColor(button, ColorToken::danger);
    button->setFixedHeight(48);
    button->setMinimumWidth(0);
    // Ignoring the text's width lets the equal stretch share the row evenly. With three buttons in
    // 360 px, 32 go to the margins and 16 to the gaps, which leaves 104 for each, however long the
    // label.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(button, &QPushButton::clicked, this, [self, action] {
      if (self) self->run(action);
    });
    row->addWidget(button, 1);
    buttons_.append(button);
  }
}

void PoDetailActionBar::snack(const QString &text) { showGrnSnack(this, text); }

// The flag stops run and the disabled buttons show it, so both have to change together.
void PoDetailActionBar::setBusy(bool busy) {
  busy_ = busy;
  for (QPushButton *button : buttons_) button->setEnabled(!busy);
}

// Carries out one step. Edit and receive only open another page; submit, send, cancel and reopen
// are put in the queue at once; approve and reject go on in a coroutine, because they wait for a
// dialog.
void PoDetailActionBar::run(PoAction action) {
  if (busy_) return;
  const bool bn = bengali_;
  const QString &id = order_.summary.id;
  const std::shared_ptr<PurchasingActionsController> controller = container_.read(purchasingActionsControllerProvider);
  switch (action) {
    case PoAction::edit:
    {
      // The form in edit mode has no route of its own: the order rides along as the extra.
      QPointer<Router> router = router_;
      // Navigation waits for the next turn of the event loop, so the page is not changed inside
      // the button's own click signal. The order is copied into the handler, as the bar may be
      // gone by then.
      QTimer::singleShot(0, router, [router, order = order_] {
        if (router) router->push(QStringLiteral("/home/purchasing/orders/new"), order);
      });
      return;
    }
    case PoAction::submit:
      afterEnqueue(controller->submitPurchaseOrder(id),
                   trEnBn(bn, QStringLiteral("Submitted for approval (queued)"), QStringLiteral("অনুমোদনের জন্য জমা দেওয়া হয়েছে (সারিবদ্ধ)")), false);
      return;
    case PoAction::send:
      afterEnqueue(controller->sendPurchaseOrder(id), trEnBn(bn, QStringLiteral("PO sent (queued)"), QStringLiteral("ক্রয় আদেশ পাঠানো হয়েছে (সারিবদ্ধ)")), false);
      return;
    case PoAction::cancel:
      // No confirmation: a queued cancel of a wrong order is undone by reopening the order's copy.
      afterEnqueue(controller->cancelPurchaseOrder(id),
                   trEnBn(bn, QStringLiteral("PO cancelled (queued)"), QStringLiteral("ক্রয় আদেশ বাতিল করা হয়েছে (সারিবদ্ধ)")), false);
      return;
    case PoAction::reopen:
      afterEnqueue(controller->reopenPurchaseOrder(id),
                   trEnBn(bn, QStringLiteral("PO reopened (queued)"), QStringLiteral("ক্রয় আদেশ পুনরায় খোলা হয়েছে (সারিবদ্ধ)")), false);
      return;
    case PoAction::receiveGoods: {
      QUrlQuery query;
      // Encoding the id first keeps its special characters from splitting the query: "a&b" goes
      // out as po_id=a%26b and not as a second parameter.
      query.addQueryItem(QStringLiteral("po_id"), QString::fromUtf8(QUrl::toPercentEncoding(id)));
      if (router_) pushLater(router_, QStringLiteral("/home/purchasing/receipts/new?") + query.toString(QUrl::FullyEncoded));
      return;
    }
    case PoAction::approve:
      // The user is read again here and not taken from the constructor, so the check fits whoever
      // is signed in at the tap. It comes before the dialog, which spares a PIN entry that leads
      // nowhere.
      if (poSelfSubmitted(order_.summary, container_.read(currentUserProvider))) {
        snack(trEnBn(bn, QStringLiteral("You submitted this PO, so you can't approve it. Another manager must review it."),
                     QStringLiteral("আপনি এই ক্রয় আদেশটি জমা দিয়েছেন, তাই আপনি এটি অনুমোদন করতে পারবেন না। অন্য একজন ম্যানেজারকে এটি পর্যালোচনা করতে হবে।")));
        return;
      }
      fireAndForget(approveOrReject(true), QStringLiteral("po-detail-approve"));
      return;
    case PoAction::reject:
      fireAndForget(approveOrReject(false), QStringLiteral("po-detail-reject"));
      return;
  }
}

// Asks for PIN and reason, then queues the decision. One path serves both, so the field keys
// differ by decision and the dialog's fields can be told apart by name.
QCoro::Task<void> PoDetailActionBar::approveOrReject(bool approving) {
  const bool bn = bengali_;
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user || user->id.isEmpty()) {
    snack(trEnBn(bn, QStringLiteral("Sign in required to approve or reject."), QStringLiteral("অনুমোদন বা প্রত্যাখ্যানের জন্য সাইন-ইন প্রয়োজন।")));
    co_return;
  }
  QPointer<PoDetailActionBar> self(this);
  ManagerPinOptions options;
  options.autofocusPin = true;
  options.reasonMaxLength = 200;
  QString title;
  if (approving) {
    title = trEnBn(bn, QStringLiteral("Approve purchase order"), QStringLiteral("ক্রয় আদেশ অনুমোদন করুন"));
    options.hint = trEnBn(bn, QStringLiteral("Approving a purchase order is a manager action. Enter your manager PIN."),
                          QStringLiteral("ক্রয় আদেশ অনুমোদন একটি ম্যানেজার অ্যাকশন। আপনার ম্যানেজার পিন দিন।"));
    options.actionLabel = trEnBn(bn, QStringLiteral("Approve"), QStringLiteral("অনুমোদন"));
    options.pinFieldKey = QStringLiteral("po-approve-pin-field");
    options.reasonFieldKey = QStringLiteral("po-approve-reason-field");
    options.submitKey = QStringLiteral("po-approve-pin-submit");
  } else {
    title = trEnBn(bn, QStringLiteral("Reject purchase order"), QStringLiteral("ক্রয় আদেশ প্রত্যাখ্যান করুন"));
    options.hint = trEnBn(bn, QStringLiteral("Tell the maker why this PO is rejected, then enter your manager PIN."),
                          QStringLiteral("এই ক্রয় আদেশটি কেন প্রত্যাখ্যাত তা মেকারকে জানান, তারপর আপনার ম্যানেজার পিন দিন।"));
    options.actionLabel = trEnBn(bn, QStringLiteral("Reject"), QStringLiteral("প্রত্যাখ্যান"));
    options.destructive = true;
    // A rejection must carry a reason, so the dialog is told to insist on one; the code after it
    // does not test for it again.
    options.reasonRequired = true;
    options.pinFieldKey = QStringLiteral("po-reject-pin-field");
    options.reasonFieldKey = QStringLiteral("po-reject-reason-field");
    options.submitKey = QStringLiteral("po-reject-pin-submit");
  }
  std::optional<ManagerPinResult> answer;
  try {
    answer = co_await showManagerPinDialog(this, &container_, title, options);
  } catch (const std::exception &) {
    // A dialog that fails counts as one that was closed: nothing is queued, and the buttons were
    // not disabled yet.
    co_return;
  }
  // The page may have closed while the dialog was open, so the guard is tested before any member
  // is used. No answer means that nothing is to be done.
  if (!self || !answer) co_return;
  // Busy covers just the queuing below. The true passed to afterEnqueue lifts it again on success
  // and on failure, so a refused decision can be tried once more.
  setBusy(true);
  const std::shared_ptr<PurchasingActionsController> controller = container_.read(purchasingActionsControllerProvider);
  if (approving) {
    // An approval may come without a reason; an empty field is passed on as none rather than as an
    // empty text.
    const std::optional<QString> reason = answer->reason.isEmpty() ? std::nullopt : std::optional<QString>(answer->reason);
    afterEnqueue(controller->approvePurchaseOrder(order_.summary.id, answer->pin, reason),
                 trEnBn(bn, QStringLiteral("PO approved (queued)"), QStringLiteral("ক্রয় আদেশ অনুমোদিত (সারিবদ্ধ)")), true);
  } else {
    afterEnqueue(controller->rejectPurchaseOrder(order_.summary.id, answer->pin, answer->reason),
                 trEnBn(bn, QStringLiteral("PO rejected (queued)"), QStringLiteral("ক্রয় আদেশ প্রত্যাখ্যাত (সারিবদ্ধ)")), true);
  }
}

// The common end of the queued steps. Success means that the change was accepted into the queue,
// which is why the messages say "queued". On an error the page stays open with its buttons usable;
// on success it closes.
void PoDetailActionBar::afterEnqueue(const PurchasingActionResult &result, const QString &success, bool clearBusy) {
  if (clearBusy) setBusy(false);
  if (result.isErr()) {
    snack(humanErrorText(ErrorValue(result.error()), bengali_));
    return;
  }
  snack(success);
  QPointer<Router> router = router_;
  // Popping may destroy this bar, so it waits until the current call has unwound and holds only
  // the router. canPop is asked at that later moment, since the stack may have changed; with
  // nothing beneath, the page stays.
  QTimer::singleShot(0, router, [router] {
    if (router && router->canPop()) router->pop();
  });
}

}  // namespace tavro
