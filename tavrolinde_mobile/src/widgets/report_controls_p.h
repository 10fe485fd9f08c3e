// The widget classes of report_controls.h: the content blocks, the day-count chips and the body states that
// the plain header's makers build, and the page frame and the date filter of a period that only the
// analytics dashboards build on. Only the feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/widgets/report_controls.h"
#include "tavrolinde_mobile/src/state/report_range.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/widgets/date_range_panel.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <utility>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace tavro {

class LineCappedLabel;
class Router;

// --- Content blocks --------------------------------------------------------------------------------------

// A surface box with a border line and corners of 12 that stacks its children with nothing between them.
class ReportCard final : public QWidget {
  Q_OBJECT

 public:
  explicit ReportCard(const QList<QWidget *> &children, QWidget *parent = nullptr);
  void add(QWidget *child);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QVBoxLayout *column_;
};

// A row: the title (2 lines at most) with its subtitle on the left, the value (never cut) with its caption
// on the right, a rule under it when asked.
class ReportListRow final : public QWidget {
  Q_OBJECT

 public:
  explicit ReportListRow(ReportListRowSetup setup, QWidget *parent = nullptr);
  const ReportListRowSetup &setup() const { return setup_; }
  // The labels, for tests: the subtitle and the caption are null when they are not shown.
  LineCappedLabel *titleLabel() const { return title_; }
  LineCappedLabel *subtitleLabel() const { return subtitle_; }
  QLabel *valueLabel() const { return value_; }
  QLabel *captionLabel() const { return caption_; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  bool event(QEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  ReportListRowSetup setup_;
  LineCappedLabel *title_ = nullptr;
  LineCappedLabel *subtitle_ = nullptr;
  QLabel *value_ = nullptr;
  QLabel *caption_ = nullptr;
};

// A figure with its caption in a bordered surface box.
class ReportSummaryTile final : public QWidget {
  Q_OBJECT

 public:
  ReportSummaryTile(const QString &label, const QString &value, std::optional<ColorToken> tone = std::nullopt,
                    QWidget *parent = nullptr);
  QString label() const;
  QString value() const;
  std::optional<ColorToken> tone() const { return tone_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QLabel *label_;
  QLabel *value_;
  std::optional<ColorToken> tone_;
};

// --- Body states -----------------------------------------------------------------------------------------

// Two blocks and a card of six lines, standing in for figures on their way.
class ReportLoading final : public QWidget {
  Q_OBJECT

 public:
  explicit ReportLoading(QWidget *parent = nullptr);
};

// "Could not load report" with Retry, in a list that can always be dragged.
class ReportErrorView final : public QScrollArea {
  Q_OBJECT

 public:
  explicit ReportErrorView(std::function<void()> onRetry, QWidget *parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  QWidget *content_;
};

// --- Period selectors ------------------------------------------------------------------------------------

// A heading and one chip per day count ("30 days" / "30 দিন", ASCII digits in both), keyed
// "report-window-<N>"; a tap on any chip, the selected one too, calls back with its count.
class ReportWindowChips final : public QWidget {
  Q_OBJECT

 public:
  ReportWindowChips(const QList<int> &windows, int selected, std::function<void(int)> onChanged, const QString &label,
                    const QString &labelBn, QWidget *parent = nullptr);
};

// The nine date presets and the custom chip, then the period's summary line. The chip of the range's
// active preset (on the clock, at every build) is selected; a tap on a preset calls back with its range at
// that moment, the custom chip opens the period picker.
class ReportDateRangeFilter final : public QWidget {
  Q_OBJECT

 public:
  // Opens the period picker over the page; none when it was cancelled. Tests replace it.
  using RangePicker = std::function<QCoro::Task<std::optional<DateRangePick>>(QWidget *context, DateRangePick initial,
                                                                               QDate first, QDate last)>;

  ReportDateRangeFilter(ReportRange range, std::function<void(ReportRange)> onChanged, const Clock &clock,
                        QWidget *parent = nullptr);

  // "Mar 5 – Mar 11 · 7 days", "Mar 5 · 1 day"; Bengali months, digits and "দিন" in Bengali.
  static QString summaryText(const ReportRange &range, bool bn);
  // The picker every filter opens (the kit's panel unless a test set another).
  static void setRangePicker(RangePicker picker);
  static RangePicker rangePicker();
  // The custom chip's action: picks 1 January 2020 … tomorrow and reports the new range.
  QCoro::Task<void> pickCustom();

 private:
  ReportRange range_;
  std::function<void(ReportRange)> onChanged_;
  const Clock &clock_;
};

// --- The page --------------------------------------------------------------------------------------------

// The frame of a dashboard: the page header with its back control and the title in the page's language,
// and a body that is replaced as the report's state changes. A derived page follows its provider through
// follow(), which shows ReportLoading, ReportErrorView (its retry invalidates that one member) or the data
// view the page builds.
class ReportPage : public QWidget {
  Q_OBJECT

 public:
  ReportPage(ProviderContainer &container, Router *router, const QString &name, const QString &title,
             const QString &titleBn, QWidget *parent);

  bool bengali() const { return bn_; }
  QWidget *body() const { return body_; }
  void setTitle(const QString &title, const QString &titleBn);

 protected:
  // Follows a language switched while the page is open: the title turns to it, then `retell` puts the page's
  // own texts in it, and the body stays where it was scrolled.
  void followLanguage(std::function<void()> retell);
  // Replaces the body; the one before is deleted.
  void setBody(QWidget *body);
  // A scrolling list 16 in from every edge; its column is handed back to fill.
  QScrollArea *dataList(QVBoxLayout *&column);
  // A report filter's range change, made only when the range differs.
  const Clock &clock() const;

  template <class T, class Listenable, class Invalidate, class MakeData>
  void follow(const Listenable &listenable, Invalidate invalidate, MakeData makeData) {
    delete watch_;
    watch_ = nullptr;
    const QPointer<ReportPage> self(this);
    watch_ = watch(this, container_, listenable, [this, self, invalidate, makeData](const AsyncValue<T> &state) {
      if (state.isLoading()) {
        setBody(new ReportLoading(this));
      } else if (state.hasError()) {
        setBody(new ReportErrorView([self, invalidate] {
          if (self) invalidate(self->container_);
        }, this));
      } else {
        setBody(makeData(state.value()));
      }
    });
  }
  // The same for the member of a family of reports for `argument`: the retry invalidates that member.
  template <class T, class Arg, class MakeData>
  void follow(const FutureProviderFamily<T, Arg> &family, const Arg &argument, MakeData makeData) {
    follow<T>(family(argument), [&family, argument](ProviderContainer &c) { c.invalidate(family(argument)); }, std::move(makeData));
  }

  ProviderContainer &container_;
  QPointer<Router> router_;

 private:
  bool bn_ = false;
  QLabel *title_ = nullptr;
  QString titleEn_;
  QString titleBn_;
  QVBoxLayout *outer_ = nullptr;
  QWidget *body_ = nullptr;
  ProviderWatch *watch_ = nullptr;
};

// A dashboard of one period: it keeps the range, starts its data view with the date filter and a gap of
// 16, and follows its provider's member of the range. An equal range keeps the report loaded.
class RangeReportPage : public ReportPage {
  Q_OBJECT

 public:
  RangeReportPage(ProviderContainer &container, Router *router, const QString &name, const QString &title, const QString &titleBn,
                  ReportDatePreset initial, QWidget *parent);

  const ReportRange &range() const { return range_; }
  void setRange(const ReportRange &range);

 protected:
  // Follows the provider of the current range; called at the start and at every new range.
  virtual void watchRange() = 0;
  // A data list whose column already holds the date filter and the gap after it.
  QScrollArea *rangeList(QVBoxLayout *&column);

  ReportRange range_;
};

}  // namespace tavro
