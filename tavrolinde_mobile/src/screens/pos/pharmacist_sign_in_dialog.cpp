/*
 * Runs the dialog that puts a pharmacist on duty at the counter or takes them off.
 * PharmacistSignInContent redraws itself from the current user and the pharmacist session, and
 * offers sign-out, sign-in with the user's own grade, or sign-in of a colleague. The last path
 * opens OtherPharmacistPinContent as a second sheet, takes the chosen person and PIN back from it,
 * and has the PIN checked before anything changes. Both sign-in paths end in setPharmacist on the
 * POS state, then read the session back, write the audit entry from it and close.
 */
#include "tavrolinde_mobile/src/screens/pos/pharmacist_sign_in_dialog.h"

#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/operator_role.h"
#include "tavrolinde_mobile/src/state/pharmacist_duty.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace tavro {

// The letter goes both on the grade chip and into the audit entries. "?" is returned only for a
// value outside the three grades.
QString licenseGradeLetter(LicenseGrade grade) {
  switch (grade) {
    case LicenseGrade::a: return QStringLiteral("A");
    case LicenseGrade::b: return QStringLiteral("B");
    case LicenseGrade::c: return QStringLiteral("C");
  }
  return QStringLiteral("?");
}

namespace pharmacist_dialog_detail {

// Word wrap is turned on for each label made here, so long English or Bengali sentences break
// within the sheet's width.
QLabel *dialogText(QWidget *parent, const QString &text, const TextStyle &style, ColorToken tone, int weight = 400) {
  QLabel *label = posStyledLabel(parent, text, style, tone, weight);
  label->setWordWrap(true);
  return label;
}

// A role as staff read it (the dialogs are the pharmacy's own).
QString roleText(const QString &role, bool bn) { return roleLabel(role, bn, false, true); }

// The letter sits between two translated halves, so "A" reads "Grade A pharmacist" in English. The
// colours are looked up inside the callback from the palette it is given, not fixed when the chip
// is built.
QWidget *gradeChip(QWidget *parent, const QString &letter, bool bn) {
  auto *chip = new QLabel(trEnBn(bn, QStringLiteral("Grade "), QStringLiteral("গ্রেড ")) + letter +
                              trEnBn(bn, QStringLiteral(" pharmacist"), QStringLiteral(" ফার্মাসিস্ট")),
                          parent);
  chip->setObjectName(QStringLiteral("pharmacist-grade-chip"));
  chip->setFont(kitFont(kitTextTheme().labelLarge, 600));
  chip->setContentsMargins(10, 4, 10, 4);
  bindStyleSheet(chip, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; color: %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::accentStrong));
  });
  return chip;
}

// The key becomes the object name and also the id in the style sheet, so it must be valid as a
// selector. The id matters because QLabel derives from QFrame: a plain QFrame rule would paint the
// background and rounded corners on the labels inside too. The box comes back with its column
// layout set, and callers add to it through box->layout().
QFrame *toneBox(QWidget *parent, const char *key, ColorToken background, ColorToken foreground) {
  auto *box = new QFrame(parent);
  box->setObjectName(QString::fromLatin1(key));
  box->setAttribute(Qt::WA_StyledBackground, true);
  const QString name = box->objectName();
  bindStyleSheet(box, [name, background, foreground](const ViraroziColors &colors) {
    return QStringLiteral("QFrame#%1 { background: %2; border-radius: 8px; } QLabel { color: %3; }")
        .arg(name, cssColor(colors, background), cssColor(colors, foreground));
  });
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(4);
  return box;
}

QPushButton *actionButton(QWidget *parent, const QString &text, const char *key, const char *variant) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setProperty("variant", QString::fromLatin1(variant));
  // In a QDialog an auto-default button reacts to Return. With that off, Return in the PIN field
  // runs only the handler connected to the field.
  button->setAutoDefault(false);
  return button;
}

// Who signs in with a PIN.
struct OtherPharmacist {
  QString name;
  QString pin;
  QString role;
  QString userId;
};

// Picks another pharmacist among the shop's members who hold the pharmacist role, as the server lists them
// to the counter, and takes their PIN. Nobody is offered while the list is read or when it cannot be.
class OtherPharmacistPinContent final : public QWidget {
 public:
  // The answer leaves through the close callback: nullopt for Cancel, a filled OtherPharmacist
  // from submit(). The container is held by reference and must outlive the widget.
  OtherPharmacistPinContent(ProviderContainer &container, std::function<void(std::optional<OtherPharmacist>)> close,
                            QWidget *parent)
      : QWidget(parent), container_(container), close_(std::move(close)) {
    setObjectName(QStringLiteral("other-pharmacist-dialog"));
    bn_ = isBengaliContext(parent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(themedPixmap(QStringLiteral("person-vcard"), ColorToken::accent, 22, this));
    titleRow->addWidget(icon);
    titleRow->addWidget(dialogText(this, trEnBn(bn_, QStringLiteral("Pharmacist on duty"), QStringLiteral("দায়িত্বরত ফার্মাসিস্ট")),
                                   kitTextTheme().titleLarge, ColorToken::fg, 600),
                        1);
    layout->addLayout(titleRow);
    empty_ = dialogText(this, QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted);
    empty_->setObjectName(QStringLiteral("other-pharmacist-empty"));
    layout->addWidget(empty_);
    pickerLabel_ = dialogText(this, trEnBn(bn_, QStringLiteral("Pharmacist"), QStringLiteral("ফার্মাসিস্ট")),
                              kitTextTheme().bodySmall, ColorToken::fgMuted);
    layout->addWidget(pickerLabel_);
    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("other-pharmacist-picker"));
    // activated is sent for a choice made by the user, not for setCurrentIndex. So the selection
    // that refresh() makes itself neither counts as a pick nor calls refresh() again.
    connect(picker_, &QComboBox::activated, this, [this](int index) {
      pickedId_ = picker_->itemData(index).toString();
      refresh();
    });
    layout->addWidget(picker_);
    pinLabel_ = dialogText(this, trEnBn(bn_, QStringLiteral("Pharmacist PIN"), QStringLiteral("ফার্মাসিস্ট পিন")),
                           kitTextTheme().bodySmall, ColorToken::fgMuted);
    layout->addWidget(pinLabel_);
    pin_ = new QLineEdit(this);
    pin_->setObjectName(QStringLiteral("other-pharmacist-pin"));
    pin_->setEchoMode(QLineEdit::Password);
    pin_->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    pin_->setMaxLength(6);
    // The validator has to accept a half-typed PIN, so it allows from none to six digits. The
    // lower limit of four is applied in refresh(), through the confirm button.
    pin_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), pin_));
    pin_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    connect(pin_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(pin_, &QLineEdit::returnPressed, this, [this] { submit(); });
    layout->addWidget(pin_);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = actionButton(this, trEnBn(bn_, QStringLiteral("Cancel"), QStringLiteral("বাতিল")),
                                       "other-pharmacist-cancel", "text");
    connect(cancel, &QPushButton::clicked, this, [this] { close_(std::nullopt); });
    actions->addWidget(cancel);
    confirm_ = actionButton(this, trEnBn(bn_, QStringLiteral("Sign in"), QStringLiteral("সাইন ইন")), "other-pharmacist-confirm",
                            "filled");
    connect(confirm_, &QPushButton::clicked, this, [this] { submit(); });
    actions->addWidget(confirm_);
    layout->addLayout(actions);
    // The first refresh shows the "reading" text and hides the picker and the PIN field until
    // load() has an answer. It needs all the widgets above to exist.
    refresh();
    fireAndForget(load(), QStringLiteral("pos.pharmacist_list"));
  }

 private:
  // Runs once, started by the constructor without being awaited there, so the sheet can already be
  // closed when the list arrives.
  QCoro::Task<void> load() {
    QPointer<OtherPharmacistPinContent> self(this);
    const std::optional<QList<User>> listed = co_await readPharmacistsOnRoll(container_);
    // If the sheet was closed meanwhile, self is null and the members below are gone.
    if (!self) co_return;
    loading_ = false;
    // A list that could not be read is treated like an empty one: both end in the "no eligible
    // pharmacists" text, with confirm disabled.
    pharmacists_ = listed.value_or(QList<User>{});
    refresh();
  }

  // The picked pharmacist while still listed, else the first one.
  std::optional<User> effective() const {
    // pickedId_ is unset until somebody uses the picker, so a fresh list of A and B gives A. Once
    // B is picked, B is returned for as long as the list holds that id.
    for (const User &pharmacist : pharmacists_) {
      if (pickedId_ && pharmacist.id == *pickedId_) return pharmacist;
    }
    // first() must not be called on an empty list, so this test has to come before it.
    if (pharmacists_.isEmpty()) return std::nullopt;
    return pharmacists_.first();
  }

  // Brings every widget in line with the list, the pick and the typed PIN. It runs after each
  // change of these, on every keystroke too, so the picker's entries are rebuilt only when the
  // list of ids has changed.
  void refresh() {
    QStringList ids;
    for (const User &pharmacist : pharmacists_) ids.append(pharmacist.id);
    // Members u1 and u2 give "other-pharma-list:u1,u2". The starting value "-" can never equal
    // such a key, so the first refresh always passes the comparison below, even with no members.
    const QString listKey = QStringLiteral("other-pharma-list:") + ids.join(QLatin1Char(','));
    const std::optional<User> chosen = effective();
    if (listKey != listKey_) {
      // Another set of pharmacists: the picker starts afresh.
      listKey_ = listKey;
      picker_->setProperty("listKey", listKey);
      picker_->clear();
      for (const User &pharmacist : pharmacists_) {
        picker_->addItem(pharmacist.displayName() + QStringLiteral(" · ") + roleText(wireName(pharmacist.role), bn_), pharmacist.id);
      }
    }
    // Must follow the refill, because clear() drops the old selection. findData looks for the id
    // stored with each entry, so the row shown is the person submit() will send.
    if (chosen) picker_->setCurrentIndex(picker_->findData(chosen->id));
    const bool any = !pharmacists_.isEmpty();
    // An empty list means two things, and loading_ tells them apart: still being read, or read
    // with nobody to offer.
    empty_->setText(loading_ ? trEnBn(bn_, QStringLiteral("Reading the shop's pharmacists…"),
                                      QStringLiteral("দোকানের ফার্মাসিস্টদের তালিকা পড়া হচ্ছে…"))
                             : trEnBn(bn_, QStringLiteral("No eligible pharmacists available offline. Connect and retry."),
                                      QStringLiteral("অফলাইনে কোনো যোগ্য ফার্মাসিস্ট নেই। সংযোগ করে আবার চেষ্টা করুন।")));
    empty_->setVisible(!any);
    pickerLabel_->setVisible(any);
    picker_->setVisible(any);
    // With nobody to sign in, a PIN field would only invite typing that leads nowhere.
    pinLabel_->setVisible(any);
    pin_->setVisible(any);
    // The anchored pattern must match the whole text: "123" leaves confirm disabled, "1234" and
    // "123456" enable it. Being static, it is built once and not on each keystroke.
    static const QRegularExpression pinShape(QRegularExpression::anchoredPattern(QStringLiteral("\\d{4,6}")));
    confirm_->setEnabled(chosen.has_value() && pinShape.match(pin_->text().trimmed()).hasMatch());
  }

  // Return in the PIN field arrives here without passing the button. Testing the button's enabled
  // state applies the PIN length rule from refresh() to that path as well.
  void submit() {
    const std::optional<User> chosen = effective();
    if (!confirm_->isEnabled() || !chosen) return;
    // The PIN is trimmed just as it was for the check in refresh(), so what was tested is what is
    // handed over.
    close_(OtherPharmacist{chosen->displayName(), pin_->text().trimmed(), wireName(chosen->role), chosen->id});
  }

  ProviderContainer &container_;
  std::function<void(std::optional<OtherPharmacist>)> close_;
  bool bn_ = false;
  // Starts true so that the sheet does not claim there are no pharmacists before load() has
  // finished.
  bool loading_ = true;
  QList<User> pharmacists_;
  std::optional<QString> pickedId_;
  QString listKey_ = QStringLiteral("-");
  QLabel *empty_ = nullptr;
  QLabel *pickerLabel_ = nullptr;
  QComboBox *picker_ = nullptr;
  QLabel *pinLabel_ = nullptr;
  QLineEdit *pin_ = nullptr;
  QPushButton *confirm_ = nullptr;
};

// The content reports through route.finish, which takes the optional as it is, so Cancel's nullopt
// and a filled answer travel the same way. The lambda holds the route by reference, so the content
// must not call it after the route is gone.
QCoro::Task<std::optional<OtherPharmacist>> showOtherPharmacistPinDialog(QWidget *context, ProviderContainer &container) {
  ProviderContainer *c = &container;
  ModalContentBuilder<OtherPharmacist> build = [c](ModalRoute<OtherPharmacist> &route) -> QWidget * {
    return new OtherPharmacistPinContent(
        *c, [&route](std::optional<OtherPharmacist> answer) { route.finish(std::move(answer)); }, route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 400;
  co_return co_await showAppModalSheet<OtherPharmacist>(context, std::move(build), options);
}

// Shows one of three bodies: the session on duty, the current user who may sign in, or a notice
// that the user has no grade. user_ and shown_ are copies taken at the last rebuild, and the
// button handlers work from them.
class PharmacistSignInContent final : public QWidget {
 public:
  PharmacistSignInContent(ProviderContainer &container, std::function<void()> close, QWidget *parent)
      : QWidget(parent), container_(container), close_(std::move(close)) {
    setObjectName(QStringLiteral("pharmacist-signin-dialog"));
    bn_ = isBengaliContext(parent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(themedPixmap(QStringLiteral("person-badge"), ColorToken::accent, 22, this));
    titleRow->addWidget(icon, 0, Qt::AlignTop);
    QLabel *title = dialogText(this, trEnBn(bn_, QStringLiteral("Pharmacist sign-in"), QStringLiteral("ফার্মাসিস্ট সাইন-ইন")),
                               kitTextTheme().titleLarge, ColorToken::fg, 600);
    title->setObjectName(QStringLiteral("pharmacist-signin-title"));
    // Caps the title at two lines plus 4 pixels: with a line spacing of 28 the limit is 60.
    title->setMaximumHeight(QFontMetrics(title->font()).lineSpacing() * 2 + 4);
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);
    body_ = new QVBoxLayout;
    body_->setSpacing(8);
    layout->addLayout(body_);
    status_ = dialogText(this, QString(), kitTextTheme().bodySmall, ColorToken::danger);
    status_->setObjectName(QStringLiteral("pharmacist-signin-status"));
    status_->hide();
    layout->addWidget(status_);
    actions_ = new QHBoxLayout;
    actions_->setSpacing(8);
    layout->addLayout(actions_);
    // The body depends on the user and on the session, so a change of either redraws it. The
    // callbacks ignore the value they are given, and rebuild() reads both providers afresh.
    watch(this, container_, currentUserProvider, [this](const auto &) { rebuild(); });
    watch(this, container_, pharmacistSessionProvider, [this](const auto &) { rebuild(); });
  }

 private:
  // Empties both layouts before filling them again, since otherwise each change would add a second
  // set of widgets. The title and the status line stay outside these layouts, so a message
  // survives a rebuild.
  void rebuild() {
    clearPosLayout(body_);
    clearPosLayout(actions_);
    user_ = container_.read(currentUserProvider);
    shown_ = container_.read(pharmacistSessionProvider);
    // Asks only whether a grade is recorded, not whether its text can be read as one;
    // eligibleBody() and setPharmacist deal with that.
    const bool eligible = user_ && user_->pharmacistGrade.has_value();
    // A session on duty comes before the user's own grade. If a colleague signed in by PIN, that
    // colleague is shown even when the account in use has no grade.
    if (shown_) {
      signedInBody(*shown_);
    } else if (eligible) {
      eligibleBody(*user_);
    } else {
      ineligibleBody();
    }
    actions_->addStretch(1);
    if (shown_) {
      QPushButton *out = actionButton(this, trEnBn(bn_, QStringLiteral("Sign out"), QStringLiteral("সাইন আউট")),
                                      "pharmacist-signout", "outlined");
      connect(out, &QPushButton::clicked, this, [this] { signOut(); });
      actions_->addWidget(out);
    }
    QPushButton *close = actionButton(this, trEnBn(bn_, QStringLiteral("Close"), QStringLiteral("বন্ধ")),
                                      "pharmacist-signin-close", "text");
    connect(close, &QPushButton::clicked, this, [this] { close_(); });
    actions_->addWidget(close);
    // Signing in is offered only while nobody is on duty, so changing pharmacists in this dialog
    // means signing out first. The PIN route is open to any account, the direct one only to a user
    // with a grade.
    if (!shown_) {
      QPushButton *other = actionButton(this, trEnBn(bn_, QStringLiteral("Another (PIN)"), QStringLiteral("অন্য (পিন)")),
                                        "pharmacist-signin-other", "outlined");
      connect(other, &QPushButton::clicked, this,
              [this] { fireAndForget(signInOther(), QStringLiteral("pos.pharmacist_sign_in_other")); });
      actions_->addWidget(other);
      if (eligible) {
        QPushButton *in = actionButton(this, trEnBn(bn_, QStringLiteral("Sign in"), QStringLiteral("সাইন ইন")),
                                       "pharmacist-signin-confirm", "filled");
        connect(in, &QPushButton::clicked, this, [this] { signIn(); });
        actions_->addWidget(in);
      }
    }
  }

  // Everything is drawn from the session passed in, not from the current user, because the two can
  // be different people.
  void signedInBody(const PharmacistSession &session) {
    body_->addWidget(gradeChip(this, licenseGradeLetter(session.grade), bn_), 0, Qt::AlignLeft);
    QLabel *name = dialogText(this, session.displayName, kitTextTheme().titleMedium, ColorToken::fg, 600);
    name->setObjectName(QStringLiteral("pharmacist-signin-name"));
    body_->addWidget(name);
    body_->addWidget(dialogText(this, roleText(session.role, bn_), kitTextTheme().bodySmall, ColorToken::fgMuted));
    QFrame *box = toneBox(this, "pharmacist-on-duty-box", ColorToken::successSubtle, ColorToken::successStrong);
    // Grade A alone gets the text that allows NCD A/B; B and C share the other one. This only
    // words the rule, and no sale is allowed or stopped here.
    const QString text =
        session.grade == LicenseGrade::a
            ? trEnBn(bn_, QStringLiteral("Grade-A pharmacist on duty — NCD A/B dispense allowed."),
                     QStringLiteral("Grade-A ফার্মাসিস্ট কাউন্টারে আছেন — NCD A/B ডিসপেন্স অনুমোদিত।"))
            : trEnBn(bn_, QStringLiteral("On duty. NCD A/B dispense requires a Grade-A pharmacist."),
                     QStringLiteral("কাউন্টারে আছেন। NCD A/B ডিসপেন্সের জন্য Grade-A ফার্মাসিস্ট প্রয়োজন।"));
    QLabel *line = dialogText(box, text, kitTextTheme().bodyMedium, ColorToken::successStrong);
    line->setObjectName(QStringLiteral("pharmacist-on-duty-text"));
    box->layout()->addWidget(line);
    body_->addWidget(box);
  }

  // The user must have a grade, since it is dereferenced without a test; rebuild() calls this only
  // when eligible is true.
  void eligibleBody(const AuthUser &user) {
    // The recorded text is upper-cased first, so "a" is looked up as "A". When it cannot be read
    // as a grade, only the chip is left out and the rest of the body still appears.
    if (const std::optional<LicenseGrade> grade = licenseGradeFromString(user.pharmacistGrade->toUpper())) {
      body_->addWidget(gradeChip(this, licenseGradeLetter(*grade), bn_), 0, Qt::AlignLeft);
    }
    // The email stands in for an empty name. signIn() makes the same choice, so the name shown
    // here is the one that goes on duty.
    QLabel *name = dialogText(this, user.name.isEmpty() ? user.email : user.name, kitTextTheme().titleMedium, ColorToken::fg, 600);
    name->setObjectName(QStringLiteral("pharmacist-signin-name"));
    body_->addWidget(name);
    body_->addWidget(dialogText(this, roleText(user.role, bn_), kitTextTheme().bodySmall, ColorToken::fgMuted));
    QLabel *note = dialogText(
        this,
        trEnBn(bn_,
               QStringLiteral("Signing in puts you on the counter as the pharmacist on duty. Every NCD Class A/B/C and "
                              "antibiotic dispense will be attributed to your registration. Sign out when you leave the counter."),
               QStringLiteral("সাইন ইন করলে আপনি কাউন্টারে দায়িত্বরত ফার্মাসিস্ট হিসেবে যুক্ত হবেন। প্রতিটি NCD Class A/B/C এবং "
                              "অ্যান্টিবায়োটিক ডিসপেন্স আপনার রেজিস্ট্রেশনের অধীনে নথিভুক্ত হবে। কাউন্টার ছাড়ার সময় সাইন আউট করুন।")),
        kitTextTheme().bodyMedium, ColorToken::fg);
    note->setObjectName(QStringLiteral("pharmacist-signin-note"));
    body_->addWidget(note);
  }

  // Also covers the case of no current user at all, which the email line below replaces with "(no
  // user)".
  void ineligibleBody() {
    QFrame *box = toneBox(this, "pharmacist-no-grade-box", ColorToken::warningSubtle, ColorToken::warningStrong);
    QLabel *heading = dialogText(box, trEnBn(bn_, QStringLiteral("No DGDA pharmacist grade on this user"),
                                             QStringLiteral("এই ব্যবহারকারীর কোনো DGDA ফার্মাসিস্ট গ্রেড নেই")),
                                 kitTextTheme().bodyMedium, ColorToken::warningStrong, 600);
    heading->setObjectName(QStringLiteral("pharmacist-no-grade-heading"));
    box->layout()->addWidget(heading);
    const QString email = QLatin1Char('"') + (user_ ? user_->email : QStringLiteral("(no user)")) + QLatin1Char('"');
    // The email opens the Bengali sentence but sits in the middle of the English one, so each
    // language builds its own text in place of a trEnBn call with two fixed strings.
    const QString text =
        bn_ ? email + QStringLiteral(" অ্যাকাউন্টে কোনো ফার্মাসিস্ট রেজিস্ট্রেশন নেই। আপনি OTC ও অ্যান্টিবায়োটিক (লগ-করা ওভাররাইড) "
                                     "বিক্রি করতে পারবেন, তবে NCD Class A বা B ওষুধ ডিসপেন্স করা যাবে না। মালিককে আপনার ইউজার "
                                     "অ্যাকাউন্টে আপনার ফার্মাসিস্ট গ্রেড যুক্ত করতে বলুন, অথবা এই ডিভাইসে একজন Grade-A "
                                     "ফার্মাসিস্টকে সাইন ইন করান।")
            : QStringLiteral("The account ") + email +
                  QStringLiteral(" does not carry a pharmacist registration. You can ring OTC and antibiotic-logged-override "
                                 "sales, but NCD Class A or B drugs cannot be dispensed. Ask the owner to record your "
                                 "pharmacist grade on your user account, or have a Grade-A pharmacist sign in on this device.");
    QLabel *body = dialogText(box, text, kitTextTheme().bodySmall, ColorToken::warningStrong);
    body->setObjectName(QStringLiteral("pharmacist-no-grade-text"));
    box->layout()->addWidget(body);
    body_->addWidget(box);
  }

  // Puts the current user on duty without a PIN, on the strength of the grade in their own record.
  void signIn() {
    if (!user_ || !user_->pharmacistGrade) return;
    const QString name = user_->name.isEmpty() ? user_->email : user_->name;
    // When setPharmacist refuses, the method leaves before the audit entry and the close, so no
    // sign-in is logged that did not happen.
    if (!container_.read(posStateProvider)->setPharmacist(name, *user_->pharmacistGrade, user_->role, user_->id)) return;
    // Read back after the change, so the audit entry carries the grade, name and id the session
    // holds and not the raw text of the user record.
    const std::optional<PharmacistSession> session = container_.read(pharmacistSessionProvider);
    if (session) {
      enqueuePharmacistAudit(container_, QStringLiteral("pharmacist.signed_in"), licenseGradeLetter(session->grade),
                             session->displayName, session->userId);
    }
    close_();
  }

  // An empty text hides the line. The tone is set on each call and defaults to danger, so an error
  // that follows the muted "Checking" message does not keep its colour.
  void showStatus(const QString &text, ColorToken tone = ColorToken::danger) {
    status_->setText(text);
    setTextTone(status_, tone);
    status_->setVisible(!text.isEmpty());
  }

  // Another pharmacist goes on duty once the server has taken their PIN, with the grade its answer gives;
  // the audit entry carries the attestation of their PIN.
  QCoro::Task<void> signInOther() {
    if (checking_) co_return;
    // Two awaits follow, and the dialog can be destroyed during either, so self is tested after
    // each before any member is used.
    QPointer<PharmacistSignInContent> self(this);
    const std::optional<OtherPharmacist> chosen = co_await showOtherPharmacistPinDialog(this, container_);
    // checking_ is tested again because it is set only below: two calls may both have passed the
    // first test and opened a picker. The one that answers second then stops here while the first
    // one's PIN is being checked.
    if (!self || !chosen || checking_) co_return;
    const QString name = chosen->name;
    checking_ = true;
    showStatus(trEnBn(bn_, QStringLiteral("Checking the PIN of ") + name + QStringLiteral("…"),
                      name + QStringLiteral("-এর পিন যাচাই করা হচ্ছে…")),
               ColorToken::fgMuted);
    const PharmacistPinCheck check = co_await checkPharmacistPin(container_, chosen->userId, chosen->pin);
    if (!self) co_return;
    // Cleared before the verdict is looked at, so every early return below leaves the dialog ready
    // for another try.
    checking_ = false;
    // Only confirmed goes on to the code after the switch. Each other verdict replaces the
    // "Checking" message with its reason and returns with the POS state untouched and the dialog
    // open.
    switch (check.verdict) {
      case PharmacistPinVerdict::confirmed:
        break;
      case PharmacistPinVerdict::wrongPin:
        showStatus(trEnBn(bn_, QStringLiteral("The PIN was not accepted for ") + name + QStringLiteral(". Nobody was put on duty."),
                          name + QStringLiteral("-এর পিন গ্রহণ করা হয়নি। কাউকে দায়িত্বে রাখা হয়নি।")));
        co_return;
      case PharmacistPinVerdict::lockedOut:
        showStatus(trEnBn(bn_, QStringLiteral("Too many wrong PINs for ") + name + QStringLiteral(". Ask the owner to reset their PIN."),
                          name + QStringLiteral("-এর জন্য অনেকবার ভুল পিন দেওয়া হয়েছে। মালিককে পিন রিসেট করতে বলুন।")));
        co_return;
      case PharmacistPinVerdict::noPin:
        showStatus(trEnBn(bn_, name + QStringLiteral(" has no PIN yet. Ask the owner to set one, then try again."),
                          name + QStringLiteral("-এর এখনো কোনো পিন নেই। মালিককে একটি পিন সেট করতে বলুন, তারপর আবার চেষ্টা করুন।")));
        co_return;
      case PharmacistPinVerdict::notEligible:
        showStatus(trEnBn(bn_, name + QStringLiteral(" has no pharmacist grade on their user record, so nobody was put on duty."),
                          name + QStringLiteral("-এর ইউজার রেকর্ডে কোনো ফার্মাসিস্ট গ্রেড নেই, তাই কাউকে দায়িত্বে রাখা হয়নি।")));
        co_return;
      case PharmacistPinVerdict::unreachable:
        showStatus(trEnBn(bn_,
                          QStringLiteral("Could not check the PIN of ") + name +
                              QStringLiteral(" with the server, so nobody was put on duty. Connect and try again."),
                          QStringLiteral("সার্ভারের সঙ্গে ") + name +
                              QStringLiteral("-এর পিন যাচাই করা যায়নি, তাই কাউকে দায়িত্বে রাখা হয়নি। সংযোগ করে আবার চেষ্টা করুন।")));
        co_return;
    }
    // This relies on a confirmed verdict bringing both a record and a grade in it, as both are
    // dereferenced here.
    const User &record = *check.pharmacist;
    // Name, grade, role and id all come from the record of the PIN check, so an outdated entry in
    // the picker's list does not reach the session.
    if (!container_.read(posStateProvider)->setPharmacist(record.displayName(), pharmacistGradeLetter(*record.pharmacistGrade),
                                                          wireName(record.role), record.id)) {
      // A refusal at this step gets the same wording as notEligible and also replaces the
      // "Checking" message, which would otherwise stay on screen.
      showStatus(trEnBn(bn_, name + QStringLiteral(" has no pharmacist grade on their user record, so nobody was put on duty."),
                        name + QStringLiteral("-এর ইউজার রেকর্ডে কোনো ফার্মাসিস্ট গ্রেড নেই, তাই কাউকে দায়িত্বে রাখা হয়নি।")));
      co_return;
    }
    if (const std::optional<PharmacistSession> session = container_.read(pharmacistSessionProvider)) {
      // Same entry as in signIn() except for the last argument, the PIN, which that path has no
      // use for.
      enqueuePharmacistAudit(container_, QStringLiteral("pharmacist.signed_in"), licenseGradeLetter(session->grade),
                             session->displayName, session->userId, chosen->pin);
    }
    close_();
  }

  void signOut() {
    // The session is copied before it is cleared. Clearing it can set off rebuild(), which
    // overwrites shown_, and the audit entry would then have nobody to name.
    const std::optional<PharmacistSession> leaving = shown_;
    container_.read(posStateProvider)->clearPharmacist();
    // With nobody on duty there is nothing to log, but the dialog closes all the same.
    if (leaving) {
      enqueuePharmacistAudit(container_, QStringLiteral("pharmacist.signed_out"), licenseGradeLetter(leaving->grade),
                             leaving->displayName, leaving->userId);
    }
    close_();
  }

  ProviderContainer &container_;
  std::function<void()> close_;
  bool bn_ = false;
  QVBoxLayout *body_ = nullptr;
  QHBoxLayout *actions_ = nullptr;
  QLabel *status_ = nullptr;
  // True only while a PIN is being checked, not while the picker sheet is open.
  bool checking_ = false;
  std::optional<AuthUser> user_;
  std::optional<PharmacistSession> shown_;
};

}  // namespace pharmacist_dialog_detail

// The caller gets no result: the sheet's answer is discarded, and a sign-in or sign-out shows only
// through the POS state and the session provider. The container is captured as a pointer and must
// outlive the dialog.
QCoro::Task<void> showPharmacistSignInDialog(QWidget *context, ProviderContainer &container) {
  ProviderContainer *c = &container;
  ModalContentBuilder<bool> build = [c](ModalRoute<bool> &route) -> QWidget * {
    return new pharmacist_dialog_detail::PharmacistSignInContent(*c, [&route] { route.dismiss(); }, route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  (void)co_await showAppModalSheet<bool>(context, std::move(build), options);
}

}  // namespace tavro
