// The widgets behind register_sheet_widgets.h (Pill, DetailSheet, RegisterRowCard, RegisterBody), for this
// folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/compliance/register_sheet_widgets.h"
#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace tavro {

class DraggableSheetController;

// A toned label: the tone's colour on its subtle colour (any tone without one on surface-sunken).
class Pill final : public TokenPill {
  Q_OBJECT

 public:
  Pill(const QString &text, ColorToken tone, QWidget *parent = nullptr);
  ColorToken tone() const { return tone_; }
  static ColorToken subtleOf(ColorToken tone);

 private:
  ColorToken tone_;
};

// Title with its close button, a divider, and the rows in a list that scrolls with the sheet.
class DetailSheet final : public QWidget {
  Q_OBJECT

 public:
  DetailSheet(const QString &title, const QList<DetailRow> &rows, DraggableSheetController *scroll,
              std::function<void()> onClose, QWidget *parent = nullptr);
  const QList<DetailRow> &rows() const { return rows_; }

 private:
  QList<DetailRow> rows_;
};

// One dispense as a card that opens its sheet on a click. Its texts are painted, not laid out in labels: a
// quarter's register is 200 cards.
class RegisterRowCard final : public QWidget {
  Q_OBJECT

 public:
  RegisterRowCard(const RegisterRowSetup &setup, QWidget *parent = nullptr);
  QString title() const { return title_; }
  QString facts() const { return facts_; }
  // The third line; empty when it is not shown.
  QString people() const { return people_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  QString title_;
  QString facts_;
  QString people_;
  QWidget *pill_;
  std::function<void()> onOpen_;
};

// The body of a register tab: a scrolling column that is replaced whole for each state, and F5 (the
// desktop's pull-to-refresh) runs the refresh.
class RegisterBody final : public QScrollArea {
  Q_OBJECT

 public:
  RegisterBody(const QString &key, std::function<void()> refresh, QWidget *parent = nullptr);
  // Puts `content` in place of what shows (null: the loading cards).
  void showContent(QWidget *content);

  // An empty register: a gap of 12 % of the window's height and the panel (neutral unless told).
  QWidget *emptyPanel(const QString &icon, const QString &title, const QString &message,
                      EmptyTone tone = EmptyTone::neutral);
  // A list of rows 8 apart inside 16-point margins, with `bottomRoom` below the last.
  QWidget *rowList(const QList<QWidget *> &rows, int bottomRoom = 16);
  void refresh() { if (refresh_) refresh_(); }

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  std::function<void()> refresh_;
};

}  // namespace tavro
