// The frame of the three paged report tabs (stock ageing, deposits held, documents expiring): pages of 30
// fetched as the list nears its end, a refresh that keeps shown rows on screen, and one load at a time.
//
// Every load takes a generation; an answer of an older generation is dropped, so a load that a filter
// change superseded never lands over the new filter's rows. The list is built once per shown state: a page
// that arrives later adds its rows to those held, the header section above it is made again. Row widgets are
// made only as the view reaches them, so a tab holding thousands of rows costs what a screenful does.
#pragma once

#include "tavrolinde_mobile/src/net/vehicle_api_error.h"
#include "tavrolinde_mobile/src/widgets/report_controls.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/report_bits_p.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace tavro {

class CardColumn;
class LazyRowFiller;

class PagedReportTab : public VehicleReportTab {
  Q_OBJECT

 public:
  static constexpr int kLoadMoreDistance = 240;
  // Rows per column of the card: a row made lays out its own column, and the card asks the others their
  // remembered heights.
  static constexpr int kRowsPerColumn = 50;

  bool isLoading() const { return loading_; }
  bool isInitialLoading() const { return initialLoading_; }
  bool hasMore() const { return nextCursor_.has_value(); }
  // How many of the rows held are widgets now (they are made as the list scrolls).
  int madeRows() const;
  const std::optional<VehicleApiError> &lastError() const { return error_; }
  const std::optional<QString> &nextCursor() const { return nextCursor_; }

  void refresh() override { load(true); }
  // A reset load; with `supersede` it also replaces a load in flight, whose answer is then dropped.
  void load(bool reset, bool supersede = false);

 protected:
  // One page's answer: a failure, or the rows and totals to take (run only for the latest load).
  struct PageAnswer {
    std::optional<VehicleApiError> error;
    std::optional<QString> nextCursor;
    std::function<void()> take;
  };

  PagedReportTab(ProviderContainer &container, const QString &name, QWidget *parent);

  // Starts the first load once the derived tab is complete.
  void start();

  virtual QCoro::Task<PageAnswer> fetchPage(std::shared_ptr<VehicleReports> client, std::optional<QString> cursor) = 0;
  virtual void clearRows() = 0;
  virtual int rowCount() const = 0;
  virtual ReportListRowSetup rowSetup(int index) const = 0;
  // What stands above the rows (filters, share button, totals), laid into `column`.
  virtual void fillHeader(QWidget *holder, QVBoxLayout *column) = 0;
  // What fillHeader shows, as one text: a further page that leaves it the same leaves the header as it is.
  virtual QString headerState() const = 0;
  // The panel shown in place of the card while no row is held.
  virtual QWidget *makeEmpty(QWidget *parent) = 0;
  virtual QString rowsKey() const { return objectName() + QStringLiteral("-rows"); }

  // Builds the header again (a filter or a share that changed what it shows).
  void refreshHeader();
  void redraw() override { show(); }

 private:
  QCoro::Task<void> run(bool reset, int generation, std::shared_ptr<VehicleReports> client, std::optional<QString> cursor);
  void show();
  QWidget *makeRow(int index);
  void placeProgress();
  QString headerKey() const;
  void onScrolled();

  bool loading_ = false;
  bool initialLoading_ = true;
  int generation_ = 0;
  std::optional<QString> nextCursor_;
  std::optional<VehicleApiError> error_;

  // The shown list, when it is shown.
  QScrollArea *list_ = nullptr;
  QWidget *header_ = nullptr;
  QVBoxLayout *listColumn_ = nullptr;
  QWidget *card_ = nullptr;
  QWidget *empty_ = nullptr;
  QWidget *progress_ = nullptr;
  QList<CardColumn *> columns_;
  QPointer<LazyRowFiller> filler_;
  QString shownHeader_;  // headerState() and whether rows were held, when the header was last built
};

}  // namespace tavro
