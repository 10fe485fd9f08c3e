/*
 * Draws a settings card around one switch and carries a click on it through to the server. The
 * content is rebuilt from scratch whenever the signed-in user, the gadget flag or the tenant
 * settings change, always from what the providers hold at that moment. A click goes to toggle(),
 * which runs the dialogs, sends the write and, when it succeeds, invalidates the tenant settings
 * so that their change redraws the card. The two halves share busy_: toggle() sets it around the
 * write, and rebuild() draws a spinner in place of the switch while it is set.
 */
#include "tavrolinde_mobile/src/screens/settings/tenant_toggle_cards_p.h"

#include "tavrolinde_mobile/src/widgets/settings_registry.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/tenant_settings.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/settings_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavro {

namespace tenant_toggle_detail {

// The fixed part of one card. The specs in specOf() are filled by position, and the last six
// fields share one type, so a field that is moved or inserted here shifts texts into the wrong
// place without an error from the compiler.
struct ToggleSpec {
  const char *key;  // the card's object name and the prefix of its controls' names
  const char *switchKey;
  // The name a refused write is recorded under; it is not shown on the card.
  const char *telemetry;
  SettingsText title;
  SettingsText label;
  SettingsText help;
  // This title and the message below are used only when switching on; switching off goes straight
  // to the PIN.
  SettingsText confirmTitle;
  SettingsText confirmMessage;
  SettingsText failure;
};

// The specs are local statics: built once and kept until the program ends. That is why toggle()
// can hold its reference across every co_await, even when the card is destroyed meanwhile.
const ToggleSpec &specOf(TenantToggle toggle) {
  static const ToggleSpec marketplace{
      "settings-marketplace-card",
      "settings-marketplace-switch",
      "marketplace-toggle",
      {"Marketplace", "মার্কেটপ্লেস"},
      {"Sell on the public marketplace", "পাবলিক মার্কেটপ্লেসে বিক্রি করুন"},
      {"When on, your listed active products appear as public offers and customers can place marketplace orders.",
       "চালু থাকলে আপনার লিস্টেড সক্রিয় পণ্য পাবলিক অফার হিসেবে দেখা যায় এবং কাস্টমার অর্ডার করতে পারে।"},
      {"Enable public marketplace?", "পাবলিক মার্কেটপ্লেস চালু করবেন?"},
      {"Your listed, active products will become publicly visible as offers.",
       "আপনার লিস্টেড, সক্রিয় পণ্য পাবলিক অফার হিসেবে দৃশ্যমান হবে।"},
      {"Could not update marketplace.", "মার্কেটপ্লেস আপডেট করা যায়নি।"}};
  static const ToggleSpec tradeIn{
      "settings-trade-in-kyc-card",
      "trade-in-kyc-strict-switch",
      "trade-in-kyc-save",
      {"Trade-in seller verification (KYC)", "ট্রেড-ইন বিক্রেতা যাচাই (KYC)"},
      {"Require seller KYC on trade-ins", "ট্রেড-ইনে বিক্রেতা KYC বাধ্যতামূলক করুন"},
      {"When on, buying a used device (trade-in / buyback) requires seller ID verification at intake — the seller’s "
       "identity, ID photos, a nominee and a recorded consent video.",
       "চালু থাকলে পুরনো ডিভাইস কেনার (ট্রেড-ইন / বাইব্যাক) সময় ইনটেকে বিক্রেতার পরিচয় যাচাই প্রয়োজন — বিক্রেতার পরিচয়, আইডি "
       "ছবি, একজন নমিনি ও রেকর্ড করা সম্মতি ভিডিও।"},
      {"Require seller KYC?", "বিক্রেতা KYC বাধ্যতামূলক করবেন?"},
      {"Every trade-in / buyback will require a full seller-KYC intake (identity, ID photos, nominee, consent video) "
       "before the purchase is recorded.",
       "প্রতিটি ট্রেড-ইন / বাইব্যাক রেকর্ড করার আগে সম্পূর্ণ বিক্রেতা-KYC (পরিচয়, আইডি ছবি, নমিনি, সম্মতি ভিডিও) প্রয়োজন হবে।"},
      {"Could not update the KYC setting.", "KYC সেটিং আপডেট করা যায়নি।"}};
  static const ToggleSpec gpt{
      "settings-gpt-writes-card",
      "gpt-writes-enabled-switch",
      "gpt-writes-toggle",
      {"Assistant (ChatGPT)", "অ্যাসিস্ট্যান্ট (ChatGPT)"},
      {"Let ChatGPT create products", "ChatGPT-কে পণ্য তৈরি করতে দিন"},
      {"When on, your connected ChatGPT assistant can create products in your catalog. On by default — turn it off "
       "here anytime. Only staff with inventory permission can create products this way, and it still needs "
       "platform-side enablement.",
       "চালু থাকলে আপনার সংযুক্ত ChatGPT অ্যাসিস্ট্যান্ট আপনার ক্যাটালগে পণ্য তৈরি করতে পারবে। ডিফল্ট চালু — যেকোনো সময় এখান থেকে বন্ধ "
       "করতে পারেন। শুধুমাত্র ইনভেন্টরি অনুমতি থাকা স্টাফরাই এভাবে পণ্য তৈরি করতে পারবেন, এবং এর জন্য প্ল্যাটফর্ম পর্যায়েও চালু থাকা "
       "প্রয়োজন।"},
      {"Let ChatGPT create products?", "ChatGPT-কে পণ্য তৈরি করতে দেবেন?"},
      {"Your connected ChatGPT assistant will be able to create products in your catalog.",
       "আপনার সংযুক্ত ChatGPT অ্যাসিস্ট্যান্ট আপনার ক্যাটালগে পণ্য তৈরি করতে পারবে।"},
      {"Could not update the assistant setting.", "অ্যাসিস্ট্যান্ট সেটিং আপডেট করা যায়নি।"}};
  // There is no default case, so a compiler that checks switches over enums can point here when a
  // toggle is added.
  switch (toggle) {
    case TenantToggle::marketplace: return marketplace;
    case TenantToggle::tradeInKyc: return tradeIn;
    case TenantToggle::gptWrites: return gpt;
  }
  return marketplace;
}

// Reads the same setting that sendToggle() writes. A new toggle needs a case in both, or the
// switch would show one setting and change another.
bool fieldOf(const TenantSettings &settings, TenantToggle toggle) {
  switch (toggle) {
    case TenantToggle::marketplace: return settings.marketplaceEnabled;
    case TenantToggle::tradeInKyc: return settings.tradeInKycStrict;
    case TenantToggle::gptWrites: return settings.gptWritesEnabled;
  }
  return false;
}

// Not a coroutine itself: it hands back the controller's task for the caller to await. The
// controller comes by reference, so the caller must keep it alive until the task is done.
QCoro::Task<TenantSettingsResult> sendToggle(TenantSettingsController &controller, TenantToggle toggle, bool value,
                                             ManagerAttestation attestation) {
  switch (toggle) {
    case TenantToggle::marketplace: return controller.setMarketplaceEnabled(value, std::move(attestation));
    case TenantToggle::tradeInKyc: return controller.setTradeInKycStrict(value, std::move(attestation));
    case TenantToggle::gptWrites: return controller.setGptWritesEnabled(value, std::move(attestation));
  }
  return controller.setMarketplaceEnabled(value, std::move(attestation));
}

}  // namespace tenant_toggle_detail

TenantToggleCard::TenantToggleCard(ProviderContainer &container, TenantToggle toggle, QWidget *parent)
    : QWidget(parent), container_(container), toggle_(toggle), column_(new QVBoxLayout(this)) {
  setObjectName(QString::fromLatin1(tenant_toggle_detail::specOf(toggle).key));
  column_->setContentsMargins(0, 0, 0, 0);
  // Signing in or out, or a change of role, can make the card appear or disappear, because shown()
  // depends on both.
  onSettingsChange(this, container_, currentUserProvider, [this] { rebuild(); });
  // Only the tradeInKyc card depends on this flag; the other two simply rebuild to the same
  // content.
  onSettingsChange(this, container_, isGadgetProvider, [this] { rebuild(); });
  // Watched before the first read, so that the settings load once and stay while the card shows.
  onSettingsChange(this, container_, tenantSettingsProvider, [this] { rebuild(); });
  rebuild();
}

// Decides whether the card has any content. An owner sees all three cards when the gadget flag is
// set and two when it is not; a user with a role other than owner or admin sees none.
bool TenantToggleCard::shown() const {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user || (user->role != QLatin1String("owner") && user->role != QLatin1String("admin"))) return false;
  return toggle_ != TenantToggle::tradeInKyc || container_.read(isGadgetProvider);
}

bool TenantToggleCard::serverValue() const {
  const AsyncValue<std::optional<TenantSettings>> settings = container_.read(tenantSettingsProvider);
  // The order matters: the optional inside is opened only after the load is known to have given a
  // value. A switch that stands at off can therefore also mean that the setting is not known yet.
  if (settings.isLoading() || settings.hasError() || !settings.hasValue() || !settings.value()) return false;
  return tenant_toggle_detail::fieldOf(*settings.value(), toggle_);
}

// Throws the old content away and builds it again from the current state, so no control has to be
// updated in place.
void TenantToggleCard::rebuild() {
  using namespace tenant_toggle_detail;
  clearSettingsLayout(column_);
  // switchControl() thus gives null while the card is hidden or busy, and a new check box after
  // each other rebuild.
  switch_ = nullptr;
  const bool visible = shown();
  setSettingsCardEmpty(this, !visible);
  if (!visible) return;
  const ToggleSpec &spec = specOf(toggle_);
  const bool bengali = isBengaliContext(this);
  auto *row = new QWidget(this);  // in the page from the start: its controls read the page's language
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(16, 14, 16, 14);
  line->setSpacing(16);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(settingsLabel(spec.label.in(bengali), kitTextTheme().bodyMedium, 700, ColorToken::fg, row, true));
  texts->addWidget(settingsLabel(spec.help.in(bengali), kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, row, true));
  line->addLayout(texts, 1);
  // With no switch on the card, a second write cannot be started from it while the first is under
  // way.
  if (busy_) {
    auto *spinner = new ButtonSpinner(20, ColorToken::accent, row);
    spinner->setObjectName(QString::fromLatin1(spec.key) + QStringLiteral("-busy"));
    line->addWidget(spinner, 0, Qt::AlignVCenter);
  } else {
    auto *control = new QCheckBox(row);
    control->setObjectName(QString::fromLatin1(spec.switchKey));
    control->setAccessibleName(spec.label.in(bengali));
    // The value is captured for the click handler below. It cannot grow stale there, since changed
    // settings bring a rebuild with a new control and a new capture.
    const bool current = serverValue();
    control->setChecked(current);
    // The clicked signal comes from the user's action and not from setChecked(), so putting the
    // switch back does not call this handler again. With the server at off, a click flips the box
    // to on, wanted is true, the box returns to off and toggle(false, true) runs.
    connect(control, &QCheckBox::clicked, this, [this, control, current](bool wanted) {
      // The switch stays on the server's value until the reloaded settings move it.
      control->setChecked(current);
      fireAndForget(toggle(current, wanted), QStringLiteral("settings.toggle"));
    });
    switch_ = control;
    line->addWidget(control, 0, Qt::AlignVCenter);
  }
  auto *card = new SettingsSectionCard(spec.title.in(bengali), {row}, this);
  column_->addWidget(card);
  // Shown now, not at the layout's next turn: a refusal's snack comes in the same turn as this rebuild, and
  // the switch must already stand there beside it.
  card->show();
}

// Turning a setting on asks for confirmation, then the PIN, then writes; turning it off skips the
// confirmation. The card may be destroyed at each wait, so what is needed later is copied to
// locals first and the card is reached only through self.
QCoro::Task<void> TenantToggleCard::toggle(bool current, bool wanted) {
  using namespace tenant_toggle_detail;
  if (wanted == current) co_return;
  QPointer<TenantToggleCard> self(this);
  ProviderContainer &container = container_;
  const TenantToggle which = toggle_;
  const ToggleSpec &spec = specOf(which);
  const bool bengali = isBengaliContext(this);
  if (wanted) {
    SettingsConfirm ask{spec.confirmTitle.in(bengali), spec.confirmMessage.in(bengali),
                        trEnBn(bengali, QStringLiteral("Cancel"), QStringLiteral("বাতিল")),
                        trEnBn(bengali, QStringLiteral("Enable"), QStringLiteral("চালু করুন")),
                        QString::fromLatin1(which == TenantToggle::tradeInKyc ? "trade-in-kyc-confirm" : "settings-toggle-confirm")};
    const bool yes = co_await askSettingsConfirm(this, ask);
    // self is tested before it is used. A card that is gone or covered by another page ends the
    // change here, so the PIN dialog does not open over something else.
    if (!yes || !self || !self->isVisible()) co_return;
  }
  ManagerPinOptions options;
  options.actionLabel = trEnBn(bengali, QStringLiteral("Confirm"), QStringLiteral("নিশ্চিত করুন"));
  if (which == TenantToggle::tradeInKyc) {
    options.pinFieldKey = QStringLiteral("trade-in-kyc-pin");
    options.reasonFieldKey = QStringLiteral("trade-in-kyc-reason");
    options.submitKey = QStringLiteral("trade-in-kyc-submit");
  }
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(
      this, &container, trEnBn(bengali, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")), options);
  if (!pin || !self || !self->isVisible()) co_return;
  // Read after the dialogs, because the session may have changed while they were open; the PIN is
  // hashed with the id of whoever is signed in now.
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  if (!user) co_return;
  // Set only after the dialogs and the user check, so none of the early returns above can leave
  // the spinner standing.
  self->busy_ = true;
  self->rebuild();
  // An empty reason is sent as no reason at all, not as an empty text.
  ManagerAttestation attestation{pinAttestationHash(user->id, pin->pin), user->id,
                                 pin->reason.isEmpty() ? std::nullopt : std::optional<QString>(pin->reason)};
  // The shared pointer is held here for the whole write, since sendToggle() takes only a
  // reference.
  const std::shared_ptr<TenantSettingsController> controller = container.read(tenantSettingsControllerProvider);
  const TenantSettingsResult result = co_await sendToggle(*controller, which, wanted, std::move(attestation));
  // The answer is applied whether or not the card shows now (another page may cover Settings): a card that is
  // shown again must not keep its spinner. Only the notice waits for a person in front of it.
  if (result.isOk()) {
    // Done before the test of self: the settings are shared, so they must be reloaded even if this
    // card was destroyed during the write.
    container.invalidate(tenantSettingsProvider);
  } else {
    recordSettingsFailure(QString::fromLatin1(spec.telemetry), result.error().typeName());
  }
  if (!self) co_return;
  self->busy_ = false;
  self->rebuild();
  if (!result.isOk() && self->isVisible()) settingsSnack(self, spec.failure.in(bengali));
}

}  // namespace tavro
