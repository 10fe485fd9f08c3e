// The widgets behind write_off_sheet.h (WriteOffSheet), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/stock_correction_kit_p.h"
#include "tavrolinde_mobile/src/screens/inventory/write_off_sheet.h"
#include "tavrolinde_mobile/src/state/batches_list.h"
#include "tavrolinde_mobile/src/state/write_off_actions.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tavro {

class CorrectionSubmitButton;
class FilterChip;
class ProviderContainer;

class WriteOffSheet final : public QWidget {
  Q_OBJECT

 public:
  WriteOffSheet(ProviderContainer &container, std::function<void()> close, QWidget *parent = nullptr);

  void pick(const inventory::Batch &batch);
  bool canSubmit() const;
  QCoro::Task<void> submit();
  static QString messageFor(const WriteOffActionError &error, bool bn);

  WriteOffReasonCode reason() const { return reason_; }
  bool isBusy() const { return busy_; }
  void endBusy();

 private:
  QWidget *buildForm(QStackedWidget *views);
  void showResult(const WriteOffResult &result);
  void refresh();
  void setError(std::optional<QString> error);

  ProviderContainer &container_;
  std::function<void()> close_;
  bool bn_;
  std::optional<inventory::Batch> chosen_;
  WriteOffReasonCode reason_ = WriteOffReasonCode::damaged;
  bool busy_ = false;
  std::optional<WriteOffResult> result_;
  // The write-off being made: kept through presses after a lost answer, new for another batch or after a
  // refusal (nothing was booked).
  IntentKey intent_ = IntentKey::fresh();

  // The picker, the form and, once answered, the result, stacked.
  CorrectionViews views_;
  QToolButton *back_ = nullptr;
  QLabel *title_ = nullptr;
  QLabel *product_ = nullptr;
  QLabel *inStock_ = nullptr;
  QLineEdit *qty_ = nullptr;
  QList<std::pair<WriteOffReasonCode, FilterChip *>> chips_;
  QLineEdit *note_ = nullptr;
  QLabel *noteCounter_ = nullptr;
  QLabel *error_ = nullptr;
  QPushButton *cancel_ = nullptr;
  CorrectionSubmitButton *submit_ = nullptr;
};

}  // namespace tavro
