// The workspace's branches ("/home/branches") in two tabs, active and archived: each card with its licence
// grade, the default and licence-expiring badges and its address, opening the branch; the way to a new
// branch for those who may manage branches. Branches changed here show at once, before the server has them.
#pragma once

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

// "—" for none, else the Dhaka calendar day of the instant as "Jan 1, 2027" (the "yMMMd" skeleton, "en_BD").
QString formatAsiaDhakaDate(const std::optional<QDateTime> &instant);
// "A", "B" or "C".
QString branchGradeLetter(BranchLicenseGrade grade);
// "/home/branches/" and the id as one encoded path segment.
QString branchLocation(const QString &id);
// The address as it is shown: trimmed; none when empty or "TBD" in any case.
std::optional<QString> shownBranchAddress(const QString &address);

// The page body while one branch loads: a centred spinner carrying `key`.
QWidget *branchLoadingBody(const QString &key, QWidget *parent);
// The page body when one branch could not be loaded: "Could not load branch" with the failure's text.
QWidget *branchLoadFailure(const std::exception_ptr &error, const QString &key, QWidget *parent);

// The square that leads a branch card or header: the grade letter in a pharmacy, a shop glyph elsewhere.
QWidget *branchGradeTile(BranchLicenseGrade grade, bool pharmacy, int size, const QString &key, QWidget *parent);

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
