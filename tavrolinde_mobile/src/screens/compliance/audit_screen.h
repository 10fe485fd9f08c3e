// The compliance audits ("/home/compliance/audit/:tab"): the MRP, expired, licence-grade and antibiotic
// audits of one window and branch, one tab each, every tab's rows exportable as CSV. The window and branch
// are the audit filter's and outlive the screen; the address always names the open tab (a tab change
// takes the top step's place, so Back still leaves the audits).
//
// All texts are English in both languages; dates follow the locale. A picked day stands for its whole
// Dhaka calendar day: the window runs from the first day's midnight (UTC+6) to the midnight after the last.
#pragma once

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

enum class ComplianceAuditTab { mrp, expired, licenseGrade, antibiotic };
// "mrp", "expired", "license-grade", "antibiotic".
QString complianceAuditSlug(ComplianceAuditTab tab);
// The route's argument ("mrp", "expired", "licenseGrade", "antibiotic"); anything else the MRP tab.
ComplianceAuditTab complianceAuditTabFrom(const QString &argument);

// The window of the picked days: since the first day's Dhaka midnight, until the Dhaka midnight after the
// last (Unix seconds).
std::pair<qint64, qint64> auditWindowOfDays(QDate first, QDate last);
// The chip's text: the window's first and last Dhaka days in "yMMMd", joined by " — ".
QString auditWindowLabel(const ComplianceAuditFilter &filter, const QLocale &locale);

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
