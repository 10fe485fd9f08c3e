// The widget class of sidebar_workspace_header.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/widgets/sidebar_workspace_header.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QFrame;
class QPushButton;

namespace tavro {

class ProviderContainer;
class Router;

class SidebarWorkspaceHeader final : public QWidget {
  Q_OBJECT

 public:
  SidebarWorkspaceHeader(ProviderContainer &container, Router &router, bool collapsed, QWidget *parent = nullptr);
  ~SidebarWorkspaceHeader() override;

  // The workspace menu, while it is open.
  QFrame *menu() const { return menu_; }
  void openMenu();
  void handle(WorkspaceMenuAction action);

 protected:
  // The wide form lays its words out for its width: it is built again once that width is known.
  void resizeEvent(QResizeEvent *event) override;

 private:
  void rebuild();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool collapsed_;
  QPushButton *anchor_ = nullptr;
  int builtForWidth_ = -1;
  QPointer<QFrame> menu_;
};

}  // namespace tavro
