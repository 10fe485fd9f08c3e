// The widgets behind stock_transfer_detail_screen.h (StockTransferDetailScreen), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_detail_screen.h"
#include "tavrolinde_mobile/src/db/stock_transfer_rows.h"

#include "tavrolinde_mobile/src/widgets/record_detail_page.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;
class Router;
struct StockTransferBundle;

class StockTransferDetailScreen final : public RecordDetailPage {
 public:
  StockTransferDetailScreen(ProviderContainer &container, Router *router, QString localId, QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }
  QCoro::Task<void> send();
  QCoro::Task<void> receive();
  QCoro::Task<void> cancel();

 private:
  void showRecord() override;
  QWidget *buildBody(const StockTransferBundle &bundle);
  QWidget *buildFooter(const StockTransferBundle &bundle, QWidget *parent);
  void setBusy(bool busy);
  // The signed-in user's id, or nothing after telling the user to sign in.
  std::optional<QString> signedInUserId();
  // Runs a step's call, the busy flag set around it; a thrown failure goes to the crash log.
  QCoro::Task<void> runStep(std::function<QCoro::Task<StockTransferResult<StockTransfer>>()> call, QString tag,
                            std::optional<QString> successText, bool leaveOnSuccess);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString localId_;
  bool busy_ = false;
  std::optional<StockTransferStatus> status_;
};

}  // namespace tavro
