/*
 * Builds and runs the form for a staff account, either blank for an invitation or filled from an
 * existing account. The constructor creates the widgets once and collects a function per
 * translated text, so a language switch can set them again without losing input. Typing, choosing
 * a role or grade, and filling all end in refresh(), which derives the pills, the pharmacist block
 * and the error lines from the current state and then emits changed(). isValid() and input() read
 * the same fields, so a listener can query them on that signal.
 */
#include "tavrolinde_mobile/src/screens/users/staff_form_fields_p.h"

#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include "tavrolinde_mobile/src/screens/users/staff_widgets.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace tavro {

namespace staff_form_detail {

QLineEdit *staffLineField(const QString &key, const QString &hint, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  field->setFont(kitFont(kitTextTheme().bodyLarge));
  field->setMinimumHeight(40);
  return field;
}

// Qt toggles a checkable button by itself when it is clicked, even one already chosen. The click
// handlers therefore end in refresh(), which sets the look of the pills again from the stored role
// and grade.
QPushButton *choicePill(const QString &text, const QString &key, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setCheckable(true);
  button->setProperty("variant", QStringLiteral("outlined"));
  button->setMinimumHeight(36);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// Puts a text of the form in the language it is told (now and after a language switch).
using StaffFormTeller = std::function<void(bool bengali)>;

// The returned function keeps the bare label pointer, so the label must live as long as the
// function may be called. The texts are decoded as UTF-8 because of the Bengali.
StaffFormTeller staffToldText(QLabel *label, const char *en, const char *bn) {
  return [label, en = QString::fromUtf8(en), bn = QString::fromUtf8(bn)](bool bengali) { label->setText(trEnBn(bengali, en, bn)); };
}

// Turns blank input into no value, so a phone of two spaces counts as not given rather than as an
// empty string.
std::optional<QString> trimmedOrNone(const QString &text) {
  const QString trimmed = trimText(text);
  return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

}  // namespace staff_form_detail

namespace sfd = staff_form_detail;

bool staffEmailValid(const QString &email) {
  const QString trimmed = trimText(email);
  return !trimmed.isEmpty() && trimmed.contains(QLatin1Char('@')) && trimmed.contains(QLatin1Char('.')) &&
         trimmed.size() <= kStaffEmailMax;
}

// `prefix` has been moved into prefix_ by the time the body runs, so the object names are built
// from the member. Signals are connected and refresh() is called only after the widgets exist,
// because refresh() uses nearly all of them.
StaffFormFields::StaffFormFields(QString prefix, bool invite, bool pharmacy, QWidget *parent)
    : QWidget(parent), prefix_(std::move(prefix)), invite_(invite), pharmacy_(pharmacy) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  const auto key = [this](const char *name) { return prefix_ + QString::fromLatin1(name); };
  bengali_ = isBengaliContext(parent ? parent : this);
  QList<sfd::StaffFormTeller> tellers;
  // Adds a caption, its field and an optional error line, in that order. `error` may be null, as
  // for phone and branch, and otherwise starts hidden until refresh() decides.
  const auto labelled = [&](const char *en, const char *bn, QLineEdit *field, QLabel *error) {
    column->addSpacing(4);
    QLabel *label = wrappedSheetColorLabel(QString(), kitTextTheme().labelLarge, ColorToken::fgMuted, this);
    tellers.append(sfd::staffToldText(label, en, bn));
    column->addWidget(label);
    column->addWidget(field);
    if (error) {
      error->setVisible(false);
      column->addWidget(error);
    }
  };
  const auto errorLabel = [this](const char *name) {
    QLabel *label = wrappedSheetColorLabel(QString(), kitTextTheme().bodySmall, ColorToken::danger, this);
    label->setObjectName(prefix_ + QString::fromLatin1(name));
    return label;
  };

  email_ = sfd::staffLineField(key("email"), invite_ ? QStringLiteral("rahim@example.com") : QString(), this);
  email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  if (invite_) emailError_ = errorLabel("email-error");
  labelled("Email", "ইমেইল", email_, emailError_);
  name_ = sfd::staffLineField(key("name"), QString(), this);
  if (invite_) nameError_ = errorLabel("name-error");
  labelled("Full name", "পুরো নাম", name_, nameError_);
  phone_ = sfd::staffLineField(key("phone"), invite_ ? QStringLiteral("+8801XXXXXXXXX") : QString(), this);
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  labelled("Phone (optional)", "ফোন (ঐচ্ছিক)", phone_, nullptr);

  column->addSpacing(8);
  QLabel *roleTitle = wrappedSheetColorLabel(QString(), kitTextTheme().titleSmall, ColorToken::fg, this);
  tellers.append(sfd::staffToldText(roleTitle, "Role", "রোল"));
  roleTitle->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  column->addWidget(roleTitle);
  auto *roles = new QWidget(this);
  roleGrid_ = new QGridLayout(roles);
  roleGrid_->setContentsMargins(0, 0, 0, 0);
  roleGrid_->setSpacing(8);
  // Creates a button for each role, even those not on offer, and leaves placing them in the grid
  // to refresh(). Both loops must use the same staffRoles(true) list, since refresh() looks each
  // button up by role and uses it without a null check.
  for (const UserRole role : staffRoles(true)) {
    QPushButton *button = sfd::choicePill(QString(), key("role-") + wireName(role), roles);
    tellers.append([button, role](bool bn) { button->setText(staffRoleLabel(role, bn)); });
    roleButtons_.insert(role, button);
    connect(button, &QPushButton::clicked, this, [this, role] { chooseRole(role); });
  }
  column->addWidget(roles);

  branch_ = sfd::staffLineField(key("branch"), invite_ ? QStringLiteral("brn_main") : QString(), this);
  labelled("Branch id (optional)", "শাখার আইডি (ঐচ্ছিক)", branch_, nullptr);

  pharmacist_ = new QWidget(this);
  auto *pharmacistColumn = new QVBoxLayout(pharmacist_);
  pharmacistColumn->setContentsMargins(0, 8, 0, 0);
  pharmacistColumn->setSpacing(6);
  QLabel *licence = wrappedSheetColorLabel(QString(), kitTextTheme().titleSmall, ColorToken::fg, pharmacist_);
  tellers.append(sfd::staffToldText(licence, "Pharmacist license", "ফার্মাসিস্ট লাইসেন্স"));
  licence->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  pharmacistColumn->addWidget(licence);
  auto *grades = new QHBoxLayout;
  grades->setSpacing(8);
  for (const PharmacistGrade grade : {PharmacistGrade::a, PharmacistGrade::b, PharmacistGrade::c}) {
    QPushButton *button = sfd::choicePill(QString(), key("grade-") + pharmacistGradeLetter(grade), pharmacist_);
    tellers.append([button, grade](bool bn) { button->setText(staffGradeLabel(grade, bn)); });
    gradeButtons_.insert(grade, button);
    grades->addWidget(button, 1);
    connect(button, &QPushButton::clicked, this, [this, grade] {
      grade_ = grade;
      refresh();
    });
  }
  pharmacistColumn->addLayout(grades);
  pharmacistColumn->addSpacing(4);
  QLabel *regNoLabel = wrappedSheetColorLabel(QString(), kitTextTheme().labelLarge, ColorToken::fgMuted, pharmacist_);
  tellers.append(sfd::staffToldText(regNoLabel, "BPC registration number", "বিপিসি নিবন্ধন নম্বর"));
  pharmacistColumn->addWidget(regNoLabel);
  regNo_ = sfd::staffLineField(key("reg-no"), QString(), pharmacist_);
  pharmacistColumn->addWidget(regNo_);
  if (invite_) {
    regNoError_ = errorLabel("reg-no-error");
    regNoError_->setParent(pharmacist_);
    // Hidden explicitly, so showing the pharmacist block does not bring the error up with it;
    // refresh() decides that.
    regNoError_->setVisible(false);
    pharmacistColumn->addWidget(regNoError_);
    QLabel *rule = wrappedSheetColorLabel(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, pharmacist_);
    tellers.append(sfd::staffToldText(
        rule, "Pharmacist accounts must carry a BPC grade + reg number before they can sign NCD Rx validations.",
        "এনসিডি প্রেসক্রিপশন যাচাইয়ে সই করার আগে ফার্মাসিস্টের অ্যাকাউন্টে বিপিসি গ্রেড ও নিবন্ধন নম্বর থাকতে হবে।"));
    pharmacistColumn->addWidget(rule);
  }
  column->addWidget(pharmacist_);

  for (QLineEdit *field : {email_, name_, phone_, branch_, regNo_}) {
    connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
  }
  // textEdited fires for the user's typing but not for setText, so filling the form does not mark
  // a field as edited and raise an error on it. textChanged above covers both.
  connect(email_, &QLineEdit::textEdited, this, [this] { emailEdited_ = true; });
  connect(name_, &QLineEdit::textEdited, this, [this] { nameEdited_ = true; });
  connect(regNo_, &QLineEdit::textEdited, this, [this] { regNoEdited_ = true; });
  // Copies the list, because `tellers` is a local of the constructor and this function is called
  // again on later language switches.
  const auto tell = [this, tellers] {
    for (const sfd::StaffFormTeller &teller : tellers) teller(bengali_);
  };
  tell();
  refresh();
  // A language switched while the form is open: its labels, choices and the errors showing turn to it with
  // every field as typed and the role and grade chosen.
  watchLocale(this, [this, tell] {
    // Updated first, since both calls below read bengali_.
    bengali_ = isBengaliContext(this);
    tell();
    refresh();
  });
}

bool StaffFormFields::isValid() const {
  // Only a pharmacist needs a grade and a registration number; other roles pass this part whatever
  // the two hold.
  const bool pharmacistReady = role_ != UserRole::pharmacist || (grade_ && !trimText(regNo_->text()).isEmpty());
  return staffEmailValid(email_->text()) && !trimText(name_->text()).isEmpty() && pharmacistReady;
}

UserInput StaffFormFields::input() const {
  UserInput input;
  input.email = trimText(email_->text()).toLower();
  input.name = trimText(name_->text());
  input.role = role_;
  input.phone = sfd::trimmedOrNone(phone_->text());
  input.branchId = sfd::trimmedOrNone(branch_->text());
  // fill() stores the account's grade and number whatever its role, so this test keeps them out of
  // the input for anyone but a pharmacist.
  if (role_ == UserRole::pharmacist) {
    input.pharmacistGrade = grade_;
    input.pharmacistRegNo = sfd::trimmedOrNone(regNo_->text());
  }
  return input;
}

void StaffFormFields::fill(const User &user) {
  role_ = user.role;
  grade_ = user.pharmacistGrade;
  // Without the blockers, each setText that changes a field would run refresh() and emit changed()
  // with the form half filled. Blocked, the whole fill gives one refresh at the end.
  const QSignalBlocker blockEmail(email_), blockName(name_), blockPhone(phone_), blockBranch(branch_), blockReg(regNo_);
  email_->setText(user.email);
  name_->setText(user.name);
  phone_->setText(user.phone.value_or(QString()));
  branch_->setText(user.branchId.value_or(QString()));
  regNo_->setText(user.pharmacistRegNo.value_or(QString()));
  refresh();
}

// Leaving the pharmacist role drops the grade and number, so coming back to it starts blank. The
// edited flag is cleared as well, or the emptied field would at once show its error.
void StaffFormFields::chooseRole(UserRole role) {
  role_ = role;
  if (role != UserRole::pharmacist) {
    grade_.reset();
    const QSignalBlocker block(regNo_);
    regNo_->clear();
    regNoEdited_ = false;
  }
  refresh();
}

void StaffFormFields::refresh() {
  // Outside pharmacies an account that is a pharmacist still shows its role, until another is chosen.
  const bool offerPharmacist = pharmacy_ || (!invite_ && role_ == UserRole::pharmacist);
  // The shop's manager is no role to invite or give: an account that is one shows it the same way.
  const bool offerManager = !invite_ && role_ == UserRole::manager;
  // Counts only the buttons shown, three to a row, so a hidden role leaves no gap: index 4 goes to
  // row 1, column 1. Each button is taken out of the grid before it is placed again, as its cell
  // may have moved.
  int index = 0;
  for (const UserRole role : staffRoles(true)) {
    QPushButton *button = roleButtons_.value(role);
    setStaffChoiceLook(button, role == role_);
    const bool shown = (role != UserRole::pharmacist || offerPharmacist) && (role != UserRole::manager || offerManager);
    roleGrid_->removeWidget(button);
    button->setVisible(shown);
    if (shown) {
      roleGrid_->addWidget(button, index / 3, index % 3);
      ++index;
    }
  }
  // An empty grade_ equals no key, so no grade is marked until one is chosen.
  for (auto it = gradeButtons_.begin(); it != gradeButtons_.end(); ++it) setStaffChoiceLook(it.value(), grade_ == it.key());
  pharmacist_->setVisible(role_ == UserRole::pharmacist);
  // The error lines are created for an invitation only, so they may be touched only inside this
  // branch.
  if (invite_) {
    const QString email = trimText(email_->text());
    QString emailMessage;
    if (email.isEmpty()) {
      emailMessage = trEnBn(bengali_, QStringLiteral("Email is required"), QStringLiteral("ইমেইল দিতে হবে"));
    } else if (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.'))) {
      emailMessage = trEnBn(bengali_, QStringLiteral("Looks invalid"), QStringLiteral("ইমেইলটি সঠিক মনে হচ্ছে না"));
    }
    emailError_->setText(emailMessage);
    // An untouched field shows no error even though isValid() is already false, so a new form does
    // not open with complaints.
    emailError_->setVisible(emailEdited_ && !emailMessage.isEmpty());
    nameError_->setText(trEnBn(bengali_, QStringLiteral("Name is required"), QStringLiteral("নাম দিতে হবে")));
    nameError_->setVisible(nameEdited_ && trimText(name_->text()).isEmpty());
    regNoError_->setText(trEnBn(bengali_, QStringLiteral("BPC registration number is required"), QStringLiteral("বিপিসি নিবন্ধন নম্বর দিতে হবে")));
    regNoError_->setVisible(regNoEdited_ && role_ == UserRole::pharmacist && trimText(regNo_->text()).isEmpty());
  }
  // Emitted last, when the widgets match the state, and on every refresh, whether or not anything
  // differs. A listener that changes a field's text from here enters refresh() again.
  emit changed();
}

}  // namespace tavro
