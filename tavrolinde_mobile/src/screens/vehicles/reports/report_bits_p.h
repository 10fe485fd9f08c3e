// The widget classes of report_bits.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/reports/report_bits.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QPushButton>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace tavro {

// --- Controls --------------------------------------------------------------------------------------------

// "Share as CSV" with a share icon, outlined, at least 48 high; the caller aligns it to the end of its line.
class ReportCsvShareButton final : public QPushButton {
  Q_OBJECT

 public:
  ReportCsvShareButton(std::function<void()> action, const QString &key, QWidget *parent = nullptr);
};

// A labelled bar: the caller's label in a column 104 wide, a bar 10 high filled in the tone, then
// "<count> · <percent>%" in a column 68 wide. The bar is announced with the semantic label.
class ReportBucketBar final : public QWidget {
  Q_OBJECT

 public:
  ReportBucketBar(QWidget *label, qint64 count, qint64 total, ColorToken tone, const QString &semanticLabel,
                  const QString &key, QWidget *parent = nullptr);

  qint64 percent() const { return percent_; }
  double fill() const { return fill_; }
  ColorToken tone() const { return tone_; }
  QString figureText() const;
  QWidget *bar() const { return bar_; }

 private:
  qint64 percent_;
  double fill_;
  ColorToken tone_;
  QWidget *bar_;
  QLabel *figure_;
};

// A bordered figure: the label (muted, one line), the value (bold, in the tone or the text colour) and a
// caption of up to two lines when there is one. With an action the whole tile answers a click, Enter and
// Space; without one it answers nothing.
class ReportJumpTile final : public QWidget {
  Q_OBJECT

 public:
  ReportJumpTile(const QString &label, const QString &value, const QString &caption, std::optional<ColorToken> tone,
                 std::function<void()> onTap, const QString &key, QWidget *parent = nullptr);

  QString value() const;
  QString caption() const;  // empty when none is shown
  std::optional<ColorToken> tone() const { return tone_; }
  bool isTappable() const { return bool(onTap_); }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  std::optional<ColorToken> tone_;
  std::function<void()> onTap_;
  QLabel *value_;
  QLabel *caption_ = nullptr;
};

// --- The frame of a tab ----------------------------------------------------------------------------------

// A tab of the report page: it reads its language as it is made and again when the language is switched,
// swaps one body as its state changes, and reloads on F5 or the page's refresh action.
class VehicleReportTab : public QWidget {
  Q_OBJECT

 public:
  // The page's day-count choices start their load with the window in seconds before now.
  static constexpr qint64 kDaySeconds = 86400;

  virtual void refresh() = 0;
  // Shows what the tab holds again in the language now in force, where its body was scrolled; nothing is
  // asked of the server.
  void retranslate();
  // How a row that names a vehicle opens its page (the page's router); rows open nothing without it.
  void setUnitOpener(std::function<void(const QString &unitId)> open) { openUnit_ = std::move(open); }

 protected:
  VehicleReportTab(ProviderContainer &container, const QString &name, QWidget *parent);

  void keyPressEvent(QKeyEvent *event) override;
  // Makes the body again from what the tab holds.
  virtual void redraw() = 0;
  // Replaces the body; the one before is deleted.
  void setBody(QWidget *body);
  QWidget *body() const { return body_; }
  // A scrolling list 16 in from every edge, its column handed back to fill.
  QWidget *scrollingList(QVBoxLayout *&column, QWidget *&inner);
  // Whole seconds since the epoch on the program's clock.
  qint64 nowSeconds() const;
  qint64 nowMillis() const;
  std::shared_ptr<VehicleReports> reportsClient() const;

  // What a tap on the row of the vehicle `unitId` runs: its page opened; none without an opener or an id.
  std::function<void()> unitOpener(const QString &unitId) const;

  ProviderContainer &container_;
  bool bn_ = false;
  std::function<void(const QString &unitId)> openUnit_;

 private:
  QVBoxLayout *outer_;
  QWidget *body_ = nullptr;
};

// A tab over the last few days (the page's day-count chips): each load asks for the window ending now, the
// answer of a load that a newer one overtook is dropped, and with no server to ask the tab forgets what it
// held and shows the failure.
class VehicleWindowedReportTab : public VehicleReportTab {
  Q_OBJECT

 public:
  int windowDays() const { return windowDays_; }
  bool isLoading() const { return loading_; }

  void selectWindow(int days);
  void refresh() override { load(); }

 protected:
  // `loadTag` names the load in the crash log.
  VehicleWindowedReportTab(ProviderContainer &container, const QString &name, QString loadTag, QWidget *parent);

  void load();
  // Asks the server for the window; on the answer of the latest load it sets loading_ false and redraws.
  virtual QCoro::Task<void> run(int generation, std::shared_ptr<VehicleReports> client, qint64 from, qint64 to) = 0;
  // Drops the report and the error held.
  virtual void forget() = 0;
  // The spinner while loading, else the error view with "Retry" when `failed`: true when either was shown.
  bool showLoadingOrFailure(bool failed);

  bool loading_ = true;
  int generation_ = 0;

 private:
  QString loadTag_;
  int windowDays_ = 30;
};

}  // namespace tavro
