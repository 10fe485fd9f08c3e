// The widgets behind due_book_screen.h (DueBucketGrid, DueBookAutoReminderCard, DueBookScreen), for this
// folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/customers/due_book_screen.h"
#include "tavrolinde_mobile/src/state/customer_dues.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QGridLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class KpiCard;
class ProviderContainer;
class Router;
class StatusPill;

// The four bucket cards, 4 or 2 to a row by the width they have, each 1.05 times as wide as high.
class DueBucketGrid final : public QWidget {
  Q_OBJECT

 public:
  DueBucketGrid(const DueAgingReport &report, bool bn, QWidget *parent = nullptr);
  int columns() const { return columns_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void place(int width);
  QMargins shadowRoom() const;
  QSize cardBox(int width) const;

  QList<KpiCard *> cards_;
  int columns_ = 4;
};

// The nightly reminders switch: the server's value, changeable by an owner or admin only.
class DueBookAutoReminderCard final : public QWidget {
  Q_OBJECT

 public:
  DueBookAutoReminderCard(ProviderContainer &container, QWidget *parent = nullptr);
  bool canManage() const { return canManage_; }
  QCoro::Task<void> toggle(bool on);

 private:
  void refresh();

  ProviderContainer &container_;
  bool bn_ = false;
  bool canManage_ = false;
  bool saving_ = false;
  AsyncValue<bool> value_ = AsyncValue<bool>::loading();
  QCheckBox *switch_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

class DueBookScreen final : public QWidget {
  Q_OBJECT

 public:
  DueBookScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  QCoro::Task<void> refresh();
  QCoro::Task<void> collect(DueAgingRow row);
  // How many due rows are built so far (rows are built as they scroll into view).
  int builtRows() const { return built_; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void follow(const AsyncValue<DueAgingReport> &value);
  void showReport(const DueAgingReport &report);
  void buildMoreRows();
  QWidget *dueRow(const DueAgingRow &row, QWidget *parent);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  StatusPill *mockPill_ = nullptr;
  QVBoxLayout *outer_ = nullptr;
  QWidget *body_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QVBoxLayout *rowsColumn_ = nullptr;
  QList<DueAgingRow> rows_;
  int built_ = 0;
};

}  // namespace tavro
