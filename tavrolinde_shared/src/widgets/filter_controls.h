// The filter chip, the date filter field and the caption of a filter bar's drop-down.
#pragma once

#include "tavrolinde_shared/src/utils/clock.h"

#include <QAbstractButton>
#include <QDate>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCalendarWidget;
class QLabel;
class QTimer;

namespace tavro {

class FilterChip final : public QAbstractButton {
  Q_OBJECT

 public:
  FilterChip(const QString &label, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);

  bool isSelectedChip() const { return selected_; }
  void setSelectedChip(bool selected);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  bool selected_;
  // The size worked out for the text and font it was worked out for: a chip bar asks every chip's size
  // many times while a page lays out, and measuring the label shapes its text again each time.
  mutable QString hintText_;
  mutable QFont hintFont_;
  mutable bool hintIcon_ = false;
  mutable QSize hint_;
};

// A filter bar's drop-down under its caption: a field that shows only its current choice ("All severities",
// "Everyone") would not say what it filters by once another is chosen. The caption is small, bold and muted, as
// the bars' other captions are, stands right above the field, is its buddy and names it to a screen reader; it is
// keyed "<field>-caption". Put the returned column where the field would go.
QWidget *captionedFilterField(const QString &caption, QWidget *field, QWidget *parent);
// The caption of a field made by captionedFilterField (a language switched); null for any other.
QLabel *filterCaptionOf(const QWidget *field);
// Sets that caption's text and the field's name to a screen reader.
void setFilterCaption(QWidget *field, const QString &caption);

// The calendar day a filter value stands for: the UTC date of the instant. Values are midnight UTC of the
// picked day, so the day shown is the day picked on every machine, whatever its zone.
QDate dateFilterDay(qint64 secondsSinceEpoch);
// Midnight UTC at the start of `day`, in seconds since the epoch.
qint64 dateFilterSeconds(QDate day);
// "2025-03-07": the year padded to four digits, month and day to two.
QString dateFilterText(QDate day);

class DateFilterField final : public QWidget {
 public:
  using OnChanged = std::function<void(std::optional<qint64> seconds)>;
  // Opens a date picker limited to [first, last] at `initial`; none when the user dismissed it. Tests and
  // screens may replace it; the default opens the kit's calendar panel.
  using DatePicker =
      std::function<QCoro::Task<std::optional<QDate>>(QWidget *context, QDate initial, QDate first, QDate last)>;

  DateFilterField(const QString &placeholder, std::optional<qint64> value, OnChanged onChanged,
                  QWidget *parent = nullptr);

  static constexpr int kHeight = 44;

  std::optional<qint64> value() const { return value_; }
  // The value changes only through the owner (the change action reports the user's choice).
  void setValue(std::optional<qint64> value);
  // What shows while no day is set (a language switched: the owner passes the words in the new one).
  void setPlaceholder(const QString &placeholder);
  // The text shown now: the day, or the placeholder.
  QString shownText() const;
  bool showsPlaceholder() const { return !value_.has_value(); }

  void setClock(const Clock *clock) { clock_ = clock; }
  void setDatePicker(DatePicker picker) { picker_ = std::move(picker); }

  // What a tap does: opens the picker and reports the picked day's midnight UTC. Completes when the picker
  // closes.
  QCoro::Task<void> openPicker();
  // What a long press does: reports no value, only while one is set.
  void clearByLongPress();

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  // Its caption is its name to a screen reader, the day it holds its description.
  void tell();

  QString placeholder_;
  std::optional<qint64> value_;
  OnChanged onChanged_;
  const Clock *clock_ = &systemClock();
  DatePicker picker_;
  QTimer *hold_;
  bool pressed_ = false;
  bool held_ = false;
};

// The kit's calendar panel (through showAppModalSheet): a month calendar limited to [first, last] with
// Cancel and OK.
QCoro::Task<std::optional<QDate>> showDatePickerPanel(QWidget *context, QDate initial, QDate first, QDate last);

// A month calendar for the kit's date panels, named `name`, limited to [first, last] with `selected` picked,
// in the theme's colours over whatever ground holds it, the shop's rest days marked and the weeks unnumbered.
QCalendarWidget *newKitCalendar(QWidget *parent, const QString &name, QDate first, QDate last, QDate selected);

// Marks the shop's weekly rest days on a calendar: Friday and Saturday, as in Bangladesh, whatever the weekend
// of the calendar's locale; Sunday is a working day.
void markShopRestDays(QCalendarWidget *calendar);
// The same panel with a line above the calendar that says what the date is for.
QCoro::Task<std::optional<QDate>> showDatePickerPanelWithHelp(QWidget *context, const QString &helpText, QDate initial, QDate first,
                                                              QDate last);

}  // namespace tavro
