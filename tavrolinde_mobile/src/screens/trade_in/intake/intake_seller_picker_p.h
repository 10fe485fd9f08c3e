// The quick buyback's optional seller block: find a seller who sold to the shop before (by name or phone,
// among past buyback sellers on the server), type a new one, or leave it empty for a walk-in. It writes into
// the form's own seller name, phone, e-mail and address fields, so what it holds carries over to the full
// identity check.
#pragma once

#include "tavrolinde_mobile/src/state/trade_in_sellers.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tavro {

class Timer;
class TimerFactory;

class IntakeSellerPicker final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(SellerMode mode READ mode)

 public:
  enum class SellerMode { search, manual, linked };
  Q_ENUM(SellerMode)
  static constexpr int kDebounceMs = 300;
  static constexpr int kFetchLimit = 8;
  static constexpr int kShownRows = 4;

  // The four fields belong to the form; the picker shows them in its manual body and hands them back when
  // it is destroyed.
  IntakeSellerPicker(QLineEdit *name, QLineEdit *phone, QLineEdit *email, QLineEdit *address,
                     TradeInSellerSearch searchSellers, TimerFactory &timers, std::function<void()> onChanged,
                     QWidget *parent = nullptr);
  ~IntakeSellerPicker() override;

  SellerMode mode() const { return mode_; }
  const QList<TradeInSellerRow> &results() const { return results_; }
  bool isSearching() const { return searching_; }
  // Back to the state of a picker shown for the first time (the form switched back to a quick buyback).
  void restart();

 private:
  bool hasSeller() const;
  void onQueryChanged(const QString &text);
  QCoro::Task<void> search(QString query);
  void pick(const TradeInSellerRow &row);
  void startManual();
  void clear();
  void onControllersChanged();
  void setMode(SellerMode mode);
  void rebuild();

  QPointer<QLineEdit> name_;
  QPointer<QLineEdit> phone_;
  QPointer<QLineEdit> email_;
  QPointer<QLineEdit> address_;
  QWidget *fieldsHome_ = nullptr;
  TradeInSellerSearch searchSellers_;
  TimerFactory &timers_;
  std::function<void()> onChanged_;
  std::unique_ptr<Timer> debounce_;
  SellerMode mode_ = SellerMode::search;
  QList<TradeInSellerRow> results_;
  bool searching_ = false;

  QLineEdit *query_ = nullptr;
  QWidget *searchBody_ = nullptr;
  QWidget *newButton_ = nullptr;
  QWidget *resultsBox_ = nullptr;
  QVBoxLayout *resultsColumn_ = nullptr;
  QWidget *manualBody_ = nullptr;
  QWidget *chip_ = nullptr;
  QLabel *chipText_ = nullptr;
};

}  // namespace tavro
