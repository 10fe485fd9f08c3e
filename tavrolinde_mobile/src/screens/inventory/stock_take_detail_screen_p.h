// The widgets behind stock_take_detail_screen.h (StockTakeDetailScreen), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/stock_take_detail_screen.h"
#include "tavrolinde_mobile/src/db/stock_take_rows.h"

#include "tavrolinde_mobile/src/widgets/record_detail_page.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <optional>
#include <tuple>

class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace tavro {

class ProviderContainer;
class Router;
class StockTakeLineTile;
class StockTakeLinesView;
struct StockTakeBundle;

class StockTakeDetailScreen final : public RecordDetailPage {
 public:
  StockTakeDetailScreen(ProviderContainer &container, Router *router, QString localId, QWidget *parent = nullptr);
  ~StockTakeDetailScreen() override;

  bool isFinalizing() const { return finalizing_; }
  QCoro::Task<void> finalize();
  QCoro::Task<void> cancel();
  // Draws the take, keeping the tiles of lines it already shows.
  void showBundle(const StockTakeBundle &bundle);
  // The tile of a line made so far: tiles are made as their rows come near the view.
  StockTakeLineTile *tileFor(const QString &batchId) const;
  StockTakeLinesView *linesView() const { return lines_; }

 private:
  void showRecord() override;
  void languageChanged() override;
  // Lets go of the body the frame is about to replace, its counts still waiting recorded first.
  void forgetBody();
  void buildBody();
  void updateFooter(const StockTakeBundle &bundle);
  void flushPendingCounts();
  // The words shown in place of the lines of a take without any, in the language asked for.
  void fillNoLines(bool bengali);
  // The take's lines the finder's text names: by product name or batch number, or all of one product
  // whose barcode or SKU it holds; every line while it is empty.
  QList<StockTakeItem> foundLines(const QList<StockTakeItem> &items) const;
  void tellFinder(bool bengali);
  void findLine();
  void setFinalizing(bool finalizing);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString localId_;
  bool finalizing_ = false;
  bool closing_ = false;
  std::optional<StockTakeStatus> status_;
  std::shared_ptr<StockTakeBundle> shown_;
  // The body while a take is shown.
  QWidget *body_ = nullptr;
  QHBoxLayout *titleRow_ = nullptr;
  QLabel *title_ = nullptr;
  QLabel *pill_ = nullptr;
  QLabel *progress_ = nullptr;
  QLineEdit *find_ = nullptr;
  StockTakeLinesView *lines_ = nullptr;
  QWidget *noLines_ = nullptr;
  QWidget *footer_ = nullptr;
  QLabel *footerTotal_ = nullptr;
  std::optional<std::tuple<StockTakeStatus, qint64, bool>> footerShows_;
};

}  // namespace tavro
