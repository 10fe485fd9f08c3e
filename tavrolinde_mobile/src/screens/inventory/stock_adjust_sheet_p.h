// The widgets behind stock_adjust_sheet.h (StockAdjustSheet), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/stock_adjust_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_correction_kit_p.h"
#include "tavrolinde_mobile/src/state/batch_actions.h"
#include "tavrolinde_mobile/src/state/batches_list.h"

#include "tavrolinde_shared/src/widgets/page_words.h"

#include <QString>
#include <QStringList>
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
class ProviderContainer;

class StockAdjustSheet final : public QWidget {
  Q_OBJECT

 public:
  StockAdjustSheet(ProviderContainer &container, std::function<void()> close, QWidget *parent = nullptr);

  void pick(const inventory::Batch &batch);
  bool canSubmit() const;
  QCoro::Task<void> submit();
  static QString messageFor(const BatchActionError &error, bool bn);

  bool isBusy() const { return busy_; }
  const std::optional<inventory::Batch> &chosen() const { return chosen_; }
  // Called once a send has ended, whatever its outcome, while the sheet is still open.
  void endBusy();

 private:
  QWidget *buildForm(QStackedWidget *views);
  // `field` under its caption, kept in both languages.
  QWidget *labelled(const QString &en, const QString &bn, QWidget *field, QWidget *view);
  QString adjustLabel() const;
  void showResult(const AdjustBatchResult &result);
  void refresh();
  // The error line, told in the language in force (and again after a switch); none hides it.
  void setError(std::function<QString(bool bn)> error);

  ProviderContainer &container_;
  std::function<void()> close_;
  bool bn_;
  std::optional<inventory::Batch> chosen_;
  // The kinds of the chosen batch's refused rows, named in the note over the form.
  QStringList refusedKinds_;
  std::function<QString(bool bn)> errorText_;
  PageWords words_;
  bool busy_ = false;
  std::optional<AdjustBatchResult> result_;
  // The correction being made: kept through presses after a lost answer, new for another batch or after a
  // refusal (nothing was booked).
  IntentKey intent_ = IntentKey::fresh();

  // The picker, the form and, once answered, the result, stacked.
  CorrectionViews views_;
  QWidget *resultView_ = nullptr;
  QToolButton *back_ = nullptr;
  QLabel *title_ = nullptr;
  QLabel *product_ = nullptr;
  QLabel *current_ = nullptr;
  QLabel *refusedNote_ = nullptr;
  QLineEdit *newQty_ = nullptr;
  QLineEdit *cost_ = nullptr;
  QLabel *costNote_ = nullptr;
  QLineEdit *reason_ = nullptr;
  QLabel *reasonCounter_ = nullptr;
  QLabel *error_ = nullptr;
  QPushButton *cancel_ = nullptr;
  CorrectionSubmitButton *submit_ = nullptr;
};

}  // namespace tavro
