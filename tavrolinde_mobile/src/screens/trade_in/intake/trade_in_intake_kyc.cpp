// The full identity check of the buyback form: who sells (name, phone, date of birth, parents, address,
// e-mail, identity document), the phone hand-off, the identity photos, the nominee, the consent video and
// the two consents. The section edits the form's own fields and state; the seller's four fields are shared
// with the quick buyback's seller picker, so they move into the section whenever it shows.
#include "tavrolinde_mobile/src/net/signup_phone_otp_types.h"
#include "tavrolinde_mobile/src/state/trade_in_phone_otp.h"
#include "tavrolinde_mobile/src/screens/labels/label_flow_layout.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_phone_handoff_panel_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_phone_otp_dialog.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_screen_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_kyc_rules.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QTextCharFormat>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace {

// The date-of-birth control: a caption, the date (or its placeholder) with a calendar icon, and an error
// line under it; a click or Enter opens the picker.
class KycDobField final : public QFrame {
 public:
  KycDobField(std::function<void()> onTap, QWidget *parent) : QFrame(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    // A release counts as a click with the left button and while still over the field, so pressing
    // and then dragging off opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    QFrame::mouseReleaseEvent(event);
  }
  void keyPressEvent(QKeyEvent *event) override {
    // The keys handled here, Space among them, stop at the field; the others go to QFrame, which
    // lets them travel on to the parent.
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

// Returns a box without words. The caller sets them through told, so they follow the language, and
// passes them through checkText, so that an ampersand shows.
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
  // The help texts are captured as bare pointers and must outlast the sheet; pickDob passes string
  // literals, which do.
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
    // The calendar does not let a day outside this range be selected, so neither OK nor a
    // double-click can return one. The range is what holds the picker to adult birth dates, as no
    // check follows on the way out.
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setLocale(panel->locale());
    // The weekday names in the theme's text colour on its surface: the default header is light whatever the
    // theme, and the dark theme's light text vanished on it.
    bindStyleSheet(calendar, [calendar](const ViraroziColors &colors) {
      QTextCharFormat header = calendar->headerTextFormat();
      header.setForeground(colors.get(ColorToken::fgMuted));
      header.setBackground(colors.get(ColorToken::surface));
      calendar->setHeaderTextFormat(header);
      // The weekday header takes its colours through a text format and not through a style sheet,
      // so the binding is used for the colours it passes in and the sheet it returns is empty.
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
    // The local words ends with the builder, so the watcher keeps its own copy, taken after the
    // last text was added. The calendar draws its month and weekday names from its locale and
    // needs that set separately from the words.
    watchLocale(panel, [panel, calendar, words] {
      words.tellAgain(isBengaliContext(panel));
      calendar->setLocale(panel->locale());
    });
    // Dismissing gives no date, which pickDob receives as an empty optional and takes as "leave
    // the old one".
    QObject::connect(cancel, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    QObject::connect(ok, &QPushButton::clicked, panel, [&route, calendar] { route.close(calendar->selectedDate()); });
    // The activated signal comes from Enter or a double-click on a day and closes the sheet with
    // it at once. A single click just moves the selection, which OK then reads.
    QObject::connect(calendar, &QCalendarWidget::activated, panel, [&route](QDate day) { route.close(day); });
    return panel;
  };
  co_return co_await showAppModalSheet<QDate>(context, std::move(build));
}

}  // namespace

// The date is that of the injected clock in the device's local time zone, so an age limit worked
// out from it moves on at local midnight.
QDate TradeInIntakeScreen::today() const {
  return QDateTime::fromMSecsSinceEpoch(container_.read(clockProvider)->nowMillis()).date();
}

// Integer division drops the fraction: 1,999,999 microseconds count as 1 second. The verified
// checks compare against this value, so the stored verification times have to be in seconds as
// well.
qint64 TradeInIntakeScreen::nowSeconds() const { return container_.read(clockProvider)->nowMicros() / 1'000'000; }

bool TradeInIntakeScreen::sellerIs18Plus() const { return trade_in::isAdultOn(sellerDob_, today()); }

bool TradeInIntakeScreen::sellerEmailLooksValid() const { return trade_in::emailLooksValid(fields_[sellerEmail]->text()); }

// No verified flag is stored. The answer is worked out on each call from the field's present text,
// the number that was proved, the time of the proof and the current time, so nothing has to be
// reset when the phone is edited.
bool TradeInIntakeScreen::sellerPhoneVerified() const {
  return trade_in::phoneStillVerified(fields_[sellerPhone]->text(), sellerPhoneVerifiedMsisdn_, sellerPhoneVerifiedAt_, nowSeconds());
}

// Uses the nominee's own number and time, so a proof of the seller's phone does not carry over to
// the nominee, even when the two numbers are equal.
bool TradeInIntakeScreen::nomineePhoneVerified() const {
  return trade_in::phoneStillVerified(fields_[nomineePhone]->text(), nomineePhoneVerifiedMsisdn_, nomineePhoneVerifiedAt_, nowSeconds());
}

// Makes both the "Verified" badge and the Verify button for one phone and leaves it to
// refreshKycSection to show one of them or neither. The nominee flag selects the object names, the
// phone the dialog is opened for and the members that remember the two widgets. Both variants must
// have been built before the first refresh of a shown section, which uses all four pointers
// unchecked.
QWidget *TradeInIntakeScreen::phoneVerifySuffix(bool nominee, QWidget *parent) {
  const QPointer<TradeInIntakeScreen> self(this);
  auto *holder = new QWidget(parent);
  auto *row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  QLabel *badge = toldText(words("Verified ✓", "যাচাইকৃত ✓"), kitTextTheme().bodySmall, ColorToken::success,
                            nominee ? QStringLiteral("tradein-kyc-nominee-phone-verified-badge")
                                    : QStringLiteral("tradein-kyc-seller-phone-verified-badge"),
                            holder);
  QFont bold = badge->font();
  bold.setPixelSize(12);
  bold.setBold(true);
  badge->setFont(bold);
  badge->setWordWrap(false);
  auto *verify = new QPushButton(holder);
  told([verify](bool bn) { verify->setText(trEnBn(bn, QStringLiteral("Verify"), QStringLiteral("যাচাই"))); });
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

// Lays out the section from top to bottom and leaves values, error lines and visibility to
// refreshKycSection. The four seller fields are not placed here: sharedSlot merely records which
// layout each belongs to, while the remaining fields go in at once through captioned. The slot
// list is appended to and not emptied first, so building a second section would leave the slots of
// the first in it.
QWidget *TradeInIntakeScreen::buildKycSection(QWidget *parent) {
  const QPointer<TradeInIntakeScreen> self(this);
  auto *section = new QWidget(parent);
  section->setObjectName(QStringLiteral("tradein-kyc-section"));
  auto *column = new QVBoxLayout(section);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(12);

  QLabel *title = toldText(words("Seller KYC", "বিক্রেতা কেওয়াইসি"), kitTextTheme().titleSmall, ColorToken::fg, QString(), section);
  QFont titleFont = title->font();
  titleFont.setPixelSize(16);
  titleFont.setBold(true);
  title->setFont(titleFont);
  column->addWidget(title);
  column->addWidget(toldText(words("KYC is required for this shop — identity, nominee & consent", "এই দোকানে কেওয়াইসি বাধ্যতামূলক — পরিচয়, নমিনি ও সম্মতি প্রয়োজন"),
                             kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), section));

  // A caption over a slot a shared seller field comes back to whenever the section shows.
  const auto sharedSlot = [this](const char *en, const char *bn, Field which, QWidget *owner) {
    auto *box = new QWidget(owner);
    auto *lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    QLabel *caption = toldText(words(en, bn), kitTextTheme().labelMedium, ColorToken::fgMuted, QString(), box);
    lines->addWidget(caption);
    fields_[which]->setAccessibleName(caption->text());
    kycFieldSlots_.append({lines, fields_[which]});
    return std::pair<QWidget *, QVBoxLayout *>{box, lines};
  };
  const auto captioned = [this](const char *en, const char *bn, Field which, QWidget *owner) {
    return toldCaptioned(words(en, bn), fields_[which], owner);
  };

  column->addWidget(sharedSlot("Seller full name", "বিক্রেতার পূর্ণ নাম", sellerName, section).first);

  // Phone with its verify control, beside the date of birth.
  auto *phoneRow = new QWidget(section);
  auto *phoneRowLayout = new QHBoxLayout(phoneRow);
  phoneRowLayout->setContentsMargins(0, 0, 0, 0);
  phoneRowLayout->setSpacing(12);
  auto [phoneBox, phoneLines] = sharedSlot("Phone (optional)", "ফোন (ঐচ্ছিক)", sellerPhone, phoneRow);
  // sharedSlot has just recorded the phone directly under its caption, but it needs a place beside
  // the Verify control. That entry is dropped and the field recorded again with the inner slot.
  // With both entries in the list, each refresh would move the field from one layout to the other
  // and back. removeLast relies on no other slot being added in between.
  kycFieldSlots_.removeLast();
  auto *phoneWithSuffix = new QWidget(phoneBox);
  auto *phoneLine = new QHBoxLayout(phoneWithSuffix);
  phoneLine->setContentsMargins(0, 0, 0, 0);
  phoneLine->setSpacing(6);
  phoneLines->addWidget(phoneWithSuffix);
  // A layout of its own keeps the place to the left of the suffix. addWidget appends, so a field
  // coming back straight into phoneLine would land after the Verify button.
  auto *phoneFieldSlot = new QVBoxLayout;
  phoneFieldSlot->setContentsMargins(0, 0, 0, 0);
  phoneLine->addLayout(phoneFieldSlot, 1);
  phoneLine->addWidget(phoneVerifySuffix(false, phoneWithSuffix));
  kycFieldSlots_.append({phoneFieldSlot, fields_[sellerPhone]});
  phoneRowLayout->addWidget(phoneBox, 1);

  auto *dobBox = new QWidget(phoneRow);
  auto *dobLines = new QVBoxLayout(dobBox);
  dobLines->setContentsMargins(0, 0, 0, 0);
  dobLines->setSpacing(4);
  dobLines->addWidget(toldText(words("Date of birth", "জন্ম তারিখ"), kitTextTheme().labelMedium, ColorToken::fgMuted, QString(), dobBox));
  auto *dob = new KycDobField([self] {
    if (self) fireAndForget(self->pickDob(), QStringLiteral("trade-in.pick-dob"));
  }, dobBox);
  dob->setObjectName(QStringLiteral("tradein-kyc-dob-field"));
  told([dob](bool bn) { dob->setAccessibleName(trEnBn(bn, QStringLiteral("Date of birth"), QStringLiteral("জন্ম তারিখ"))); });
  dob->setMinimumHeight(36);
  dob->setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(dob, [](const ViraroziColors &colors) {
    // The rule is tied to the object name set above, and the two must stay equal. Without the
    // selector the border and background would also apply to the labels inside the field.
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
  dobError_ = toldText(words("Under 18", "১৮ বছরের কম"), kitTextTheme().bodySmall, ColorToken::danger, QStringLiteral("tradein-kyc-dob-error"), dobBox);
  dobLines->addWidget(dobError_);
  phoneRowLayout->addWidget(dobBox, 1, Qt::AlignTop);
  column->addWidget(phoneRow);

  auto *parents = new QWidget(section);
  auto *parentsRow = new QHBoxLayout(parents);
  parentsRow->setContentsMargins(0, 0, 0, 0);
  parentsRow->setSpacing(12);
  parentsRow->addWidget(captioned("Father's name (optional)", "পিতার নাম (ঐচ্ছিক)", fatherName, parents), 1);
  parentsRow->addWidget(captioned("Mother's name (optional)", "মাতার নাম (ঐচ্ছিক)", motherName, parents), 1);
  column->addWidget(parents);
  column->addWidget(sharedSlot("Address (optional)", "ঠিকানা (ঐচ্ছিক)", sellerAddress, section).first);
  auto [emailBox, emailLines] = sharedSlot("Seller email", "বিক্রেতার ইমেইল", sellerEmail, section);
  // The same exchange as for the phone: the recorded slot is replaced by an inner one above the
  // error line, because a field appended to emailLines later would end up below the error.
  kycFieldSlots_.removeLast();
  auto *emailFieldSlot = new QVBoxLayout;
  emailFieldSlot->setContentsMargins(0, 0, 0, 0);
  emailLines->addLayout(emailFieldSlot);
  kycFieldSlots_.append({emailFieldSlot, fields_[sellerEmail]});
  emailError_ = toldText(words("That doesn't look like an email", "ইমেইলটি সঠিক মনে হচ্ছে না"), kitTextTheme().bodySmall, ColorToken::danger,
                         QStringLiteral("tradein-kyc-seller-email-error"), emailBox);
  emailLines->addWidget(emailError_);
  column->addWidget(emailBox);

  const Words idHint = words("Stored securely as the shop's legal record (printed on the payout voucher for police/court)",
                             "দোকানের আইনি রেকর্ড হিসেবে নিরাপদে সংরক্ষিত (পুলিশ/আদালতের জন্য পরিশোধ ভাউচারে ছাপা হয়)");
  // One builder serves the seller's and the nominee's document. The member pointer says which
  // string the row reads and writes, so a choice in one row leaves the other untouched. The new
  // value is stored before rebuild, which redraws from it, and before the autosave is scheduled.
  const auto idRow = [this, self](Words caption, const QString &key, QString TradeInIntakeScreen::*value, QWidget *owner) {
    return pickerRow(
        std::move(caption), trade_in::kIdTypes, key, [](const QString &o) { return o; },
        [](const QString &o, bool bn) { return trade_in::idTypeLabel(o, bn); },
        [this, value] { return this->*value; },
        [self, value](const QString &o) {
          if (!self) return;
          (*self).*value = o;
          self->rebuild();
          self->scheduleAutosave();
        },
        owner);
  };
  column->addWidget(idRow(words("ID type", "পরিচয়পত্রের ধরন"), QStringLiteral("tradein-kyc-idtype"), &TradeInIntakeScreen::idType_, section));
  column->addWidget(captioned("ID number", "পরিচয়পত্র নম্বর", idNumber, section));
  column->addWidget(toldText(idHint, kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), section));

  handoffPanel_ = new IntakePhoneHandoffPanel(container_, handoffDraftId_,
                                              [self](HandoffCapture capture) -> QCoro::Task<bool> {
                                                // A capture can arrive after the screen has been
                                                // destroyed. The answer is then false, and nothing
                                                // of the screen is touched.
                                                if (!self) co_return false;
                                                co_return co_await self->onHandoffCapture(std::move(capture));
                                              },
                                              section);
  column->addWidget(handoffPanel_);

  column->addWidget(toldText(words("Identity photos", "পরিচয় ছবি"), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), section));
  column->addWidget(buildKycPhotoSlots(section));

  column->addWidget(toldText(words("Nominee", "নমিনি"), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), section));
  column->addWidget(captioned("Nominee name", "নমিনির নাম", nomineeName, section));
  auto *nomineePhoneBox = new QWidget(section);
  auto *nomineePhoneLine = new QHBoxLayout(nomineePhoneBox);
  nomineePhoneLine->setContentsMargins(0, 0, 0, 0);
  nomineePhoneLine->setSpacing(6);
  nomineePhoneLine->addWidget(captioned("Nominee phone (optional)", "নমিনির ফোন (ঐচ্ছিক)", nomineePhone, nomineePhoneBox), 1);
  nomineePhoneLine->addWidget(phoneVerifySuffix(true, nomineePhoneBox), 0, Qt::AlignBottom);
  column->addWidget(nomineePhoneBox);
  column->addWidget(pickerRow(
      words("Relation", "সম্পর্ক"), trade_in::kNomineeRelations, QStringLiteral("tradein-kyc-nominee-relation"),
      [](const QString &o) { return o; }, [](const QString &o, bool bn) { return trade_in::nomineeRelationLabel(o, bn); },
      [this] { return nomineeRelation_; },
      [self](const QString &o) {
        if (!self) return;
        self->nomineeRelation_ = o;
        self->rebuild();
        self->scheduleAutosave();
      },
      section));
  column->addWidget(idRow(words("Nominee ID type (optional)", "নমিনির পরিচয়পত্রের ধরন (ঐচ্ছিক)"), QStringLiteral("tradein-kyc-nominee-idtype"),
                          &TradeInIntakeScreen::nomineeIdType_, section));
  column->addWidget(captioned("Nominee ID number (optional)", "নমিনির পরিচয়পত্র নম্বর (ঐচ্ছিক)", nomineeIdNumber, section));
  column->addWidget(toldText(idHint, kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), section));
  nomineeConsentCheck_ = kycCheck(QStringLiteral("tradein-kyc-nominee-consent-check"), section);
  told([check = nomineeConsentCheck_](bool bn) {
    check->setText(checkText(trEnBn(bn, QStringLiteral("Seller confirms authority to register the nominee details"),
                                    QStringLiteral("নমিনির তথ্য নিবন্ধনের অনুমতি আছে বলে বিক্রেতা নিশ্চিত করছেন"))));
  });
  connect(nomineeConsentCheck_, &QCheckBox::toggled, this, [self](bool on) {
    // setChecked in refreshKycSection emits toggled just as a click does. While rebuilding_ is set
    // the signal is ignored, so a redraw does not start another rebuild or schedule a save.
    if (!self || self->rebuilding_) return;
    self->nomineeConsentAcknowledged_ = on;
    self->rebuild();
    self->scheduleAutosave();
  });
  column->addWidget(nomineeConsentCheck_, 0, Qt::AlignLeft);  // as wide as its words: a click beside them does nothing
  column->addWidget(buildConsentVideoSlot(section));
  consentCheck_ = kycCheck(QStringLiteral("tradein-kyc-consent-check"), section);
  told([check = consentCheck_](bool bn) {
    check->setText(checkText(trEnBn(bn, QStringLiteral("Seller consents to the sale & to storing these details (24 months)"),
                                    QStringLiteral("বিক্রেতা ডিভাইস বিক্রয় ও তথ্য সংরক্ষণে সম্মতি দিয়েছেন (২৪ মাস)"))));
  });
  connect(consentCheck_, &QCheckBox::toggled, this, [self](bool on) {
    // Guarded like the nominee's box and for the same reason. The two boxes write separate flags,
    // so ticking one does not imply the other.
    if (!self || self->rebuilding_) return;
    self->consentGiven_ = on;
    self->rebuild();
    self->scheduleAutosave();
  });
  column->addWidget(consentCheck_, 0, Qt::AlignLeft);
  return section;
}

// Brings the widgets in line with the screen's state and can be repeated freely, as it stores
// nothing about the seller. The object names are set even when the section is hidden, because the
// same line edits then serve the seller picker under its own keys. The rest runs for a full check
// alone, and it needs the section to have been built.
void TradeInIntakeScreen::refreshKycSection() {
  const bool full = effectiveFullKyc();
  kycSection_->setVisible(full);
  // The seller's four fields carry the section's keys while they stand in it, the picker's otherwise.
  const std::pair<Field, std::pair<const char *, const char *>> keys[] = {
      {sellerName, {"tradein-kyc-seller-name-field", "tradein-seller-name-field"}},
      {sellerPhone, {"tradein-kyc-seller-phone-field", "tradein-seller-phone-field"}},
      {sellerEmail, {"tradein-kyc-seller-email-field", "tradein-seller-email-field"}},
      {sellerAddress, {"tradein-kyc-address-field", "tradein-seller-address-field"}}};
  for (const auto &[which, names] : keys) fields_[which]->setObjectName(QString::fromLatin1(full ? names.first : names.second));
  if (!full) return;
  for (const auto &[slot, edit] : kycFieldSlots_) {
    // A negative index means the field stands somewhere else, such as the picker's manual body,
    // and addWidget then takes it over. A field already in its slot is not added again, so a
    // refresh during typing does not disturb it. show is called either way, because the picker
    // hides the fields when it hands them back.
    if (slot->indexOf(edit) < 0) slot->addWidget(edit);
    edit->show();
  }
  const bool otp = canProveTradeInPhones(container_);
  const auto suffix = [&otp](bool verified, const QString &text, QWidget *badge, QWidget *verify) {
    badge->setVisible(verified);
    // Three things must hold for the button: the phone is not verified yet, a proof can be made at
    // all, and the trimmed text normalises to a number. A half-typed phone therefore shows neither
    // badge nor button.
    verify->setVisible(!verified && otp && normalizeBdMsisdn(trimText(text)).has_value());
  };
  suffix(sellerPhoneVerified(), fields_[sellerPhone]->text(), sellerPhoneBadge_, sellerPhoneVerify_);
  suffix(nomineePhoneVerified(), fields_[nomineePhone]->text(), nomineePhoneBadge_, nomineePhoneVerify_);
  emailError_->setVisible(!sellerEmailLooksValid());
  const bool bn = bengali_;
  // Both branches set the colour as well as the text, since one label serves for the date and the
  // placeholder; otherwise a date picked after the placeholder would stay muted.
  if (sellerDob_) {
    dobValue_->setText(trade_in::dobText(*sellerDob_));
    setEntryTone(dobValue_, ColorToken::fg);
  } else {
    dobValue_->setText(trEnBn(bn, QStringLiteral("Date of birth (18+)"), QStringLiteral("জন্ম তারিখ (১৮+)")));
    setEntryTone(dobValue_, ColorToken::fgMuted);
  }
  // A missing date is no error and shows the placeholder alone; the line is for a date that is
  // present and too recent. pickDob offers no such day, so it covers dates that reached sellerDob_
  // in another way.
  dobError_->setVisible(sellerDob_.has_value() && !sellerIs18Plus());
  // Sets the boxes from the stored flags, so the flags and not the widgets are the record of what
  // was agreed.
  nomineeConsentCheck_->setChecked(nomineeConsentAcknowledged_);
  consentCheck_->setChecked(consentGiven_);
  refreshKycMedia();
}

// Offers the days from 1 January 1920 to the latest birth date that counts as adult today. A
// stored date is pulled into that range before it is used as the start, so one from 1915 opens on
// 1 January 1920; with no date stored the picker opens on the latest day allowed.
QCoro::Task<void> TradeInIntakeScreen::pickDob() {
  const QPointer<TradeInIntakeScreen> self(this);
  const QDate latest = trade_in::latestAdultBirthDate(today());
  const QDate first(1920, 1, 1);
  const QDate initial = sellerDob_ ? std::clamp(*sellerDob_, first, latest) : latest;
  const std::optional<QDate> picked =
      co_await showDobPicker(this, initial, first, latest, "Date of birth (18+)", "জন্ম তারিখ (১৮+)");
  // The screen can be destroyed while the sheet is open, so after the wait its members are reached
  // through self. Closing the picker without a day keeps the earlier date and schedules no save.
  if (!self || !picked) co_return;
  self->sellerDob_ = picked;
  self->rebuild();
  self->scheduleAutosave();
}

// Runs the code dialog for one phone and records the proof if it ends with a time. The phone is
// read and normalised before the wait, so what is recorded is the number the dialog was opened
// for, not what the field may hold by then.
QCoro::Task<void> TradeInIntakeScreen::openPhoneOtpDialog(bool nominee) {
  const QPointer<TradeInIntakeScreen> self(this);
  const std::optional<TradeInPhoneProof> proof = tradeInPhoneProof(container_);
  const QString phone = trimText(fields_[nominee ? nomineePhone : sellerPhone]->text());
  const std::optional<QString> normalised = normalizeBdMsisdn(phone);
  // Returns without a message when there is no way to prove a phone or the text is not a number.
  // The button is normally hidden in these cases, but the state can change between the last
  // refresh and the click.
  if (!proof || !normalised) co_return;
  // The dialog gets the phone as typed, merely trimmed, while the normalised form is kept for the
  // record. The clock and the timer factory go in as references, so both have to outlast the
  // dialog.
  const std::optional<qint64> verifiedAt =
      co_await showPhoneOtpDialog(this, *proof, phone, *container_.read(clockProvider), *container_.read(timerFactoryProvider));
  if (!self || !verifiedAt) co_return;
  // The number and its time are stored together because the verified checks need both; a new time
  // beside an old number would vouch for the wrong phone.
  if (nominee) {
    self->nomineePhoneVerifiedMsisdn_ = normalised;
    self->nomineePhoneVerifiedAt_ = verifiedAt;
  } else {
    self->sellerPhoneVerifiedMsisdn_ = normalised;
    self->sellerPhoneVerifiedAt_ = verifiedAt;
  }
  // The rebuild comes after both values are stored, so the refresh can already replace the Verify
  // button with the badge.
  self->rebuild();
  self->scheduleAutosave();
}

}  // namespace tavro
