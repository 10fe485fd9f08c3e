/*
 * Loads one customer, turns the first usable value into an editable form, and sends edits,
 * suspension or archiving to the customer actions controller. The provider watch feeds
 * showCustomer, which swaps the body between loading, error and form until previous_ is set; from
 * then on the form stays and only the Suspend button follows reloads. previous_ is both the mark
 * that the form exists and the baseline a changed phone is measured against. Field changes run
 * through refreshSave, which rebuilds the save bar and decides whether submit can be reached. The
 * three actions are coroutines that may wait on the manager PIN dialog, so they check that the
 * screen still exists before using it again.
 */
#include "tavrolinde_mobile/src/screens/customers/customer_edit_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/customers/customer_directory_widgets.h"
#include "tavrolinde_mobile/src/widgets/customer_form_fields_p.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/swapped_page_body.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace customer_edit_detail {

// Word wrap is turned on here because the lifecycle card's description is a long sentence in both
// languages and would otherwise ask for its full width on one line.
QLabel *wrapped(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent) {
  QLabel *label = plainTextLabel(text, style, tone, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace customer_edit_detail

namespace ced = customer_edit_detail;

// The column and header come first because showCustomer swaps its content into column_. The body
// is not built here: it arrives through the watch, keyed by id_.
CustomerEditScreen::CustomerEditScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("customer-edit-screen"));
  // The parent is asked first and the screen itself only when there is none, so the lookup has a
  // widget in either case.
  const bool bn = isBengaliContext(parent ? parent : this);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Edit customer"), QStringLiteral("গ্রাহক সম্পাদনা")), QString(), {},
                                        pageBackButton(QStringLiteral("customer-edit-back"), QString(), router_, [] { return QStringLiteral("/home/customers"); }, this), this);
  column_->addWidget(header);
  detailWatch_ = watch(this, container_, customerDetailProvider(id_),
                       [this](const AsyncValue<CustomerDetailSnapshot> &value) { showCustomer(value); });
  // A language switched while the form is open: its texts turn to it with every field as typed (the fields and
  // the lifecycle card follow on their own); before the form, what shows is told again.
  watchLocale(this, [this, header] {
    header->titleLabel()->setText(trEnBn(this, QStringLiteral("Edit customer"), QStringLiteral("গ্রাহক সম্পাদনা")));
    // With the form open only the save bar needs new text, and rebuilding the body would lose what
    // was typed. Before that, the provider's current value is read and shown again, so a loading
    // or error body is made anew in the new language.
    if (previous_) {
      refreshSave();
    } else {
      showCustomer(container_.read(customerDetailProvider(id_)));
    }
  });
}

// Chooses the body from the provider's state. It can run many times, for each new value and for a
// language switch, but it builds the form at most once.
void CustomerEditScreen::showCustomer(const AsyncValue<CustomerDetailSnapshot> &value) {
  const bool bn = isBengaliContext(this);
  if (previous_) {
    // Filled once: a later reload never overwrites what is being typed; only the status follows.
    if (value.hasValue() && !value.hasError() && suspend_) {
      suspend_->setEnabled(value.value().customer.status != CustomerStatus::inactive);
    }
    return;
  }
  // Loading is not asked about here: a value that is present without an error opens the form even
  // while a refresh is under way.
  if (value.hasValue() && !value.hasError()) {
    showContent(buildForm(value.value().customer));
    return;
  }
  // An error counts only once loading has ended. During a retry the value can carry the old error
  // and still be loading, and then the loading body below is shown instead of the failure.
  if (value.hasError() && !value.isLoading()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("person");
    setup.title = trEnBn(bn, QStringLiteral("Could not load customer"), QStringLiteral("গ্রাহক লোড করা যায়নি"));
    setup.message = customerLoadErrorText(value.error(), bn);
    setup.tone = EmptyTone::danger;
    auto *failed = new EmptyState(setup, this);
    failed->setObjectName(QStringLiteral("customer-edit-error"));
    showContent(failed);
    return;
  }
  showContent(loadingPageBody(QStringLiteral("customer-edit-loading"), this));
}

// content_ goes along with the new widget so that the body now showing is the one replaced; the
// header above it in column_ stays.
void CustomerEditScreen::showContent(QWidget *content) { swapPageBody(column_, content_, content); }

// Builds the form and puts the screen into its filled state. The order matters: dangerSection
// creates suspend_ and the save bar is created before the lines below use them, and previous_ is
// set before refreshSave, which offers no save action without it.
QWidget *CustomerEditScreen::buildForm(const Customer &customer) {
  auto *page = new QWidget(this);
  page->setObjectName(QStringLiteral("customer-edit-form"));
  auto *outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *body = new QWidget(page);
  auto *bodyColumn = new QVBoxLayout(body);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  bodyColumn->setSpacing(16);
  fields_ = new CustomerFormFields(body);
  bodyColumn->addWidget(fields_);
  bodyColumn->addWidget(dangerSection(body));
  // The fields and the lifecycle card scroll together and take the spare height, while the save
  // bar sits outside the scroll area and stays in view.
  outer->addWidget(customerFormScroll(body, page), 1);
  saveBar_ = new AppSaveBar({}, page);
  outer->addWidget(PageBody::form(saveBar_, page));

  // From here isHydrated() is true and showCustomer stops replacing the body. The copy keeps the
  // phone as it was loaded, which submit compares with the typed one.
  previous_ = customer;
  fields_->fill(customer);
  // A customer who is already inactive cannot be suspended again from here, so the button starts
  // disabled; later reloads apply the same test.
  suspend_->setEnabled(customer.status != CustomerStatus::inactive);
  // Connected after fill, so filling the fields does not run refreshSave for each one; the single
  // call below sets the bar's first state.
  connect(fields_, &CustomerFormFields::changed, this, [this] { refreshSave(); });
  refreshSave();
  return page;
}

// Builds the card with the Suspend and Archive buttons. The labels start empty and get their text
// from one closure, used both now and at each language switch, so the two paths cannot drift
// apart. It also sets suspend_, which buildForm and showCustomer rely on.
QWidget *CustomerEditScreen::dangerSection(QWidget *parent) {
  auto *card = new TonePanel(ColorToken::surface, ColorToken::dangerSubtle, 12, parent);
  card->setObjectName(QStringLiteral("customer-edit-danger"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(8);
  QLabel *title = ced::wrapped(QString(), kitTextTheme().titleSmall, ColorToken::danger, card);
  title->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  column->addWidget(title);
  QLabel *line = ced::wrapped(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, card);
  column->addWidget(line);
  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(12);
  suspend_ = new QPushButton(themedIcon(QStringLiteral("pause-circle"), ColorToken::fg, card), QString(), card);
  suspend_->setObjectName(QStringLiteral("customer-edit-suspend"));
  suspend_->setProperty("variant", QStringLiteral("outlined"));
  suspend_->setCursor(Qt::PointingHandCursor);
  auto *archive = new QPushButton(themedIcon(QStringLiteral("inbox"), ColorToken::danger, card), QString(), card);
  archive->setObjectName(QStringLiteral("customer-edit-archive"));
  archive->setProperty("variant", QStringLiteral("outlined"));
  archive->setCursor(Qt::PointingHandCursor);
  bindButtonTextColor(archive, ColorToken::danger);
  buttons->addWidget(suspend_, 1);
  buttons->addWidget(archive, 1);
  column->addLayout(buttons);
  // The handlers hold a QPointer, which turns null when the screen is destroyed, so a coroutine is
  // started only on a living screen.
  const QPointer<CustomerEditScreen> self(this);
  connect(suspend_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->suspend(), QStringLiteral("customer-edit-suspend"));
  });
  connect(archive, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->archive(), QStringLiteral("customer-edit-archive"));
  });
  // The widgets are captured by pointer, suspend_ as a copy of the pointer, so the closure needs
  // nothing from the screen. They are all children of card, which is also the widget the locale
  // watch is tied to.
  const auto tell = [card, title, line, suspend = suspend_, archive] {
    const bool bn = isBengaliContext(card);
    title->setText(trEnBn(bn, QStringLiteral("Lifecycle controls"), QStringLiteral("লাইফসাইকেল নিয়ন্ত্রণ")));
    line->setText(trEnBn(bn,
                         QStringLiteral("Suspend pauses new on-account sales. Archive removes the customer from search; outstanding "
                                        "balances remain on the books."),
                         QStringLiteral("স্থগিত করলে নতুন খাতা বিক্রি বন্ধ থাকে। আর্কাইভ করলে গ্রাহক সার্চ থেকে সরে যায়; বকেয়া হিসাবে থেকে যায়।")));
    suspend->setText(trEnBn(bn, QStringLiteral("Suspend"), QStringLiteral("স্থগিত")));
    archive->setText(trEnBn(bn, QStringLiteral("Archive"), QStringLiteral("আর্কাইভ")));
  };
  tell();
  watchLocale(card, tell);
  return card;
}

// Recomputes the whole save bar from the current state rather than patching it. It is called on
// each field change, on a language switch, and around the save itself when saving_ flips.
void CustomerEditScreen::refreshSave() {
  if (!saveBar_) return;
  const bool bn = isBengaliContext(this);
  AppSaveBarProps props;
  props.label = trEnBn(bn, QStringLiteral("Save changes"), QStringLiteral("পরিবর্তন সংরক্ষণ করুন"));
  props.buttonKey = QStringLiteral("customer-edit-save");
  props.busy = saving_;
  // onPressed stays empty unless the form is filled, valid and not being saved. For example,
  // clearing a required field makes isValid() false, and the next props carry no action until it
  // is filled again.
  if (previous_ && fields_->isValid() && !saving_) {
    const QPointer<CustomerEditScreen> self(this);
    props.onPressed = [self] {
      if (self) fireAndForget(self->submit(), QStringLiteral("customer-edit-save"));
    };
  }
  saveBar_->setProps(props);
}

// Saves the typed fields, first asking for a manager PIN if the phone differs from the loaded one.
// A dismissed dialog or a failed update leaves the form open with its contents.
QCoro::Task<void> CustomerEditScreen::submit() {
  // The conditions of refreshSave are tested again, since the stored callback runs later than the
  // check that installed it.
  if (!previous_ || !fields_->isValid() || saving_) co_return;
  const QPointer<CustomerEditScreen> self(this);
  const bool bn = isBengaliContext(this);
  // The input is taken before the dialog opens, so what is saved is what stood in the fields when
  // Save was pressed, and the phone compared is the phone sent.
  const CustomerInput input = fields_->input();
  std::optional<QString> pin;
  // The phone is where statements and reminders go: changing it needs a manager.
  if (input.phone != previous_->phone) {
    ManagerPinOptions options;
    options.hint = trEnBn(bn,
                          QStringLiteral("This number is where this customer's statements and due reminders are sent, so a "
                                         "change needs a manager PIN."),
                          QStringLiteral("এই নম্বরেই গ্রাহকের স্টেটমেন্ট ও বকেয়া রিমাইন্ডার যায়, তাই এটি বদলাতে ম্যানেজার পিন লাগবে।"));
    options.actionLabel = trEnBn(bn, QStringLiteral("Save changes"), QStringLiteral("পরিবর্তন সংরক্ষণ করুন"));
    const QString title = trEnBn(bn, QStringLiteral("Manager PIN to change the phone"), QStringLiteral("ফোন নম্বর বদলাতে ম্যানেজার পিন"));
    const std::optional<ManagerPinResult> answer = co_await showManagerPinDialog(this, &container_, title, options);
    // self is tested before anything else because the screen may have been destroyed while the
    // dialog was open. An empty answer means no PIN was given, and nothing is sent.
    if (!self || !answer) co_return;
    pin = answer->pin;
  }
  // The update runs without a co_await, so the screen is not suspended between setting and
  // clearing saving_, and self needs no second check.
  saving_ = true;
  refreshSave();
  // pin is empty when the phone is unchanged: a customer whose name alone was edited is updated
  // without one.
  const CustomerActionResult result =
      container_.read(customerActionsControllerProvider)->update(id_, input, pin, previous_);
  saving_ = false;
  refreshSave();
  if (result.isErr()) {
    showAppSnackBarOn(this, humanErrorText(ErrorValue(result.error()), bn));
    co_return;
  }
  showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Customer updated (queued)"), QStringLiteral("গ্রাহক আপডেট হয়েছে (সারিবদ্ধ)")));
  leaveCustomerForm(router_, 1);
}

// Asks for a PIN and a reason, then hands both to the controller. Unsaved field edits are not part
// of this call, and a successful suspension leaves the screen without saving them.
QCoro::Task<void> CustomerEditScreen::suspend() {
  const QPointer<CustomerEditScreen> self(this);
  const bool bn = isBengaliContext(this);
  ManagerPinOptions options;
  options.actionLabel = trEnBn(bn, QStringLiteral("Suspend"), QStringLiteral("স্থগিত"));
  options.reasonRequired = true;
  const std::optional<ManagerPinResult> answer = co_await showManagerPinDialog(
      this, &container_, trEnBn(bn, QStringLiteral("Suspend customer"), QStringLiteral("গ্রাহক স্থগিত করুন")), options);
  if (!self || !answer) co_return;
  const CustomerActionResult result = container_.read(customerActionsControllerProvider)->suspend(id_, answer->pin, answer->reason);
  // On an error the screen stays open, so the action can be tried again; the PIN lives only in
  // this call and is asked for anew.
  if (result.isErr()) {
    showAppSnackBarOn(this, humanErrorText(ErrorValue(result.error()), bn));
    co_return;
  }
  showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Customer suspended (queued)"), QStringLiteral("গ্রাহক স্থগিত হয়েছে (সারিবদ্ধ)")));
  leaveCustomerForm(router_, 1);
}

// Follows the same path as suspend, with the dialog marked destructive. It differs at the end: the
// customer's detail page must close too, so two pages are left instead of one.
QCoro::Task<void> CustomerEditScreen::archive() {
  const QPointer<CustomerEditScreen> self(this);
  const bool bn = isBengaliContext(this);
  ManagerPinOptions options;
  options.actionLabel = trEnBn(bn, QStringLiteral("Archive"), QStringLiteral("আর্কাইভ"));
  options.reasonRequired = true;
  options.destructive = true;
  const std::optional<ManagerPinResult> answer = co_await showManagerPinDialog(
      this, &container_, trEnBn(bn, QStringLiteral("Archive customer"), QStringLiteral("গ্রাহক আর্কাইভ করুন")), options);
  if (!self || !answer) co_return;
  const CustomerActionResult result = container_.read(customerActionsControllerProvider)->archive(id_, answer->pin, answer->reason);
  if (result.isErr()) {
    showAppSnackBarOn(this, humanErrorText(ErrorValue(result.error()), bn));
    co_return;
  }
  showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Customer archived (queued)"), QStringLiteral("গ্রাহক আর্কাইভ হয়েছে (সারিবদ্ধ)")));
  // Both this screen and the archived customer's detail beneath it close.
  leaveCustomerForm(router_, 2);
}

}  // namespace tavro
