// One branch ("/home/branches/<id>"): its grade, name, address and status, phone, and the licences it
// holds with their numbers and expiry days (each marked when past or within 30 days); the way to edit it,
// and, under the manager's PIN, to make it the default branch or archive it (both queued).
#pragma once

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

enum class BranchExpiryState { none, ok, soon, expired };
// Expired once the expiry's Dhaka day has ended (the no-expiry day never does); soon when at most 30 Dhaka
// days away, today counting as 0.
BranchExpiryState branchExpiryState(const std::optional<QDateTime> &expiry, const QDateTime &now);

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

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString branchId_;
  std::optional<Branch> branch_;
  bool pharmacy_ = true;
  bool busy_ = false;
  QVBoxLayout *column_ = nullptr;
  StatusPill *mockPill_ = nullptr;
  QWidget *content_ = nullptr;
  QWidget *actions_ = nullptr;
};

}  // namespace tavro
