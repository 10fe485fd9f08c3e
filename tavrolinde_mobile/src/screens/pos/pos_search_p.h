// The search-and-scan box, for this folder's files, the tests and the bench.
#pragma once

#include "tavrolinde_mobile/src/screens/pos/pos_search.h"

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/debouncer.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class QLineEdit;
class QToolButton;

namespace tavro {

class ProviderContainer;

class PosSearch final : public QWidget {
 public:
  static constexpr std::chrono::milliseconds kDebounce{250};
  // A pause between two edits longer than a scanner ever leaves between two keys: what follows it is a run
  // of its own, so a code scanned after some typing is told by its own speed.
  static constexpr std::chrono::milliseconds kRunPause{100};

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
  // The code scanned after typed text: the latest run of edits when it came at scanner speed and is a code
  // by itself, none otherwise (and when nothing was typed before it).
  std::optional<QString> scannedRun(const QString &text);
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
  // The latest run of edits without a pause: the text before it, the time of its first edit and its edits.
  QString previousText_;
  QString runPrefix_;
  qint64 runFirstMs_ = 0;
  qint64 runEditCount_ = 0;
  bool programmatic_ = false;
};

}  // namespace tavro
