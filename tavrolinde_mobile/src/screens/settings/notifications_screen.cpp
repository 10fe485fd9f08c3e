/*
 * Builds the notifications page once an owner or admin is signed in, and saves the daily digest
 * from it. Loaded settings fill the form's state a single time through hydrate; after that the
 * user's edits live in recipient_ and enabled_, and refreshForm copies the state to the widgets.
 * The widgets can be thrown away and built again from that state, after a failed reload or a
 * language switch. save asks for a manager PIN, sends the state and records in saved_ what the
 * server accepted. The due-reminder section in the same form loads and saves on its own and shares
 * none of this state.
 */
#include "tavrolinde_mobile/src/screens/settings/notifications_screen_p.h"

#include "tavrolinde_mobile/src/screens/settings/customer_receipt_sms_section_p.h"
#include "tavrolinde_mobile/src/screens/settings/notification_switch_card_p.h"
#include "tavrolinde_mobile/src/screens/settings/push_notifications_card_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/due_reminder_switch.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavro {

// Judges one character at a time, against the ASCII digits alone: spaces, hyphens and Bengali
// digits do not pass, so of "+1 2-3" the characters "+123" are kept. The length limit is set where
// form installs the filter.
bool digestMsisdnKeeps(QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+'); }

namespace notifications_screen_detail {

// The nightly due reminders: the server's switch, loaded and saved on its own.
class AutoReminderSection final : public NotificationSwitchCard {
 public:
  // The texts are built before the base class exists, so the language is read from the parent here
  // and bn() serves only the later messages.
  AutoReminderSection(ProviderContainer &container, QWidget *parent)
      : NotificationSwitchCard({QStringLiteral("auto-reminders-section"), QStringLiteral("auto-reminders-switch"), QStringLiteral("auto-reminders-retry"),
                                trEnBn(isBengaliContext(parent), QStringLiteral("Automatic due reminders"), QStringLiteral("স্বয়ংক্রিয় বাকির রিমাইন্ডার")),
                                trEnBn(isBengaliContext(parent),
                                       QStringLiteral("When on, customers owing for 30+ days are sent an SMS reminder nightly (max 20 per night)."),
                                       QStringLiteral("চালু থাকলে, ৩০+ দিন বাকি থাকা গ্রাহকদের প্রতি রাতে এসএমএস রিমাইন্ডার পাঠানো হয় (রাতে সর্বোচ্চ ২০টি)।")),
                                trEnBn(isBengaliContext(parent), QStringLiteral("Send nightly SMS reminders automatically"),
                                       QStringLiteral("প্রতি রাতে স্বয়ংক্রিয়ভাবে এসএমএস রিমাইন্ডার পাঠান"))},
                               parent),
        container_(container) {
    // Retry does not load by itself: it invalidates the provider, and the watch below receives
    // what comes of it.
    setOnRetry([this] { container_.invalidate(reminder_settings::autoReminderEnabledProvider); });
    setOnFlip([this](bool wanted) {
      // A flip needs a known current value to compare with; without a saved or a loaded one it is
      // dropped.
      if (!stored_ && !loaded_.hasValue()) return;
      fireAndForget(toggle(stored_ ? *stored_ : loaded_.value(), wanted), QStringLiteral("due-reminders.toggle"));
    });
    // Keeps the whole AsyncValue rather than the bool, because render has to tell loading, failed
    // and loaded apart.
    watch(this, container_, reminder_settings::autoReminderEnabledProvider, [this](const AsyncValue<bool> &value) {
      loaded_ = value;
      render();
    });
  }

 private:
  // A value the server returned from a save goes before the loaded one. If true was loaded and a
  // save then returned false, stored_ is false and the row shows off, whatever the provider
  // reports afterwards, an error included.
  void render() {
    if (stored_ || (loaded_.hasValue() && !loaded_.hasError())) {
      showLoaded(stored_ ? *stored_ : loaded_.value(), QString(), saving_);
    } else if (loaded_.hasError()) {
      showFailed();
    } else {
      showLoading();
    }
  }
  // Saves a flip from `shown` to `wanted`. A flip during a running save, or one that asks for the
  // value already shown, ends here without a request.
  QCoro::Task<void> toggle(bool shown, bool wanted) {
    if (saving_ || wanted == shown) co_return;
    if (!canSaveDueReminderSwitch(container_)) {
      settingsSnack(this, trEnBn(bn(), QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    // Set before render, so that the row is redrawn with the progress ring in place of the switch
    // before the request starts.
    saving_ = true;
    render();
    // The section can be destroyed while the request runs, for instance when the form is built
    // again. The pointer then turns null and no member may be touched after the await.
    const QPointer<AutoReminderSection> self(this);
    const Result<bool, AuthApiError> result = co_await saveDueReminderSwitch(container_, wanted);
    if (!self) co_return;
    saving_ = false;
    if (result.isOk()) {
      // What the server kept, even when it is not what was asked.
      stored_ = result.value();
      render();
      settingsSnack(this, trEnBn(bn(), QStringLiteral("Setting saved"), QStringLiteral("সেটিং সংরক্ষিত হয়েছে")));
      co_return;
    }
    // stored_ has not been touched, so render brings back the switch with its value from before
    // the flip. The log gets the error's type name, not its message.
    recordSettingsFailure(QStringLiteral("due-reminders-save"), result.error().typeName());
    render();
    settingsSnack(this, trEnBn(bn(), QStringLiteral("Could not save the setting"), QStringLiteral("সেটিং সংরক্ষণ করা যায়নি")));
  }

  ProviderContainer &container_;
  AsyncValue<bool> loaded_ = AsyncValue<bool>::loading();
  // Empty until a save from this section succeeds; from then on render and the flip handler use it
  // instead of loaded_.
  std::optional<bool> stored_;
  bool saving_ = false;
};

}  // namespace notifications_screen_detail

// Sets up the frame and waits for the user: the settings are first watched when a user with a
// fitting role appears, so building the page does not load them by itself.
NotificationsScreen::NotificationsScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("notifications-page"));
  bn_ = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  view_ = new SettingsPageView(container, router,
                               {QStringLiteral("notifications"), QStringLiteral("Notifications"), QStringLiteral("নোটিফিকেশন"),
                                QStringLiteral("Only an owner or admin can change notification settings."),
                                QStringLiteral("শুধু মালিক বা অ্যাডমিন নোটিফিকেশন সেটিংস পরিবর্তন করতে পারেন।"),
                                QStringLiteral("Loading notification settings needs an internet connection."),
                                QStringLiteral("নোটিফিকেশন সেটিংস আনতে ইন্টারনেট প্রয়োজন।"),
                                {200}},
                               this);
  column->addWidget(view_);
  view_->setRetry([this] { container_.invalidate(tenantSettingsProvider); });
  // Nothing is loaded for a user the page turns away.
  watch(this, container_, currentUserProvider, [this](const std::optional<AuthUser> &user) {
    const bool allowed = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
    // loading_ is never reset, so later changes of the user cannot add a second watch on the
    // settings.
    if (allowed && !loading_) startLoading();
  });
}

// Follows the settings for the rest of the page's life. A loading value leaves the body alone once
// something has been shown, an error or an empty result shows the error body, and a good value
// shows or refreshes the form.
void NotificationsScreen::startLoading() {
  loading_ = true;
  watch(this, container_, tenantSettingsProvider, [this](const AsyncValue<std::optional<TenantSettings>> &value) {
    // The reload after a save, or a retry, keeps what shows until it ends.
    if (value.isLoading()) {
      // shownOnce_ is also set by a failure, so a retry from the error body leaves that body in
      // place instead of going back to the skeleton.
      if (!shownOnce_) view_->showLoadingBody();
      return;
    }
    shownOnce_ = true;
    // A load that succeeds but brings no settings counts as a failure too, since there is nothing
    // to fill the form with.
    if (value.hasError() || !value.value()) {
      // Forgetting the form makes the next good value call showBody again. If form_ still pointed
      // to the old widgets, that step would be skipped and the error body would stay.
      form_ = nullptr;
      view_->showErrorBody();
      return;
    }
    // Must come before the form is built, because form reads recipient_ and refreshForm reads
    // enabled_ and saved_.
    hydrate(*value.value());
    if (!form_) {
      // Made again in the new language when the language is switched, from the state the form keeps.
      view_->showBody(QStringLiteral("notifications-form"), std::function<QWidget *()>([this]() -> QWidget * {
                        // Read again on each build, since the language may have changed since the
                        // constructor ran.
                        bn_ = isBengaliContext(view_);
                        form_ = form();
                        refreshForm();
                        return form_;
                      }));
    }
    // Serves the case where the form was already standing; right after a build it merely sets the
    // same values again.
    refreshForm();
  });
}

// Takes the server's values on the first good load only. If the user has typed a new number and
// the settings then reload, the typed number stays, and saved_ changes from here on only through a
// successful save.
void NotificationsScreen::hydrate(const TenantSettings &settings) {
  if (hydrated_) return;
  hydrated_ = true;
  enabled_ = settings.dailyDigestEnabled;
  saved_ = settings.dailyDigestEnabled;
  recipient_ = settings.digestMsisdn.value_or(QString());
}

// Builds the widgets from the current state and stores pointers to them for refreshForm. The
// result has no parent yet; the caller hands it to the page view.
QWidget *NotificationsScreen::form() {
  auto *body = new QWidget;
  // The body has no parent to inherit a locale from, so it gets the page's own before the child
  // cards are made.
  body->setLocale(locale());
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(new PushNotificationsCard(container_, body));

  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, body);
  card->setObjectName(QStringLiteral("digest-card"));
  auto *digest = new QVBoxLayout(card);
  digest->setContentsMargins(16, 14, 16, 16);
  digest->setSpacing(8);
  digest->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Daily owner digest"), QStringLiteral("দৈনিক মালিক সারাংশ")), kitTextTheme().titleSmall,
                                  QFont::DemiBold, ColorToken::fg, card, true));
  // Read once per build and not watched: the description mentions expiring batches only if the
  // shop had expiry tracking when the form was made.
  const bool expiry = container_.read(hasExpiryProvider);
  const QString description =
      expiry ? trEnBn(bn_,
                      QStringLiteral("Every morning you’ll get one SMS summarising yesterday: gross sales, sale count, due collected, total dues "
                                     "outstanding, batches expiring within 90 days, and low-stock product count."),
                      QStringLiteral("প্রতিদিন সকালে আপনি গতকালের একটি সারসংক্ষেপ এসএমএস পাবেন: মোট বিক্রি, বিক্রির সংখ্যা, বাকি আদায়, মোট বকেয়া, ৯০ দিনের মধ্যে মেয়াদ শেষ "
                                     "হওয়া ব্যাচ ও কম স্টকের পণ্য সংখ্যা।"))
             : trEnBn(bn_,
                      QStringLiteral("Every morning you’ll get one SMS summarising yesterday: gross sales, sale count, due collected, total dues "
                                     "outstanding, and low-stock product count."),
                      QStringLiteral("প্রতিদিন সকালে আপনি গতকালের একটি সারসংক্ষেপ এসএমএস পাবেন: মোট বিক্রি, বিক্রির সংখ্যা, বাকি আদায়, মোট বকেয়া ও কম স্টকের পণ্য সংখ্যা।"));
  QLabel *about = settingsLabel(description, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, card, true);
  about->setObjectName(QStringLiteral("digest-description"));
  digest->addWidget(about);
  auto *row = new QHBoxLayout;
  const QString enableText = trEnBn(bn_, QStringLiteral("Enable daily digest"), QStringLiteral("দৈনিক সারাংশ চালু"));
  row->addWidget(settingsLabel(enableText, kitTextTheme().bodyMedium, QFont::Medium, ColorToken::fg, card, true), 1);
  switch_ = new QCheckBox(card);
  switch_->setObjectName(QStringLiteral("digest-enabled-switch"));
  switch_->setAccessibleName(enableText);
  switch_->setCursor(Qt::PointingHandCursor);
  // The refresh is needed because the number field and the Save button depend on the switch.
  connect(switch_, &QCheckBox::toggled, this, [this](bool on) {
    enabled_ = on;
    refreshForm();
  });
  row->addWidget(switch_, 0, Qt::AlignVCenter);
  digest->addLayout(row);
  const QString fieldLabel = trEnBn(bn_, QStringLiteral("Recipient mobile number"), QStringLiteral("প্রাপকের মোবাইল নম্বর"));
  digest->addWidget(settingsLabel(fieldLabel, kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fg, card, true));
  field_ = new QLineEdit(card);
  field_->setObjectName(QStringLiteral("digest-msisdn-field"));
  field_->setPlaceholderText(QStringLiteral("01XXXXXXXXX"));
  field_->setAccessibleName(fieldLabel);
  field_->setMinimumHeight(40);
  field_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  installTextInputFilter(field_, TextInputFilterRule{digestMsisdnKeeps, 32});
  // Filled before textChanged is connected, so putting the kept number in does not count as an
  // edit. Each later change goes to recipient_, which is how the text survives a rebuild.
  field_->setText(recipient_);
  connect(field_, &QLineEdit::textChanged, this, [this](const QString &text) { recipient_ = text; });
  digest->addWidget(field_);
  QLabel *helper = settingsLabel(trEnBn(bn_, QStringLiteral("Leave blank to send to the owner’s own number."), QStringLiteral("খালি রাখলে মালিকের নিজের নম্বরে পাঠানো হবে।")),
                                 kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, card, true);
  digest->addWidget(helper);
  const SettingsSaveButton saveButton = settingsSaveButton(QStringLiteral("digest-save-button"), card);
  save_ = saveButton.button;
  saveLabel_ = saveButton.label;
  saveSpinner_ = saveButton.spinner;
  auto *icon = new QLabel(save_);
  // Lets clicks on the icon through to the button beneath it.
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  icon->setObjectName(QStringLiteral("digest-save-icon"));
  icon->setPixmap(themedPixmap(QStringLiteral("check-lg"), ColorToken::accentFg, 16, card));
  // refreshForm finds this icon by its object name, not through a member, so the name has to match
  // there.
  static_cast<QHBoxLayout *>(save_->layout())->insertWidget(2, icon);
  connect(save_, &QPushButton::clicked, this, [this] { fireAndForget(save(), QStringLiteral("digest-save")); });
  digest->addSpacing(4);
  digest->addWidget(save_);
  column->addWidget(card);

  auto *strip = new QWidget(body);
  auto *stripLine = new QHBoxLayout(strip);
  stripLine->setContentsMargins(4, 0, 4, 0);
  stripLine->setSpacing(8);
  auto *glyph = new QLabel(strip);
  glyph->setPixmap(themedPixmap(QStringLiteral("info-circle"), ColorToken::fgMuted, 14, this));
  stripLine->addWidget(glyph, 0, Qt::AlignTop);
  stripLine->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Saving requires a manager PIN. This setting saves online — it is not queued offline."),
                                            QStringLiteral("সংরক্ষণে ম্যানেজার পিন লাগবে। এই সেটিং অনলাইনে সংরক্ষিত হয় — অফলাইনে সারিতে রাখা হয় না।")),
                                     kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, strip, true),
                       1);
  column->addWidget(strip);
  column->addWidget(new CustomerReceiptSmsSection(container_, body));
  // Carries its own switch and save, so the digest's Save button and PIN have no part in it.
  column->addWidget(new notifications_screen_detail::AutoReminderSection(container_, body));
  return body;
}

// Copies the state to the widgets and never the other way. It does nothing while no form stands,
// so save can call it even after the error body has replaced the form.
void NotificationsScreen::refreshForm() {
  if (!form_) return;
  {
    // Without the blocker, a changed check mark would raise toggled, whose handler calls this
    // method again.
    const QSignalBlocker quiet(switch_);
    switch_->setChecked(enabled_);
  }
  switch_->setEnabled(!saving_);
  // Turning the digest off greys out the number but does not erase it; recipient_ keeps it for
  // when the switch is turned on again.
  field_->setEnabled(enabled_ && !saving_);
  // Off in the form and on the server: there is nothing to save.
  save_->setEnabled(!saving_ && (enabled_ || saved_));
  saveSpinner_->setVisible(saving_);
  if (auto *icon = save_->findChild<QLabel *>(QStringLiteral("digest-save-icon"))) icon->setVisible(!saving_);
  saveLabel_->setText(saving_ ? trEnBn(bn_, QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…")) : trEnBn(bn_, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ করুন")));
}

// Runs in a fixed order: check the user, ask for the PIN, lock the form, send, unlock. A step that
// fails or is cancelled before the lock leaves the form as it was.
QCoro::Task<void> NotificationsScreen::save() {
  if (saving_) co_return;
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // Checked before the PIN dialog opens, as the attestation is built from the user's id and is
  // useless without it.
  if (!user || user->id.isEmpty()) {
    settingsSnack(this, trEnBn(bn_, QStringLiteral("Sign in required to change settings"), QStringLiteral("এই কাজের জন্য সাইন-ইন প্রয়োজন")));
    co_return;
  }
  ManagerPinOptions options;
  options.actionLabel = trEnBn(bn_, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ করুন"));
  options.pinFieldKey = QStringLiteral("digest-pin");
  options.reasonFieldKey = QStringLiteral("digest-reason");
  options.submitKey = QStringLiteral("digest-pin-submit");
  // Both awaits below can outlast the page, so this pointer is checked after each of them before a
  // member is used.
  const QPointer<NotificationsScreen> self(this);
  ProviderContainer &container = container_;
  const std::optional<ManagerPinResult> pin =
      co_await showManagerPinDialog(this, &container, trEnBn(bn_, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")), options);
  if (!pin || !self) co_return;
  // Set only after the PIN is given, so a cancelled dialog needs no undoing.
  saving_ = true;
  refreshForm();
  // The signed-in owner or admin attests the change with their own PIN.
  ManagerAttestation attestation{pinAttestationHash(user->id, pin->pin), user->id,
                                 pin->reason.isEmpty() ? std::nullopt : std::optional<QString>(pin->reason)};
  // The shared pointer stays in the coroutine's frame and keeps the controller alive until the
  // request has ended.
  const std::shared_ptr<TenantSettingsController> controller = container.read(tenantSettingsControllerProvider);
  const TenantSettingsResult result = co_await controller->saveDigest(recipient_, enabled_, std::move(attestation));
  if (!self) co_return;
  saving_ = false;
  if (result.isOk()) {
    // The switch was disabled during the request, so enabled_ is still the value that was sent.
    saved_ = enabled_;
    refreshForm();
    settingsSnack(this, trEnBn(bn_, QStringLiteral("Notification settings saved"), QStringLiteral("নোটিফিকেশন সেটিংস সংরক্ষিত হয়েছে")));
    co_return;
  }
  // saved_ and the typed values stay as they were, so the user can press Save again without
  // entering the number anew.
  refreshForm();
  recordSettingsFailure(QStringLiteral("digest-save"), result.error().typeName());
  // The offline case gets its own text, which says that the change was not queued; other errors
  // show the message they carry.
  if (result.error().kind == SettingsWriteErrorKind::offline) {
    settingsSnack(this, trEnBn(bn_, QStringLiteral("You're offline — changing settings needs a connection. The change was NOT queued."),
                               QStringLiteral("আপনি অফলাইন — সেটিংস পরিবর্তন করতে ইন্টারনেট প্রয়োজন। পরিবর্তনটি সারিতে রাখা হয়নি।")));
  } else {
    settingsSnack(this, result.error().message);
  }
}

}  // namespace tavro
