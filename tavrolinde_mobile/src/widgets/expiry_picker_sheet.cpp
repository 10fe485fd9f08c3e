/*
 * Lets the user pick a pack's expiry as a year and month, giving the month's last day, or as an
 * exact day from a calendar. year_, month_ and the language are the whole state: each change of
 * them calls rebuild(), which makes the chips anew and sets the preview and the buttons to match.
 * Calendar days are reckoned at Dhaka's fixed UTC+6 offset. The result leaves through onDone_,
 * with none for Cancel, and showExpiryPickerSheet() turns that into the value its caller awaits.
 */
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/page_body.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeZone>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Thirty days in microseconds, 2,592,000,000,000. The LL suffix makes the product 64-bit; in plain
// int it would overflow.
constexpr qint64 kExpiryGraceMicros = 30LL * 24 * 3600 * 1000 * 1000;
constexpr qint64 kExpiryAheadDays = 3650;

qint64 dhakaMidnightMicros(QDate day) { return pickedExpiryInstant(day).toMSecsSinceEpoch() * 1000; }

// The offset matters near midnight: 19:00 UTC on 31 December is 01:00 on 1 January in Dhaka, which
// changes the year the chips start from.
QDate todayInDhaka(qint64 nowMicros) { return QDateTime::fromMSecsSinceEpoch(nowMicros / 1000, QTimeZone(6 * 3600)).date(); }

QPushButton *expiryPickerChip(const QString &text, const QString &key, bool selected, QWidget *parent) {
  auto *chip = new QPushButton(text, parent);
  chip->setObjectName(key);
  chip->setCheckable(true);
  chip->setChecked(selected);
  // Keeps Enter in a dialog from pressing a chip instead of OK.
  chip->setAutoDefault(false);
  chip->setProperty("variant", selected ? QStringLiteral("filled") : QStringLiteral("outlined"));
  chip->setMinimumHeight(36);
  return chip;
}

}  // namespace

// The UTC result carries the previous date: 5 March in Dhaka becomes 18:00 on 4 March. Convert
// back to +6 before reading a day from it.
QDateTime pickedExpiryInstant(QDate day) { return QDateTime(day, QTime(0, 0), QTimeZone(6 * 3600)).toUTC(); }

// A month counts until 30 days after the midnight that begins its last day. At noon on 20 March
// 2026 the limit is noon on 18 February, so February (28th) passes and January (31st) does not.
// There is no upper limit, and an impossible month such as 13 is refused.
bool expiryMonthAllowed(int year, int month, qint64 nowMicros) {
  const QDate first(year, month, 1);
  if (!first.isValid()) return false;
  return dhakaMidnightMicros(QDate(year, month, first.daysInMonth())) >= nowMicros - kExpiryGraceMicros;
}

ExpiryPickerContent::ExpiryPickerContent(const Clock &clock, std::optional<QDate> initial,
                                         std::function<void(std::optional<QDate>)> onDone, QWidget *parent)
    : QWidget(parent), clock_(clock), onDone_(std::move(onDone)) {
  setObjectName(QStringLiteral("expiry-picker"));
  if (initial && initial->isValid()) {
    year_ = initial->year();
    month_ = initial->month();
  } else {
    // With no valid date given, only the year is proposed, the one 90 days ahead: on 15 November
    // 2026 that is 13 February 2027, so 2027. The month stays unset and has to be picked.
    year_ = todayInDhaka(clock_.nowMicros()).addDays(90).year();
  }
  bengali_ = isBengaliContext(parent ? parent : this);
  words_ = TwoLanguageTexts(bengali_);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(20, 16, 20, 16);
  column->setSpacing(10);
  auto *title = new QLabel(this);
  words_.text(title, "Expiry date", "মেয়াদের তারিখ");
  title->setFont(kitFont(kitTextTheme().titleLarge, QFont::DemiBold));
  bindLabelColor(title, ColorToken::fg);
  column->addWidget(title);
  auto *subtitle = new QLabel(this);
  words_.text(subtitle, "Pick the EXP month/year printed on the pack — the end of that month is saved.",
              "প্যাকে লেখা EXP মাস/বছর বাছাই করুন — মাসের শেষ দিন সংরক্ষিত হবে।");
  subtitle->setWordWrap(true);
  subtitle->setFont(kitFont(kitTextTheme().bodyMedium));
  bindLabelColor(subtitle, ColorToken::fgMuted);
  column->addWidget(subtitle);
  chips_ = new QWidget(this);
  column->addWidget(chips_);
  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("expiry-picker-preview"));
  preview_->setFont(kitFont(kitTextTheme().bodyLarge, QFont::DemiBold));
  column->addWidget(preview_);
  auto *buttons = new QHBoxLayout;
  exact_ = new QPushButton(this);
  words_.text(exact_, "Exact date…", "নির্দিষ্ট তারিখ…");
  exact_->setObjectName(QStringLiteral("expiry-picker-exact"));
  exact_->setProperty("variant", QStringLiteral("text"));
  exact_->setAutoDefault(false);
  auto *cancel = new QPushButton(this);
  words_.text(cancel, "Cancel", "বাতিল");
  cancel->setObjectName(QStringLiteral("expiry-picker-cancel"));
  cancel->setProperty("variant", QStringLiteral("outlined"));
  cancel->setAutoDefault(false);
  confirm_ = new QPushButton(this);
  words_.text(confirm_, "OK", "ঠিক আছে");
  confirm_->setObjectName(QStringLiteral("expiry-picker-confirm"));
  confirm_->setProperty("variant", QStringLiteral("filled"));
  confirm_->setMinimumSize(64, 48);
  buttons->addWidget(exact_);
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addWidget(confirm_);
  column->addLayout(buttons);
  const QPointer<ExpiryPickerContent> self(this);
  connect(exact_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickExactDate(), QStringLiteral("expiry-picker-exact"));
  });
  connect(cancel, &QPushButton::clicked, this, [this] { onDone_(std::nullopt); });
  connect(confirm_, &QPushButton::clicked, this, [this] {
    // Checked again with the present time, as the button's state dates from the last rebuild().
    // monthEnd() comes first because it has a value only when month_ is set, which makes the
    // dereference valid.
    if (const std::optional<QDate> end = monthEnd(); end && expiryMonthAllowed(year_, *month_, clock_.nowMicros())) onDone_(*end);
  });
  // Must follow the creation of chips_, preview_, exact_ and confirm_, all of which rebuild()
  // uses.
  rebuild();
  // A language switched while the picker is open: its words, months and years turn to it with the year and
  // month picked kept.
  watchLocale(this, [this] {
    // A notice that leaves the language as it was needs no new chips.
    if (isBengaliContext(this) == bengali_) return;
    bengali_ = isBengaliContext(this);
    words_.tellAgain(bengali_);
    rebuild();
  });
}

std::optional<QDate> ExpiryPickerContent::monthEnd() const {
  if (!month_) return std::nullopt;
  const QDate first(year_, *month_, 1);
  // The length comes from the calendar, leap years included: February 2028 gives the 29th.
  return QDate(year_, *month_, first.daysInMonth());
}

void ExpiryPickerContent::rebuild() {
  const bool bn = bengali_;
  const qint64 now = clock_.nowMicros();
  // A widget accepts a new layout only after its old one is gone. Deleting the layout leaves the
  // chips alive, so they are removed in the next step.
  delete chips_->layout();
  // Deletion is deferred because this often runs inside the click of one of these very chips.
  // Direct children are enough: the year chips go with their scroll area.
  for (QWidget *child : chips_->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) child->deleteLater();
  auto *column = new QVBoxLayout(chips_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto *years = new QScrollArea(chips_);
  years->setFrameShape(QFrame::NoFrame);
  years->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  years->setWidgetResizable(true);
  auto *yearRow = new QWidget(years);
  auto *yearLine = new QHBoxLayout(yearRow);
  yearLine->setContentsMargins(0, 0, 0, 0);
  yearLine->setSpacing(6);
  const int thisYear = todayInDhaka(now).year();
  // Last year is offered because its December can still be within the grace period in January. In
  // 2026 the chips run from 2025 to 2036.
  for (int year = thisYear - 1; year <= thisYear + 10; ++year) {
    // The label uses the language's digits, while the key keeps plain ones, so it can be found in
    // either language.
    QPushButton *chip = expiryPickerChip(localizedInt(year, bn), QStringLiteral("expiry-picker-year-%1").arg(year), year == year_, yearRow);
    connect(chip, &QPushButton::clicked, this, [this, year] {
      year_ = year;
      rebuild();
    });
    yearLine->addWidget(chip);
  }
  years->setWidget(yearRow);
  // The sheet's ground shows under the chips (the view fills the row it takes with the toolkit's grey).
  letPageGroundShow(yearRow);
  // Measured once the chips are in the row, since the height follows from theirs.
  years->setFixedHeight(yearRow->sizeHint().height() + 14);
  column->addWidget(years);
  auto *months = new QGridLayout;
  months->setSpacing(6);
  const QLocale locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English);
  for (int month = 1; month <= 12; ++month) {
    QPushButton *chip = expiryPickerChip(locale.monthName(month, QLocale::ShortFormat), QStringLiteral("expiry-picker-month-%1").arg(month),
                                   month_ == month, chips_);
    // Depends on the chosen year, so changing the year can disable a month already picked. That
    // month stays selected in month_.
    chip->setEnabled(expiryMonthAllowed(year_, month, now));
    connect(chip, &QPushButton::clicked, this, [this, month] {
      month_ = month;
      rebuild();
    });
    // Three to a row: six Bengali month names side by side are wider than a phone.
    months->addWidget(chip, (month - 1) / 3, (month - 1) % 3);
  }
  column->addLayout(months);
  const std::optional<QDate> end = monthEnd();
  if (end) {
    DhakaDateOptions options;
    options.locale = locale;
    options.pattern = QStringLiteral("yMMMd");
    // Noon at +6 lies well inside the day, so the preview names the very day that monthEnd()
    // returned.
    const QString date = formatDhakaDate(QDateTime(*end, QTime(12, 0), QTimeZone(6 * 3600)), options);
    preview_->setText(trEnBn(bn, QStringLiteral("Expires %1"), QStringLiteral("মেয়াদ: %1")).arg(date));
    // Bound, not set once: the colour follows a brightness switched while the sheet is open.
    bindTextColor(preview_, ColorToken::fg);
  } else {
    preview_->setText(trEnBn(bn, QStringLiteral("Pick the month printed on the pack"), QStringLiteral("প্যাকে লেখা মাসটি বাছাই করুন")));
    bindTextColor(preview_, ColorToken::fgMuted);
  }
  // Needs only a month, even one too old for OK: the calendar then opens at its own earliest day.
  exact_->setEnabled(end.has_value());
  // Goes off when a switch of year leaves an expired month selected. The test of `end` also guards
  // the dereference of month_.
  confirm_->setEnabled(end && expiryMonthAllowed(year_, *month_, now));
}

// The result bypasses expiryMonthAllowed(): here the calendar's own range, from 30 days back to
// 3650 days ahead, sets the limits.
QCoro::Task<void> ExpiryPickerContent::pickExactDate() {
  const std::optional<QDate> end = monthEnd();
  if (!end) co_return;
  QPointer<ExpiryPickerContent> self(this);
  const QDate today = todayInDhaka(clock_.nowMicros());
  const QDate first = today.addDays(-30);
  const QDate last = today.addDays(kExpiryAheadDays);
  // On 20 March 2026 the first day is 18 February. With January picked, its end on the 31st lies
  // before that, so the calendar opens on 18 February.
  const QDate start = *end < first ? first : *end;
  // The dates are captured by value, since the builder is moved into the sheet call.
  ModalContentBuilder<QDate> build = [first, last, start](ModalRoute<QDate> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 12);
    QCalendarWidget *calendar = newKitCalendar(panel, QStringLiteral("expiry-picker-calendar"), first, last, start);
    column->addWidget(calendar);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(panel, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), panel);
    cancel->setObjectName(QStringLiteral("expiry-picker-calendar-cancel"));
    auto *ok = new QPushButton(trEnBn(panel, QStringLiteral("OK"), QStringLiteral("ঠিক আছে")), panel);
    ok->setObjectName(QStringLiteral("expiry-picker-calendar-confirm"));
    ok->setProperty("variant", QStringLiteral("filled"));
    row->addWidget(cancel);
    row->addWidget(ok);
    column->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    // The day is read at the click on OK; moving about the calendar before that changes nothing in
    // the picker.
    QObject::connect(ok, &QPushButton::clicked, panel, [&route, calendar] { route.close(calendar->selectedDate()); });
    return panel;
  };
  AppModalSheetOptions sheet;
  sheet.desktopMaxWidth = 420;
  const std::optional<QDate> picked = co_await showAppModalSheet<QDate>(this, std::move(build), sheet);
  // Dismissing the calendar returns to the month picker as it was. The pointer test covers a
  // picker that was deleted while the calendar was open.
  if (!self || !picked) co_return;
  // An exact day finishes the whole picker at once, without a further OK.
  onDone_(*picked);
}

QCoro::Task<std::optional<QDate>> showExpiryPickerSheet(QWidget *context, ProviderContainer &container,
                                                        std::optional<QDate> initial) {
  const Clock *clock = container.read(clockProvider);
  ModalContentBuilder<QDate> build = [clock, initial](ModalRoute<QDate> &route) -> QWidget * {
    // The content reports a picked day and Cancel through the same callback, so finish() receives
    // either a date or none. The clock is passed on by reference and must outlive the sheet.
    return new ExpiryPickerContent(*clock, initial, [&route](std::optional<QDate> date) { route.finish(date); }, route.context());
  };
  AppModalSheetOptions sheet;
  sheet.scrollableContent = true;
  co_return co_await showAppModalSheet<QDate>(context, std::move(build), sheet);
}

}  // namespace tavro
