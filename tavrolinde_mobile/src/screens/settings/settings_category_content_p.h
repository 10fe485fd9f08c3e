// The page of one settings category: the cards that belong to it (the account, the manager PIN, the
// appearance controls, the switches, the legal links, the about card...) and one card of rows, one per
// entry of the category the signed-in user may open. Rebuilt when what it shows depends on changes: the
// entries the user sees and the workspace's vertical.
#pragma once

#include "tavrolinde_mobile/src/widgets/settings_registry.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

class SettingsCategoryContent final : public QWidget {
  Q_OBJECT

 public:
  SettingsCategoryContent(ProviderContainer &container, Router *router, SettingsCategoryId category,
                          QWidget *parent = nullptr);

  SettingsCategoryId category() const { return category_; }

 private:
  void rebuild();
  // The card of rows, or a zero-size box when the user may open none of the category's entries.
  QWidget *navRows(QWidget *parent);

  ProviderContainer &container_;
  QPointer<Router> router_;
  SettingsCategoryId category_;
  QVBoxLayout *column_;
};

}  // namespace tavro
