/*
 * Edits the instalment settings on a page that is available only while isGadgetProvider reads
 * true. EmiEditor compares two states: base_, the settings as last loaded or saved, and the
 * current edits in enabled_, months_ and the two text fields. Each edit ends in refresh(), and the
 * overrides dirty(), pageAllowsSave() and updateInputs() derive their answers from those two
 * states. runSave() sends the edits, takes the returned settings as the new base_ and then has the
 * page reload.
 */
#include "tavrolinde_mobile/src/screens/settings/emi_settings_screen_p.h"

#include "tavrolinde_mobile/src/screens/settings/commerce_settings_kit.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/site_config_saves.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace emi_settings_detail {

// In paisa, 100 to the taka: 100000000 / 100 = 1000000. dirty() and runSave() must pass the same
// cap, or the amount compared would differ from the amount sent.
constexpr qint64 kMinCapPaisa = 100000000;  // one million taka
// The chips stand in this order. A loaded tenure that is not listed here gets no chip, but stays
// in months_ and goes out again with the next save.
constexpr int kTenures[] = {3, 6, 9, 12, 18, 24};

class EmiEditor final : public SettingsEditorBase {
 public:
  EmiEditor(SettingsPageView *page, const EmiSettings &loaded)
      : SettingsEditorBase(page, QStringLiteral("emi-settings-save"), nullptr), base_(loaded), enabled_(loaded.enabled),
        months_(loaded.tenures) {
    const bool b = bn();
    fields()->addWidget(commerceNote(
        this,
        trEnBn(b, QStringLiteral("Turn instalment (EMI) plans on/off on your website, and set the offered tenures + minimum eligible amount. EMI does not change the sale total — it captures a financing plan over the same total."),
               QStringLiteral("গ্যাজেট ওয়েবসাইটে কিস্তি (EMI) পরিকল্পনা চালু/বন্ধ করুন, মেয়াদ ও ন্যূনতম মূল্য নির্ধারণ করুন। এটি মোট মূল্য বদলায় না — শুধু একই মোটের জন্য একটি ফাইন্যান্সিং পরিকল্পনা।"))));
    QWidget *card = commerceCard(fields(), QString(), this);
    QVBoxLayout *column = commerceCardColumn(card);
    switch_ = commerceSwitchRow(card, QStringLiteral("emi-enabled-switch"), trEnBn(b, QStringLiteral("Enable EMI"), QStringLiteral("EMI চালু করুন")),
                                trEnBn(b, QStringLiteral("When off, no instalment option shows at checkout."),
                                       QStringLiteral("বন্ধ থাকলে চেকআউটে কোনো কিস্তি অপশন দেখাবে না।")));
    // Set before the signal is connected: the handler calls refresh(), and updateInputs() uses
    // fields that do not exist yet at this point.
    switch_->setChecked(enabled_);
    connect(switch_, &QCheckBox::toggled, this, [this](bool on) {
      enabled_ = on;
      refresh();
    });
    column->addWidget(settingsLabel(trEnBn(b, QStringLiteral("Offered tenures (months)"), QStringLiteral("অফার করা মেয়াদ (মাস)")),
                                    kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fg, card, true));
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const int months : kTenures) {
      auto *chip = new FilterChip(QString::number(months) + trEnBn(b, QStringLiteral(" months"), QStringLiteral(" মাস")), false,
                                  [this, months] { toggleTenure(months); }, card);
      chip->setObjectName(QStringLiteral("emi-tenure-") + QString::number(months));
      chips->addWidget(chip);
      // The number is kept beside its chip so that updateInputs() can look it up in months_; that
      // is also where the chips get their first selection.
      chips_.append({months, chip});
    }
    chips->addStretch(1);
    column->addLayout(chips);
    noTenure_ = commerceNote(card, trEnBn(b, QStringLiteral("Pick at least one tenure."), QStringLiteral("অন্তত একটি মেয়াদ বেছে নিন।")), ColorToken::danger);
    noTenure_->setObjectName(QStringLiteral("emi-tenure-error"));
    column->addWidget(noTenure_);
    const QString symbol = sessionCurrencySymbol();
    min_ = commerceField(card, QStringLiteral("emi-min-amount"),
                         trEnBn(b, QStringLiteral("Minimum eligible amount (%1)"), QStringLiteral("ন্যূনতম যোগ্য মূল্য (%1)")).arg(symbol),
                         trEnBn(b, QStringLiteral("A sale total below this cannot be financed. 0 = no floor."),
                                QStringLiteral("এই মূল্যের নিচে কোনো বিক্রি কিস্তিতে দেওয়া যাবে না। ০ = কোনো সীমা নেই।")),
                         3)
               .edit;
    keepDigitsOnly(min_);
    min_->setText(paisaToTakaText(loaded.minMinor));
    note_ = commerceField(card, QStringLiteral("emi-provider-note"), trEnBn(b, QStringLiteral("Provider note (optional)"), QStringLiteral("প্রোভাইডার নোট (ঐচ্ছিক)")),
                          trEnBn(b, QStringLiteral("Shown to the cashier and at checkout."), QStringLiteral("ক্যাশিয়ার ও চেকআউটে দেখানো হবে।")))
                .edit;
    note_->setMaxLength(200);
    note_->setPlaceholderText(trEnBn(b, QStringLiteral("e.g. 0% on EBL/City cards"), QStringLiteral("যেমন: EBL/City কার্ডে ০%")));
    note_->setText(loaded.providerNote);
    // Connected only after both fields are filled, so the loaded texts do not count as edits and
    // no refresh() runs while note_ is still null.
    connect(min_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(note_, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Has to come last, as updateInputs() dereferences the switch, the error note and both fields.
    refresh();
  }

 protected:
  // With EMI off an empty list is fine; with EMI on at least one tenure is needed.
  bool tenuresOk() const { return !enabled_ || !months_.isEmpty(); }
  // The tenures are compared as lists, so their order matters as well as their content. The note
  // is compared trimmed, so a space added at its end is no change.
  bool dirty() const override {
    return enabled_ != base_.enabled || months_ != base_.tenures || takaTextToPaisa(min_->text(), kMinCapPaisa) != base_.minMinor ||
           note_->text().trimmed() != base_.providerNote.trimmed();
  }
  bool pageAllowsSave() const override { return tenuresOk(); }
  // The switch stays usable while EMI is off, being the only way to turn it back on; the other
  // inputs also need EMI to be on. During a save everything is locked, so the edits cannot drift
  // from what was sent.
  void updateInputs() override {
    const bool open = enabled_ && !saving();
    switch_->setEnabled(!saving());
    for (const auto &[months, chip] : chips_) {
      chip->setSelectedChip(months_.contains(months));
      chip->setEnabled(open);
    }
    noTenure_->setVisible(enabled_ && months_.isEmpty());
    min_->setEnabled(open);
    note_->setEnabled(open);
  }
  void save() override { fireAndForget(runSave(), QStringLiteral("emi-save")); }

 private:
  void toggleTenure(int months) {
    if (!enabled_ || saving()) return;
    if (months_.contains(months)) {
      months_.removeAll(months);
    } else {
      months_.append(months);
      // Keeps a tenure that is removed and picked again from reading as a change: from {3, 6},
      // dropping 3 and adding it back gives {6, 3}, sorted to {3, 6}, which equals base_ again.
      std::sort(months_.begin(), months_.end());
    }
    refresh();
  }
  QCoro::Task<void> runSave() {
    // Repeats the conditions for a save at the moment it starts, so a second call during a running
    // save ends here.
    if (saving() || !dirty() || !tenuresOk()) co_return;
    const bool b = bn();
    // Guarded, as the widget that carries the notices may be deleted while the request runs.
    const QPointer<QWidget> host = snackHost();
    if (!canSaveSiteConfig(page()->container())) {
      tell(host, trEnBn(b, QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    setSaving(true);
    EmiSettings sent;
    sent.enabled = enabled_;
    // The tenures, the minimum and the note are sent even with EMI off, so turning it off does not
    // discard them.
    sent.tenures = months_;
    // months_ is sorted only by toggleTenure(); a list that was loaded and never touched may still
    // be in another order.
    std::sort(sent.tenures.begin(), sent.tenures.end());
    sent.minMinor = takaTextToPaisa(min_->text(), kMinCapPaisa);
    sent.providerNote = note_->text().trimmed();
    QPointer<EmiEditor> self(this);
    const SiteConfigResult<EmiSettings> result = co_await saveEmiSettings(page()->container(), sent);
    // The page may have been closed during the request. No member may be used between the co_await
    // and this check.
    if (!self) co_return;
    // A failure leaves base_ and the edits as they were, so the page still counts as changed and
    // the same values can be sent again.
    if (result.isErr()) {
      recordSettingsFailure(QStringLiteral("emi-save"), result.error().typeName());
      setSaving(false);
      tell(host, settingsSaveFailureText(result.error(), b));
      co_return;
    }
    // Taken from the answer, not from `sent`, so the fields show what was stored. It comes before
    // the setText() calls below because each text change runs dirty() through refresh(), which
    // must already compare with the new base_.
    base_ = result.value();
    enabled_ = base_.enabled;
    months_ = base_.tenures;
    {
      // enabled_ is already set, so the toggled handler has nothing to add and would only refresh
      // while the text fields still hold the old values.
      const QSignalBlocker quiet(switch_);
      switch_->setChecked(enabled_);
    }
    min_->setText(paisaToTakaText(base_.minMinor));
    note_->setText(base_.providerNote);
    setSaving(false);
    page()->reloadAfterSave();
    tell(host, trEnBn(b, QStringLiteral("EMI settings saved."), QStringLiteral("EMI সেটিংস সংরক্ষিত হয়েছে।")));
  }

  // The reference for dirty(); it changes only after a successful save.
  EmiSettings base_;
  bool enabled_;
  QList<int> months_;
  QCheckBox *switch_ = nullptr;
  QList<std::pair<int, FilterChip *>> chips_;
  QLabel *noTenure_ = nullptr;
  QLineEdit *min_ = nullptr;
  QLineEdit *note_ = nullptr;
};

}  // namespace emi_settings_detail

EmiSettingsScreen::EmiSettingsScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("emi-settings-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *view = new SettingsPageView(
      container, router,
      {QStringLiteral("emi-settings"), QStringLiteral("EMI settings"), QStringLiteral("EMI (কিস্তি) সেটিংস"),
       QStringLiteral("Only an owner or admin can change the EMI settings."),
       QStringLiteral("শুধু মালিক বা অ্যাডমিন EMI সেটিংস পরিবর্তন করতে পারেন।"),
       QStringLiteral("Loading the EMI settings needs an internet connection."), QStringLiteral("EMI সেটিংস আনতে ইন্টারনেট প্রয়োজন।"),
       {0, 320}},
      this);
  column->addWidget(view);
  // Follows the provider, so the page opens or closes to the shop when the answer changes while it
  // is on screen.
  watch(view, container, isGadgetProvider, [view](bool gadget) {
    view->setUnavailable(!gadget, QStringLiteral("Not available"), QStringLiteral("উপলব্ধ নয়"),
                         QStringLiteral("EMI (instalment) settings are only available for gadget (Brindexa) shops."),
                         QStringLiteral("EMI (কিস্তি) সেটিংস শুধুমাত্র গ্যাজেট (Brindexa) দোকানের জন্য।"));
  });
  // The editor copies the loaded settings into its own members, so it does not depend on `loaded`
  // outliving this call.
  view->watchSettings<EmiSettings>(
      emiSettingsProvider, [](const EmiSettings &) { return QStringLiteral("emi-settings-editor"); },
      [view](const EmiSettings &loaded) -> QWidget * { return new emi_settings_detail::EmiEditor(view, loaded); });
}

}  // namespace tavro
