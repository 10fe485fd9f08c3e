/*
 * Builds the courier settings page, with a fixed card for the test courier and one card each for
 * Pathao, Steadfast and RedX. Each real courier's card watches its own stored configuration and
 * switches between a skeleton, an error panel and an editor, so one courier failing to load leaves
 * the others usable. The editor draws its inputs from the courier's field list, sends only the
 * fields that were filled in together with the enabled flag, and adopts the returned
 * configuration. The page builds the cards once an owner or admin is signed in.
 */
#include "tavrolinde_mobile/src/screens/settings/courier_settings_screen_p.h"

#include "tavrolinde_mobile/src/screens/settings/commerce_settings_kit.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/courier_settings.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

// The keys serve three purposes: they name the inputs, match the stored masked values and go out
// as the credential keys. Renaming one here therefore breaks the link to values already stored
// under it. The flag marks a secret, which the editor shows in password mode.
QList<CourierField> courierFields(const QString &courier) {
  if (courier == QLatin1String("pathao")) {
    return {{QStringLiteral("base_url"), false}, {QStringLiteral("client_id"), false}, {QStringLiteral("client_secret"), true},
            {QStringLiteral("username"), false}, {QStringLiteral("password"), true},   {QStringLiteral("store_id"), false}};
  }
  if (courier == QLatin1String("steadfast")) {
    return {{QStringLiteral("base_url"), false}, {QStringLiteral("api_key"), true}, {QStringLiteral("secret_key"), true}};
  }
  if (courier == QLatin1String("redx")) {
    return {{QStringLiteral("base_url"), false}, {QStringLiteral("access_token"), true}, {QStringLiteral("pickup_store_id"), false}};
  }
  // An unknown courier has no fields, so its editor would consist of the switch and the save
  // button alone.
  return {};
}

QString courierDisplayName(const QString &courier) {
  if (courier == QLatin1String("pathao")) return QStringLiteral("Pathao");
  if (courier == QLatin1String("steadfast")) return QStringLiteral("Steadfast");
  if (courier == QLatin1String("redx")) return QStringLiteral("RedX");
  return courier;
}

// Turns a failed save into text for the user.
QString courierSaveFailureText(const CourierConfigError &error, bool bn) {
  switch (error.kind()) {
    case CourierConfigErrorKind::network:
      return trEnBn(bn, QStringLiteral("No internet connection. Check your network and try again."),
                    QStringLiteral("ইন্টারনেট সংযোগ নেই। নেটওয়ার্ক দেখে আবার চেষ্টা করুন।"));
    case CourierConfigErrorKind::unauthorized:
      return trEnBn(bn, QStringLiteral("You don't have permission to change this, or please sign in again."),
                    QStringLiteral("এই সেটিংস পরিবর্তনের অনুমতি আপনার নেই, অথবা আবার সাইন ইন করুন।"));
    case CourierConfigErrorKind::validation:
      // A refusal can also arrive as a validation error with the code "forbidden". It gets a
      // permission message, since asking the user to look over the details would not help.
      if (error.code() == QStringLiteral("forbidden")) {
        return trEnBn(bn, QStringLiteral("You don't have permission to change these settings. Ask the shop owner."),
                      QStringLiteral("এই সেটিংস পরিবর্তনের অনুমতি আপনার নেই। দোকানের মালিকের সাথে যোগাযোগ করুন।"));
      }
      return trEnBn(bn, QStringLiteral("Could not save courier settings — please review the details and try again."),
                    QStringLiteral("কুরিয়ার সেটিংস সংরক্ষণ করা যায়নি — তথ্যগুলো দেখে আবার চেষ্টা করুন।"));
    case CourierConfigErrorKind::server:
      // Leaves the switch for the general message below, which also covers a kind outside the
      // listed cases.
      break;
  }
  return trEnBn(bn, QStringLiteral("Something went wrong on our side. Please try again in a moment."),
                QStringLiteral("আমাদের দিকে কিছু সমস্যা হয়েছে। একটু পরে আবার চেষ্টা করুন।"));
}

namespace courier_settings_detail {

// Looks the key up in a small table by linear search. A key without an entry is returned as it is,
// so a newly added field still gets a label, though an untranslated one.
QString fieldLabel(const QString &key, bool bn) {
  struct Label {
    const char *key;
    const char *en;
    const char *bn;
  };
  static const Label labels[] = {
      {"base_url", "API base URL (optional)", "API বেস URL (ঐচ্ছিক)"},
      {"client_id", "Client ID", "ক্লায়েন্ট আইডি"},
      {"client_secret", "Client secret", "ক্লায়েন্ট সিক্রেট"},
      {"username", "Username", "ইউজারনেম"},
      {"password", "Password", "পাসওয়ার্ড"},
      {"store_id", "Store ID", "স্টোর আইডি"},
      {"api_key", "API key", "API কী"},
      {"secret_key", "Secret key", "সিক্রেট কী"},
      {"access_token", "Access token", "অ্যাক্সেস টোকেন"},
      {"pickup_store_id", "Pickup store ID (optional)", "পিকআপ স্টোর আইডি (ঐচ্ছিক)"},
  };
  for (const Label &label : labels) {
    if (key == QLatin1String(label.key)) return trEnBn(bn, QString::fromUtf8(label.en), QString::fromUtf8(label.bn));
  }
  return key;
}

// A small rounded label in the success or the muted colours.
QWidget *badge(const QString &text, bool success, QWidget *parent) {
  auto *pill = new TonePanel(success ? ColorToken::successSubtle : ColorToken::surfaceSunken, std::nullopt, 10, parent);
  auto *line = new QHBoxLayout(pill);
  line->setContentsMargins(8, 2, 8, 2);
  line->addWidget(settingsLabel(text, kitTextTheme().labelSmall, QFont::DemiBold, success ? ColorToken::successStrong : ColorToken::fgMuted, pill));
  return pill;
}

// The name becomes the panel's object name and is not shown. The layout to fill comes back through
// column, which is overwritten whatever it held before.
QWidget *titledCard(QWidget *parent, const QString &name, QVBoxLayout *&column) {
  auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  panel->setObjectName(name);
  column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 14, 16, 16);
  column->setSpacing(10);
  return panel;
}

// Edits one courier's configuration. Stored credentials are never put into the inputs as text:
// they appear only as masked placeholders, and what is in an input is what the user typed since
// the last successful save.
class ProviderEditor final : public QWidget {
 public:
  ProviderEditor(ProviderContainer &container, QString courier, const CourierConfig &start, bool bn, QWidget *parent)
      : QWidget(parent), container_(container), courier_(std::move(courier)), base_(start), enabled_(start.enabled), bn_(bn) {
    const QString prefix = QStringLiteral("courier-settings-") + courier_;
    setObjectName(prefix + QStringLiteral("-editor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(settingsLabel(courierDisplayName(courier_), kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, this));
    // The badge has a layout of its own so that refresh can empty and refill it without disturbing
    // the name and the stretch beside it.
    badgeSlot_ = new QHBoxLayout;
    header->addLayout(badgeSlot_);
    header->addStretch(1);
    column->addLayout(header);
    auto *switchRow = new QHBoxLayout;
    switchRow->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Enable this courier"), QStringLiteral("এই কুরিয়ার সক্রিয় করুন")), kitTextTheme().bodyMedium, 700,
                                       ColorToken::fg, this, true),
                         1);
    switch_ = new QCheckBox(this);
    switch_->setObjectName(prefix + QStringLiteral("-enabled-switch"));
    switch_->setAccessibleName(trEnBn(bn_, QStringLiteral("Enable this courier"), QStringLiteral("এই কুরিয়ার সক্রিয় করুন")));
    // Set before the signal is connected. Otherwise a courier that starts enabled would emit
    // toggled here and run refresh while save_, spinner_ and saveLabel_ are still null.
    switch_->setChecked(enabled_);
    switchRow->addWidget(switch_, 0, Qt::AlignVCenter);
    column->addLayout(switchRow);
    connect(switch_, &QCheckBox::toggled, this, [this](bool on) {
      enabled_ = on;
      refresh();
    });
    for (const CourierField &field : courierFields(courier_)) {
      column->addWidget(settingsLabel(fieldLabel(field.key, bn_), kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fg, this, true));
      auto *edit = new QLineEdit(this);
      edit->setObjectName(prefix + QStringLiteral("-field-") + field.key);
      edit->setMinimumHeight(40);
      edit->setAccessibleName(fieldLabel(field.key, bn_));
      // Nothing typed here is offered to the input method's memory or shown back in the clear.
      edit->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | (field.secret ? Qt::ImhSensitiveData | Qt::ImhHiddenText : Qt::ImhNone));
      if (field.secret) edit->setEchoMode(QLineEdit::Password);
      column->addWidget(edit);
      // Keeps each input with its key; refresh uses the pairs to find placeholders and runSave to
      // collect what was typed.
      controllers_.append({field.key, edit});
    }
    column->addWidget(commerceNote(this, trEnBn(bn_, QStringLiteral("Leave a field blank to keep the stored value. Saved secrets are masked and never returned in full."),
                                                QStringLiteral("সংরক্ষিত মান রাখতে একটি ফিল্ড খালি রাখুন। সংরক্ষিত সিক্রেট মাস্ক করা থাকে এবং কখনো সম্পূর্ণ দেখানো হয় না।"))));
    const SettingsSaveButton save = settingsSaveButton(prefix + QStringLiteral("-save"), this);
    save_ = save.button;
    spinner_ = save.spinner;
    saveLabel_ = save.label;
    column->addWidget(save_);
    connect(save_, &QPushButton::clicked, this, [this] { fireAndForget(runSave(), QStringLiteral("courier-save")); });
    // The first call fills in the badge, the placeholders and the button text, and needs every
    // widget above to exist.
    refresh();
  }

 private:
  // Brings the widgets in line with base_, enabled_ and saving_. It does not touch typed text, so
  // it can run at any moment without losing input.
  void refresh() {
    // takeAt hands over the layout item but not its widget, so both are disposed of. The old badge
    // is hidden at once because deleteLater waits for the event loop, and it would otherwise stay
    // visible beside the new one.
    while (QLayoutItem *item = badgeSlot_->takeAt(0)) {
      if (QWidget *old = item->widget()) {
        old->hide();
        old->deleteLater();
      }
      delete item;
    }
    // A courier that was never configured gets no badge. For the others the badge follows the
    // switch, not base_.enabled: switching off a courier saved as enabled shows "Disabled" even
    // before the save.
    if (base_.configured) {
      QWidget *pill = enabled_ ? badge(trEnBn(bn_, QStringLiteral("Enabled"), QStringLiteral("সক্রিয়")), true, this)
                               : badge(trEnBn(bn_, QStringLiteral("Disabled"), QStringLiteral("নিষ্ক্রিয়")), false, this);
      pill->setObjectName(QStringLiteral("courier-settings-") + courier_ + (enabled_ ? QStringLiteral("-badge-enabled") : QStringLiteral("-badge-disabled")));
      badgeSlot_->addWidget(pill);
    }
    for (const auto &[key, edit] : controllers_) {
      QString hint;
      // The masked value stored under the same key becomes the placeholder. For Steadfast with
      // only api_key stored, that input shows its mask while base_url and secret_key show "Not
      // set".
      for (const auto &[stored, masked] : base_.credentials) {
        if (stored == key) hint = masked;
      }
      edit->setPlaceholderText(hint.isEmpty() ? trEnBn(bn_, QStringLiteral("Not set"), QStringLiteral("সেট করা নেই")) : hint);
      // Inputs are locked during a save because a successful one clears them, which would wipe
      // anything typed while waiting.
      edit->setEnabled(!saving_);
    }
    switch_->setEnabled(!saving_);
    save_->setEnabled(!saving_);
    spinner_->setVisible(saving_);
    saveLabel_->setText(saving_ ? trEnBn(bn_, QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…")) : trEnBn(bn_, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ করুন")));
  }
  // Sends the changes and settles the editor on the answer. There is no check for unsaved changes,
  // so pressing save with every input blank still sends the enabled flag.
  QCoro::Task<void> runSave() {
    if (saving_) co_return;
    const QPointer<QWidget> host(window());
    CourierCredentials credentials;
    for (const auto &[key, edit] : controllers_) {
      const QString typed = edit->text().trimmed();
      // A blank input, or one with only spaces, is left out of the request instead of being sent
      // as an empty value. If only client_secret is typed for Pathao, the list holds that one pair
      // and the other five keys are absent.
      if (!typed.isEmpty()) credentials.append({key, typed});
    }
    saving_ = true;
    refresh();
    QPointer<ProviderEditor> self(this);
    // The outer optional and the inner result mean different things: no value is answered with the
    // sign-in message, while a result holds either the saved configuration or an error.
    const std::optional<Result<CourierConfig, CourierConfigError>> saved =
        co_await saveCourierConfig(container_, courier_, std::move(credentials), enabled_);
    // The editor may have been deleted during the wait, so this check has to come before any use
    // of a member.
    if (!self) co_return;
    // Cleared ahead of the branches because each of them calls refresh, which unlocks the inputs.
    // On the two failing paths the typed text stays, so the user can try again without entering it
    // anew.
    saving_ = false;
    if (!saved) {
      refresh();
      if (host) settingsSnack(host, trEnBn(bn_, QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    const Result<CourierConfig, CourierConfigError> &result = *saved;
    if (result.isErr()) {
      refresh();
      if (host) settingsSnack(host, courierSaveFailureText(result.error(), bn_));
      co_return;
    }
    base_ = result.value();
    enabled_ = base_.enabled;
    {
      // Without the blocker a changed state would emit toggled and run refresh halfway through,
      // before the inputs are cleared. The inner scope ends the blocking right after the switch is
      // set.
      const QSignalBlocker quiet(switch_);
      switch_->setChecked(enabled_);
    }
    // Emptied so that typed secrets do not linger in the inputs, and so that the new masked values
    // show as placeholders, which are visible only in an empty input.
    for (const auto &[key, edit] : controllers_) edit->clear();
    refresh();
    if (host) settingsSnack(host, trEnBn(bn_, QStringLiteral("Courier settings saved"), QStringLiteral("কুরিয়ার সেটিংস সংরক্ষিত হয়েছে")));
  }

  ProviderContainer &container_;
  QString courier_;
  // The configuration as last loaded or returned by a save; it decides whether a badge appears and
  // supplies the masks.
  CourierConfig base_;
  // The switch's state, which may be ahead of base_.enabled until the next successful save.
  bool enabled_;
  bool bn_;
  bool saving_ = false;
  QHBoxLayout *badgeSlot_ = nullptr;
  QCheckBox *switch_ = nullptr;
  QList<std::pair<QString, QLineEdit *>> controllers_;
  QPushButton *save_ = nullptr;
  QLabel *saveLabel_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

// One real courier's card: its skeleton, its own error panel with Retry, or its editor, which stays while
// the configuration is fetched again after a save.
class ProviderCard final : public QWidget {
 public:
  ProviderCard(ProviderContainer &container, const QString &courier, bool bn, QWidget *parent) : QWidget(parent), container_(container), courier_(courier), bn_(bn) {
    QVBoxLayout *column = nullptr;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // titledCard sets column while this argument is evaluated, so body_ can be assigned only
    // afterwards. It refers to the layout inside the panel, not to the outer one.
    outer->addWidget(titledCard(this, QStringLiteral("courier-settings-") + courier + QStringLiteral("-card"), column));
    body_ = column;
    watch(this, container_, storedCourierConfigProvider()(courier_), [this](const AsyncValue<std::optional<CourierConfig>> &value) {
      if (value.isLoading()) {
        // Once an editor exists, a reload leaves it in place, so neither the skeleton nor a
        // rebuild discards what the user is typing.
        if (!editor_) showContent(new Skeleton(std::nullopt, 180, 12));
        return;
      }
      if (value.hasError()) {
        showError();
        return;
      }
      // A fresh value does not replace a living editor, which has already taken its new state from
      // the result of its own save.
      if (editor_) return;
      const std::optional<CourierConfig> &loaded = value.value();
      // With nothing stored yet, the editor starts from an empty configuration so that the first
      // credentials can be entered. It is created without a parent because showContent gives it
      // one.
      editor_ = new ProviderEditor(container_, courier_, loaded.value_or(CourierConfig::empty()), bn_, nullptr);
      showContent(editor_);
    });
  }

 private:
  // Swaps the card's single piece of content. The explicit show is needed because setParent hides
  // a widget, even one that was visible before.
  void showContent(QWidget *content) {
    clearSettingsLayout(body_);
    content->setParent(body_->parentWidget());
    body_->addWidget(content);
    content->show();
  }
  void showError() {
    EmptyState::Setup failed;
    failed.icon = QStringLiteral("exclamation-octagon");
    failed.title = trEnBn(bn_, QStringLiteral("Could not load"), QStringLiteral("লোড করা যায়নি"));
    const QString name = courierDisplayName(courier_);
    failed.message = bn_ ? name + QStringLiteral(" কনফিগ আনতে ইন্টারনেট প্রয়োজন।") : QStringLiteral("Loading ") + name + QStringLiteral(" config needs an internet connection.");
    failed.actionLabel = trEnBn(bn_, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
    // The panel keeps this action, so it holds a guarded pointer to the card. Invalidating the
    // provider drops only this courier's failed load; the other cards keep their state.
    failed.action = [self = QPointer<ProviderCard>(this)] {
      if (self) self->container_.invalidate(storedCourierConfigProvider()(self->courier_));
    };
    failed.tone = EmptyTone::danger;
    auto *panel = new EmptyState(failed);
    panel->setObjectName(QStringLiteral("courier-settings-") + courier_ + QStringLiteral("-error"));
    if (panel->actionButton()) panel->actionButton()->setObjectName(QStringLiteral("courier-settings-") + courier_ + QStringLiteral("-retry"));
    // Reset by hand so that nothing depends on when the old editor is really destroyed. If the
    // pointer were still set when a retry succeeds, the handler would stop at its editor check and
    // the error panel would stay.
    editor_ = nullptr;
    showContent(panel);
  }

  ProviderContainer &container_;
  QString courier_;
  bool bn_;
  QVBoxLayout *body_ = nullptr;
  // A guarded pointer, since the widget belongs to the card's layout and parent and becomes null
  // here when it is deleted.
  QPointer<ProviderEditor> editor_;
};

// Returns a widget without a parent, so the caller has to take ownership. The test courier's card
// is plain text with no provider behind it; each of the other three starts watching its
// configuration as soon as it is constructed.
QWidget *buildCourierBody(ProviderContainer &container, bool bn) {
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(commerceNote(body, trEnBn(bn, QStringLiteral("Connect a delivery courier to ship orders. Credentials are stored securely and never shown in full again."),
                                              QStringLiteral("অর্ডার পাঠাতে একটি ডেলিভারি কুরিয়ার যুক্ত করুন। ক্রেডেনশিয়াল নিরাপদে সংরক্ষিত হয় এবং আর কখনো সম্পূর্ণ দেখানো হয় না।"))));
  QVBoxLayout *stubColumn = nullptr;
  QWidget *stub = titledCard(body, QStringLiteral("courier-settings-stub-card"), stubColumn);
  auto *header = new QHBoxLayout;
  header->setSpacing(8);
  header->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("Test courier"), QStringLiteral("টেস্ট কুরিয়ার")), kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, stub));
  header->addWidget(badge(trEnBn(bn, QStringLiteral("Always on"), QStringLiteral("সবসময় চালু")), true, stub));
  header->addStretch(1);
  stubColumn->addLayout(header);
  stubColumn->addWidget(commerceNote(stub, trEnBn(bn, QStringLiteral("A built-in test courier that automatically advances a parcel from created to delivered. Use it to try the full delivery flow without a real courier account."),
                                                  QStringLiteral("একটি বিল্ট-ইন টেস্ট কুরিয়ার যা স্বয়ংক্রিয়ভাবে পার্সেলকে তৈরি থেকে ডেলিভারি পর্যন্ত এগিয়ে নেয়। আসল কুরিয়ার অ্যাকাউন্ট ছাড়াই পুরো ডেলিভারি প্রবাহ পরীক্ষা করতে এটি ব্যবহার করুন।"))));
  column->addWidget(stub);
  for (const char *courier : {"pathao", "steadfast", "redx"}) column->addWidget(new ProviderCard(container, QString::fromLatin1(courier), bn, body));
  return body;
}

}  // namespace courier_settings_detail

CourierSettingsScreen::CourierSettingsScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("courier-settings-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *view = new SettingsPageView(
      container, router,
      {QStringLiteral("courier-settings"), QStringLiteral("Courier settings"), QStringLiteral("কুরিয়ার সেটিংস"),
       QStringLiteral("Only an owner or admin can change courier settings."),
       QStringLiteral("শুধু মালিক বা অ্যাডমিন কুরিয়ার সেটিংস পরিবর্তন করতে পারেন।"), QString(), QString(), {}},
      this);
  column->addWidget(view);
  // Nothing is fetched for a user the page turns away: the cards are made on the first allowed sign-in.
  watch(view, container, currentUserProvider, [view](const std::optional<AuthUser> &user) {
    const bool allowed = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
    // The user provider can report again while the page is open. With an editor already in place
    // nothing is rebuilt, so such an update does not throw away typed credentials.
    if (allowed && !view->currentEditor()) {
      view->showBody(QStringLiteral("courier-settings-list"),
                     std::function<QWidget *()>([view] { return courier_settings_detail::buildCourierBody(view->container(), isBengaliContext(view)); }));
    }
  });
}

}  // namespace tavro
