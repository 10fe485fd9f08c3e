/*
 * Builds the identity part of a buyback form and keeps the choices made in it, while the typed
 * texts stay in line edits passed in by the form. The constructor lays out the rows, but their
 * current values, badges and error lines come from refresh(true), which also brings the shared
 * seller fields into their slots. User actions write a member and then call onChanged_, whose
 * argument says whether the draft should be saved. The date picker and the phone check are
 * coroutines that suspend while their dialog is open and touch the section afterwards only through
 * a guarded pointer. writeTo and restore carry the choices to and from the draft; photos and video
 * stay in their own slot widgets until enqueueMedia hands them to the upload queue.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_kyc_section_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/net/signup_phone_otp_types.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_consent_video_slot_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_form_texts_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_kyc_photo_slots_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_phone_handoff_panel_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_phone_otp_dialog.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_purchase.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_kyc_rules.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/media_queues.h"
#include "tavrolinde_mobile/src/state/trade_in_intake_draft.h"
#include "tavrolinde_mobile/src/state/trade_in_phone_otp.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace {

// The date-of-birth control: a caption, the date (or its placeholder) with a calendar icon, and an error
// line under it; a click or Enter opens the picker.
class KycDobField final : public QFrame {
 public:
  // onTap may be empty: the screen reader, mouse and keyboard paths each test it before the call,
  // and the control then does nothing.
  KycDobField(std::function<void()> onTap, QWidget *parent) : QFrame(parent), onTap_(std::move(onTap)) {
    // A screen reader hears a button named by its caption, that opens the picker as a click does.
    announceAsButton(this, [this] {
      if (onTap_) onTap_();
    });
    setCursor(Qt::PointingHandCursor);
    // A plain frame takes no keyboard focus, so without this policy the control could not be
    // reached with Tab and keyPressEvent would get no keys.
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    // The release must be inside the frame, so a press that slides off before the button is let go
    // opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    QFrame::mouseReleaseEvent(event);
  }
  void keyPressEvent(QKeyEvent *event) override {
    // Space works as Enter does, as on a push button. Returning before the base handler leaves the
    // event accepted, so the key does not travel on to a parent widget that could act on it too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onTap_) {
      onTap_();
      return;
    }
    QFrame::keyPressEvent(event);
  }

 private:
  std::function<void()> onTap_;
};

// "&" would otherwise mark a shortcut letter instead of showing.
QString checkText(const QString &text) { return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

// Makes the box without words. The caller registers a text callback that sets them through
// checkText, so that they can follow the language.
QCheckBox *kycCheck(const QString &key, QWidget *parent) {
  auto *check = new QCheckBox(parent);
  check->setObjectName(key);
  QFont font = check->font();
  font.setPixelSize(12);
  check->setFont(font);
  check->setMinimumHeight(36);
  return check;
}

// The kit's calendar with the picker's help text above it; its texts and the calendar's month and weekday
// names follow a language switched while it is open.
QCoro::Task<std::optional<QDate>> showDobPicker(QWidget *context, QDate initial, QDate first, QDate last, const char *helpEn,
                                                const char *helpBn) {
  // The dates are copied into the builder, but the two help texts are captured as bare pointers.
  // Callers must pass strings that outlive the sheet, as the literals in pickDob do.
  ModalContentBuilder<QDate> build = [initial, first, last, helpEn, helpBn](ModalRoute<QDate> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    panel->setObjectName(QStringLiteral("tradein-kyc-dob-picker"));
    TwoLanguageTexts words(isBengaliContext(panel));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    QLabel *help = entryText(QString(), kitTextTheme().titleSmall, ColorToken::fg, QStringLiteral("tradein-kyc-dob-help"), panel);
    words.text(help, helpEn, helpBn);
    column->addWidget(help);
    auto *calendar = new QCalendarWidget(panel);
    calendar->setObjectName(QStringLiteral("tradein-kyc-dob-calendar"));
    // Days outside the range cannot be selected, so whichever way the sheet is confirmed the
    // answer lies between first and last, both included.
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // A locale set directly on the calendar stops it from inheriting the panel's later changes,
    // which is why the locale watcher below sets it again.
    calendar->setLocale(panel->locale());
    markShopRestDays(calendar);
    // The weekday names in the theme's text colour on its surface: the default header is light whatever the
    // theme, and the dark theme's light text vanished on it.
    bindStyleSheet(calendar, [calendar](const ViraroziColors &colors) {
      // The binding serves here to be called with the theme's colours: they go into the header's
      // text format, not into the returned style sheet. Starting from the present format keeps its
      // other attributes, such as the font.
      QTextCharFormat header = calendar->headerTextFormat();
      header.setForeground(colors.get(ColorToken::fgMuted));
      header.setBackground(colors.get(ColorToken::surface));
      calendar->setHeaderTextFormat(header);
      return QString();
    });
    column->addWidget(calendar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(panel);
    cancel->setObjectName(QStringLiteral("tradein-kyc-dob-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    words.text(cancel, "Cancel", "বাতিল");
    auto *ok = new QPushButton(panel);
    ok->setObjectName(QStringLiteral("tradein-kyc-dob-ok"));
    ok->setProperty("variant", QStringLiteral("filled"));
    words.text(ok, "OK", "ঠিক আছে");
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    // The lambda takes its own copy of words, so this comes after the help, Cancel and OK texts
    // have been registered. A text registered below this point might not follow a language switch.
    watchLocale(panel, [panel, calendar, words] {
      words.tellAgain(isBengaliContext(panel));
      calendar->setLocale(panel->locale());
    });
    QObject::connect(cancel, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    QObject::connect(ok, &QPushButton::clicked, panel, [&route, calendar] { route.close(calendar->selectedDate()); });
    // A double click or Enter on a day answers at once with that day; a single click only moves
    // the selection, which OK then returns. Having the panel as context ends these connections
    // with it, so none can use the captured route after the panel is gone.
    QObject::connect(calendar, &QCalendarWidget::activated, panel, [&route](QDate day) { route.close(day); });
    return panel;
  };
  // A dismissed sheet gives no date, which pickDob takes as leave everything as it was.
  co_return co_await showAppModalSheet<QDate>(context, std::move(build));
}

}  // namespace

// The container and the texts are kept by reference and must outlive the section, and the four
// shared seller fields must not be null. Those four are only registered here, not placed, so
// refresh has to run before the section is complete on screen.
IntakeKycSection::IntakeKycSection(ProviderContainer &container, IntakeFormTexts &texts, IntakeKycFields fields, const QString &handoffDraftId,
                                   OnCapture onCapture, std::function<void(bool keep)> onChanged, QWidget *parent)
    : QWidget(parent), container_(container), texts_(texts), fields_(fields), onChanged_(std::move(onChanged)) {
  // This pointer becomes null when the section is destroyed. Callbacks that report a change
  // capture it and test it first, because a picker, slot or coroutine may finish later than the
  // section.
  const QPointer<IntakeKycSection> self(this);
  const auto words = &IntakeFormTexts::words;
  setObjectName(QStringLiteral("tradein-kyc-section"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(12);

  QLabel *title = texts_.text(words("Seller KYC", "বিক্রেতা কেওয়াইসি"), kitTextTheme().titleSmall, ColorToken::fg, QString(), this);
  QFont titleFont = title->font();
  titleFont.setPixelSize(16);
  titleFont.setBold(true);
  title->setFont(titleFont);
  column->addWidget(title);
  column->addWidget(texts_.text(words("KYC is required for this shop — identity, nominee & consent", "এই দোকানে কেওয়াইসি বাধ্যতামূলক — পরিচয়, নমিনি ও সম্মতি প্রয়োজন"),
                                kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), this));

  // A caption over a slot a shared seller field comes back to whenever the section shows.
  const auto sharedSlot = [this, words](const char *en, const char *bn, QLineEdit *field, QWidget *owner) {
    auto *box = new QWidget(owner);
    auto *lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    QLabel *caption = texts_.text(words(en, bn), kitTextTheme().labelMedium, ColorToken::fgMuted, QString(), box);
    lines->addWidget(caption);
    // The caption is a separate label that a screen reader would not connect with the field, so
    // its text is given to the field as a name.
    field->setAccessibleName(caption->text());
    // Only the pair of layout and field is noted. refresh(true) does the placing, since the field
    // may stand in the seller picker at this moment and again later.
    fieldSlots_.append({lines, field});
    return std::pair<QWidget *, QVBoxLayout *>{box, lines};
  };
  const auto captioned = [this, words](const char *en, const char *bn, QLineEdit *field, QWidget *owner) {
    // Fields that go through here get no entry in fieldSlots_, so refresh never moves them.
    return texts_.captioned(words(en, bn), field, owner);
  };

  column->addWidget(sharedSlot("Seller full name", "বিক্রেতার পূর্ণ নাম", fields_.sellerName, this).first);

  // Phone with its verify control, beside the date of birth.
  auto *phoneRow = new QWidget(this);
  auto *phoneRowLayout = new QHBoxLayout(phoneRow);
  phoneRowLayout->setContentsMargins(0, 0, 0, 0);
  phoneRowLayout->setSpacing(12);
  auto [phoneBox, phoneLines] = sharedSlot("Phone (optional)", "ফোন (ঐচ্ছিক)", fields_.sellerPhone, phoneRow);
  // sharedSlot has just noted the outer column as the phone's slot, but the field must stand in
  // the inner row, left of its verify control. The entry is therefore swapped for one with
  // phoneFieldSlot: the list goes from two entries to one and back to two. This must directly
  // follow the sharedSlot call, as it drops whatever entry is last. With both entries left in,
  // every refresh would move the field from one layout to the other.
  fieldSlots_.removeLast();
  auto *phoneWithSuffix = new QWidget(phoneBox);
  auto *phoneLine = new QHBoxLayout(phoneWithSuffix);
  phoneLine->setContentsMargins(0, 0, 0, 0);
  phoneLine->setSpacing(6);
  phoneLines->addWidget(phoneWithSuffix);
  auto *phoneFieldSlot = new QVBoxLayout;
  phoneFieldSlot->setContentsMargins(0, 0, 0, 0);
  phoneLine->addLayout(phoneFieldSlot, 1);
  phoneLine->addWidget(phoneVerifySuffix(false, phoneWithSuffix));
  fieldSlots_.append({phoneFieldSlot, fields_.sellerPhone});
  phoneRowLayout->addWidget(phoneBox, 1);

  auto *dobBox = new QWidget(phoneRow);
  auto *dobLines = new QVBoxLayout(dobBox);
  dobLines->setContentsMargins(0, 0, 0, 0);
  dobLines->setSpacing(4);
  dobLines->addWidget(texts_.text(words("Date of birth", "জন্ম তারিখ"), kitTextTheme().labelMedium, ColorToken::fgMuted, QString(), dobBox));
  auto *dob = new KycDobField([self] {
    // A click handler cannot wait for the sheet, so the coroutine is started on its own, with a
    // label that names the task.
    if (self) fireAndForget(self->pickDob(), QStringLiteral("trade-in.pick-dob"));
  }, dobBox);
  dob->setObjectName(QStringLiteral("tradein-kyc-dob-field"));
  texts_.told([dob](bool bn) { dob->setAccessibleName(trEnBn(bn, QStringLiteral("Date of birth"), QStringLiteral("জন্ম তারিখ"))); });
  dob->setMinimumHeight(36);
  dob->setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(dob, [](const ViraroziColors &colors) {
    return QStringLiteral("#tradein-kyc-dob-field { border: 1px solid %1; border-radius: 8px; background: %2; }")
        .arg(cssColor(colors, ColorToken::border), cssColor(colors, ColorToken::surface));
  });
  auto *dobRow = new QHBoxLayout(dob);
  dobRow->setContentsMargins(10, 6, 10, 6);
  dobValue_ = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("tradein-kyc-dob-value"), dob);
  dobValue_->setWordWrap(false);
  dobRow->addWidget(dobValue_, 1);
  auto *calendarIcon = new QLabel(dob);
  calendarIcon->setPixmap(themedIcon(QStringLiteral("calendar3"), ColorToken::fgMuted, calendarIcon).pixmap(18, 18));
  dobRow->addWidget(calendarIcon);
  dobLines->addWidget(dob);
  dobError_ = texts_.text(words("Under 18", "১৮ বছরের কম"), kitTextTheme().bodySmall, ColorToken::danger, QStringLiteral("tradein-kyc-dob-error"), dobBox);
  dobLines->addWidget(dobError_);
  // Aligned to the top, the date column keeps its own height and its caption stays level with the
  // phone's when the error line appears or goes.
  phoneRowLayout->addWidget(dobBox, 1, Qt::AlignTop);
  column->addWidget(phoneRow);

  auto *parents = new QWidget(this);
  auto *parentsRow = new QHBoxLayout(parents);
  parentsRow->setContentsMargins(0, 0, 0, 0);
  parentsRow->setSpacing(12);
  parentsRow->addWidget(captioned("Father's name (optional)", "পিতার নাম (ঐচ্ছিক)", fields_.fatherName, parents), 1);
  parentsRow->addWidget(captioned("Mother's name (optional)", "মাতার নাম (ঐচ্ছিক)", fields_.motherName, parents), 1);
  column->addWidget(parents);
  column->addWidget(sharedSlot("Address (optional)", "ঠিকানা (ঐচ্ছিক)", fields_.sellerAddress, this).first);
  auto [emailBox, emailLines] = sharedSlot("Seller email", "বিক্রেতার ইমেইল", fields_.sellerEmail, this);
  // The entry is swapped as for the phone, here because of order: the error label joins the column
  // now and the field only at refresh. Added straight to the column, the field would land under
  // its own error; the empty inner layout holds its place above it.
  fieldSlots_.removeLast();
  auto *emailFieldSlot = new QVBoxLayout;
  emailFieldSlot->setContentsMargins(0, 0, 0, 0);
  emailLines->addLayout(emailFieldSlot);
  fieldSlots_.append({emailFieldSlot, fields_.sellerEmail});
  emailError_ = texts_.text(words("That doesn't look like an email", "ইমেইলটি সঠিক মনে হচ্ছে না"), kitTextTheme().bodySmall, ColorToken::danger,
                            QStringLiteral("tradein-kyc-seller-email-error"), emailBox);
  emailLines->addWidget(emailError_);
  column->addWidget(emailBox);

  const IntakeFormTexts::Words idHint = words("Stored securely as the shop's legal record (printed on the payout voucher for police/court)",
                                              "দোকানের আইনি রেকর্ড হিসেবে নিরাপদে সংরক্ষিত (পুলিশ/আদালতের জন্য পরিশোধ ভাউচারে ছাপা হয়)");
  column->addWidget(idTypeRow("ID type", "পরিচয়পত্রের ধরন", QStringLiteral("tradein-kyc-idtype"), &idType_));
  column->addWidget(captioned("ID number", "পরিচয়পত্র নম্বর", fields_.idNumber, this));
  column->addWidget(texts_.text(idHint, kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), this));

  handoffPanel_ = new IntakePhoneHandoffPanel(container_, handoffDraftId, std::move(onCapture), this);
  column->addWidget(handoffPanel_);

  column->addWidget(texts_.text(words("Identity photos", "পরিচয় ছবি"), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), this));
  // Photos are not among the things writeTo puts in the draft, so the form is told of the change
  // with keep false. The video slot below does the same.
  photoSlots_ = new IntakeKycPhotoSlots(container_, texts_, [self] {
    if (self) self->onChanged_(false);
  }, this);
  column->addWidget(photoSlots_);

  column->addWidget(texts_.text(words("Nominee", "নমিনি"), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), this));
  column->addWidget(captioned("Nominee name", "নমিনির নাম", fields_.nomineeName, this));
  auto *nomineePhoneBox = new QWidget(this);
  auto *nomineePhoneLine = new QHBoxLayout(nomineePhoneBox);
  nomineePhoneLine->setContentsMargins(0, 0, 0, 0);
  nomineePhoneLine->setSpacing(6);
  nomineePhoneLine->addWidget(captioned("Nominee phone (optional)", "নমিনির ফোন (ঐচ্ছিক)", fields_.nomineePhone, nomineePhoneBox), 1);
  // The field has a caption above it, so the control is aligned to the bottom to stand beside the
  // field and not beside the caption.
  nomineePhoneLine->addWidget(phoneVerifySuffix(true, nomineePhoneBox), 0, Qt::AlignBottom);
  column->addWidget(nomineePhoneBox);
  column->addWidget(texts_.pickerRow(
      words("Relation", "সম্পর্ক"), trade_in::kNomineeRelations, QStringLiteral("tradein-kyc-nominee-relation"),
      [](const QString &o) { return o; }, [](const QString &o, bool bn) { return trade_in::nomineeRelationLabel(o, bn); },
      [this] { return nomineeRelation_; },
      [self](const QString &o) {
        if (!self) return;
        self->nomineeRelation_ = o;
        self->onChanged_(true);
      },
      this));
  column->addWidget(idTypeRow("Nominee ID type (optional)", "নমিনির পরিচয়পত্রের ধরন (ঐচ্ছিক)", QStringLiteral("tradein-kyc-nominee-idtype"),
                              &nomineeIdType_));
  column->addWidget(captioned("Nominee ID number (optional)", "নমিনির পরিচয়পত্র নম্বর (ঐচ্ছিক)", fields_.nomineeIdNumber, this));
  column->addWidget(texts_.text(idHint, kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), this));
  nomineeConsentCheck_ = kycCheck(QStringLiteral("tradein-kyc-nominee-consent-check"), this);
  texts_.told([check = nomineeConsentCheck_](bool bn) {
    check->setText(checkText(trEnBn(bn, QStringLiteral("Seller confirms authority to register the nominee details"),
                                    QStringLiteral("নমিনির তথ্য নিবন্ধনের অনুমতি আছে বলে বিক্রেতা নিশ্চিত করছেন"))));
  });
  // toggled also fires when refresh sets the box from the stored state. The refreshing_ test drops
  // those signals; otherwise showing a restored draft would count as a user's change and ask for
  // the draft to be saved again. The second consent below follows the same rule.
  connect(nomineeConsentCheck_, &QCheckBox::toggled, this, [self](bool on) {
    if (!self || self->refreshing_) return;
    self->nomineeConsentAcknowledged_ = on;
    self->onChanged_(true);
  });
  column->addWidget(nomineeConsentCheck_, 0, Qt::AlignLeft);  // as wide as its words: a click beside them does nothing
  // The id is passed as a callback, so it is made when the slot first asks for it and not merely
  // because the form was opened.
  videoSlot_ = new IntakeConsentVideoSlot(container_, texts_, [this] { return ensureIntakeId(); }, [self] {
    if (self) self->onChanged_(false);
  }, this);
  column->addWidget(videoSlot_);
  consentCheck_ = kycCheck(QStringLiteral("tradein-kyc-consent-check"), this);
  texts_.told([check = consentCheck_](bool bn) {
    check->setText(checkText(trEnBn(bn, QStringLiteral("Seller consents to the sale & to storing these details (24 months)"),
                                    QStringLiteral("বিক্রেতা ডিভাইস বিক্রয় ও তথ্য সংরক্ষণে সম্মতি দিয়েছেন (২৪ মাস)"))));
  });
  connect(consentCheck_, &QCheckBox::toggled, this, [self](bool on) {
    if (!self || self->refreshing_) return;
    self->consentGiven_ = on;
    self->onChanged_(true);
  });
  column->addWidget(consentCheck_, 0, Qt::AlignLeft);
}

// One row serves both the seller's and the nominee's document. value points at idType_ or
// nomineeIdType_, which the picker reads and writes through it, so it must point at a member of
// this section: the test of self before writing protects the pointer only then.
QWidget *IntakeKycSection::idTypeRow(const char *en, const char *bn, const QString &key, QString *value) {
  const QPointer<IntakeKycSection> self(this);
  return texts_.pickerRow(
      IntakeFormTexts::words(en, bn), trade_in::kIdTypes, key, [](const QString &o) { return o; },
      [](const QString &o, bool bengali) { return trade_in::idTypeLabel(o, bengali); }, [value] { return *value; },
      [self, value](const QString &o) {
        if (!self) return;
        *value = o;
        self->onChanged_(true);
      },
      this);
}

// Builds the badge and the button side by side and stores both under the seller's or the nominee's
// members. refresh decides which one shows: the badge for a verified number, the button for an
// unverified one that can be checked, or neither.
QWidget *IntakeKycSection::phoneVerifySuffix(bool nominee, QWidget *parent) {
  const QPointer<IntakeKycSection> self(this);
  auto *holder = new QWidget(parent);
  auto *row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  QLabel *badge = texts_.text(IntakeFormTexts::words("Verified ✓", "যাচাইকৃত ✓"), kitTextTheme().bodySmall, ColorToken::success,
                              nominee ? QStringLiteral("tradein-kyc-nominee-phone-verified-badge")
                                      : QStringLiteral("tradein-kyc-seller-phone-verified-badge"),
                              holder);
  QFont bold = badge->font();
  bold.setPixelSize(12);
  bold.setBold(true);
  badge->setFont(bold);
  badge->setWordWrap(false);
  auto *verify = new QPushButton(holder);
  texts_.told([verify](bool bn) { verify->setText(trEnBn(bn, QStringLiteral("Verify"), QStringLiteral("যাচাই"))); });
  verify->setObjectName(nominee ? QStringLiteral("tradein-kyc-nominee-phone-verify") : QStringLiteral("tradein-kyc-seller-phone-verify"));
  verify->setProperty("variant", QStringLiteral("text"));
  verify->setMinimumHeight(36);
  connect(verify, &QPushButton::clicked, this, [self, nominee] {
    if (self) fireAndForget(self->openPhoneOtpDialog(nominee), QStringLiteral("trade_in.phone_otp.open"));
  });
  row->addWidget(badge);
  row->addWidget(verify);
  (nominee ? nomineePhoneBadge_ : sellerPhoneBadge_) = badge;
  (nominee ? nomineePhoneVerify_ : sellerPhoneVerify_) = verify;
  return holder;
}

// The photos live in the slot widget, and the caller gets a reference into it, good only as long
// as the section stands. The consent video works the same way.
const KycPhotos &IntakeKycSection::kycPhotos() const { return photoSlots_->photos(); }

const std::optional<CapturedVideo> &IntakeKycSection::consentVideo() const { return videoSlot_->video(); }

// Id128 writes the UUID as 32 hex digits without braces or dashes, so an id has 36 characters with
// its prefix. Later calls return the stored one, which keeps everything filed under this intake
// together.
QString IntakeKycSection::ensureIntakeId() {
  if (!intakeId_) intakeId_ = QStringLiteral("tin_") + QUuid::createUuid().toString(QUuid::Id128);
  return *intakeId_;
}

// The clock is read at each call and the day is not stored, so the age check and the picker's
// limit move on when a form stays open past midnight.
QDate IntakeKycSection::today() const { return trade_in::intakeToday(*container_.read(clockProvider)); }

qint64 IntakeKycSection::nowSeconds() const { return trade_in::intakeNowSeconds(*container_.read(clockProvider)); }

bool IntakeKycSection::sellerIs18Plus() const { return trade_in::isAdultOn(sellerDob_, today()); }

bool IntakeKycSection::sellerEmailLooksValid() const { return trade_in::emailLooksValid(fields_.sellerEmail->text()); }

// Worked out afresh from the field's present text, the number that was proved, the time of the
// proof and the time now. No verified flag is kept, so nothing has to be reset when the text is
// edited; the nominee's check does the same.
bool IntakeKycSection::sellerPhoneVerified() const {
  return trade_in::phoneStillVerified(fields_.sellerPhone->text(), sellerPhoneVerifiedMsisdn_, sellerPhoneVerifiedAt_, nowSeconds());
}

bool IntakeKycSection::nomineePhoneVerified() const {
  return trade_in::phoneStillVerified(fields_.nomineePhone->text(), nomineePhoneVerifiedMsisdn_, nomineePhoneVerifiedAt_, nowSeconds());
}

// Copies the ten choices held here. The typed texts, the media and the intake id are not included.
// A new choice needs a line here and one in restore, or it is lost when the draft comes back.
void IntakeKycSection::writeTo(TradeInIntakeDraft &d) const {
  d.sellerPhoneVerifiedMsisdn = sellerPhoneVerifiedMsisdn_;
  d.sellerPhoneVerifiedAtEpoch = sellerPhoneVerifiedAt_;
  d.idType = idType_;
  d.sellerDob = sellerDob_;
  d.nomineePhoneVerifiedMsisdn = nomineePhoneVerifiedMsisdn_;
  d.nomineePhoneVerifiedAtEpoch = nomineePhoneVerifiedAt_;
  d.nomineeIdType = nomineeIdType_;
  d.nomineeRelation = nomineeRelation_;
  d.nomineeConsentAcknowledged = nomineeConsentAcknowledged_;
  d.consentGiven = consentGiven_;
}

// Sets the members only: nothing on screen changes until refresh(true), and onChanged_ is not
// called, so loading a draft does not ask for it to be saved.
void IntakeKycSection::restore(const TradeInIntakeDraft &draft) {
  idType_ = draft.idType;
  nomineeIdType_ = draft.nomineeIdType;
  nomineeRelation_ = draft.nomineeRelation;
  nomineeConsentAcknowledged_ = draft.nomineeConsentAcknowledged;
  consentGiven_ = draft.consentGiven;
  sellerPhoneVerifiedMsisdn_ = draft.sellerPhoneVerifiedMsisdn;
  sellerPhoneVerifiedAt_ = draft.sellerPhoneVerifiedAtEpoch;
  nomineePhoneVerifiedMsisdn_ = draft.nomineePhoneVerifiedMsisdn;
  nomineePhoneVerifiedAt_ = draft.nomineePhoneVerifiedAtEpoch;
  sellerDob_ = draft.sellerDob;
}

// The values come from the defaults of an empty draft, not from the initialisers of this class, so
// the two should agree. The intake id, the photos and the video are left as they are.
void IntakeKycSection::clear() { restore(TradeInIntakeDraft{}); }

// Brings the screen in line with the members and the field texts, and is meant to be called again
// after each change. When the section is hidden, only its visibility and the shared fields' keys
// change; the fields are not handed back here, and the rest waits for the next full refresh.
void IntakeKycSection::refresh(bool full) {
  setVisible(full);
  // The seller's four fields carry the section's keys while they stand in it, the picker's otherwise.
  const std::pair<QLineEdit *, std::pair<const char *, const char *>> keys[] = {
      {fields_.sellerName, {"tradein-kyc-seller-name-field", "tradein-seller-name-field"}},
      {fields_.sellerPhone, {"tradein-kyc-seller-phone-field", "tradein-seller-phone-field"}},
      {fields_.sellerEmail, {"tradein-kyc-seller-email-field", "tradein-seller-email-field"}},
      {fields_.sellerAddress, {"tradein-kyc-address-field", "tradein-seller-address-field"}}};
  for (const auto &[edit, names] : keys) edit->setObjectName(QString::fromLatin1(full ? names.first : names.second));
  if (!full) return;
  for (const auto &[slot, edit] : fieldSlots_) {
    // The index is negative when the field stands elsewhere, for instance in the seller picker,
    // and adding it takes it over from there. A field already in its slot is left alone, so a
    // refresh while the user types does not pull it out. It is shown explicitly because a move to
    // a new parent can leave it hidden.
    if (slot->indexOf(edit) < 0) slot->addWidget(edit);
    edit->show();
  }
  const bool otp = canProveTradeInPhones(container_);
  const auto suffix = [&otp](bool verified, const QString &text, QWidget *badge, QWidget *verify) {
    badge->setVisible(verified);
    // Verify is offered only when a check could start: the number is not verified yet, proving is
    // available and the trimmed text is a number that normalises. openPhoneOtpDialog asks for the
    // same two conditions again.
    verify->setVisible(!verified && otp && normalizeBdMsisdn(trimText(text)).has_value());
  };
  suffix(sellerPhoneVerified(), fields_.sellerPhone->text(), sellerPhoneBadge_, sellerPhoneVerify_);
  suffix(nomineePhoneVerified(), fields_.nomineePhone->text(), nomineePhoneBadge_, nomineePhoneVerify_);
  emailError_->setVisible(!sellerEmailLooksValid());
  const bool bn = texts_.bengali();
  if (sellerDob_) {
    dobValue_->setText(trade_in::dobText(*sellerDob_));
    setEntryTone(dobValue_, ColorToken::fg);
  } else {
    dobValue_->setText(trEnBn(bn, QStringLiteral("Date of birth (18+)"), QStringLiteral("জন্ম তারিখ (১৮+)")));
    setEntryTone(dobValue_, ColorToken::fgMuted);
  }
  // A date not given yet shows the placeholder and no error. The picker has its own upper limit,
  // but a date restored from a draft does not pass through it, so the age is tested here as well.
  dobError_->setVisible(sellerDob_.has_value() && !sellerIs18Plus());
  // Setting the checks from the state is no tick of the user's.
  refreshing_ = true;
  nomineeConsentCheck_->setChecked(nomineeConsentAcknowledged_);
  consentCheck_->setChecked(consentGiven_);
  refreshing_ = false;
  photoSlots_->refresh();
  videoSlot_->refresh();
}

QCoro::Task<void> IntakeKycSection::pickDob() {
  const QPointer<IntakeKycSection> self(this);
  const QDate latest = trade_in::latestAdultBirthDate(today());
  const QDate first(1920, 1, 1);
  // A stored date is pulled into the allowed range, so one in 1910 opens the calendar on 1 January
  // 1920 and one after latest opens it on latest. Without a stored date it opens on latest.
  // std::clamp needs first to be no later than latest.
  const QDate initial = sellerDob_ ? std::clamp(*sellerDob_, first, latest) : latest;
  const std::optional<QDate> picked = co_await showDobPicker(this, initial, first, latest, "Date of birth (18+)", "জন্ম তারিখ (১৮+)");
  // The section may have been destroyed while the sheet was open, so self is tested before any
  // member is touched. A cancelled sheet leaves the old date and reports no change.
  if (!self || !picked) co_return;
  self->sellerDob_ = picked;
  self->onChanged_(true);
}

QCoro::Task<void> IntakeKycSection::openPhoneOtpDialog(bool nominee) {
  const QPointer<IntakeKycSection> self(this);
  const std::optional<TradeInPhoneProof> proof = tradeInPhoneProof(container_);
  const QString phone = trimText((nominee ? fields_.nomineePhone : fields_.sellerPhone)->text());
  // The number is fixed before the dialog opens, so the proof is stored for the number that was
  // checked even if the field has changed meanwhile. The verified test then compares that number
  // with what the field holds.
  const std::optional<QString> normalised = normalizeBdMsisdn(phone);
  // The button can be clicked after the conditions that showed it have changed, so without a way
  // to prove phones or a usable number this ends quietly.
  if (!proof || !normalised) co_return;
  const std::optional<qint64> verifiedAt =
      co_await showPhoneOtpDialog(this, *proof, phone, *container_.read(clockProvider), *container_.read(timerFactoryProvider));
  if (!self || !verifiedAt) co_return;
  // Number and time are set together, as the verified test uses both; a failed or cancelled check
  // returned above and keeps any earlier proof.
  if (nominee) {
    self->nomineePhoneVerifiedMsisdn_ = normalised;
    self->nomineePhoneVerifiedAt_ = verifiedAt;
  } else {
    self->sellerPhoneVerifiedMsisdn_ = normalised;
    self->sellerPhoneVerifiedAt_ = verifiedAt;
  }
  self->onChanged_(true);
}

// Both ids are taken by value because a coroutine can outlast its caller's strings. The intake id
// is the one passed in, not intakeId_, so the caller must pass the id the media belongs to.
QCoro::Task<Result<int, KycMediaQueueFailure>> IntakeKycSection::enqueueMedia(QString intakeId, QString unitId) {
  // None until the database is open: then nothing can be queued, which the answer says.
  std::shared_ptr<TradeInMediaQueue> queue = container_.read(tradeInMediaQueueProvider);
  // The queue pointer is passed on without a test, so the called function is the one that turns a
  // null queue into the failure answer.
  co_return co_await enqueueKycMediaToQueue(consentVideo(), std::move(intakeId), kycPhotos(), std::move(queue), std::move(unitId));
}

}  // namespace tavro
