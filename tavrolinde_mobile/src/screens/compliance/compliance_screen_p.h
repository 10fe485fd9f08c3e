// The pharmacy's drug-law desk ("/home/compliance"): the compliance summary and the NCD, antibiotic and
// prescription registers an inspector may ask to see, with the NCD register's print and CSV, the way to the
// audits and the licence documents, and inspector mode, a read-only view for a visiting regulator.
//
// Inspector mode lives only in this screen: nothing is stored or sent, and a new visit starts with it off.
// While it is on the screen holds the shell (NavigationHold): the sidebar, the palette, Back and sign-out
// are refused, with the reason. It ends only through its exit, once the server has confirmed the signed-in
// user's password (the device cannot check a manager PIN on its own: the server checks one only with the
// write it authorises).
#pragma once

#include "tavrolinde_mobile/src/state/compliance.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QStackedWidget;
class QTabBar;
class QToolButton;

namespace tavro {

class DispenseRegisterTab;
class NcdRegisterTab;
class ProviderContainer;
class Router;
class StatusPill;
class SummaryTab;

// The band under the tab bar while inspector mode is on.
class InspectorBanner final : public QWidget {
  Q_OBJECT

 public:
  explicit InspectorBanner(QWidget *parent = nullptr);
};

class ComplianceScreen final : public QWidget {
  Q_OBJECT

 public:
  ComplianceScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~ComplianceScreen() override;

  int selectedTab() const { return selectedTab_; }
  bool inspectorMode() const { return inspector_; }
  void selectTab(int index);

  // Each reloads its provider and waits for the new value; never fails.
  QCoro::Task<void> refreshSummary();
  QCoro::Task<void> refreshRecalls();
  QCoro::Task<void> refreshNcd();
  QCoro::Task<void> refreshAntibiotic();
  QCoro::Task<void> refreshRx();
  QCoro::Task<void> toggleInspector();
  QCoro::Task<void> printNcdRegister();
  QCoro::Task<void> exportNcdCsv();

  // The register as loaded now; empty while loading or after a failure.
  QList<NcdRegisterEntry> ncdEntries() const;
  // Whether the register has loaded (a loaded empty quarter included).
  bool ncdLoaded() const;
  void snack(const QString &text);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void onTabChange(int index);
  void setInspector(bool on);
  void sayHeld();
  void updateActions();
  static QStringList tabLabels(bool bn);
  void updateMock();
  void push(const QString &location);
  QCoro::Task<void> refreshTab(int index);

  ProviderContainer &container_;
  QPointer<Router> router_;
  int selectedTab_ = 0;
  bool inspector_ = false;
  QTabBar *tabBar_ = nullptr;
  QStackedWidget *pages_ = nullptr;
  InspectorBanner *banner_ = nullptr;
  QToolButton *inspectorToggle_ = nullptr;
  QToolButton *exportCsv_ = nullptr;
  QToolButton *print_ = nullptr;
  StatusPill *mockPill_ = nullptr;
  SummaryTab *summaryTab_ = nullptr;
  NcdRegisterTab *ncdTab_ = nullptr;
  DispenseRegisterTab *antibioticTab_ = nullptr;
  DispenseRegisterTab *rxTab_ = nullptr;
  AsyncValue<ComplianceSummary> summary_ = AsyncValue<ComplianceSummary>::loading();
  AsyncValue<NcdRegisterSnapshot> ncd_ = AsyncValue<NcdRegisterSnapshot>::loading();
  AsyncValue<AntibioticRegisterSnapshot> antibiotic_ = AsyncValue<AntibioticRegisterSnapshot>::loading();
  AsyncValue<RxRegisterSnapshot> rx_ = AsyncValue<RxRegisterSnapshot>::loading();
};

}  // namespace tavro
