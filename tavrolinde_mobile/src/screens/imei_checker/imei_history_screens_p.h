// The shop's past IMEI check orders ("/home/imei-checker/history") and the movements of its IMEI wallet
// ("/home/imei-checker/wallet-history"): thin views over the paged history controllers. The first page loads
// when the screen opens, the next one when the list is scrolled to within 400 pixels of its end; refresh
// (the refresh button and F5) loads the first page again. Rows already shown stay when a page is appended.
#pragma once

#include "tavrolinde_mobile/src/state/imei_histories.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QScrollArea;
class QVBoxLayout;

namespace tavro {

class CardColumn;
class ProviderContainer;
class Router;

// One row of either history, painted by itself: a long history holds thousands, and a row of a dozen
// nested, styled widgets made each appended page cost several frames. The round avatar with its icon, the
// title (one line, elided) over the subtitle, and at the end the price over the status badge or the wallet
// amount; a 1-pixel rule above every row but the first. A tap runs `onTap` when given.
class ImeiHistoryRow final : public QWidget {
  Q_OBJECT

 public:
  struct Content {
    QString icon;
    QString title;
    QString subtitle;  // none when empty
    QString endText;   // the price, or the wallet amount
    ColorToken endTone = ColorToken::fg;
    int endWeight = QFont::DemiBold;
    // The status badge under the price, when the row has one.
    std::optional<QString> badge;
    ColorToken badgeText = ColorToken::fg;
    ColorToken badgeFill = ColorToken::surfaceSunken;
  };

  ImeiHistoryRow(const QString &key, Content content, bool ruleAbove, std::function<void()> onTap, QWidget *parent);

  // What the row shows, as read by a screen reader and by tests.
  const QString &title() const { return content_.title; }
  const QString &subtitle() const { return content_.subtitle; }
  const QString &endText() const { return content_.endText; }
  QString badgeText() const { return content_.badge.value_or(QString()); }
  // The title as painted at the row's width (elided when it does not fit).
  QString shownTitle() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  struct Geometry;
  Geometry geometryAt(int width, int height) const;
  int endWidth() const;
  QString titleAt(int width) const;

  Content content_;
  bool ruleAbove_;
  std::function<void()> onTap_;
  QFont titleFont_;
  QFont subtitleFont_;
  QFont endFont_;
  QFont badgeFont_;
  int titleLine_ = 0;        // the title's line height (none when it is empty)
  int titleWidth_ = 0;       // its wanted width
  int subtitleHeight_ = 0;   // the subtitle's text height (none when it is empty)
  QSize endSize_;            // the price's or amount's text size
  QSize badgeSize_;          // the badge's text size (empty when none)
  mutable QPixmap glyph_;
  mutable QRgb glyphColor_ = 0;
  mutable std::pair<int, QString> elided_{-1, QString()};  // the title at the last width painted
};

// What the two twins share: the app bar, the body's states and the paging by scroll.
class ImeiHistoryScreenBase : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kNearEnd = 400;
  QScrollArea *list() const { return scroll_; }
  // How many rows the list holds now.
  int rowCount() const { return rendered_; }

 protected:
  // `title` in English and Bengali; `fallbackRoute`: where back leads when there is nothing to pop (empty: the
  // landing route).
  ImeiHistoryScreenBase(ProviderContainer &container, Router *router, const QString &key, std::pair<QString, QString> title,
                        QString fallbackRoute, QWidget *parent);
  void keyPressEvent(QKeyEvent *event) override;

  virtual void startRefresh() = 0;
  virtual void startLoadMore() = 0;
  // Builds one row of the item at `index`, with the rule above it when it is not the first.
  virtual QWidget *rowAt(int index, bool ruleAbove, QWidget *parent) = 0;
  virtual int itemCount() const = 0;
  // Shows the controller's state again from its first row (a language switched).
  virtual void redraw() = 0;

  // Shows the body for the controller's state: rows appended in place when only new items came.
  void show(bool loading, bool loadingMore, const std::optional<QString> &error, bool sameLeadingRows);
  void onScroll();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_;
  bool gadget_ = true;
  QString key_;
  std::pair<QString, QString> emptyTitle_;    // in English and Bengali
  std::pair<QString, QString> emptyMessage_;

 private:
  void clearBody();

  QScrollArea *scroll_;
  QWidget *rows_;
  QVBoxLayout *rowsLayout_;
  QWidget *footer_ = nullptr;
  CardColumn *list_ = nullptr;    // the columns of rows and the footer, one under the other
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
  QWidget *rowAt(int index, bool ruleAbove, QWidget *parent) override;
  int itemCount() const override { return int(state_.items.size()); }
  void redraw() override { show(state_.isLoading, state_.isLoadingMore, state_.error, false); }

  ImeiCheckerHistoryState state_;
};

class ImeiWalletHistoryScreen final : public ImeiHistoryScreenBase {
  Q_OBJECT

 public:
  ImeiWalletHistoryScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  void startRefresh() override;
  void startLoadMore() override;
  QWidget *rowAt(int index, bool ruleAbove, QWidget *parent) override;
  int itemCount() const override { return int(state_.items.size()); }
  void redraw() override { show(state_.isLoading, state_.isLoadingMore, state_.error, false); }

  ImeiWalletHistoryState state_;
};

}  // namespace tavro
