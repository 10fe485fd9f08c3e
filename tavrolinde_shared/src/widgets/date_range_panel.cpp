/*
 * Builds a modal sheet with two calendars, one for each end of a period, and returns a task that
 * yields the chosen pair. The builder lambda lays out the calendars and the buttons, links the two
 * selections and hands the outcome to the route: OK closes it with both selected days, Cancel
 * dismisses it. The selection lives in the calendar widgets themselves, so OK reads them at the
 * moment of the click and no separate copy has to be kept in step.
 */
#include "tavrolinde_shared/src/widgets/date_range_panel.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QCalendarWidget>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

QCoro::Task<std::optional<DateRangePick>> showDateRangePickerPanel(QWidget *context, DateRangePick initial, QDate first,
                                                                   QDate last) {
  // The dates are captured by value, so the builder does not lean on this call's parameters once
  // it has been moved into showAppModalSheet.
  ModalContentBuilder<DateRangePick> build = [initial, first, last](ModalRoute<DateRangePick> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *calendars = new QHBoxLayout;
    calendars->setSpacing(16);
    // Both calendars share the range first to last, so a day pushed across from one is selectable
    // in the other; newKitCalendar clamps the starting day into that range.
    const auto calendarOf = [&](const char *name, const QString &heading, QDate day) {
      auto *box = new QVBoxLayout;
      box->setSpacing(6);
      auto *label = new QLabel(heading, panel);
      label->setTextFormat(Qt::PlainText);
      label->setFont(kitFont(kitTextTheme().labelLarge, QFont::DemiBold));
      bindTextColor(label, ColorToken::fg);
      box->addWidget(label);
      QCalendarWidget *calendar = newKitCalendar(panel, QString::fromLatin1(name), first, last, day);
      box->addWidget(calendar);
      calendars->addLayout(box);
      return calendar;
    };
    QCalendarWidget *from = calendarOf("date-range-first", trEnBn(panel, QStringLiteral("First day"), QStringLiteral("প্রথম দিন")), initial.first);
    QCalendarWidget *to = calendarOf("date-range-last", trEnBn(panel, QStringLiteral("Last day"), QStringLiteral("শেষ দিন")), initial.last);
    column->addLayout(calendars);
    // Each calendar pushes the other along rather than allowing a period that ends before it starts.
    QObject::connect(from, &QCalendarWidget::selectionChanged, panel, [from, to] {
      // The strict comparison ends the ping-pong: with 5 to 9 chosen, moving the first day to 12
      // sets the last to 12, whose own handler then finds 12 > 12 false and stops.
      if (to->selectedDate() < from->selectedDate()) to->setSelectedDate(from->selectedDate());
    });
    QObject::connect(to, &QCalendarWidget::selectionChanged, panel, [from, to] {
      if (from->selectedDate() > to->selectedDate()) from->setSelectedDate(to->selectedDate());
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(panel, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), panel);
    cancel->setObjectName(QStringLiteral("date-range-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    auto *ok = new QPushButton(trEnBn(panel, QStringLiteral("OK"), QStringLiteral("ঠিক আছে")), panel);
    ok->setObjectName(QStringLiteral("date-range-ok"));
    ok->setProperty("variant", QStringLiteral("text"));
    ok->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    QObject::connect(ok, &QPushButton::clicked, panel,
                     [&route, from, to] { route.close(DateRangePick{from->selectedDate(), to->selectedDate()}); });
    return panel;
  };
  return showAppModalSheet<DateRangePick>(context, std::move(build));
}

}  // namespace tavro
