// The machine-reading sheet: a prescription held on the server, picked from the server's recent ones or
// typed by its id, is read by the server, and the detected doctor and medicine lines are shown for staff to
// copy by hand. Assistive only: nothing is added to a cart, validated or dispensed.
#pragma once

#include "tavrolinde_mobile/src/state/rx_ocr.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;

class RxOcrSheet final : public QWidget {
  Q_OBJECT

 public:
  RxOcrSheet(ProviderContainer &container, ModalRoute<bool> *route, QWidget *parent = nullptr);

  bool isReading() const { return reading_; }
  // At least its minimum height: the panel is measured by it.
  QSize sizeHint() const override;
  int heightForWidth(int width) const override;
  // Fetches the picker's list (also its "Retry").
  QCoro::Task<void> loadList();
  // Reads the prescription of that id; a blank id does nothing, nor does a call while a reading runs.
  QCoro::Task<void> runId(QString id);

 private:
  void showPicker();
  void showOutcome();
  void refreshRunButton();
  QWidget *pickerRow(const ServerPrescriptionSummary &summary, QWidget *parent);
  QWidget *errorView(const RxOcrError &error, QWidget *parent);
  QWidget *resultView(const OcrResult &result, QWidget *parent);

  ProviderContainer &container_;
  ModalRoute<bool> *route_;
  bool bn_ = false;
  bool reading_ = false;
  bool listLoading_ = false;
  std::optional<OcrResult> result_;
  std::optional<RxOcrError> readError_;
  std::optional<RxOcrError> listError_;
  std::optional<QList<ServerPrescriptionSummary>> list_;
  QString lastRunId_;  // the id "Retry" reads again
  QWidget *picker_ = nullptr;
  QVBoxLayout *pickerLayout_ = nullptr;
  QLineEdit *idField_ = nullptr;
  QPushButton *runButton_ = nullptr;
  QWidget *outcome_ = nullptr;
  QVBoxLayout *outcomeLayout_ = nullptr;
};

}  // namespace tavro
