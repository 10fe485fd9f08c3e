// Opening stock ("/home/inventory/opening-stock"): the stock a shop already has when it starts. Each
// product is found by scan or search (the device's catalogue, the master catalogue in a pharmacy, or a
// new name typed in), its row is entered in the row sheet, and the staged rows, kept on the device per
// workspace, are imported in chunks. Rows the server accepts leave the list; refused ones stay, marked.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/opening_stock.h"
#include "tavrolinde_mobile/src/state/stock_entry_lookups.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;
class Router;
class Timer;

class OpeningStockScreen final : public QWidget {
 public:
  OpeningStockScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~OpeningStockScreen() override;

  QCoro::Task<void> handleScan(QString code);

 private:
  void onSearchChanged();
  QCoro::Task<void> runSearch(QString text, std::optional<QString> scannedCode);
  void clearSearch();
  QCoro::Task<void> onTapScan();
  QCoro::Task<void> openForLocal(Product product, std::optional<QString> scannedCode);
  QCoro::Task<void> openForCatalog(CatalogSearchItem item);
  QCoro::Task<void> openFreeText();
  QCoro::Task<void> editRow(QString clientRowId);
  QCoro::Task<void> confirmDiscard();
  QCoro::Task<void> runImport();
  void render();
  void renderResults();
  void renderRows(const OpeningStockState &state);
  QWidget *rowTile(const OpeningStockRow &row, bool importing);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_ = false;
  bool pharmacy_ = true;
  bool hasExpiry_ = true;
  std::unique_ptr<Timer> debounce_;
  QList<Product> localResults_;
  QList<CatalogSearchItem> catalogResults_;
  bool searching_ = false;
  bool catalogError_ = false;
  std::optional<QString> scannedCode_;
  quint64 searchGeneration_ = 0;

  QPushButton *discard_ = nullptr;
  QLineEdit *search_ = nullptr;
  QPushButton *clear_ = nullptr;
  QPushButton *scan_ = nullptr;
  QWidget *results_ = nullptr;
  QVBoxLayout *resultsColumn_ = nullptr;
  QWidget *header_ = nullptr;
  QLabel *headerCount_ = nullptr;
  QLabel *headerValue_ = nullptr;
  QWidget *rows_ = nullptr;
  QVBoxLayout *rowsColumn_ = nullptr;
  QWidget *empty_ = nullptr;
  QWidget *progress_ = nullptr;
  QProgressBar *progressBar_ = nullptr;
  QLabel *progressText_ = nullptr;
  QPushButton *import_ = nullptr;
  ButtonSpinner *importSpinner_ = nullptr;
  // Each staged row's card with the row it shows, so a change rebuilds only the cards that changed.
  struct StagedTile {
    OpeningStockRow row;
    QWidget *tile = nullptr;
  };
  QHash<QString, StagedTile> tiles_;
  bool tilesImporting_ = false;
};

}  // namespace tavro
