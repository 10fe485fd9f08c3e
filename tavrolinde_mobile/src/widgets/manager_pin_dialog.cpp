/*
 * Asks for a manager's PIN and a reason in a modal sheet and returns them, or nothing when the
 * dialog is cancelled. showManagerPinDialog chooses between three contents: a plain PIN entry
 * (with a list of approvers when someone else must approve), a set-up form that first saves a new
 * PIN on the server, and a notice for users who may not set their own. In the dialog, each change
 * runs refresh(), which derives the buttons from canSubmit() and busy_, while retell() rewrites
 * the texts in the current language.
 */
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/net/users_client.h"
#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/override_managers.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

namespace {

// These messages are kept in pairs because showOwnError needs both wordings: a message still on
// screen when the language switches is written again in the other one.
const QString kWeakPinEn = QStringLiteral("Choose a less predictable PIN (avoid 0000, 1234, …).");
const QString kWeakPinBn = QStringLiteral("সহজে অনুমানযোগ্য পিন এড়িয়ে চলুন (যেমন 0000, 1234)।");
const QString kSetFailedEn = QStringLiteral("Couldn't set your PIN. Check your connection and try again.");
const QString kSetFailedBn = QStringLiteral("আপনার পিন সেট করা যায়নি। সংযোগ পরীক্ষা করে আবার চেষ্টা করুন।");
const QString kOwnApprovalEn =
    QStringLiteral("You asked for this, so your own PIN cannot approve it. Another manager must enter their PIN.");
const QString kOwnApprovalBn =
    QStringLiteral("এটি আপনি চেয়েছেন, তাই আপনার নিজের পিনে এটি অনুমোদন করা যাবে না। অন্য একজন ম্যানেজারকে তাঁর পিন দিতে হবে।");
const QString kNoApproverEn =
    QStringLiteral("No other manager is listed to approve this. Ask an owner or manager to approve it with their PIN.");
const QString kNoApproverBn =
    QStringLiteral("এটি অনুমোদনের জন্য অন্য কোনো ম্যানেজার তালিকায় নেই। মালিক বা ম্যানেজারকে তাঁর পিন দিয়ে অনুমোদন করতে বলুন।");

// Keeps only ASCII digits, at most `maxDigits`, and the cursor where the user left it.
void pinDigitsOnly(QLineEdit *field, int maxDigits) {
  // Listens to textEdited, which Qt sends for the user's edits but not for setText, so the
  // correction below doesn't call this slot again.
  QObject::connect(field, &QLineEdit::textEdited, field, [field, maxDigits](const QString &text) {
    QString digits;
    int cursor = field->cursorPosition();
    // Each dropped character left of the cursor moves the cursor back by one. With "12a3" and the
    // cursor at 3, the "a" at index 2 is dropped, so the text becomes "123" and the cursor 2,
    // still in front of the "3". Digits beyond maxDigits are dropped the same way.
    for (int i = 0; i < text.size(); ++i) {
      if (isAsciiDigit(text[i]) && digits.size() < maxDigits) {
        digits += text[i];
      } else if (i < field->cursorPosition()) {
        --cursor;
      }
    }
    // Text that is already clean is left alone, since setText would also clear the field's undo
    // history.
    if (digits == text) return;
    field->setText(digits);
    field->setCursorPosition(qBound(0, cursor, int(digits.size())));
  });
}

QLineEdit *makePinInput(QWidget *parent, const QString &label, int maxDigits) {
  auto *field = new QLineEdit(parent);
  field->setPlaceholderText(label);
  field->setAccessibleName(label);
  field->setEchoMode(QLineEdit::Password);
  field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
  field->setMaxLength(maxDigits);
  pinDigitsOnly(field, maxDigits);
  return field;
}

QLabel *captionFor(QWidget *parent, const QString &text) {
  auto *caption = new QLabel(text, parent);
  caption->setFont(kitFont(kitTextTheme().labelMedium));
  bindTextColor(caption, ColorToken::fgMuted);
  return caption;
}

QLabel *pinDialogIcon(QWidget *parent, const QString &name, ColorToken tone) {
  auto *icon = new QLabel(parent);
  icon->setObjectName(QStringLiteral("manager-pin-icon"));
  // Tinted again when the brightness is switched while the dialog is open.
  ViraroziColors::watch(icon, [icon, name, tone](const ViraroziColors &) { icon->setPixmap(themedPixmap(name, tone, 32, icon)); });
  icon->setFixedSize(32, 32);
  return icon;
}

QLabel *pinDialogTitle(QWidget *parent, const QString &text) {
  auto *title = new QLabel(text, parent);
  // Titles can come from the caller, so they are shown as plain text and anything that looks like
  // markup stays literal.
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  title->setFont(kitFont(kitTextTheme().titleLarge));
  bindTextColor(title, ColorToken::fg);
  return title;
}

QLabel *pinDialogBody(QWidget *parent, const QString &text) {
  auto *body = new QLabel(text, parent);
  body->setTextFormat(Qt::PlainText);
  body->setWordWrap(true);
  body->setFont(kitFont(kitTextTheme().bodyMedium));
  bindTextColor(body, ColorToken::fgMuted);
  return body;
}

}  // namespace

bool isWeakManagerPin(const QString &pin) {
  // A single character has no step to compare, and the three flags would all stay true, so short
  // input is answered before the loop.
  if (pin.size() < 2) return false;
  bool same = true;
  bool up = true;
  bool down = true;
  for (int i = 1; i < pin.size(); ++i) {
    // The PIN is weak when every step is 0, every step is +1 or every step is -1. "1234" has steps
    // 1, 1, 1 and "4321" has -1, -1, -1, so both are weak; "1212" has 1, -1, 1 and "8901" has 1,
    // -9, 1, so both pass.
    const int step = pin[i].unicode() - pin[i - 1].unicode();
    same = same && step == 0 && isAsciiDigit(pin[i]);
    up = up && step == 1;
    down = down && step == -1;
  }
  return same || up || down;
}

QString managerPinReasonMessage(const AppLocalizations &texts, const std::optional<QString> &code) {
  const bool bn = texts.isBengali();
  // A missing code matches none of the cases below and gets the same general message as an unknown
  // one.
  const QString c = code.value_or(QString());
  if (c == QLatin1String("pin_mismatch")) {
    return trEnBn(bn, QStringLiteral("Incorrect PIN. Please try again."), QStringLiteral("ভুল পিন। আবার চেষ্টা করুন।"));
  }
  if (c == QLatin1String("manager_pin_not_set")) {
    return trEnBn(bn,
                  QStringLiteral("No manager PIN is set for your account yet. Set one in the Manager PIN card in "
                                 "Settings, then retry."),
                  QStringLiteral("আপনার অ্যাকাউন্টে এখনও কোনো ম্যানেজার পিন সেট করা নেই। সেটিংস-এর 'ম্যানেজার পিন' "
                                 "কার্ডে একটি পিন সেট করে আবার চেষ্টা করুন।"));
  }
  if (c == QLatin1String("role_insufficient")) {
    return trEnBn(bn, QStringLiteral("Your role can't authorise this change."),
                  QStringLiteral("আপনার ভূমিকা এই পরিবর্তন অনুমোদন করতে পারে না।"));
  }
  if (c == QLatin1String("manager_inactive")) {
    return trEnBn(bn, QStringLiteral("Your account isn't active."), QStringLiteral("আপনার অ্যাকাউন্ট সক্রিয় নয়।"));
  }
  if (c == QLatin1String("manager_not_found") || c == QLatin1String("manager_user_id_missing")) {
    return trEnBn(bn, QStringLiteral("Couldn't verify your account. Sign out and back in, then retry."),
                  QStringLiteral("আপনার অ্যাকাউন্ট যাচাই করা যায়নি। সাইন আউট করে আবার সাইন ইন করে চেষ্টা করুন।"));
  }
  return trEnBn(bn, QStringLiteral("Couldn't verify your PIN. Please try again."),
                QStringLiteral("আপনার পিন যাচাই করা যায়নি। আবার চেষ্টা করুন।"));
}

ManagerPinDialogContent::ManagerPinDialogContent(QString title, ManagerPinOptions options, bool setupMode,
                                                 ManagerPinSetter onSetPin,
                                                 std::function<void(std::optional<ManagerPinResult>)> onClose,
                                                 QWidget *parent)
    : QWidget(parent),
      options_(std::move(options)),
      setupMode_(setupMode),
      bengali_(isBengaliContext(parent ? parent : this)),
      onSetPin_(std::move(onSetPin)),
      onClose_(std::move(onClose)) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(0);
  if (options_.icon) {
    column->addWidget(pinDialogIcon(this, *options_.icon, options_.destructive ? ColorToken::danger : ColorToken::warning));
    column->addSpacing(12);
  }
  heading_ = pinDialogTitle(this, title);
  heading_->setObjectName(QStringLiteral("manager-pin-title"));
  column->addWidget(heading_);
  column->addSpacing(16);
  // The label is made even when only hintWords is given; its text is then empty until retell()
  // fills it in below.
  if (options_.hint || options_.hintWords) {
    hint_ = pinDialogBody(this, options_.hint.value_or(QString()));
    column->addWidget(hint_);
    column->addSpacing(8);
  }
  if (setupMode_) {
    setupNote_ = pinDialogBody(this, QString());
    column->addWidget(setupNote_);
    column->addSpacing(8);
  }
  if (options_.requesterId) {
    approverCaption_ = captionFor(this, QString());
    column->addWidget(approverCaption_);
    column->addSpacing(4);
    approver_ = new QComboBox(this);
    approver_->setObjectName(QStringLiteral("manager-pin-approver"));
    approver_->setMinimumHeight(40);
    // Picks the first approver who isn't the requester. With requester u1 and the list u1, u2, u3,
    // u1 is passed over, u2 is the second item and gives index 1, and u3 changes nothing. It stays
    // -1 when the list is empty or holds only the requester.
    int preferred = -1;
    for (const ManagerPinApprover &approver : options_.approvers) {
      // Items start without text and carry the id as their data. retell() fills in the names by
      // position, so items must stay in the order of options_.approvers.
      approver_->addItem(QString(), approver.id);
      if (preferred < 0 && approver.id != *options_.requesterId) preferred = approver_->count() - 1;
    }
    // Set even when it is -1: a combo box selects its first item by itself once one is added, and
    // that could be the requester.
    approver_->setCurrentIndex(preferred);
    column->addWidget(approver_);
    column->addSpacing(8);
  }
  pinCaption_ = captionFor(this, QString());
  column->addWidget(pinCaption_);
  column->addSpacing(4);
  // A new PIN has at most 6 digits, while an existing one may be typed with up to 8. The lower
  // limit of 4 is left to canSubmit(), as a field can't refuse text for being short.
  pin_ = makePinInput(this, QString(), setupMode_ ? 6 : 8);
  pin_->setObjectName(options_.pinFieldKey.value_or(QStringLiteral("manager-pin-field")));
  column->addWidget(pin_);
  if (setupMode_) {
    column->addSpacing(8);
    confirmCaption_ = captionFor(this, QString());
    column->addWidget(confirmCaption_);
    column->addSpacing(4);
    confirm_ = makePinInput(this, QString(), 6);
    confirm_->setObjectName(QStringLiteral("manager-pin-setup-confirm"));
    column->addWidget(confirm_);
  }
  column->addSpacing(8);
  reasonCaption_ = captionFor(this, QString());
  column->addWidget(reasonCaption_);
  column->addSpacing(4);
  reason_ = new QLineEdit(this);
  reason_->setObjectName(options_.reasonFieldKey.value_or(QStringLiteral("manager-pin-reason")));
  column->addWidget(reason_);
  if (options_.reasonMaxLength) {
    reason_->setMaxLength(qMax(0, *options_.reasonMaxLength));
    counter_ = new QLabel(this);
    counter_->setObjectName(QStringLiteral("manager-pin-reason-counter"));
    counter_->setAlignment(Qt::AlignRight);
    counter_->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(counter_, ColorToken::fgMuted);
    column->addWidget(counter_);
  }
  error_ = new QLabel(this);
  error_->setObjectName(QStringLiteral("manager-pin-setup-error"));
  error_->setTextFormat(Qt::PlainText);
  error_->setWordWrap(true);
  error_->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(error_, ColorToken::danger);
  error_->hide();
  column->addSpacing(8);
  column->addWidget(error_);
  column->addSpacing(16);

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QStringLiteral("manager-pin-cancel"));
  cancel_->setProperty("variant", QStringLiteral("text"));
  // In a QDialog a push button is auto-default, and Enter in a field could press it; both buttons
  // turn this off.
  cancel_->setAutoDefault(false);
  submit_ = new QPushButton(this);
  submit_->setObjectName(options_.submitKey.value_or(QStringLiteral("manager-pin-submit")));
  submit_->setProperty("variant", QStringLiteral("filled"));
  submit_->setAutoDefault(false);
  if (options_.destructive) {
    bindStyleSheet(submit_, [](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { background-color: %1; color: %2; }")
          .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg));
    });
  }
  // A child of the button outside any layout, so refresh() has to centre it by hand whenever it is
  // shown.
  spinner_ = new ButtonSpinner(18, std::nullopt, submit_);
  spinner_->hide();
  buttons->addWidget(cancel_);
  buttons->addWidget(submit_);
  column->addLayout(buttons);
  // Runs once all widgets exist, because it uses the fields and buttons without null checks, and
  // before the first refresh(), which needs submitLabel_.
  retell();

  for (QLineEdit *field : {pin_, confirm_, reason_}) {
    // confirm_ exists only in set-up mode and is null otherwise.
    if (field) connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
  }
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (!busy_) onClose_(std::nullopt);
  });
  connect(submit_, &QPushButton::clicked, this, [this] { submit(); });
  if (approver_) {
    // Connected after the first selection was made, so building the dialog doesn't trigger it.
    // Choosing another approver clears the message about the previous choice.
    connect(approver_, &QComboBox::currentIndexChanged, this, [this] {
      showError(QString());
      refresh();
    });
  }
  refresh();
  // Comes after refresh() has disabled the submit button for lack of an approver, and tells the
  // user why it can't be pressed.
  if (approver_ && approver_->currentIndex() < 0) showOwnError(kNoApproverEn, kNoApproverBn);
  if (options_.autofocusPin || setupMode_) {
    // Waits for the event loop so that the dialog can be on screen before the field takes the
    // focus. With the field as context, the call is dropped if the dialog is gone by then.
    QTimer::singleShot(0, pin_, [field = pin_] { field->setFocus(Qt::OtherFocusReason); });
  }
  // A language switched while the dialog is open: its texts turn, what was typed and chosen stays.
  watchLocale(this, [this] {
    bengali_ = isBengaliContext(this);
    retell();
    refresh();
  });
}

// Writes every text again from bengali_, at construction and after each language switch. Only
// labels, placeholders and item texts are touched, so it can run at any time without losing input.
void ManagerPinDialogContent::retell() {
  const auto tr = [this](const QString &en, const QString &bn) { return trEnBn(bengali_, en, bn); };
  if (options_.titleWords) heading_->setText(tr(options_.titleWords->en, options_.titleWords->bn));
  if (hint_ && options_.hintWords) hint_->setText(tr(options_.hintWords->en, options_.hintWords->bn));
  if (setupNote_) {
    setupNote_->setText(tr(QStringLiteral("You haven't set a manager PIN yet. Choose a 4–6 digit PIN now — you'll use it to "
                                          "authorise manager actions like voids, refunds, and plan changes."),
                           QStringLiteral("আপনি এখনও কোনো ম্যানেজার পিন সেট করেননি। এখনই ৪–৬ সংখ্যার একটি পিন বেছে নিন — "
                                          "ভয়েড, রিফান্ড ও প্ল্যান পরিবর্তনের মতো ম্যানেজার কাজ অনুমোদনে এটি ব্যবহার করবেন।")));
  }
  if (approver_) {
    approverCaption_->setText(tr(QStringLiteral("Approved by"), QStringLiteral("অনুমোদনকারী")));
    // Only the item's text changes; its id and the current selection stay. The second bound keeps
    // the index inside the approver list.
    for (int i = 0; i < approver_->count() && i < options_.approvers.size(); ++i) {
      const ManagerPinApprover &approver = options_.approvers[i];
      // The role as staff read it ("Owner" / "মালিক"), never its code.
      approver_->setItemText(i, approver.role.isEmpty()
                                    ? approver.name
                                    : approver.name + QStringLiteral(" · ") + roleLabel(approver.role, bengali_, false, true));
    }
  }
  const QString pinLabel = setupMode_ ? tr(QStringLiteral("New PIN"), QStringLiteral("নতুন পিন"))
                                      : tr(QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন"));
  pinCaption_->setText(pinLabel);
  pin_->setPlaceholderText(pinLabel);
  pin_->setAccessibleName(pinLabel);
  if (confirm_) {
    const QString confirmLabel = tr(QStringLiteral("Confirm PIN"), QStringLiteral("পিন নিশ্চিত করুন"));
    confirmCaption_->setText(confirmLabel);
    confirm_->setPlaceholderText(confirmLabel);
    confirm_->setAccessibleName(confirmLabel);
  }
  const QString reasonLabel = options_.reasonRequired ? tr(QStringLiteral("Reason"), QStringLiteral("কারণ"))
                                                      : tr(QStringLiteral("Reason (optional)"), QStringLiteral("কারণ (ঐচ্ছিক)"));
  reasonCaption_->setText(reasonLabel);
  reason_->setPlaceholderText(reasonLabel);
  reason_->setAccessibleName(reasonLabel);
  cancel_->setText(tr(QStringLiteral("Cancel"), QStringLiteral("বাতিল")));
  // The first match wins: set-up mode has its own fixed label, then the caller's pair of words,
  // then the caller's single label, then "Confirm". Only the single label can't follow a language
  // switch.
  if (setupMode_) {
    submitLabel_ = tr(QStringLiteral("Set PIN & continue"), QStringLiteral("পিন সেট করে এগিয়ে যান"));
  } else if (options_.actionWords) {
    submitLabel_ = tr(options_.actionWords->en, options_.actionWords->bn);
  } else {
    submitLabel_ = options_.actionLabel.value_or(tr(QStringLiteral("Confirm"), QStringLiteral("নিশ্চিত করুন")));
  }
  // A button reads "&" as the mark of its shortcut letter: "Set PIN & continue" showed as "Set PIN _continue".
  submitLabel_.replace(QLatin1Char('&'), QStringLiteral("&&"));
  // While busy the button shows the spinner and no text; the new label waits in submitLabel_ until
  // refresh() puts it back.
  if (!busy_) submit_->setText(submitLabel_);
  // Only messages stored as a pair can be rewritten. A refusal that came from the setter is plain
  // text and keeps the wording it arrived with.
  if (ownError_) error_->setText(tr(ownError_->en, ownError_->bn));
}

bool ManagerPinDialogContent::canSubmit() const {
  if (busy_) return false;
  const QString pin = trimText(pin_->text());
  if (setupMode_) {
    // Set-up needs 4 to 6 digits typed twice alike: "1234" with "1234" passes, "1234" with "1243"
    // or "123" with "123" doesn't. A weak PIN isn't refused here but in submit(), where a message
    // can explain it.
    if (pin.size() < 4 || pin.size() > 6 || pin != trimText(confirm_->text())) return false;
  } else if (pin.size() < 4) {
    return false;
  }
  if (approver_ && approver_->currentIndex() < 0) return false;
  // A reason of blanks counts as none when one is required.
  return !options_.reasonRequired || !trimText(reason_->text()).isEmpty();
}

// The one place that sets the buttons, the spinner and the counter from the current state. Call it
// after any change to busy_, submitLabel_ or the inputs, or they keep showing the earlier state.
void ManagerPinDialogContent::refresh() {
  submit_->setEnabled(canSubmit());
  cancel_->setEnabled(!busy_);
  submit_->setText(busy_ ? QString() : submitLabel_);
  spinner_->setVisible(busy_);
  // Centres the 18 pixel ring: in a button 118 wide and 38 high it goes to x = 50, y = 10.
  if (busy_) spinner_->move((submit_->width() - 18) / 2, (submit_->height() - 18) / 2);
  // counter_ is made only when reasonMaxLength has a value, so reading it here is valid. The count
  // is of the text as typed, blanks included, as the field's limit is.
  if (counter_) counter_->setText(localizedInt(reason_->text().size(), bengali_) + QLatin1Char('/') + localizedInt(*options_.reasonMaxLength, bengali_));
}

void ManagerPinDialogContent::showError(const QString &text) {
  // Forgets any stored pair, or the next language switch would write an old message over this one.
  // An empty text hides the line.
  ownError_.reset();
  error_->setText(text);
  error_->setVisible(!text.isEmpty());
}

void ManagerPinDialogContent::showOwnError(const QString &en, const QString &bn) {
  showError(trEnBn(bengali_, en, bn));
  // Stored after showError, which clears the pair.
  ownError_ = ManagerPinWords{en, bn};
}

void ManagerPinDialogContent::submit() {
  // Repeats the rule behind the enabled button, so a call that comes while a request is running or
  // with incomplete input does nothing.
  if (!canSubmit()) return;
  ManagerPinResult result{trimText(pin_->text()), trimText(reason_->text())};
  if (approver_) {
    // Maker and checker are two people: the one who asked never approves it, whatever PIN they know.
    result.approverId = approver_->currentData().toString();
    if (result.approverId == *options_.requesterId) {
      showOwnError(kOwnApprovalEn, kOwnApprovalBn);
      return;
    }
  }
  if (!setupMode_) {
    // Outside set-up mode the PIN goes to the caller unchecked; whether it is the right one is
    // decided elsewhere.
    onClose_(std::move(result));
    return;
  }
  if (isWeakManagerPin(result.pin)) {
    showOwnError(kWeakPinEn, kWeakPinBn);
    return;
  }
  // Calling an empty std::function would throw, so a missing setter is reported as a failed
  // attempt.
  if (!onSetPin_) {
    showOwnError(kSetFailedEn, kSetFailedBn);
    return;
  }
  fireAndForget(runSetPin(std::move(result)), QStringLiteral("manager-pin-setup"));
}

QCoro::Task<void> ManagerPinDialogContent::runSetPin(ManagerPinResult result) {
  QPointer<ManagerPinDialogContent> self(this);
  // Set while the label is still in place, since refresh() below empties it.
  submit_->setMinimumWidth(submit_->width());  // the ring replaces the label without the button shrinking
  busy_ = true;
  showError(QString());
  refresh();
  // The dialog may close while the server answers: nothing of `this` is touched before the check.
  const ManagerPinSetter setter = onSetPin_;
  // Worded before the wait because the catch branch runs ahead of the check that the dialog still
  // exists, and so can't read bengali_.
  const QString failed = trEnBn(bengali_, kSetFailedEn, kSetFailedBn);
  std::optional<QString> refusal;
  try {
    refusal = co_await setter(result.pin);
  } catch (const std::exception &) {
    refusal = failed;
  }
  if (!self) co_return;
  // No refusal means the PIN was saved. busy_ stays true on this path, so neither button can act
  // again while the dialog closes.
  if (!refusal) {
    onClose_(std::move(result));
    co_return;
  }
  // Cleared before refresh(), which then brings back the label and enables the buttons. The fields
  // keep their text, so the user can correct it or try again.
  busy_ = false;
  showError(*refusal);
  refresh();
}

ManagerPinNeededNotice::ManagerPinNeededNotice(std::function<void()> onClose, QWidget *parent) : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(12);
  column->addWidget(pinDialogIcon(this, QStringLiteral("exclamation-triangle"), ColorToken::warning));
  auto *title = pinDialogTitle(this, QString());
  title->setObjectName(QStringLiteral("manager-pin-needed-title"));
  column->addWidget(title);
  QLabel *body = pinDialogBody(this, QString());
  column->addWidget(body);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto *close = new QPushButton(this);
  close->setObjectName(QStringLiteral("manager-pin-needed-close"));
  close->setProperty("variant", QStringLiteral("filled"));
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, [onClose] { onClose(); });
  buttons->addWidget(close);
  column->addLayout(buttons);
  // The captured labels and button are children of this widget and live as long as it does, so the
  // same function serves the first fill and each later language switch.
  const auto tell = [this, title, body, close] {
    const bool bn = isBengaliContext(this);
    title->setText(trEnBn(bn, QStringLiteral("Manager PIN needed"), QStringLiteral("ম্যানেজার পিন প্রয়োজন")));
    body->setText(trEnBn(bn,
                         QStringLiteral("You don't have a manager PIN yet, and only an owner or admin can set their own. Ask "
                                        "an owner to reset your PIN from Users."),
                         QStringLiteral("আপনার এখনও কোনো ম্যানেজার পিন নেই, এবং শুধুমাত্র মালিক বা অ্যাডমিন নিজের পিন সেট করতে "
                                        "পারেন। ব্যবহারকারী থেকে আপনার পিন রিসেট করতে একজন মালিককে বলুন।")));
    close->setText(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ")));
  };
  tell();
  watchLocale(this, tell);
}

namespace {

// The set-PIN call of set-up mode: the server first, then the session learns the user has a PIN.
ManagerPinSetter pinSetterFor(std::shared_ptr<UsersClient> users, AuthNotifier *auth, bool bengali) {
  // The lambda is a coroutine and reads its captures from the closure after the wait, so the
  // closure must outlive the call; runSetPin holds its own copy for that. The shared pointer keeps
  // the client alive meanwhile.
  return [users, auth, bengali](QString pin) -> QCoro::Task<std::optional<QString>> {
    const Result<bool, UsersError> set = co_await users->setOwnPin(pin);
    if (set.isOk()) {
      auth->markPinSet();
      co_return std::nullopt;
    }
    // The server has its own say on weak PINs and may refuse one that isWeakManagerPin let
    // through. Every other failure gets the general message.
    if (set.error().kind == UsersErrorKind::validation && set.error().code == QLatin1String("weak_pin")) {
      co_return trEnBn(bengali, kWeakPinEn, kWeakPinBn);
    }
    co_return trEnBn(bengali, kSetFailedEn, kSetFailedBn);
  };
}

}  // namespace

QCoro::Task<std::optional<ManagerPinResult>> showManagerPinDialog(QWidget *context, ProviderContainer *container,
                                                                  QString title, ManagerPinOptions options) {
  std::optional<AuthUser> user;
  std::shared_ptr<UsersClient> users;
  AuthNotifier *auth = nullptr;
  if (container && options.requesterId) {
    // Another user approves: the signed-in user's own PIN (set or not) plays no part. The managers are asked
    // for when none are known yet; the last good list stands in otherwise (and while offline).
    if (container->read(overrideManagersProvider).isEmpty()) {
      // The page that asked may close while the list is on its way; then nothing is asked of anyone.
      const QPointer<QWidget> asker(context);
      // The outcome isn't looked at; the list is read again below. If it is still empty, the
      // dialog opens with no approver to choose and says so.
      co_await container->notifier(overrideManagersProvider).refresh();
      if (!asker) co_return std::nullopt;
    }
    // The managers read from the container replace any approvers the caller passed in.
    options.approvers.clear();
    for (const OverrideManager &manager : container->read(overrideManagersProvider)) {
      options.approvers.append(ManagerPinApprover{manager.id, manager.name, manager.role});
    }
  } else if (container) {
    try {
      user = container->read(currentUserProvider);
      // hasPin has three states, and only a known "no" leads to set-up or the notice. An unknown
      // value is treated like a set PIN, so the dialog just asks for it.
      if (user && user->hasPin == std::optional<bool>(false)) {
        users = container->read(usersClientProvider);
        auth = &container->notifier(authNotifierProvider);
      }
    } catch (const std::exception &) {
      // A container without a session: ask in verify mode.
    }
  }
  AppModalSheetOptions sheet;
  sheet.desktopMaxWidth = 420;
  if (user && user->hasPin == std::optional<bool>(false)) {
    // Only an owner or admin goes on to set-up. Anyone else sees the notice, and the caller gets
    // the same empty result as for a cancelled dialog.
    if (user->role != QLatin1String("owner") && user->role != QLatin1String("admin")) {
      ModalContentBuilder<bool> notice = [](ModalRoute<bool> &route) -> QWidget * {
        return new ManagerPinNeededNotice([&route] { route.dismiss(); }, route.context());
      };
      co_await showAppModalSheet<bool>(context, std::move(notice), sheet);
      co_return std::nullopt;
    }
  }
  // users and auth are tested too, because reading them may have thrown after user was already
  // filled; the dialog then opens in verify mode. With a requester, user is never read, so set-up
  // and the approver list don't occur together.
  const bool setup = user && user->hasPin == std::optional<bool>(false) && users && auth;
  const bool bengali = isBengaliContext(context);
  // Everything is captured by copy, so the builder doesn't depend on this function's own
  // variables.
  ModalContentBuilder<ManagerPinResult> build = [title, options, setup, users, auth,
                                                 bengali](ModalRoute<ManagerPinResult> &route) -> QWidget * {
    return new ManagerPinDialogContent(
        title, options, setup, setup ? pinSetterFor(users, auth, bengali) : ManagerPinSetter{},
        [&route](std::optional<ManagerPinResult> result) { route.finish(std::move(result)); },
        route.context());
  };
  co_return co_await showAppModalSheet<ManagerPinResult>(context, std::move(build), sheet);
}

}  // namespace tavro
