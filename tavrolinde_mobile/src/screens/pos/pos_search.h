// The search-and-scan box of the sell screen. One field takes both a cashier's typing (the product list
// follows it after 250 ms without a key; Enter adds the top match) and a keyboard-wedge scanner's burst
// (told apart by the timing of the edits and the shape of the text; Enter resolves the code to exactly one
// unit, batch or product and adds it). After every outcome the focus comes back to the field.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/debouncer.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QToolButton;

namespace tavro {

class ProviderContainer;

enum class PosEnterAction { scan, addTopMatch, noop };

PosEnterAction classifyPosEnter(bool hasResults, bool isScan, const QString &text);

// Whether an entry arrived at scanner speed: at least 4 characters (trimmed) in at least 4 edits, at most
// 40 ms per character on average between the first and the last edit.
bool isBurstEntry(qsizetype trimmedLength, qint64 editCount, qint64 firstEditMs, qint64 lastEditMs);

// The match the arrow keys of the search box have selected, as its position in the search results; none
// until an arrow key is pressed, and none again after every edit of the box.
inline const StateProvider<std::optional<qsizetype>> posSelectedMatchProvider{
    QStringLiteral("posSelectedMatchProvider"), [](Ref &) -> std::optional<qsizetype> { return std::nullopt; }};

class PosSearch final : public QWidget {
 public:
  static constexpr std::chrono::milliseconds kDebounce{250};

  explicit PosSearch(ProviderContainer &container, QWidget *parent = nullptr);
  ~PosSearch() override;

  QLineEdit *field() const { return field_; }

  // Resolves one code and adds what it names; the scan path of Enter and of the camera button.
  QCoro::Task<void> resolveAndAdd(QString code);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // Down (+1) and Up (-1) through the matches; Up from the first leaves the matches.
  void moveSelection(int step);
  void retranslate();
  void onTextChanged(const QString &text);
  QCoro::Task<void> onSubmitted(QString text);
  QCoro::Task<void> scanAndAdd();
  // The labelled batch when it may be sold, else the default batch; `recalled` tells that the label named
  // a recalled lot.
  std::optional<Batch> pickBatch(const Product &product, const std::optional<QString> &batchId, bool *recalled);
  QCoro::Task<bool> tryScaleAdd(QString key);
  QCoro::Task<std::optional<Product>> tryCatalogQuickAdd(QString key);
  QCoro::Task<std::optional<Product>> learnUnknownBarcode(QString code);
  // Whether the code is exactly a unit's IMEI or serial, or a product's SKU or barcode.
  bool namesKnownCode(const QString &code);
  void addSerializedUnit(const Product &product, const ProductUnit &unit);
  void trackEntryTiming(const QString &text);
  void resetEntryTiming();
  void refocusSearch();
  // Changes the field's text without counting an edit.
  void setFieldText(const QString &text);

  ProviderContainer &container_;
  QLineEdit *field_;
  QToolButton *camera_;
  std::unique_ptr<Debouncer> debouncer_;
  qint64 firstEditMs_ = 0;
  qint64 lastEditMs_ = 0;
  qint64 editCount_ = 0;
  qsizetype previousLength_ = 0;
  bool programmatic_ = false;
};

}  // namespace tavro
