// The motors dealer's report page ("/home/vehicles/reports"): five read-only tabs over the server's vehicle
// reports (summary, stock ageing, deposits held, lead conversion, documents expiring), each shared as CSV.
//
// Tabs are not kept: the one shown is made when its tab is picked and dropped when another is, so a tab
// shown again starts with its default filters and a fresh load. Outside the motors vertical the page shows
// only a notice and asks for nothing.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace tavro {

class Router;
class VehicleReportTab;

class VehicleReportsScreen final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTabCount = 5;

  VehicleReportsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Switches to that tab when 0 ≤ index < 5; any other index does nothing.
  void jumpTo(int index);
  int currentIndex() const { return current_; }
  VehicleReportTab *currentTab() const { return tab_; }

 private:
  void showVertical(bool motors);
  void showTab(int index);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  QVBoxLayout *outer_ = nullptr;
  QWidget *content_ = nullptr;
  QWidget *tabHolder_ = nullptr;
  QVBoxLayout *tabColumn_ = nullptr;
  QList<QPushButton *> tabButtons_;
  VehicleReportTab *tab_ = nullptr;
  int current_ = -1;
  bool motors_ = false;
  bool shownOnce_ = false;
};

}  // namespace tavro
