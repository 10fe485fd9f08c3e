// The widget classes of z_report_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/z_report_screen.h"
#include "tavrolinde_mobile/src/state/z_report.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class FilterChip;
class ProviderContainer;
class Router;

class ZReportScreen final : public QWidget {
  Q_OBJECT

 public:
  ZReportScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  // The page's parts in the page's language; what they show comes from render.
  void build();
  void render(const ZReportState &state);
  // Asks again when the report shown predates a shift closed here and the page shows.
  void refreshIfStale();
  // How many of the day's sales, refunds and voids wait on this device; once the last is sent, a report
  // shown is asked for again.
  void showUnsent(qint64 count);
  void setPeriod(ZReportPeriod period);
  QCoro::Task<void> pickDate();
  void generate();
  QCoro::Task<void> saveAdjustment();
  void copy();
  QCoro::Task<void> print();
  QCoro::Task<void> exportCsv();
  std::optional<QString> businessName() const;
  std::optional<QString> cashierName() const;
  // Whether the report's drawer was counted at the close of its shifts and no shift is open now: then the Z
  // only reads, and the count it shows is the close's.
  bool countedAtClose(const ZReportState &state) const;
  // The count the card, the copy and the export use: none for a day counted at close.
  std::optional<ZReportCashAdjustment> shownAdjustment(const ZReportState &state) const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  bool printing_ = false;
  bool firstGenerateTried_ = false;
  FilterChip *chips_[3] = {nullptr, nullptr, nullptr};
  QLabel *windowLine_ = nullptr;
  QLabel *unsent_ = nullptr;
  qint64 unsentCount_ = 0;
  QPushButton *generate_ = nullptr;
  QVBoxLayout *slot_ = nullptr;
  QWidget *view_ = nullptr;
  QWidget *readyParts_ = nullptr;
  QWidget *countParts_ = nullptr;
  QLabel *closedNote_ = nullptr;
  QLineEdit *counted_ = nullptr;
  QPlainTextEdit *notes_ = nullptr;
  QLabel *notesCounter_ = nullptr;
  QPushButton *print_ = nullptr;
};

}  // namespace tavro
