/*
 * Shows one form for adding or editing a doctor and sends what was typed to the doctor actions
 * controller. A new doctor gets the form at once; an edit goes through showDoctor(), which shows a
 * loading page, an error page or the form filled by prefill(). buildForm() points the field
 * members at fresh widgets, so it has to run before anything reads or fills them. Each change of
 * the name or phone leads to refreshChecks(), which sets the error lines and gives the save bar
 * its action when canSave() allows it. That action runs submit(), which reports in a snack bar and
 * leaves the page on success.
 */
#include "tavrolinde_mobile/src/screens/doctors/doctor_form_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/swapped_page_body.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace doctor_form_detail {

constexpr int kPhoneMax = 32;
constexpr int kBmdcMax = 64;
constexpr int kSpecialtyMax = 128;
constexpr int kChamberMax = 256;

// Takes ASCII digits alone, so Bengali digits are not accepted; isValidDoctorPhone() has the same
// character set.
bool phoneCharacter(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-') || c.isSpace();
}

QLabel *mutedText(const QString &text, ColorToken tone, QWidget *parent) {
  QLabel *label = plainTextLabel(text, kitTextTheme().bodySmall, tone, parent);
  label->setWordWrap(true);
  return label;
}

QLineEdit *lineField(const char *key, const QString &hint, int maxLength, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(key));
  field->setPlaceholderText(hint);
  field->setFont(kitFont(kitTextTheme().bodyLarge));
  field->setMinimumHeight(40);
  // A maxLength of 0 means no filter here: the name has no limit, and the phone installs its own
  // rule with a character check.
  if (maxLength > 0) installTextInputFilter(field, TextInputFilterRule{{}, maxLength});
  return field;
}

// A field under its label, with its check (hidden until it has a text) below it.
void addLabelled(QVBoxLayout *column, const QString &label, QWidget *field, QLabel *check = nullptr) {
  // The column must already be the layout of a widget, because the title takes that widget as its
  // parent.
  QWidget *parent = column->parentWidget();
  auto *title = new QLabel(label, parent);
  title->setFont(kitFont(kitTextTheme().labelLarge));
  bindTextColor(title, ColorToken::fgMuted);
  column->addSpacing(4);
  column->addWidget(title);
  column->addWidget(field);
  if (check) column->addWidget(check);
}

// Turns a blank text into none, so that "  " and an empty field are sent alike as a missing value.
std::optional<QString> trimmedOrNone(const QString &text) {
  QString trimmed = trimText(text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

}  // namespace doctor_form_detail

namespace dfd = doctor_form_detail;

bool isValidDoctorPhone(const QString &phone) {
  // The pattern is built once and has to match the whole text. The Unicode option widens \s to
  // white space beyond ASCII, closer to QChar::isSpace() in the phone filter, while 0-9 stays
  // ASCII.
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[+0-9\\-\\s]{8,32}")),
                                          QRegularExpression::UseUnicodePropertiesOption);
  const QString trimmed = trimText(phone);
  // The length is taken after trimming: "+880 1700-000000" has 16 characters and passes, "12345"
  // has 5 and fails.
  return trimmed.isEmpty() || pattern.match(trimmed).hasMatch();
}

DoctorFormScreen::DoctorFormScreen(ProviderContainer &container, Router *router, std::optional<QString> id, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("doctor-form-screen"));
  // From here on id_ alone tells an edit from a new doctor, so an empty id must not remain in it.
  if (id_ && id_->isEmpty()) id_.reset();
  const bool bn = isBengaliContext(parent ? parent : this);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  const auto title = [this](bool bn) {
    return id_ ? trEnBn(bn, QStringLiteral("Edit doctor"), QStringLiteral("ডাক্তার সম্পাদনা"))
               : trEnBn(bn, QStringLiteral("New doctor"), QStringLiteral("নতুন ডাক্তার"));
  };
  auto *header = new BusinessPageHeader(title(bn), QString(), {}, pageBackButton(QStringLiteral("doctor-form-back"), QString(), router_, [] { return QStringLiteral("/home/doctors"); }, this), this);
  column_->addWidget(header);
  // A language switched while the form is open: its title and form turn to it with what was typed kept.
  watchLocale(this, [this, header, title] {
    const bool now = isBengaliContext(this);
    header->titleLabel()->setText(title(now));
    // Rebuilds only when the form is the page being shown. The loading and error pages are handled
    // below.
    if (content_ && content_->objectName() == QLatin1String("doctor-form") && name_) {
      // Read before buildForm(), which points the members at new, empty fields.
      const QStringList typed{name_->text(), phone_->text(), bmdc_->text(), specialty_->text()};
      const QString chamber = chamber_->toPlainText();
      QWidget *form = buildForm();
      // setText() does not raise textEdited, so putting the texts back marks nothing as touched.
      // The touched and saving flags are members and outlive the old form, so error lines and a
      // busy Save come back as they were.
      name_->setText(typed[0]);
      phone_->setText(typed[1]);
      bmdc_->setText(typed[2]);
      specialty_->setText(typed[3]);
      chamber_->setPlainText(chamber);
      refreshChecks();
      showContent(form);
    } else if (id_ && !prefilled_) {
      // The doctor has not been filled in yet, so the loading or error page is made again in the
      // new language from the provider's present value.
      showDoctor(container_.read(doctorDetailProvider(*id_)));
    }
  });
  if (!id_) {
    showContent(buildForm());
    return;
  }
  // Stays in place after the form is filled; prefilled_ makes the later calls return at once.
  detailWatch_ = watch(this, container_, doctorDetailProvider(*id_),
                       [this](const AsyncValue<DoctorDetailSnapshot> &value) { showDoctor(value); });
}

void DoctorFormScreen::showDoctor(const AsyncValue<DoctorDetailSnapshot> &value) {
  // Filled once: a later reload of the doctor never overwrites what is being typed.
  if (prefilled_) return;
  const bool bn = isBengaliContext(this);
  // A value that comes together with an error is not used to fill the form.
  if (value.hasValue() && !value.hasError()) {
    QWidget *form = buildForm();
    // The order matters: buildForm() creates the fields prefill() writes to, and the page is shown
    // when they already hold the doctor.
    prefill(value.value().doctor);
    showContent(form);
    return;
  }
  // An error that is being retried counts as loading and falls through to the loading page.
  if (value.hasError() && !value.isLoading()) {
    QString message;
    try {
      // The error is held as an exception pointer, so it is thrown again to reach its text.
      // Something not derived from std::exception leaves the message empty.
      std::rethrow_exception(value.error());
    } catch (const std::exception &error) {
      message = QString::fromUtf8(error.what());
    } catch (...) {
    }
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("person");
    setup.title = trEnBn(bn, QStringLiteral("Doctor not found"), QStringLiteral("ডাক্তার পাওয়া যায়নি"));
    setup.message = message;
    setup.tone = EmptyTone::danger;
    auto *missing = new EmptyState(setup, this);
    missing->setObjectName(QStringLiteral("doctor-form-not-found"));
    showContent(missing);
    return;
  }
  showContent(loadingPageBody(QStringLiteral("doctor-form-loading"), this));
}

void DoctorFormScreen::showContent(QWidget *content) { swapPageBody(column_, content_, content); }

// Returns the page without showing it; the caller passes it to showContent(). It can run more than
// once in the life of the screen, and each run replaces all the field pointers, the error lines
// and the save bar.
QWidget *DoctorFormScreen::buildForm() {
  const bool bn = isBengaliContext(this);
  auto *page = new QWidget(this);
  page->setObjectName(QStringLiteral("doctor-form"));
  auto *outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *scroll = new QScrollArea(page);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *fields = new QWidget(scroll);
  auto *column = new QVBoxLayout(fields);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(6);

  name_ = dfd::lineField("doctor-field-name", trEnBn(bn, QStringLiteral("Doctor full name"), QStringLiteral("ডাক্তারের পূর্ণ নাম")), 0, fields);
  nameError_ = dfd::mutedText(trEnBn(bn, QStringLiteral("Name is required"), QStringLiteral("নাম আবশ্যক")), ColorToken::danger, fields);
  nameError_->setObjectName(QStringLiteral("doctor-field-name-error"));
  dfd::addLabelled(column, trEnBn(bn, QStringLiteral("Name"), QStringLiteral("নাম")), name_, nameError_);

  phone_ = dfd::lineField("doctor-field-phone", QStringLiteral("+8801XXXXXXXXX"), 0, fields);
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  // Typing is held to the allowed characters and 32 of them, but the lower bound of 8 is left to
  // isValidDoctorPhone().
  installTextInputFilter(phone_, TextInputFilterRule{dfd::phoneCharacter, dfd::kPhoneMax});
  phoneError_ = dfd::mutedText(trEnBn(bn, QStringLiteral("Invalid phone number"), QStringLiteral("অবৈধ ফোন নম্বর")), ColorToken::danger, fields);
  phoneError_->setObjectName(QStringLiteral("doctor-field-phone-error"));
  dfd::addLabelled(column, trEnBn(bn, QStringLiteral("Phone (optional)"), QStringLiteral("ফোন (ঐচ্ছিক)")), phone_, phoneError_);

  bmdc_ = dfd::lineField("doctor-field-bmdc", trEnBn(bn, QStringLiteral("e.g. A-12345"), QStringLiteral("যেমন A-12345")), dfd::kBmdcMax, fields);
  dfd::addLabelled(column, trEnBn(bn, QStringLiteral("BMDC reg-no (optional)"), QStringLiteral("BMDC রেজি. নং (ঐচ্ছিক)")), bmdc_);

  specialty_ = dfd::lineField("doctor-field-specialty", trEnBn(bn, QStringLiteral("e.g. Cardiology"), QStringLiteral("যেমন কার্ডিওলজি")),
                              dfd::kSpecialtyMax, fields);
  dfd::addLabelled(column, trEnBn(bn, QStringLiteral("Specialty (optional)"), QStringLiteral("বিশেষত্ব (ঐচ্ছিক)")), specialty_);

  chamber_ = new QPlainTextEdit(fields);
  chamber_->setObjectName(QStringLiteral("doctor-field-chamber"));
  chamber_->setPlaceholderText(trEnBn(bn, QStringLiteral("Chamber address"), QStringLiteral("চেম্বারের ঠিকানা")));
  chamber_->setFont(kitFont(kitTextTheme().bodyLarge));
  // Tab moves on to the next widget instead of putting a tab character into the address.
  chamber_->setTabChangesFocus(true);
  // Room for two lines of text plus 22 pixels: a line spacing of 20 gives 62. A longer address
  // scrolls inside the field.
  chamber_->setFixedHeight(2 * chamber_->fontMetrics().lineSpacing() + 22);
  dfd::addLabelled(column, trEnBn(bn, QStringLiteral("Chamber (optional)"), QStringLiteral("চেম্বার (ঐচ্ছিক)")), chamber_);
  column->addStretch(1);
  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(0, 0, 0, 0);
  sheetLayout->addWidget(PageBody::form(fields, sheet));
  scroll->setWidget(sheet);
  outer->addWidget(scroll, 1);

  // Placed outside the scroll area, so Save stays in view while the fields scroll.
  saveBar_ = new AppSaveBar({}, page);
  outer->addWidget(PageBody::form(saveBar_, page));

  // Return in a line field moves the focus on and does not save. The chamber is left out because
  // Return starts a new line there. The connections come after all the widgets are made:
  // refreshChecks() uses the error lines and the save bar as soon as name_ is set.
  for (QLineEdit *field : {name_, phone_, bmdc_, specialty_}) {
    connect(field, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  }
  // textEdited comes from the user's typing alone, which is why it, and not textChanged, turns the
  // error line on.
  connect(name_, &QLineEdit::textEdited, this, [this] {
    nameTouched_ = true;
    refreshChecks();
  });
  // Covers a field finished without typing, such as Return pressed in an empty name.
  connect(name_, &QLineEdit::editingFinished, this, [this] {
    nameTouched_ = true;
    refreshChecks();
  });
  connect(phone_, &QLineEdit::textEdited, this, [this] {
    phoneTouched_ = true;
    refreshChecks();
  });
  connect(phone_, &QLineEdit::editingFinished, this, [this] {
    phoneTouched_ = true;
    refreshChecks();
  });
  // Also catches texts set by code, so that Save follows them without marking the field as
  // touched.
  connect(name_, &QLineEdit::textChanged, this, [this] { refreshChecks(); });
  connect(phone_, &QLineEdit::textChanged, this, [this] { refreshChecks(); });
  // The chamber keeps to its length the way the line fields do: what is beyond it is cut, not refused.
  connect(chamber_, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = chamber_->toPlainText();
    if (text.size() <= dfd::kChamberMax) return;
    QString cut = text.left(dfd::kChamberMax);
    // The limit counts UTF-16 units. If the 256th is the first half of a surrogate pair, it is
    // dropped too and 255 remain, so no broken character is left at the end.
    if (cut.back().isHighSurrogate()) cut.chop(1);
    // Raises textChanged again; that inner call finds the text within the limit and returns. The
    // cursor then has to be moved, as setPlainText() leaves it at the start.
    chamber_->setPlainText(cut);
    chamber_->moveCursor(QTextCursor::End);
  });
  // Gives the save bar its label and action and hides both error lines, which are created without
  // a hidden state.
  refreshChecks();
  // Waits for the next turn of the event loop because the caller has yet to show the page. The
  // guarded pointer covers a form replaced before then.
  QTimer::singleShot(0, name_, [name = QPointer<QLineEdit>(name_)] {
    if (name) name->setFocus();
  });
  return page;
}

// Needs a form from buildForm(). The touched flags stay as they are, so a stored phone that fails
// the check shows no error line until the user works on it, though Save is already withheld.
void DoctorFormScreen::prefill(const Doctor &doctor) {
  prefilled_ = true;
  // Kept for the notes, which input() copies, and for update(), which receives the doctor as
  // loaded.
  existing_ = doctor;
  name_->setText(doctor.name);
  phone_->setText(doctor.phone.value_or(QString()));
  bmdc_->setText(doctor.bmdcRegNo.value_or(QString()));
  specialty_->setText(doctor.specialty.value_or(QString()));
  chamber_->setPlainText(doctor.chamber.value_or(QString()));
  refreshChecks();
}

bool DoctorFormScreen::canSave() const {
  // name_ is null until the first form is built, and testing it first keeps phone_ from being used
  // too early. saving_ blocks a second save while one is running.
  return name_ && !trimText(name_->text()).isEmpty() && isValidDoctorPhone(phone_->text()) && !saving_;
}

// Reads the fields without a null check, so a form must have been built; submit() makes sure of
// that through canSave().
DoctorInput DoctorFormScreen::input() const {
  DoctorInput input;
  input.name = trimText(name_->text());
  input.phone = dfd::trimmedOrNone(phone_->text());
  input.bmdcRegNo = dfd::trimmedOrNone(bmdc_->text());
  input.specialty = dfd::trimmedOrNone(specialty_->text());
  input.chamber = dfd::trimmedOrNone(chamber_->toPlainText());
  if (existing_) input.notes = existing_->notes;
  return input;
}

void DoctorFormScreen::refreshChecks() {
  if (!name_) return;
  nameError_->setVisible(nameTouched_ && trimText(name_->text()).isEmpty());
  phoneError_->setVisible(phoneTouched_ && !isValidDoctorPhone(phone_->text()));
  const bool bn = isBengaliContext(this);
  AppSaveBarProps props;
  props.label = trEnBn(bn, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ"));
  props.buttonKey = QStringLiteral("doctor-form-save");
  props.busy = saving_;
  const QPointer<DoctorFormScreen> self(this);
  if (canSave()) {
    // The action is set only when saving is allowed. It holds a guarded pointer, as the closure is
    // handed over to the bar.
    props.onPressed = [self] {
      if (self) fireAndForget(self->submit(), QStringLiteral("doctor-form-save"));
    };
  }
  saveBar_->setProps(props);
}

QCoro::Task<void> DoctorFormScreen::submit() {
  // Tested again at the time of the press, since the state may have changed since the bar got its
  // action.
  if (!canSave()) co_return;
  const QPointer<DoctorFormScreen> self(this);
  const bool bn = isBengaliContext(this);
  // Set before the first suspension, so another press during the request ends at the check above.
  saving_ = true;
  refreshChecks();
  // Input and controller are held as locals of the coroutine: edits made during the request do not
  // alter what is sent, and the shared pointer keeps the controller alive until the answer.
  const DoctorInput doctor = input();
  const std::shared_ptr<DoctorActionsController> actions = container_.read(doctorActionsControllerProvider);
  // An optional lets either branch construct the outcome in place.
  std::optional<DoctorActionOutcome> answer;
  if (id_) {
    answer.emplace(co_await actions->update(*id_, doctor, existing_));
  } else {
    answer.emplace(co_await actions->create(doctor));
  }
  // The screen may have been destroyed while the request ran; no member may be touched before this
  // check.
  if (!self) co_return;
  const DoctorActionOutcome &outcome = *answer;
  saving_ = false;
  // Save becomes available again before the outcome is looked at, so after an error the user can
  // correct the texts, which are still there, and retry.
  refreshChecks();
  if (outcome.isErr()) {
    const QString text = outcome.error().kind == DoctorActionErrorKind::phoneTaken
                             ? trEnBn(bn, QStringLiteral("A doctor with this phone already exists."),
                                      QStringLiteral("এই ফোন নম্বর আরেকজন ডাক্তারের আছে।"))
                             : outcome.error().message;
    showAppSnackBarOn(this, text);
    co_return;
  }
  QString text = id_ ? trEnBn(bn, QStringLiteral("Doctor updated"), QStringLiteral("ডাক্তার আপডেট হয়েছে"))
                     : trEnBn(bn, QStringLiteral("Doctor added"), QStringLiteral("ডাক্তার যোগ করা হয়েছে"));
  // A notice replaces the one before it at once: the warning goes on the same notice so that neither hides
  // the other.
  if (outcome.value().bmdcDuplicate) {
    text += QLatin1Char('\n') + trEnBn(bn, QStringLiteral("Warning: this BMDC reg-no already exists for another doctor."),
                                       QStringLiteral("সতর্কতা: এই BMDC নম্বর আগেই আরেকজন ডাক্তারের আছে।"));
  }
  showAppSnackBarOn(this, text);
  leave();
}

// The navigation is put off to the next turn of the event loop, so submit() has finished by the
// time the page goes. A page opened directly, with nothing to pop, goes to the doctor list.
void DoctorFormScreen::leave() {
  QPointer<Router> router = router_;
  QTimer::singleShot(0, router, [router] {
    if (!router) return;
    if (router->canPop()) {
      router->pop();
    } else {
      router->go(QStringLiteral("/home/doctors"));
    }
  });
}

}  // namespace tavro
