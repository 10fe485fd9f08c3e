// The shop's past IMEI check orders ("/home/imei-checker/history") and the movements of its IMEI wallet
// ("/home/imei-checker/wallet-history"): thin views over the paged history controllers. The first page loads
// when the screen opens, the next one when the list is scrolled to within 400 pixels of its end; refresh
// (the refresh button and F5) loads the first page again. Rows already shown stay when a page is appended.
#pragma once

#include "tavrolinde_mobile/src/state/imei_histories.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace tavro {

class CardColumn;
class ProviderContainer;
class Router;

// What the two twins share: the app bar, the body's states and the paging by scroll.
class ImeiHistoryScreenBase : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kNearEnd = 400;
  QScrollArea *list() const { return scroll_; }
  // How many rows the list holds now.
  int rowCount() const { return rendered_; }

 protected:
  // `fallbackRoute`: where back leads when there is nothing to pop (empty: the landing route).
  ImeiHistoryScreenBase(ProviderContainer &container, Router *router, const QString &key, const QString &title,
                        QString fallbackRoute, QWidget *parent);
  void keyPressEvent(QKeyEvent *event) override;

  virtual void startRefresh() = 0;
  virtual void startLoadMore() = 0;
  // Builds one row of the item at `index`.
  virtual QWidget *rowAt(int index, QWidget *parent) = 0;
  virtual int itemCount() const = 0;

  // Shows the body for the controller's state: rows appended in place when only new items came.
  void show(bool loading, bool loadingMore, const std::optional<QString> &error, bool sameLeadingRows);
  void onScroll();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_;
  bool gadget_ = true;
  QString key_;
  QString emptyTitle_;
  QString emptyMessage_;

 private:
  void clearBody();

  QScrollArea *scroll_;
  QWidget *rows_;
  QVBoxLayout *rowsLayout_;
  QWidget *footer_ = nullptr;
  CardColumn *column_ = nullptr;  // the last column of rows, which a further page fills first
  int rendered_ = 0;
  bool listShown_ = false;
};

class ImeiCheckerHistoryScreen final : public ImeiHistoryScreenBase {
  Q_OBJECT

 public:
  ImeiCheckerHistoryScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  void startRefresh() override;
  void startLoadMore() override;
  QWidget *rowAt(int index, QWidget *parent) override;
  int itemCount() const override { return int(state_.items.size()); }

  ImeiCheckerHistoryState state_;
};

class ImeiWalletHistoryScreen final : public ImeiHistoryScreenBase {
  Q_OBJECT

 public:
  ImeiWalletHistoryScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  void startRefresh() override;
  void startLoadMore() override;
  QWidget *rowAt(int index, QWidget *parent) override;
  int itemCount() const override { return int(state_.items.size()); }

  ImeiWalletHistoryState state_;
};

}  // namespace tavro
