/*
 * Builds the wizard's pages over one shared VehicleIntakeValues, and the closing page shown once
 * the vehicle exists. Inputs start from the values, write edits straight back into them and then
 * call the `changed` hook, so the wizard reads the new state when it is told. Server work and the
 * date picker are reached through hooks; their results come back through the values and show at
 * the next refresh(). The KYC, spec and price constructors call refresh() last, because it uses
 * widgets they have just made. Views and handlers refer to the values without owning them, so the
 * values must outlive the views.
 */
#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_steps_p.h"

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tavro {

namespace vehicle_intake_steps_detail {

QVBoxLayout *stepColumn(QWidget *view) {
  auto *column = new QVBoxLayout(view);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  return column;
}

// An unset day gives the prompt that the date button shows. Otherwise the locale supplies month
// name and digits in the chosen language: 2 March 1990 reads "2 Mar 1990" in English, with no
// leading zero on the day.
QString dobText(const std::optional<QDate> &day, bool bn) {
  if (!day) return trEnBn(bn, QStringLiteral("Pick a date"), QStringLiteral("তারিখ বাছুন"));
  return QLocale(bn ? QLocale::Bengali : QLocale::English, QLocale::Bangladesh).toString(*day, QStringLiteral("d MMM yyyy"));
}

}  // namespace vehicle_intake_steps_detail

using namespace vehicle_intake_steps_detail;

// Offers the two ways into the wizard as radio rows. Their checked state is worked out while they
// are built, so after a pick the other row loses its mark when the step is built anew, not through
// anything done in this constructor.
VehicleIntakeEntryStep::VehicleIntakeEntryStep(VehicleIntakeValues &values, VehicleIntakeStepHooks hooks, bool bn, QWidget *parent)
    : VehicleIntakeStepView(parent) {
  setObjectName(QStringLiteral("vehicle-intake-step-entry"));
  QVBoxLayout *column = stepColumn(this);
  column->addWidget(intakeHeading(trEnBn(bn, QStringLiteral("How do you want to add this vehicle?"), QStringLiteral("গাড়িটি কীভাবে যুক্ত করবেন?")), this));
  // Makes one click handler per choice. The choice is copied into the handler because the argument
  // is gone by the time of the click, while the values are held by reference so that the pick
  // reaches the wizard's own state. pickEntry runs before the hook, so the wizard reacts to the
  // new choice.
  const auto pick = [&values, hooks](const QString &choice) {
    return [&values, hooks, choice] {
      values.pickEntry(choice);
      if (hooks.changed) hooks.changed();
    };
  };
  column->addWidget(intakeRadioRow(
      QStringLiteral("vehicle-intake-entry-seller"),
      trEnBn(bn, QStringLiteral("Buy a vehicle (seller KYC)"), QStringLiteral("একটি গাড়ি ক্রয় করুন (বিক্রেতার KYC)")),
      trEnBn(bn, QStringLiteral("Purchase or trade-in from a person — requires seller KYC + phone OTP, needs a connection."),
             QStringLiteral("কোনো ব্যক্তি/গ্রাহকের থেকে ক্রয় বা ট্রেড-ইন — বিক্রেতার KYC ও ফোন যাচাই প্রয়োজন, ইন্টারনেট সংযোগ আবশ্যক।")),
      values.entryChoice == QLatin1String("seller"), pick(QStringLiteral("seller")), this));
  // The id stands twice in this call, once in the comparison and once in the pick. The two must
  // stay equal, or a chosen row would not appear checked when the step is rebuilt.
  column->addWidget(intakeRadioRow(
      QStringLiteral("vehicle-intake-entry-existing-stock"),
      trEnBn(bn, QStringLiteral("Add a vehicle I already own (no KYC)"), QStringLiteral("আমার নিজের গাড়ি যুক্ত করুন (KYC নেই)")),
      trEnBn(bn, QStringLiteral("No seller — this is already your own dealer-lot stock. No KYC needed, works offline."),
             QStringLiteral("কোনো বিক্রেতা নেই — ডিলারের বিদ্যমান মজুদ। KYC প্রয়োজন নেই, অফলাইনেও কাজ করে।")),
      values.entryChoice == QLatin1String("existing_stock"), pick(QStringLiteral("existing_stock")), this));
}

// Asks how a vehicle taken from a person was acquired, and writes the answer to acquiredVia as
// "purchase" or "trade_in". The review step compares against the same ids, so renaming one here
// means changing it there too. A third value, "existing_stock", is not offered here but is known
// to the review; with it, neither row is checked.
VehicleIntakeAcquisitionStep::VehicleIntakeAcquisitionStep(VehicleIntakeValues &values, VehicleIntakeStepHooks hooks, bool bn, QWidget *parent)
    : VehicleIntakeStepView(parent) {
  setObjectName(QStringLiteral("vehicle-intake-step-acquisition"));
  QVBoxLayout *column = stepColumn(this);
  column->addWidget(intakeHeading(trEnBn(bn, QStringLiteral("How was this vehicle acquired?"), QStringLiteral("এই গাড়িটি কীভাবে সংগ্রহ করা হয়েছে?")), this));
  // One subtitle serves both rows, since a purchase and a trade-in need the same seller checks.
  const QString subtitle = trEnBn(bn, QStringLiteral("Requires seller KYC + phone OTP — needs a connection."),
                                  QStringLiteral("বিক্রেতার KYC ও ফোন যাচাই প্রয়োজন — ইন্টারনেট সংযোগ আবশ্যক।"));
  const auto pick = [&values, hooks](const QString &via) {
    return [&values, hooks, via] {
      values.acquiredVia = via;
      if (hooks.changed) hooks.changed();
    };
  };
  column->addWidget(intakeRadioRow(QStringLiteral("vehicle-intake-acquired-purchase"),
                                   trEnBn(bn, QStringLiteral("Purchase (from a person)"), QStringLiteral("ক্রয় (ব্যক্তির থেকে)")), subtitle,
                                   values.acquiredVia == QLatin1String("purchase"), pick(QStringLiteral("purchase")), this));
  column->addWidget(intakeRadioRow(QStringLiteral("vehicle-intake-acquired-trade-in"),
                                   trEnBn(bn, QStringLiteral("Trade-in (buy from a customer)"), QStringLiteral("ট্রেড-ইন (গ্রাহকের থেকে ক্রয়)")), subtitle,
                                   values.acquiredVia == QLatin1String("trade_in"), pick(QStringLiteral("trade_in")), this));
}

// Maps a stored id to its label. "birth_cert" has no branch of its own and takes the last return,
// as does an unknown or empty id. A further id type therefore needs a branch here as well as an
// entry in the constructor's list, or it would be labelled a birth certificate.
QString VehicleIntakeKycStep::idTypeLabel(const QString &type, bool bn) {
  if (type == QLatin1String("nid")) return trEnBn(bn, QStringLiteral("NID"), QStringLiteral("জাতীয় পরিচয়পত্র"));
  if (type == QLatin1String("passport")) return trEnBn(bn, QStringLiteral("Passport"), QStringLiteral("পাসপোর্ট"));
  if (type == QLatin1String("driving_license")) return trEnBn(bn, QStringLiteral("Driving license"), QStringLiteral("ড্রাইভিং লাইসেন্স"));
  return trEnBn(bn, QStringLiteral("Birth certificate"), QStringLiteral("জন্ম সনদ"));
}

// Lays out the seller form from top to bottom. Plain inputs are bound to the values and then left
// alone; the code controls, the message and the date button are kept as members because refresh()
// changes them later.
VehicleIntakeKycStep::VehicleIntakeKycStep(VehicleIntakeValues &values, VehicleIntakeStepHooks hooks, bool bn, QWidget *parent)
    : VehicleIntakeStepView(parent), values_(values), bn_(bn) {
  setObjectName(QStringLiteral("vehicle-intake-step-kyc"));
  QVBoxLayout *column = stepColumn(this);
  const std::function<void()> changed = hooks.changed;
  column->addWidget(intakeHeading(trEnBn(bn, QStringLiteral("Seller KYC"), QStringLiteral("বিক্রেতার KYC")), this));
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Seller name"), QStringLiteral("বিক্রেতার নাম")),
                                    intakeField(QStringLiteral("vehicle-intake-kyc-seller-name"), values.sellerName, changed, this), this));
  QLineEdit *phone = intakeField(QStringLiteral("vehicle-intake-kyc-seller-phone"), values.sellerPhone, changed, this);
  intakeNoSpaces(phone);
  // The hint steers the on-screen keyboard and does not reject characters. What is removed from
  // typed or pasted text is decided by the filter installed just before.
  phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Seller phone"), QStringLiteral("বিক্রেতার ফোন")), phone, this));

  auto *codeLine = new QHBoxLayout;
  codeLine->setSpacing(8);
  // Created without a label: refresh() chooses between sending and resending, and also decides
  // whether the button can be pressed.
  request_ = new QPushButton(this);
  request_->setObjectName(QStringLiteral("vehicle-intake-kyc-request-otp"));
  request_->setProperty("variant", QStringLiteral("outlined"));
  request_->setMinimumHeight(40);
  // The click just forwards the request and changes nothing in the view. The button goes grey once
  // the values say a code is under way and refresh() has run.
  connect(request_, &QPushButton::clicked, this, [hooks] {
    if (hooks.requestOtp) hooks.requestOtp();
  });
  codeLine->addWidget(request_);
  code_ = intakeField(QStringLiteral("vehicle-intake-kyc-otp-code"), values.otpCode, changed, this);
  // The limit of 6 matches the placeholder's promise of a six-digit code; change the two together.
  // Unlike the keyboard hint further down, the filter also applies to a hardware keyboard.
  installTextInputFilter(code_, digitsInputRule(6));
  code_->setPlaceholderText(trEnBn(bn, QStringLiteral("6-digit code"), QStringLiteral("৬-সংখ্যার কোড")));
  code_->setInputMethodHints(Qt::ImhDigitsOnly);
  codeLine->addWidget(code_, 1);
  column->addLayout(codeLine);
  verify_ = new QPushButton(trEnBn(bn, QStringLiteral("Verify"), QStringLiteral("যাচাই করুন")), this);
  verify_->setObjectName(QStringLiteral("vehicle-intake-kyc-verify-otp"));
  verify_->setProperty("variant", QStringLiteral("filled"));
  verify_->setMinimumHeight(40);
  connect(verify_, &QPushButton::clicked, this, [hooks] {
    if (hooks.verifyOtp) hooks.verifyOtp();
  });
  column->addWidget(verify_, 0, Qt::AlignLeft);
  // Starts empty and is filled, shown and coloured by refresh() from codeMessage.
  message_ = vehicleEntryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("vehicle-intake-kyc-otp-message"), this);
  column->addWidget(message_);

  // The ids are what gets stored in idType, while the labels are for display and change with the
  // language. Their order here is the order in the list, and the first is what the box shows when
  // the stored id matches none of them.
  IntakeOptions idTypes;
  for (const char *type : {"nid", "passport", "driving_license", "birth_cert"}) {
    idTypes.append({QLatin1String(type), idTypeLabel(QLatin1String(type), bn)});
  }
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("ID type"), QStringLiteral("পরিচয়পত্রের ধরন")),
                                    intakeChoice(QStringLiteral("vehicle-intake-kyc-id-type"), idTypes, values.idType, changed, this), this));
  QLineEdit *idNumber = intakeField(QStringLiteral("vehicle-intake-kyc-id-number"), values.idNumber, changed, this);
  intakeNoSpaces(idNumber);
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("ID number"), QStringLiteral("পরিচয়পত্র নম্বর")), idNumber, this));
  // The date is a button rather than a text field, so no free text has to be parsed. The picker
  // belongs to the hook; the chosen day lands in dateOfBirth and becomes the button's text in
  // refresh().
  dob_ = new QPushButton(this);
  dob_->setObjectName(QStringLiteral("vehicle-intake-kyc-dob"));
  dob_->setProperty("variant", QStringLiteral("outlined"));
  dob_->setIcon(themedIcon(QStringLiteral("calendar3"), ColorToken::fgMuted, dob_));
  dob_->setMinimumHeight(40);
  connect(dob_, &QPushButton::clicked, this, [hooks] {
    if (hooks.pickDob) hooks.pickDob();
  });
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Date of birth (optional)"), QStringLiteral("জন্ম তারিখ (ঐচ্ছিক)")), dob_, this));
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Father's name (optional)"), QStringLiteral("পিতার নাম (ঐচ্ছিক)")),
                                    intakeField(QStringLiteral("vehicle-intake-kyc-father-name"), values.fatherName, changed, this), this));
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Mother's name (optional)"), QStringLiteral("মাতার নাম (ঐচ্ছিক)")),
                                    intakeField(QStringLiteral("vehicle-intake-kyc-mother-name"), values.motherName, changed, this), this));
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Address (optional)"), QStringLiteral("ঠিকানা (ঐচ্ছিক)")),
                                    intakeMultiLine(QStringLiteral("vehicle-intake-kyc-seller-address"), values.sellerAddress, changed, this), this));
  QLineEdit *email = intakeField(QStringLiteral("vehicle-intake-kyc-seller-email"), values.sellerEmail, changed, this);
  intakeNoSpaces(email);
  email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Email (optional)"), QStringLiteral("ইমেইল (ঐচ্ছিক)")), email, this));
  auto *consent = new QCheckBox(trEnBn(bn, QStringLiteral("The seller consents to their information being recorded."),
                                       QStringLiteral("বিক্রেতা তার তথ্য সংরক্ষণে সম্মত হয়েছেন।")),
                                this);
  consent->setObjectName(QStringLiteral("vehicle-intake-kyc-consent"));
  // Set before the handler is connected, so restoring an earlier consent when the step is shown
  // again is not reported as a change.
  consent->setChecked(values.consentGiven);
  // toggled also fires when code changes the box, so a later setChecked that alters the state
  // would write to the values and notify the wizard.
  connect(consent, &QCheckBox::toggled, this, [this, changed](bool on) {
    values_.consentGiven = on;
    if (changed) changed();
  });
  column->addWidget(consent);
  // Must stay last: it dereferences the buttons, the code field and the message created above, and
  // it gives the two unlabelled buttons their first text.
  refresh();
}

// Derives the phone check's look from the values alone, so it can be called at any time and
// repeatedly. At first the button offers to send a code and the code field is hidden. Once
// codeRequested is set, it offers to resend, and the field and Verify appear. When the phone is
// verified both disappear again and the send button is disabled. Typed fields are not rewritten
// here, which leaves the user's cursor and text undisturbed.
void VehicleIntakeKycStep::refresh() {
  const bool verified = values_.phoneVerified();
  request_->setText(values_.codeRequested ? trEnBn(bn_, QStringLiteral("Resend code"), QStringLiteral("পুনরায় পাঠান"))
                                          : trEnBn(bn_, QStringLiteral("Send code"), QStringLiteral("কোড পাঠান")));
  // Blocked while a request is running, so a second tap cannot start another one, and blocked for
  // good as long as the phone counts as verified.
  request_->setEnabled(!values_.codeBusy && !verified);
  // Both conditions matter: without the second, the code field would stay on screen after a
  // successful check, because codeRequested may still be set.
  const bool asking = values_.codeRequested && !verified;
  code_->setVisible(asking);
  verify_->setVisible(asking);
  verify_->setEnabled(!values_.codeBusy);
  // An unset message hides the label instead of leaving it blank, so the layout gives it no row
  // and no spacing.
  message_->setVisible(values_.codeMessage.has_value());
  message_->setText(values_.codeMessage.value_or(QString()));
  // The tone follows the verified state, not the message: while the phone is unverified, a failure
  // and a plain notice look alike.
  setEntryTone(message_, verified ? ColorToken::success : ColorToken::fgMuted);
  dob_->setText(dobText(values_.dateOfBirth, bn_));
}

// Lays out the vehicle's details. The class is chosen with two buttons that refresh() keeps in
// step; the remaining inputs are bound directly to the values. A star in a caption is just text:
// nothing here enforces the field, and the wizard learns of edits through the `changed` hook.
VehicleIntakeSpecStep::VehicleIntakeSpecStep(VehicleIntakeValues &values, VehicleIntakeStepHooks hooks, bool bn, QWidget *parent)
    : VehicleIntakeStepView(parent), values_(values) {
  setObjectName(QStringLiteral("vehicle-intake-step-spec"));
  QVBoxLayout *column = stepColumn(this);
  const std::function<void()> changed = hooks.changed;
  column->addWidget(intakeHeading(trEnBn(bn, QStringLiteral("Spec & papers"), QStringLiteral("স্পেসিফিকেশন ও কাগজপত্র")), this));

  auto *classes = new QWidget(this);
  classes->setObjectName(QStringLiteral("vehicle-intake-spec-class"));
  auto *classLine = new QHBoxLayout(classes);
  classLine->setContentsMargins(0, 0, 0, 0);
  classLine->setSpacing(0);
  // Runs only during construction, so capturing the locals by reference is fine here. The click
  // handler inside outlives the constructor and therefore copies its value and callback.
  const auto segment = [&](const QString &value, const QString &label) {
    auto *button = new QPushButton(label, classes);
    button->setObjectName(QStringLiteral("vehicle-intake-spec-class-") + value);
    button->setCheckable(true);
    button->setMinimumHeight(40);
    // A checkable button flips itself on click, so pressing the selected one would switch it off.
    // Calling refresh() after the assignment sets both buttons from vehicleClass again: clicking
    // Car twice leaves Car on. The wizard is told last, when values and view agree.
    connect(button, &QPushButton::clicked, this, [this, value, changed] {
      values_.vehicleClass = value;
      refresh();
      if (changed) changed();
    });
    classLine->addWidget(button, 1);
    return button;
  };
  car_ = segment(QStringLiteral("car"), trEnBn(bn, QStringLiteral("Car"), QStringLiteral("গাড়ি")));
  motorbike_ = segment(QStringLiteral("motorbike"), trEnBn(bn, QStringLiteral("Motorbike"), QStringLiteral("মোটরসাইকেল")));
  column->addWidget(classes);

  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("VIN / chassis no. *"), QStringLiteral("ভিআইএন/চ্যাসিস নম্বর *")),
                                    intakeField(QStringLiteral("vehicle-intake-spec-vin"), values.vinChassis, changed, this), this));
  // These ids are stored in regStatus. The choice does not touch the registration number or year
  // below, which stay editable whatever the status.
  const IntakeOptions regStatuses{
      {QStringLiteral("registered"), trEnBn(bn, QStringLiteral("Registered"), QStringLiteral("রেজিস্ট্রিকৃত"))},
      {QStringLiteral("recon_unregistered"), trEnBn(bn, QStringLiteral("Recon, unregistered"), QStringLiteral("রি-কন্ডিশন (অ-রেজিস্ট্রিকৃত)"))},
      {QStringLiteral("brand_new"), trEnBn(bn, QStringLiteral("Brand new"), QStringLiteral("নতুন"))}};
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Registration status"), QStringLiteral("রেজিস্ট্রেশন স্ট্যাটাস")),
                                    intakeChoice(QStringLiteral("vehicle-intake-spec-reg-status"), regStatuses, values.regStatus, changed, this), this));
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Registration no. (optional)"), QStringLiteral("রেজিস্ট্রেশন নম্বর (ঐচ্ছিক)")),
                                    intakeField(QStringLiteral("vehicle-intake-spec-reg-no"), values.registrationNo, changed, this), this));
  // A text field limited to a number of digits. The target remains a string, so an empty field
  // stays distinguishable from zero and leading zeros survive until the text is converted.
  const auto digitsField = [&](const QString &key, QString &target, int digits) {
    QLineEdit *field = intakeField(key, target, changed, this);
    installTextInputFilter(field, digitsInputRule(digits));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
  };
  auto *years = new QHBoxLayout;
  years->setSpacing(12);
  // The stretch of 1 on both fields splits the line evenly, whatever the length of their captions;
  // the mileage line below does the same.
  years->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Year mfg. *"), QStringLiteral("তৈরির বছর *")),
                                   digitsField(QStringLiteral("vehicle-intake-spec-year-mfg"), values.yearMfg, kIntakeYearDigits), this),
                   1);
  years->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Year reg."), QStringLiteral("রেজিস্ট্রেশনের বছর")),
                                   digitsField(QStringLiteral("vehicle-intake-spec-year-reg"), values.yearReg, kIntakeYearDigits), this),
                   1);
  column->addLayout(years);
  auto *mileageLine = new QHBoxLayout;
  mileageLine->setSpacing(12);
  mileageLine->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Mileage (km)"), QStringLiteral("মাইলেজ (কিমি)")),
                                         digitsField(QStringLiteral("vehicle-intake-spec-mileage"), values.mileage, kIntakeMileageDigits), this),
                         1);
  mileageLine->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Colour"), QStringLiteral("রং")),
                                         intakeField(QStringLiteral("vehicle-intake-spec-color"), values.color, changed, this), this),
                         1);
  column->addLayout(mileageLine);
  // Grade labels come from a helper instead of being spelled out, so a new grade needs an id in
  // this list and a label in that helper.
  IntakeOptions grades;
  for (const char *grade : {"new", "excellent", "good", "fair", "project"}) {
    grades.append({QLatin1String(grade), vehicleConditionGradeLabel(QLatin1String(grade), bn)});
  }
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Condition"), QStringLiteral("কন্ডিশন")),
                                    intakeChoice(QStringLiteral("vehicle-intake-spec-condition"), grades, values.conditionGrade, changed, this), this));
  // "None" has a real id rather than an empty one, because intakeChoice ignores a pick whose value
  // is empty: with an empty id, the user could not go back from CNG to none. The accident list
  // below relies on the same rule.
  const IntakeOptions fuels{{QStringLiteral("none"), trEnBn(bn, QStringLiteral("None"), QStringLiteral("কোনোটি নয়"))},
                            {QStringLiteral("cng"), QStringLiteral("CNG")},
                            {QStringLiteral("lpg"), QStringLiteral("LPG")}};
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Fuel conversion"), QStringLiteral("ফুয়েল কনভার্সন")),
                                    intakeChoice(QStringLiteral("vehicle-intake-spec-fuel"), fuels, values.fuelConversion, changed, this), this));
  const IntakeOptions accidents{{QStringLiteral("none"), trEnBn(bn, QStringLiteral("None declared"), QStringLiteral("দুর্ঘটনা নেই"))},
                                {QStringLiteral("minor_repair"), trEnBn(bn, QStringLiteral("Minor repair"), QStringLiteral("ছোট মেরামত"))},
                                {QStringLiteral("repaired"), trEnBn(bn, QStringLiteral("Repaired"), QStringLiteral("মেরামতকৃত"))}};
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Dealer declares — accident"), QStringLiteral("ডিলার ঘোষণা করছে — দুর্ঘটনা")),
                                    intakeChoice(QStringLiteral("vehicle-intake-spec-accident"), accidents, values.accidentDeclaration, changed, this),
                                    this));
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("Accident note (optional)"), QStringLiteral("দুর্ঘটনার নোট (ঐচ্ছিক)")),
                                    intakeMultiLine(QStringLiteral("vehicle-intake-spec-accident-note"), values.accidentNote, changed, this), this));
  refresh();
}

// Brings the two class buttons in line with vehicleClass. Anything other than "motorbike", an
// empty value included, counts as a car, so exactly one button is on.
void VehicleIntakeSpecStep::refresh() {
  const bool car = values_.vehicleClass != QLatin1String("motorbike");
  car_->setChecked(car);
  motorbike_->setChecked(!car);
  car_->setProperty("variant", car ? QStringLiteral("filled") : QStringLiteral("outlined"));
  motorbike_->setProperty("variant", car ? QStringLiteral("outlined") : QStringLiteral("filled"));
  // A style sheet that selects on a dynamic property is not evaluated again when the property
  // changes. Unpolishing and polishing makes the style read the new variant; without it the
  // buttons could keep their previous look.
  for (QPushButton *button : {car_, motorbike_}) {
    button->style()->unpolish(button);
    button->style()->polish(button);
  }
}

// Lays out the price inputs and keeps the container, because who may see the two private amounts
// depends on the signed-in user, whom refresh() looks up.
VehicleIntakePriceStep::VehicleIntakePriceStep(ProviderContainer &container, VehicleIntakeValues &values, VehicleIntakeStepHooks hooks, bool bn,
                                               QWidget *parent)
    : VehicleIntakeStepView(parent), container_(container) {
  setObjectName(QStringLiteral("vehicle-intake-step-price"));
  QVBoxLayout *column = stepColumn(this);
  const std::function<void()> changed = hooks.changed;
  column->addWidget(intakeHeading(trEnBn(bn, QStringLiteral("Pricing"), QStringLiteral("মূল্য")), this));
  const QString prefix = sessionCurrencySymbol(true) + QLatin1Char(' ');
  // The keyboard hint allows for separators and signs, and no digit filter is installed, so the
  // target holds the amount as typed. Whoever reads price, floorPrice or acquisitionCost has to
  // parse it and deal with text that is no number.
  const auto money = [&](const QString &key, QString &target) {
    QLineEdit *field = intakeField(key, target, changed, this);
    setEntryPrefix(field, prefix);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
  };
  column->addWidget(intakeCaptioned((bn ? QStringLiteral("মূল্য (%1) *") : QStringLiteral("Price (%1) *")).arg(sessionCurrencySymbol(bn)),
                                    money(QStringLiteral("vehicle-intake-price-price"), values.price), this));
  auto *negotiable = new QCheckBox(trEnBn(bn, QStringLiteral("Negotiable"), QStringLiteral("দর কষাকষিযোগ্য")), this);
  negotiable->setObjectName(QStringLiteral("vehicle-intake-price-negotiable"));
  negotiable->setChecked(values.negotiable);
  connect(negotiable, &QCheckBox::toggled, this, [&values, changed](bool on) {
    values.negotiable = on;
    if (changed) changed();
  });
  column->addWidget(negotiable);
  // The member is the captioned wrapper, not the bare field, so hiding it takes the caption away
  // too. The acquisition cost is kept in the same way.
  floor_ = intakeCaptioned(trEnBn(bn, QStringLiteral("Floor price (private)"), QStringLiteral("ফ্লোর মূল্য (গোপনীয়)")),
                           money(QStringLiteral("vehicle-intake-price-floor"), values.floorPrice), this);
  column->addWidget(floor_);
  acquisition_ = intakeCaptioned(trEnBn(bn, QStringLiteral("Acquisition cost (private)"), QStringLiteral("ক্রয়মূল্য (গোপনীয়)")),
                                 money(QStringLiteral("vehicle-intake-price-acquisition"), values.acquisitionCost), this);
  column->addWidget(acquisition_);
  // "inherit" is stored as a value of its own, so following the default remains distinct from
  // forcing EMI on or off, and can be picked again after either.
  const IntakeOptions emi{{QStringLiteral("inherit"), trEnBn(bn, QStringLiteral("Inherit default"), QStringLiteral("ডিফল্ট অনুসরণ করুন"))},
                          {QStringLiteral("on"), trEnBn(bn, QStringLiteral("Forced ON"), QStringLiteral("চালু (জোরপূর্বক)"))},
                          {QStringLiteral("off"), trEnBn(bn, QStringLiteral("Forced OFF"), QStringLiteral("বন্ধ (জোরপূর্বক)"))}};
  column->addWidget(intakeCaptioned(trEnBn(bn, QStringLiteral("EMI override"), QStringLiteral("EMI ওভাররাইড")),
                                    intakeChoice(QStringLiteral("vehicle-intake-price-emi"), emi, values.emiOverride, changed, this), this));
  refresh();
}

// Reads the user afresh at each call, so a change of user or role takes effect at the next
// refresh. With nobody signed in the role is unset, and the two permission helpers decide on that.
// The amounts are judged separately, so one may be visible without the other. Hiding a field
// leaves its stored text as it is.
void VehicleIntakePriceStep::refresh() {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  const std::optional<QString> role = user ? std::optional<QString>(user->role) : std::nullopt;
  floor_->setVisible(vehicleCanSeeFloorPrice(role));
  acquisition_->setVisible(vehicleCanSeeAcquisitionCost(role));
}

// Shows a snapshot of the entries as caption and value rows. The texts are copied into labels
// here, so the step has to be built again to show later edits. The price arrives already formatted
// from the caller.
VehicleIntakeReviewStep::VehicleIntakeReviewStep(const VehicleIntakeValues &values, const QString &priceText, bool bn, QWidget *parent)
    : VehicleIntakeStepView(parent) {
  setObjectName(QStringLiteral("vehicle-intake-step-review"));
  QVBoxLayout *column = stepColumn(this);
  column->addWidget(intakeHeading(trEnBn(bn, QStringLiteral("Review"), QStringLiteral("পর্যালোচনা")), this));
  const auto row = [&](const QString &key, const QString &label, const QString &value) {
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    QLabel *caption = vehicleEntryText(label, kitTextTheme().bodyMedium, ColorToken::fgMuted, QString(), this);
    // Each row is a layout of its own and knows nothing of the others, so a fixed caption width is
    // what lines the values up in one column. Aligning the caption to the top keeps it beside the
    // first line of a value that wraps.
    caption->setFixedWidth(140);
    line->addWidget(caption, 0, Qt::AlignTop);
    line->addWidget(vehicleEntryText(value, kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("vehicle-intake-review-") + key, this), 1);
    column->addLayout(line);
  };
  const QString dash = QStringLiteral("—");
  // Purchase is the starting text and the two comparisons replace it, so an unset or unknown
  // acquiredVia also reads as a purchase.
  QString acquisition = trEnBn(bn, QStringLiteral("Purchase"), QStringLiteral("ক্রয়"));
  if (values.acquiredVia == QLatin1String("trade_in")) acquisition = trEnBn(bn, QStringLiteral("Trade-in"), QStringLiteral("ট্রেড-ইন"));
  if (values.acquiredVia == QLatin1String("existing_stock")) acquisition = trEnBn(bn, QStringLiteral("Existing stock"), QStringLiteral("বিদ্যমান মজুদ"));
  row(QStringLiteral("acquisition"), trEnBn(bn, QStringLiteral("Acquisition"), QStringLiteral("সংগ্রহের ধরন")), acquisition);
  // The dash stands in for an unset label only; a label that is set but empty would show as blank,
  // unlike the VIN and seller rows, which test for empty text.
  row(QStringLiteral("model"), trEnBn(bn, QStringLiteral("Model"), QStringLiteral("মডেল")), values.productLabel.value_or(dash));
  row(QStringLiteral("vin"), trEnBn(bn, QStringLiteral("VIN / chassis"), QStringLiteral("ভিআইএন/চ্যাসিস")),
      values.vinChassis.isEmpty() ? dash : values.vinChassis);
  row(QStringLiteral("price"), trEnBn(bn, QStringLiteral("Price"), QStringLiteral("মূল্য")), priceText);
  // Existing stock has no seller, so the row is left out there. For the other kinds it appears
  // even without a name, as a dash, which makes the gap visible before saving.
  if (values.acquiredVia != QLatin1String("existing_stock")) {
    row(QStringLiteral("seller"), trEnBn(bn, QStringLiteral("Seller"), QStringLiteral("বিক্রেতা")), values.sellerName.isEmpty() ? dash : values.sellerName);
  }
}

// The page shown after creation, pointing the user to the new unit. It sits outside the step views
// and has no refresh(): its content is fixed when built. The back button is made by the caller and
// handed to the header, and leaving for the unit is left to the callback, which may be empty.
VehicleIntakePhotosNudge::VehicleIntakePhotosNudge(const QString &unitId, bool bn, std::function<void()> goToUnit, QAbstractButton *back,
                                                   QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("vehicle-intake-nudge"));
  // Kept as a dynamic property, so the id can be read from the widget by name without an accessor;
  // nothing on the page displays it.
  setProperty("unitId", unitId);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(new BusinessPageHeader(trEnBn(bn, QStringLiteral("Created"), QStringLiteral("তৈরি হয়েছে")), QString(), {}, back, this));
  auto *middle = new QVBoxLayout;
  middle->setContentsMargins(24, 24, 24, 24);
  middle->setSpacing(12);
  // Together with the stretch of 2 at the end, this places the content above the middle: of 90
  // spare pixels, 30 go above it and 60 below.
  middle->addStretch(1);
  auto *check = new QLabel(this);
  // A label holds a finished pixmap, not the icon, so size and colour are settled at this point.
  check->setPixmap(themedIcon(QStringLiteral("check-circle-fill"), ColorToken::success, check).pixmap(64, 64));
  check->setAlignment(Qt::AlignCenter);
  middle->addWidget(check);
  QLabel *done = vehicleEntryText(trEnBn(bn, QStringLiteral("The vehicle has been added."), QStringLiteral("গাড়িটি যুক্ত করা হয়েছে।")), kitTextTheme().titleMedium,
                                  ColorToken::fg, QStringLiteral("vehicle-intake-nudge-title"), this, QFont::DemiBold);
  done->setAlignment(Qt::AlignCenter);
  middle->addWidget(done);
  // A reminder in words: the page neither counts photos nor holds the user back.
  QLabel *hint = vehicleEntryText(trEnBn(bn, QStringLiteral("Add at least 3 photos (incl. a cover) before listing on Zephorn."),
                                         QStringLiteral("Zephorn-এ তালিকাভুক্ত করার আগে কমপক্ষে ৩টি ছবি (একটি কভার) যুক্ত করুন।")),
                                  kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("vehicle-intake-nudge-hint"), this);
  hint->setAlignment(Qt::AlignCenter);
  middle->addWidget(hint);
  auto *go = new QPushButton(trEnBn(bn, QStringLiteral("Go to unit"), QStringLiteral("ইউনিট দেখুন")), this);
  go->setObjectName(QStringLiteral("vehicle-intake-go-to-unit"));
  go->setProperty("variant", QStringLiteral("filled"));
  go->setMinimumHeight(48);
  connect(go, &QPushButton::clicked, this, [goToUnit] {
    if (goToUnit) goToUnit();
  });
  middle->addWidget(go);
  middle->addStretch(2);
  outer->addLayout(middle, 1);
}

}  // namespace tavro
