// Starting a stock take ("/home/inventory/stock-takes/new"): what a take does, the branch it is for (a
// picker when the workspace has two active branches or more), and the create button. The take and its
// outbox row are written on the device; on success the counting screen replaces this one.
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class ProviderContainer;
class Router;

class StockTakeNewScreen final : public QWidget {
 public:
  StockTakeNewScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  bool isCreating() const { return creating_; }
  const std::optional<QString> &pickedBranchId() const { return pickedBranchId_; }
  QCoro::Task<void> pickBranch();
  QCoro::Task<void> create();

 private:
  // Active branches of the loaded list; empty while it loads or when it failed.
  QList<Branch> keptBranches() const;
  void scheduleRebuild();
  void rebuild();

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::optional<QString> pickedBranchId_;
  bool creating_ = false;
  // The refusal shown, told in the language asked for; none: null.
  std::function<QString(bool bengali)> error_;
  bool rebuildPending_ = false;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
