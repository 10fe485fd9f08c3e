// The widgets behind network_stock_view.h (NetworkStockView), for this folder's files and the tests; other callers
// use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/network_stock_view.h"
#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_tone.h"
#include "tavrolinde_mobile/src/state/stock_alert_lists.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class ProviderWatch;
class Router;

class NetworkStockView final : public QWidget {
 public:
  NetworkStockView(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~NetworkStockView() override;

  // The committed search text; a change asks the server (while active) for that text.
  void setSearchText(const QString &text);
  const QString &searchText() const { return text_; }
  // Follows the stock list (and asks for it) only while active.
  void setActive(bool active);
  bool isActive() const { return active_; }
  // Drops the list of the current text so it is asked for again.
  void reload();

 protected:
  void changeEvent(QEvent *event) override;

 private:
  void follow();
  void rebuild();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString text_;
  bool active_ = false;
  QPointer<ProviderWatch> stockWatch_;
  QPointer<ProviderWatch> branchesWatch_;
  QVBoxLayout *outer_ = nullptr;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
