// The small views every compliance tab shares: the detail sheet of one dispense with its label and value
// rows, the toned pill, the error panel, the loading cards, and the dates of the registers (the device's
// own clock, in the language of the screen).
#pragma once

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

// The register's day of an instant (epoch ms) on the device's clock, "yMMMd"; "—" for 0 or less.
QString registerDay(qint64 epochMs, const QWidget *context);
// The same followed by the 24-hour "Hm".
QString registerDayTime(qint64 epochMs, const QWidget *context);
// "—" for an empty text.
QString orDash(const QString &text);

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

struct DetailRow {
  QString label;
  QString value;
  bool operator==(const DetailRow &) const = default;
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

// Opens a detail sheet: a dialog on a wide window, else a sheet at 0.55 of the height, between 0.35 and 0.8.
QCoro::Task<void> openDetailSheet(QWidget *context, QString title, QList<DetailRow> rows);

// "Couldn't load compliance" in the danger tone with "Retry", which starts `retry` without waiting.
QWidget *registerErrorState(std::function<void()> retry, QWidget *parent);
// Six still placeholder cards: two bars on the left, one `trailingWidth` wide on the right.
QWidget *registerListLoadingShimmer(QWidget *parent, int trailingWidth = 56);

struct RegisterRowSetup {
  QString key;
  QString drug;           // "—" when empty
  QWidget *pill = nullptr;  // beside the title, when given
  QString facts;          // the date and the quantity
  QString customer;       // the third line: the names that are not empty, joined with " • "
  QString prescriber;
  std::function<void()> onOpen;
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
QWidget *registerRowCard(const RegisterRowSetup &setup, QWidget *parent);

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
