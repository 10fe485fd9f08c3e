// The widget classes of geo_section.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/analytics/geo_section.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/globe/rotating_globe_p.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;
class QBoxLayout;

namespace tavro {

class ProviderWatch;
class SaFractionBar;

// A ranked country: rank, flag, name, the value with the metric's label over the share, and a bar.
class GeoCountryRow final : public QWidget {
  Q_OBJECT

 public:
  GeoCountryRow(int rank, const GeoListRow &row, const QString &metricLabel, bool divider, bool bengali,
                std::function<void()> onTap, QWidget *parent = nullptr);
  bool isSelected() const { return selected_; }
  QString nameText() const { return name_; }
  QString flagText() const { return flag_; }
  QString shareText() const { return share_; }
  SaFractionBar *bar() const { return bar_; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  bool selected_;
  bool divider_;
  QString name_;
  QString flag_;
  QString share_;
  SaFractionBar *bar_ = nullptr;
  std::function<void()> onTap_;
};

// A child centred in a square of at most 340 by 340 of the width it is given.
class GlobeSquare final : public QWidget {
  Q_OBJECT

 public:
  explicit GlobeSquare(QWidget *child, QWidget *parent = nullptr);
  QWidget *child() const { return child_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override { return {280, 280}; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  QWidget *child_;
};

class GeoSection final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSideBySideFrom = 640;

  GeoSection(ProviderContainer &container, AnalyticsRange range, QWidget *parent = nullptr);
  ~GeoSection() override;

  void setRange(AnalyticsRange range);
  AnalyticsRange range() const { return range_; }
  GeoMetric metric() const { return metric_; }
  const std::optional<QString> &selectedCode() const { return selected_; }
  // The globe shown now (none while loading, without geometry or without data yet).
  RotatingGlobe *globe() const;
  // Whether the globe and the list stand side by side now.
  bool sideBySide() const;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void follow();
  void setMetric(GeoMetric metric);
  void select(std::optional<QString> code);
  void showReport();
  void showList();
  void layOut();
  QWidget *globeArea();

  ProviderContainer &container_;
  AnalyticsRange range_;
  GeoMetric metric_ = GeoMetric::sessions;
  std::optional<QString> selected_;
  std::optional<GeoTrafficReport> report_;
  bool bn_ = false;

  QVBoxLayout *column_ = nullptr;
  QWidget *chips_ = nullptr;
  QWidget *body_ = nullptr;
  QBoxLayout *split_ = nullptr;
  QWidget *globeHolder_ = nullptr;
  QWidget *listHolder_ = nullptr;
  QPointer<RotatingGlobe> globe_;
  ProviderWatch *watch_ = nullptr;
  ProviderWatch *geometryWatch_ = nullptr;
};

}  // namespace tavro
