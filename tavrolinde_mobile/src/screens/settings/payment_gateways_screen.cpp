/*
 * Shows one credential card for each gateway in a fixed table, and saves each card on its own
 * under a manager PIN. The page loads the stored configurations once an owner or admin is signed
 * in and builds the cards from them a single time. From then on a card holds two kinds of state:
 * base_, the configuration as the server last gave it, and the user's draft in enabled_, mode_ and
 * the input fields. refresh shows that state; runSave checks the draft, sends it, takes the
 * server's answer as the new base_ and asks the page to reload its list.
 */
#include "tavrolinde_mobile/src/screens/settings/payment_gateways_screen_p.h"

#include "tavrolinde_mobile/src/net/payment_gateway_config_values.h"
#include "tavrolinde_mobile/src/screens/settings/payment_settings_kit_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/payment_gateways.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace tavro {

namespace payment_gateways_detail {

// One credential input. The key names the value in the save request and in the input's object
// name; the other two are its labels, stored as UTF-8 literals.
struct GatewayField {
  const char *key;
  const char *en;
  const char *bn;
};

// What a card needs to know about its gateway. The provider string picks the stored configuration,
// goes into the save request and forms the prefix of the card's object names.
struct GatewaySpec {
  const char *provider;
  const char *name;
  bool merchantId;  // carries the public merchant identifier
  std::vector<GatewayField> fields;
};

// The table is a function-local static, built on first use and kept until the program ends. Cards
// hold references to its entries, so it must not become a temporary or be changed while the page
// stands. Its order is the order of the cards on the page, and the field order is that of the
// inputs.
const std::vector<GatewaySpec> &gatewaySpecs() {
  static const std::vector<GatewaySpec> specs = {
      {"bkash", "bKash", true,
       {{"app_key", "App key", "অ্যাপ কী"},
        {"app_secret", "App secret", "অ্যাপ সিক্রেট"},
        {"username", "Username", "ইউজারনেম"},
        {"password", "Password", "পাসওয়ার্ড"},
        {"base_url", "Base URL", "বেস URL"}}},
      {"nagad", "Nagad", true,
       {{"merchant_id", "Merchant ID", "মার্চেন্ট আইডি"},
        {"private_key", "Private key", "প্রাইভেট কী"},
        {"public_key", "Public key", "পাবলিক কী"},
        {"base_url", "Base URL", "বেস URL"}}},
      {"sslcommerz", "SSLCommerz", false,
       {{"store_id", "Store ID", "স্টোর আইডি"}, {"store_passwd", "Store password", "স্টোর পাসওয়ার্ড"}}},
  };
  return specs;
}

// Picks the text by the kind of error first, and by the server's code only for validation errors.
// A network error therefore gives the connection text whatever its code, while a validation error
// with "pin_invalid" gives the PIN text. A code not listed here falls through to the general
// message at the end.
QString gatewayFailureText(const PaymentGatewayConfigError &error, bool bn) {
  switch (error.kind) {
    case PaymentGatewayConfigErrorKind::network:
      return trEnBn(bn, QStringLiteral("No internet connection. Check your network and try again."),
                    QStringLiteral("ইন্টারনেট সংযোগ নেই। নেটওয়ার্ক দেখে আবার চেষ্টা করুন।"));
    case PaymentGatewayConfigErrorKind::unauthorized:
      return trEnBn(bn, QStringLiteral("You don't have permission to change this, or please sign in again."),
                    QStringLiteral("এই সেটিংস পরিবর্তনের অনুমতি আপনার নেই, অথবা আবার সাইন ইন করুন।"));
    case PaymentGatewayConfigErrorKind::server:
      return trEnBn(bn, QStringLiteral("Something went wrong on our side. Please try again in a moment."),
                    QStringLiteral("আমাদের দিকে কিছু সমস্যা হয়েছে। একটু পরে আবার চেষ্টা করুন।"));
    case PaymentGatewayConfigErrorKind::validation:
      break;
  }
  if (error.code == QLatin1String("pin_invalid")) {
    return trEnBn(bn, QStringLiteral("The manager PIN was incorrect. Please try again."), QStringLiteral("ম্যানেজার পিন সঠিক নয়। আবার চেষ্টা করুন।"));
  }
  if (error.code == QLatin1String("merchant_id_claimed")) {
    return trEnBn(bn, QStringLiteral("This merchant ID is already registered to another pharmacy."),
                  QStringLiteral("এই মার্চেন্ট আইডি অন্য একটি ফার্মেসিতে ইতিমধ্যে নিবন্ধিত।"));
  }
  if (error.code == QLatin1String("invalid_credentials")) {
    return trEnBn(bn, QStringLiteral("Some credential fields look invalid — please review and try again."),
                  QStringLiteral("কিছু ক্রেডেনশিয়াল ঘর সঠিক নয় — দেখে আবার চেষ্টা করুন।"));
  }
  if (error.code == QLatin1String("forbidden")) {
    return trEnBn(bn, QStringLiteral("You don't have permission to change these settings. Ask the shop owner."),
                  QStringLiteral("এই সেটিংস পরিবর্তনের অনুমতি আপনার নেই। দোকানের মালিকের সাথে যোগাযোগ করুন।"));
  }
  return trEnBn(bn, QStringLiteral("Could not save gateway credentials — please review the details and try again."),
                QStringLiteral("গেটওয়ে ক্রেডেনশিয়াল সংরক্ষণ করা যায়নি — তথ্যগুলো দেখে আবার চেষ্টা করুন।"));
}

// One gateway's card: it keeps what was typed into it until its own save succeeds.
class GatewayCard final : public QWidget {
 public:
  // `reload` asks the page for the list again while the cards stay as they are.
  GatewayCard(ProviderContainer &container, const GatewaySpec &spec, const PaymentGatewayConfig &config, bool bn,
              std::function<void()> reload, QWidget *parent)
      : QWidget(parent), container_(container), spec_(spec), base_(config), enabled_(config.enabled), mode_(config.mode), bn_(bn),
        reload_(std::move(reload)) {
    // An empty suffix gives the bare prefix, so for bkash it is "payment-gateways-bkash-" and the
    // card is named "payment-gateways-bkash-card".
    const QString prefix = key(QString());
    setObjectName(prefix + QStringLiteral("card"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new PaymentSettingsCard(QString(), this);
    card->setObjectName(prefix + QStringLiteral("editor"));
    outer->addWidget(card);
    QWidget *host = card->body()->parentWidget();
    QVBoxLayout *body = card->body();
    auto *header = new QHBoxLayout;
    header->addWidget(settingsLabel(QString::fromLatin1(spec.name), kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, host), 1);
    chip_ = new PaymentStatusChip(trEnBn(bn, QStringLiteral("Configured"), QStringLiteral("কনফিগার করা")),
                                  trEnBn(bn, QStringLiteral("Not configured"), QStringLiteral("কনফিগার করা নেই")), host);
    chip_->setObjectName(prefix + QStringLiteral("status"));
    header->addWidget(chip_, 0, Qt::AlignVCenter);
    body->addLayout(header);
    auto *enabledRow = new QHBoxLayout;
    enabledRow->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("Enabled"), QStringLiteral("সক্রিয়")), kitTextTheme().bodyLarge,
                                        std::nullopt, ColorToken::fg, host),
                          1);
    enabled_switch_ = new QCheckBox(host);
    enabled_switch_->setObjectName(prefix + QStringLiteral("enabled-switch"));
    enabled_switch_->setAccessibleName(trEnBn(bn, QStringLiteral("Enabled"), QStringLiteral("সক্রিয়")));
    enabledRow->addWidget(enabled_switch_, 0, Qt::AlignVCenter);
    body->addLayout(enabledRow);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("Mode"), QStringLiteral("মোড")), kitTextTheme().bodyLarge, std::nullopt,
                                     ColorToken::fg, host),
                       1);
    const QString sandbox = trEnBn(bn, QStringLiteral("Sandbox (test)"), QStringLiteral("স্যান্ডবক্স (টেস্ট)"));
    const QString live = trEnBn(bn, QStringLiteral("Live"), QStringLiteral("লাইভ"));
    modeSelector_ = new SegmentedPill({{QStringLiteral("sandbox"), sandbox, sandbox, std::nullopt}, {QStringLiteral("live"), live, live, std::nullopt}},
                                      false, std::nullopt, host);
    modeSelector_->setObjectName(prefix + QStringLiteral("mode-selector"));
    // Names each segment after its value, for example "payment-gateways-bkash-mode-selector-live".
    for (PillSegmentButton *button : modeSelector_->buttons()) button->setObjectName(modeSelector_->objectName() + QLatin1Char('-') + button->segment().value);
    modeRow->addWidget(modeSelector_, 0, Qt::AlignVCenter);
    body->addLayout(modeRow);
    // For a gateway without a public identifier merchantId_ stays null, which is why refresh and
    // runSave test it. Nagad has this input and a credential field "merchant_id" as well; they are
    // separate, and their object names end in "merchant-id" and "field-merchant_id".
    if (spec.merchantId) {
      body->addWidget(fieldLabel(trEnBn(bn, QStringLiteral("Merchant ID"), QStringLiteral("মার্চেন্ট আইডি")), host));
      merchantId_ = new QLineEdit(config.merchantId.value_or(QString()), host);
      merchantId_->setObjectName(prefix + QStringLiteral("merchant-id"));
      merchantId_->setMinimumHeight(40);
      body->addWidget(merchantId_);
      QLabel *help = paymentMutedLine(trEnBn(bn, QStringLiteral("Public merchant identifier — not a secret. Used to route payment webhooks."),
                                             QStringLiteral("পাবলিক মার্চেন্ট শনাক্তকারী — গোপন নয়। পেমেন্ট ওয়েবহুক রুট করতে ব্যবহৃত।")),
                                      host);
      body->addWidget(help);
    }
    // The inputs start empty even for a configured gateway. That something is stored shows only in
    // the placeholder and the help line, so any text in a field is text the user entered.
    for (const GatewayField &field : spec.fields) {
      const QString fieldKey = QString::fromLatin1(field.key);
      body->addWidget(fieldLabel(paymentGatewayFieldLabel(fieldKey, bn), host));
      auto *secret = new QLineEdit(host);
      secret->setObjectName(prefix + QStringLiteral("field-") + fieldKey);
      secret->setEchoMode(QLineEdit::Password);
      secret->setMinimumHeight(40);
      // Asks the on-screen keyboard not to suggest words or raise the first letter, either of
      // which could alter a credential while it is typed.
      secret->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhHiddenText);
      body->addWidget(secret);
      QLabel *help = paymentMutedLine(trEnBn(bn, QStringLiteral("Saved — leave blank to keep it."), QStringLiteral("সংরক্ষিত — রাখতে ফাঁকা রাখুন।")), host);
      help->setObjectName(secret->objectName() + QStringLiteral("-help"));
      body->addWidget(help);
      // Keeps the table's order, which is also the order in which runSave puts the values into the
      // request.
      secrets_.push_back({fieldKey, secret, help});
    }
    body->addWidget(paymentMutedLine(trEnBn(bn, QStringLiteral("Leave a field blank to keep the saved value. Saved secrets are encrypted and never shown in full again."),
                                            QStringLiteral("সংরক্ষিত মান রাখতে একটি ঘর খালি রাখুন। সংরক্ষিত সিক্রেট এনক্রিপ্ট করা থাকে এবং কখনো সম্পূর্ণ দেখানো হয় না।")),
                                     host));
    const SettingsSaveButton save = settingsSaveButton(prefix + QStringLiteral("save"), host);
    save_ = save.button;
    spinner_ = save.spinner;
    saveLabel_ = save.label;
    body->addWidget(save_);
    // No refresh here: nothing else on the card depends on the switch until Save is pressed.
    connect(enabled_switch_, &QCheckBox::toggled, this, [this](bool on) { enabled_ = on; });
    // A choice that arrives during a save is dropped, so mode_ keeps the value that was sent.
    // Otherwise refresh marks the new segment as selected.
    modeSelector_->setOnSelected([this](const QString &mode) {
      if (saving_) return;
      mode_ = mode;
      refresh();
    });
    connect(save_, &QPushButton::clicked, this, [this] { fireAndForget(runSave(), QStringLiteral("payment-gateways-save")); });
    // The widgets have no state, enabled flags or Save label of their own up to this point; the
    // first refresh sets them from the configuration passed in.
    refresh();
  }

 private:
  QString key(const QString &suffix) const {
    return QStringLiteral("payment-gateways-") + QString::fromLatin1(spec_.provider) + QLatin1Char('-') + suffix;
  }
  QLabel *fieldLabel(const QString &text, QWidget *host) {
    return settingsLabel(text, kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fg, host);
  }
  // Brings the widgets in line with base_, the draft and saving_. It leaves the text in the inputs
  // alone, so it can run at any moment without losing what was typed.
  void refresh() {
    chip_->setOn(base_.configured);
    {
      // Keeps the toggled handler quiet, so that enabled_ is changed by the user or a save's
      // answer and not by the redraw.
      const QSignalBlocker quiet(enabled_switch_);
      enabled_switch_->setChecked(enabled_);
    }
    modeSelector_->setSelected(mode_);
    enabled_switch_->setEnabled(!saving_);
    modeSelector_->setEnabled(!saving_);
    if (merchantId_) merchantId_->setEnabled(!saving_);
    for (const Secret &secret : secrets_) {
      secret.input->setEnabled(!saving_);
      // Says whether the gateway has stored credentials as a whole; the card has no such
      // information for a single field.
      secret.input->setPlaceholderText(base_.configured ? trEnBn(bn_, QStringLiteral("•••• configured"), QStringLiteral("•••• কনফিগার করা"))
                                                        : trEnBn(bn_, QStringLiteral("Not set"), QStringLiteral("সেট করা নেই")));
      secret.help->setVisible(base_.configured);
    }
    save_->setEnabled(!saving_);
    spinner_->setVisible(saving_);
    saveLabel_->setText(saving_ ? trEnBn(bn_, QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…"))
                                : trEnBn(bn_, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ করুন")));
  }
  // Shows the message on the window and not on the card, and drops it if that window is gone.
  void tell(const QPointer<QWidget> &host, const QString &message) {
    if (host) settingsSnack(host, message);
  }
  // Checks the draft, asks for the PIN, locks the card, sends, and then takes over the answer or
  // reports the failure. The checks come before the dialog so that nobody enters a PIN for a save
  // that would be refused anyway.
  QCoro::Task<void> runSave() {
    if (saving_) co_return;
    // Copied once, so that the messages of one save are all in the same language.
    const bool b = bn_;
    const QPointer<QWidget> host(window());
    int typed = 0;
    for (const Secret &secret : secrets_) {
      // Text made of spaces alone counts as blank, matching the trimming done when the request is
      // built.
      if (!secret.input->text().trimmed().isEmpty()) ++typed;
    }
    // Refuses to turn on a gateway with nothing stored and nothing typed. With the switch off the
    // same empty card passes, so the mode or merchant ID can be saved ahead of the credentials.
    if (enabled_ && !base_.configured && typed == 0) {
      tell(host, trEnBn(b, QStringLiteral("Enter the credentials before turning this gateway on."), QStringLiteral("এই গেটওয়ে চালুর আগে ক্রেডেনশিয়াল দিন।")));
      co_return;
    }
    // Credentials go as a full set or not at all. For bKash with its five fields, 0 or 5 filled
    // ones pass and 3 are refused, so stored and new values are not mixed by a partial entry.
    if (typed > 0 && typed < int(secrets_.size())) {
      tell(host, trEnBn(b, QStringLiteral("Fill in every credential field, or leave them all blank to keep the saved values."),
                        QStringLiteral("প্রতিটি ঘর পূরণ করুন, অথবা সংরক্ষিত মান রাখতে সব ফাঁকা রাখুন।")));
      co_return;
    }
    const std::optional<AuthUser> user = container_.read(currentUserProvider);
    // The save is made in this user's name, and their id is sent along with the PIN.
    if (!user || user->id.isEmpty()) {
      tell(host, trEnBn(b, QStringLiteral("Sign in required to change this setting"), QStringLiteral("এই কাজের জন্য সাইন-ইন প্রয়োজন")));
      co_return;
    }
    ManagerPinOptions options;
    options.hint = trEnBn(b, QStringLiteral("Enter your manager PIN to save payment gateway credentials."),
                          QStringLiteral("পেমেন্ট গেটওয়ে ক্রেডেনশিয়াল সংরক্ষণ করতে ম্যানেজার পিন দিন।"));
    options.actionLabel = trEnBn(b, QStringLiteral("Confirm"), QStringLiteral("নিশ্চিত করুন"));
    options.pinFieldKey = key(QStringLiteral("pin"));
    options.reasonFieldKey = key(QStringLiteral("reason"));
    options.submitKey = key(QStringLiteral("submit"));
    // The card may be destroyed while the dialog is open or the request runs; the pointer is
    // checked after both awaits before members are used.
    QPointer<GatewayCard> self(this);
    const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(
        this, &container_, trEnBn(b, QStringLiteral("Confirm gateway credentials"), QStringLiteral("গেটওয়ে ক্রেডেনশিয়াল নিশ্চিত করুন")), options);
    // A cancelled dialog ends the save with the card unlocked and the typed values in place.
    if (!pin || !self) co_return;
    std::optional<PaymentGatewayCredentials> credentials;
    // With nothing typed, credentials stays without a value, which differs from a list of empty
    // strings: the request then carries no credentials, in keeping with the help text about blank
    // fields.
    if (typed > 0) {
      PaymentGatewayCredentials fields;
      for (const Secret &secret : secrets_) fields.append({secret.key, secret.input->text().trimmed()});
      credentials = std::move(fields);
    }
    std::optional<QString> merchantId;
    // A blank merchant ID is likewise sent as no value and not as an empty string.
    if (merchantId_ && !merchantId_->text().trimmed().isEmpty()) merchantId = merchantId_->text().trimmed();
    // Set before the request is sent, so refresh locks the inputs and the card keeps showing the
    // values that are on their way.
    saving_ = true;
    refresh();
    PaymentGatewaySave change{QString::fromLatin1(spec_.provider), std::move(credentials), enabled_, mode_, std::move(merchantId)};
    const auto saved = co_await savePaymentGateway(container_, std::move(change), user->id, pin->pin);
    if (!self) co_return;
    saving_ = false;
    // An empty outcome is not an error from the server: there is no result to read, so it must be
    // handled before the dereference below, and the user is asked to sign in.
    if (!saved) {
      refresh();
      tell(host, trEnBn(b, QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    // Refers into saved, which lives in the coroutine's frame until the end, so no copy is needed.
    const Result<PaymentGatewayConfig, PaymentGatewayConfigError> &result = *saved;
    // On an error base_ and the inputs stay unchanged, so the user can correct one field and save
    // again without typing the rest anew.
    if (result.isErr()) {
      refresh();
      tell(host, gatewayFailureText(result.error(), b));
      co_return;
    }
    // The server's answer replaces the draft as well, even where it differs from what was asked:
    // if it comes back with enabled false, the switch goes to off.
    base_ = result.value();
    enabled_ = base_.enabled;
    mode_ = base_.mode;
    if (merchantId_) merchantId_->setText(base_.merchantId.value_or(QString()));
    // Removes the secrets from the screen and brings the next save back to zero typed fields. If
    // they stayed, changing only the mode later would send the credentials again.
    for (const Secret &secret : secrets_) secret.input->clear();
    // Has to follow the new base_, as the chip, placeholders and help lines change once the
    // gateway is configured.
    refresh();
    // Lets the page's list catch up with this save. This card already shows the answer and does
    // not wait for the reload.
    if (reload_) reload_();
    tell(host, trEnBn(b, QStringLiteral("Gateway credentials saved."), QStringLiteral("গেটওয়ে ক্রেডেনশিয়াল সংরক্ষিত হয়েছে।")));
  }

  // Ties a credential key to its two widgets. The pointers do not own them; both widgets are
  // children of the card's body and live as long as it does.
  struct Secret {
    QString key;
    QLineEdit *input;
    QLabel *help;
  };

  ProviderContainer &container_;
  // Refers to an entry of the static table, so it stays valid for the card's whole life.
  const GatewaySpec &spec_;
  // The configuration from the page's load or the last successful save. It decides whether
  // credentials count as stored, while enabled_ and mode_ below hold what the user has chosen
  // since.
  PaymentGatewayConfig base_;
  bool enabled_;
  QString mode_;
  bool bn_;
  std::function<void()> reload_;
  bool saving_ = false;
  PaymentStatusChip *chip_ = nullptr;
  QCheckBox *enabled_switch_ = nullptr;
  SegmentedPill *modeSelector_ = nullptr;
  // Null for a gateway whose spec has merchantId false.
  QLineEdit *merchantId_ = nullptr;
  std::vector<Secret> secrets_;
  QPushButton *save_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
  QLabel *saveLabel_ = nullptr;
};

// Builds the introduction and one card for each entry of the table, whatever the list holds. The
// widget comes back without a parent, so the caller has to place it.
QWidget *gatewayCards(ProviderContainer &container, const std::optional<PaymentGatewayConfigList> &list, bool bn,
                      const std::function<void()> &reload) {
  auto *body = new QWidget;
  // Built before it joins the page: its pieces read the page's language from it.
  body->setLocale(localeOf(bn ? AppLanguage::bn : AppLanguage::en));
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(paymentMutedLine(
      trEnBn(bn, QStringLiteral("Enter your own bKash, Nagad, or SSLCommerz merchant API credentials to take live online payments into your account. Secrets are encrypted and never shown again — leave a field blank to keep the saved value."),
             QStringLiteral("নিজের অ্যাকাউন্টে লাইভ অনলাইন পেমেন্ট নিতে আপনার নিজস্ব বিকাশ, নগদ বা SSLCommerz মার্চেন্ট API ক্রেডেনশিয়াল দিন। গোপন তথ্য এনক্রিপ্ট করা হয় এবং আর কখনো দেখানো হয় না — সংরক্ষিত মান রাখতে ঘরটি ফাঁকা রাখুন।")),
      body));
  // A missing list is treated as an empty one, so the cards appear even when no configuration came
  // with the load.
  const PaymentGatewayConfigList configs = list.value_or(PaymentGatewayConfigList{});
  for (const GatewaySpec &spec : gatewaySpecs()) {
    // Each card takes its own copy of the configuration and of reload, so neither the list nor the
    // function passed in has to outlive this call.
    column->addWidget(new GatewayCard(container, spec, configs.forProvider(QString::fromLatin1(spec.provider)), bn, reload, body));
  }
  return body;
}

}  // namespace payment_gateways_detail

// Searches the whole table and returns the first match. "base_url" occurs under both bKash and
// Nagad, with the same labels, so the key alone is enough; a repeated key with different labels
// would get the first entry's. An unknown key comes back unchanged, so the caller still has
// something to show.
QString paymentGatewayFieldLabel(const QString &key, bool bn) {
  for (const payment_gateways_detail::GatewaySpec &spec : payment_gateways_detail::gatewaySpecs()) {
    for (const payment_gateways_detail::GatewayField &field : spec.fields) {
      // The labels hold Bengali text in UTF-8 and would come out garbled through fromLatin1, which
      // suffices for the plain ASCII keys.
      if (key == QLatin1String(field.key)) return trEnBn(bn, QString::fromUtf8(field.en), QString::fromUtf8(field.bn));
    }
  }
  return key;
}

// Sets up the page frame and delays the load until the user's role is known. The screen keeps no
// members for this; the state sits in the callbacks below.
PaymentGatewaysScreen::PaymentGatewaysScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("payment-gateways-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *view = new SettingsPageView(
      container, router,
      {QStringLiteral("payment-gateways"), QStringLiteral("Payment gateways"), QStringLiteral("পেমেন্ট গেটওয়ে"),
       QStringLiteral("Only an owner or admin can change payment gateways."),
       QStringLiteral("শুধু মালিক বা অ্যাডমিন পেমেন্ট গেটওয়ে পরিবর্তন করতে পারেন।"),
       QStringLiteral("Loading the payment gateway config needs an internet connection."),
       QStringLiteral("পেমেন্ট গেটওয়ে কনফিগ আনতে ইন্টারনেট প্রয়োজন।"), {0, 260, 260}},
      this);
  column->addWidget(view);
  // Nothing is asked of the server for a user who may not see the page; the list is watched once one may.
  auto watching = std::make_shared<bool>(false);
  // The flag is shared through a pointer because the callback captures by value and must still see
  // the change it made on an earlier call.
  watch(this, container, currentUserProvider, [view, &container, watching](const std::optional<AuthUser> &user) {
    const bool allowed = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
    // Once set, the flag stays set, so a later change of user, even to another admin, does not
    // start a second watch.
    if (!allowed || *watching) return;
    *watching = true;
    // One editor for the page's life: each card keeps what was typed into it while the list reloads.
    view->watchSettings<std::optional<PaymentGatewayConfigList>>(
        storedPaymentGatewaysProvider(), [](const std::optional<PaymentGatewayConfigList> &) { return QStringLiteral("payment-gateways-editor"); },
        [view, &container](const std::optional<PaymentGatewayConfigList> &list) -> QWidget * {
          // Read when the cards are built and handed down to them, since at that point the new
          // body is not yet part of the page and cannot take the language from it.
          const bool bn = isBengaliContext(view);
          // A saved card asks for the list again through the page, which keeps the cards while it reloads.
          const auto reload = [target = QPointer<SettingsPageView>(view)] {
            // The cards hold on to this function, so it checks that the page view still exists
            // before asking it to reload.
            if (target) target->reloadAfterSave();
          };
          return payment_gateways_detail::gatewayCards(container, list, bn, reload);
        });
  });
}

}  // namespace tavro
