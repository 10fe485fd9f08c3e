/*
 * Builds the buyback form, keeps what is typed in it as a draft, and decides when the purchase can
 * be recorded. Edits sit in fields_, indexed by Field, and choices in the sections or in a few
 * members; an edit leads to rebuild(), which derives the view from them, to scheduleAutosave(), or
 * to both. currentDraft() and currentEntry() take snapshots for the store and for the rules in
 * trade_in, so no second copy has to be kept in step. A stored draft is loaded once the form is
 * open and waits behind the banner until it is resumed or discarded. buildForm() has to fill
 * fields_ before anything connects to it or rebuilds.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_screen_p.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_branch_picker_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_consent_video_slot_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_device_details_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_device_photos_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_kyc_photo_slots_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_kyc_section_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_model_section_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_payout_section_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_resume_banner_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_seller_picker_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_kyc_rules.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/app_lifecycle.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/catalog_searches.h"
#include "tavrolinde_mobile/src/state/provider_error_kind.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/serialized_intake.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/util/gadget_region.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/gadget_region_dropdown.h"
#include "tavrolinde_mobile/src/widgets/gadget_suggest_field.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace tavro {

using trade_in::FederatedCatalogDevice;
using trade_in::FormFactor;

// The order matters: the widgets are built, then the fields connected, then the providers watched,
// and the first rebuild() comes after that. The handoff id is a fresh UUID for each form opened,
// so captures for one form are not keyed to another.
TradeInIntakeScreen::TradeInIntakeScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), texts_(isBengaliContext(parent ? parent : this)),
      timers_(*container.read(timerFactoryProvider)),
      autosave_(std::chrono::milliseconds(kAutosaveDelayMs), *container.read(timerFactoryProvider)),
      handoffDraftId_(QStringLiteral("hd_") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
  setObjectName(QStringLiteral("tradein-intake-screen"));
  // The callbacks below can be run by timers, providers or coroutines that outlast the form. The
  // QPointer turns null when the form is destroyed, which is why they test it before touching a
  // member.
  const QPointer<TradeInIntakeScreen> self(this);

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("tradein-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  // Texts are registered as functions of the language rather than set once, so that retell() can
  // write them again without remaking the widget.
  texts_.told([back](bool bn) { back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("ফিরে যান"))); });
  back->setAutoRaise(true);
  connect(back, &QToolButton::clicked, this, [self] {
    if (self) popOrGoLater(self->router_, self->container_.read(landingRouteProvider));
  });
  auto *discard = new QToolButton(this);
  discard->setObjectName(QStringLiteral("tradein-discard-draft-action"));
  discard->setIcon(themedIcon(QStringLiteral("trash3"), ColorToken::fg, discard));
  texts_.told([discard](bool bn) { discard->setToolTip(trEnBn(bn, QStringLiteral("Discard draft"), QStringLiteral("খসড়া মুছুন"))); });
  discard->setAutoRaise(true);
  discardAction_ = discard;
  connect(discard, &QToolButton::clicked, this, [self] {
    if (self) fireAndForget(self->confirmDiscardDraft(), QStringLiteral("trade-in.discard-draft"));
  });
  auto *history = new QToolButton(this);
  history->setObjectName(QStringLiteral("tradein-history-action"));
  history->setIcon(themedIcon(QStringLiteral("clock-history"), ColorToken::fg, history));
  texts_.told([history](bool bn) { history->setToolTip(trEnBn(bn, QStringLiteral("Buyback history"), QStringLiteral("বাইব্যাক ইতিহাস"))); });
  history->setAutoRaise(true);
  connect(history, &QToolButton::clicked, this, [self] {
    if (self) pushLater(self->router_, QStringLiteral("/home/trade-in/intakes"));
  });
  auto *header = new BusinessPageHeader(QString(), QString(), {new HelpAction(QStringLiteral("trade-in"), this), discard, history}, back, this);
  texts_.told([header](bool bn) { header->titleLabel()->setText(trEnBn(bn, QStringLiteral("Trade-in / buyback"), QStringLiteral("ট্রেড-ইন / বাইব্যাক"))); });
  outer->addWidget(header);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("tradein-scroll"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *body = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll_);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(16, 16, 16, 64);
  column->setSpacing(12);
  // Fills fields_, which the connections further down index; they would connect to unset pointers
  // if this came later.
  buildForm(column, body);
  column->addStretch(1);
  scroll_->setWidget(body);
  outer->addWidget(scroll_, 1);

  auto *bar = new TonePanel(ColorToken::surface, ColorToken::borderSubtle, 0, this);
  auto *barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(16, 8, 16, 8);
  saveButton_ = new QPushButton(bar);
  saveButton_->setObjectName(QStringLiteral("tradein-save-button"));
  saveButton_->setProperty("variant", QStringLiteral("filled"));
  setEntryButtonHeight(saveButton_, 48);
  connect(saveButton_, &QPushButton::clicked, this, [self] {
    // The rules are asked again at the press and the button's enabled state is not relied on: the
    // answer depends on today's date as well, which can change without a rebuild. saving_ and
    // submitting_ stop a second press from recording the same buyback twice.
    if (!self || !self->canSubmit() || self->saving_ || self->submitting_) return;
    if (self->recordHandler_) {
      // A handler that was set replaces the form's own submit() completely.
      self->recordHandler_(*self);
    } else {
      fireAndForget(self->submit(), QStringLiteral("trade_in.submit"));
    }
  });
  // Why the button cannot be pressed yet, beside it.
  saveReason_ = new QLabel(bar);
  saveReason_->setObjectName(QStringLiteral("tradein-save-reason"));
  saveReason_->setWordWrap(true);
  bindTextColor(saveReason_, ColorToken::fgMuted);
  barRow->addWidget(saveReason_, 1);
  barRow->addWidget(saveButton_);
  outer->addWidget(bar);

  // Every draft field asks for a save after the quiet period, whoever changed it.
  for (int i = 0; i < kDraftFieldCount; ++i) {
    // The indexes below kDraftFieldCount are the texts a draft carries. The PIN and the two
    // identity numbers lie outside that range, so typing in them does not ask for a save through
    // this loop.
    connect(fields_[i], &QLineEdit::textChanged, this, [self] {
      if (self) self->scheduleAutosave();
    });
  }
  // These fields, with those connected just below, redraw the form as they are typed in. A field
  // outside these lists, such as the battery, is connected here to the autosave alone.
  for (Field which : {device, imei2, sellPrice, pin, payoutMobile, payoutTxn, bankAccountNo, bankAccountName, bankName, bankBranch}) {
    connect(fields_[which], &QLineEdit::textChanged, this, [self] {
      if (self) self->rebuild();
    });
  }
  connect(fields_[buybackCost], &QLineEdit::textChanged, this, [self] {
    if (self) self->rebuild();
  });
  connect(fields_[modelName], &QLineEdit::textChanged, this, [self] {
    if (self) self->rebuild();
  });
  // The identity fields the section's checks read (the e-mail's shape, the verify controls, completeness).
  for (Field which : {sellerName, sellerPhone, sellerEmail, idNumber, nomineeName, nomineePhone, nomineeIdNumber}) {
    connect(fields_[which], &QLineEdit::textChanged, this, [self] {
      if (self) self->rebuild();
    });
  }

  // The shop's strict setting can change while the form is open. It decides between quick buyback
  // and full KYC, so the sections shown and the reason beside the button have to be worked out
  // again.
  watch(this, container_, tradeInKycStrictStoreProvider, [self](const bool &) {
    if (self) self->rebuild();
  });
  watch(this, container_, appLifecycleProvider, [self](const AppLifecycleState &state) {
    // An app in the background may be ended without further notice, so the draft is written now
    // and does not wait for the autosave delay.
    if (self && (state == AppLifecycleState::paused || state == AppLifecycleState::inactive)) self->persistDraftNow();
  });
  // The branch list may arrive after the form is built, and the signed-in branch may change under
  // it; both feed the picker's choices, so the picker is remade for either.
  watch(this, container_, branchesListProvider(BranchesQuery{}), [self](const auto &) {
    if (self) self->branchPicker_->rebuild();
  });
  watch(this, container_, branchContextProvider, [self](const auto &) {
    if (self) self->branchPicker_->rebuild();
  });
  // Sets what buildForm() leaves open: the save button has no text and the sections have no
  // visibility for the current mode until this first pass.
  rebuild();
  // A language switched while the form is open: its texts turn to it with every field as typed, every
  // choice and the place scrolled to kept, nothing asked of the server again.
  watchLocale(this, [this] { retell(); });
  // The load waits for the event loop, so it starts after the constructor has returned. With the
  // form as the timer's context, it does not start at all if the form is destroyed first.
  QTimer::singleShot(0, this, [self] {
    if (self) fireAndForget(self->loadDraft(), QStringLiteral("trade-in.load-draft"));
  });
}

void TradeInIntakeScreen::retell() {
  const bool bn = isBengaliContext(this);
  if (bn == texts_.bengali()) return;
  // Taken before the texts change, because longer or shorter words wrap differently and shift the
  // content; it is put back after the last rebuild.
  const int place = scrollPlaceOf(scroll_);
  texts_.retell(bn);
  // The parts made from what the form holds are made again in the new language.
  modelSection_->forgetLinkedCard();
  photosSection_->forgetThumbnails();
  branchPicker_->rebuild();
  rebuild();
  restoreScrollPlace(scroll_, place);
}

// The body runs while the members and child widgets still exist, which persistDraftNow() needs
// because it reads the edits and sections through currentDraft().
TradeInIntakeScreen::~TradeInIntakeScreen() {
  // Leaving the form saves it before the waiting autosave is dropped.
  persistDraftNow();
  autosave_.cancel();
  delete sellerPicker_;  // it hands the seller fields back while they still exist
  sellerPicker_ = nullptr;
}

QLineEdit *TradeInIntakeScreen::makeField(Field which, const QString &key, bool denyWhitespace) {
  // The form is the parent at first; a layout or the hidden holder takes the edit over later.
  QLineEdit *edit = tradeInField(key, this, denyWhitespace);
  fields_[which] = edit;
  return edit;
}

// Adds the sections in reading order and collects the edits from three sources: those made here,
// those of the device details and those of the payout section. The identity section receives
// pointers to ten of them, so the seller and identity edits must exist before it is made.
void TradeInIntakeScreen::buildForm(QVBoxLayout *column, QWidget *parent) {
  const QPointer<TradeInIntakeScreen> self(this);
  const auto words = &IntakeFormTexts::words;

  // 1. The resume banner.
  banner_ = new IntakeResumeBanner(
      texts_,
      [self] {
        if (self) self->discardDraft();
      },
      [self] {
        // The draft is passed by value on purpose: resumeDraft() resets pendingDraft_ before it
        // reads the texts, and a reference to it would then be left pointing at nothing.
        if (self && self->pendingDraft_) self->resumeDraft(*self->pendingDraft_);
      },
      parent);
  column->addWidget(banner_);

  // 2–3. Intake type and device type.
  kycModeRow_ = texts_.pickerRow(
      words("Intake type", "ইনটেক ধরন"), {QStringLiteral("false"), QStringLiteral("true")},
      QStringLiteral("tradein-kycmode"), [](const QString &o) { return o; },
      [](const QString &o, bool bn) {
        return o == QLatin1String("true") ? trEnBn(bn, QStringLiteral("Full KYC"), QStringLiteral("সম্পূর্ণ কেওয়াইসি"))
                                          : trEnBn(bn, QStringLiteral("Quick buyback"), QStringLiteral("দ্রুত বাইব্যাক"));
      },
      [this] { return fullKycMode_ ? QStringLiteral("true") : QStringLiteral("false"); },
      [self](const QString &o) {
        if (!self) return;
        // The row works with text options, so the mode travels as "true" or "false"; the getter
        // above and this line have to agree on those words.
        self->fullKycMode_ = o == QLatin1String("true");
        self->rebuild();
        self->scheduleAutosave();
      },
      parent);
  column->addWidget(kycModeRow_);
  column->addWidget(texts_.pickerRow(
      words("Device type", "ডিভাইস ধরন"), {QStringLiteral("phone"), QStringLiteral("laptop")},
      QStringLiteral("tradein-formfactor"),
      [](const QString &o) { return trade_in::formFactorKey(o == QLatin1String("laptop") ? FormFactor::laptop : FormFactor::phone); },
      [](const QString &o, bool bn) {
        return o == QLatin1String("laptop") ? trEnBn(bn, QStringLiteral("Laptop"), QStringLiteral("ল্যাপটপ"))
                                            : trEnBn(bn, QStringLiteral("Phone"), QStringLiteral("ফোন"));
      },
      [this] { return formFactor_ == FormFactor::laptop ? QStringLiteral("laptop") : QStringLiteral("phone"); },
      [self](const QString &o) {
        if (!self) return;
        self->formFactor_ = o == QLatin1String("laptop") ? FormFactor::laptop : FormFactor::phone;
        self->rebuild();
        self->scheduleAutosave();
      },
      parent));

  // 4. Model.
  IntakeModelSection::Hooks modelHooks;
  modelHooks.onChanged = [self] {
    if (self) self->rebuild();
  };
  // The draft stores the linked device's id and source, which are not in a text field, so linking
  // has to ask for a save itself.
  modelHooks.onLinked = [self] {
    if (self) self->scheduleAutosave();
  };
  modelHooks.onFormFactor = [self](FormFactor inferred) {
    if (self) self->formFactor_ = inferred;
  };
  modelSection_ = new IntakeModelSection(container_, texts_, timers_, makeField(modelName, QStringLiteral("tradein-model-field")),
                                         std::move(modelHooks), parent);
  column->addWidget(modelSection_);

  // 5–9. The device as it is.
  deviceDetails_ = new IntakeDeviceDetails(texts_, [self] {
    if (!self) return;
    self->rebuild();
    self->scheduleAutosave();
  }, parent);
  column->addWidget(deviceDetails_);
  // The section owns these edits, and fields_ keeps plain pointers to them. That lets the draft,
  // the connections and a resume reach them by index like the form's own.
  const IntakeDeviceDetails::Fields &details = deviceDetails_->fields();
  fields_[device] = details.device;
  fields_[imei2] = details.imei2;
  fields_[battery] = details.battery;
  fields_[color] = details.color;
  fields_[storage] = details.storage;
  fields_[cpu] = details.cpu;
  fields_[ram] = details.ram;
  fields_[ssd] = details.ssd;
  fields_[gpu] = details.gpu;
  fields_[screenGrade] = details.screenGrade;

  // 10–12. Prices, the payout and its method.
  payoutSection_ = new IntakePayoutSection(texts_, [self](bool keep) {
    if (!self) return;
    // The view is redrawn in either case; the save follows only when the section reports a change
    // to keep.
    self->rebuild();
    if (keep) self->scheduleAutosave();
  }, parent);
  column->addWidget(payoutSection_);
  const IntakePayoutSection::Fields &money = payoutSection_->fields();
  fields_[sellPrice] = money.sellPrice;
  fields_[buybackCost] = money.buybackCost;
  fields_[payout] = money.payout;
  fields_[payoutMobile] = money.payoutMobile;
  fields_[payoutTxn] = money.payoutTxn;
  fields_[bankAccountNo] = money.bankAccountNo;
  fields_[bankAccountName] = money.bankAccountName;
  fields_[bankName] = money.bankName;
  fields_[bankBranch] = money.bankBranch;

  // 13. Branch.
  branchPicker_ = new IntakeBranchPicker(container_, texts_, [self] {
    if (!self) return;
    self->rebuild();
    self->scheduleAutosave();
  }, parent);
  column->addWidget(branchPicker_);

  // 14. The seller picker (quick buyback); the seller fields themselves belong to the form.
  sellerSlot_ = new QWidget(parent);
  auto *sellerColumn = new QVBoxLayout(sellerSlot_);
  sellerColumn->setContentsMargins(0, 0, 0, 0);
  column->addWidget(sellerSlot_);
  // The seller and identity fields wait in a hidden holder: the seller picker borrows the seller fields and
  // hands them back; the identity section of a full-KYC buyback edits the others.
  identityHolder_ = new QWidget(this);
  identityHolder_->hide();
  QLineEdit *sellerPhoneEdit = makeField(sellerPhone, QStringLiteral("tradein-seller-phone-field"), true);
  sellerPhoneEdit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  makeField(sellerName, QStringLiteral("tradein-seller-name-field"));
  makeField(sellerEmail, QStringLiteral("tradein-seller-email-field"))->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  makeField(sellerAddress, QStringLiteral("tradein-seller-address-field"));
  // makeField() parents an edit to the form itself, where it would show loose in the top corner
  // until a layout places it. Inside the hidden holder it stays out of sight while no section
  // displays it.
  for (Field which : {sellerPhone, sellerName, sellerEmail, sellerAddress}) fields_[which]->setParent(identityHolder_);
  for (const auto &[which, key] : std::initializer_list<std::pair<Field, const char *>>{
           {fatherName, "tradein-kyc-father-field"}, {motherName, "tradein-kyc-mother-field"},
           {nomineeName, "tradein-kyc-nominee-name-field"}, {nomineePhone, "tradein-kyc-nominee-phone-field"},
           {idNumber, "tradein-kyc-id-number-field"}, {nomineeIdNumber, "tradein-kyc-nominee-id-number-field"}}) {
    // Phone and identity numbers are matched as unbroken strings, so these edits refuse white
    // space; the names keep theirs.
    const bool noSpaces = which == nomineePhone || which == idNumber || which == nomineeIdNumber;
    makeField(which, QString::fromLatin1(key), noSpaces)->setParent(identityHolder_);
  }

  // 15–17. Warranty, accessories, cosmetic notes.
  QLineEdit *warrantyEdit = makeField(warranty, QStringLiteral("tradein-warranty-field"));
  // This picks the on-screen keyboard and is no validator, so the text still has to be parsed
  // where it is used.
  warrantyEdit->setInputMethodHints(Qt::ImhDigitsOnly);
  column->addWidget(texts_.captioned(words("Shop warranty (days)", "দোকান ওয়ারেন্টি (দিন)"), warrantyEdit, parent));
  column->addWidget(texts_.text(words("Accessories included", "অন্তর্ভুক্ত আনুষঙ্গিক"), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), parent));
  auto *accessoryChips = new QWidget(parent);
  auto *accessoryFlow = new FlowLayout(8, 8, accessoryChips);
  QList<QPair<QString, FilterChip *>> accessoryMade;
  for (const QString &key : trade_in::kAccessories) {
    auto *chip = new FilterChip(QString(), false, [self, key] {
      if (!self) return;
      // A key is appended only when absent, so the list holds no duplicates, and it keeps the
      // order in which the chips were pressed.
      if (self->accessories_.contains(key)) self->accessories_.removeAll(key);
      else self->accessories_.append(key);
      self->rebuild();
      self->scheduleAutosave();
    }, accessoryChips);
    chip->setObjectName(QStringLiteral("tradein-accessory-") + key);
    texts_.told([chip, key](bool bn) { chip->setText(trade_in::accessoryLabel(key, bn)); });
    accessoryFlow->addWidget(chip);
    accessoryMade.append({key, chip});
  }
  // The chips take their state from accessories_ on each refreshChoices(). A resume or a discard
  // therefore just replaces the list and rebuilds, without touching a chip.
  texts_.addChoiceRefresher([this, accessoryMade] {
    for (const auto &[key, chip] : accessoryMade) chip->setSelectedChip(accessories_.contains(key));
  });
  column->addWidget(accessoryChips);
  column->addWidget(texts_.captioned(words("Cosmetic notes (optional)", "কসমেটিক নোট (ঐচ্ছিক)"), makeField(cosmetic, QStringLiteral("tradein-cosmetic-field")),
                                  parent));

  // 18–19. Device photos; the identity section of a full-KYC buyback.
  photosSection_ = new IntakeDevicePhotos(container_, texts_, [self] {
    // No autosave here: photos are not part of the draft, but they are part of the entry the
    // submit rules read.
    if (self) self->rebuild();
  }, parent);
  column->addWidget(photosSection_);
  fields_[nomineePhone]->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  const IntakeKycFields kycFields{fields_[sellerName],  fields_[sellerPhone],  fields_[sellerEmail], fields_[sellerAddress],
                                  fields_[fatherName],  fields_[motherName],   fields_[nomineeName], fields_[nomineePhone],
                                  fields_[idNumber],    fields_[nomineeIdNumber]};
  kycSection_ = new IntakeKycSection(
      container_, texts_, kycFields, handoffDraftId_,
      [self](HandoffCapture capture) -> QCoro::Task<bool> {
        // A form that is already closed has nowhere to put the capture and answers false.
        if (!self) co_return false;
        co_return co_await self->onHandoffCapture(std::move(capture));
      },
      [self](bool keep) {
        if (!self) return;
        self->rebuild();
        // As with the payout section, keep separates changes that belong in the draft from those
        // that merely alter the view.
        if (keep) self->scheduleAutosave();
      },
      parent);
  column->addWidget(kycSection_);

  // 20. Manager PIN.
  QLabel *pinHeading = tradeInHeading(QString(), parent);
  texts_.told([pinHeading](bool bn) { pinHeading->setText(trEnBn(bn, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন"))); });
  column->addWidget(pinHeading);
  column->addWidget(texts_.text(words("Cash payout is a financial action — a manager PIN is required", "নগদ পরিশোধ একটি আর্থিক কাজ — ম্যানেজার পিন প্রয়োজন"),
                             kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), parent));
  // The PIN is read by currentEntry() and left out of currentDraft(), so it is not written to the
  // store and has to be typed again after a resume.
  QLineEdit *pinEdit = makeField(pin, QStringLiteral("tradein-pin-field"));
  pinEdit->setEchoMode(QLineEdit::Password);
  pinEdit->setInputMethodHints(Qt::ImhDigitsOnly);
  column->addWidget(texts_.captioned(words("PIN", "পিন"), pinEdit, parent));
}

// Drafts are stored per workspace. Without an active one the slug is empty, and the load, save and
// discard paths then leave the store alone.
QString TradeInIntakeScreen::draftSlug() const {
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  return workspace ? workspace->slug : QString();
}

// Reads the widgets and sections afresh on each call, so the result cannot lag behind the screen.
// resumeDraft() is its counterpart: a field added here also needs restoring there, or it is saved
// and then lost on resume.
TradeInIntakeDraft TradeInIntakeScreen::currentDraft() const {
  TradeInIntakeDraft d;
  const auto text = [this](Field which) { return fields_[which]->text(); };
  d.fullKycMode = fullKycMode_;
  d.formFactor = formFactor_ == FormFactor::laptop ? QStringLiteral("laptop") : QStringLiteral("phone");
  d.modelName = text(modelName);
  if (const std::optional<FederatedCatalogDevice> &linked = modelSection_->linkedCatalogDevice()) {
    d.catalogProductId = linked->catalogProductId;
    d.catalogSource = linked->catalogSource;
  }
  d.device = text(device);
  d.imei2 = text(imei2);
  d.conditionGrade = deviceDetails_->conditionGrade();
  d.battery = text(battery);
  d.color = text(color);
  d.storage = text(storage);
  d.ram = text(ram);
  // No region is stored as an empty text, which resumeDraft() turns back into none.
  d.region = deviceDetails_->region().value_or(QString());
  d.cpu = text(cpu);
  d.ssd = text(ssd);
  d.gpu = text(gpu);
  d.screenGrade = text(screenGrade);
  d.sellPrice = text(sellPrice);
  d.buybackCost = text(buybackCost);
  d.payout = text(payout);
  d.payoutTouched = payoutSection_->payoutTouched();
  d.payoutMethod = payoutSection_->method();
  d.payoutMobile = text(payoutMobile);
  d.payoutTxn = text(payoutTxn);
  d.bankAccountNo = text(bankAccountNo);
  d.bankAccountName = text(bankAccountName);
  d.bankName = text(bankName);
  d.bankBranch = text(bankBranch);
  d.branchOverrideId = branchPicker_->overrideId();
  d.warranty = text(warranty);
  d.accessories = accessories_;
  d.cosmetic = text(cosmetic);
  d.sellerName = text(sellerName);
  d.sellerPhone = text(sellerPhone);
  d.fatherName = text(fatherName);
  d.motherName = text(motherName);
  d.sellerAddress = text(sellerAddress);
  d.sellerEmail = text(sellerEmail);
  d.nomineeName = text(nomineeName);
  d.nomineePhone = text(nomineePhone);
  // The identity section adds its own choices last; they come back through its restore().
  kycSection_->writeTo(d);
  return d;
}

// Adds to the draft what is not stored with it: the PIN, the two identity numbers, the models and
// the media. The submit rules need these, so they take an entry and not just a draft.
TradeInIntakeEntry TradeInIntakeScreen::currentEntry() const {
  TradeInIntakeEntry entry;
  entry.draft = currentDraft();
  entry.pin = fields_[pin]->text();
  entry.idNumber = fields_[idNumber]->text();
  entry.nomineeIdNumber = fields_[nomineeIdNumber]->text();
  entry.reusedModel = modelSection_->reusedModel();
  entry.linkedCatalogDevice = modelSection_->linkedCatalogDevice();
  entry.photos = photosSection_->photos();
  entry.kycPhotos = kycSection_->kycPhotos();
  entry.consentVideo = kycSection_->consentVideo();
  return entry;
}

// The strict setting wins but does not overwrite the choice: a form set to quick buyback counts as
// full KYC while strict is on and is quick again once it is lifted.
bool TradeInIntakeScreen::effectiveFullKyc() const { return container_.read(tradeInKycStrictStoreProvider) || fullKycMode_; }

std::optional<QString> TradeInIntakeScreen::imei() const { return trade_in::imeiOf(fields_[device]->text()); }
std::optional<QString> TradeInIntakeScreen::serial() const { return trade_in::serialOf(fields_[device]->text()); }
bool TradeInIntakeScreen::deviceImeiInvalid() const { return trade_in::deviceImeiInvalid(fields_[device]->text()); }
bool TradeInIntakeScreen::imei2Invalid() const { return trade_in::imei2Invalid(fields_[imei2]->text()); }
bool TradeInIntakeScreen::payoutDetailsComplete() const { return trade_in::payoutDetailsComplete(currentDraft()); }
bool TradeInIntakeScreen::kycComplete() const {
  return trade_in::kycComplete(currentEntry(), trade_in::intakeToday(*container_.read(clockProvider)));
}
bool TradeInIntakeScreen::canSubmit() const { return !submitBlocker().has_value(); }
// Takes a whole snapshot and today's date on each call, so nothing has to be invalidated when a
// field changes. The reason comes back in the form's language, ready for the label beside the
// button.
std::optional<QString> TradeInIntakeScreen::submitBlocker() const {
  return trade_in::submitBlocker(currentEntry(), effectiveFullKyc(), trade_in::intakeToday(*container_.read(clockProvider)), texts_.bengali());
}

const std::optional<QString> &TradeInIntakeScreen::region() const { return deviceDetails_->region(); }

// The identity check and the media are the sections'.
const std::optional<QDate> &TradeInIntakeScreen::sellerDob() const { return kycSection_->sellerDob(); }
bool TradeInIntakeScreen::sellerIs18Plus() const { return kycSection_->sellerIs18Plus(); }
bool TradeInIntakeScreen::sellerEmailLooksValid() const { return kycSection_->sellerEmailLooksValid(); }
bool TradeInIntakeScreen::sellerPhoneVerified() const { return kycSection_->sellerPhoneVerified(); }
bool TradeInIntakeScreen::nomineePhoneVerified() const { return kycSection_->nomineePhoneVerified(); }
const QString &TradeInIntakeScreen::idType() const { return kycSection_->idType(); }
const QString &TradeInIntakeScreen::nomineeIdType() const { return kycSection_->nomineeIdType(); }
const QString &TradeInIntakeScreen::nomineeRelation() const { return kycSection_->nomineeRelation(); }
IntakePhoneHandoffPanel *TradeInIntakeScreen::handoffPanel() const { return kycSection_->handoffPanel(); }
const QList<CapturedPhoto> &TradeInIntakeScreen::photos() const { return photosSection_->photos(); }
const KycPhotos &TradeInIntakeScreen::kycPhotos() const { return kycSection_->kycPhotos(); }
const std::optional<CapturedVideo> &TradeInIntakeScreen::consentVideo() const { return kycSection_->consentVideo(); }
const std::optional<QString> &TradeInIntakeScreen::intakeId() const { return kycSection_->intakeId(); }
QString TradeInIntakeScreen::ensureIntakeId() { return kycSection_->ensureIntakeId(); }

QCoro::Task<Result<int, KycMediaQueueFailure>> TradeInIntakeScreen::enqueueKycMedia(QString intakeId, QString unitId) {
  return kycSection_->enqueueMedia(std::move(intakeId), std::move(unitId));
}

// Sends a capture from the phone to the section that owns its kind. The video is awaited and its
// own answer returned; photos are placed at once. A kind that matches no branch is ignored, and
// the answer is still true.
QCoro::Task<bool> TradeInIntakeScreen::onHandoffCapture(HandoffCapture capture) {
  if (capture.kind == QLatin1String("consent_video")) co_return co_await kycSection_->videoSlot()->takeFromPhone(std::move(capture));
  // Named after its kind: "device_photo_1" with the extension "jpg" becomes "device_photo_1.jpg".
  // The video branch has returned by now, so capture has not been moved from here.
  const QString fileName = capture.kind + QLatin1Char('.') + trade_in::captureExtension(capture.contentType);
  if (capture.kind.startsWith(QLatin1String("device_photo_"))) {
    photosSection_->takeFromPhone(CapturedPhoto{capture.bytes, fileName, capture.contentType});
  } else if (trade_in::kKycPhotoKinds.contains(capture.kind)) {
    kycSection_->photoSlots()->takeFromPhone(capture.kind, CapturedPhoto{capture.bytes, fileName, capture.contentType});
  }
  co_return true;
}

// The fallback works per axis: a model that lists colours but no storage sizes offers its own
// colours beside the default sizes. The two functions below do the same for storage and RAM.
QStringList TradeInIntakeScreen::colorSuggestions() const {
  const DeviceAxisOptions &options = modelSection_->axisOptions();
  return options.colors.isEmpty() ? trade_in::kDefaultColors : options.colors;
}
QStringList TradeInIntakeScreen::storageSuggestions() const {
  const DeviceAxisOptions &options = modelSection_->axisOptions();
  return options.storages.isEmpty() ? trade_in::kDefaultStorages : options.storages;
}
QStringList TradeInIntakeScreen::ramSuggestions() const {
  const DeviceAxisOptions &options = modelSection_->axisOptions();
  return options.rams.isEmpty() ? trade_in::kDefaultRams : options.rams;
}

void TradeInIntakeScreen::rebuild() {
  // Refreshing a section may set a text, whose textChanged would call back in here; the flag drops
  // that inner call. It is cleared at the very end, so an early return added in between would
  // block later rebuilds for good.
  if (rebuilding_) return;
  rebuilding_ = true;
  const bool bn = texts_.bengali();
  // Kept apart from the combined mode because the row for choosing the mode depends on the setting
  // alone.
  const bool strict = container_.read(tradeInKycStrictStoreProvider);
  const bool full = strict || fullKycMode_;
  texts_.refreshChoices();

  banner_->refresh(showsResumeBanner(), pendingDraftSavedAt_, container_.read(clockProvider)->nowMillis());
  // A stored draft still waiting behind the banner counts as something to discard, even while the
  // form itself is empty.
  discardAction_->setVisible(showsResumeBanner() || !currentDraft().isEmpty());
  // Under the strict setting the choice would have no effect, so the row is hidden.
  kycModeRow_->setVisible(!strict);

  deviceDetails_->refresh(formFactor_, colorSuggestions(), storageSuggestions(), ramSuggestions());
  modelSection_->refresh();
  payoutSection_->refresh();

  // The picker exists only in a quick buyback. It is made on the first pass that needs it and
  // dropped when the mode turns to full KYC; later passes in the same mode leave it alone, so a
  // search under way is not disturbed.
  if (!full && !sellerPicker_) {
    sellerPicker_ = new IntakeSellerPicker(fields_[sellerName], fields_[sellerPhone], fields_[sellerEmail], fields_[sellerAddress],
                                           tradeInSellerSearch(container_), timers_,
                                           [self = QPointer<TradeInIntakeScreen>(this)] {
                                             if (self) self->scheduleAutosave();
                                           },
                                           sellerSlot_);
    sellerSlot_->layout()->addWidget(sellerPicker_);
  } else if (full && sellerPicker_) {
    // Deleted immediately and not through deleteLater(): the seller edits must be handed back
    // before kycSection_->refresh() below works with those same edits.
    delete sellerPicker_;
    sellerPicker_ = nullptr;
  }
  sellerSlot_->setVisible(!full);
  kycSection_->refresh(full);
  photosSection_->refresh();

  saveButton_->setText(saving_ ? trEnBn(bn, QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…"))
                               : trEnBn(bn, QStringLiteral("Record buyback"), QStringLiteral("বাইব্যাক রেকর্ড করুন")));
  // Asked once for both the button and the label, so the two cannot disagree.
  const std::optional<QString> blocker = submitBlocker();
  // A save in progress disables the button too, but shows no reason beside it, since the button's
  // own text says so.
  saveButton_->setEnabled(!blocker && !saving_);
  saveReason_->setText(blocker.value_or(QString()));
  saveReason_->setVisible(blocker.has_value());
  rebuilding_ = false;
}

std::optional<QString> TradeInIntakeScreen::branchSelection() const { return branchPicker_->selection(); }

void TradeInIntakeScreen::scheduleAutosave() {
  // Once the buyback is recorded, a late save would bring the finished form back as a draft.
  if (submitted_) return;
  const QPointer<TradeInIntakeScreen> self(this);
  autosave_.call([self] {
    if (self) self->persistDraftNow();
  });
}

// Writes the draft at once, for the timer as well as for leaving, hiding or backgrounding the
// form. It does not wait for the store, because the destructor and hideEvent() cannot.
void TradeInIntakeScreen::persistDraftNow() {
  if (submitted_) return;
  const QString slug = draftSlug();
  if (slug.isEmpty()) return;
  TradeInIntakeDraft draft = currentDraft();
  // A form opens empty while an earlier draft may still be waiting behind the banner. Saving the
  // empty state when the form is left would overwrite that draft before anyone had answered.
  if (draft.isEmpty()) return;
  TradeInIntakeDraftStore store(container_.read(secureStoreProvider), container_.read(clockProvider));
  fireAndForget(store.save(slug, std::move(draft)), QStringLiteral("trade-in.save-draft"));
}

QCoro::Task<void> TradeInIntakeScreen::loadDraft() {
  const QPointer<TradeInIntakeScreen> self(this);
  const QString slug = draftSlug();
  if (slug.isEmpty()) co_return;
  TradeInIntakeDraftStore store(container_.read(secureStoreProvider), container_.read(clockProvider));
  // The form can be closed during this wait, so self is tested before the result is used.
  std::optional<TradeInIntakeDraftEntry> entry = co_await store.load(slug);
  if (!self || !entry) co_return;
  // The draft is held and not written into the fields, so nothing typed during the load is
  // replaced until the resume is chosen.
  self->pendingDraft_ = std::move(entry->data);
  self->pendingDraftSavedAt_ = entry->savedAt;
  self->showResumeBanner_ = true;
  self->rebuild();
}

// Restores the choices and sections first, then the texts, and rebuilds once at the end, so the
// view is derived from the complete draft and not from a half-filled form.
void TradeInIntakeScreen::resumeDraft(TradeInIntakeDraft draft) {
  fullKycMode_ = draft.fullKycMode;
  formFactor_ = draft.formFactor == QLatin1String("laptop") ? FormFactor::laptop : FormFactor::phone;
  // A stored region that is not recognised is restored as none.
  deviceDetails_->restore(draft.conditionGrade, canonicalGadgetRegionOrNull(draft.region));
  payoutSection_->restore(draft.payoutMethod, draft.payoutTouched);
  branchPicker_->setOverrideId(draft.branchOverrideId);
  kycSection_->restore(draft);
  accessories_ = draft.accessories;
  showResumeBanner_ = false;
  pendingDraft_.reset();
  // The positions must follow the Field enum: index 0 goes to the model name, 1 to the device and
  // 29 to the nominee's phone. A field added to one of the two out of step would put the texts
  // after it into the wrong edits.
  const QString texts[kDraftFieldCount] = {
      draft.modelName,     draft.device,        draft.imei2,          draft.battery,         draft.color,      draft.storage,
      draft.cpu,           draft.ram,           draft.ssd,            draft.gpu,             draft.screenGrade, draft.sellPrice,
      draft.buybackCost,   draft.payout,        draft.payoutMobile,   draft.payoutTxn,       draft.bankAccountNo, draft.bankAccountName,
      draft.bankName,      draft.bankBranch,    draft.warranty,       draft.cosmetic,        draft.sellerName, draft.sellerPhone,
      draft.fatherName,    draft.motherName,    draft.sellerAddress,  draft.sellerEmail,     draft.nomineeName, draft.nomineePhone};
  rebuilding_ = true;  // one rebuild for the whole resume
  // The flag holds back rebuild() but not scheduleAutosave(), so texts that change here also lead
  // to a fresh save after the delay.
  for (int i = 0; i < kDraftFieldCount; ++i) fields_[i]->setText(texts[i]);
  rebuilding_ = false;
  branchPicker_->rebuild();
  rebuild();
  // Comes after rebuild(), which makes or removes the picker according to the resumed mode; before
  // it, the pointer could belong to the previous mode.
  if (sellerPicker_) sellerPicker_->restart();
}

// Clears the stored copy and puts the form back to its starting choices. Both the banner and the
// confirmed toolbar action end here; without a workspace there is no stored copy to clear, and
// only the form is reset.
void TradeInIntakeScreen::discardDraft() {
  const QString slug = draftSlug();
  if (!slug.isEmpty()) {
    TradeInIntakeDraftStore store(container_.read(secureStoreProvider), container_.read(clockProvider));
    fireAndForget(store.clear(slug), QStringLiteral("trade-in.clear-draft"));
  }
  autosave_.cancel();
  fullKycMode_ = false;
  formFactor_ = FormFactor::phone;
  deviceDetails_->restore(QStringLiteral("grade_a"), std::nullopt);
  payoutSection_->restore(QStringLiteral("cash"), false);
  kycSection_->clear();
  accessories_.clear();
  branchPicker_->setOverrideId(std::nullopt);
  modelSection_->clear();
  showResumeBanner_ = false;
  pendingDraft_.reset();
  // Held during the clearing for the same reason as in resumeDraft(): one rebuild at the end in
  // place of one per changed field.
  rebuilding_ = true;
  // Runs over the whole array, so the PIN and the identity numbers go too. Clearing fires
  // textChanged and schedules a save again; it writes nothing as long as the choices reset above
  // count as empty in the draft's isEmpty(), so new defaults have to fit that test.
  for (QLineEdit *edit : fields_) edit->clear();
  rebuilding_ = false;
  branchPicker_->rebuild();
  rebuild();
  if (sellerPicker_) sellerPicker_->restart();
}

QCoro::Task<void> TradeInIntakeScreen::confirmDiscardDraft() {
  const QPointer<TradeInIntakeScreen> self(this);
  const bool confirmed = co_await confirmTradeInDraftDiscard(this);
  // The form can be closed while the question is open, so its survival is tested along with the
  // answer.
  if (self && confirmed) self->discardDraft();
}

void TradeInIntakeScreen::toast(const QString &text) {
  showAppSnackBarVia(AppSnackBarMessenger::of(window()), ViraroziColors::of(this), text);
}

void TradeInIntakeScreen::hideEvent(QHideEvent *event) {
  // Hiding covers a page left or covered by another without being destroyed. The draft is written
  // directly, which makes the waiting autosave redundant, so it is cancelled afterwards.
  persistDraftNow();
  autosave_.cancel();
  QWidget::hideEvent(event);
}

}  // namespace tavro
