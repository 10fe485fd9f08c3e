// The widget classes of branches_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/branches/branches_screen.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <exception>
#include <optional>

class QPushButton;
class QScrollArea;
class QTabBar;
class QStackedWidget;

namespace tavro {

class ProviderContainer;
class Router;

class BranchesScreen final : public QWidget {
  Q_OBJECT

 public:
  BranchesScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // 0 Active, 1 Archived.
  void selectTab(int index);
  // Loads the tab's list again and waits for it; a failure stays for the tab to show.
  QCoro::Task<void> refresh(bool archivedTab);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void showList(bool archivedTab, const AsyncValue<BranchesSnapshot> &value);
  QWidget *cardsOf(const QList<Branch> &branches, QWidget *parent);
  void push(const QString &location);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QTabBar *tabs_ = nullptr;
  QStackedWidget *pages_ = nullptr;
  QScrollArea *lists_[2] = {nullptr, nullptr};
  QPushButton *fab_ = nullptr;
  bool pharmacy_ = true;
};

}  // namespace tavro
