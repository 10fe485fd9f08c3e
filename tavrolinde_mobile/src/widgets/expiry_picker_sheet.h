// The expiry picker of every form that records a batch: the month and year printed after "EXP" on the
// pack (the last day of that month is kept), or an exact date for the pack that prints one. Months that
// ended more than 30 days ago cannot be chosen.
#pragma once

#include "tavrolinde_mobile/src/widgets/two_language_texts.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

class Clock;
class ProviderContainer;

// Whether a month's last day, at midnight in Dhaka, is not earlier than 30 days before `nowMicros`.
bool expiryMonthAllowed(int year, int month, qint64 nowMicros);

// A picked expiry is a calendar day; as an instant it is that day's midnight in Dhaka (UTC+6).
QDateTime pickedExpiryInstant(QDate day);

class ExpiryPickerContent final : public QWidget {
 public:
  // `onDone` gets the picked date, or none for Cancel.
  ExpiryPickerContent(const Clock &clock, std::optional<QDate> initial, std::function<void(std::optional<QDate>)> onDone,
                      QWidget *parent = nullptr);

  int selectedYear() const { return year_; }
  std::optional<int> selectedMonth() const { return month_; }
  std::optional<QDate> monthEnd() const;

 private:
  void rebuild();
  QCoro::Task<void> pickExactDate();

  const Clock &clock_;
  std::function<void(std::optional<QDate>)> onDone_;
  int year_;
  std::optional<int> month_;
  QWidget *chips_ = nullptr;
  QLabel *preview_ = nullptr;
  QPushButton *exact_ = nullptr;
  QPushButton *confirm_ = nullptr;
  bool bengali_ = false;
  TwoLanguageTexts words_{false};
};

// The picked date (a calendar date), or none when cancelled or dismissed.
QCoro::Task<std::optional<QDate>> showExpiryPickerSheet(QWidget *context, ProviderContainer &container,
                                                        std::optional<QDate> initial);

}  // namespace tavro
