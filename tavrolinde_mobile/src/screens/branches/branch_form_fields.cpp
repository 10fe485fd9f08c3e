/*
 * Builds the branch form's widgets and keeps them in step with a BranchFormState that the caller
 * supplies. Picking a grade, branch type or expiry calls a setter of the state, which emits
 * changed() if the value differs; followState() then writes the state back into the widgets
 * without setting off another round. Name, address, phone and the licence numbers live in their
 * text fields alone, and a change of name or address runs refreshChecks(), which shows the
 * problems found by the free functions here. State and clock are kept by reference, so both must
 * outlive the widgets.
 */
#include "tavrolinde_mobile/src/screens/branches/branch_form_fields_p.h"

#include "tavrolinde_mobile/src/screens/branches/branches_screen.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/detail_dialogs.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace branch_form_detail {

// Sizes are counted in QString units, so a character outside the basic plane, such as an emoji,
// counts as two. The problem texts below spell out 128 and 512 by hand and must change together
// with these. The phone limit has no problem text: it goes to the input filter of the phone field.
constexpr int kNameMax = 128;
constexpr int kAddressMax = 512;
constexpr int kPhoneMax = 32;

// Digits are compared with ASCII '0' to '9' instead of using isDigit(), so Bengali digits are
// refused. Letters are refused too, while isSpace() lets through other Unicode blanks besides the
// plain space.
bool branchPhoneCharacter(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-') ||
         c == QLatin1Char('(') || c == QLatin1Char(')') || c.isSpace();
}

QLabel *fieldCaption(const QString &text, QWidget *parent) {
  return plainTextLabel(text, kitTextTheme().labelLarge, ColorToken::fgMuted, parent);
}

// The key becomes the object name, which is how the label can be found from outside. Wrapping is
// on because these texts can be longer than a phone's width.
QLabel *smallText(const QString &text, ColorToken tone, const QString &key, QWidget *parent) {
  QLabel *label = plainTextLabel(text, kitTextTheme().bodySmall, tone, parent);
  label->setObjectName(key);
  label->setWordWrap(true);
  return label;
}

QLineEdit *branchLine(const QString &key, const QString &hint, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  field->setFont(kitFont(kitTextTheme().bodyLarge));
  field->setMinimumHeight(40);
  return field;
}

// One radio button of the grade choice. The letter ends up in the object names: "a" gives
// "branch-grade-a" and "branch-grade-a-meaning". The texts are read as Latin-1, so they must stay
// within it.
struct GradeRow {
  BranchLicenseGrade grade;
  const char *letter;
  const char *title;
  const char *meaning;
};
// The position in this table is also the index into grades_ and the id in the button group. The
// loops in the constructor and in followState() count to 3, as does the size of grades_, so a new
// row means changing all of them.
constexpr GradeRow kGradeRows[] = {
    {BranchLicenseGrade::a, "a", "Grade A", "Pharmacist-supervised. Full Rx + NCD Class A/B."},
    {BranchLicenseGrade::b, "b", "Grade B", "Pharmacist-supervised. General Rx (no NCD A)."},
    {BranchLicenseGrade::c, "c", "Grade C", "OTC + non-Rx only."},
};

}  // namespace branch_form_detail

namespace bfd = branch_form_detail;

void BranchFormState::setGrade(BranchLicenseGrade grade) {
  // Staying silent on an equal value matters: changed() makes the form rewrite its widgets, and
  // whoever else listens would run for nothing.
  if (grade_ == grade) return;
  grade_ = grade;
  emit changed();
}

void BranchFormState::setBranchKind(const QString &kind) {
  if (branchKind_ == kind) return;
  branchKind_ = kind;
  emit changed();
}

// Shared by the three expiry setters, with `held` being the member to replace. Dates are compared
// as instants, so the same moment written in two time zones is no change, while one millisecond
// apart is. Two empty values are equal, and the test of `held` keeps them from being dereferenced;
// once both sides are known to agree on having a value, reading `next` is fine too.
void BranchFormState::setDate(std::optional<QDateTime> &held, const std::optional<QDateTime> &next) {
  const bool same = held.has_value() == next.has_value() &&
                    (!held || held->toMSecsSinceEpoch() == next->toMSecsSinceEpoch());
  if (same) return;
  held = next;
  emit changed();
}

void BranchFormState::setDgdaExpiry(const std::optional<QDateTime> &expiry) { setDate(dgdaExpiry_, expiry); }
void BranchFormState::setTradeExpiry(const std::optional<QDateTime> &expiry) { setDate(tradeExpiry_, expiry); }
void BranchFormState::setNcdExpiry(const std::optional<QDateTime> &expiry) { setDate(ncdExpiry_, expiry); }

// Judges the trimmed text, the same form that is sent on save, so outer blanks never count towards
// the limit: 128 letters with a space on each side pass, 129 letters do not. Gives the message to
// show, and no message means the name may be saved.
std::optional<QString> branchNameProblem(const QString &name) {
  const QString trimmed = trimText(name);
  if (trimmed.isEmpty()) return QStringLiteral("Required");
  if (trimmed.size() > bfd::kNameMax) return QStringLiteral("Max 128 characters");
  return std::nullopt;
}

std::optional<QString> branchAddressProblem(const QString &address) {
  const QString trimmed = trimText(address);
  if (trimmed.isEmpty()) return QStringLiteral("Required");
  if (trimmed.size() > bfd::kAddressMax) return QStringLiteral("Max 512 characters");
  return std::nullopt;
}

std::optional<qint64> branchExpirySeconds(const std::optional<QDateTime> &instant) {
  // An instant that is present but not a valid date is treated like none, so it is never turned
  // into a number of seconds.
  if (!instant || !instant->isValid()) return std::nullopt;
  return instant->toMSecsSinceEpoch() / 1000;
}

BranchDateRange branchDateRange(const std::optional<QDateTime> &shown, const QDateTime &now) {
  // The year is taken from the day in Dhaka, not from UTC. At 20:00 UTC on 31 December 2025 it is
  // already 1 January 2026 there, so the range runs from 2021-01-01 to 2051-01-01.
  const QDate today = dhakaCalendarDay(now);
  BranchDateRange range;
  range.first = QDate(today.year() - 5, 1, 1);
  range.last = QDate(today.year() + 25, 1, 1);
  // A loaded expiry outside the days offered (the no-expiry day 2100-01-01) still opens the picker.
  const QDate wanted = shown && shown->isValid() ? dhakaCalendarDay(*shown) : today.addDays(365);
  // With today at 2025-03-10 the range is 2020-01-01 to 2050-01-01: no expiry gives 2026-03-10,
  // and a loaded 2100-01-01 gives 2050-01-01. This moves just the day the picker opens on; the
  // held expiry stays as it is until a day is picked.
  range.initial = std::clamp(wanted, range.first, range.last);
  return range;
}

// The row never changes its own date. A pick or a clear is reported through onChanged, and the new
// date appears when the owner answers with setValue(). A callback that ignores the report
// therefore leaves the row showing the old date.
BranchDateField::BranchDateField(const QString &label, const QString &key, const Clock &clock,
                                 std::function<void(std::optional<QDateTime>)> onChanged, QWidget *parent)
    : QWidget(parent), clock_(clock), onChanged_(std::move(onChanged)), key_(key) {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *frame = new TonePanel(ColorToken::surface, ColorToken::border, 10, this);
  frame_ = frame;
  outer->addWidget(frame);
  auto *row = new QHBoxLayout(frame);
  row->setContentsMargins(4, 4, 6, 4);
  row->setSpacing(4);
  tap_ = new DetailTapArea(frame);
  tap_->setObjectName(key);
  tap_->setAccessibleName(label);
  auto *inside = new QHBoxLayout(tap_);
  inside->setContentsMargins(8, 6, 8, 6);
  inside->setSpacing(12);
  glyph_ = new QLabel(tap_);
  inside->addWidget(glyph_);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(1);
  caption_ = bfd::smallText(label, ColorToken::fgMuted, key + QStringLiteral("-label"), tap_);
  texts->addWidget(caption_);
  valueLabel_ = new QLabel(tap_);
  valueLabel_->setObjectName(key + QStringLiteral("-value"));
  valueLabel_->setTextFormat(Qt::PlainText);
  texts->addWidget(valueLabel_);
  inside->addLayout(texts, 1);
  row->addWidget(tap_, 1);
  clear_ = new QToolButton(frame);
  clear_->setObjectName(key + QStringLiteral("-clear"));
  clear_->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, this));
  clear_->setToolTip(QStringLiteral("Clear date"));
  clear_->setAutoRaise(true);
  clear_->setCursor(Qt::PointingHandCursor);
  row->addWidget(clear_);
  // pick() is a coroutine that goes on after this handler has returned, so it is started here
  // without anyone waiting for its end.
  connect(tap_, &QAbstractButton::clicked, this, [this] {
    if (enabled_) fireAndForget(pick(), QStringLiteral("branch-date-pick"));
  });
  connect(clear_, &QToolButton::clicked, this, [this] {
    if (enabled_ && onChanged_) onChanged_(std::nullopt);
  });
  watchLocale(this, [this] { refresh(); });
  // Gives the row its first look; it has to come after all the child widgets exist, since
  // refresh() uses them without null checks.
  refresh();
}

// Does not call onChanged_, which is what lets followState() write the state into the row without
// a loop.
void BranchDateField::setValue(const std::optional<QDateTime> &value) {
  value_ = value;
  refresh();
}

void BranchDateField::setRowEnabled(bool enabled) {
  enabled_ = enabled;
  refresh();
}

QString BranchDateField::shownText() const { return valueLabel_->text(); }

// Works out the whole look anew from value_, enabled_ and the language, so it can be called at any
// time and in any order with the setters.
void BranchDateField::refresh() {
  const bool bn = isBengaliContext(this);
  frame_->setTones(enabled_ ? ColorToken::surface : ColorToken::surfaceSunken, ColorToken::border);
  tap_->setEnabled(enabled_);
  tap_->setCursor(enabled_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
  glyph_->setPixmap(themedIcon(QStringLiteral("calendar-event"), enabled_ ? ColorToken::accent : ColorToken::fgMuted, this)
                        .pixmap(18, 18));
  if (value_) {
    valueLabel_->setText(formatAsiaDhakaDate(value_));
    valueLabel_->setFont(kitFont(kitTextTheme().bodyMedium, QFont::Bold));
  } else {
    valueLabel_->setText(trEnBn(bn, QStringLiteral("Select date (optional)"), QStringLiteral("তারিখ নির্বাচন করুন (ঐচ্ছিক)")));
    valueLabel_->setFont(kitFont(kitTextTheme().bodyMedium));
  }
  bindTextColor(valueLabel_, enabled_ ? ColorToken::fg : ColorToken::fgMuted);
  // A disabled row hides its clear button even when it holds a date, so the date is displayed but
  // can't be removed.
  clear_->setVisible(value_.has_value() && enabled_);
}

QCoro::Task<void> BranchDateField::pick() {
  // The widget may be destroyed while the picker is open, for instance when its page is left. The
  // guarded pointer lives in the coroutine and tells this after the wait.
  const QPointer<BranchDateField> self(this);
  const BranchDateRange range = branchDateRange(value_, clock_.nowUtc());
  QCoro::Task<std::optional<QDate>> asking = showDatePickerPanel(this, range.initial, range.first, range.last);
  const std::optional<QDate> picked = co_await std::move(asking);
  // `self` has to be tested first, because enabled_ is a member of a widget that may be gone. No
  // picked day means nothing changes, which differs from clearing. The row may also have been
  // disabled during the wait, and then the pick is dropped.
  if (!self || !picked || !enabled_) co_return;
  // A picked day is kept as its midnight in Dhaka, so it reads as the same day on any machine.
  if (onChanged_) onChanged_(pickedExpiryInstant(*picked));
}

// Whether the business is a pharmacy is settled here for the life of the widget: it decides which
// rows are built, and followState() later tells them apart by null pointers.
BranchFormFields::BranchFormFields(BranchFormState &state, bool pharmacy, const Clock &clock, QWidget *parent)
    : QWidget(parent), state_(state), pharmacy_(pharmacy) {
  setObjectName(QStringLiteral("branch-form-fields"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  // Adds caption, field and error label in that order, so the order of the calls below is the
  // order on screen.
  const auto labelled = [&](const QString &caption, QWidget *field, QLabel *check = nullptr) {
    column->addSpacing(4);
    column->addWidget(bfd::fieldCaption(caption, this));
    column->addWidget(field);
    if (check) column->addWidget(check);
  };

  name_ = bfd::branchLine(QStringLiteral("branch-field-name"), QStringLiteral("Branch name (e.g. Main Counter)"), this);
  nameError_ = bfd::smallText(QString(), ColorToken::danger, QStringLiteral("branch-field-name-error"), this);
  labelled(QStringLiteral("Name"), name_, nameError_);

  address_ = new QPlainTextEdit(this);
  address_->setObjectName(QStringLiteral("branch-field-address"));
  address_->setPlaceholderText(QStringLiteral("Plot / Road / Area / Thana / District"));
  address_->setFont(kitFont(kitTextTheme().bodyLarge));
  // Tab moves on to the next field instead of typing a tab into the address.
  address_->setTabChangesFocus(true);
  // Room for two lines plus a fixed margin: a line spacing of 20 gives 62 pixels. The font has to
  // be set before this, since the height is taken from its metrics.
  address_->setFixedHeight(2 * address_->fontMetrics().lineSpacing() + 22);
  addressError_ = bfd::smallText(QString(), ColorToken::danger, QStringLiteral("branch-field-address-error"), this);
  labelled(QStringLiteral("Address"), address_, addressError_);

  phone_ = bfd::branchLine(QStringLiteral("branch-field-phone"), QStringLiteral("+8801XXXXXXXXX"), this);
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  installTextInputFilter(phone_, TextInputFilterRule{bfd::branchPhoneCharacter, bfd::kPhoneMax});
  labelled(QStringLiteral("Phone (optional)"), phone_);

  kind_ = new QComboBox(this);
  kind_->setObjectName(QStringLiteral("branch-field-kind"));
  kind_->setMinimumHeight(40);
  kind_->addItem(QStringLiteral("Retail outlet"), QStringLiteral("retail"));
  kind_->addItem(QStringLiteral("Warehouse"), QStringLiteral("warehouse"));
  kind_->addItem(QStringLiteral("Distribution centre"), QStringLiteral("dc"));
  labelled(QStringLiteral("Branch type"), kind_);
  // activated() fires for a choice by the user and not for setCurrentIndex(), so showing the
  // state's kind is never taken for a choice. The item's data is stored, not its visible text.
  connect(kind_, &QComboBox::activated, this, [this](int index) { state_.setBranchKind(kind_->itemData(index).toString()); });

  // The date's callback holds the form's state by its address. A `this` captured again inside this
  // capture-everything lambda was read, once a date was picked, through the constructor's long-gone frame
  // (the address sanitizer's stack-buffer-underflow, then "misaligned address for type BranchFormFields").
  BranchFormState *const form = &state_;
  const auto dateField = [&](const char *label, const char *key, void (BranchFormState::*set)(const std::optional<QDateTime> &)) {
    return new BranchDateField(QString::fromLatin1(label), QString::fromLatin1(key), clock,
                               [form, set](std::optional<QDateTime> value) { (form->*set)(value); }, this);
  };
  if (pharmacy_) {
    column->addSpacing(4);
    column->addWidget(bfd::fieldCaption(QStringLiteral("License grade"), this));
    auto *box = new TonePanel(ColorToken::surface, ColorToken::border, 10, this);
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(12, 8, 12, 8);
    rows->setSpacing(6);
    auto *group = new QButtonGroup(box);
    for (int i = 0; i < 3; ++i) {
      const bfd::GradeRow &grade = bfd::kGradeRows[i];
      auto *radio = new QRadioButton(QString::fromLatin1(grade.title), box);
      radio->setObjectName(QStringLiteral("branch-grade-") + QLatin1String(grade.letter));
      radio->setFont(kitFont(kitTextTheme().bodyMedium, QFont::Medium));
      radio->setCursor(Qt::PointingHandCursor);
      group->addButton(radio, i);
      rows->addWidget(radio);
      auto *meaning = bfd::smallText(QString::fromLatin1(grade.meaning), ColorToken::fgMuted,
                                     radio->objectName() + QStringLiteral("-meaning"), box);
      meaning->setContentsMargins(26, 0, 0, 4);
      rows->addWidget(meaning);
      grades_[i] = radio;
      // Moving from one grade to another toggles two buttons, the old one off and the new one on.
      // Reacting to the one turned on gives a single setGrade() call.
      connect(radio, &QRadioButton::toggled, this, [this, grade = grade.grade](bool on) {
        if (on) state_.setGrade(grade);
      });
    }
    column->addWidget(box);
    dgdaNo_ = bfd::branchLine(QStringLiteral("branch-field-dgda-no"), QStringLiteral("DGDA-XX-NNNNN"), this);
    labelled(QStringLiteral("DGDA drug license"), dgdaNo_);
    dgdaExpiry_ = dateField("DGDA license expiry", "branch-field-dgda-expiry", &BranchFormState::setDgdaExpiry);
    column->addWidget(dgdaExpiry_);
  }
  tradeNo_ = bfd::branchLine(QStringLiteral("branch-field-trade-no"), QStringLiteral("TL-NNNNN"), this);
  labelled(QStringLiteral("Trade license"), tradeNo_);
  tradeExpiry_ = dateField("Trade license expiry", "branch-field-trade-expiry", &BranchFormState::setTradeExpiry);
  column->addWidget(tradeExpiry_);
  if (pharmacy_) {
    ncdNo_ = bfd::branchLine(QStringLiteral("branch-field-ncd-no"), QStringLiteral("NCD-A-NNNN"), this);
    labelled(QStringLiteral("NCD permit (Grade A only)"), ncdNo_);
    ncdExpiry_ = dateField("NCD permit expiry", "branch-field-ncd-expiry", &BranchFormState::setNcdExpiry);
    column->addWidget(ncdExpiry_);
  } else {
    // Hidden fields of a pharmacy's form: they hold nothing and send nothing outside pharmacies.
    dgdaNo_ = new QLineEdit(this);
    ncdNo_ = new QLineEdit(this);
    dgdaNo_->hide();
    ncdNo_->hide();
  }
  const auto saveHintText = [](bool bengali) {
    return trEnBn(bengali, QStringLiteral("Branch name and address are required"), QStringLiteral("শাখার নাম ও ঠিকানা প্রয়োজন"));
  };
  saveHint_ = bfd::smallText(saveHintText(bn), ColorToken::fgMuted, QStringLiteral("branch-form-save-hint"), this);
  watchLocale(saveHint_, [this, saveHintText] { saveHint_->setText(saveHintText(isBengaliContext(this))); });
  column->addSpacing(6);
  column->addWidget(saveHint_);

  // textEdited() comes from the user's typing and not from setText(), so filling in a loaded name
  // does not count as touching the field.
  connect(name_, &QLineEdit::textEdited, this, [this] {
    nameTouched_ = true;
    refreshChecks();
  });
  connect(name_, &QLineEdit::textChanged, this, [this] {
    refreshChecks();
    emit textsChanged();
  });
  connect(address_, &QPlainTextEdit::textChanged, this, [this] {
    // QPlainTextEdit has no signal for user edits alone, so having the focus stands in for it.
    // Once set, the flag stays set.
    addressTouched_ = addressTouched_ || address_->hasFocus();
    refreshChecks();
    emit textsChanged();
  });
  connect(name_, &QLineEdit::returnPressed, this, [this] { address_->setFocus(); });
  connect(&state_, &BranchFormState::changed, this, [this] { followState(); });
  // The state has not emitted anything yet, so its starting values are copied in by hand. This
  // must stay below the building of the widgets, as kind_ and tradeExpiry_ are used without null
  // checks.
  followState();
  refreshChecks();
}

void BranchFormFields::followState() {
  {
    const QSignalBlocker quiet(kind_);
    // findData() gives -1 for a kind that is not in the list, and the box then shows its first
    // item. The state keeps its own text, since signals are blocked and nothing is written back.
    kind_->setCurrentIndex(std::max(0, kind_->findData(state_.branchKind())));
  }
  for (int i = 0; i < 3; ++i) {
    if (!grades_[i]) continue;
    const QSignalBlocker quiet(grades_[i]);
    grades_[i]->setChecked(bfd::kGradeRows[i].grade == state_.grade());
  }
  if (dgdaExpiry_) dgdaExpiry_->setValue(state_.dgdaExpiry());
  tradeExpiry_->setValue(state_.tradeExpiry());
  if (ncdExpiry_) {
    // Away from grade A the permit stays as it was, shown but not editable.
    const bool gradeA = state_.grade() == BranchLicenseGrade::a;
    ncdNo_->setEnabled(gradeA);
    ncdExpiry_->setValue(state_.ncdExpiry());
    ncdExpiry_->setRowEnabled(gradeA);
  }
}

// Problems are worked out on each call, but a message is shown only after its field was touched,
// so a new form does not open full of errors.
void BranchFormFields::refreshChecks() {
  const std::optional<QString> nameProblem = branchNameProblem(name_->text());
  const std::optional<QString> addressProblem = branchAddressProblem(address_->toPlainText());
  nameError_->setText(nameProblem.value_or(QString()));
  nameError_->setVisible(nameTouched_ && nameProblem.has_value());
  addressError_->setText(addressProblem.value_or(QString()));
  addressError_->setVisible(addressTouched_ && addressProblem.has_value());
  // The hint is about blank fields alone. A name of 129 letters with a filled address hides it,
  // and the name's own error explains why saving is not possible.
  saveHint_->setVisible(trimText(name_->text()).isEmpty() || trimText(address_->toPlainText()).isEmpty());
}

}  // namespace tavro
