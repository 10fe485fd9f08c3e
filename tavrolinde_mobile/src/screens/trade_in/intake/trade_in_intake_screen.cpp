#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_screen_p.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/help/help_action.h"
#include "tavrolinde_mobile/src/screens/labels/label_flow_layout.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_model_views_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_seller_picker_p.h"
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

namespace {

QWidget *intakeRow(QWidget *parent, std::initializer_list<QWidget *> cells) {
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  for (QWidget *cell : cells) layout->addWidget(cell, 1);
  return row;
}

QLabel *intakeHeading(const QString &text, QWidget *parent) {
  QLabel *label = entryText(text, kitTextTheme().titleSmall, ColorToken::fg, QString(), parent);
  label->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  return label;
}

// The label below `root` that says `text`: the caption a field widget made from the words it was given.
QLabel *labelSaying(QWidget *root, const QString &text) {
  for (QLabel *label : root->findChildren<QLabel *>()) {
    if (label->text() == text) return label;
  }
  return nullptr;
}

QList<FederatedCatalogDevice> matchesOf(const CatalogResult<QList<GadgetCatalogSearchItem>> &answer, const QString &source) {
  QList<FederatedCatalogDevice> matches;
  if (!answer.isOk()) return matches;
  for (const GadgetCatalogSearchItem &item : answer.value()) {
    const FederatedCatalogDevice match{item.id, item.name, source, item.brandName, item.modelNo, item.imageUrl, item.categoryNameEn,
                                       item.isAccessory};
    matches.append(match);
  }
  return matches;
}

QList<FederatedCatalogDevice> laptopMatchesOf(const CatalogResult<QList<LaptopCatalogSearchItem>> &answer) {
  QList<FederatedCatalogDevice> matches;
  if (!answer.isOk()) return matches;
  for (const LaptopCatalogSearchItem &item : answer.value()) {
    const FederatedCatalogDevice match{item.id,       item.name,     QStringLiteral("laptop"), item.brandName,
                                       item.modelNo,  item.imageUrl, item.categoryNameEn,      item.isAccessory};
    matches.append(match);
  }
  return matches;
}

// Typed or pasted white space never reaches the field; text the form puts there itself (a resumed draft, a
// picked seller's phone) stays as it is.
void denyWhitespaceWhileTyping(QLineEdit *edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
    const QString kept = trade_in::withoutWhitespace(text);
    if (kept == text) return;
    const int cursor = edit->cursorPosition() - int(text.left(edit->cursorPosition()).size() -
                                                    trade_in::withoutWhitespace(text.left(edit->cursorPosition())).size());
    edit->setText(kept);
    edit->setCursorPosition(cursor);
  });
}

}  // namespace

TradeInIntakeScreen::TradeInIntakeScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), timers_(*container.read(timerFactoryProvider)),
      autosave_(std::chrono::milliseconds(kAutosaveDelayMs), *container.read(timerFactoryProvider)),
      handoffDraftId_(QStringLiteral("hd_") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
  setObjectName(QStringLiteral("tradein-intake-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  const QPointer<TradeInIntakeScreen> self(this);

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("tradein-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  told([back](bool bn) { back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("ফিরে যান"))); });
  back->setAutoRaise(true);
  connect(back, &QToolButton::clicked, this, [self] {
    if (self) popOrGoLater(self->router_, self->container_.read(landingRouteProvider));
  });
  auto *discard = new QToolButton(this);
  discard->setObjectName(QStringLiteral("tradein-discard-draft-action"));
  discard->setIcon(themedIcon(QStringLiteral("trash3"), ColorToken::fg, discard));
  told([discard](bool bn) { discard->setToolTip(trEnBn(bn, QStringLiteral("Discard draft"), QStringLiteral("খসড়া মুছুন"))); });
  discard->setAutoRaise(true);
  discardAction_ = discard;
  connect(discard, &QToolButton::clicked, this, [self] {
    if (self) fireAndForget(self->confirmDiscardDraft(), QStringLiteral("trade-in.discard-draft"));
  });
  auto *history = new QToolButton(this);
  history->setObjectName(QStringLiteral("tradein-history-action"));
  history->setIcon(themedIcon(QStringLiteral("clock-history"), ColorToken::fg, history));
  told([history](bool bn) { history->setToolTip(trEnBn(bn, QStringLiteral("Buyback history"), QStringLiteral("বাইব্যাক ইতিহাস"))); });
  history->setAutoRaise(true);
  connect(history, &QToolButton::clicked, this, [self] {
    if (self) pushLater(self->router_, QStringLiteral("/home/trade-in/intakes"));
  });
  auto *header = new BusinessPageHeader(QString(), QString(), {new HelpAction(QStringLiteral("trade-in"), this), discard, history}, back, this);
  told([header](bool bn) { header->titleLabel()->setText(trEnBn(bn, QStringLiteral("Trade-in / buyback"), QStringLiteral("ট্রেড-ইন / বাইব্যাক"))); });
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
    if (!self || !self->canSubmit() || self->saving_ || self->submitting_) return;
    if (self->recordHandler_) {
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
    connect(fields_[i], &QLineEdit::textChanged, this, [self] {
      if (self) self->scheduleAutosave();
    });
  }
  for (Field which : {device, imei2, sellPrice, pin, payoutMobile, payoutTxn, bankAccountNo, bankAccountName, bankName, bankBranch}) {
    connect(fields_[which], &QLineEdit::textChanged, this, [self] {
      if (self) self->rebuild();
    });
  }
  connect(fields_[buybackCost], &QLineEdit::textEdited, this, [self](const QString &text) {
    if (self) self->onBuybackChanged(text);
  });
  connect(fields_[buybackCost], &QLineEdit::textChanged, this, [self] {
    if (self) self->rebuild();
  });
  connect(fields_[payout], &QLineEdit::textEdited, this, [self] {
    if (!self) return;
    self->payoutTouched_ = true;
    self->rebuild();
  });
  connect(fields_[modelName], &QLineEdit::textEdited, this, [self](const QString &text) {
    if (self) self->onModelNameChanged(text);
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

  watch(this, container_, tradeInKycStrictStoreProvider, [self](const bool &) {
    if (self) self->rebuild();
  });
  watch(this, container_, appLifecycleProvider, [self](const AppLifecycleState &state) {
    if (self && (state == AppLifecycleState::paused || state == AppLifecycleState::inactive)) self->persistDraftNow();
  });
  watch(this, container_, branchesListProvider(BranchesQuery{}), [self](const auto &) {
    if (self) self->rebuildBranchPicker();
  });
  watch(this, container_, branchContextProvider, [self](const auto &) {
    if (self) self->rebuildBranchPicker();
  });
  rebuild();
  // A language switched while the form is open: its texts turn to it with every field as typed, every
  // choice and the place scrolled to kept, nothing asked of the server again.
  watchLocale(this, [this] { retell(); });
  QTimer::singleShot(0, this, [self] {
    if (self) fireAndForget(self->loadDraft(), QStringLiteral("trade-in.load-draft"));
  });
}

TradeInIntakeScreen::Words TradeInIntakeScreen::words(const char *en, const char *bn) {
  return [en = QString::fromUtf8(en), bn = QString::fromUtf8(bn)](bool bengali) { return trEnBn(bengali, en, bn); };
}

void TradeInIntakeScreen::told(std::function<void(bool bengali)> put) {
  put(bengali_);
  tellers_.append(std::move(put));
}

QLabel *TradeInIntakeScreen::toldText(Words say, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent) {
  QLabel *label = entryText(QString(), style, tone, key, parent);
  told([label, say = std::move(say)](bool bn) { label->setText(say(bn)); });
  return label;
}

QWidget *TradeInIntakeScreen::toldCaptioned(Words say, QWidget *field, QWidget *parent) {
  QWidget *box = entryCaptioned(QString(), field, parent);
  told([caption = box->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly), field, say = std::move(say)](bool bn) {
    caption->setText(say(bn));
    field->setAccessibleName(caption->text());
  });
  return box;
}

void TradeInIntakeScreen::tellCaptionOf(QWidget *owner, Words say) {
  if (QLabel *caption = labelSaying(owner, say(bengali_))) told([caption, say = std::move(say)](bool bn) { caption->setText(say(bn)); });
}

void TradeInIntakeScreen::retell() {
  if (isBengaliContext(this) == bengali_) return;
  bengali_ = isBengaliContext(this);
  const int place = scrollPlaceOf(scroll_);
  for (const auto &put : std::as_const(tellers_)) put(bengali_);
  // The parts made from what the form holds are made again in the new language.
  if (linkedCard_) {
    linkedCard_->hide();
    linkedCard_->deleteLater();
    linkedCard_ = nullptr;
  }
  photoThumbs_->setProperty("photos", QVariant());
  rebuildBranchPicker();
  rebuild();
  restoreScrollPlace(scroll_, place);
}

TradeInIntakeScreen::~TradeInIntakeScreen() {
  // Leaving the form saves it before the waiting autosave is dropped.
  persistDraftNow();
  autosave_.cancel();
  modelSearchTimer_.reset();
  delete sellerPicker_;  // it hands the seller fields back while they still exist
  sellerPicker_ = nullptr;
}

QLineEdit *TradeInIntakeScreen::makeField(Field which, const QString &key, bool denyWhitespace) {
  auto *edit = new QLineEdit(this);
  edit->setObjectName(key);
  edit->setMinimumHeight(36);
  if (denyWhitespace) denyWhitespaceWhileTyping(edit);
  fields_[which] = edit;
  return edit;
}

QWidget *TradeInIntakeScreen::pickerRow(Words caption, const QStringList &options, const QString &keyPrefix,
                                        std::function<QString(const QString &)> keyOf, std::function<QString(const QString &, bool)> label,
                                        std::function<QString()> current, std::function<void(const QString &)> onPick,
                                        QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *column = new QVBoxLayout(row);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(toldText(std::move(caption), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), row));
  auto *chips = new QWidget(row);
  auto *flow = new LabelFlowLayout(8, 8, chips);
  QList<QPair<QString, FilterChip *>> made;
  for (const QString &option : options) {
    auto *chip = new FilterChip(label(option, bengali_), false, [onPick, option] { onPick(option); }, chips);
    chip->setObjectName(keyPrefix + QLatin1Char('-') + keyOf(option));
    // The choice is the chip's checked state too, as a screen reader and a test read it.
    chip->setCheckable(true);
    flow->addWidget(chip);
    made.append({option, chip});
  }
  column->addWidget(chips);
  tellers_.append([made, label](bool bn) {
    for (const auto &[option, chip] : made) chip->setText(label(option, bn));
  });
  chipRefreshers_.append([made, current] {
    const QString now = current();
    for (const auto &[option, chip] : made) {
      chip->setChecked(option == now);
      chip->setSelectedChip(option == now);
    }
  });
  return row;
}

void TradeInIntakeScreen::buildForm(QVBoxLayout *column, QWidget *parent) {
  const QPointer<TradeInIntakeScreen> self(this);
  // A caption with the session's currency symbol, which is a word of the language too.
  const auto inMoney = [](const char *en, const char *bn) -> Words {
    return [say = words(en, bn)](bool bengali) { return say(bengali) + sessionCurrencySymbol(bengali) + QLatin1Char(')'); };
  };

  // 1. The resume banner.
  auto *banner = new TonePanel(ColorToken::accentSubtle, ColorToken::accent, 10, parent);
  banner->setObjectName(QStringLiteral("tradein-resume-draft-banner"));
  auto *bannerRow = new QHBoxLayout(banner);
  bannerRow->setContentsMargins(12, 10, 12, 10);
  bannerRow->setSpacing(10);
  auto *restore = new QLabel(banner);
  restore->setPixmap(themedIcon(QStringLiteral("arrow-counterclockwise"), ColorToken::accent, restore).pixmap(20, 20));
  bannerRow->addWidget(restore, 0, Qt::AlignTop);
  auto *bannerLines = new QVBoxLayout;
  bannerAge_ = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("tradein-resume-draft-title"), banner);
  bannerAge_->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
  bannerLines->addWidget(bannerAge_);
  bannerLines->addWidget(toldText(words("ID numbers and photos need to be re-entered.", "পরিচয়পত্র নম্বর ও ছবি পুনরায় দিতে হবে।"),
                                  kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), banner));
  bannerRow->addLayout(bannerLines, 1);
  auto *bannerDiscard = new QPushButton(banner);
  told([bannerDiscard](bool bn) { bannerDiscard->setText(trEnBn(bn, QStringLiteral("Discard"), QStringLiteral("বাতিল করুন"))); });
  bannerDiscard->setObjectName(QStringLiteral("tradein-resume-draft-discard"));
  bannerDiscard->setProperty("variant", QStringLiteral("text"));
  bannerDiscard->setMinimumHeight(44);
  auto *bannerResume = new QPushButton(banner);
  told([bannerResume](bool bn) { bannerResume->setText(trEnBn(bn, QStringLiteral("Resume"), QStringLiteral("পুনরুদ্ধার"))); });
  bannerResume->setObjectName(QStringLiteral("tradein-resume-draft-resume"));
  bannerResume->setProperty("variant", QStringLiteral("filled"));
  bannerResume->setMinimumHeight(44);
  bannerRow->addWidget(bannerDiscard);
  bannerRow->addWidget(bannerResume);
  connect(bannerDiscard, &QPushButton::clicked, this, [self] {
    if (self) self->discardDraft();
  });
  connect(bannerResume, &QPushButton::clicked, this, [self] {
    if (self && self->pendingDraft_) self->resumeDraft(*self->pendingDraft_);
  });
  banner_ = banner;
  column->addWidget(banner);

  // 2–3. Intake type and device type.
  kycModeRow_ = pickerRow(
      words("Intake type", "ইনটেক ধরন"), {QStringLiteral("false"), QStringLiteral("true")},
      QStringLiteral("tradein-kycmode"), [](const QString &o) { return o; },
      [](const QString &o, bool bn) {
        return o == QLatin1String("true") ? trEnBn(bn, QStringLiteral("Full KYC"), QStringLiteral("সম্পূর্ণ কেওয়াইসি"))
                                          : trEnBn(bn, QStringLiteral("Quick buyback"), QStringLiteral("দ্রুত বাইব্যাক"));
      },
      [this] { return fullKycMode_ ? QStringLiteral("true") : QStringLiteral("false"); },
      [self](const QString &o) {
        if (!self) return;
        self->fullKycMode_ = o == QLatin1String("true");
        self->rebuild();
        self->scheduleAutosave();
      },
      parent);
  column->addWidget(kycModeRow_);
  column->addWidget(pickerRow(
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
  QLabel *modelHeading = intakeHeading(QString(), parent);
  told([modelHeading](bool bn) { modelHeading->setText(trEnBn(bn, QStringLiteral("Model"), QStringLiteral("মডেল"))); });
  column->addWidget(modelHeading);
  QLineEdit *model = makeField(modelName, QStringLiteral("tradein-model-field"));
  told([model](bool bn) { model->setPlaceholderText(trEnBn(bn, QStringLiteral("Model name"), QStringLiteral("মডেলের নাম"))); });
  auto *modelColumn = new QWidget(parent);
  auto *modelLines = new QVBoxLayout(modelColumn);
  modelLines->setContentsMargins(0, 0, 0, 0);
  modelLines->setSpacing(2);
  modelLines->addWidget(toldCaptioned(words("Model name", "মডেলের নাম"), model, modelColumn));
  modelSupport_ = toldText(words("Auto-fills photo & specs", "ছবি ও স্পেক স্বয়ংক্রিয়"), kitTextTheme().bodySmall, ColorToken::fgMuted,
                           QStringLiteral("tradein-model-support"), modelColumn);
  modelLines->addWidget(modelSupport_);
  auto *pickModel = new QPushButton(parent);
  told([pickModel](bool bn) { pickModel->setText(trEnBn(bn, QStringLiteral("Pick from catalog"), QStringLiteral("ক্যাটালগ বাছুন"))); });
  pickModel->setObjectName(QStringLiteral("tradein-pick-model-button"));
  pickModel->setProperty("variant", QStringLiteral("outlined"));
  connect(pickModel, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickExistingModel(), QStringLiteral("trade-in.pick-model"));
  });
  auto *modelRow = new QWidget(parent);
  auto *modelRowLayout = new QHBoxLayout(modelRow);
  modelRowLayout->setContentsMargins(0, 0, 0, 0);
  modelRowLayout->setSpacing(12);
  modelRowLayout->addWidget(modelColumn, 1);
  modelRowLayout->addWidget(pickModel, 0, Qt::AlignVCenter);
  column->addWidget(modelRow);
  catalogList_ = new CatalogResultsList(
      container_, [self](const FederatedCatalogDevice &device) {
        if (self) self->pickCatalogDevice(device);
      },
      parent);
  column->addWidget(catalogList_);
  linkedHolder_ = new QVBoxLayout;
  linkedHolder_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(linkedHolder_);
  reuseLine_ = entryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("tradein-reuse-line"), parent);
  column->addWidget(reuseLine_);

  // 5–6. Serial / IMEI and IMEI 2.
  const Words imeiError = words("Enter a valid 14–16 digit IMEI (15-digit must pass the checksum)",
                                "বৈধ ১৪–১৬ অঙ্কের আইএমইআই দিন (১৫ অঙ্ক হলে চেকসাম মিলতে হবে)");
  QLineEdit *deviceEdit = makeField(device, QStringLiteral("tradein-device-field"), true);
  column->addWidget(toldCaptioned(words("Serial / IMEI", "সিরিয়াল / আইএমইআই"), deviceEdit, parent));
  column->addWidget(toldText(words("14–16 digits = IMEI", "১৪–১৬ অঙ্ক = আইএমইআই"), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), parent));
  deviceError_ = toldText(imeiError, kitTextTheme().bodySmall, ColorToken::danger, QStringLiteral("tradein-device-error"), parent);
  column->addWidget(deviceError_);
  QLineEdit *imei2Edit = makeField(imei2, QStringLiteral("tradein-imei2-field"), true);
  imei2Edit->setInputMethodHints(Qt::ImhDigitsOnly);
  column->addWidget(toldCaptioned(words("IMEI 2 (dual-SIM, optional)", "আইএমইআই ২ (ডুয়াল-সিম, ঐচ্ছিক)"), imei2Edit, parent));
  imei2Error_ = toldText(imeiError, kitTextTheme().bodySmall, ColorToken::danger, QStringLiteral("tradein-imei2-error"), parent);
  column->addWidget(imei2Error_);

  // 7–8. Grade and battery.
  column->addWidget(pickerRow(
      words("Condition grade", "অবস্থা গ্রেড"), trade_in::kConditionGrades, QStringLiteral("tradein-grade"),
      [](const QString &o) { return o; }, [](const QString &o, bool bn) { return trade_in::conditionLabel(o, bn); },
      [this] { return conditionGrade_; },
      [self](const QString &o) {
        if (!self) return;
        self->conditionGrade_ = o;
        self->rebuild();
        self->scheduleAutosave();
      },
      parent));
  QLineEdit *batteryEdit = makeField(battery, QStringLiteral("tradein-battery-field"));
  batteryEdit->setInputMethodHints(Qt::ImhDigitsOnly);
  column->addWidget(toldCaptioned(words("Battery health %", "ব্যাটারি স্বাস্থ্য %"), batteryEdit, parent));

  // 9. Attributes by form factor.
  const auto suggest = [this, parent](Field which, Words label, const QString &key, const QStringList &options) {
    GadgetSuggestField::Props props;
    props.label = label(bengali_);
    props.key = key;
    props.options = options;
    auto *field = new GadgetSuggestField(props, parent);
    fields_[which] = field->lineEdit();
    tellCaptionOf(field, std::move(label));
    return field;
  };
  colorField_ = suggest(color, words("Color", "রঙ"), QStringLiteral("tradein-color-field"), trade_in::kDefaultColors);
  storageField_ = suggest(storage, words("Storage", "স্টোরেজ"), QStringLiteral("tradein-storage-field"), trade_in::kDefaultStorages);
  ramField_ = suggest(ram, words("RAM", "র্যাম"), QStringLiteral("tradein-ram-phone-field"), trade_in::kDefaultRams);
  regionField_ = new GadgetRegionDropdown(
      std::nullopt,
      [self](const std::optional<QString> &region) {
        if (!self) return;
        self->region_ = region;
        self->rebuild();
        self->scheduleAutosave();
      },
      words("Region", "রিজিয়ন")(bengali_), QStringLiteral("tradein-region-field"), parent);
  tellCaptionOf(regionField_, words("Region", "রিজিয়ন"));
  auto *ramPhoneSlot = new QWidget(parent);
  phoneRamSlot_ = new QVBoxLayout(ramPhoneSlot);
  phoneRamSlot_->setContentsMargins(0, 0, 0, 0);
  phoneRows_ = new QWidget(parent);
  auto *phoneColumn = new QVBoxLayout(phoneRows_);
  phoneColumn->setContentsMargins(0, 0, 0, 0);
  phoneColumn->setSpacing(12);
  phoneColumn->addWidget(intakeRow(phoneRows_, {colorField_, storageField_}));
  phoneColumn->addWidget(intakeRow(phoneRows_, {ramPhoneSlot, regionField_}));
  column->addWidget(phoneRows_);
  QLineEdit *cpuEdit = makeField(cpu, QStringLiteral("tradein-cpu-field"));
  QLineEdit *ssdEdit = makeField(ssd, QStringLiteral("tradein-ssd-field"));
  QLineEdit *gpuEdit = makeField(gpu, QStringLiteral("tradein-gpu-field"));
  QLineEdit *screenEdit = makeField(screenGrade, QStringLiteral("tradein-screen-grade-field"));
  laptopRows_ = new QWidget(parent);
  auto *laptopColumn = new QVBoxLayout(laptopRows_);
  laptopColumn->setContentsMargins(0, 0, 0, 0);
  laptopColumn->setSpacing(12);
  laptopColumn->addWidget(toldCaptioned(words("CPU", "সিপিইউ"), cpuEdit, laptopRows_));
  auto *ramLaptopSlot = new QWidget(laptopRows_);
  laptopRamSlot_ = new QVBoxLayout(ramLaptopSlot);
  laptopRamSlot_->setContentsMargins(0, 0, 0, 0);
  laptopColumn->addWidget(intakeRow(laptopRows_, {ramLaptopSlot, toldCaptioned(words("SSD", "এসএসডি"), ssdEdit, laptopRows_)}));
  laptopColumn->addWidget(intakeRow(laptopRows_, {toldCaptioned(words("GPU", "জিপিইউ"), gpuEdit, laptopRows_),
                                                  toldCaptioned(words("Screen grade", "স্ক্রিন গ্রেড"), screenEdit, laptopRows_)}));
  column->addWidget(laptopRows_);
  placeRamField();

  // 10–11. Prices and payout.
  QLineEdit *sell = makeField(sellPrice, QStringLiteral("tradein-sell-price-field"));
  QLineEdit *cost = makeField(buybackCost, QStringLiteral("tradein-buyback-cost-field"));
  auto *costColumn = new QWidget(parent);
  auto *costLines = new QVBoxLayout(costColumn);
  costLines->setContentsMargins(0, 0, 0, 0);
  costLines->setSpacing(2);
  costLines->addWidget(toldCaptioned(inMoney("Buyback cost (", "বাইব্যাক খরচ ("), cost, costColumn));
  costLines->addWidget(toldText(words("Cost basis (COGS)", "ক্রয়মূল্য (COGS)"), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), costColumn));
  auto *sellColumn = new QWidget(parent);
  auto *sellLines = new QVBoxLayout(sellColumn);
  sellLines->setContentsMargins(0, 0, 0, 0);
  sellLines->addWidget(toldCaptioned(inMoney("Sell price (", "বিক্রয় মূল্য ("), sell, sellColumn));
  sellLines->addStretch(1);
  column->addWidget(intakeRow(parent, {sellColumn, costColumn}));
  QLineEdit *payoutEdit = makeField(payout, QStringLiteral("tradein-payout-field"));
  column->addWidget(toldCaptioned(inMoney("Cash paid out now (", "এখন পরিশোধিত নগদ ("), payoutEdit, parent));
  column->addWidget(toldText(words("Cash to the customer — defaults to buyback value", "গ্রাহককে নগদ — বাইব্যাক মূল্যের সমান ধরা হয়"),
                             kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), parent));

  // 12. Payout method and its details.
  column->addWidget(pickerRow(
      words("Payout method", "পরিশোধ মাধ্যম"), trade_in::kPayoutMethods, QStringLiteral("tradein-payout"),
      [](const QString &o) { return o; }, [](const QString &o, bool bn) { return trade_in::payoutLabel(o, bn); }, [this] { return payoutMethod_; },
      [self](const QString &o) {
        if (!self) return;
        self->payoutMethod_ = o;
        self->rebuild();
        self->scheduleAutosave();
      },
      parent));
  QLineEdit *mobile = makeField(payoutMobile, QStringLiteral("tradein-payout-mobile-field"), true);
  mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  QLineEdit *txn = makeField(payoutTxn, QStringLiteral("tradein-payout-txn-field"), true);
  mobileRows_ = new QWidget(parent);
  auto *mobileColumn = new QVBoxLayout(mobileRows_);
  mobileColumn->setContentsMargins(0, 0, 0, 0);
  mobileColumn->setSpacing(4);
  mobileCaption_ = entryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("tradein-payout-mobile-label"), mobileRows_);
  mobileColumn->addWidget(mobileCaption_);
  mobileColumn->addWidget(mobile);
  mobileColumn->addWidget(toldCaptioned(words("Transaction ID (optional)", "ট্রানজেকশন আইডি (ঐচ্ছিক)"), txn, mobileRows_));
  column->addWidget(mobileRows_);
  bankRows_ = new QWidget(parent);
  auto *bankColumn = new QVBoxLayout(bankRows_);
  bankColumn->setContentsMargins(0, 0, 0, 0);
  bankColumn->setSpacing(8);
  bankColumn->addWidget(toldCaptioned(words("Account number", "অ্যাকাউন্ট নম্বর"),
                                      makeField(bankAccountNo, QStringLiteral("tradein-bank-account-no-field")), bankRows_));
  bankColumn->addWidget(toldCaptioned(words("Account name", "অ্যাকাউন্টের নাম"),
                                      makeField(bankAccountName, QStringLiteral("tradein-bank-account-name-field")), bankRows_));
  bankColumn->addWidget(intakeRow(bankRows_, {toldCaptioned(words("Bank name", "ব্যাংকের নাম"),
                                                            makeField(bankName, QStringLiteral("tradein-bank-name-field")), bankRows_),
                                              toldCaptioned(words("Branch (optional)", "শাখা (ঐচ্ছিক)"),
                                                            makeField(bankBranch, QStringLiteral("tradein-bank-branch-field")), bankRows_)}));
  column->addWidget(bankRows_);

  // 13. Branch.
  branchHolder_ = new QVBoxLayout;
  branchHolder_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(branchHolder_);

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
  for (Field which : {sellerPhone, sellerName, sellerEmail, sellerAddress}) fields_[which]->setParent(identityHolder_);
  for (const auto &[which, key] : std::initializer_list<std::pair<Field, const char *>>{
           {fatherName, "tradein-kyc-father-field"}, {motherName, "tradein-kyc-mother-field"},
           {nomineeName, "tradein-kyc-nominee-name-field"}, {nomineePhone, "tradein-kyc-nominee-phone-field"},
           {idNumber, "tradein-kyc-id-number-field"}, {nomineeIdNumber, "tradein-kyc-nominee-id-number-field"}}) {
    const bool noSpaces = which == nomineePhone || which == idNumber || which == nomineeIdNumber;
    makeField(which, QString::fromLatin1(key), noSpaces)->setParent(identityHolder_);
  }

  // 15–17. Warranty, accessories, cosmetic notes.
  QLineEdit *warrantyEdit = makeField(warranty, QStringLiteral("tradein-warranty-field"));
  warrantyEdit->setInputMethodHints(Qt::ImhDigitsOnly);
  column->addWidget(toldCaptioned(words("Shop warranty (days)", "দোকান ওয়ারেন্টি (দিন)"), warrantyEdit, parent));
  column->addWidget(toldText(words("Accessories included", "অন্তর্ভুক্ত আনুষঙ্গিক"), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), parent));
  auto *accessoryChips = new QWidget(parent);
  auto *accessoryFlow = new LabelFlowLayout(8, 8, accessoryChips);
  QList<QPair<QString, FilterChip *>> accessoryMade;
  for (const QString &key : trade_in::kAccessories) {
    auto *chip = new FilterChip(QString(), false, [self, key] {
      if (!self) return;
      if (self->accessories_.contains(key)) self->accessories_.removeAll(key);
      else self->accessories_.append(key);
      self->rebuild();
      self->scheduleAutosave();
    }, accessoryChips);
    chip->setObjectName(QStringLiteral("tradein-accessory-") + key);
    told([chip, key](bool bn) { chip->setText(trade_in::accessoryLabel(key, bn)); });
    accessoryFlow->addWidget(chip);
    accessoryMade.append({key, chip});
  }
  chipRefreshers_.append([this, accessoryMade] {
    for (const auto &[key, chip] : accessoryMade) chip->setSelectedChip(accessories_.contains(key));
  });
  column->addWidget(accessoryChips);
  column->addWidget(toldCaptioned(words("Cosmetic notes (optional)", "কসমেটিক নোট (ঐচ্ছিক)"), makeField(cosmetic, QStringLiteral("tradein-cosmetic-field")),
                                  parent));

  // 18–19. Device photos; the identity section of a full-KYC buyback.
  column->addWidget(buildPhotosSection(parent));
  fields_[nomineePhone]->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  kycSection_ = buildKycSection(parent);
  column->addWidget(kycSection_);

  // 20. Manager PIN.
  QLabel *pinHeading = intakeHeading(QString(), parent);
  told([pinHeading](bool bn) { pinHeading->setText(trEnBn(bn, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন"))); });
  column->addWidget(pinHeading);
  column->addWidget(toldText(words("Cash payout is a financial action — a manager PIN is required", "নগদ পরিশোধ একটি আর্থিক কাজ — ম্যানেজার পিন প্রয়োজন"),
                             kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), parent));
  QLineEdit *pinEdit = makeField(pin, QStringLiteral("tradein-pin-field"));
  pinEdit->setEchoMode(QLineEdit::Password);
  pinEdit->setInputMethodHints(Qt::ImhDigitsOnly);
  column->addWidget(toldCaptioned(words("PIN", "পিন"), pinEdit, parent));
}

void TradeInIntakeScreen::placeRamField() {
  QVBoxLayout *slot = formFactor_ == FormFactor::laptop ? laptopRamSlot_ : phoneRamSlot_;
  const QString key = formFactor_ == FormFactor::laptop ? QStringLiteral("tradein-ram-field") : QStringLiteral("tradein-ram-phone-field");
  if (ramField_->lineEdit()->objectName() == key && ramField_->parentWidget() == slot->parentWidget()) return;
  ramField_->lineEdit()->setObjectName(key);
  ramField_->setParent(slot->parentWidget());
  slot->addWidget(ramField_);
  ramField_->show();
}

QString TradeInIntakeScreen::draftSlug() const {
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  return workspace ? workspace->slug : QString();
}

TradeInIntakeDraft TradeInIntakeScreen::currentDraft() const {
  TradeInIntakeDraft d;
  const auto text = [this](Field which) { return fields_[which]->text(); };
  d.fullKycMode = fullKycMode_;
  d.formFactor = formFactor_ == FormFactor::laptop ? QStringLiteral("laptop") : QStringLiteral("phone");
  d.modelName = text(modelName);
  if (linkedCatalogDevice_) {
    d.catalogProductId = linkedCatalogDevice_->catalogProductId;
    d.catalogSource = linkedCatalogDevice_->catalogSource;
  }
  d.device = text(device);
  d.imei2 = text(imei2);
  d.conditionGrade = conditionGrade_;
  d.battery = text(battery);
  d.color = text(color);
  d.storage = text(storage);
  d.ram = text(ram);
  d.region = region_.value_or(QString());
  d.cpu = text(cpu);
  d.ssd = text(ssd);
  d.gpu = text(gpu);
  d.screenGrade = text(screenGrade);
  d.sellPrice = text(sellPrice);
  d.buybackCost = text(buybackCost);
  d.payout = text(payout);
  d.payoutTouched = payoutTouched_;
  d.payoutMethod = payoutMethod_;
  d.payoutMobile = text(payoutMobile);
  d.payoutTxn = text(payoutTxn);
  d.bankAccountNo = text(bankAccountNo);
  d.bankAccountName = text(bankAccountName);
  d.bankName = text(bankName);
  d.bankBranch = text(bankBranch);
  d.branchOverrideId = branchOverrideId_;
  d.warranty = text(warranty);
  d.accessories = accessories_;
  d.cosmetic = text(cosmetic);
  d.sellerName = text(sellerName);
  d.sellerPhone = text(sellerPhone);
  d.sellerPhoneVerifiedMsisdn = sellerPhoneVerifiedMsisdn_;
  d.sellerPhoneVerifiedAtEpoch = sellerPhoneVerifiedAt_;
  d.fatherName = text(fatherName);
  d.motherName = text(motherName);
  d.sellerAddress = text(sellerAddress);
  d.sellerEmail = text(sellerEmail);
  d.idType = idType_;
  d.sellerDob = sellerDob_;
  d.nomineeName = text(nomineeName);
  d.nomineePhone = text(nomineePhone);
  d.nomineePhoneVerifiedMsisdn = nomineePhoneVerifiedMsisdn_;
  d.nomineePhoneVerifiedAtEpoch = nomineePhoneVerifiedAt_;
  d.nomineeIdType = nomineeIdType_;
  d.nomineeRelation = nomineeRelation_;
  d.nomineeConsentAcknowledged = nomineeConsentAcknowledged_;
  d.consentGiven = consentGiven_;
  return d;
}

bool TradeInIntakeScreen::effectiveFullKyc() const { return container_.read(tradeInKycStrictStoreProvider) || fullKycMode_; }

std::optional<QString> TradeInIntakeScreen::imei() const {
  const QString raw = trade_in::withoutWhitespace(fields_[device]->text());
  return trade_in::looksLikeImei(raw) ? std::optional<QString>(raw) : std::nullopt;
}

std::optional<QString> TradeInIntakeScreen::serial() const {
  const QString raw = trade_in::withoutWhitespace(fields_[device]->text());
  return !raw.isEmpty() && !trade_in::looksLikeImei(raw) ? std::optional<QString>(raw) : std::nullopt;
}

bool TradeInIntakeScreen::deviceImeiInvalid() const {
  const QString raw = trade_in::withoutWhitespace(fields_[device]->text());
  return !raw.isEmpty() && trade_in::looksLikeImei(raw) && !trade_in::isValidImei(raw);
}

bool TradeInIntakeScreen::imei2Invalid() const {
  const QString raw = trade_in::withoutWhitespace(fields_[imei2]->text());
  return !raw.isEmpty() && !trade_in::isValidImei(raw);
}

bool TradeInIntakeScreen::payoutDetailsComplete() const {
  const auto filled = [this](Field which) { return !trimText(fields_[which]->text()).isEmpty(); };
  if (payoutMethod_ == QLatin1String("bkash") || payoutMethod_ == QLatin1String("nagad")) return filled(payoutMobile);
  if (payoutMethod_ == QLatin1String("bank_transfer")) return filled(bankAccountNo) && filled(bankAccountName) && filled(bankName);
  return true;
}

bool TradeInIntakeScreen::kycComplete() const {
  const auto filled = [this](Field which) { return !trimText(fields_[which]->text()).isEmpty(); };
  if (!filled(sellerName) || !sellerIs18Plus()) return false;
  return filled(idNumber) && filled(nomineeName) && nomineeConsentAcknowledged_ && kycPhotos_.contains(QStringLiteral("seller_id_front")) &&
         consentVideo_.has_value() && consentGiven_;
}

bool TradeInIntakeScreen::canSubmit() const { return !submitBlocker().has_value(); }

std::optional<QString> TradeInIntakeScreen::submitBlocker() const {
  const bool bn = bengali_;
  const auto say = [bn](const char *en, const char *bnText) {
    return std::optional<QString>(trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)));
  };
  if (!reusedModel_ && trimText(fields_[modelName]->text()).isEmpty()) return say("Enter the model.", "মডেল লিখুন।");
  if (!serial() && !imei()) return say("Enter the IMEI or serial number.", "IMEI বা সিরিয়াল নম্বর লিখুন।");
  if (deviceImeiInvalid() || imei2Invalid()) return say("Check the IMEI.", "IMEI যাচাই করুন।");
  if (!trade_in::paisaOrNull(fields_[sellPrice]->text()) || !trade_in::paisaOrNull(fields_[buybackCost]->text())) {
    return say("Enter the sell price and the buyback cost.", "বিক্রয় মূল্য ও বাইব্যাক খরচ লিখুন।");
  }
  if (trimText(fields_[pin]->text()).size() < 4) return say("Enter the PIN (at least 4 digits).", "পিন দিন (কমপক্ষে ৪ অঙ্ক)।");
  if (!payoutDetailsComplete()) return say("Fill in the payout details.", "পেমেন্টের বিবরণ পূরণ করুন।");
  if (!effectiveFullKyc() || kycComplete()) return std::nullopt;
  const auto filled = [this](Field which) { return !trimText(fields_[which]->text()).isEmpty(); };
  if (!filled(sellerName)) return say("Full KYC: enter the seller's name.", "পূর্ণ KYC: বিক্রেতার নাম লিখুন।");
  if (!sellerIs18Plus()) return say("Full KYC: the seller's date of birth must show 18 or older.", "পূর্ণ KYC: বিক্রেতার জন্মতারিখে বয়স ১৮ বা তার বেশি হতে হবে।");
  if (!filled(idNumber)) return say("Full KYC: enter the seller's ID number.", "পূর্ণ KYC: বিক্রেতার আইডি নম্বর লিখুন।");
  if (!filled(nomineeName) || !nomineeConsentAcknowledged_) {
    return say("Full KYC: enter the nominee and tick the nominee's consent.", "পূর্ণ KYC: নমিনির নাম লিখুন ও নমিনির সম্মতিতে টিক দিন।");
  }
  if (!kycPhotos_.contains(QStringLiteral("seller_id_front"))) return say("Full KYC: add the photo of the ID's front.", "পূর্ণ KYC: আইডির সামনের ছবি যোগ করুন।");
  if (!consentVideo_) return say("Full KYC: record the consent video.", "পূর্ণ KYC: সম্মতির ভিডিও রেকর্ড করুন।");
  return say("Full KYC: tick the seller's consent.", "পূর্ণ KYC: বিক্রেতার সম্মতিতে টিক দিন।");
}

QStringList TradeInIntakeScreen::colorSuggestions() const { return axisOptions_.colors.isEmpty() ? trade_in::kDefaultColors : axisOptions_.colors; }
QStringList TradeInIntakeScreen::storageSuggestions() const {
  return axisOptions_.storages.isEmpty() ? trade_in::kDefaultStorages : axisOptions_.storages;
}
QStringList TradeInIntakeScreen::ramSuggestions() const { return axisOptions_.rams.isEmpty() ? trade_in::kDefaultRams : axisOptions_.rams; }

void TradeInIntakeScreen::rebuild() {
  if (rebuilding_) return;
  rebuilding_ = true;
  const bool bn = bengali_;
  const bool strict = container_.read(tradeInKycStrictStoreProvider);
  const bool full = strict || fullKycMode_;
  for (const auto &refresh : chipRefreshers_) refresh();

  banner_->setVisible(showsResumeBanner());
  if (showsResumeBanner() && pendingDraftSavedAt_) {
    const QString age = trade_in::relativeSavedAt(*pendingDraftSavedAt_, container_.read(clockProvider)->nowMillis(), bn);
    bannerAge_->setText(trEnBn(bn, QStringLiteral("Resume your saved trade-in draft? ("), QStringLiteral("সংরক্ষিত ট্রেড-ইন খসড়া পুনরুদ্ধার করবেন? (")) +
                        age + QLatin1Char(')'));
  }
  discardAction_->setVisible(showsResumeBanner() || !currentDraft().isEmpty());
  kycModeRow_->setVisible(!strict);

  const bool laptop = formFactor_ == FormFactor::laptop;
  phoneRows_->setVisible(!laptop);
  laptopRows_->setVisible(laptop);
  placeRamField();
  colorField_->setOptions(colorSuggestions());
  storageField_->setOptions(storageSuggestions());
  ramField_->setOptions(ramSuggestions());
  regionField_->setRegion(region_);

  modelSupport_->setVisible(!linkedCatalogDevice_);
  catalogList_->setVisible(resultsShown_ && !linkedCatalogDevice_ && trimText(fields_[modelName]->text()).size() >= 2);
  catalogList_->showMatches(searching_, catalogResults_);
  const bool cardWanted = linkedCatalogDevice_.has_value();
  const bool cardStale = linkedCatalogDevice_ && linkedCard_ && linkedCard_->property("device-key").toString() != linkedCatalogDevice_->key();
  if (linkedCard_ && (!cardWanted || cardStale)) {
    linkedCard_->hide();  // gone from the form now, not when the event loop gets to the deletion
    linkedCard_->deleteLater();
    linkedCard_ = nullptr;
  }
  if (cardWanted && !linkedCard_) {
    const QPointer<TradeInIntakeScreen> self(this);
    linkedCard_ = makeLinkedDeviceCard(container_, *linkedCatalogDevice_, [self] {
      if (self) self->unlinkCatalogDevice();
    }, linkedHolder_->parentWidget());
    linkedCard_->setProperty("device-key", linkedCatalogDevice_->key());
    linkedHolder_->addWidget(linkedCard_);
  }
  reuseLine_->setVisible(reusedModel_.has_value());
  if (reusedModel_) reuseLine_->setText(trEnBn(bn, QStringLiteral("Reusing model: "), QStringLiteral("বিদ্যমান মডেল পুনঃব্যবহার: ")) + reusedModel_->name);

  deviceError_->setVisible(deviceImeiInvalid());
  imei2Error_->setVisible(imei2Invalid());

  const bool mobileMethod = payoutMethod_ == QLatin1String("bkash") || payoutMethod_ == QLatin1String("nagad");
  mobileRows_->setVisible(mobileMethod);
  mobileCaption_->setText(payoutMethod_ == QLatin1String("nagad") ? trEnBn(bn, QStringLiteral("Nagad number"), QStringLiteral("নগদ নম্বর"))
                                                                  : trEnBn(bn, QStringLiteral("bKash number"), QStringLiteral("বিকাশ নম্বর")));
  fields_[payoutMobile]->setAccessibleName(mobileCaption_->text());
  bankRows_->setVisible(payoutMethod_ == QLatin1String("bank_transfer"));

  if (!full && !sellerPicker_) {
    sellerPicker_ = new IntakeSellerPicker(fields_[sellerName], fields_[sellerPhone], fields_[sellerEmail], fields_[sellerAddress],
                                           tradeInSellerSearch(container_), timers_,
                                           [self = QPointer<TradeInIntakeScreen>(this)] {
                                             if (self) self->scheduleAutosave();
                                           },
                                           sellerSlot_);
    sellerSlot_->layout()->addWidget(sellerPicker_);
  } else if (full && sellerPicker_) {
    delete sellerPicker_;
    sellerPicker_ = nullptr;
  }
  sellerSlot_->setVisible(!full);
  refreshKycSection();
  refreshPhotos();

  saveButton_->setText(saving_ ? trEnBn(bn, QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…"))
                               : trEnBn(bn, QStringLiteral("Record buyback"), QStringLiteral("বাইব্যাক রেকর্ড করুন")));
  const std::optional<QString> blocker = submitBlocker();
  saveButton_->setEnabled(!blocker && !saving_);
  saveReason_->setText(blocker.value_or(QString()));
  saveReason_->setVisible(blocker.has_value());
  rebuilding_ = false;
}

void TradeInIntakeScreen::rebuildBranchPicker() {
  const bool bn = bengali_;
  if (branchView_) {
    branchView_->hide();
    branchView_->deleteLater();
    branchView_ = nullptr;
    branchCombo_ = nullptr;
  }
  const AsyncValue<BranchesSnapshot> value = container_.read(branchesListProvider(BranchesQuery{}));
  const std::optional<BranchContext> context = container_.read(branchContextProvider);
  const QString currentId = context ? context->branchId : QString();
  QWidget *parent = scroll_->widget();
  const auto caption = [bn, parent] { return entryText(trEnBn(bn, QStringLiteral("Branch"), QStringLiteral("শাখা")), kitTextTheme().bodySmall,
                                                       ColorToken::fgMuted, QString(), parent); };
  if (value.isLoading() && !value.hasValue()) {
    branchView_ = new QWidget(parent);
    branchView_->setObjectName(QStringLiteral("tradein-branch-loading"));
    auto *column = new QVBoxLayout(branchView_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(caption());
    column->addWidget(entryText(trEnBn(bn, QStringLiteral("Loading branches…"), QStringLiteral("শাখা লোড হচ্ছে…")), kitTextTheme().bodyMedium,
                                ColorToken::fgMuted, QString(), branchView_));
    branchHolder_->addWidget(branchView_);
    return;
  }
  if (value.hasError() || !value.hasValue()) return;
  QList<Branch> active;
  for (const Branch &branch : value.value().branches) {
    if (branch.isActive) active.append(branch);
  }
  if (active.isEmpty()) return;
  branchView_ = new QWidget(parent);
  auto *column = new QVBoxLayout(branchView_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(caption());
  branchCombo_ = new QComboBox(branchView_);
  branchCombo_->setObjectName(QStringLiteral("tradein-branch-dropdown"));
  branchCombo_->setPlaceholderText(trEnBn(bn, QStringLiteral("Select branch"), QStringLiteral("একটি শাখা বাছুন")));
  branchCombo_->setMinimumHeight(36);
  for (const Branch &branch : active) {
    branchCombo_->addItem(branch.name, branch.id);
    branchCombo_->setItemData(branchCombo_->count() - 1, QStringLiteral("tradein-branch-option-") + branch.id, Qt::AccessibleDescriptionRole);
  }
  const std::optional<QString> selected = branchSelection();
  branchCombo_->setCurrentIndex(selected ? branchCombo_->findData(*selected) : -1);
  const QPointer<TradeInIntakeScreen> self(this);
  connect(branchCombo_, &QComboBox::activated, this, [self](int index) {
    if (!self || !self->branchCombo_ || index < 0) return;
    self->branchOverrideId_ = self->branchCombo_->itemData(index).toString();
    self->rebuild();
    self->scheduleAutosave();
  });
  column->addWidget(branchCombo_);
  branchHolder_->addWidget(branchView_);
}

std::optional<QString> TradeInIntakeScreen::branchSelection() const {
  if (branchOverrideId_) return branchOverrideId_;
  const AsyncValue<BranchesSnapshot> value = container_.read(branchesListProvider(BranchesQuery{}));
  const std::optional<BranchContext> context = container_.read(branchContextProvider);
  if (!context || !value.hasValue()) return std::nullopt;
  for (const Branch &branch : value.value().branches) {
    if (branch.isActive && branch.id == context->branchId) return branch.id;
  }
  return std::nullopt;
}

void TradeInIntakeScreen::scheduleAutosave() {
  if (submitted_) return;
  const QPointer<TradeInIntakeScreen> self(this);
  autosave_.call([self] {
    if (self) self->persistDraftNow();
  });
}

void TradeInIntakeScreen::persistDraftNow() {
  if (submitted_) return;
  const QString slug = draftSlug();
  if (slug.isEmpty()) return;
  TradeInIntakeDraft draft = currentDraft();
  if (draft.isEmpty()) return;
  TradeInIntakeDraftStore store(container_.read(secureStoreProvider), container_.read(clockProvider));
  fireAndForget(store.save(slug, std::move(draft)), QStringLiteral("trade-in.save-draft"));
}

QCoro::Task<void> TradeInIntakeScreen::loadDraft() {
  const QPointer<TradeInIntakeScreen> self(this);
  const QString slug = draftSlug();
  if (slug.isEmpty()) co_return;
  TradeInIntakeDraftStore store(container_.read(secureStoreProvider), container_.read(clockProvider));
  std::optional<TradeInIntakeDraftEntry> entry = co_await store.load(slug);
  if (!self || !entry) co_return;
  self->pendingDraft_ = std::move(entry->data);
  self->pendingDraftSavedAt_ = entry->savedAt;
  self->showResumeBanner_ = true;
  self->rebuild();
}

void TradeInIntakeScreen::resumeDraft(TradeInIntakeDraft draft) {
  fullKycMode_ = draft.fullKycMode;
  formFactor_ = draft.formFactor == QLatin1String("laptop") ? FormFactor::laptop : FormFactor::phone;
  conditionGrade_ = draft.conditionGrade;
  payoutTouched_ = draft.payoutTouched;
  payoutMethod_ = draft.payoutMethod;
  branchOverrideId_ = draft.branchOverrideId;
  idType_ = draft.idType;
  nomineeIdType_ = draft.nomineeIdType;
  nomineeRelation_ = draft.nomineeRelation;
  nomineeConsentAcknowledged_ = draft.nomineeConsentAcknowledged;
  consentGiven_ = draft.consentGiven;
  sellerPhoneVerifiedMsisdn_ = draft.sellerPhoneVerifiedMsisdn;
  sellerPhoneVerifiedAt_ = draft.sellerPhoneVerifiedAtEpoch;
  nomineePhoneVerifiedMsisdn_ = draft.nomineePhoneVerifiedMsisdn;
  nomineePhoneVerifiedAt_ = draft.nomineePhoneVerifiedAtEpoch;
  region_ = canonicalGadgetRegionOrNull(draft.region);
  accessories_ = draft.accessories;
  sellerDob_ = draft.sellerDob;
  showResumeBanner_ = false;
  pendingDraft_.reset();
  const QString texts[kDraftFieldCount] = {
      draft.modelName,     draft.device,        draft.imei2,          draft.battery,         draft.color,      draft.storage,
      draft.cpu,           draft.ram,           draft.ssd,            draft.gpu,             draft.screenGrade, draft.sellPrice,
      draft.buybackCost,   draft.payout,        draft.payoutMobile,   draft.payoutTxn,       draft.bankAccountNo, draft.bankAccountName,
      draft.bankName,      draft.bankBranch,    draft.warranty,       draft.cosmetic,        draft.sellerName, draft.sellerPhone,
      draft.fatherName,    draft.motherName,    draft.sellerAddress,  draft.sellerEmail,     draft.nomineeName, draft.nomineePhone};
  rebuilding_ = true;  // one rebuild for the whole resume
  for (int i = 0; i < kDraftFieldCount; ++i) fields_[i]->setText(texts[i]);
  rebuilding_ = false;
  rebuildBranchPicker();
  rebuild();
  if (sellerPicker_) sellerPicker_->restart();
}

void TradeInIntakeScreen::discardDraft() {
  const QString slug = draftSlug();
  if (!slug.isEmpty()) {
    TradeInIntakeDraftStore store(container_.read(secureStoreProvider), container_.read(clockProvider));
    fireAndForget(store.clear(slug), QStringLiteral("trade-in.clear-draft"));
  }
  autosave_.cancel();
  region_.reset();
  fullKycMode_ = false;
  formFactor_ = FormFactor::phone;
  conditionGrade_ = QStringLiteral("grade_a");
  payoutMethod_ = QStringLiteral("cash");
  payoutTouched_ = false;
  idType_ = nomineeIdType_ = QStringLiteral("nid");
  nomineeRelation_ = QStringLiteral("spouse");
  sellerDob_.reset();
  sellerPhoneVerifiedMsisdn_.reset();
  sellerPhoneVerifiedAt_.reset();
  nomineePhoneVerifiedMsisdn_.reset();
  nomineePhoneVerifiedAt_.reset();
  nomineeConsentAcknowledged_ = consentGiven_ = false;
  accessories_.clear();
  branchOverrideId_.reset();
  reusedModel_.reset();
  linkedCatalogDevice_.reset();
  catalogResults_.clear();
  resultsShown_ = false;
  searching_ = false;
  modelSearchTimer_.reset();
  showResumeBanner_ = false;
  pendingDraft_.reset();
  rebuilding_ = true;
  for (QLineEdit *edit : fields_) edit->clear();
  rebuilding_ = false;
  rebuildBranchPicker();
  rebuild();
  if (sellerPicker_) sellerPicker_->restart();
}

QCoro::Task<void> TradeInIntakeScreen::confirmDiscardDraft() {
  const QPointer<TradeInIntakeScreen> self(this);
  const bool bn = isBengaliContext(this);
  ModalContentBuilder<bool> build = [bn](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("tradein-discard-confirm-dialog"));
    // The question follows a language switched while it is open.
    TwoLanguageTexts words(bn);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    QLabel *heading = intakeHeading(QString(), content);
    words.text(heading, "Discard draft?", "খসড়া মুছবেন?");
    column->addWidget(heading);
    QLabel *body = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, QString(), content);
    words.text(body, "This clears the saved trade-in draft and empties the form.",
              "এই ট্রেড-ইন খসড়ার সব তথ্য মুছে ফর্ম খালি করা হবে।");
    column->addWidget(body);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new QPushButton(content);
    cancel->setObjectName(QStringLiteral("tradein-discard-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    words.text(cancel, "Cancel", "বাতিল");
    auto *confirm = new QPushButton(content);
    confirm->setObjectName(QStringLiteral("tradein-discard-confirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    words.text(confirm, "Discard", "মুছুন");
    row->addWidget(cancel);
    row->addWidget(confirm);
    column->addLayout(row);
    watchLocale(content, [content, words] { words.tellAgain(isBengaliContext(content)); });
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(confirm, &QPushButton::clicked, content, [&route] { route.close(true); });
    return content;
  };
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(this, std::move(build));
  if (self && answer.value_or(false)) self->discardDraft();
}

void TradeInIntakeScreen::onBuybackChanged(const QString &text) {
  if (!payoutTouched_) fields_[payout]->setText(text);
  rebuild();
}

void TradeInIntakeScreen::onModelNameChanged(const QString &text) {
  reusedModel_.reset();
  linkedCatalogDevice_.reset();
  resultsShown_ = true;
  modelSearchTimer_.reset();
  const QString query = trimText(text);
  if (query.size() >= 2) {
    searching_ = true;
    const QPointer<TradeInIntakeScreen> self(this);
    modelSearchTimer_ = timers_.createTimer(TimerKind::SingleShot, [self, query] {
      if (self) fireAndForget(self->runModelSearch(query), QStringLiteral("trade-in.model-search"));
    });
    modelSearchTimer_->start(std::chrono::milliseconds(kModelSearchDelayMs));
  } else {
    catalogResults_.clear();
    searching_ = false;
  }
  rebuild();
}

QCoro::Task<void> TradeInIntakeScreen::runModelSearch(QString query) {
  const QPointer<TradeInIntakeScreen> self(this);
  const std::optional<QString> kind = QStringLiteral("devices");
  // All three are sent before any is awaited.
  QCoro::Task<CatalogResult<QList<GadgetCatalogSearchItem>>> gadget = searchGadgetCatalog(container_, query, kind);
  QCoro::Task<CatalogResult<QList<GadgetCatalogSearchItem>>> mobile = searchMobileCatalog(container_, query, kind);
  QCoro::Task<CatalogResult<QList<LaptopCatalogSearchItem>>> laptop = searchLaptopCatalog(container_, query, kind);
  const CatalogResult<QList<GadgetCatalogSearchItem>> gadgetAnswer = co_await std::move(gadget);
  const CatalogResult<QList<GadgetCatalogSearchItem>> mobileAnswer = co_await std::move(mobile);
  const CatalogResult<QList<LaptopCatalogSearchItem>> laptopAnswer = co_await std::move(laptop);
  if (!self || self->linkedCatalogDevice_) co_return;
  // Only the answer to what the field says now is shown: an earlier query's late answer is dropped.
  if (trimText(self->fields_[modelName]->text()) != query) co_return;
  QList<FederatedCatalogDevice> all = matchesOf(gadgetAnswer, QStringLiteral("gadget"));
  all.append(matchesOf(mobileAnswer, QStringLiteral("mobile")));
  all.append(laptopMatchesOf(laptopAnswer));
  QList<FederatedCatalogDevice> accepted;
  QSet<QString> seen;
  for (const FederatedCatalogDevice &match : all) {
    if (!trade_in::isTradeInDevice(match) || seen.contains(match.key())) continue;
    seen.insert(match.key());
    accepted.append(match);
    if (accepted.size() == kMaxCatalogMatches) break;
  }
  self->catalogResults_ = std::move(accepted);
  self->searching_ = false;
  self->rebuild();
}

void TradeInIntakeScreen::pickCatalogDevice(const FederatedCatalogDevice &device) {
  const std::optional<FormFactor> inferred = trade_in::inferFormFactor(device);
  modelSearchTimer_.reset();
  fields_[modelName]->setText(device.name);
  linkedCatalogDevice_ = device;
  reusedModel_.reset();
  catalogResults_.clear();
  resultsShown_ = false;
  searching_ = false;
  axisOptions_ = DeviceAxisOptions{};
  if (inferred) formFactor_ = *inferred;
  rebuild();
  fireAndForget(loadAxisOptions(device), QStringLiteral("trade-in.axis-options"));
  scheduleAutosave();
}

QCoro::Task<void> TradeInIntakeScreen::loadAxisOptions(FederatedCatalogDevice device) {
  const QPointer<TradeInIntakeScreen> self(this);
  DeviceAxisOptions options = co_await fetchDeviceAxisOptions(container_, device.catalogProductId, device.catalogSource);
  if (!self || !self->linkedCatalogDevice_ || self->linkedCatalogDevice_->catalogProductId != device.catalogProductId) co_return;
  self->axisOptions_ = std::move(options);
  self->rebuild();
}

void TradeInIntakeScreen::unlinkCatalogDevice() {
  linkedCatalogDevice_.reset();
  catalogResults_.clear();
  resultsShown_ = false;
  axisOptions_ = DeviceAxisOptions{};
  rebuild();
}

QCoro::Task<void> TradeInIntakeScreen::pickExistingModel() {
  const QPointer<TradeInIntakeScreen> self(this);
  // Without an open database there is nothing to pick from; any other failure is a fault.
  std::optional<SerializedModelSearch> search = serializedModelSearch(container_);
  if (!search) co_return;
  const std::optional<Product> product = co_await showModelPickerSheet(this, std::move(*search));
  if (!self || !product) co_return;
  self->reusedModel_ = product;
  self->fields_[modelName]->setText(product->name);
  self->linkedCatalogDevice_.reset();
  self->catalogResults_.clear();
  self->resultsShown_ = false;
  self->rebuild();
}

void TradeInIntakeScreen::toast(const QString &text) {
  showAppSnackBarVia(AppSnackBarMessenger::of(window()), ViraroziColors::of(this), text);
}

void TradeInIntakeScreen::hideEvent(QHideEvent *event) {
  persistDraftNow();
  autosave_.cancel();
  QWidget::hideEvent(event);
}

}  // namespace tavro
