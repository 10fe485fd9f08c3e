// The widget classes of workspace_panel.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/launcher/workspace_panel.h"
#include "tavrolinde_mobile/src/state/workspace.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tavro {

class SavedWorkspaceCard final : public QAbstractButton {
 public:
  SavedWorkspaceCard(Workspace workspace, bool mostRecent, bool opening, bool enabled, const QDateTime &now,
                     QWidget *parent = nullptr);

  bool isMostRecent() const { return mostRecent_; }
  bool isOpening() const { return opening_; }
  // What assistive technology reads: name, slug, "most recent", age, joined by ", ".
  QString accessibleLabel() const { return accessibleName(); }
  QString secondLine() const { return secondLine_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;

 private:
  Workspace workspace_;
  bool mostRecent_;
  bool opening_;
  bool hovered_ = false;
  QString secondLine_;
  QWidget *spinner_ = nullptr;
};

class WorkspacePanel final : public QWidget {
 public:
  explicit WorkspacePanel(WorkspacePanelSetup setup, QWidget *parent = nullptr);
  const QList<SavedWorkspaceCard *> &cards() const { return cards_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QList<SavedWorkspaceCard *> cards_;
};

}  // namespace tavro
