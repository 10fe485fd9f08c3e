/*
 * Drives a settings card with one switch: it shows the loaded SMS receipt setting and saves a flip
 * to the server. State changes end in render(), which picks the base card's loaded, failed or
 * loading look from the last load, the last successful save and the saving flag. A flip runs
 * toggle(), a coroutine that may outlive the card and so checks for it after its wait.
 */
#include "tavrolinde_mobile/src/screens/settings/customer_receipt_sms_section_p.h"

#include "tavrolinde_mobile/src/screens/settings/notification_switch_card_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/customer_receipt_sms.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QPointer>

namespace tavro {

namespace customer_receipt_sms_detail {

NotificationSwitchTexts receiptTexts(bool bn) {
  return {QStringLiteral("customer-receipt-sms-section"), QStringLiteral("customer-receipt-sms-switch"), QStringLiteral("customer-receipt-sms-retry"),
          trEnBn(bn, QStringLiteral("Customer receipt SMS"), QStringLiteral("গ্রাহকের রসিদ এসএমএস")),
          trEnBn(bn,
                 QStringLiteral("Off by default. When on, every sale to a customer with a phone number on file sends them an SMS receipt. Each one is a "
                                "paid SMS billed to the platform for your shop — so it only runs if you switch it on. The printed receipt and the "
                                "WhatsApp share button on the sale screen work either way, and they are free."),
                 QStringLiteral("ডিফল্টে বন্ধ। চালু থাকলে, ফোন নম্বর থাকা গ্রাহকের কাছে প্রতিটি বিক্রির পর একটি এসএমএস রসিদ যায়। প্রতিটি এসএমএস পেইড — আপনার দোকানের "
                                "জন্য প্ল্যাটফর্ম খরচ বহন করে — তাই আপনি চালু করলেই কেবল এটি চলবে। প্রিন্টেড রসিদ ও বিক্রির স্ক্রিনের হোয়াটসঅ্যাপ শেয়ার বাটন দুই "
                                "অবস্থায়ই কাজ করে, এবং সেগুলো বিনামূল্যে।")),
          trEnBn(bn, QStringLiteral("Send an SMS receipt to the customer after every sale"), QStringLiteral("প্রতিটি বিক্রির পর গ্রাহককে এসএমএস রসিদ পাঠান"))};
}

}  // namespace customer_receipt_sms_detail

CustomerReceiptSmsSection::CustomerReceiptSmsSection(ProviderContainer &container, QWidget *parent)
    : NotificationSwitchCard(customer_receipt_sms_detail::receiptTexts(isBengaliContext(parent)), parent), container_(container) {
  setOnRetry([this] { container_.invalidate(storedCustomerReceiptSmsProvider()); });
  setOnFlip([this](bool wanted) {
    // Before a load or a save has given a setting there is nothing to compare the flip with, so it
    // is dropped.
    if (!loaded_.hasValue() && !stored_) return;
    fireAndForget(toggle(stored_ ? *stored_ : loaded_.value(), wanted), QStringLiteral("customer-receipt-sms.toggle"));
  });
  watch(this, container_, storedCustomerReceiptSmsProvider(), [this](const AsyncValue<CustomerReceiptSmsSettings> &value) {
    loaded_ = value;
    render();
  });
}

void CustomerReceiptSmsSection::render() {
  // A saved answer outranks the load, so a later reload or load error can't change the card.
  // Without one, a value that also carries an error counts as failed.
  if (stored_ || (loaded_.hasValue() && !loaded_.hasError())) {
    const CustomerReceiptSmsSettings shown = stored_ ? *stored_ : loaded_.value();
    // This line describes the default, not the current choice: channel off with default sms shows
    // the switch off beside "On by default."
    const bool onByDefault = shown.defaultChannel == CustomerReceiptChannel::sms;
    showLoaded(shown.channel == CustomerReceiptChannel::sms,
               onByDefault ? trEnBn(bn(), QStringLiteral("On by default."), QStringLiteral("ডিফল্টে চালু।"))
                           : trEnBn(bn(), QStringLiteral("Off by default."), QStringLiteral("ডিফল্টে বন্ধ।")),
               saving_);
  } else if (loaded_.hasError()) {
    showFailed();
  } else {
    showLoading();
  }
}

QCoro::Task<void> CustomerReceiptSmsSection::toggle(CustomerReceiptSmsSettings shown, bool wanted) {
  const CustomerReceiptChannel channel = wanted ? CustomerReceiptChannel::sms : CustomerReceiptChannel::off;
  // One save runs at a time, and a flip to the channel already shown sends nothing: wanted true
  // while shown.channel is sms returns here.
  if (saving_ || channel == shown.channel) co_return;
  saving_ = true;
  render();
  const QPointer<CustomerReceiptSmsSection> self(this);
  const std::optional<Result<CustomerReceiptSmsSettings, AuthApiError>> saved =
      co_await saveCustomerReceiptChannel(container_, channel);
  // The card may have been destroyed during the wait, so no member is touched before this test.
  if (!self) co_return;
  saving_ = false;
  // An empty optional is different from an error result: it leads to the sign-in message and is
  // not recorded as a failure.
  if (!saved) {
    render();
    settingsSnack(this, trEnBn(bn(), QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
    co_return;
  }
  const Result<CustomerReceiptSmsSettings, AuthApiError> &result = *saved;
  if (result.isOk()) {
    // Keeps the setting the server answered with, not the channel that was asked for.
    stored_ = result.value();
    render();
    settingsSnack(this, trEnBn(bn(), QStringLiteral("Setting saved"), QStringLiteral("সেটিং সংরক্ষিত হয়েছে")));
    co_return;
  }
  recordSettingsFailure(QStringLiteral("customer-receipt-sms-save"), result.error().typeName());
  // stored_ is untouched on failure, so this draws the earlier setting again with saving_ off.
  render();
  settingsSnack(this, trEnBn(bn(), QStringLiteral("Could not save the setting"), QStringLiteral("সেটিং সংরক্ষণ করা যায়নি")));
}

}  // namespace tavro
