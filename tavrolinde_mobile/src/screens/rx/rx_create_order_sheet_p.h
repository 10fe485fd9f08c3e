// The widgets behind rx_create_order_sheet.h (RxCreateOrderSheet), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/net/prescription_types.h"
#include "tavrolinde_mobile/src/screens/rx/rx_create_order_sheet.h"
#include "tavrolinde_mobile/src/state/orders.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class Debouncer;
class ProviderContainer;

class RxCreateOrderSheet final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSearchRestMs = 280;

  struct Line {
    OrderProductHit hit;
    qint64 quantity = 1;
  };

  RxCreateOrderSheet(ProviderContainer &container, RxDetail detail, ModalRoute<QString> *route, QWidget *parent = nullptr);
  ~RxCreateOrderSheet() override;

  const QList<Line> &lines() const { return lines_; }
  qint64 subtotalPaisa() const;
  bool canSubmit() const;
  bool isSearching() const { return searching_; }

 private:
  void searchChanged(const QString &text);
  QCoro::Task<void> search(QString text, quint64 generation);
  void addProduct(const OrderProductHit &hit);
  void changeQuantity(const QString &productId, int delta);
  QCoro::Task<void> submit();
  void showResults();
  void showLines();
  void refreshFooter();

  ProviderContainer &container_;
  RxDetail detail_;
  ModalRoute<QString> *route_;
  bool bn_ = false;
  std::unique_ptr<Debouncer> debouncer_;
  quint64 searchGeneration_ = 0;  // a search's answer counts only while it is the latest
  bool searching_ = false;
  QList<OrderProductHit> results_;
  QList<Line> lines_;
  bool submitting_ = false;
  // The order this opening of the sheet places: kept while an answer is unknown, renewed after one.
  IntentKey intent_ = IntentKey::fresh();
  QLineEdit *name_ = nullptr;
  QLineEdit *phone_ = nullptr;
  QLineEdit *address_ = nullptr;
  QLineEdit *search_ = nullptr;
  QWidget *resultsPanel_ = nullptr;
  QVBoxLayout *resultsLayout_ = nullptr;
  QVBoxLayout *linesLayout_ = nullptr;
  QComboBox *fulfillment_ = nullptr;
  QWidget *slotBox_ = nullptr;
  QComboBox *slot_ = nullptr;
  QComboBox *payment_ = nullptr;
  QLabel *subtotal_ = nullptr;
  QPushButton *cancel_ = nullptr;
  QPushButton *submit_ = nullptr;
};

}  // namespace tavro
