// The widget classes of purchasing_hub_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/purchasing_hub_screen.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QGridLayout;
class QStackedWidget;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;
class PurchasingHubKpiCard;

// The tiles flow two to a row at 640 points and more (each half the width less 4), else one to a row.
class PurchasingHubTileGrid final : public QWidget {
  Q_OBJECT

 public:
  explicit PurchasingHubTileGrid(QWidget *parent = nullptr);
  void addTile(QWidget *tile);
  int columns() const { return columns_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void arrange(int width);

  QGridLayout *grid_;
  QList<QWidget *> tiles_;
  int columns_ = 0;
};

class PurchasingHubScreen final : public QWidget {
  Q_OBJECT

 public:
  PurchasingHubScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Reads the figures again (what F5 and the refresh button do).
  void refresh();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  // The hub's widgets in that language, from nothing.
  void build(bool bengali);
  void showKpis();
  QWidget *tile(const QString &key, const QString &icon, const QString &title, const QString &subtitle, std::function<void()> tap,
                std::function<void()> add, QWidget *parent);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_ = false;
  QStackedWidget *strip_ = nullptr;
  QWidget *cardsBox_ = nullptr;
  QWidget *failedBox_ = nullptr;
  QVBoxLayout *failedColumn_ = nullptr;
  QList<PurchasingHubKpiCard *> cards_;
};

}  // namespace tavro
