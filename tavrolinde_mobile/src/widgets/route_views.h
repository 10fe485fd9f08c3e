// The views that stand in where no real page can be shown: the router's error page, the fallback that
// replaces a view whose construction failed, and the placeholder of a page not available in this version.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace tavro {

// A location that matches no route, or a navigation that needed too many redirects. Reports itself to
// the crash log once, as "router.error" with the failed path as the route; "Back to home" goes to the
// launcher, replacing the whole stack.
class RouteErrorScreen final : public QWidget {
 public:
  RouteErrorScreen(const RouterState &state, Router &router, QWidget *parent = nullptr);

 private:
  void retranslate();
  QLabel *title_;
  QLabel *body_;
  QPushButton *back_;
};

// Replaces a view whose construction threw. Uses no theme, no localised text and no provider, so that it
// cannot fail for the reason its view failed.
class ReleaseErrorFallback final : public QWidget {
 public:
  explicit ReleaseErrorFallback(QWidget *parent = nullptr);
  static QString text();

 protected:
  void paintEvent(QPaintEvent *event) override;
};

// A page that this version does not have yet: its title in the bar beside the back arrow and a short note, both
// in the user's language. The arrow (and Escape, Alt+Left) leaves for the page below, else for `fallback`.
class ParityStub final : public QWidget {
 public:
  // `title` in English and in Bengali.
  ParityStub(QString titleEn, QString titleBn, Router *router, QString fallback, QWidget *parent = nullptr);

 private:
  void retranslate();
  QString titleEn_;
  QString titleBn_;
  QLabel *title_;
  QLabel *note_;
};

// One section of a page: what `make` builds, or the fallback in its place when building it throws, so the
// rest of the page keeps working.
QWidget *buildSection(QWidget *parent, const std::function<QWidget *(QWidget *parent)> &make);

// Builds the page of a resolved location: the error page, the route's own page, the sale stub, or the
// placeholder titled with the page's own title for every page not available here yet. A construction that
// throws gives the fallback.
QWidget *buildRoutePage(const RouteMatch &match, ProviderContainer &container, Router &router, QWidget *parent);

}  // namespace tavro
