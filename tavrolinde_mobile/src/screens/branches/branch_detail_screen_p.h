// The widget classes of branch_detail_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/branches/branch_detail_screen.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;
class StatusPill;

class BranchDetailScreen final : public QWidget {
  Q_OBJECT

 public:
  BranchDetailScreen(ProviderContainer &container, Router *router, const QString &branchId, QWidget *parent = nullptr);

  QCoro::Task<void> confirmArchive();
  QCoro::Task<void> confirmSetDefault();

 private:
  void showBranch(const AsyncValue<BranchDetailSnapshot> &value);
  void showContent(QWidget *content, QWidget *actions);
  QWidget *buildBody(const Branch &branch);
  QWidget *buildActions(const Branch &branch);

  // Held by reference, so the container has to outlive the page.
  ProviderContainer &container_;
  // Becomes null if the router is destroyed first.
  QPointer<Router> router_;
  QString branchId_;
  // The last branch that loaded well; empty until then, so confirmSetDefault tests it before use.
  std::optional<Branch> branch_;
  bool pharmacy_ = true;
  // Shared by both coroutines, so neither starts while the other holds it.
  bool busy_ = false;
  QVBoxLayout *column_ = nullptr;
  StatusPill *mockPill_ = nullptr;
  // Replaced together by showContent; actions_ is null while the page shows loading or a failure.
  QWidget *content_ = nullptr;
  QWidget *actions_ = nullptr;
};

}  // namespace tavro
