// "/home/inventory/movements": the read-only ledger of every stock movement of the workspace, fifty at a
// time in the server's order, narrowed by a row of kind chips and, from the route, to one product. A row
// opens the movement's details with a link to its document. Online only: without a workspace it is empty.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_movement_rows_p.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace tavro {

class FilterChip;
class ProviderContainer;
class Router;

class StockMovementsScreen final : public QWidget {
  Q_OBJECT

 public:
  // An empty product id counts as none.
  StockMovementsScreen(ProviderContainer &container, Router *router, std::optional<QString> productId, QWidget *parent = nullptr);

  // The first page again, from the refresh action, F5, "Retry" and every change of the filter.
  QCoro::Task<void> load();
  // The next page, from "Load more".
  QCoro::Task<void> loadMore();
  // Nothing when `kind` is the filter already; otherwise the filter changes and the first page loads.
  void selectType(std::optional<QString> kind);

  const QList<StockMovement> &items() const { return ledger_.items(); }
  const std::optional<QString> &typeFilter() const { return type_; }
  int page() const { return page_; }
  bool hasMore() const { return hasMore_; }
  MovementRowsView *rowsView() const { return rows_; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void render();
  void renderChips();
  QWidget *buildChips();
  void readBranchNames();

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::optional<QString> productId_;
  bool bn_;
  std::optional<QString> type_;
  MovementLedger ledger_;
  int page_ = 1;
  bool hasMore_ = false;
  bool loading_ = true;
  bool loadingMore_ = false;
  std::optional<AuthApiError> error_;
  // Raised by every first-page load: a further page asked for before the latest one is dropped.
  quint64 generation_ = 0;
  QHash<QString, QString> branchNames_;

  QToolButton *refresh_ = nullptr;
  QList<std::pair<std::optional<QString>, FilterChip *>> chips_;
  QStackedWidget *body_ = nullptr;
  QWidget *spinnerPage_ = nullptr;
  QWidget *statePage_ = nullptr;
  QScrollArea *listPage_ = nullptr;
  MovementRowsView *rows_ = nullptr;
};

}  // namespace tavro
