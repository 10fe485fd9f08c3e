// The help panel's widgets: the panel itself, the overlay that holds it over the window and the app bar's
// help button. The sell screen's files and the tests reach them; other callers open the panel through
// showPosHelp.
#pragma once

#include "tavrolinde_mobile/src/pos/help/pos_help_registry.h"
#include "tavrolinde_mobile/src/screens/pos/pos_help_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/debouncer.h"

#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class PosHelpPanel final : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kSearchDelay{150};

  PosHelpPanel(PosHelpRegistry registry, BusinessVertical vertical, TimerFactory &timers, QWidget *parent = nullptr);
  ~PosHelpPanel() override;

  // What the panel shows; for tests and the gallery.
  const QString &query() const { return query_; }
  int selection() const { return selection_; }
  const std::optional<QString> &openGuideId() const { return openGuideId_; }
  const QString &contentLanguage() const { return contentLanguage_; }
  QList<PosHelpGuide> currentResults() const;
  std::optional<QString> selectedId() const;

  void openGuide(const QString &id);
  void setContentLanguage(const QString &language);

 signals:
  void closeRequested();

 protected:
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void onSearchChanged(const QString &text);
  void clearSearch();
  void back();
  void onEnter();
  void moveSelection(int delta);
  void onEscape();
  void rebuild();
  void buildHome(QVBoxLayout *layout);
  void buildArticle(QVBoxLayout *layout, const PosHelpGuide &guide);
  QWidget *guideTile(const PosHelpGuide &guide, bool highlighted);
  QString ui(const char *en, const char *bn) const;
  bool searching() const { return !query_.trimmed().isEmpty(); }

  PosHelpRegistry registry_;
  QList<PosHelpGuide> verticalGuides_;
  Debouncer debouncer_;
  QString query_;
  int selection_ = -1;
  std::optional<QString> openGuideId_;
  QString contentLanguage_;

  QLineEdit *search_ = nullptr;
  QWidget *searchRow_ = nullptr;
  QPushButton *clearButton_ = nullptr;
  QWidget *backRow_ = nullptr;
  QScrollArea *body_ = nullptr;
  QPushButton *langEn_ = nullptr;
  QPushButton *langBn_ = nullptr;
};

// Covers the window: the barrier, and the panel as a 560-pixel sheet at the right edge from 900 pixels of
// window width, over the whole window below that. A tap on the barrier closes it.
class PosHelpOverlay final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSheetBreakpoint = 900;
  PosHelpOverlay(QWidget *window, PosHelpRegistry registry, BusinessVertical vertical, TimerFactory &timers);
  PosHelpPanel *panel() const { return panel_; }
  QRect panelGeometry() const;
  void closePanel();

 signals:
  void closed();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

 private:
  void place();
  PosHelpPanel *panel_;
  bool closed_ = false;
};

// The help button of the terminal's app bar.
class PosHelpAction final : public QToolButton {
 public:
  PosHelpAction(ProviderContainer &container, QWidget *parent = nullptr);
};

}  // namespace tavro
