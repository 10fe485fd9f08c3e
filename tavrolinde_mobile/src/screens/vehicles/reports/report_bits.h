// What the five tabs of the dealer's report page share: the Dhaka day count and its phrases, the labels of
// document bands and of people, whole-number rounding, the share button and the way a tab hands its CSV to
// the share bridge, the bucket bar, the tappable figure tile, and the frame every tab is built in.
#pragma once

#include "tavrolinde_mobile/src/state/vehicle_reports.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace tavro {

// --- Days, phrases and labels ----------------------------------------------------------------------------

// Whole Dhaka calendar days from the day of `nowMillis` to the day of `instant`, both read at the fixed
// UTC+6 offset: 0 on the same Dhaka day, negative when the instant's day is earlier.
qint64 daysUntilDhaka(const QDateTime &instant, qint64 nowMillis);

// "2 days overdue" / "expires today" / "expires in 1 day" (Bengali "2 দিন পার", "আজ শেষ", "1 দিনে শেষ").
QString holdPhrase(qint64 days, bool bn);
// "2d overdue" / "today" / "in 1d".
QString expiryPhrase(qint64 days, bool bn);
// "Expired", "Within 30 days", "Within 60 days"; empty for any other band or none.
QString docBandLabel(const std::optional<QString> &band, bool bn);
// No assignee id: "Unassigned" (whatever the name); then the name; then "Deleted user (<id>)".
QString assigneeLabel(const VehicleLeadConversionAssigneeDto &row, bool bn);
// The name; then with no id "No salesman recorded"; then "Deleted user (<id>)".
QString salesmanLabel(const VehicleSalesmanRollupDto &row, bool bn);

// `numerator` ÷ `denominator` rounded to a whole number, halves away from zero (−5 / 2 → −3); 0 when the
// denominator is 0. Computed in 128 bits, so no product overflows.
qint64 roundedQuotient(qint64 numerator, qint64 denominator);
// count ÷ total × 100 rounded that way; 0 when the total is below 1.
qint64 bucketPercent(qint64 count, qint64 total);
// The filled share of a bucket bar: 0 without a count, else the percent, but never below 2 %.
double bucketFill(qint64 count, qint64 total);

// The Dhaka calendar date in the English "yMMMd" form ("Mar 5, 2025"), as the shared files write dates.
QString vehicleReportCsvDate(const QDateTime &instant);
// The Dhaka date in the screen's language, for subtitles.
QString vehicleReportShownDate(const QDateTime &instant, bool bn);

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

// --- Sharing ---------------------------------------------------------------------------------------------

// Hands the CSV's UTF-8 bytes (a byte-order mark first) to the share bridge under the file name and the
// subject. When the bridge answers that nothing was shared and the tab is still on screen: "Sharing
// cancelled" and nothing else.
QCoro::Task<void> shareVehicleReportCsv(QPointer<QWidget> tab, ProviderContainer &container, QString csv, QString fileName,
                                        QString subject);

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

  ProviderContainer &container_;
  bool bn_ = false;

 private:
  QVBoxLayout *outer_;
  QWidget *body_ = nullptr;
};

// A text label shown as typed, one line or wrapping.
QLabel *vehicleReportText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                          std::optional<int> weight = std::nullopt, bool wrap = false);

}  // namespace tavro
