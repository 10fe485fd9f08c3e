// The collect due sheet's widget: its form, split tenders and the settlement it posts (collect_due_sheet.h
// opens it). Only the customers' pages and the tests include this.
#pragma once

#include "tavrolinde_mobile/src/net/intent_key.h"
#include "tavrolinde_mobile/src/screens/customers/collect_due_sheet.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;

class CollectDueSheet final : public QWidget {
  Q_OBJECT

 public:
  CollectDueSheet(ProviderContainer &container, QString customerId, QString phone, qint64 dueMinor,
                  std::optional<QString> customerEmail, std::shared_ptr<CollectDueHolder> holder,
                  std::function<void(SettlementResult)> onDone, QWidget *parent = nullptr);

  bool isSplit() const { return split_; }
  bool isBusy() const { return busy_; }
  const std::optional<SettlementResult> &result() const { return result_; }
  QCoro::Task<void> submit();

 private:
  struct SplitRow {
    QComboBox *method = nullptr;
    QLineEdit *amount = nullptr;
    QWidget *widget = nullptr;
  };
  void buildForm();
  void addSplitRow(const QString &method, const QString &amount);
  void removeSplitRow(QWidget *row);
  void renumberRows();
  void refresh();
  void showSuccess();
  qint64 splitRowMinor(const SplitRow &row) const;
  qint64 splitTotalMinor() const;
  bool splitRowsValid() const;
  void setError(std::optional<std::pair<QString, QString>> error);  // in English and in Bengali
  // Sets a part's words now and again in a language switched while the sheet is open.
  void say(std::function<void(bool bn)> put);

  ProviderContainer &container_;
  QString customerId_;
  QString phone_;
  qint64 dueMinor_ = 0;
  std::optional<QString> email_;
  std::shared_ptr<CollectDueHolder> holder_;
  std::function<void(SettlementResult)> onDone_;
  bool bn_ = false;
  bool busy_ = false;
  bool split_ = false;
  std::optional<SettlementResult> result_;
  // The payment being collected in this opening: kept through presses after an unknown outcome, so the
  // server records it once; new after a refusal (nothing was recorded).
  IntentKey intent_ = IntentKey::fresh();
  QVBoxLayout *column_ = nullptr;
  QWidget *form_ = nullptr;
  QPushButton *splitToggle_ = nullptr;
  QWidget *single_ = nullptr;
  QLineEdit *amount_ = nullptr;
  QLabel *amountError_ = nullptr;
  QComboBox *method_ = nullptr;
  QWidget *splitView_ = nullptr;
  QVBoxLayout *rowsColumn_ = nullptr;
  QList<SplitRow> rows_;
  QPushButton *addRow_ = nullptr;
  QLabel *splitTotal_ = nullptr;
  QLineEdit *notes_ = nullptr;
  QCheckBox *allowAdvance_ = nullptr;
  QLabel *error_ = nullptr;
  QPushButton *submit_ = nullptr;
  ButtonSpinner *submitSpinner_ = nullptr;
  std::optional<std::pair<QString, QString>> errorWords_;  // the error showing
  std::vector<std::function<void(bool bn)>> tellers_;
};

}  // namespace tavro
