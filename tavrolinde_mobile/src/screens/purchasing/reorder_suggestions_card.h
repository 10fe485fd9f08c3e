// One supplier's card of the reorder suggestions: its lines with a tick and a quantity stepper each, and the
// button that turns the ticked lines into a draft purchase order on the server. Ticks and quantities are the
// card's own and survive a refresh that brings the same supplier again.
#pragma once

#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;

// The days-of-stock badge's text: "No sales" when unknown, else the days with no decimals when whole and one
// otherwise, then "d left" (" দিন বাকি").
QString reorderDaysText(std::optional<double> days, bool bengali);
// Danger below 7 days, warning below 14, success from 14; muted when unknown.
ColorToken reorderDaysTone(std::optional<double> days);
// "1 item to reorder", "3 items to reorder" (Bengali: the count and " পণ্য রিঅর্ডার দরকার").
QString reorderGroupSubtitle(qint64 lineCount, bool bengali);
// The card's key part: the supplier id, or "unassigned".
QString reorderGroupKey(const ReorderGroup &group);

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

// The exact-quantity dialog: digits only, starting with `current`; OK with a blank field keeps `current`.
QCoro::Task<std::optional<qint64>> askReorderExactQuantity(QWidget *context, qint64 current);

}  // namespace tavro
