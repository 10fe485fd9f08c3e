// The website analytics' "By country" section: the traffic of the page's range ranked by one of four metrics
// in a list with flags, names, shares and bars, beside (or above) the turning globe that shades the same
// figures. A country is selected from the list (a tap toggles it) or on the globe (a tap selects it); the
// globe's reset clears it. The metric and the selection outlive a change of range; a selected country
// missing from the rows is not shown as selected, and is again when it comes back.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/analytics/globe/rotating_globe.h"
#include "tavrolinde_mobile/src/state/storefront_analytics.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;
class QBoxLayout;
class QLabel;

namespace tavro {

// Whether an installed font draws `flag` in `font`: without a colour emoji font a flag's pair of regional
// symbols shows as two empty boxes, and a country's row is better with its name alone.
bool geoFlagDrawable(const QString &flag, const QFont &font);


class ProviderWatch;
class SaFractionBar;

enum class GeoMetric { sessions, pageViews, addToCart, orders };

// "count", "views", "add_to_carts", "purchases": the key of the row's figure.
QString geoMetricCode(GeoMetric metric);
QString geoMetricLabel(GeoMetric metric, bool bengali);
qint64 geoMetricValue(const GeoRow &row, GeoMetric metric);

// What the data body shows, worked out from the report, the metric and the stored selection.
struct GeoListRow {
  GeoRow row;
  qint64 value = 0;
  std::optional<double> share;  // percent of the total; none when the total is 0
  double fraction = 0;          // of the top value
  bool selected = false;
};

struct GeoView {
  QList<GeoListRow> rows;  // largest value first
  qint64 top = 0;
  qint64 total = 0;
  std::optional<QString> selection;  // the stored code when some row has it
  QList<GlobeDatum> globe;            // the rows the numeric table knows, in the list's order
};

GeoView geoView(const GeoTrafficReport &report, GeoMetric metric, const std::optional<QString> &selected);

// "37%" (rounded half away from zero) or "—" without a share.
QString geoShareText(const std::optional<double> &share);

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
