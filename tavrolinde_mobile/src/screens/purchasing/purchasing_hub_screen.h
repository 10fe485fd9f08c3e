// The start page of purchasing ("/home/purchasing"): three key figures (open purchase orders, stock waiting
// to be finalized, what is owed to suppliers), each opening its list in place of the page stack, and eight
// tiles leading to every purchasing page and its "new" form. F5 and the refresh button read the figures
// again. The pages are reached by their route names.
#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;
struct PurchasingKpis;

// The list page a key figure opens: the More list "slug" with its fixed query, in order.
struct PurchasingKpiLink {
  QString apiPath;
  QString slug;
  QList<QPair<QString, QString>> query;
  QString note;
};

// "openPos", "pendingGrns" and "payables".
const PurchasingKpiLink &purchasingKpiLink(const QString &key);
// "/home/more/" + slug, then "?" and the query-encoded pairs joined by "&" when there are any.
QString purchasingKpiLinkRoute(const PurchasingKpiLink &link);
// The count as shown: Bengali digits in Bengali, "+" when more rows exist; none stays none.
std::optional<QString> purchasingHubCount(const std::optional<qint64> &count, bool capped, bool bengali);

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
