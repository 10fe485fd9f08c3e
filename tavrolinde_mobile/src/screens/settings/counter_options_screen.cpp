/*
 * Builds the settings page on which six switches edit a CounterOptions value, and saves that value
 * as a whole. The page view watches counterOptionsProvider and builds the editor from the loaded
 * options. Toggling a switch writes through counterFlag into the working copy, and comparing that
 * copy with the loaded one tells whether there is anything to save. A save is a coroutine that
 * sends the working copy, then takes the returned options as the new starting point and asks the
 * page to reload.
 */
#include "tavrolinde_mobile/src/screens/settings/counter_options_screen_p.h"

#include "tavrolinde_mobile/src/screens/settings/payment_settings_kit_p.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/site_config_saves.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace tavro {

namespace counter_options_detail {

enum class CounterFlag { cash, bkash, nagad, card, onAccount, requireShift };

// Returns a reference into options, so the same mapping serves for reading a switch and for
// writing it. The reference is valid only as long as the options object passed in.
bool &counterFlag(CounterOptions &options, CounterFlag flag) {
  switch (flag) {
    case CounterFlag::cash: return options.cash;
    case CounterFlag::bkash: return options.bkash;
    case CounterFlag::nagad: return options.nagad;
    case CounterFlag::card: return options.card;
    case CounterFlag::onAccount: return options.onAccount;
    case CounterFlag::requireShift: return options.requireShift;
  }
  // Reached only by a value outside the enumerators, since each case above returns. It gives the
  // function a result on that path too.
  return options.cash;
}

// Only the six switches count: the other feature flags travel unchanged and are never edited here.
bool sameSwitches(const CounterOptions &a, const CounterOptions &b) {
  return a.cash == b.cash && a.bkash == b.bkash && a.nagad == b.nagad && a.card == b.card && a.onAccount == b.onAccount &&
         a.requireShift == b.requireShift;
}

// Holds two copies of the options: base_ is what was last loaded or saved, current_ is what the
// switches show. With bKash on in base_, switching it off makes current_.bkash false and the
// editor dirty; switching it on again makes the two equal and the editor clean.
class CounterOptionsEditor final : public SettingsEditorBase {
 public:
  CounterOptionsEditor(SettingsPageView *page, const CounterOptions &loaded)
      : SettingsEditorBase(page, QStringLiteral("counter-options-save"), nullptr), base_(loaded), current_(loaded) {
    const bool b = bn();
    auto *methods = new PaymentSettingsCard(trEnBn(b, QStringLiteral("Payment methods"), QStringLiteral("পেমেন্ট পদ্ধতি")), this);
    methods->body()->addWidget(paymentMutedLine(
        trEnBn(b, QStringLiteral("Methods switched off here disappear from the POS payment picker on every device."),
               QStringLiteral("এখানে বন্ধ করা পদ্ধতিগুলো প্রতিটি ডিভাইসের পস পেমেন্ট তালিকা থেকে সরে যায়।")),
        methods));
    // The tender switches differ only in flag, object name and label, so they come from one table.
    // The labels hold Bengali text and go through fromUtf8, while the object names are plain ASCII
    // and can use fromLatin1.
    const struct {
      CounterFlag flag;
      const char *key;
      const char *en;
      const char *bn;
    } rows[] = {
        {CounterFlag::cash, "counter-cash-switch", "Accept cash", "ক্যাশ গ্রহণ"},
        {CounterFlag::bkash, "counter-bkash-switch", "Accept bKash", "বিকাশ গ্রহণ"},
        {CounterFlag::nagad, "counter-nagad-switch", "Accept Nagad", "নগদ গ্রহণ"},
        {CounterFlag::card, "counter-card-switch", "Accept card", "কার্ড গ্রহণ"},
        {CounterFlag::onAccount, "counter-on-account-switch", "On-account sales", "বাকিতে বিক্রয়"},
    };
    for (const auto &row : rows) {
      bind(row.flag, paymentSwitchRow(methods, QString::fromLatin1(row.key), trEnBn(b, QString::fromUtf8(row.en), QString::fromUtf8(row.bn))));
    }
    fields()->addWidget(methods);
    auto *counter = new PaymentSettingsCard(trEnBn(b, QStringLiteral("Counter / POS"), QStringLiteral("কাউন্টার / পস")), this);
    bind(CounterFlag::requireShift,
         paymentSwitchRow(counter, QStringLiteral("counter-require-shift-switch"),
                          trEnBn(b, QStringLiteral("Require an open shift before selling"), QStringLiteral("বিক্রির আগে শিফট খোলা বাধ্যতামূলক")),
                          trEnBn(b, QStringLiteral("When on, a cashier must open a shift (cash drawer) for the branch before ringing a sale. When off (default), sales ring without a shift."),
                                 QStringLiteral("চালু থাকলে ক্যাশিয়ারকে বিক্রির আগে ব্রাঞ্চের জন্য একটি শিফট (ক্যাশ ড্রয়ার) খুলতে হবে। বন্ধ থাকলে (ডিফল্ট) শিফট ছাড়াই বিক্রি চলে।"))));
    fields()->addWidget(counter);
    // Comes after the last bind, because updateInputs reaches only the switches already listed in
    // switches_.
    refresh();
  }

 protected:
  bool dirty() const override { return !sameSwitches(base_, current_); }
  void updateInputs() override {
    for (const auto &[flag, toggle] : switches_) {
      // setChecked emits toggled when it changes the state, which runs the handler set up in bind.
      // That handler finds current_ already equal to the new state and returns, so the update does
      // not loop.
      toggle->setChecked(counterFlag(current_, flag));
      // Locked during a save because a successful answer overwrites current_, and a change made in
      // the meantime would be lost.
      toggle->setEnabled(!saving());
    }
  }
  void save() override { fireAndForget(runSave(), QStringLiteral("counter-options-save")); }

 private:
  // Registers the switch for updateInputs and carries user changes back into current_. The flag is
  // captured by value, so the handler does not depend on the caller's loop variable.
  void bind(CounterFlag flag, QCheckBox *toggle) {
    switches_.push_back({flag, toggle});
    connect(toggle, &QCheckBox::toggled, this, [this, flag](bool on) {
      if (counterFlag(current_, flag) == on) return;
      counterFlag(current_, flag) = on;
      refresh();
    });
  }
  QCoro::Task<void> runSave() {
    // Checked here as well as through the button state, so a second call during a running save, or
    // one with nothing changed, sends no request.
    if (saving() || !dirty()) co_return;
    const bool b = bn();
    const QPointer<QWidget> host = snackHost();
    // Tested before setSaving(true), so this early return cannot leave the switches locked.
    if (!canSaveSiteConfig(page()->container())) {
      tell(host, trEnBn(b, QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    setSaving(true);
    // The editor can be destroyed while the request is pending. After the co_await no member may
    // be touched until this pointer has been checked.
    QPointer<CounterOptionsEditor> self(this);
    const SiteConfigResult<CounterOptions> result = co_await saveCounterOptions(page()->container(), current_);
    if (!self) co_return;
    if (result.isErr()) {
      recordSettingsFailure(QStringLiteral("counter-options-save"), result.error().typeName());
      // current_ is left as the user set it, so after a failure the editor is still dirty and the
      // save can be tried again.
      setSaving(false);
      tell(host, settingsSaveFailureText(result.error(), b));
      co_return;
    }
    // Both copies take the returned options, not the ones that were sent, so dirty() is false
    // afterwards and the switches show what the save reported back.
    base_ = result.value();
    current_ = result.value();
    setSaving(false);
    page()->reloadAfterSave();
    tell(host, trEnBn(b, QStringLiteral("Counter options saved."), QStringLiteral("কাউন্টার অপশন সংরক্ষিত হয়েছে।")));
  }

  CounterOptions base_;
  CounterOptions current_;
  std::vector<std::pair<CounterFlag, QCheckBox *>> switches_;
};

}  // namespace counter_options_detail

CounterOptionsScreen::CounterOptionsScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("counter-options-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *view = new SettingsPageView(
      container, router,
      {QStringLiteral("counter-options"), QStringLiteral("Counter options"), QStringLiteral("কাউন্টার অপশন"),
       QStringLiteral("Only an owner or admin can change the counter options."),
       QStringLiteral("শুধু মালিক বা অ্যাডমিন কাউন্টার অপশন পরিবর্তন করতে পারেন।"),
       QStringLiteral("Loading the counter options needs an internet connection."),
       QStringLiteral("কাউন্টার অপশন আনতে ইন্টারনেট প্রয়োজন।"), {0, 320, 120}},
      this);
  column->addWidget(view);
  // The editor is built from the loaded options and receives the view as its page. Capturing the
  // raw view pointer relies on the view being a child of this screen.
  view->watchSettings<CounterOptions>(
      counterOptionsProvider, [](const CounterOptions &) { return QStringLiteral("counter-options-editor"); },
      [view](const CounterOptions &loaded) -> QWidget * { return new counter_options_detail::CounterOptionsEditor(view, loaded); });
}

}  // namespace tavro
