// The widget classes of trade_in_history_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/trade_in/trade_in_history_screen.h"
#include "tavrolinde_mobile/src/state/trade_in_history.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QAbstractButton>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace tavro {

class Router;
class TradeInPagedList;

// One bound of the date range: the picked Dhaka calendar day, or the label; a click picks, a long press
// (or a right click) clears.
class TradeInDateField final : public QAbstractButton {
  Q_OBJECT

 public:
  TradeInDateField(const QString &key, const QString &label, QWidget *parent = nullptr);
  // What the field shows while it has no value.
  void setLabel(const QString &label);
  void setValue(std::optional<qint64> epochSeconds);
  const std::optional<qint64> &value() const { return value_; }
  QSize sizeHint() const override;
  // What a long press does: none passed on, unless there is no value.
  void clearByLongPress();

 signals:
  void picked(QDate date);
  void cleared();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  QString label_;
  std::optional<qint64> value_;
  QTimer *hold_ = nullptr;
  bool held_ = false;
};

class TradeInPayoutsFilterBar final : public QWidget {
  Q_OBJECT

 public:
  using Apply = std::function<void(TradeInHistoryFilters)>;
  using DatePicker = std::function<QCoro::Task<std::optional<QDate>>(QWidget *context, QDate initial, QDate first, QDate last)>;

  TradeInPayoutsFilterBar(TradeInHistoryFilters filters, Apply apply, QWidget *parent = nullptr);
  // New filters from the controller: the text fields follow unless they already show the value.
  void setFilters(const TradeInHistoryFilters &filters);
  // Branch ids and names in list order.
  void setBranches(const QList<std::pair<QString, QString>> &branches);
  // The picker the date fields open (tests put theirs in place).
  static void setDatePicker(DatePicker picker);

 private:
  void submitQ();
  void submitNid();
  QCoro::Task<void> pickDate(bool endOfDay);
  void refreshBranches();

  TradeInHistoryFilters filters_;
  Apply apply_;
  bool bn_ = false;
  QLineEdit *qCtl_ = nullptr;
  QLineEdit *nidCtl_ = nullptr;
  QComboBox *branch_ = nullptr;
  TradeInDateField *from_ = nullptr;
  TradeInDateField *to_ = nullptr;
  QPushButton *clear_ = nullptr;
  QList<std::pair<QString, QString>> branches_;
  bool filling_ = false;
};

class TradeInHistoryScreen final : public TabbedListPage {
  Q_OBJECT

 public:
  static constexpr int kLoadMoreDistance = 400;

  TradeInHistoryScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  // The rows the list holds; their widgets are made as the view reaches them.
  int shownRowCount() const { return int(shown_.size()); }
  int madeRowCount() const;
  bool isExporting() const { return exporting_; }
  QCoro::Task<void> exportCsv();

 protected:
  void refreshList() override;
  void languageChanged() override;

 private:
  void showAccess();
  void showState(const TradeInHistoryState &state);
  QWidget *makeRow(int index, QWidget *parent);
  void refreshExportButton();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool exporting_ = false;
  QHash<QString, QString> branchNames_;
  QToolButton *export_ = nullptr;
  QWidget *exportSpinner_ = nullptr;
  TradeInPayoutsFilterBar *filterBar_ = nullptr;
  TradeInPagedList *list_ = nullptr;
  QList<TradeInListItem> shown_;
};

}  // namespace tavro
