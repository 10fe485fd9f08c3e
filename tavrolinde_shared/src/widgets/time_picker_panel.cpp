/*
 * Builds two modal sheets that let the user pick an hour and a minute and hand the choice back as
 * a QTime. Both entry points pack their inputs into a builder closure for showAppModalSheet; the
 * builder lays out the widgets under the route's context, and the two buttons end the route. The
 * locale variant first asks localeClockForm which clock to use, then relies on that answer twice:
 * to turn the start time into what the boxes show, and on OK to turn the boxes back into a 24-hour
 * time.
 */
#include "tavrolinde_shared/src/widgets/time_picker_panel.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QComboBox>
#include <QVBoxLayout>

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace tavro {

namespace {

// Hours and minutes as a clock writes them: two digits each, in the digits of the box's locale.
class TwoDigitSpinBox final : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  // Pads in ASCII first, then shifts each digit by its distance from '0' onto the locale's zero.
  // With Bengali digits 7 becomes "07" and then "০৭".
  QString textFromValue(int value) const override {
    const QString digits = QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    // zeroDigit() is a string because some scripts' digits need two UTF-16 units. The shift works
    // on single units, so such a locale falls back to ASCII digits.
    const QChar zero = locale().zeroDigit().size() == 1 ? locale().zeroDigit().at(0) : QLatin1Char('0');
    if (zero == QLatin1Char('0')) return digits;
    QString shown;
    for (const QChar digit : digits) shown.append(QChar(zero.unicode() + (digit.unicode() - u'0')));
    return shown;
  }
  // Inverse of textFromValue, but it takes ASCII and locale digits alike, even mixed: "1৪" gives 1
  // * 10 + 4 = 14. A keyboard that types ASCII digits therefore works in a Bengali box. Empty text
  // gives 0.
  int valueFromText(const QString &text) const override {
    const QChar zero = locale().zeroDigit().size() == 1 ? locale().zeroDigit().at(0) : QLatin1Char('0');
    int value = 0;
    for (const QChar digit : text) {
      const int ascii = digit.unicode() - u'0';
      const int local = digit.unicode() - zero.unicode();
      value = value * 10 + (ascii >= 0 && ascii <= 9 ? ascii : (local >= 0 && local <= 9 ? local : 0));
    }
    return value;
  }
  // Empty text is Intermediate, so the box can be cleared before a new number is typed. A
  // character that is neither an ASCII nor a locale digit is refused at once.
  QValidator::State validate(QString &text, int &) const override {
    if (text.isEmpty()) return QValidator::Intermediate;
    const QChar zero = locale().zeroDigit().size() == 1 ? locale().zeroDigit().at(0) : QLatin1Char('0');
    for (const QChar digit : text) {
      const bool ascii = digit >= QLatin1Char('0') && digit <= QLatin1Char('9');
      const bool local = digit.unicode() >= zero.unicode() && digit.unicode() <= zero.unicode() + 9;
      if (!ascii && !local) return QValidator::Invalid;
    }
    // A number out of range is Intermediate rather than Invalid, because it may be on the way to a
    // good one: in a 1-12 box "0" has to be allowed for "09" to be typed.
    const int value = valueFromText(text);
    return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
  }
};

// Both string types hold UTF-16, so the units are copied as they are. The length is passed because
// ICU's buffer need not end in a null character.
QString timePickerFromIcu(const icu::UnicodeString &text) {
  return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

}  // namespace

// A plain function that returns the sheet's task, not a coroutine itself. Its parameters end when
// it returns, so the builder owns copies of the heading and the time.
QCoro::Task<std::optional<QTime>> showTimePickerPanel(QWidget *context, QString heading, QTime initial) {
  ModalContentBuilder<QTime> build = [heading = std::move(heading), initial](ModalRoute<QTime> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *title = new QLabel(heading, panel);
    title->setObjectName(QStringLiteral("time-picker-heading"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
    bindTextColor(title, ColorToken::fg);
    column->addWidget(title);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // Wrapping makes a step up from the top land on 0. The boxes are not linked: minutes going
    // from 59 to 0 leave the hour alone.
    const auto spin = [panel](const char *name, int top, int value) {
      auto *box = new TwoDigitSpinBox(panel);
      box->setObjectName(QString::fromLatin1(name));
      box->setRange(0, top);
      box->setWrapping(true);
      box->setValue(value);
      box->setAlignment(Qt::AlignCenter);
      box->setMinimumSize(88, 48);
      box->setFont(kitFont(kitTextTheme().headlineSmall));
      box->setLocale(QLocale::c());  // a clock reads in ASCII digits, zero-padded
      return box;
    };
    // An invalid QTime reports -1 for its hour and minute, so it is replaced by midnight before
    // the parts are read.
    const QTime start = initial.isValid() ? initial : QTime(0, 0);
    QSpinBox *hours = spin("time-picker-hour", 23, start.hour());
    QSpinBox *minutes = spin("time-picker-minute", 59, start.minute());
    auto *colon = new QLabel(QStringLiteral(":"), panel);
    colon->setFont(kitFont(kitTextTheme().headlineSmall));
    bindTextColor(colon, ColorToken::fg);
    row->addStretch(1);
    row->addWidget(hours);
    row->addWidget(colon);
    row->addWidget(minutes);
    row->addStretch(1);
    column->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(panel, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), panel);
    cancel->setObjectName(QStringLiteral("time-picker-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    auto *ok = new QPushButton(trEnBn(panel, QStringLiteral("OK"), QStringLiteral("ঠিক আছে")), panel);
    ok->setObjectName(QStringLiteral("time-picker-ok"));
    ok->setProperty("variant", QStringLiteral("text"));
    ok->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    // The handlers hold the route by reference, so it has to outlive the buttons. With the panel
    // as context object, the connections end when the panel is destroyed.
    QObject::connect(cancel, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    QObject::connect(ok, &QPushButton::clicked, panel,
                     [&route, hours, minutes] { route.close(QTime(hours->value(), minutes->value())); });
    return panel;
  };
  return showAppModalSheet<QTime>(context, std::move(build));
}

// Starts from a 24-hour clock with "AM" and "PM" and replaces each part only when ICU delivers it,
// so a failing lookup still leaves a usable form.
LocaleClockForm localeClockForm(const QString &icuLocale) {
  LocaleClockForm form;
  form.am = QStringLiteral("AM");
  form.pm = QStringLiteral("PM");
  const icu::Locale locale(icuLocale.toLatin1().constData());
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_SUCCESS(status) && generator) {
    // In a skeleton 'j' stands for the hour in the locale's preferred clock. For "en_US" the
    // pattern has an 'h', which sets twelveHour.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"jm"), status);
    if (U_SUCCESS(status)) {
      // Letters outside quotes: 'h' and 'K' count a 12-hour clock, 'H' and 'k' a 24-hour one.
      bool quoted = false;
      // Quoted text is literal: in "HH 'h' mm" the 'h' is a printed letter and must not count as a
      // 12-hour clock. A doubled quote flips the flag twice and so changes nothing.
      for (int32_t i = 0; i < pattern.length(); ++i) {
        const char16_t c = pattern.charAt(i);
        if (c == u'\'') quoted = !quoted;
        if (!quoted && (c == u'h' || c == u'K')) form.twelveHour = true;
      }
    }
  }
  // ICU's Bengali data names the halves of the day "AM" and "PM" in English; Bengali has its own words.
  if (icuLocale == QLatin1String("bn") || icuLocale.startsWith(QLatin1String("bn_"))) {
    // Returns before the symbol lookup below, which would overwrite these words. The clock found
    // from the pattern is kept.
    form.am = QStringLiteral("পূর্বাহ্ণ");
    form.pm = QStringLiteral("অপরাহ্ণ");
    return form;
  }
  // ICU calls do nothing when handed a status that already holds an error, so a failed pattern
  // lookup must be cleared or the period names would be lost too.
  status = U_ZERO_ERROR;
  const icu::DateFormatSymbols symbols(locale, status);
  if (U_SUCCESS(status)) {
    int32_t count = 0;
    // The array belongs to `symbols`, which ends with this function; the strings are copied out of
    // it.
    const icu::UnicodeString *periods = symbols.getAmPmStrings(count);
    if (periods && count >= 2) {
      form.am = timePickerFromIcu(periods[0]);
      form.pm = timePickerFromIcu(periods[1]);
    }
  }
  return form;
}

// Language, clock and digits are settled here, before the sheet is built, and captured by value,
// so the panel keeps them while it is open.
QCoro::Task<std::optional<QTime>> showLocaleTimePickerPanel(QWidget *context, QString heading, QTime initial) {
  const bool bn = isBengaliContext(context);
  const LocaleClockForm form = localeClockForm(bn ? QStringLiteral("bn") : QStringLiteral("en_US"));
  const QLocale digits = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale::c();
  ModalContentBuilder<QTime> build = [heading = std::move(heading), initial, form, digits](ModalRoute<QTime> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    panel->setObjectName(QStringLiteral("time-picker-panel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *title = new QLabel(heading, panel);
    title->setObjectName(QStringLiteral("time-picker-heading"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
    bindTextColor(title, ColorToken::fg);
    column->addWidget(title);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // The lower bound is a parameter because a 12-hour box starts at 1. The locale is set before
    // the value, so the text is written in its digits.
    const auto spin = [panel, digits](const char *name, int bottom, int top, int value) {
      auto *box = new TwoDigitSpinBox(panel);
      box->setObjectName(QString::fromLatin1(name));
      box->setLocale(digits);
      box->setRange(bottom, top);
      box->setWrapping(true);
      box->setValue(value);
      box->setAlignment(Qt::AlignCenter);
      box->setMinimumSize(88, 48);
      box->setFont(kitFont(kitTextTheme().headlineSmall));
      return box;
    };
    // Midnight stands in for an invalid time here as well; its hour of -1 would also upset the
    // remainder taken below.
    const QTime start = initial.isValid() ? initial : QTime(0, 0);
    // On a 12-hour clock 0:xx is 12:xx AM and 12:xx is 12:xx PM.
    const int shownHour = form.twelveHour ? (start.hour() % 12 == 0 ? 12 : start.hour() % 12) : start.hour();
    // 14:05 shows as 2 and 05 with the second period selected. Wrapping from 12 to 1 or stepping
    // from 11 to 12 does not switch the period.
    QSpinBox *hours = form.twelveHour ? spin("time-picker-hour", 1, 12, shownHour) : spin("time-picker-hour", 0, 23, shownHour);
    QSpinBox *minutes = spin("time-picker-minute", 0, 59, start.minute());
    auto *colon = new QLabel(QStringLiteral(":"), panel);
    colon->setFont(kitFont(kitTextTheme().headlineSmall));
    bindTextColor(colon, ColorToken::fg);
    row->addStretch(1);
    row->addWidget(hours);
    row->addWidget(colon);
    row->addWidget(minutes);
    // Stays null on a 24-hour clock; the OK handler uses that to tell which conversion applies.
    QComboBox *period = nullptr;
    if (form.twelveHour) {
      period = new QComboBox(panel);
      period->setObjectName(QStringLiteral("time-picker-period"));
      // The item data is the number of hours the period adds, so the handler needs no knowledge of
      // the names or their order.
      period->addItem(form.am, 0);
      period->addItem(form.pm, 12);
      period->setCurrentIndex(start.hour() >= 12 ? 1 : 0);
      period->setMinimumHeight(48);
      period->setFont(kitFont(kitTextTheme().titleMedium));
      row->addWidget(period);
    }
    row->addStretch(1);
    column->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(panel, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), panel);
    cancel->setObjectName(QStringLiteral("time-picker-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    auto *ok = new QPushButton(trEnBn(panel, QStringLiteral("OK"), QStringLiteral("ঠিক আছে")), panel);
    ok->setObjectName(QStringLiteral("time-picker-ok"));
    ok->setProperty("variant", QStringLiteral("text"));
    ok->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    QObject::connect(ok, &QPushButton::clicked, panel, [&route, hours, minutes, period] {
      // The remainder turns 12 into 0 before the period is added: 12 AM gives 0 + 0 = 0, 12 PM
      // gives 0 + 12 = 12, and 2 PM gives 2 + 12 = 14.
      const int hour = period ? hours->value() % 12 + period->currentData().toInt() : hours->value();
      route.close(QTime(hour, minutes->value()));
    });
    return panel;
  };
  return showAppModalSheet<QTime>(context, std::move(build));
}

}  // namespace tavro
