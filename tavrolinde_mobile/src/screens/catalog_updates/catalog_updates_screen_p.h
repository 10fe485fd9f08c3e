// The catalogue updates page, for this folder's files and the tests.
#pragma once

#include "tavrolinde_mobile/src/screens/catalog_updates/catalog_updates_screen.h"

#include "tavrolinde_shared/src/widgets/page_words.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;
class CatalogAlertsState;

class CatalogUpdatesScreen final : public QWidget {
 public:
  CatalogUpdatesScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~CatalogUpdatesScreen() override;

  void refresh();

 private:
  void render(const CatalogAlertsState &state);
  void renderChips();
  void onScroll();
  void retranslate();
  QWidget *pharmacyOnlyNotice();
  QWidget *buildCard(const CatalogAlert &alert, QWidget *parent) const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  bool firstLoadStarted_ = false;
  PageWords words_;  // the page's fixed words, set again on a language switch
  QWidget *notice_ = nullptr;  // outside pharmacies, in place of the list
  QWidget *chips_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QWidget *listWidget_ = nullptr;
  QVBoxLayout *list_ = nullptr;
  QWidget *footer_ = nullptr;
  // The ids of the cards shown, in order, while the list shows alerts: a page that extends them is appended
  // without rebuilding (and so without losing the scroll position).
  QStringList shownIds_;
};

}  // namespace tavro
