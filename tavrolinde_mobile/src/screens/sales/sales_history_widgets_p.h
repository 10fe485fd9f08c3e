// The parts of the sales history page (badge, range chips, search field, summary, tile, rows, shimmer and
// footer), for this folder's files and the tests.
#pragma once

#include "tavrolinde_mobile/src/screens/sales/sales_history_widgets.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace tavro {

class SalesStatusBadge final : public QWidget {
 public:
  SalesStatusBadge(const QString &label, SalesStatusTone tone, QWidget *parent = nullptr);
};

class SalesRangeChips final : public QWidget {
 public:
  static constexpr int kHeight = 48;
  SalesRangeChips(SalesDateRange selected, std::function<void(SalesDateRange)> onSelect, QWidget *parent = nullptr);
  void setSelected(SalesDateRange range);

 private:
  void restyle();
  SalesDateRange selected_;
  QList<QToolButton *> chips_;
};

// The field itself is keyed "sales-search-field"; its clear button "sales-search-clear".
class SalesSearchField final : public QWidget {
 public:
  SalesSearchField(std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
  QLineEdit *field() const { return field_; }

 private:
  QLineEdit *field_;
  QToolButton *clear_;
};

class SalesSummaryStrip final : public QWidget {
 public:
  SalesSummaryStrip(qint64 revenueMinor, qint64 refundedMinor, int count, const QString &numberLocale,
                    QWidget *parent = nullptr);
};

class SaleTile final : public QWidget {
 public:
  SaleTile(const Sale &sale, const QString &numberLocale, std::function<void()> onTap, QWidget *parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  std::function<void()> onTap_;
};

// The rows of the shown sales, 8 pixels apart, as tall as all of them together; only the rows within (or
// near) the scroll area's viewport are widgets, so thousands of loaded sales cost about one screenful.
class SalesRowsView final : public QWidget {
 public:
  static constexpr int kSpacing = 8;
  // Rows this far outside the viewport are built ahead of a scroll.
  static constexpr int kOverscan = 200;

  SalesRowsView(QWidget *viewport, std::function<void(const Sale &)> onTap, QWidget *parent = nullptr);
  void setSales(const QList<Sale> &sales, const QString &numberLocale);
  // Builds the rows now within reach of the viewport and drops the others.
  void relayout();
  int rowCount() const { return int(sales_.size()); }
  int liveRowCount() const { return int(live_.size()); }

 protected:
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  int heightOf(const Sale &sale);

  QWidget *viewport_;
  std::function<void(const Sale &)> onTap_;
  QList<Sale> sales_;
  QString locale_;
  QList<int> tops_;
  int total_ = 0;
  QHash<int, int> heights_;  // by row shape: badge line or not
  QHash<int, QWidget *> live_;
};

class SalesLoadingShimmer final : public QWidget {
 public:
  explicit SalesLoadingShimmer(QWidget *parent = nullptr);
};

class SalesLoadMoreFooter final : public QWidget {
 public:
  SalesLoadMoreFooter(bool loadingMore, bool hasMore, QWidget *parent = nullptr);
};

}  // namespace tavro
