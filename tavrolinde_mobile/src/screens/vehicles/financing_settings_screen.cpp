/*
 * Puts one header over a body that is swapped as the state changes. Two watches, on the motors
 * check and on the tenant settings, both end in showSettings(), which picks the body: a notice for
 * other dealers, a skeleton, a retry page or the editor. The first settled value is copied into
 * switchOn_, saved_ and banks_, and from then on these members, not the provider, fill the editor.
 * Its controls write back to them and call refreshControls(), which works out what is enabled.
 * save() asks for the PIN, sends the values and updates saved_ on success.
 */
#include "tavrolinde_mobile/src/screens/vehicles/financing_settings_screen_p.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_verification_banner_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tappable_row.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace financing_settings_detail {

// The holder is returned without a parent, so it belongs to the caller until replaceBody() adopts
// it. The stretch below the empty state keeps it near the top instead of letting it fill the body.
QWidget *centredEmpty(EmptyState::Setup setup, const QString &key) {
  auto *holder = new QWidget;
  holder->setObjectName(key);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 48, 16, 16);
  column->addWidget(new EmptyState(std::move(setup), holder));
  column->addStretch(1);
  return holder;
}

}  // namespace financing_settings_detail

using namespace financing_settings_detail;

// Builds the header alone; the body comes from showSettings(), reached through the watches below.
// The layout must stay a QVBoxLayout, because replaceBody() casts it to that type to set the
// stretch.
VehicleFinancingSettingsScreen::VehicleFinancingSettingsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("vehicle-financing-settings-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *header = new BusinessPageHeader(trEnBn(bn_, QStringLiteral("Financing settings"), QStringLiteral("ফাইন্যান্সিং সেটিংস")), QString(), {},
                                        settingsBackButton(router, QStringLiteral("vehicle-financing-back"), this), this);
  outer->addWidget(header);
  const QPointer<VehicleFinancingSettingsScreen> self(this);
  // The watched value is ignored because showSettings() reads the motors check itself. A change of
  // vertical thus decides the body again from the settings as they stand.
  watch(this, container_, isMotorsProvider, [self](const bool &) {
    if (self) self->showSettings(self->container_.read(tenantSettingsProvider));
  });
  watch(this, container_, tenantSettingsProvider, [self](const AsyncValue<std::optional<TenantSettings>> &settings) {
    if (self) self->showSettings(settings);
  });
  // A language switched while the page is open: it is made again in the new language with the switch and
  // the bank names as they stand, where it was scrolled, nothing asked of the server again.
  watchLocale(this, [this, header] {
    // A locale notice that leaves the Bengali flag as it was must not rebuild the page, which
    // would cost the user focus and cursor for nothing.
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(bn_, QStringLiteral("Financing settings"), QStringLiteral("ফাইন্যান্সিং সেটিংস")));
    // Read before showSettings(), which swaps this scroll area for a new one at the top.
    const int place = scrollPlaceOf(scrollAreaOf(body_));
    // A null toggle_ tells showSettings() that no usable editor is on screen. Without this reset a
    // hydrated page would return early there and keep its old language.
    toggle_ = nullptr;
    showSettings(container_.read(tenantSettingsProvider));
    restoreScrollPlace(scrollAreaOf(body_), place);
  });
}

// Swaps the widget under the header. The screen becomes the owner of the new body, whether it was
// built with a parent or without.
void VehicleFinancingSettingsScreen::replaceBody(QWidget *body) {
  if (body_) {
    // Deletion waits for the event loop, so the old body is hidden now, or both would share the
    // layout for a moment. The wait also matters when the swap starts from a button inside the old
    // body, such as Retry, whose click handler may still be running.
    body_->hide();
    body_->deleteLater();
  }
  body_ = body;
  body_->setParent(this);
  layout()->addWidget(body_);
  // The body takes the spare height, so the header keeps its own.
  static_cast<QVBoxLayout *>(layout())->setStretchFactor(body_, 1);
  // A child added to a window already on screen needs an explicit show.
  body_->show();
}

// Decides the body in a fixed order: not motors, already hydrated, first settled value, loading,
// failure. Because the hydrated case comes before the last two, a reload that is pending or fails
// cannot replace the editor and lose edits in progress.
void VehicleFinancingSettingsScreen::showSettings(const AsyncValue<std::optional<TenantSettings>> &settings) {
  const bool bn = bn_;
  if (!container_.read(isMotorsProvider)) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("car-front");
    setup.title = trEnBn(bn, QStringLiteral("Motors-vertical feature"), QStringLiteral("মোটরস-ভিত্তিক ফিচার"));
    setup.message = trEnBn(bn, QStringLiteral("Financing settings are only available for motors (Zephorn) dealers."),
                           QStringLiteral("ফাইন্যান্সিং সেটিংস শুধুমাত্র Zephorn ডিলারশিপের জন্য।"));
    replaceBody(centredEmpty(setup, QStringLiteral("vehicle-financing-not-motors")));
    // The editor's widgets are going away, so refreshControls() must stop using them, even when a
    // running save() ends later. switchOn_ and banks_ keep their values for a return to motors.
    toggle_ = nullptr;
    return;
  }
  // Once the values are on screen, a reload (the one after a save among them) leaves them as they are.
  if (hydrated_) {
    // toggle_ is null here after a language switch or after the notice above was showing. The new
    // editor is filled from the members, unsaved edits included.
    if (!toggle_) replaceBody(editor());
    return;
  }
  // A value still being reloaded does not count, so the switch is not filled from one about to be
  // replaced. A settled result that holds no settings fails this test as well and ends on the
  // retry page.
  if (settings.hasValue() && settings.value() && !settings.isLoading()) {
    switchOn_ = settings.value()->financingAvailable;
    saved_ = switchOn_;
    banks_ = settings.value()->financingBanksText.value_or(QString());
    hydrated_ = true;
    replaceBody(editor());
    return;
  }
  if (settings.isLoading()) {
    auto *loading = new QWidget;
    loading->setObjectName(QStringLiteral("vehicle-financing-loading"));
    auto *column = new QVBoxLayout(loading);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new Skeleton(std::nullopt, 96, 12, loading));
    column->addWidget(new Skeleton(std::nullopt, 240, 12, loading));
    column->addStretch(1);
    replaceBody(loading);
    return;
  }
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("wifi-off");
  setup.tone = EmptyTone::danger;
  setup.title = trEnBn(bn, QStringLiteral("Could not load"), QStringLiteral("লোড করা যায়নি"));
  setup.message = trEnBn(bn, QStringLiteral("Loading financing settings needs an internet connection."),
                         QStringLiteral("ফাইন্যান্সিং সেটিংস আনতে ইন্টারনেট প্রয়োজন।"));
  setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
  const QPointer<VehicleFinancingSettingsScreen> self(this);
  // Retry swaps no body itself; the next one comes through the settings watch when the provider
  // reports a new state.
  setup.action = [self] {
    if (self) self->container_.invalidate(tenantSettingsProvider);
  };
  QWidget *failed = centredEmpty(setup, QStringLiteral("vehicle-financing-error"));
  if (auto *retry = failed->findChild<EmptyState *>()->actionButton()) retry->setObjectName(QStringLiteral("vehicle-financing-retry"));
  replaceBody(failed);
}

// Builds a fresh editor from switchOn_, saved_ and banks_ and points the control members at its
// widgets. The result must go to replaceBody() straight away, since the members no longer lead to
// the controls of the page still showing.
QWidget *VehicleFinancingSettingsScreen::editor() {
  const bool bn = bn_;
  const QPointer<VehicleFinancingSettingsScreen> self(this);
  // Made inside the screen, so the icons drawn once at making take the window's theme (made apart, the
  // verification card's shield was drawn in the palette's black).
  auto *holder = new QWidget(this);
  holder->setObjectName(QStringLiteral("vehicle-financing-body"));
  auto *outer = new QVBoxLayout(holder);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // The banner made once is kept across a page made again: it asked the server for the status already.
  if (!banner_) banner_ = new VehicleVerificationBanner(container_, router_, holder);
  // Adding the banner to this layout moves it out of the old holder. This happens before
  // replaceBody() schedules that holder for deletion, so the banner is not deleted with it. If the
  // holder was deleted earlier, after the notice for other dealers took its place, banner_ has
  // turned null and the line above made a new banner.
  outer->addWidget(banner_);
  auto *scroll = new QScrollArea(holder);
  scroll->setObjectName(QStringLiteral("vehicle-financing-list"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *page = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(12);
  column->addWidget(vehicleEntryText(trEnBn(bn, QStringLiteral("Dealer-level EMI badge & bank list"), QStringLiteral("শোরুম-স্তরের EMI ব্যাজ ও ব্যাংকের তালিকা")),
                                     kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("vehicle-financing-subtitle"), page));

  // The verification card.
  auto *link = new TappableRow(page);
  link->setObjectName(QStringLiteral("vehicle-financing-verification-link"));
  auto *linkLine = new QHBoxLayout(link);
  linkLine->setContentsMargins(14, 12, 12, 12);
  linkLine->setSpacing(12);
  auto *shield = new QLabel(link);
  shield->setObjectName(QStringLiteral("vehicle-financing-verification-icon"));
  shield->setPixmap(themedIcon(QStringLiteral("patch-check"), ColorToken::accent, shield).pixmap(22, 22));
  linkLine->addWidget(shield, 0, Qt::AlignTop);
  auto *linkTexts = new QVBoxLayout;
  linkTexts->setSpacing(2);
  linkTexts->addWidget(vehicleEntryText(trEnBn(bn, QStringLiteral("Zephorn verification"), QStringLiteral("Zephorn যাচাইকরণ")),
                                        kitTextTheme().bodyLarge, ColorToken::fg, QString(), link, QFont::DemiBold));
  linkTexts->addWidget(vehicleEntryText(trEnBn(bn, QStringLiteral("Submit or update your trade licence, owner NID & showroom photos."),
                                               QStringLiteral("ট্রেড লাইসেন্স, মালিকের NID ও শোরুমের ছবি জমা দিন বা হালনাগাদ করুন।")),
                                        kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), link));
  linkLine->addLayout(linkTexts, 1);
  auto *chevron = new QLabel(link);
  chevron->setPixmap(themedIcon(QStringLiteral("chevron-right"), ColorToken::fgMuted, chevron).pixmap(16, 16));
  linkLine->addWidget(chevron, 0, Qt::AlignVCenter);
  connect(link, &QAbstractButton::clicked, this, [self] {
    if (self) pushLater(self->router_, QStringLiteral("/home/vehicles/verification"));
  });
  auto *linkCard = new TonePanel(ColorToken::surface, ColorToken::border, 12, page);
  auto *linkCardColumn = new QVBoxLayout(linkCard);
  // The one-pixel margins keep the row from painting over the card's edge.
  linkCardColumn->setContentsMargins(1, 1, 1, 1);
  linkCardColumn->addWidget(link);
  column->addWidget(linkCard);

  // The EMI card.
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, page);
  card->setObjectName(QStringLiteral("vehicle-financing-emi-card"));
  auto *cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(16, 14, 16, 16);
  cardColumn->setSpacing(10);
  // The badge as listed units carry it, drawn here: the bundled fonts have no glyph for its bank symbol.
  auto *titleLine = new QHBoxLayout;
  titleLine->setSpacing(10);
  titleLine->addWidget(vehicleEntryText(trEnBn(bn, QStringLiteral("EMI badge"), QStringLiteral("EMI ব্যাজ")), kitTextTheme().titleMedium,
                                        ColorToken::fg, QString(), card, QFont::DemiBold));
  auto *badge = new TokenPill(card);
  badge->setObjectName(QStringLiteral("vehicle-financing-emi-badge"));
  badge->setLook({QStringLiteral("building"), ColorToken::accentStrong, ColorToken::accentSubtle});
  badge->setText(QStringLiteral("EMI"));
  titleLine->addWidget(badge, 0, Qt::AlignVCenter);
  titleLine->addStretch(1);
  cardColumn->addLayout(titleLine);
  auto *switchLine = new QHBoxLayout;
  switchLine->setSpacing(12);
  auto *switchTexts = new QVBoxLayout;
  switchTexts->setSpacing(2);
  switchTexts->addWidget(vehicleEntryText(trEnBn(bn, QStringLiteral("We arrange financing"), QStringLiteral("আমরা ফাইন্যান্সিং ব্যবস্থা করি")),
                                          kitTextTheme().bodyMedium, ColorToken::fg, QString(), card, QFont::DemiBold));
  switchTexts->addWidget(vehicleEntryText(
      trEnBn(bn,
             QStringLiteral("When on, listed units show this EMI badge on Zephorn and inherit this setting (a per-unit override can still "
                               "say otherwise)."),
             QStringLiteral("চালু থাকলে Zephorn-এ এই EMI ব্যাজ দেখাবে এবং প্রতিটি তালিকাভুক্ত ইউনিট এই সেটিং উত্তরাধিকার পাবে (ইউনিট-স্তরের "
                               "override দিয়ে বদলানো যায়)।")),
      kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), card));
  switchLine->addLayout(switchTexts, 1);
  toggle_ = new QCheckBox(card);
  toggle_->setObjectName(QStringLiteral("vehicle-financing-settings-toggle"));
  toggle_->setAccessibleName(trEnBn(bn, QStringLiteral("We arrange financing"), QStringLiteral("আমরা ফাইন্যান্সিং ব্যবস্থা করি")));
  // Set before the signal is connected. The handler calls refreshControls(), and at this point
  // counter_ and the save button are still null or, on a rebuild, still those of the old page.
  toggle_->setChecked(switchOn_);
  // Flipping the switch sends nothing; it records the choice and lets the bank field and the save
  // button follow it.
  connect(toggle_, &QCheckBox::toggled, this, [self](bool on) {
    if (!self) return;
    self->switchOn_ = on;
    self->refreshControls();
  });
  switchLine->addWidget(toggle_, 0, Qt::AlignVCenter);
  cardColumn->addLayout(switchLine);

  cardColumn->addWidget(vehicleEntryText(trEnBn(bn, QStringLiteral("Bank names (free text)"), QStringLiteral("ব্যাংকের নাম (মুক্ত টেক্সট)")),
                                         kitTextTheme().labelLarge, ColorToken::fg, QString(), card, QFont::DemiBold));
  banksField_ = new QLineEdit(card);
  banksField_->setObjectName(QStringLiteral("vehicle-financing-settings-banks"));
  // The limit counts UTF-16 units, as banks_.size() does for the counter, so a Bengali vowel sign
  // uses up one of the 500 by itself.
  banksField_->setMaxLength(kBanksMaxLength);
  banksField_->setPlaceholderText(QStringLiteral("BRAC Bank, City Bank, ..."));
  // Filled before connecting, for the same reason as the switch.
  banksField_->setText(banks_);
  banksField_->setMinimumHeight(40);
  connect(banksField_, &QLineEdit::textChanged, this, [self](const QString &text) {
    if (!self) return;
    self->banks_ = text;
    self->refreshControls();
  });
  cardColumn->addWidget(banksField_);
  auto *helpLine = new QHBoxLayout;
  QLabel *help = vehicleEntryText(trEnBn(bn, QStringLiteral("Shown on the vehicle PDP. No rates or EMI calculator."),
                                         QStringLiteral("গাড়ির PDP-তে দেখানো হবে। কোনো রেট বা EMI ক্যালকুলেটর নেই।")),
                                  kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), card);
  // Caps the help text at two lines of its own font. With a line spacing of 18 pixels the limit is
  // 18 * 2 + 2 = 38, and a third line would be cut off.
  help->setMaximumHeight(QFontMetrics(help->font()).lineSpacing() * 2 + 2);
  helpLine->addWidget(help, 1);
  counter_ = vehicleEntryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("vehicle-financing-settings-banks-counter"), card);
  counter_->setWordWrap(false);
  helpLine->addWidget(counter_, 0, Qt::AlignTop);
  cardColumn->addLayout(helpLine);

  const SettingsSaveButton save = settingsSaveButton(QStringLiteral("vehicle-financing-settings-save"), card, 48);
  saveButton_ = save.button;
  saveSpinner_ = save.spinner;
  saveLabel_ = save.label;
  connect(saveButton_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->save(), QStringLiteral("vehicles.financing-save"));
  });
  cardColumn->addWidget(saveButton_);
  cardColumn->addWidget(vehicleEntryText(
      trEnBn(bn, QStringLiteral("Saving requires a manager PIN. This setting saves online — it is not queued offline."),
             QStringLiteral("সংরক্ষণে ম্যানেজার পিন লাগবে। এই সেটিং অনলাইনে সংরক্ষিত হয় — অফলাইনে সারিতে রাখা হয় না।")),
      kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("vehicle-financing-pin-note"), card));
  column->addWidget(card);
  column->addStretch(1);
  scroll->setWidget(page);
  outer->addWidget(scroll, 1);
  // Comes last, when the control members all point at this page's widgets. It fills the counter,
  // which was made empty, and sets the first enabled states.
  refreshControls();
  return holder;
}

// Derives the controls from switchOn_, saved_, saving_ and banks_, so it must be called after a
// change to one of them. toggle_ stands for the whole set: while it is null, the other pointers
// may lead to widgets of a removed page and must not be followed.
void VehicleFinancingSettingsScreen::refreshControls() {
  if (!toggle_) return;
  toggle_->setEnabled(!saving_);
  banksField_->setEnabled(switchOn_ && !saving_);
  counter_->setText(QStringLiteral("%1/%2").arg(banks_.size()).arg(kBanksMaxLength));
  // With the offer off both on the server and on screen there is nothing to save. Saved on and now
  // off can be saved, to withdraw the offer. On can be saved even when unchanged, because the bank
  // names may differ.
  saveButton_->setEnabled(!saving_ && (switchOn_ || saved_));
  saveSpinner_->setVisible(saving_);
  saveLabel_->setText(saving_ ? trEnBn(bn_, QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…"))
                              : trEnBn(bn_, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ করুন")));
}

// The screen can be destroyed during either wait, so self is checked after each co_await before a
// member is touched. The guard on saving_ stops a second request while one is running.
QCoro::Task<void> VehicleFinancingSettingsScreen::save() {
  if (saving_) co_return;
  const bool bn = bn_;
  const QPointer<VehicleFinancingSettingsScreen> self(this);
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // The user's id goes into both the PIN hash and the attestation, so without one the save stops
  // before the dialog opens.
  if (!user || user->id.isEmpty()) {
    settingsSnack(this, trEnBn(bn, QStringLiteral("Sign in required to change settings"), QStringLiteral("এই কাজের জন্য সাইন-ইন প্রয়োজন")));
    co_return;
  }
  ManagerPinOptions options;
  options.actionLabel = trEnBn(bn, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ করুন"));
  options.pinFieldKey = QStringLiteral("financing-pin");
  options.reasonFieldKey = QStringLiteral("financing-reason");
  options.submitKey = QStringLiteral("financing-pin-submit");
  const std::optional<ManagerPinResult> pin =
      co_await showManagerPinDialog(this, &container_, trEnBn(bn, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")), options);
  // Without a PIN result nothing has changed yet: saving_ is still false, so the controls need no
  // unlocking.
  if (!pin || !self) co_return;
  // Locks the switch, the bank field and the button, so the values read below stay as they are on
  // screen until the server answers.
  saving_ = true;
  refreshControls();
  // Kept so that saved_ later records the value that was sent.
  const bool wanted = switchOn_;
  // The hash is made from the user's id and the typed PIN, so the id beside it must be of the same
  // user. An empty reason is sent as no reason.
  ManagerAttestation attestation{pinAttestationHash(user->id, pin->pin), user->id,
                                 pin->reason.isEmpty() ? std::nullopt : std::optional<QString>(pin->reason)};
  // The shared pointer in the coroutine's frame keeps the controller alive through the wait, even
  // if the container lets go of it.
  const std::shared_ptr<TenantSettingsController> controller = container_.read(tenantSettingsControllerProvider);
  const TenantSettingsResult result = co_await controller->setFinancing(wanted, banks_, std::move(attestation));
  if (!self) co_return;
  // Cleared before the result is looked at, so success and failure both unlock the controls
  // through refreshControls().
  saving_ = false;
  if (result.isErr()) {
    refreshControls();
    // A failure leaves saved_, the switch and the bank names alone, so Save can be pressed again
    // with the same input. The offline case has its text in both languages; other errors show
    // their own message as it came.
    settingsSnack(this, result.error().kind == SettingsWriteErrorKind::offline
                            ? trEnBn(bn, QStringLiteral("You're offline — changing settings needs a connection. The change was NOT queued."),
                                     QStringLiteral("আপনি অফলাইন — সেটিংস পরিবর্তন করতে ইন্টারনেট প্রয়োজন। পরিবর্তনটি সারিতে রাখা হয়নি।"))
                            : result.error().message);
    co_return;
  }
  // Must precede refreshControls(), which reads it. After the offer is switched off and saved, for
  // example, wanted is false, saved_ becomes false and the button is disabled.
  saved_ = wanted;
  refreshControls();
  settingsSnack(this, trEnBn(bn, QStringLiteral("Financing settings saved"), QStringLiteral("ফাইন্যান্সিং সেটিংস সংরক্ষিত হয়েছে")));
}

}  // namespace tavro
