// The widget classes of register_dashboards.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/analytics/register_dashboards.h"
#include "tavrolinde_mobile/src/widgets/report_controls_p.h"
#include "tavrolinde_mobile/src/util/vertical.h"

#include <QFont>
#include <QList>
#include <QStringList>

#include <optional>

namespace tavro {

class LazyRowFiller;

// The rows of one day card, painted by one widget rather than a widget per cell: a year of days asks for
// many cards, and each of them has fifteen rows. Each row looks like a ReportListRow: the title (two lines
// at most) on the left, the value on the right, a rule under every row but the last.
class RegisterDayRows final : public QWidget {
  Q_OBJECT

 public:
  struct Row {
    QString column;
    QString title;
    QString value;
    ColorToken tone = ColorToken::fg;
  };

  explicit RegisterDayRows(QList<Row> rows, QWidget *parent = nullptr);
  const QList<Row> &rows() const { return rows_; }
  // The row of `column`, or null when the card has none.
  const Row *row(const QString &column) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void changeEvent(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  // The title lines of every row at `width`, kept for the last width asked.
  const QList<QStringList> &titleLinesAt(int width) const;

  QList<Row> rows_;
  QFont font_;
  mutable int linesWidth_ = -1;
  mutable QList<QStringList> lines_;
};

class DailyRegisterScreen final : public RangeReportPage {
  Q_OBJECT

 public:
  DailyRegisterScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // "Mar 5" (Bengali month and digits in Bengali) for "2026-03-05"; any other text unchanged.
  static QString dayLabel(const QString &day, bool bn);
  // A column's value: counts through localizedInt, money otherwise.
  static QString cell(const KeyedAmounts &values, const QString &column, bool bn);
  // The day cards made so far (they are made as they come into view).
  int dayCardsMade() const;

 private:
  void watchRange() override;
  QWidget *dataView(const DailyRegisterReport &report);

  std::optional<BusinessVertical> vertical_;
  LazyRowFiller *filler_ = nullptr;
};

class CashPositionScreen final : public RangeReportPage {
  Q_OBJECT

 public:
  CashPositionScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  void watchRange() override;
  QWidget *dataView(const CashPositionReport &report);
};

}  // namespace tavro
