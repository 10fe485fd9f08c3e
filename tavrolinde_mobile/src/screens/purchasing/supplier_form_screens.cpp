/*
 * Draws the page that creates a supplier and the page that changes or archives one, and turns the
 * typed texts into purchasing actions. On both pages a changed field runs refresh(), which sets
 * the banner and Save from the texts and the busy flag, and Save runs submit(), which checks the
 * texts again before it calls the actions controller. The edit page waits for its supplier's
 * provider, then builds its form a single time and keeps the supplier it was filled from. Changing
 * an opening balance and archiving wait for a PIN, so the code after such a wait first checks that
 * the screen still exists.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_form_screens_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_form_fields_p.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace supplier_form_screens_detail {

// Names both amounts because the new screen has one banner for the two fields, and a failure in
// either is told there.
QString moneyBannerPrefix(bool bn) {
  return trEnBn(bn, QStringLiteral("Credit limit / opening balance: "), QStringLiteral("ক্রেডিট সীমা / সূচনা ব্যালেন্স: "));
}

// Leaves allowNegative at the default of MoneyTakaOptions; the opening balance check is the one
// that turns it on.
PaisaValidationResult checkCredit(const QString &text, bool bn) {
  MoneyTakaOptions options;
  options.isBn = bn;
  return validateMoneyTaka(text, options);
}

// An opening balance may lie below zero, so a text such as "-25.00" is not refused for its sign.
PaisaValidationResult checkOpening(const QString &text, bool bn) {
  MoneyTakaOptions options;
  options.isBn = bn;
  options.allowNegative = true;
  return validateMoneyTaka(text, options);
}

// The busy flag of a save, cleared however the save ends, unless the screen is gone by then.
template <class Screen>
class SupplierBusyGuard {
 public:
  // The flag is set before the callback runs, because the callback is the screen's refresh(),
  // which reads that flag to disable Save and show the spinner.
  SupplierBusyGuard(Screen *screen, bool &flag, std::function<void()> after) : screen_(screen), flag_(flag), after_(std::move(after)) {
    flag_ = true;
    after_();
  }
  // The flag lives inside the screen, so once the screen is destroyed neither the flag nor the
  // callback may be touched. Otherwise the flag is cleared first, so that the refresh() which
  // follows sees the save as ended.
  ~SupplierBusyGuard() {
    if (!screen_) return;
    flag_ = false;
    after_();
  }
  // A copy would clear the flag when it is destroyed, while the save that the first guard stands
  // for could still be running.
  SupplierBusyGuard(const SupplierBusyGuard &) = delete;
  SupplierBusyGuard &operator=(const SupplierBusyGuard &) = delete;

 private:
  // Tells the destructor whether flag_ still refers to living memory.
  QPointer<Screen> screen_;
  bool &flag_;
  std::function<void()> after_;
};

// The click holds the router through a QPointer, so a router destroyed before the button reads as
// null and not as a dangling pointer.
QToolButton *supplierBackButton(QWidget *parent, Router *router, const QString &key) {
  auto *back = new QToolButton(parent);
  back->setObjectName(key);
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  back->setAutoRaise(true);
  const QPointer<Router> target(router);
  QObject::connect(back, &QToolButton::clicked, back, [target] { popOrGoLater(target, QStringLiteral("/home/purchasing")); });
  return back;
}

QScrollArea *supplierFormScroll(QWidget *content, QWidget *parent) {
  auto *scroll = new QScrollArea(parent);
  // The content is stretched to the width of the viewport. With the horizontal bar off there is no
  // other way to reach anything that stands further right.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(content);
  return scroll;
}

// The banner on the subtle danger colour, hidden until there is something to say. Its text is in the strong
// danger colour: the plain one on the subtle one could hardly be read in the dark theme.
QLabel *moneyBanner(const QString &key, QVBoxLayout *column, QWidget *parent) {
  auto *box = new TonePanel(ColorToken::dangerSubtle, std::nullopt, 10, parent);
  box->setObjectName(key);
  auto *line = new QVBoxLayout(box);
  line->setContentsMargins(12, 10, 12, 10);
  // The label must be a direct child of the box: the label is what the caller gets back, and both
  // refresh() methods show or hide the box through banner_->parentWidget().
  QLabel *text = entryText({}, kitTextTheme().bodyMedium, ColorToken::dangerStrong, key + QStringLiteral("-text"), box);
  line->addWidget(text);
  box->hide();
  column->addWidget(box);
  return text;
}

// The Save button 48 high with a spinner in place of its text while a save runs.
QPushButton *saveButton(const QString &key, bool bn, QWidget *parent, ButtonSpinner *&spinner) {
  QPushButton *save = paperButton(trEnBn(bn, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ")), QStringLiteral("filled"), key, parent);
  // The layout sits inside the button itself, which puts the spinner in the middle of it, where
  // the text is drawn.
  auto *inside = new QHBoxLayout(save);
  inside->setContentsMargins(0, 0, 0, 0);
  // Handed back through the reference parameter, because the screens keep the spinner beside the
  // button and pass both to showBusy().
  spinner = new ButtonSpinner(18, std::nullopt, save);
  inside->addWidget(spinner, 0, Qt::AlignCenter);
  spinner->hide();
  return save;
}

// The text is set anew at each call, not only when busy changes, so a refresh() after a language
// switch is enough to turn the button to the new language.
void showBusy(QPushButton *save, ButtonSpinner *spinner, bool busy, bool bn) {
  save->setText(busy ? QString() : trEnBn(bn, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ")));
  spinner->setVisible(busy);
}

// The screens place this bar below the scroll area and not in it, so Save stays in sight however
// far the form is scrolled.
QWidget *bottomBar(QPushButton *button, QWidget *parent) {
  auto *bar = new QWidget(parent);
  auto *row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 8, 16, 16);
  button->setParent(bar);
  row->addWidget(button);
  return bar;
}

}  // namespace supplier_form_screens_detail

namespace sfsd = supplier_form_screens_detail;

// The credit limit is looked at first, so when both texts are wrong the opening balance's message
// appears only after the credit limit is mended. A blank text raises no banner here, though
// canSave() still passes it to the validator.
std::optional<QString> supplierNewMoneyError(const QString &creditText, const QString &openingText, bool bengali) {
  if (!trimText(creditText).isEmpty()) {
    const PaisaValidationResult credit = sfsd::checkCredit(creditText, bengali);
    if (credit.error) return sfsd::moneyBannerPrefix(bengali) + *credit.error;
  }
  if (!trimText(openingText).isEmpty()) {
    const PaisaValidationResult opening = sfsd::checkOpening(openingText, bengali);
    if (opening.error) return sfsd::moneyBannerPrefix(bengali) + *opening.error;
  }
  return std::nullopt;
}

// Whether there is an error is decided by the same conversion submit() records from, so the banner
// and the save cannot disagree; the validator only lends its wording. A text "-5" converts to 0
// and so gives no banner, while "abc" converts to nothing and gives one.
std::optional<QString> supplierEditMoneyError(const QString &creditText, bool bengali) {
  if (supplierEditCreditLimitPaisa(creditText)) return std::nullopt;
  // Drops the same characters as the conversion does, so the validator speaks about the text that
  // was really refused: "1, 5x" is judged as "15x".
  QString cleaned;
  for (const QChar c : trimText(creditText)) {
    if (c != u',' && !c.isSpace()) cleaned.append(c);
  }
  const PaisaValidationResult check = sfsd::checkCredit(cleaned, bengali);
  // The validator and the conversion have separate rules, so the validator may find no error in a
  // text the conversion refused. The general message then keeps the banner from being empty.
  const QString message = check.error.value_or(trEnBn(bengali, QStringLiteral("Enter a valid number"), QStringLiteral("একটি সঠিক সংখ্যা লিখুন")));
  return sfsd::moneyBannerPrefix(bengali) + message;
}

QCoro::Task<std::optional<QString>> askSupplierArchivePin(QWidget *context, bool bengali) {
  const bool bn = bengali;
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  // The language is captured by value and stays as it was when the dialog opened.
  ModalContentBuilder<QString> build = [bn](ModalRoute<QString> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    panel->setObjectName(QStringLiteral("supplier-archive-dialog"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Manager PIN required"), QStringLiteral("ম্যানেজার পিন প্রয়োজন")), kitTextTheme().titleLarge,
                                 ColorToken::fg, {}, panel, QFont::DemiBold));
    auto *pin = new QLineEdit(panel);
    pin->setObjectName(QStringLiteral("supplier-archive-pin"));
    pin->setEchoMode(QLineEdit::Password);
    // Hints steer an on-screen keyboard only. Letters from a hardware keyboard still get in, and
    // neither digits nor length is enforced by this field.
    pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText);
    pin->setPlaceholderText(trEnBn(bn, QStringLiteral("4–6 digit PIN"), QStringLiteral("৪–৬ সংখ্যার পিন")));
    pin->setMinimumHeight(40);
    column->addWidget(pin);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *no = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), panel);
    no->setObjectName(QStringLiteral("supplier-archive-cancel"));
    no->setProperty("variant", QStringLiteral("text"));
    // In a QDialog an auto-default button can be pressed by Enter, which must not cancel a PIN
    // that was just typed.
    no->setAutoDefault(false);
    auto *yes = new QPushButton(trEnBn(bn, QStringLiteral("Archive"), QStringLiteral("আর্কাইভ")), panel);
    yes->setObjectName(QStringLiteral("supplier-archive-confirm"));
    yes->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(no);
    buttons->addWidget(yes);
    column->addLayout(buttons);
    // Dismissing ends the wait with no value, confirming ends it with the text, so the caller can
    // tell a cancelled dialog from an empty PIN.
    QObject::connect(no, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    // Untrimmed: the controller trims the PIN before it hashes it, and refuses one of blanks alone.
    QObject::connect(yes, &QPushButton::clicked, panel, [&route, pin] { route.close(pin->text()); });
    // The panel is still being built here and is not yet on the screen, so the focus is asked for
    // on the next turn of the event loop. With the field as context, the call is dropped if the
    // field is destroyed first.
    QTimer::singleShot(0, pin, [pin] { pin->setFocus(); });
    return panel;
  };
  co_return co_await showAppModalSheet<QString>(context, std::move(build), options);
}

// The fields, the banner, Save and the spinner must all exist before the first refresh(), which
// uses each of them without a null check.
SupplierNewScreen::SupplierNewScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("supplier-new-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("New supplier"), QStringLiteral("নতুন সরবরাহকারী")), QString(), {},
                                        sfsd::supplierBackButton(this, router, QStringLiteral("supplier-new-back")), this);
  outer->addWidget(header);
  auto *content = new TonePanel(ColorToken::bg, std::nullopt, 0, this);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(12);
  fields_ = new SupplierFormFields(content);
  column->addWidget(fields_);
  banner_ = sfsd::moneyBanner(QStringLiteral("supplier-new-money-error"), column, content);
  // Takes up the spare height, so the fields stay together at the top when the viewport is taller
  // than the form.
  column->addStretch(1);
  outer->addWidget(sfsd::supplierFormScroll(content, this), 1);
  save_ = sfsd::saveButton(QStringLiteral("supplier-new-save"), bn, this, spinner_);
  outer->addWidget(sfsd::bottomBar(save_, this));
  connect(save_, &QPushButton::clicked, this, [this] { submit(); });
  connect(fields_, &SupplierFormFields::changed, this, [this] { refresh(); });
  refresh();
  // A language switched while the form is open: the title, the banner and Save turn to it (the fields on their own).
  watchPaperLanguage(this, bengali_, [this, header] {
    header->titleLabel()->setText(trEnBn(bengali_, QStringLiteral("New supplier"), QStringLiteral("নতুন সরবরাহকারী")));
    refresh();
  });
}

// A running save counts as not savable, which also makes submit() refuse a second start. A name of
// blanks alone is no name. Both money texts go to the validators even when blank, unlike in the
// banner.
bool SupplierNewScreen::canSave() const {
  if (busy_ || trimText(fields_->nameField()->text()).isEmpty()) return false;
  return sfsd::checkCredit(fields_->creditField()->text(), bengali_).isValid() &&
         sfsd::checkOpening(fields_->openingField()->text(), bengali_).isValid();
}

// Derives everything the banner and Save show from the texts and the flags and keeps no state of
// its own, so it may run at any time and any number of times. Both ends of the busy guard and a
// language switch rely on that.
void SupplierNewScreen::refresh() {
  const std::optional<QString> error = supplierNewMoneyError(fields_->creditField()->text(), fields_->openingField()->text(), bengali_);
  banner_->setText(error.value_or(QString()));
  banner_->parentWidget()->setVisible(error.has_value());
  save_->setEnabled(canSave());
  sfsd::showBusy(save_, spinner_, busy_, bengali_);
}

void SupplierNewScreen::submit() {
  // submit() is public and can be called without the button, so a disabled Save is not protection
  // enough.
  if (!canSave()) return;
  const bool bn = bengali_;
  const PaisaValidationResult credit = sfsd::checkCredit(fields_->creditField()->text(), bn);
  const PaisaValidationResult opening = sfsd::checkOpening(fields_->openingField()->text(), bn);
  // Both optionals are dereferenced below, so each must hold an amount whatever isValid() said.
  if (!credit.paisa || !opening.paisa) return;
  // Declared outside the block so that it outlives the busy guard. It needs a starting value, and
  // this error stands in until createSupplier() returns.
  PurchasingActionResult result = Err(purchasingNoWorkspace());
  {
    // The block ends the busy state before any message is shown or the page is left.
    sfsd::SupplierBusyGuard<SupplierNewScreen> busy(this, busy_, [this] { refresh(); });
    SupplierFormInput input = fields_->textInput();
    // textInput() leaves the money out, so without these two lines the checked amounts would not
    // reach the record. A typed 1500 goes in as 150000 paisa.
    input.creditLimitMinor = *credit.paisa;
    input.openingBalanceMinor = *opening.paisa;
    result = container_.read(purchasingActionsControllerProvider)->createSupplier(input);
  }
  if (result.isErr()) {
    // The form stays open with its texts after a failure, so the user can correct them and save
    // again.
    showGrnSnack(this, humanErrorText(ErrorValue(result.error()), bn));
    return;
  }
  showGrnSnack(this, trEnBn(bn, QStringLiteral("Supplier created (queued)"), QStringLiteral("সরবরাহকারী তৈরি হয়েছে (সারিবদ্ধ)")));
  popOrGoLater(router_, QStringLiteral("/home/purchasing"));
}

SupplierEditScreen::SupplierEditScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("supplier-edit-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  // Stands until setArchivePinAsker() puts another function in its place; archive() asks through
  // the member only.
  archiveAsker_ = askSupplierArchivePin;
  const bool bn = bengali_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Edit supplier"), QStringLiteral("সরবরাহকারী সম্পাদনা")), QString(), {},
                                        sfsd::supplierBackButton(this, router, QStringLiteral("supplier-edit-back")), this);
  outer->addWidget(header);
  stack_ = new QStackedWidget(this);
  outer->addWidget(stack_, 1);
  const QPointer<SupplierEditScreen> self(this);
  // In place before rebuild() reads the provider, so a value arriving after that read brings
  // another rebuild. The callback only schedules it, so no page is replaced in the middle of the
  // provider's notification.
  watch(this, container_, supplierDetailProvider(id_), [self](const auto &) {
    if (self) self->scheduleRebuild();
  });
  rebuild();
  // A language switched while the page is open: the title, and the form's words with what was typed kept, or the
  // loading or error page made again in the new language.
  watchPaperLanguage(this, bengali_, [this, header] {
    header->titleLabel()->setText(trEnBn(bengali_, QStringLiteral("Edit supplier"), QStringLiteral("সরবরাহকারী সম্পাদনা")));
    if (!form_) {
      rebuild();
      return;
    }
    // buildForm() sets archive_ before form_, so once there is a form the button exists too.
    archive_->setText(trEnBn(bengali_, QStringLiteral("Archive supplier"), QStringLiteral("সরবরাহকারী আর্কাইভ করুন")));
    refresh();
  });
}

// Gathers several changes in one turn of the event loop into one rebuild: three notifications in a
// row start one timer.
void SupplierEditScreen::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  const QPointer<SupplierEditScreen> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    // Cleared before the rebuild, so a change that arrives during it can schedule the next one.
    self->rebuildPending_ = false;
    self->rebuild();
  });
}

void SupplierEditScreen::rebuild() {
  // Once filled, the form keeps what was typed: a reload after a purchasing write changes nothing here.
  if (form_) return;
  const bool bn = bengali_;
  const AsyncValue<SupplierDto> value = container_.read(supplierDetailProvider(id_));
  // A value builds the form when it has no error, or when its error is being retried right now. A
  // value whose last load ended in an error goes on to the error page, as does an error without a
  // value; with neither, the spinner is shown.
  if (value.hasValue() && !(value.hasError() && !value.isLoading())) {
    buildForm(value.value());
    return;
  }
  QWidget *page = nullptr;
  if (value.hasError()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Could not load supplier"), QStringLiteral("সরবরাহকারী লোড করা যায়নি"));
    setup.message = humanErrorText(purchasingReadError(value.error()), bn);
    setup.tone = EmptyTone::danger;
    page = new EmptyState(setup, stack_);
    page->setObjectName(QStringLiteral("supplier-edit-error"));
  } else {
    page = new QWidget(stack_);
    page->setObjectName(QStringLiteral("supplier-edit-loading"));
    auto *box = new QVBoxLayout(page);
    box->addWidget(new ButtonSpinner(28, ColorToken::accent, page), 0, Qt::AlignCenter);
  }
  // state_ is the loading or error page, never the form. Each is taken out of the stack before the
  // next one goes in, and its deletion is left to the event loop.
  if (state_) {
    stack_->removeWidget(state_);
    state_->deleteLater();
  }
  state_ = page;
  stack_->addWidget(page);
  stack_->setCurrentWidget(page);
}

// Runs once per screen: the form_ it sets turns every later rebuild() away, so Save and its bar
// are not added a second time.
void SupplierEditScreen::buildForm(const SupplierDto &supplier) {
  const bool bn = bengali_;
  // The supplier as the form was filled from it. submit() measures the opening balance against
  // this copy, so it must stay what the user was shown and not follow later reloads.
  loaded_ = supplier;
  auto *content = new TonePanel(ColorToken::bg, std::nullopt, 0, stack_);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(12);
  fields_ = new SupplierFormFields(content);
  // Filled before changed() is connected further down. A refresh() at this point would find
  // fields_ set but banner_ and save_ still null.
  fields_->fill(supplier);
  column->addWidget(fields_);
  banner_ = sfsd::moneyBanner(QStringLiteral("supplier-edit-money-error"), column, content);
  QPushButton *archive = paperButton(trEnBn(bn, QStringLiteral("Archive supplier"), QStringLiteral("সরবরাহকারী আর্কাইভ করুন")), QStringLiteral("outlined"),
                                     QStringLiteral("supplier-edit-archive"), content);
  archive_ = archive;
  archive->setIcon(themedIcon(QStringLiteral("eye-slash"), ColorToken::danger, archive));
  archive->setProperty("tone", QStringLiteral("danger"));
  bindTextColor(archive, ColorToken::danger);
  column->addWidget(archive);
  column->addStretch(1);
  form_ = sfsd::supplierFormScroll(content, stack_);
  if (state_) {
    stack_->removeWidget(state_);
    state_->deleteLater();
    state_ = nullptr;
  }
  stack_->addWidget(form_);
  stack_->setCurrentWidget(form_);
  save_ = sfsd::saveButton(QStringLiteral("supplier-edit-save"), bn, this, spinner_);
  bar_ = sfsd::bottomBar(save_, this);
  // Added below the stack only now, so the loading and error pages have no Save.
  layout()->addWidget(bar_);
  const QPointer<SupplierEditScreen> self(this);
  // A click handler cannot wait for a coroutine, so the task is handed to fireAndForget() with a
  // name to go by.
  connect(save_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->submit(), QStringLiteral("supplier-edit-save"));
  });
  connect(archive, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->archive(), QStringLiteral("supplier-edit-archive"));
  });
  connect(fields_, &SupplierFormFields::changed, this, [this] { refresh(); });
  refresh();
}

void SupplierEditScreen::refresh() {
  // The fields do not exist until the supplier has loaded, and neither do the banner and Save used
  // below.
  if (!fields_) return;
  const std::optional<QString> error = supplierEditMoneyError(fields_->creditField()->text(), bengali_);
  banner_->setText(error.value_or(QString()));
  banner_->parentWidget()->setVisible(error.has_value());
  // A wrong opening balance does not disable Save here; submit() answers it with a message
  // instead.
  save_->setEnabled(!busy_ && !error && !trimText(fields_->nameField()->text()).isEmpty());
  sfsd::showBusy(save_, spinner_, busy_, bengali_);
}

// Checks everything that needs no wait, asks for a manager PIN if the opening balance changed, and
// only then records. Both amounts are read before the question, so the balance recorded is the one
// the PIN was given for.
QCoro::Task<void> SupplierEditScreen::submit() {
  if (!fields_ || busy_ || trimText(fields_->nameField()->text()).isEmpty()) co_return;
  const bool bn = bengali_;
  const std::optional<qint64> credit = supplierEditCreditLimitPaisa(fields_->creditField()->text());
  if (!credit) co_return;  // the banner says why; nothing is recorded over the stored limit
  const PaisaValidationResult opening = sfsd::checkOpening(fields_->openingField()->text(), bn);
  if (!opening.paisa) {
    showGrnSnack(this, trEnBn(bn, QStringLiteral("Opening balance must be a number."), QStringLiteral("প্রারম্ভিক ব্যালেন্স একটি সংখ্যা হতে হবে।")));
    co_return;
  }
  // The screen can be closed while the dialog is open, and after the wait only this pointer can
  // tell.
  QPointer<SupplierEditScreen> self(this);
  std::optional<QString> pin;
  // Compared in paisa and not as text: with 150000 stored, "1500" and "1500.00" both ask for
  // nothing, while "1600" gives 160000 and needs a PIN.
  if (loaded_ && *opening.paisa != loaded_->openingBalanceMinor) {
    ManagerPinOptions options;
    options.hint = trEnBn(bn, QStringLiteral("Changing a supplier's opening balance re-states what you owe them. Enter a manager PIN."),
                          QStringLiteral("সরবরাহকারীর প্রারম্ভিক ব্যালেন্স বদলালে আপনার বকেয়া নতুন করে হিসাব হয়। ম্যানেজার পিন দিন।"));
    options.autofocusPin = true;
    options.pinFieldKey = QStringLiteral("supplier-edit-opening-pin");
    options.submitKey = QStringLiteral("supplier-edit-opening-pin-confirm");
    std::optional<ManagerPinResult> answer;
    try {
      answer = co_await showManagerPinDialog(this, &container_,
                                             trEnBn(bn, QStringLiteral("Confirm opening balance change"), QStringLiteral("প্রারম্ভিক ব্যালেন্স পরিবর্তন নিশ্চিত করুন")),
                                             options);
    } catch (const std::exception &) {
      // A dialog that ends in an exception counts as no answer, and nothing is recorded.
      co_return;
    }
    // The screen is checked before any member is used; a cancelled dialog gives up the whole save,
    // not just the new balance.
    if (!self || !answer) co_return;
    pin = answer->pin;
  }
  // busy_ is not set while the PIN is asked for, so another save may have started during the wait.
  if (busy_) co_return;
  PurchasingActionResult result = Err(purchasingNoWorkspace());
  {
    sfsd::SupplierBusyGuard<SupplierEditScreen> busy(this, busy_, [this] { refresh(); });
    SupplierFormInput input = fields_->textInput();
    input.creditLimitMinor = *credit;
    input.openingBalanceMinor = *opening.paisa;
    // The PIN is none when the opening balance did not change. The loaded supplier goes along as
    // the state the edit started from.
    result = container_.read(purchasingActionsControllerProvider)->updateSupplier(id_, input, pin, loaded_);
  }
  if (result.isErr()) {
    showGrnSnack(this, humanErrorText(ErrorValue(result.error()), bn));
    co_return;
  }
  showGrnSnack(this, trEnBn(bn, QStringLiteral("Supplier updated (queued)"), QStringLiteral("সরবরাহকারী আপডেট হয়েছে (সারিবদ্ধ)")));
  // Unlike creating and archiving, a save with no page beneath stays on the form.
  if (router_ && router_->canPop()) {
    const QPointer<Router> target(router_);
    // Leaving the page may destroy this screen, so the pop waits until this coroutine has
    // returned. The router can change or vanish in between, hence the second canPop().
    QTimer::singleShot(0, target, [target] {
      if (target && target->canPop()) target->pop();
    });
  }
}

// Works from id_ and the PIN alone, so edits typed into the form but not saved are not recorded
// with the archiving.
QCoro::Task<void> SupplierEditScreen::archive() {
  const bool bn = bengali_;
  QPointer<SupplierEditScreen> self(this);
  std::optional<QString> pin;
  try {
    pin = co_await archiveAsker_(this, bn);
  } catch (const std::exception &) {
    co_return;
  }
  // Stops for a closed screen, a cancelled dialog and an empty PIN, in that order, because the
  // screen must be known to exist before its members are used.
  if (!self || !pin || pin->isEmpty()) co_return;
  const PurchasingActionResult result = container_.read(purchasingActionsControllerProvider)->archiveSupplier(id_, *pin);
  if (result.isErr()) {
    showGrnSnack(this, humanErrorText(ErrorValue(result.error()), bn));
    co_return;
  }
  showGrnSnack(this, trEnBn(bn, QStringLiteral("Supplier archived (queued)"), QStringLiteral("সরবরাহকারী আর্কাইভ হয়েছে (সারিবদ্ধ)")));
  popOrGoLater(router_, QStringLiteral("/home/purchasing"));
}

}  // namespace tavro
