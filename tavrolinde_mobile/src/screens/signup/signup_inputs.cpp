/*
 * Holds the signup form's smaller pieces: the slug filter, the check for a mistyped email domain
 * with its hint box, the password rule, the optional tax section and the brand panel. The hint and
 * the optional section do not change the form's state themselves; they report clicks through
 * callbacks and show what their update methods are given. The hint and the submit blocker share
 * one function that decides whether a suggestion is pending, so they cannot disagree about it. The
 * other widgets watch the locale and write their texts again when the language changes.
 */
#include "tavrolinde_mobile/src/screens/signup/signup_inputs_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMouseEvent>
#include <QStyle>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace signup_inputs_detail {

// Only ASCII letters and digits pass, so Bangla digits and accented letters are refused. Capitals
// are refused too, which is why the caller lowers the text first.
bool slugCharacter(QChar ch) {
  return (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ||
         ch == QLatin1Char('-');
}

QPushButton *cardButton(const char *key, const char *variant, QWidget *parent) {
  auto *button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setProperty("variant", QString::fromLatin1(variant));
  // Keeps the Enter key in a dialog from pressing this button as the automatic default.
  button->setAutoDefault(false);
  return button;
}

}  // namespace signup_inputs_detail

// Cleans the text as a whole on each edit: "My Shop_-- 24" becomes "myshop-24". A dash at the end
// is kept, so a person can type "my-" on the way to "my-shop"; the result may therefore end in a
// dash, or be empty when no character passes.
QString filterSlugEdit(const QString &text) {
  using namespace signup_inputs_detail;
  QString out;
  for (const QChar ch : text.toLower()) {
    if (!slugCharacter(ch)) continue;  // white space, underscores and everything else go
    // Looks at what was already kept, not at the raw neighbour, so "a-_-b" gives "a-b" although
    // its dashes were not side by side. Dashes at the start go too.
    if (ch == QLatin1Char('-') && (out.isEmpty() || out.endsWith(QLatin1Char('-')))) continue;
    out += ch;
  }
  return out;
}

// An acknowledgement holds for one address only, compared without outer white space and without
// regard to case. Once the address is edited into another one the two differ, and the suggestion
// can come back.
std::optional<EmailDomainSuggestion> pendingEmailDomainSuggestion(const QString &email,
                                                                  const std::optional<QString> &acknowledged) {
  const QString typed = trimText(email);
  if (acknowledged && trimText(*acknowledged).toLower() == typed.toLower()) return std::nullopt;
  return suggestEmailDomain(typed);
}

// Returns the message that stops a submit, or nothing when it may go on. Once
// confirmationRequested is set it no longer blocks, even with the suggestion still pending, so the
// request stops the person once and not on every try.
std::optional<QString> emailDomainSubmitBlocker(const QWidget *context, bool confirmationRequested,
                                                const std::optional<QString> &acknowledged, const QString &email) {
  if (confirmationRequested || !pendingEmailDomainSuggestion(email, acknowledged)) return std::nullopt;
  return trEnBn(context, QStringLiteral("Please confirm your email address before continuing."),
                QStringLiteral("চালিয়ে যাওয়ার আগে আপনার ইমেইল ঠিকানা নিশ্চিত করুন।"));
}

// Builds the box without any text; update fills it in. Either callback may be empty, and its
// button then does nothing.
EmailDomainHint::EmailDomainHint(std::function<void(const QString &)> onAccept, std::function<void()> onKeep,
                                 QWidget *parent)
    : QWidget(parent), onAccept_(std::move(onAccept)), onKeep_(std::move(onKeep)) {
  using namespace signup_inputs_detail;
  setObjectName(QStringLiteral("signup-email-domain-hint"));
  // A QWidget subclass paints the background and border of its style sheet only with this
  // attribute set.
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#signup-email-domain-hint { background: %1; border: 1px solid %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::warningSubtle), cssColor(colors, ColorToken::warning));
  });
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);
  title_ = wrappedPlainTextLabel(kitTextTheme().titleSmall, 700, ColorToken::warningStrong, this);
  body_ = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fg, this);
  confirm_ = wrappedPlainTextLabel(kitTextTheme().bodySmall, 700, ColorToken::warningStrong, this);
  confirm_->setObjectName(QStringLiteral("signup-email-domain-confirm"));
  column->addWidget(title_);
  column->addWidget(body_);
  column->addWidget(confirm_);
  // One above the other: the suggested address can be long.
  auto *buttons = new QVBoxLayout;
  buttons->setSpacing(8);
  accept_ = cardButton("signup-email-domain-accept", "filled", this);
  keep_ = cardButton("signup-email-domain-dismiss", "outlined", this);
  connect(accept_, &QAbstractButton::clicked, this, [this] {
    // The suggestion is read at the time of the click, so the address handed over is the one the
    // last update wrote on the button.
    if (suggestion_ && onAccept_) onAccept_(suggestion_->suggestedEmail);
  });
  connect(keep_, &QAbstractButton::clicked, this, [this] {
    if (onKeep_) onKeep_();
  });
  buttons->addWidget(accept_, 0, Qt::AlignLeft);
  buttons->addWidget(keep_, 0, Qt::AlignLeft);
  column->addLayout(buttons);
  // Hidden until update finds a suggestion, because the labels and buttons are still blank.
  hide();
}

// Works the suggestion out afresh from its arguments and writes all texts in the language of the
// moment. It has to be called again after a change of the address, of the acknowledgement, of
// either flag or of the language.
void EmailDomainHint::update(const QString &email, const std::optional<QString> &acknowledged, bool confirmationRequested,
                             bool enabled) {
  suggestion_ = pendingEmailDomainSuggestion(email, acknowledged);
  setVisible(suggestion_.has_value());
  // The hidden box keeps its old texts; they are overwritten before it is filled for the next
  // suggestion.
  if (!suggestion_) return;
  const QString &typed = suggestion_->typedDomain;
  const QString &suggested = suggestion_->suggestedDomain;
  title_->setText(trEnBn(this, QStringLiteral("Did you mean ") + suggested + QStringLiteral("?"),
                         QStringLiteral("আপনি কি ") + suggested + QStringLiteral(" বলতে চেয়েছেন?")));
  body_->setText(trEnBn(this,
                        QStringLiteral("You typed ") + typed +
                            QStringLiteral(". If that is a typo, the verification email goes to someone else's address and never comes back as an error — you would simply never receive it."),
                        QStringLiteral("আপনি ") + typed +
                            QStringLiteral(" লিখেছেন। এটি ভুল হলে যাচাইকরণ ইমেইল অন্য কারও ঠিকানায় যাবে এবং আপনি কখনও পাবেন না — কোনো ভুলের বার্তাও আসবে না।")));
  confirm_->setText(trEnBn(this, QStringLiteral("Please confirm your email address before continuing."),
                           QStringLiteral("চালিয়ে যাওয়ার আগে আপনার ইমেইল ঠিকানা নিশ্চিত করুন।")));
  // The request to confirm appears only after a submit was held back for it; until then the box is
  // just a hint.
  confirm_->setVisible(confirmationRequested);
  accept_->setText(trEnBn(this, QStringLiteral("Use ") + suggestion_->suggestedEmail,
                          suggestion_->suggestedEmail + QStringLiteral(" ব্যবহার করুন")));
  keep_->setText(trEnBn(this, QStringLiteral("Keep ") + typed, typed + QStringLiteral(" ঠিকই আছে")));
  accept_->setEnabled(enabled);
  keep_->setEnabled(enabled);
}

// Shows whether the password is long enough, following the field as it is typed in. The field must
// not be null, since refresh reads it before the constructor ends, and this row does not take
// ownership of it.
PasswordRequirementRow::PasswordRequirementRow(QLineEdit *password, QWidget *parent)
    : QWidget(parent), password_(password) {
  setObjectName(QStringLiteral("signup-password-rule"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(4, 0, 0, 0);
  row->setSpacing(6);
  icon_ = new QLabel(this);
  text_ = new QLabel(this);
  text_->setTextFormat(Qt::PlainText);
  text_->setFont(kitFont(kitTextTheme().bodySmall, 500));
  // The colour is given as a function and not as a value, so each refresh can ask again which one
  // fits met_.
  bindChangingTextColor(text_, [this] { return met_ ? ColorToken::success : ColorToken::fgSubtle; });
  row->addWidget(icon_);
  row->addWidget(text_, 1);
  connect(password_, &QLineEdit::textChanged, this, [this] { refresh(); });
  watchLocale(this, [this] { refresh(); });
  refresh();
}

void PasswordRequirementRow::refresh() {
  // Counts UTF-16 units of the text as typed, with spaces included: 7 leaves the rule open, 8
  // meets it.
  met_ = password_->text().size() >= 8;
  icon_->setPixmap(themedIcon(met_ ? QStringLiteral("check-circle-fill") : QStringLiteral("circle"),
                              met_ ? ColorToken::success : ColorToken::fgSubtle, this)
                       .pixmap(16, 16));
  text_->setText(trEnBn(this, QStringLiteral("At least 8 characters"), QStringLiteral("কমপক্ষে ৮ অক্ষর")));
  setAccessibleName(trEnBn(this, QStringLiteral("Password requirement"), QStringLiteral("পাসওয়ার্ডের শর্ত")));
  // Has to follow the new value of met_, which the bound colour function reads.
  refreshTextColor(text_);
}

// Builds the header that folds the section, and a body with the grade chips, for pharmacies only,
// and the two tax fields. The open state and the grade belong to the owner: a click only calls
// onToggle or onGrade, and nothing changes here until the owner answers with update.
SignupOptionalSection::SignupOptionalSection(bool pharmacy, std::function<void()> onToggle,
                                             std::function<void(std::optional<QString>)> onGrade, QWidget *parent)
    : QWidget(parent), pharmacy_(pharmacy), onToggle_(std::move(onToggle)), onGrade_(std::move(onGrade)) {
  setObjectName(QStringLiteral("signup-optional-section"));
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#signup-optional-section { border: 1px solid %1; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::border));
  });
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(10);
  header_ = new QWidget(this);
  // A screen reader hears a button named by the heading it shows, that opens or closes the section as a click does.
  announceAsButton(header_, [this] {
    // The same check stands in eventFilter, so keyboard or screen reader and mouse are both
    // ignored while the form is being submitted.
    if (!submitting_ && onToggle_) onToggle_();
  });
  header_->setObjectName(QStringLiteral("signup-optional-toggle"));
  header_->setCursor(Qt::PointingHandCursor);
  // The header is a plain widget without a clicked signal, so its mouse releases are caught in
  // eventFilter.
  header_->installEventFilter(this);
  auto *headerRow = new QHBoxLayout(header_);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(10);
  auto *icon = new QLabel(header_);
  icon->setPixmap(themedIcon(QStringLiteral("receipt"), ColorToken::accent, header_).pixmap(20, 20));
  headerRow->addWidget(icon, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto *titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  QLabel *title = wrappedPlainTextLabel(kitTextTheme().titleSmall, 700, ColorToken::fg, header_);
  // On one line, so the pill stands right beside the title and the stretch after them takes the
  // rest of the row.
  title->setWordWrap(false);
  QLabel *pill = wrappedPlainTextLabel(kitTextTheme().labelSmall, 600, ColorToken::fgMuted, header_);
  pill->setWordWrap(false);
  bindStyleSheet(pill, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { border: 1px solid %1; border-radius: 8px; padding: 0px 6px; }").arg(cssColor(colors, ColorToken::border));
  });
  titleRow->addWidget(title);
  titleRow->addWidget(pill);
  titleRow->addStretch(1);
  texts->addLayout(titleRow);
  QLabel *sub = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, header_);
  texts->addWidget(sub);
  headerRow->addLayout(texts, 1);
  chevron_ = new QLabel(header_);
  headerRow->addWidget(chevron_, 0, Qt::AlignVCenter);
  column->addWidget(header_);

  body_ = new QWidget(this);
  auto *bodyLayout = new QVBoxLayout(body_);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->setSpacing(10);
  // Stays null outside pharmacies; the translation lambda below tests it before use.
  QLabel *caption = nullptr;
  if (pharmacy) {
    caption = wrappedPlainTextLabel(kitTextTheme().labelMedium, 600, ColorToken::fgMuted, body_);
    bodyLayout->addWidget(caption);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const char *letter : {"A", "B", "C"}) {
      auto *chip = new QPushButton(QString::fromLatin1(letter), body_);
      chip->setObjectName(QStringLiteral("signup-grade-") + QString::fromLatin1(letter));
      chip->setCheckable(true);
      chip->setAutoDefault(false);
      chip->setMinimumWidth(56);
      connect(chip, &QPushButton::clicked, this, [this, value = QString::fromLatin1(letter)] {
        if (submitting_ || !onGrade_) return;
        // A click on the chosen chip clears it: with "B" chosen, "B" reports no grade and "A"
        // reports "A".
        onGrade_(grade_ == value ? std::nullopt : std::optional<QString>(value));
      });
      grades_.push_back(chip);
      chips->addWidget(chip);
    }
    chips->addStretch(1);
    bodyLayout->addLayout(chips);
  }
  PremiumAuthField::Setup binSetup;
  binSetup.key = QStringLiteral("signup-bin");
  bin_ = new PremiumAuthField(binSetup, body_);
  PremiumAuthField::Setup tinSetup;
  tinSetup.key = QStringLiteral("signup-tin");
  tin_ = new PremiumAuthField(tinSetup, body_);
  bodyLayout->addWidget(bin_);
  bodyLayout->addWidget(tin_);
  column->addWidget(body_);
  // The section is built before it reaches the window: its texts follow the language it finds there.
  const auto retranslate = [this, title, pill, sub, caption] {
    title->setText(trEnBn(this, pharmacy_ ? QStringLiteral("Tax & license details") : QStringLiteral("Business & tax details"),
                          pharmacy_ ? QStringLiteral("কর ও লাইসেন্স তথ্য") : QStringLiteral("ব্যবসা ও কর তথ্য")));
    pill->setText(trEnBn(this, QStringLiteral("Optional"), QStringLiteral("ঐচ্ছিক")));
    sub->setText(trEnBn(this, QStringLiteral("You can add or update these details later in Settings."),
                        QStringLiteral("এই তথ্য পরে সেটিংস থেকে যোগ বা আপডেট করতে পারবেন।")));
    if (caption) caption->setText(trEnBn(this, QStringLiteral("DGDA license grade"), QStringLiteral("DGDA লাইসেন্স গ্রেড")));
    bin_->setLabel(trEnBn(this, QStringLiteral("BIN (NBR Business ID)"), QStringLiteral("BIN (NBR ব্যবসা আইডি)")));
    tin_->setLabel(trEnBn(this, QStringLiteral("TIN (NBR Tax ID)"), QStringLiteral("TIN (NBR কর আইডি)")));
  };
  // Run once by hand for the first texts; the watch after it takes care of later switches.
  retranslate();
  watchLocale(this, retranslate);
  // Starts folded, with no grade and everything enabled. This must come last, because update
  // touches the chevron, the body, the chips and both fields, and it also gives the chips their
  // first variant.
  update(false, std::nullopt, false);
}

// Applies the whole state in one go. It is stored before the widgets are set, because the click
// handlers and the chip loop read grade_ and submitting_.
void SignupOptionalSection::update(bool open, const std::optional<QString> &grade, bool submitting) {
  submitting_ = submitting;
  grade_ = grade;
  body_->setVisible(open);
  chevron_->setPixmap(themedIcon(open ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down"), ColorToken::fgMuted, this)
                          .pixmap(18, 18));
  header_->setProperty("expanded", open);
  for (QAbstractButton *chip : grades_) {
    // A chip's text is also its value, so the letters must stay untranslated. A checkable button
    // flips itself when clicked; this puts it back to what the owner decided. setChecked does not
    // emit clicked, so onGrade is not called again from here.
    chip->setChecked(grade_ == chip->text());
    chip->setProperty("variant", grade_ == chip->text() ? QStringLiteral("filled") : QStringLiteral("outlined"));
    // A changed property does not restyle a widget by itself; taking the style off and putting it
    // on again makes the selectors on "variant" count anew.
    chip->style()->unpolish(chip);
    chip->style()->polish(chip);
    chip->setEnabled(!submitting);
  }
  bin_->setEnabled(!submitting);
  tin_->setEnabled(!submitting);
}

// Turns a mouse release on the header into a toggle. The event is consumed also during a submit,
// when nothing is toggled; everything else goes on to the base class.
bool SignupOptionalSection::eventFilter(QObject *watched, QEvent *event) {
  if (watched == header_ && event->type() == QEvent::MouseButtonRelease) {
    if (!submitting_ && onToggle_) onToggle_();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Lays out brand, headline, supporting text, steps and notes in one column, each wrapped in a
// reveal driven by the shared entrance animation. The vertical is fixed at construction; only the
// language can change afterwards.
SignupBrandPanel::SignupBrandPanel(QVariantAnimation *entrance, BusinessVertical vertical, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("signup-brand-panel"));
  const QWidget *context = parent ? parent : this;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(48, 48, 32, 32);
  column->setSpacing(20);
  auto *brand = new QWidget(this);
  auto *brandRow = new QHBoxLayout(brand);
  brandRow->setContentsMargins(0, 0, 0, 0);
  brandRow->setSpacing(12);
  brandRow->addWidget(new LoginBrandTile(vertical, 44, brand));
  brandRow->addWidget(new LoginWordmark(vertical, 30, brand));
  brandRow->addStretch(1);
  QLabel *headline = wrappedPlainTextLabel(kitTextTheme().headlineMedium, 800, ColorToken::fg, this);
  headline->setMaximumWidth(480);
  QLabel *supporting = wrappedPlainTextLabel(kitTextTheme().bodyLarge, 400, ColorToken::fgMuted, this);
  supporting->setMaximumWidth(440);
  struct Copy {
    const char *headEn, *headBn, *supEn, *supBn;
  };
  const Copy retail{"", "", "Set up your shop, invite your team and begin managing inventory, sales, customers and daily operations.",
                    "আপনার দোকান সাজান, টিমকে আমন্ত্রণ জানান, আর ইনভেন্টরি, বিক্রয়, কাস্টমার ও দৈনন্দিন কার্যক্রম পরিচালনা শুরু করুন।"};
  // The retail text carries no headline, so a case that starts from it has to set both headline
  // texts. The gadget and motors cases replace all four texts instead.
  Copy copy = retail;
  switch (vertical) {
    case BusinessVertical::virarozi:
      copy.headEn = "Build your pharmacy workspace.";
      copy.headBn = "আপনার ফার্মেসি ওয়ার্কস্পেস গড়ে তুলুন।";
      break;
    case BusinessVertical::supermarket:
      copy.headEn = "Build your supershop workspace.";
      copy.headBn = "আপনার সুপারশপ ওয়ার্কস্পেস গড়ে তুলুন।";
      break;
    case BusinessVertical::gadget:
      copy = {"Build your gadget store workspace.", "আপনার গ্যাজেট স্টোর ওয়ার্কস্পেস গড়ে তুলুন।",
              "Set up your shop, invite your team and begin managing inventory, serials, sales and warranty operations.",
              "আপনার দোকান সাজান, টিমকে আমন্ত্রণ জানান, আর ইনভেন্টরি, সিরিয়াল, বিক্রয় ও ওয়ারেন্টি পরিচালনা শুরু করুন।"};
      break;
    case BusinessVertical::motors:
      copy = {"Build your dealership workspace.", "আপনার ডিলারশিপ ওয়ার্কস্পেস গড়ে তুলুন।",
              "Set up your dealership, invite your team and begin managing units, leads, bookings and sales.",
              "আপনার ডিলারশিপ সাজান, টিমকে আমন্ত্রণ জানান, আর ইউনিট, লিড, বুকিং ও বিক্রয় পরিচালনা শুরু করুন।"};
      break;
  }
  // Each label with its two texts, told again when the language is switched while the panel shows.
  struct Told {
    QLabel *label;
    const char *en, *bn;
  };
  // The pointers to the texts can be kept because they point to string literals, which last as
  // long as the program.
  QList<Told> told{{headline, copy.headEn, copy.headBn}, {supporting, copy.supEn, copy.supBn}};

  auto *steps = new QWidget(this);
  auto *stepColumn = new QVBoxLayout(steps);
  stepColumn->setContentsMargins(0, 0, 0, 0);
  stepColumn->setSpacing(4);
  const struct {
    const char *icon, *en, *bn;
  } stepCopy[] = {{"building", "Create workspace", "ওয়ার্কস্পেস তৈরি করুন"},
                  {"sliders", "Configure your store", "আপনার দোকান কনফিগার করুন"},
                  {"cart3", "Start selling", "বিক্রি শুরু করুন"}};
  for (int i = 0; i < 3; ++i) {
    // A connector goes in front of each step but the first, so three steps get two.
    if (i > 0) {
      auto *connector = new QWidget(steps);
      connector->setFixedSize(2, 14);
      connector->setAttribute(Qt::WA_StyledBackground);
      bindStyleSheet(connector, [](const ViraroziColors &colors) { return QStringLiteral("background: %1;").arg(cssColor(colors, ColorToken::border)); });
      auto *indent = new QHBoxLayout;
      indent->setContentsMargins(17, 0, 0, 0);
      indent->addWidget(connector);
      indent->addStretch(1);
      stepColumn->addLayout(indent);
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *badge = new QLabel(steps);
    badge->setFixedSize(36, 36);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(themedIcon(QString::fromLatin1(stepCopy[i].icon), ColorToken::accent, steps).pixmap(18, 18));
    // A radius of 18, half the badge's 36, makes it a circle.
    bindStyleSheet(badge, [](const ViraroziColors &colors) {
      return QStringLiteral("QLabel { background: %1; border-radius: 18px; }").arg(cssColor(colors, ColorToken::accentSubtle));
    });
    QLabel *label = wrappedPlainTextLabel(kitTextTheme().titleSmall, 600, ColorToken::fg, steps);
    told.append({label, stepCopy[i].en, stepCopy[i].bn});
    row->addWidget(badge);
    row->addWidget(label, 1);
    stepColumn->addLayout(row);
  }
  // The notes stand in one row that wraps when the pane is narrow.
  auto *notes = new QWidget(this);
  notes->setObjectName(QStringLiteral("signup-brand-notes"));
  auto *noteRow = new FlowLayout(16, 6, notes);
  noteRow->setContentsMargins(0, 0, 0, 0);
  const struct {
    const char *icon, *en, *bn;
  } noteCopy[] = {{"globe", "Bangla & English", "বাংলা ও ইংরেজি"},
                  {"laptop", "Works across web, mobile and desktop", "ওয়েব, মোবাইল ও ডেস্কটপে চলে"},
                  {"gear", "Change store settings later", "দোকানের সেটিংস পরে বদলানো যায়"}};
  for (const auto &note : noteCopy) {
    auto *item = new QWidget(notes);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *icon = new QLabel(item);
    icon->setPixmap(themedIcon(QString::fromLatin1(note.icon), ColorToken::fgMuted, item).pixmap(16, 16));
    QLabel *label = wrappedPlainTextLabel(kitTextTheme().bodySmall, 500, ColorToken::fgMuted, item);
    // A note does not break inside itself, so it moves to the next row as a whole.
    label->setWordWrap(false);
    told.append({label, note.en, note.bn});
    row->addWidget(icon);
    row->addWidget(label);
    noteRow->addWidget(item);
  }
  // Copies the list, so it has to be made after the last append; a label added later would stay
  // blank.
  const auto tell = [told](const QWidget *in) {
    for (const Told &t : told) t.label->setText(trEnBn(in, QString::fromUtf8(t.en), QString::fromUtf8(t.bn)));
  };
  // The first texts take their language from the parent if there is one; later ones from the panel
  // itself.
  tell(context);
  watchLocale(this, [this, tell] { tell(this); });
  // With the stretch of 2 at the end, a third of the spare height lies above the content and two
  // thirds below: of 300 spare, 100 and 200.
  column->addStretch(1);
  // From block to block both bounds move on by 0.1 while each pair spans 0.5, so neighbouring
  // blocks overlap on the one animation. A new block needs its own pair in this series.
  column->addWidget(new EntranceReveal(entrance, brand, 0.0, 0.5, QPointF(0, 12), this));
  column->addWidget(new EntranceReveal(entrance, headline, 0.1, 0.6, QPointF(0, 12), this));
  column->addWidget(new EntranceReveal(entrance, supporting, 0.2, 0.7, QPointF(0, 12), this));
  column->addWidget(new EntranceReveal(entrance, steps, 0.3, 0.8, QPointF(0, 12), this));
  column->addWidget(new EntranceReveal(entrance, notes, 0.4, 0.9, QPointF(0, 12), this));
  column->addStretch(2);
}

}  // namespace tavro
