/*
 * Builds the settings cards for the licence grade, the tenant switches and the compliance gates. A
 * shared base watches the providers and, on each change, rebuilds the whole card from what they
 * hold, taking title and content from the derived class. A click starts a coroutine that asks for
 * a manager PIN, marks the card as saving, sends the change through a controller, then rebuilds
 * and shows a notice. Controls show stored values, not the click. The user may leave the page
 * during a wait, so the coroutines check that the card still exists before touching it again.
 */
#include "tavrolinde_mobile/src/screens/settings/compliance_business_cards_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/settings_rows.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace compliance_cards_detail {

// Shared by the grade and the tenant switches; the compliance mode card has its own offline
// wording.
QString offlineText(bool bn) {
  return trEnBn(bn, QStringLiteral("You're offline — changing this setting needs a connection. The change was NOT queued."),
                QStringLiteral("আপনি অফলাইন — এই সেটিং পরিবর্তন করতে ইন্টারনেট প্রয়োজন। পরিবর্তনটি সারিতে রাখা হয়নি।"));
}

// A row: the label, a small spinner while saving, and the switch showing `value`.
QWidget *switchRow(const QString &label, const QString &key, const QString &spinnerKey, bool value, bool busy, bool enabled,
                   std::function<void(bool)> onWanted, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(12);
  line->addWidget(settingsLabel(label, kitTextTheme().bodyMedium, 600, ColorToken::fg, row, true), 1);
  if (busy) {
    auto *spinner = new ButtonSpinner(18, ColorToken::accent, row);
    spinner->setObjectName(spinnerKey);
    line->addWidget(spinner, 0, Qt::AlignVCenter);
  }
  auto *control = new QCheckBox(row);
  control->setObjectName(key);
  control->setAccessibleName(label);
  control->setChecked(value);
  control->setEnabled(enabled);
  // clicked is emitted for a user's click but not for setChecked(), so putting the box back in
  // here does not call this handler again. A box built with false and then clicked returns to
  // unchecked and passes true to onWanted.
  QObject::connect(control, &QCheckBox::clicked, row, [control, value, onWanted = std::move(onWanted)](bool wanted) {
    // The switch follows what is stored, never the click: it moves once the saved value is read back.
    control->setChecked(value);
    onWanted(wanted);
  });
  line->addWidget(control, 0, Qt::AlignVCenter);
  return row;
}

QLabel *muted(const QString &text, QWidget *parent) {
  return settingsLabel(text, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, parent, true);
}

}  // namespace compliance_cards_detail

using namespace compliance_cards_detail;

// Builds no content yet: rebuild() calls title() and body() of the derived class, which cannot be
// reached while this constructor runs. Each derived constructor therefore calls start() as its
// last step.
ComplianceCardBase::ComplianceCardBase(ProviderContainer &container, QString prefix, bool pharmacyOnly, bool fromTenantSettings,
                                       QWidget *parent)
    : QWidget(parent), container_(container), prefix_(std::move(prefix)), pharmacyOnly_(pharmacyOnly),
      fromTenantSettings_(fromTenantSettings), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("settings-") + prefix_ + QStringLiteral("-section"));
  column_->setContentsMargins(0, 0, 0, 0);
}

// The user and the kind of business are watched as well as the settings, so the card can appear or
// empty itself while the page is open.
void ComplianceCardBase::start() {
  const auto again = [this] { rebuild(); };
  onSettingsChange(this, container_, currentUserProvider, again);
  onSettingsChange(this, container_, isNonViraroziProvider, again);
  // Watched before the first read, so that the settings load once and stay while the card shows.
  if (fromTenantSettings_) onSettingsChange(this, container_, tenantSettingsProvider, again);
  rebuild();
}

void ComplianceCardBase::rebuild() {
  // Called while the old controls still stand, since the next line takes them out of the layout.
  keepSettingsFocus(this);
  clearSettingsLayout(column_);
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // Owners and admins get the card; another role, or nobody signed in, leaves it empty. A
  // pharmacy-only card also stays empty while isNonViraroziProvider is true.
  const bool allowed = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin")) &&
                       (!pharmacyOnly_ || !container_.read(isNonViraroziProvider));
  if (!allowed) {
    setSettingsCardEmpty(this, true);
    return;
  }
  const bool bn = isBengaliContext(this);
  QWidget *content = nullptr;
  if (!fromTenantSettings_) {
    // A card that does not use the tenant settings gets a null pointer, so its body() must read
    // its values elsewhere, as ComplianceModeSection does with the flags.
    content = body(nullptr, bn);
  } else {
    const AsyncValue<std::optional<TenantSettings>> settings = container_.read(tenantSettingsProvider);
    // shown_ is optional twice over: the outer level says whether an answer has arrived, the inner
    // one whether that answer held settings. Only a finished read is kept, and both levels are
    // tested before the reload branch below dereferences them.
    if (settings.hasValue() && !settings.isLoading()) shown_ = settings.value();
    if (settings.isLoading() && shown_ && *shown_) {
      // Reloading after a save: the card keeps what it showed until the new answer, without collapsing.
      content = body(&**shown_, bn);
    } else if (settings.isLoading()) {
      content = muted(trEnBn(bn, QStringLiteral("Loading…"), QStringLiteral("লোড হচ্ছে…")), this);
    } else if (settings.hasError()) {
      // Forgets the last settings, so that the load after Retry shows the loading text and not
      // values from before the error.
      shown_.reset();
      content = new QWidget(this);
      auto *line = new QHBoxLayout(content);
      line->setContentsMargins(0, 0, 0, 0);
      line->addWidget(muted(trEnBn(bn, QStringLiteral("Could not load the setting."), QStringLiteral("সেটিং লোড করা যায়নি।")), content), 1);
      auto *retry = new QPushButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")), content);
      retry->setObjectName(prefix_ + QStringLiteral("-retry"));
      retry->setProperty("variant", QStringLiteral("text"));
      // Only marks the settings for a new read; the watcher set in start() rebuilds the card when
      // their state changes.
      connect(retry, &QPushButton::clicked, this, [this] { container_.invalidate(tenantSettingsProvider); });
      line->addWidget(retry);
    } else if (settings.hasValue() && settings.value()) {
      // The pointer is good for this call only. body() may read it while building, but must not
      // keep it or capture it in a click handler.
      content = body(&*settings.value(), bn);
    }
  }
  // Reached when the read finished but the answer holds no settings: there is nothing to show or
  // change, so the card is emptied.
  if (!content) {
    setSettingsCardEmpty(this, true);
    return;
  }
  setSettingsCardEmpty(this, false);
  auto *holder = new QWidget(this);
  auto *inner = new QVBoxLayout(holder);
  inner->setContentsMargins(16, 14, 16, 14);
  content->setParent(holder);
  inner->addWidget(content);
  auto *card = new SettingsSectionCard(title(bn), {holder}, this);
  column_->addWidget(card);
  // Shown now: a notice of this same turn stands beside the rebuilt controls.
  card->show();
}

// Gives nothing when nobody is signed in, when the dialog ends without a PIN, or when the card was
// destroyed while it was open; callers then stop without saving. The message is taken by value so
// that it lives in the coroutine's own frame.
QCoro::Task<std::optional<ManagerAttestation>> ComplianceCardBase::attest(QString signInMessage) {
  QPointer<ComplianceCardBase> self(this);
  ProviderContainer &container = container_;
  // Read once before the dialog opens, so the hash and the id in the attestation belong to the
  // same user even if the sign-in changes while the dialog waits.
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  if (!user || user->id.isEmpty()) {
    settingsSnack(this, signInMessage);
    co_return std::nullopt;
  }
  const bool bn = isBengaliContext(this);
  ManagerPinOptions options;
  options.actionLabel = trEnBn(bn, QStringLiteral("Confirm"), QStringLiteral("নিশ্চিত করুন"));
  // The prefix keeps the dialog's object names distinct for each card: "license-grade" gives
  // "license-grade-pin", "license-grade-reason" and "license-grade-submit".
  options.pinFieldKey = prefix_ + QStringLiteral("-pin");
  options.reasonFieldKey = prefix_ + QStringLiteral("-reason");
  options.submitKey = prefix_ + QStringLiteral("-submit");
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(
      this, &container, trEnBn(bn, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")), options);
  if (!pin || !self) co_return std::nullopt;
  // The attestation carries a hash made from the user id and the PIN, not the PIN itself. An empty
  // reason is passed on as no reason.
  co_return ManagerAttestation{pinAttestationHash(user->id, pin->pin), user->id,
                               pin->reason.isEmpty() ? std::nullopt : std::optional<QString>(pin->reason)};
}

// The licence grade.

namespace compliance_cards_detail {

// A missing `grade` stands for having no licence grade. The suffix is kept apart because that
// choice has no grade text from which to form an object name.
struct GradeChoice {
  std::optional<QString> grade;
  const char *suffix;
  const char *en;
  const char *bn;
};
// The chips appear in this order.
const GradeChoice kGrades[] = {{QStringLiteral("A"), "a", "Grade A", "গ্রেড A"},
                               {QStringLiteral("B"), "b", "Grade B", "গ্রেড B"},
                               {QStringLiteral("C"), "c", "Grade C", "গ্রেড C"},
                               {std::nullopt, "none", "None", "নেই"}};

}  // namespace compliance_cards_detail

LicenseGradeSection::LicenseGradeSection(ProviderContainer &container, QWidget *parent)
    : ComplianceCardBase(container, QStringLiteral("license-grade"), true, true, parent) {
  start();
}

QString LicenseGradeSection::title(bool bn) const { return trEnBn(bn, QStringLiteral("License grade"), QStringLiteral("লাইসেন্স গ্রেড")); }

// Needs a non-null `settings`; the base class guarantees it, because this card is built from the
// tenant settings.
QWidget *LicenseGradeSection::body(const TenantSettings *settings, bool bn) {
  auto *box = new QWidget(this);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  // The chips (and the ring while saving) wrap onto a further row where the page is narrow.
  auto *chips = new FlowLayout(8, 8);
  for (const GradeChoice &choice : kGrades) {
    const std::optional<QString> grade = choice.grade;
    // Two empty optionals compare equal, so a shop without a grade has the "None" chip selected.
    // The chip's own callback is left empty, as the click is handled by the connection below.
    auto *chip = new FilterChip(trEnBn(bn, QString::fromUtf8(choice.en), QString::fromUtf8(choice.bn)),
                                settings->licenseGrade == grade, [] {}, box);
    chip->setObjectName(QStringLiteral("license-grade-") + QString::fromLatin1(choice.suffix));
    chip->setEnabled(!saving_);
    // The grade is captured by value, because the loop's copy is gone by the time of a click.
    connect(chip, &QAbstractButton::clicked, this, [this, grade] { fireAndForget(pick(grade), QStringLiteral("settings.license_grade")); });
    chips->addWidget(chip);
  }
  if (saving_) {
    auto *spinner = new ButtonSpinner(18, ColorToken::accent, box);
    spinner->setObjectName(QStringLiteral("license-grade-busy"));
    chips->addWidget(spinner);
  }
  column->addLayout(chips);
  column->addWidget(muted(trEnBn(bn, QStringLiteral("The ceiling for each product's minimum license grade; also shown on the storefront footer."),
                                 QStringLiteral("পণ্য-স্তরের সর্বনিম্ন লাইসেন্স গ্রেডের সিলিং হিসেবে কাজ করে এবং ওয়েবসাইট ফুটারে দেখানো হয়।")),
                           box));
  return box;
}

// Saves one grade, or clears it when `grade` is empty. The value is a copy in the coroutine's
// frame, so it outlasts the chip that was clicked, which the rebuild below replaces.
QCoro::Task<void> LicenseGradeSection::pick(std::optional<QString> grade) {
  if (saving_) co_return;
  QPointer<LicenseGradeSection> self(this);
  ProviderContainer &container = container_;
  const bool bn = isBengaliContext(this);
  std::optional<ManagerAttestation> attestation = co_await attest(
      trEnBn(bn, QStringLiteral("Sign in required to change this setting"), QStringLiteral("এই কাজের জন্য সাইন-ইন প্রয়োজন")));
  // Nothing has been marked as saving yet, so giving up here leaves the chips as they were and
  // needs no rebuild.
  if (!attestation || !self) co_return;
  // Set before the rebuild, because body() reads it to disable the chips and add the spinner.
  saving_ = true;
  rebuild();
  // The shared pointer keeps the controller alive until the save ends, even if this card goes away
  // first.
  const std::shared_ptr<TenantSettingsController> controller = container.read(tenantSettingsControllerProvider);
  const TenantSettingsResult result = co_await controller->setLicenseGrade(std::move(grade), std::move(*attestation));
  if (!self) co_return;
  // Cleared before the rebuild; in the other order the chips would be built disabled and stay so
  // until the next change.
  self->saving_ = false;
  self->rebuild();
  if (result.isOk()) {
    settingsSnack(self, trEnBn(bn, QStringLiteral("License grade saved"), QStringLiteral("লাইসেন্স গ্রেড সংরক্ষণ হয়েছে")));
    co_return;
  }
  // The log gets only the error's type name, while the user sees the offline text or the error's
  // own message.
  recordSettingsFailure(QStringLiteral("license-grade-save"), result.error().typeName());
  settingsSnack(self, result.error().kind == SettingsWriteErrorKind::offline ? offlineText(bn) : result.error().message);
}

// The switches of the tenant settings.

namespace compliance_cards_detail {

using Text = std::pair<const char *, const char *>;

// All that differs between the tenant switches, so that one card class serves them all. `onText`
// and `offText` describe the stored state under the switch; `savedOn` and `savedOff` are the
// notices after a successful save.
struct SwitchSpec {
  const char *cardKey;  // the card's object name
  // The stem of the names for the switch, spinner, description, PIN fields and failure log:
  // "external-ai" gives "external-ai-switch" and "external-ai-save".
  const char *prefix;
  bool pharmacyOnly;
  Text title;
  Text label;
  Text onText;
  Text offText;
  Text savedOn;
  Text savedOff;
  // Asked before switching on; none: no confirmation.
  std::optional<Text> confirmTitle;
  // This text and the button label are read only when `confirmTitle` is set, so switches without a
  // question leave them empty.
  Text confirmText;
  Text confirmButton;
};

// The texts are plain char literals with Bengali in them, hence the UTF-8 decoding.
QString textIn(bool bn, const Text &text) { return trEnBn(bn, QString::fromUtf8(text.first), QString::fromUtf8(text.second)); }

// The specs are static, built on the first call and kept for the whole run. A reference to one
// therefore stays valid across the waits in toggle(), even after the card is gone.
const SwitchSpec &specOf(TenantSwitch which) {
  static const SwitchSpec loose{
      "settings-selling-rules-section", "allow-loose-sale", true,
      {"Selling rules", "বিক্রয় নিয়ম"},
      {"Allow loose (broken-pack) sale", "খোলা (একক) বিক্রির অনুমতি দিন"},
      {"Both loose and whole-pack sale are allowed.", "খোলা ও পুরো প্যাক — দুই ধরনের বিক্রিই চলবে।"},
      {"Only whole-pack sale is allowed; a loose line is hard-blocked at the counter.", "শুধু পুরো প্যাক বিক্রি হবে; খোলা লাইন কাউন্টারে ব্লক হবে।"},
      {"Loose sale is now allowed", "খোলা (একক) বিক্রি চালু হয়েছে"},
      {"Loose sale is now blocked", "খোলা (একক) বিক্রি বন্ধ হয়েছে"},
      std::nullopt, {"", ""}, {"", ""}};
  static const SwitchSpec pharmacist{
      "settings-pharmacist-on-duty-section", "pharmacist-on-duty", true,
      {"Pharmacist on duty", "ফার্মাসিস্ট অন-ডিউটি"},
      {"A registered pharmacist is on duty", "নিবন্ধিত ফার্মাসিস্ট অন-ডিউটি আছে"},
      {"The website will show a \"pharmacist on duty\" claim. Keep on only if true.",
       "ওয়েবসাইটে \"ফার্মাসিস্ট অন-ডিউটি\" দেখাবে। শুধু সত্যি হলেই চালু রাখুন।"},
      {"Default off. Keep off unless a registered pharmacist is on duty.", "ডিফল্ট বন্ধ। কোনো নিবন্ধিত ফার্মাসিস্ট অন-ডিউটি না থাকলে বন্ধ রাখুন।"},
      {"Pharmacist-on-duty claim is now ON", "ফার্মাসিস্ট অন-ডিউটি দাবি চালু হয়েছে"},
      {"Pharmacist-on-duty claim is now OFF", "ফার্মাসিস্ট অন-ডিউটি দাবি বন্ধ হয়েছে"},
      std::nullopt, {"", ""}, {"", ""}};
  static const SwitchSpec listing{
      "settings-public-directory-section", "public-listing", true,
      {"Public drug directory", "পাবলিক ওষুধ ডিরেক্টরি"},
      {"List my pharmacy in the public drug directory", "পাবলিক ওষুধ ডিরেক্টরিতে আমার ফার্মেসি তালিকাভুক্ত করুন"},
      {"People searching the public medicines site can now see that you stock a medicine, at what price, and how to reach "
       "you. Turning this off removes you from that directory within a few minutes.",
       "পাবলিক মেডিসিন সাইটে খোঁজা মানুষ এখন দেখতে পাবেন আপনার কাছে কোন ওষুধ আছে, কী দামে, এবং কীভাবে যোগাযোগ করবেন। বন্ধ করলে কয়েক মিনিটের "
       "মধ্যে আপনাকে সেই ডিরেক্টরি থেকে সরিয়ে নেওয়া হবে।"},
      {"Off means you are not listed in the public medicines directory — nobody searching for a medicine finds you there. "
       "It does not make your shop private: your own storefront still shows every product you have listed, with its price.",
       "বন্ধ মানে আপনি পাবলিক মেডিসিন ডিরেক্টরিতে তালিকাভুক্ত নন — ওষুধ খুঁজতে থাকা কেউ সেখানে আপনাকে পাবে না। এতে আপনার দোকান ব্যক্তিগত হয়ে "
       "যায় না: আপনার নিজের স্টোরফ্রন্টে তালিকাভুক্ত প্রতিটি পণ্য ও তার দাম আগের মতোই দেখা যাবে।"},
      {"Your pharmacy will start appearing in the public medicines directory.",
       "আপনার ফার্মেসি পাবলিক মেডিসিন ডিরেক্টরিতে দেখা যেতে শুরু করবে।"},
      {"Your pharmacy is being removed from the public medicines directory. This can take a few minutes.",
       "আপনার ফার্মেসি পাবলিক মেডিসিন ডিরেক্টরি থেকে সরানো হচ্ছে। এতে কয়েক মিনিট সময় লাগতে পারে।"},
      Text{"List your pharmacy publicly?", "আপনার ফার্মেসি পাবলিকলি তালিকাভুক্ত করবেন?"},
      {"Your pharmacy's name, area and public phone number — and your selling price for each medicine you stock — will "
       "appear on the public medicines site for anyone to see. You can turn this off at any time.",
       "আপনার ফার্মেসির নাম, এলাকা ও পাবলিক ফোন নম্বর — এবং আপনার কাছে থাকা প্রতিটি ওষুধের বিক্রয়মূল্য — পাবলিক মেডিসিন সাইটে সবার জন্য "
       "দেখা যাবে। আপনি যেকোনো সময় এটি বন্ধ করতে পারবেন।"},
      {"List my pharmacy", "তালিকাভুক্ত করুন"}};
  // The only one of these switches that is not limited to pharmacies, so its card also shows while
  // isNonViraroziProvider is true.
  static const SwitchSpec ai{
      "settings-external-ai-section", "external-ai", false,
      {"AI invoice reading", "AI দিয়ে চালান পড়া"},
      {"Allow an outside AI service to read an invoice", "বাইরের AI সেবাকে চালান পড়তে দিন"},
      {"This also requires the outside service to be set up on the platform. Until it is, invoice reading stays entirely "
       "on our own infrastructure — your setting is saved either way.",
       "এর জন্য প্ল্যাটফর্মে ওই বাইরের সেবাটিও সেট আপ থাকা প্রয়োজন। যতক্ষণ না তা হয়, চালান পড়া পুরোপুরি আমাদের নিজস্ব অবকাঠামোতেই থাকবে — "
       "আপনার সেটিং যেভাবেই হোক সংরক্ষিত আছে।"},
      {"Invoice photos are read on our own infrastructure only. An invoice that cannot be read goes straight to manual "
       "entry. This is the default.",
       "চালানের ছবি কেবল আমাদের নিজস্ব অবকাঠামোতেই পড়া হয়। যে চালান পড়া যায় না, সেটি সরাসরি হাতে-এন্ট্রিতে যায়। এটিই ডিফল্ট।"},
      {"An invoice photo we cannot read ourselves may now be sent to an outside AI service.",
       "আমরা নিজে যে চালানের ছবি পড়তে পারি না, সেটি এখন বাইরের AI সেবায় পাঠানো যেতে পারে।"},
      {"Invoice photos stay on our own infrastructure.", "চালানের ছবি আমাদের নিজস্ব অবকাঠামোতেই থাকবে।"},
      Text{"Let an outside AI service read an invoice?", "বাইরের AI সেবাকে চালান পড়তে দেবেন?"},
      {"Only an invoice photo our own infrastructure could not read will be sent to an outside AI service — one photo at a "
       "time, containing the supplier's name, the products, quantities, batch numbers and the trade prices you pay. No "
       "customer data, no stock, no other records are sent. You can turn this off at any time.",
       "যে চালানের ছবি আমাদের নিজস্ব অবকাঠামোয় পড়া যায়নি, কেবল সেটিই বাইরের একটি AI সেবায় পাঠানো হবে — একবারে একটি ছবি, যাতে থাকে "
       "সাপ্লায়ারের নাম, পণ্য, পরিমাণ, ব্যাচ নম্বর ও আপনার দেওয়া ট্রেড প্রাইস। গ্রাহকের তথ্য, স্টক বা অন্য কোনো রেকর্ড পাঠানো হয় না। আপনি "
       "যেকোনো সময় বন্ধ করতে পারবেন।"},
      {"Enable", "চালু করুন"}};
  // The last enumerator leaves the switch and is answered after it, so every path returns. A new
  // TenantSwitch value needs its own case here, in valueOf() and in send(); without one it would
  // be treated as the external AI switch.
  switch (which) {
    case TenantSwitch::allowLooseSale: return loose;
    case TenantSwitch::pharmacistOnDuty: return pharmacist;
    case TenantSwitch::publicListing: return listing;
    case TenantSwitch::externalAi: break;
  }
  return ai;
}

// Must name the same setting as send() does for each switch, or a card would show one value and
// save another.
bool valueOf(const TenantSettings &settings, TenantSwitch which) {
  switch (which) {
    case TenantSwitch::allowLooseSale: return settings.allowLooseSale;
    case TenantSwitch::pharmacistOnDuty: return settings.pharmacistOnDuty;
    case TenantSwitch::publicListing: return settings.publicListingOptIn;
    case TenantSwitch::externalAi: break;
  }
  return settings.externalAiExtractionEnabled;
}

// Not a coroutine itself: it hands back the controller's task, so the caller must keep the
// controller alive until that task ends. The attestation is moved on and cannot be used for a
// second send.
QCoro::Task<TenantSettingsResult> send(TenantSettingsController &controller, TenantSwitch which, bool value,
                                       ManagerAttestation attestation) {
  switch (which) {
    case TenantSwitch::allowLooseSale: return controller.setAllowLooseSale(value, std::move(attestation));
    case TenantSwitch::pharmacistOnDuty: return controller.setPharmacistOnDuty(value, std::move(attestation));
    case TenantSwitch::publicListing: return controller.setPublicListingOptIn(value, std::move(attestation));
    case TenantSwitch::externalAi: break;
  }
  return controller.setExternalAiExtractionEnabled(value, std::move(attestation));
}

}  // namespace compliance_cards_detail

// The base class names the card after the prefix, and the body replaces that with `cardKey`:
// "settings-public-listing-section" becomes "settings-public-directory-section". which_ is set
// before start(), whose first rebuild already reads it.
TenantSwitchCard::TenantSwitchCard(ProviderContainer &container, TenantSwitch which, QWidget *parent)
    : ComplianceCardBase(container, QString::fromLatin1(specOf(which).prefix), specOf(which).pharmacyOnly, true, parent),
      which_(which) {
  setObjectName(QString::fromLatin1(specOf(which).cardKey));
  start();
}

QString TenantSwitchCard::title(bool bn) const { return textIn(bn, specOf(which_).title); }

QWidget *TenantSwitchCard::body(const TenantSettings *settings, bool bn) {
  const SwitchSpec &spec = specOf(which_);
  const bool value = valueOf(*settings, which_);
  auto *box = new QWidget(this);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  // While a save runs the switch is disabled and still shows the stored value, with the spinner
  // beside it.
  column->addWidget(switchRow(textIn(bn, spec.label), prefix_ + QStringLiteral("-switch"), prefix_ + QStringLiteral("-busy"), value,
                              saving_, !saving_,
                              [this](bool wanted) { fireAndForget(toggle(wanted), QStringLiteral("settings.tenant_switch")); }, box));
  QLabel *description = muted(textIn(bn, value ? spec.onText : spec.offText), box);
  description->setObjectName(prefix_ + QStringLiteral("-description"));
  column->addWidget(description);
  return box;
}

// Runs from the click to the notice: an optional question, the PIN, the save, then the rebuild.
// `wanted` is the state asked for, not yet the stored one.
QCoro::Task<void> TenantSwitchCard::toggle(bool wanted) {
  if (saving_) co_return;
  QPointer<TenantSwitchCard> self(this);
  ProviderContainer &container = container_;
  const TenantSwitch which = which_;
  const SwitchSpec &spec = specOf(which);
  const bool bn = isBengaliContext(this);
  // Only switching on is questioned; switching off goes straight to the PIN.
  if (wanted && spec.confirmTitle) {
    SettingsConfirm ask{textIn(bn, *spec.confirmTitle), textIn(bn, spec.confirmText), trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")),
                        textIn(bn, spec.confirmButton), prefix_ + QStringLiteral("-confirm")};
    const bool yes = co_await askSettingsConfirm(this, ask);
    // The card may have been destroyed during the question, and attest() below is a member call,
    // so this is checked first.
    if (!yes || !self) co_return;
  }
  std::optional<ManagerAttestation> attestation = co_await attest(
      trEnBn(bn, QStringLiteral("Sign in required to change this setting"), QStringLiteral("এই কাজের জন্য সাইন-ইন প্রয়োজন")));
  if (!attestation || !self) co_return;
  saving_ = true;
  rebuild();
  const std::shared_ptr<TenantSettingsController> controller = container.read(tenantSettingsControllerProvider);
  const TenantSettingsResult result = co_await send(*controller, which, wanted, std::move(*attestation));
  // Left meanwhile: the change still lands on the server, and the controller reloads the settings.
  if (!self) co_return;
  // Cleared ahead of both outcomes, since each of them rebuilds the card and needs the switch
  // enabled again.
  self->saving_ = false;
  if (result.isOk()) {
    if (which == TenantSwitch::allowLooseSale) {
      // The counter reads its loose-sale rule from this device's flags: they take the saved value now, not
      // only once the site configuration has been read again (which may fail offline).
      ComplianceFlagsNotifier &flags = container.notifier(complianceFlagsProvider);
      // The update takes all four flags at once, so the three strict modes are read first and
      // passed back unchanged; only the loose-sale value is new.
      const TenantComplianceFlags now = flags.state();
      flags.updateFromSiteConfig(now.ncdStrictMode, now.arcStrictMode, now.rxStrictMode, wanted);
    }
    // Done before the rebuild. If the new read is still under way then, the card is drawn from the
    // settings it last showed, and the watcher redraws it when the answer comes.
    if (which == TenantSwitch::publicListing || which == TenantSwitch::externalAi) container.invalidate(tenantSettingsProvider);
    self->rebuild();
    settingsSnack(self, textIn(bn, wanted ? spec.savedOn : spec.savedOff));
    co_return;
  }
  recordSettingsFailure(QString::fromLatin1(spec.prefix) + QStringLiteral("-save"), result.error().typeName());
  // Brings the switch back enabled after a failed save, showing whatever value the settings hold.
  self->rebuild();
  settingsSnack(self, result.error().kind == SettingsWriteErrorKind::offline ? offlineText(bn) : result.error().message);
}

// The compliance mode.

namespace compliance_cards_detail {

// One gate of the compliance card: the flag it switches, the stem of its object names and its two
// texts.
struct GateSpec {
  ComplianceFlag flag;
  const char *key;
  Text title;
  Text description;
};
// The rows appear in this order. The key goes into the object names, so "rx" gives
// "compliance-mode-rx-switch" and "compliance-mode-rx-busy".
const GateSpec kGates[] = {
    {ComplianceFlag::rx, "rx", {"Prescription strict mode", "প্রেসক্রিপশন কঠোর মোড"},
     {"Selling an Rx-required drug without a paper Rx needs a PIN + reason.", "প্রেসক্রিপশন-প্রয়োজন ওষুধ কাগজের Rx ছাড়া বিক্রি করতে পিন+কারণ লাগবে।"}},
    {ComplianceFlag::arc, "arc", {"Antibiotic strict mode (ARC)", "অ্যান্টিবায়োটিক কঠোর মোড (ARC)"},
     {"Selling an antibiotic without an Rx needs a PIN + reason (ARC Act 2023).", "অ্যান্টিবায়োটিক Rx ছাড়া বিক্রি করতে পিন+কারণ লাগবে (ARC আইন ২০২৩)।"}},
    {ComplianceFlag::ncd, "ncd", {"NCD strict mode", "NCD কঠোর মোড"},
     {"NCD Class A/B drugs require a validated Rx and a Grade-A pharmacist.", "NCD ক্লাস A/B ওষুধের জন্য বৈধ Rx ও গ্রেড-A ফার্মাসিস্ট লাগবে।"}},
};

// Like the tenant switches, the last enumerator is answered after the switch, so a flag added
// without a case would read the NCD value.
bool gateValue(const TenantComplianceFlags &flags, ComplianceFlag flag) {
  switch (flag) {
    case ComplianceFlag::rx: return flags.rxStrictMode;
    case ComplianceFlag::arc: return flags.arcStrictMode;
    case ComplianceFlag::ncd: break;
  }
  return flags.ncdStrictMode;
}

}  // namespace compliance_cards_detail

// This card shows the compliance flags and not the tenant settings, so it tells the base not to
// load those and adds its own watcher. start() comes last, after that watcher is in place.
ComplianceModeSection::ComplianceModeSection(ProviderContainer &container, QWidget *parent)
    : ComplianceCardBase(container, QStringLiteral("compliance-mode"), true, false, parent) {
  onSettingsChange(this, container_, complianceFlagsProvider, [this] { rebuild(); });
  start();
}

QString ComplianceModeSection::title(bool bn) const { return trEnBn(bn, QStringLiteral("Compliance mode"), QStringLiteral("কমপ্লায়েন্স মোড")); }

// The settings pointer is null for this card and is left unnamed; the values come from the flags
// provider.
QWidget *ComplianceModeSection::body(const TenantSettings *, bool bn) {
  const TenantComplianceFlags flags = container_.read(complianceFlagsProvider);
  auto *box = new QWidget(this);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(muted(trEnBn(bn, QStringLiteral("Turning a gate on requires a pharmacist PIN + reason at the counter for the matching sale. Default off."),
                                 QStringLiteral("এই গেটগুলো চালু করলে কাউন্টারে সংশ্লিষ্ট বিক্রয়ের জন্য ফার্মাসিস্ট পিন ও কারণ লাগবে। ডিফল্ট বন্ধ।")),
                           box));
  for (const GateSpec &gate : kGates) {
    const QString key = QStringLiteral("compliance-mode-") + QString::fromLatin1(gate.key);
    const ComplianceFlag flag = gate.flag;
    // savingFlag_ names the gate being saved. Its row alone shows the spinner, but all the
    // switches are disabled: while "arc" is saving, "rx" and "ncd" are locked too.
    column->addWidget(switchRow(textIn(bn, gate.title), key + QStringLiteral("-switch"), key + QStringLiteral("-busy"), gateValue(flags, flag),
                                savingFlag_ == flag, !savingFlag_,
                                [this, flag](bool wanted) { fireAndForget(toggle(flag, wanted), QStringLiteral("settings.compliance_mode")); },
                                box));
    column->addWidget(muted(textIn(bn, gate.description), box));
  }
  auto *note = new TonePanel(ColorToken::infoSubtle, std::nullopt, 10, box);
  auto *noteLine = new QHBoxLayout(note);
  noteLine->setContentsMargins(12, 10, 12, 10);
  noteLine->setSpacing(10);
  auto *icon = new QLabel(note);
  icon->setPixmap(themedIcon(QStringLiteral("info-circle"), ColorToken::info, box).pixmap(18, 18));
  noteLine->addWidget(icon, 0, Qt::AlignTop);
  noteLine->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("Dispense registers (Rx / antibiotic) record on every matching sale regardless of whether these gates are on."),
                                           QStringLiteral("ডিসপেন্স রেজিস্টার (Rx / অ্যান্টিবায়োটিক) এই গেট চালু থাকুক বা না থাকুক, প্রতিটি সংশ্লিষ্ট বিক্রয়ে রেকর্ড হয়।")),
                                    kitTextTheme().bodySmall, std::nullopt, ColorToken::fg, note, true),
                      1);
  column->addWidget(note);
  return box;
}

// Saves one gate at a time and goes straight to the PIN, with no question first in either
// direction.
QCoro::Task<void> ComplianceModeSection::toggle(ComplianceFlag flag, bool wanted) {
  if (savingFlag_) co_return;
  QPointer<ComplianceModeSection> self(this);
  ProviderContainer &container = container_;
  const bool bn = isBengaliContext(this);
  std::optional<ManagerAttestation> attestation = co_await attest(
      trEnBn(bn, QStringLiteral("Sign in required to change compliance mode"), QStringLiteral("এই কাজের জন্য সাইন-ইন প্রয়োজন")));
  if (!attestation || !self) co_return;
  // Set before the rebuild, which uses it to place the spinner and lock the rows.
  savingFlag_ = flag;
  rebuild();
  const std::shared_ptr<ComplianceModeController> controller = container.read(complianceModeControllerProvider);
  const Result<bool, ComplianceModeError> result = co_await controller->setFlag(flag, wanted, std::move(*attestation));
  if (!self) co_return;
  // Emptied before the rebuild so that the rows come back enabled, whether the save worked or not.
  self->savingFlag_.reset();
  self->rebuild();
  // Only success or failure is used here. The new position of the switch comes from the flags
  // provider, whose watcher rebuilds the card when the flags change.
  if (result.isOk()) {
    settingsSnack(self, trEnBn(bn, QStringLiteral("Compliance mode updated"), QStringLiteral("কমপ্লায়েন্স মোড আপডেট হয়েছে")));
    co_return;
  }
  recordSettingsFailure(QStringLiteral("compliance-mode-save"), result.error().typeName());
  settingsSnack(self, result.error().kind == SettingsWriteErrorKind::offline
                          ? trEnBn(bn, QStringLiteral("You're offline — changing compliance mode needs a connection. The change was NOT queued."),
                                   QStringLiteral("আপনি অফলাইন — কমপ্লায়েন্স মোড পরিবর্তন করতে ইন্টারনেট প্রয়োজন। পরিবর্তনটি সারিতে রাখা হয়নি।"))
                          : result.error().message);
}

}  // namespace tavro
