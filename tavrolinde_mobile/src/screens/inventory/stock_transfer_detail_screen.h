// One branch transfer ("/home/inventory/transfers/:localId"): its branches, totals, notes, device and batch
// lines, and the step its status allows, each under a manager PIN: send a draft, receive a sent transfer,
// cancel anything not yet cancelled. The steps change the device's stock with their outbox rows.
#pragma once

#include "tavrolinde_mobile/src/db/stock_transfer_rows.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;
class Router;
struct StockTransferBundle;

// The snack text of a refused step.
QString stockTransferDetailErrorText(const StockTransferError &error, bool bengali);

class StockTransferDetailScreen final : public QWidget {
 public:
  StockTransferDetailScreen(ProviderContainer &container, Router *router, QString localId, QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }
  QCoro::Task<void> send();
  QCoro::Task<void> receive();
  QCoro::Task<void> cancel();

 private:
  void scheduleRebuild();
  void rebuild();
  QWidget *buildBody(const StockTransferBundle &bundle);
  QWidget *buildFooter(const StockTransferBundle &bundle, QWidget *parent);
  void setBusy(bool busy);
  void notify(const QString &message);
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
  bool rebuildPending_ = false;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
