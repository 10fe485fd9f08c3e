// The widget classes of storefront_analytics_widgets.h: only its feature's own files and the tests include
// this header.
//
// The blocks of the website analytics page: a titled section card, a section's loading and error bodies,
// two sizes of key-figure tile, the badge against the previous period, the strip of daily sales bars and
// the funnel bars. All are built from values their caller prepared; none reads anything itself.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/analytics/storefront_analytics_widgets.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace tavro {

// --- Controls ---------------------------------------------------------------------------------------------

// A full-width surface panel (border, corners 12) with the title and, 12 below, the body.
class SaSectionCard final : public QWidget {
  Q_OBJECT

 public:
  SaSectionCard(const QString &title, QWidget *body, QWidget *parent = nullptr);
  void setTitle(const QString &title);
  QWidget *body() const { return body_; }
  // Replaces the body; the one before is deleted.
  void setBody(QWidget *body);
  // A control above the body in every state (the top products' sort toggle).
  void setHeaderControl(QWidget *control);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QVBoxLayout *column_;
  QWidget *body_ = nullptr;
};

// Placeholder bars, 16 high and 12 apart.
class SaSectionLoading final : public QWidget {
  Q_OBJECT

 public:
  explicit SaSectionLoading(int lines, QWidget *parent = nullptr);
};

// "Could not load this section" with Retry; the error's own message is never shown.
class SaSectionError final : public QWidget {
  Q_OBJECT

 public:
  explicit SaSectionError(std::function<void()> onRetry, QWidget *parent = nullptr);
};

// The badge beside a key figure; no size at all without a previous figure.
class SaDeltaBadge final : public QWidget {
  Q_OBJECT

 public:
  SaDeltaBadge(double current, std::optional<double> previous, QWidget *parent = nullptr);
  const std::optional<SaDelta> &delta() const { return delta_; }

 private:
  std::optional<SaDelta> delta_;
};

// The label (2 lines), the value, and the badge only when a previous figure is given.
class SaKpiPrimaryTile final : public QWidget {
  Q_OBJECT

 public:
  SaKpiPrimaryTile(const QString &label, const QString &value, double current, std::optional<double> previous,
                   QWidget *parent = nullptr);
  QString label() const { return label_; }
  QString value() const { return value_; }
  SaDeltaBadge *badge() const { return badge_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString label_;
  QString value_;
  SaDeltaBadge *badge_ = nullptr;
};

// The value over its label; never a badge.
class SaKpiCompactTile final : public QWidget {
  Q_OBJECT

 public:
  SaKpiCompactTile(const QString &label, const QString &value, QWidget *parent = nullptr);
  QString label() const { return label_; }
  QString value() const { return value_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString label_;
  QString value_;
};

// One bar a day over a thin track, 72 high; bars that would run past the right edge are clipped.
class SaSalesTrendStrip final : public QWidget {
  Q_OBJECT

 public:
  explicit SaSalesTrendStrip(QList<qint64> values, QWidget *parent = nullptr);
  const QList<qint64> &values() const { return values_; }
  QSize sizeHint() const override { return {240, 72}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QList<qint64> values_;
};

// A bar 10 high with corners of 4 over a full-width track.
class SaFractionBar final : public QWidget {
  Q_OBJECT

 public:
  SaFractionBar(double fraction, int height, QWidget *parent = nullptr);
  double fraction() const { return fraction_; }
  // The accent width at the bar's width now.
  double filledWidth() const { return saBarWidth(fraction_, width()); }
  QSize sizeHint() const override { return {120, height_}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  double fraction_;
  int height_;
};

class SaFunnelBars final : public QWidget {
  Q_OBJECT

 public:
  explicit SaFunnelBars(const QList<SaFunnelStepData> &steps, QWidget *parent = nullptr);
};

// Children wrapped in rows of `columns`, 12 apart both ways, each (W − (c − 1) × 12) / c wide.
class SaWrapGrid final : public QWidget {
  Q_OBJECT

 public:
  SaWrapGrid(int columns, const QList<QWidget *> &children, QWidget *parent = nullptr);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return place(width, false); }
  QSize sizeHint() const override { return {360, heightForWidth(360)}; }
  QSize minimumSizeHint() const override { return {120, heightForWidth(120)}; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  int place(int width, bool move) const;
  int columns_;
  QList<QWidget *> children_;
};

// A ranked line: the rank in a box 24 wide, the title (2 lines) over an optional subtitle (1 line), and the
// trailing figure; a rule under it when asked.
class SaRankedRow final : public QWidget {
  Q_OBJECT

 public:
  SaRankedRow(int rank, const QString &title, const QString &subtitle, const QString &trailing, bool divider, QWidget *parent = nullptr);
  QString title() const { return title_; }
  QString subtitle() const { return subtitle_; }
  QString trailing() const { return trailing_; }
  bool hasDivider() const { return divider_; }
  // Whether a subtitle line is shown at all.
  bool showsSubtitle() const { return subtitleLabel_ != nullptr; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString title_, subtitle_, trailing_;
  bool divider_;
  QLabel *subtitleLabel_ = nullptr;
};

}  // namespace tavro
