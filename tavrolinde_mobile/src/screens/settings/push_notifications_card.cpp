/*
 * Shows whether push works on this device and offers the one action that fits the state. A pure
 * function, describePushState, maps the registration state to two texts and an action, and
 * render() puts that on the labels and buttons. The card watches the registration provider, so a
 * change made elsewhere reaches render() too. Button clicks start the enable() and disable()
 * coroutines, which share busy_ to keep a second one from starting and end by rendering the
 * provider's current state.
 */
#include "tavrolinde_mobile/src/screens/settings/push_notifications_card_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/app_settings_page_provider.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

// The checks run from the outermost obstacle inwards, and the first that applies decides. Their
// order matters: a registered device whose permission was denied is told about the permission, not
// that push is on. No widget is touched, so the mapping can be tested on its own.
PushDescription describePushState(const PushRegistrationState &state, bool bn) {
  const auto tr = [bn](const char *en, const char *bengali) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bengali)); };
  if (state.availability == PushAvailability::unsupportedPlatform) {
    return {tr("Push is not available on this device", "এই ডিভাইসে পুশ নেই"),
            tr("Push does not work on Windows or macOS. Open the app on an Android phone or iPhone to receive it there.",
               "উইন্ডোজ ও ম্যাকে পুশ নোটিফিকেশন কাজ করে না। অ্যান্ড্রয়েড বা আইফোনে অ্যাপটি খুললে সেখানে পুশ পাবেন।"),
            PushAction::none};
  }
  // The unsupported platform has returned above, so whatever else is not ready is described as
  // missing setup. No action is offered, because nothing on the device would change it.
  if (state.availability != PushAvailability::ready) {
    return {tr("Push is not set up yet", "পুশ এখনো চালু হয়নি"),
            tr("This build has no push configuration. That is not a fault on your side — it starts working on its own once setup is complete.",
               "এই অ্যাপে পুশের কনফিগারেশন নেই। এটি অ্যাপের সমস্যা নয় — সেটআপ সম্পূর্ণ হলে নিজে থেকেই কাজ করবে।"),
            PushAction::none};
  }
  // An app cannot lift a refusal by itself, so the action leads to the device settings instead of
  // a plain "Turn on".
  if (state.permission == PushPermission::denied) {
    return {tr("Notifications are turned off", "নোটিফিকেশনের অনুমতি নেই"),
            tr("You turned notifications off for this app. Turn them on in your device settings and push will start arriving.",
               "আপনি নোটিফিকেশন বন্ধ রেখেছেন। ফোনের সেটিংস থেকে চালু করলে পুশ আসবে।"),
            PushAction::openSettings};
  }
  if (!state.registered) {
    return {tr("This device is not registered yet", "এই ফোন এখনো যুক্ত হয়নি"),
            tr("Allow notifications and this device is registered, so your shop’s alerts reach you here.",
               "অনুমতি দিলে এই ফোনটি যুক্ত হবে এবং দোকানের জরুরি খবর সরাসরি এখানে আসবে।"),
            PushAction::enable};
  }
  if (state.platformEnabled) {
    return {tr("Push is on", "পুশ চালু আছে"),
            tr("Your shop’s alerts reach this device, even when the app is closed.", "দোকানের জরুরি খবর এই ফোনে পৌঁছাবে, অ্যাপ বন্ধ থাকলেও।"),
            PushAction::disable};
  }
  // What remains is a registered device with platformEnabled false. The user can still turn push
  // off here, so the action is the same as when push is on.
  return {tr("Device registered, server not ready", "ফোন যুক্ত আছে, সার্ভার এখনো প্রস্তুত নয়"),
          tr("This device is registered. Messages start arriving as soon as the server’s push setup is finished — nothing more for you to do.",
             "এই ফোনটি যুক্ত হয়ে গেছে। সার্ভারের পুশ সেটআপ শেষ হলেই বার্তা আসা শুরু হবে — আপনার কিছু করার নেই।"),
          PushAction::disable};
}

PushNotificationsCard::PushNotificationsCard(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("push-notifications-card"));
  // The language is kept for the life of the card, because render() runs later and must match the
  // texts fixed here.
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  outer->addWidget(card);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(6);
  column->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Push notifications on this device"), QStringLiteral("ফোনে পুশ নোটিফিকেশন")), kitTextTheme().titleSmall,
                                  QFont::DemiBold, ColorToken::fg, card, true));
  status_ = settingsLabel(QString(), kitTextTheme().bodyMedium, QFont::Medium, ColorToken::fg, card, true);
  status_->setObjectName(QStringLiteral("push-status"));
  column->addWidget(status_);
  explanation_ = settingsLabel(QString(), kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, card, true);
  explanation_->setObjectName(QStringLiteral("push-explanation"));
  column->addWidget(explanation_);
  // Created without text: render() names it "Turn on" or "Open device settings" to suit the state.
  enable_ = new QPushButton(card);
  enable_->setObjectName(QStringLiteral("push-enable-button"));
  enable_->setProperty("variant", QStringLiteral("filled"));
  enable_->setMinimumHeight(48);
  enable_->setCursor(Qt::PointingHandCursor);
  // The layout places the spinner inside the button at its left edge; the stretch keeps it there
  // while the button paints its own text.
  auto *inside = new QHBoxLayout(enable_);
  inside->setContentsMargins(16, 0, 0, 0);
  enableSpinner_ = new ButtonSpinner(16, std::nullopt, enable_);
  enableSpinner_->hide();
  inside->addWidget(enableSpinner_, 0, Qt::AlignVCenter);
  inside->addStretch(1);
  connect(enable_, &QPushButton::clicked, this, [this] { fireAndForget(enable(), QStringLiteral("push.enable")); });
  column->addSpacing(4);
  column->addWidget(enable_);
  disable_ = new QPushButton(trEnBn(bn_, QStringLiteral("Turn off on this device"), QStringLiteral("এই ফোনে বন্ধ করুন")), card);
  disable_->setObjectName(QStringLiteral("push-disable-button"));
  disable_->setProperty("variant", QStringLiteral("outlined"));
  disable_->setMinimumHeight(48);
  disable_->setCursor(Qt::PointingHandCursor);
  connect(disable_, &QPushButton::clicked, this, [this] { fireAndForget(disable(), QStringLiteral("push.disable")); });
  column->addWidget(disable_);
  auto *strip = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 8, card);
  auto *stripLine = new QHBoxLayout(strip);
  stripLine->setContentsMargins(10, 8, 10, 8);
  stripLine->setSpacing(8);
  auto *glyph = new QLabel(strip);
  glyph->setPixmap(themedPixmap(QStringLiteral("info-circle"), ColorToken::fgMuted, 16, parent));
  stripLine->addWidget(glyph, 0, Qt::AlignTop);
  stripLine->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Push is an extra channel. Every event is also in the notification list behind the bell, on every device — nothing is lost without it."),
                                            QStringLiteral("পুশ শুধু বাড়তি একটি মাধ্যম। প্রতিটি ঘটনা বেল-এর নোটিফিকেশন তালিকায় থাকে — সেখান থেকে যেকোনো সময় দেখা যাবে।")),
                                     kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, strip, true),
                       1);
  column->addSpacing(4);
  column->addWidget(strip);
  // Connected last, because render() writes to the labels, both buttons and the spinner, which
  // must exist by then.
  watch(this, container_, pushRegistrationProvider, [this](const PushRegistrationState &state) { render(state); });
}

// Shows at most one of the two buttons; with PushAction::none both are hidden. It reads busy_ as
// well as the state, so enable() and disable() call it after changing that flag.
void PushNotificationsCard::render(const PushRegistrationState &state) {
  const PushDescription described = describePushState(state, bn_);
  status_->setText(described.status);
  explanation_->setText(described.explanation);
  // One button serves two actions. Its click runs enable() in both cases, and enable() opens the
  // settings itself when permission stays denied.
  const bool filled = described.action == PushAction::enable || described.action == PushAction::openSettings;
  enable_->setVisible(filled);
  disable_->setVisible(described.action == PushAction::disable);
  enable_->setText(described.action == PushAction::openSettings ? trEnBn(bn_, QStringLiteral("Open device settings"), QStringLiteral("ফোনের সেটিংস খুলুন"))
                                                                 : trEnBn(bn_, QStringLiteral("Turn on"), QStringLiteral("চালু করুন")));
  enable_->setEnabled(!busy_);
  disable_->setEnabled(!busy_);
  // The spinner is a child of the enable button, so it is not seen while that button is hidden, as
  // when push is being turned off.
  enableSpinner_->setVisible(busy_);
}

// Asks for permission and registration, then opens the app's settings page if the answer is still
// a refusal. The call returns at once when an action is already running.
QCoro::Task<void> PushNotificationsCard::enable() {
  if (busy_) co_return;
  // Set before the first wait and rendered right away, so both buttons are disabled while the
  // request runs.
  busy_ = true;
  render(container_.read(pushRegistrationProvider));
  const QPointer<PushNotificationsCard> self(this);
  // The reference is copied into the coroutine because container_ is a member and cannot be read
  // once the card is gone.
  ProviderContainer &container = container_;
  const PushRegistrationState after = co_await container.notifier(pushRegistrationProvider).enableFromSettings();
  try {
    // Still refused after asking again: the only way left is the device's own settings.
    if (after.permission == PushPermission::denied && self) co_await container.read(appSettingsPageProvider)->open();
  } catch (...) {
    // If opening the settings fails, the buttons are released before the exception goes on to the
    // caller; otherwise they would stay disabled.
    if (self) {
      self->busy_ = false;
      self->render(container.read(pushRegistrationProvider));
    }
    throw;
  }
  if (!self) co_return;
  busy_ = false;
  // Reads the provider again instead of using the earlier result, which may be out of date after
  // the trip to the settings.
  render(container.read(pushRegistrationProvider));
}

// Follows the same steps as enable() without the settings page: mark busy, wait, and touch members
// again only if the card still exists.
QCoro::Task<void> PushNotificationsCard::disable() {
  if (busy_) co_return;
  busy_ = true;
  render(container_.read(pushRegistrationProvider));
  const QPointer<PushNotificationsCard> self(this);
  ProviderContainer &container = container_;
  co_await container.notifier(pushRegistrationProvider).disable();
  if (!self) co_return;
  busy_ = false;
  render(container.read(pushRegistrationProvider));
}

}  // namespace tavro
