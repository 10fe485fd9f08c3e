// The widget classes of reorder_suggestions_card.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_card.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;

class ReorderGroupCard final : public QWidget {
  Q_OBJECT

 public:
  // `onDraft` is asked to create the draft of the selected lines; the card is busy until it completes.
  using DraftRequest = std::function<QCoro::Task<void>(ReorderGroupCard *card, QList<DraftPoLine> lines)>;
  using ExactQuantity = std::function<QCoro::Task<std::optional<qint64>>(QWidget *context, qint64 current)>;

  // Rows made at once; the rest follow the first frame.
  static constexpr int kFirstRows = 12;

  ReorderGroupCard(ReorderGroup group, DraftRequest onDraft, QWidget *parent = nullptr);

  // A refresh of the same query: the lines are replaced, the ticks and quantities kept.
  void setGroup(ReorderGroup group);
  const ReorderGroup &group() const { return group_; }
  qint64 quantityOf(const QString &productId) const;
  bool isChecked(const QString &productId) const { return checked_.contains(productId); }
  // The ticked lines with a quantity above 0, in line order.
  QList<DraftPoLine> selectedLines() const;
  void setBusy(bool busy);
  bool isBusy() const { return busy_; }
  void setExactQuantity(ExactQuantity ask) { exact_ = std::move(ask); }

 private:
  struct Row {
    QString productId;
    qint64 step = 1;
    QCheckBox *check = nullptr;
    QToolButton *minus = nullptr;
    QPushButton *value = nullptr;
  };

  void tellTitles();
  void buildRows();
  void addRows(int from, int to);
  void setQuantity(const QString &productId, qint64 qty);
  QCoro::Task<void> editExact(QString productId);
  void refreshRow(const Row &row);
  void refreshButton();

  ReorderGroup group_;
  QLabel *title_ = nullptr;
  QLabel *noSupplier_ = nullptr;
  DraftRequest onDraft_;
  ExactQuantity exact_;
  bool bengali_;
  bool busy_ = false;
  int rowsGeneration_ = 0;
  QSet<QString> checked_;
  QHash<QString, qint64> qty_;
  QList<Row> rows_;
  QWidget *rowsBox_ = nullptr;
  QVBoxLayout *rowsColumn_ = nullptr;
  QLabel *subtitle_ = nullptr;
  QPushButton *draft_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

}  // namespace tavro
