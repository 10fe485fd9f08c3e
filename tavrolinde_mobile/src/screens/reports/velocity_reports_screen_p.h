// The widget classes of velocity_reports_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/velocity_reports_screen.h"
#include "tavrolinde_mobile/src/state/velocity_reports.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <exception>
#include <optional>

class QPainter;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace tavro {

class FilterChip;
class ProviderContainer;
class ProviderWatch;
class Router;

class TrendBarChart final : public QWidget {
  Q_OBJECT

 public:
  explicit TrendBarChart(QList<qint64> series, QWidget *parent = nullptr);
  static constexpr int kHeight = 180;
  static constexpr int kInset = 8;
  const QList<qint64> &series() const { return series_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QList<qint64> series_;
};

class VelocityTab final : public QWidget {
  Q_OBJECT

 public:
  VelocityTab(ProviderContainer &container, QString order, int days, bool bn, QWidget *parent = nullptr);
  QCoro::Task<void> refresh();

 private:
  void render(const AsyncValue<VelocityReport> &state);

  // Held by reference, so the container has to outlive the tab and any refresh() still running on
  // it.
  ProviderContainer &container_;
  VelocityQuery query_;
  bool bn_;
  QVBoxLayout *column_ = nullptr;
  QWidget *shown_ = nullptr;
};

class TrendsTab final : public QWidget {
  Q_OBJECT

 public:
  TrendsTab(ProviderContainer &container, int days, bool bn, QWidget *parent = nullptr);
  const TrendQuery &query() const { return query_; }
  // The metric also decides how totals read: trendValueText() gives money for "revenue" and a
  // plain integer for everything else, so the exact spelling matters.
  void setMetric(const QString &metric);
  void setGranularity(const QString &granularity);
  QCoro::Task<void> refresh();

 private:
  void watchQuery();
  void render(const AsyncValue<TrendReport> &state);
  void syncChips();

  ProviderContainer &container_;
  TrendQuery query_;
  bool bn_;
  // Kept as a member because setMetric() and setGranularity() can change the query during the
  // tab's life; VelocityTab has no such setter and holds no watch.
  ProviderWatch *watch_ = nullptr;
  QList<FilterChip *> metricChips_;
  QList<FilterChip *> granChips_;
  QVBoxLayout *column_ = nullptr;
  QWidget *shown_ = nullptr;
};

class VelocityReportsScreen final : public QWidget {
  Q_OBJECT

 public:
  VelocityReportsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  int days() const { return days_; }
  void setDays(int days);
  void refreshCurrent();

 private:
  void buildTabs();

  ProviderContainer &container_;
  bool bn_ = false;
  // Starts on the widest of the three windows. The tabs take the number through their
  // constructors, so changing it here alone would leave existing tabs on their old window.
  int days_ = 30;
  QTabBar *tabs_ = nullptr;
  QStackedWidget *pages_ = nullptr;
  // Plain pointers: removing an entry from the list does not delete the chip.
  QList<FilterChip *> dayChips_;
};

}  // namespace tavro
