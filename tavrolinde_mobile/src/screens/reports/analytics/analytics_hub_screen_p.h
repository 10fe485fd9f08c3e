// The widget classes of analytics_hub_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/analytics/analytics_hub_screen.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

class AnalyticsHubScreen final : public QWidget {
  Q_OBJECT

 public:
  AnalyticsHubScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  void render();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  BusinessVertical vertical_ = BusinessVertical::virarozi;
  QVBoxLayout *tiles_ = nullptr;
};

}  // namespace tavro
