// The permission explanation's view, for this folder's files and the tests; the route gate and the pages of
// other folders place it through the plain header's maker.
#pragma once

#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace tavro {

class ProviderContainer;
class Router;

class PermissionDeniedView final : public QWidget {
 public:
  // `screenNameBn`: the screen's name in Bengali, for a view that follows a switch of the language itself (a
  // route's page, which is not made again); without it `screenName` is shown in either language.
  PermissionDeniedView(ProviderContainer &container, Router *router, QString permission, QString screenName,
                       QWidget *parent = nullptr, bool floorCoversPage = false, QString screenNameBn = {});

  const PermissionDeniedTexts &texts() const { return texts_; }

 private:
  void rebuild();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString permission_;
  QString screenName_;
  QString screenNameBn_;
  bool floorCoversPage_ = false;
  PermissionDeniedTexts texts_;
  QWidget *column_ = nullptr;
};

}  // namespace tavro
