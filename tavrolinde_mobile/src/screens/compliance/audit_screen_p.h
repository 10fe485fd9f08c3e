// The widgets behind audit_screen.h (AuditList, ComplianceAuditScreen), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/compliance/audit_screen.h"
#include "tavrolinde_mobile/src/state/compliance_audit.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <array>
#include <functional>

class QPushButton;
class QTabBar;
class QStackedWidget;
class QToolButton;

namespace tavro {

class ProviderContainer;
class RegisterBody;
class Router;
class StatusPill;

// One tab's page: loading cards, the failure panel, the clean panel or the rows with the export button.
class AuditList final : public QWidget {
  Q_OBJECT

 public:
  struct Setup {
    QString emptyTitle;
    QString emptyText;
    QString fileStem;
    std::function<void()> refresh;
    const Clock *clock = nullptr;  // none: the system's
  };
  AuditList(Setup setup, QWidget *parent = nullptr);
  void showLoading();
  void showFailure();
  // No rows: the clean panel and no export button.
  void showRows(const QList<QWidget *> &rows, std::function<QString()> csv);
  QCoro::Task<void> exportCsv();

 private:
  Setup setup_;
  RegisterBody *body_;
  QPushButton *export_;
  std::function<QString()> csv_;
};

class ComplianceAuditScreen final : public QWidget {
  Q_OBJECT

 public:
  ComplianceAuditScreen(ProviderContainer &container, Router *router, ComplianceAuditTab tab, QWidget *parent = nullptr);

  ComplianceAuditTab currentTab() const;
  void selectTab(ComplianceAuditTab tab);
  QCoro::Task<void> refresh();
  QCoro::Task<void> pickDateRange();
  QCoro::Task<void> pickBranch();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  template <class Row>
  void follow(int index, const FutureProvider<AuditSnapshot<Row>> &provider, QString (*csv)(const QList<Row> &));
  void onTabChange(int index);
  void showFilter(const ComplianceAuditFilter &filter);
  void updateMock();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QTabBar *tabBar_ = nullptr;
  QStackedWidget *pages_ = nullptr;
  StatusPill *mockPill_ = nullptr;
  QPushButton *dateChip_ = nullptr;
  QPushButton *branchChip_ = nullptr;
  QToolButton *reset_ = nullptr;
  std::array<AuditList *, 4> lists_{};
  std::array<bool, 4> mock_{};
  std::array<std::function<void()>, 4> showAgain_{};
};

}  // namespace tavro
