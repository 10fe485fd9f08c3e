// The Settings area ("/home/settings"): the categories the signed-in user may see, a search over every
// settings entry, and the page of the selected category. A window at least 900 wide shows the list and the
// page side by side; a narrower one shows one at a time. It stores nothing and calls no server: settings
// change on the pages its entries open and on the cards of the category pages.
#pragma once

#include "tavrolinde_mobile/src/widgets/settings_registry.h"

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QVariantAnimation;

namespace tavro {

class ProviderContainer;
class Router;

// One category of the list: its icon, title and a chevron, tinted when selected.
class SettingsCategoryTile final : public QAbstractButton {
  Q_OBJECT

 public:
  SettingsCategoryTile(const SettingsCategoryMeta &meta, bool selected, QWidget *parent = nullptr);

  bool isSelectedTile() const { return selected_; }
  bool hovered() const { return hovered_; }
  QSize sizeHint() const override;

 protected:
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  SettingsCategoryMeta meta_;
  bool selected_;
  bool hovered_ = false;
  qreal hoverLevel_ = 0;
  QVariantAnimation *fade_;
};

class SettingsWorkspace final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kNavWidth = 250;
  static constexpr int kContentMaxWidth = 820;

  SettingsWorkspace(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  const QString &query() const { return query_; }
  std::optional<SettingsCategoryId> selected() const { return selected_; }
  bool isDesktop() const { return desktop_; }
  // The entries matching the query for the signed-in user, in registry order.
  QList<const SettingsEntry *> results() const;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void changeEvent(QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void buildNavPane();
  void retranslate();
  void refresh();
  void buildListBody();
  void rebuildList();
  void rebuildContent();
  void onQuery(const QString &text);
  void select(std::optional<SettingsCategoryId> category);
  void openEntry(const SettingsEntry &entry);
  void takeFocusRequest();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString query_;
  std::optional<SettingsCategoryId> selected_;
  bool desktop_ = true;
  QPointer<QWidget> watchedWindow_;

  QWidget *navPane_ = nullptr;
  QToolButton *back_ = nullptr;
  QLabel *heading_ = nullptr;
  QLineEdit *search_ = nullptr;
  QToolButton *clear_ = nullptr;
  QScrollArea *listArea_ = nullptr;
  QWidget *tilesBox_ = nullptr;
  QVBoxLayout *tilesLayout_ = nullptr;
  QWidget *resultsBox_ = nullptr;
  QWidget *noResults_ = nullptr;
  QHash<QString, QWidget *> resultCards_;  // by entry id
  QString builtTilesKey_;
  QWidget *contentHost_ = nullptr;
  QVBoxLayout *contentLayout_ = nullptr;
  QString builtContentKey_;  // what the content pane shows now, so a refresh rebuilds it only on a change
  bool refreshing_ = false;
};

}  // namespace tavro
