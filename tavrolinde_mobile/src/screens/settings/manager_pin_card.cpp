/*
 * Shows the manager PIN card and runs the dialog that sets or changes the PIN. The card redraws
 * itself from the current user and appears for owners and admins only; its button opens the dialog
 * in set or change mode. The dialog lets a complete entry through, refuses weak PINs itself, sends
 * the rest and reports the outcome through onDone_, which closes the modal. While a request runs,
 * submitting_ locks both buttons, and code after a wait first tests whether its widget still
 * exists.
 */
#include "tavrolinde_mobile/src/screens/settings/manager_pin_card_p.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/net/users_error.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/manager_pin.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/settings_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace manager_pin_card_detail {

QLineEdit *pinField(QWidget *parent, const char *key, const QString &label) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(key));
  // The dialog reads this placeholder back as the caption above the field, so it has to hold the
  // field's name.
  field->setPlaceholderText(label);
  field->setAccessibleName(label);
  field->setEchoMode(QLineEdit::Password);
  // The hints only steer an on-screen keyboard; the filter below is what limits typed or pasted
  // text to digits.
  field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
  field->setMaxLength(6);
  field->setMinimumHeight(44);
  installTextInputFilter(field, digitsInputRule(6));
  return field;
}

}  // namespace manager_pin_card_detail

// Only validation errors with one of three codes get their own text. Other codes and other kinds,
// such as a lost connection, share the general failure text.
QString managerPinErrorText(const UsersError &error, const QWidget *context) {
  const AppLocalizations &texts = AppLocalizations::of(context);
  const bool bengali = texts.isBengali();
  if (error.kind == UsersErrorKind::validation) {
    // The same text submit() shows when its own check finds the PIN weak, so both refusals read
    // alike.
    if (error.code == QLatin1String("weak_pin")) return texts.managerPinSetupWeak();
    if (error.code == QLatin1String("current_pin_invalid")) {
      return trEnBn(bengali, QStringLiteral("Current PIN is incorrect."), QStringLiteral("বর্তমান পিন সঠিক নয়।"));
    }
    if (error.code == QLatin1String("current_pin_required")) {
      return trEnBn(bengali, QStringLiteral("Enter your current PIN."), QStringLiteral("বর্তমান পিন দিন।"));
    }
  }
  return texts.managerPinSetupFailed();
}

// --- The dialog ----------------------------------------------------------------------------------------------

ManagerPinFormDialog::ManagerPinFormDialog(ProviderContainer &container, bool pinSet, std::function<void(bool)> onDone,
                                           QWidget *parent)
    : QWidget(parent), container_(container), pinSet_(pinSet), onDone_(std::move(onDone)) {
  using namespace manager_pin_card_detail;
  setObjectName(QStringLiteral("manager-pin-dialog"));
  setMinimumWidth(380);
  const bool bengali = isBengaliContext(parent);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(12);
  QLabel *title = settingsLabel(pinSet ? trEnBn(bengali, QStringLiteral("Change manager PIN"), QStringLiteral("ম্যানেজার পিন পরিবর্তন"))
                                       : trEnBn(bengali, QStringLiteral("Set manager PIN"), QStringLiteral("ম্যানেজার পিন সেট করুন")),
                                kitTextTheme().titleLarge, 700, ColorToken::fg, this, true);
  title->setObjectName(QStringLiteral("manager-pin-title"));
  column->addWidget(title);
  if (!pinSet) {
    QLabel *intro = settingsLabel(
        trEnBn(bengali,
               QStringLiteral("No manager PIN is set yet. Choose a 4–6 digit PIN now: it authorises manager actions "
                              "such as voids and refunds."),
               QStringLiteral("এখনো কোনো ম্যানেজার পিন সেট করা নেই। এখনই ৪–৬ সংখ্যার একটি পিন বেছে নিন: এটি ভয়েড ও রিফান্ডের মতো "
                              "ম্যানেজার কাজ অনুমোদন করে।")),
        kitTextTheme().bodyMedium, std::nullopt, ColorToken::fgMuted, this, true);
    intro->setObjectName(QStringLiteral("manager-pin-intro"));
    column->addWidget(intro);
  } else {
    // Made in change mode only. In set mode current_ stays null, so code that uses it tests the
    // pointer or pinSet_ first.
    current_ = pinField(this, "manager-pin-current", trEnBn(bengali, QStringLiteral("Current PIN"), QStringLiteral("বর্তমান পিন")));
  }
  next_ = pinField(this, "manager-pin-new", trEnBn(bengali, QStringLiteral("New PIN"), QStringLiteral("নতুন পিন")));
  confirm_ = pinField(this, "manager-pin-confirm", trEnBn(bengali, QStringLiteral("Confirm PIN"), QStringLiteral("পিন নিশ্চিত করুন")));
  // Each field keeps its name above it: the dots alone do not tell the three apart.
  for (QLineEdit *field : {current_, next_, confirm_}) {
    if (!field) continue;
    column->addWidget(settingsLabel(field->placeholderText(), kitTextTheme().labelMedium, 500, ColorToken::fgMuted, this));
    column->addWidget(field);
  }
  // The strong shade reads on the dialog in both themes; the dark theme's plain danger does not.
  error_ = settingsLabel(QString(), kitTextTheme().bodySmall, 500, ColorToken::dangerStrong, this, true);
  error_->setObjectName(QStringLiteral("manager-pin-error"));
  error_->hide();
  column->addWidget(error_);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancel_ = new QPushButton(trEnBn(bengali, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), this);
  cancel_->setObjectName(QStringLiteral("manager-pin-cancel"));
  cancel_->setProperty("variant", QStringLiteral("text"));
  // In a QDialog an auto-default button is pressed by Enter in a field; switching that off on both
  // buttons leaves them to direct clicks.
  cancel_->setAutoDefault(false);
  // The doubled ampersand shows as one; a single one would mark a keyboard shortcut. refresh()
  // sets this text again, so the two copies must match.
  submit_ = new QPushButton(trEnBn(bengali, QStringLiteral("Set PIN && continue"), QStringLiteral("পিন সেট করে এগিয়ে যান")), this);
  submit_->setObjectName(QStringLiteral("manager-pin-submit"));
  submit_->setProperty("variant", QStringLiteral("filled"));
  submit_->setAutoDefault(false);
  submit_->setMinimumHeight(44);
  spinner_ = new ButtonSpinner(18, std::nullopt, submit_);
  // A layout inside the button centres the spinner on its face, where refresh() clears the label
  // for as long as it turns.
  auto *inside = new QHBoxLayout(submit_);
  inside->setContentsMargins(0, 0, 0, 0);
  inside->addWidget(spinner_, 0, Qt::AlignCenter);
  spinner_->hide();
  buttons->addWidget(cancel_);
  buttons->addWidget(submit_);
  column->addLayout(buttons);

  connect(cancel_, &QPushButton::clicked, this, [this] {
    // Cancelling does nothing while a request runs. The test of onDone_ matters because calling an
    // empty std::function throws.
    if (!submitting_ && onDone_) onDone_(false);
  });
  connect(submit_, &QPushButton::clicked, this, [this] { fireAndForget(submit(), QStringLiteral("settings.manager_pin")); });
  for (QLineEdit *field : {current_, next_, confirm_}) {
    // All fields are watched, since a change in any of them can complete or spoil the entry.
    if (field) connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
  }
  QLineEdit *first = current_ ? current_ : next_;
  QPointer<QLineEdit> focus(first);
  // Focus waits for the next turn of the event loop, because the dialog is not on screen yet while
  // it is being constructed. The pointer turns null if the field is gone by then.
  QTimer::singleShot(0, this, [focus] {
    if (focus) focus->setFocus();
  });
  // Brings the buttons in line with the empty fields: nothing to submit, cancel available.
  refresh();
}

// Decides whether the entry is complete, not whether it is good: "1234" typed twice passes, "123"
// does not. A weak PIN passes too and is refused in submit() with a message.
bool ManagerPinFormDialog::canSubmit() const {
  if (submitting_) return false;
  const QString pin = trimText(next_->text());
  if (pin.size() < 4 || pin.size() > 6) return false;
  if (trimText(confirm_->text()) != pin) return false;
  // The current PIN is checked for length alone; whether it is right comes back with the answer to
  // the request.
  return !pinSet_ || trimText(current_->text()).size() >= 4;
}

// Derives both buttons and the spinner from submitting_ and the fields, so it has to run after
// each change of the flag.
void ManagerPinFormDialog::refresh() {
  submit_->setEnabled(canSubmit());
  cancel_->setEnabled(!submitting_);
  spinner_->setVisible(submitting_);
  const bool bengali = isBengaliContext(this);
  submit_->setText(submitting_ ? QString()
                               : trEnBn(bengali, QStringLiteral("Set PIN && continue"), QStringLiteral("পিন সেট করে এগিয়ে যান")));
}

// No text clears the line and hides it, so the empty label takes no room in the layout.
void ManagerPinFormDialog::setError(const std::optional<QString> &text) {
  error_->setText(text.value_or(QString()));
  error_->setVisible(text.has_value());
}

QCoro::Task<void> ManagerPinFormDialog::submit() {
  // Tested again because this method is public and can be called without the button. It also stops
  // a second request while one is running.
  if (!canSubmit()) co_return;
  const QString pin = trimText(next_->text());
  // Refused before the flag goes up, so the form stays usable and nothing is sent.
  if (isWeakManagerPin(pin)) {
    setError(AppLocalizations::of(this).managerPinSetupWeak());
    co_return;
  }
  // Set before refresh(), which reads it to lock the buttons and show the spinner.
  submitting_ = true;
  setError(std::nullopt);
  refresh();
  // The dialog may be destroyed during the wait, and self is null then. The PIN texts are locals
  // of the coroutine, so they last until the request is over.
  QPointer<ManagerPinFormDialog> self(this);
  ProviderContainer &container = container_;
  // Set mode passes no current PIN at all, not an empty one.
  const std::optional<QString> current = pinSet_ ? std::optional<QString>(trimText(current_->text())) : std::nullopt;
  const std::optional<Result<bool, UsersError>> sent = co_await setOwnManagerPin(container, pin, current);
  if (!sent) {
    // No workspace: nothing was sent.
    if (!self) co_return;
    submitting_ = false;
    setError(AppLocalizations::of(this).managerPinSetupFailed());
    refresh();
    co_return;
  }
  // Closed while the request ran: the answer is dropped, the flag left as it was.
  if (!self || !self->isVisible()) co_return;
  const Result<bool, UsersError> &answer = *sent;
  if (answer.isOk()) {
    // The signed-in state learns of the PIN before onDone_ closes the modal. submitting_ stays
    // true on this path, so neither button works again while the dialog goes away.
    container.notifier(authNotifierProvider).markPinSet();
    if (self->onDone_) self->onDone_(true);
    co_return;
  }
  // The typed digits stay in place, so the user can correct one field and send again.
  self->submitting_ = false;
  self->setError(managerPinErrorText(answer.error(), self));
  self->refresh();
}

// --- The card ------------------------------------------------------------------------------------------------

ManagerPinCard::ManagerPinCard(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("settings-manager-pin-card"));
  column_->setContentsMargins(0, 0, 0, 0);
  // Drawn once by hand, then again on each change of the current user.
  rebuild();
  onSettingsChange(this, container_, currentUserProvider, [this] { rebuild(); });
}

// Drops the old content and builds the card anew, so no widget has to be updated when the role,
// the language or the PIN state differs from the last time.
void ManagerPinCard::rebuild() {
  clearSettingsLayout(column_);
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // With nobody signed in, or with any other role, the card is emptied and the method stops early.
  const bool shown = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
  // Called in both cases, so a card that was empty can come back when the user changes.
  setSettingsCardEmpty(this, !shown);
  if (!shown) return;
  const bool bengali = isBengaliContext(this);
  // An unknown PIN state counts as none: the card shows the warning and the button opens the
  // dialog in set mode.
  const bool pinSet = user->hasPin.value_or(false);
  auto *row = new QWidget(this);  // in the page from the start: its controls read the page's language
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(16, 14, 16, 14);
  line->setSpacing(12);
  auto *icon = new QLabel(row);
  icon->setObjectName(QStringLiteral("settings-manager-pin-icon"));
  // An open lock while no PIN guards the manager actions.
  const QString glyph = pinSet ? QStringLiteral("lock") : QStringLiteral("unlock");
  // The two properties repeat as text what the pixmap shows, so all three must follow the same
  // choice.
  icon->setProperty("glyph", glyph);
  icon->setProperty("tone", pinSet ? QStringLiteral("fgMuted") : QStringLiteral("warning"));
  icon->setPixmap(themedPixmap(glyph, pinSet ? ColorToken::fgMuted : ColorToken::warning, 24, this));
  line->addWidget(icon, 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(settingsLabel(trEnBn(bengali, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")),
                                 kitTextTheme().titleSmall, 600, ColorToken::fg, row));
  QLabel *status = settingsLabel(
      pinSet ? trEnBn(bengali, QStringLiteral("A manager PIN is set."), QStringLiteral("একটি ম্যানেজার পিন সেট করা আছে।"))
             : trEnBn(bengali, QStringLiteral("No PIN yet — needed for voids, refunds & manager actions."),
                      QStringLiteral("এখনো কোনো পিন নেই — ভয়েড, রিফান্ড ও ম্যানেজার কাজে প্রয়োজন।")),
      kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, row, true);
  status->setObjectName(QStringLiteral("settings-manager-pin-status"));
  texts->addWidget(status);
  // The stretch gives the texts the spare width and keeps the button at the end of the row.
  line->addLayout(texts, 1);
  auto *button = new QPushButton(pinSet ? trEnBn(bengali, QStringLiteral("Change"), QStringLiteral("পরিবর্তন"))
                                        : trEnBn(bengali, QStringLiteral("Set PIN"), QStringLiteral("পিন সেট করুন")),
                                 row);
  button->setObjectName(QStringLiteral("settings-manager-pin-button"));
  button->setProperty("variant", QStringLiteral("filled"));
  button->setMinimumHeight(48);
  button->setAutoDefault(false);
  // The mode is fixed when the button is drawn, so the dialog matches its label; a new PIN state
  // comes with a new button.
  connect(button, &QPushButton::clicked, this,
          [this, pinSet] { fireAndForget(openDialog(pinSet), QStringLiteral("settings.manager_pin_dialog")); });
  line->addWidget(button, 0, Qt::AlignVCenter);
  column_->addWidget(new SettingsSectionCard(trEnBn(bengali, QStringLiteral("Security"), QStringLiteral("নিরাপত্তা")), {row}, this));
}

// Runs the dialog in a modal sheet and waits for its outcome. True means saved; a cancelled or
// dismissed sheet ends without a message.
QCoro::Task<void> ManagerPinCard::openDialog(bool pinSet) {
  QPointer<ManagerPinCard> self(this);
  ProviderContainer &container = container_;
  // Captures the container and the mode but not the card, so the builder does not depend on the
  // card staying alive.
  ModalContentBuilder<bool> build = [&container, pinSet](ModalRoute<bool> &route) -> QWidget * {
    // The callback runs long after this builder has returned, so it keeps its own copy of the
    // route instead of the reference.
    ModalRoute<bool> closer = route;
    return new ManagerPinFormDialog(container, pinSet, [closer](bool saved) mutable {
      if (saved) {
        closer.close(true);
      } else {
        closer.dismiss();
      }
    }, route.context());
  };
  const std::optional<bool> saved = co_await showAppModalSheet<bool>(this, build);
  // An empty outcome counts as not saved. The card may have gone while the sheet was open, so it
  // is tested before the message is shown on it.
  if (saved.value_or(false) && self) {
    const bool bengali = isBengaliContext(self);
    settingsSnack(self, trEnBn(bengali, QStringLiteral("Manager PIN updated."), QStringLiteral("ম্যানেজার পিন আপডেট হয়েছে।")));
  }
}

}  // namespace tavro
