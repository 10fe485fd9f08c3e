// One line of a stock take being counted: the batch, its system quantity, the variance once counted and the
// count field. A typed count is recorded 350 ms after the typing stops; a pending count is recorded at once
// when the tile goes away or flushPending is called, so a count the user saw is never lost.
#pragma once

#include "tavrolinde_mobile/src/db/stock_take_rows.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace tavro {

class Debouncer;
class TimerFactory;

class StockTakeLineTile final : public TonePanel {
 public:
  static constexpr int kDebounceMs = 350;
  static constexpr int kMaxCountDigits = 7;
  // Told of each count to record (batch id, quantity); never awaited.
  using RecordCount = std::function<void(const QString &batchId, qint64 counted)>;

  StockTakeLineTile(const StockTakeItem &item, bool enabled, bool showExpiry, TimerFactory &timers, RecordCount record,
                    QWidget *parent);
  ~StockTakeLineTile() override;

  // The line as reloaded: the texts follow it; the field takes the recorded count only while it holds no
  // digit.
  void setItem(const StockTakeItem &item, bool enabled, bool showExpiry);
  // Records a count still waiting for its timer now.
  void flushPending();
  bool hasPending() const;
  QLineEdit *countField() const { return field_; }

 private:
  void onEdited();
  void recordNow();
  // The typed count in the line's unit (a weighed line's thousandths), none while it reads as no count.
  std::optional<qint64> typedCount() const;
  // A recorded count as the field shows it.
  QString countedText(qint64 counted) const;
  void applyTexts(bool showExpiry);
  // The placeholder and the refusal of a point, in the language asked for.
  void tellFixedTexts(bool bengali);

  StockTakeItem item_;
  bool showExpiry_ = false;
  RecordCount record_;
  std::unique_ptr<Debouncer> debounce_;
  QLabel *name_ = nullptr;
  QLabel *batch_ = nullptr;
  QLabel *system_ = nullptr;
  QLabel *variance_ = nullptr;
  QLineEdit *field_ = nullptr;
  QLabel *word_ = nullptr;
};

}  // namespace tavro
