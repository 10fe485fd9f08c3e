// The search of a list page: the header's toggle (a magnifier, an "x" while the search is open) and the row
// under the header it opens, with the field and its clear button. The row keeps the trimmed text and says when
// it changes, so the list asks again only for a search it has not asked: a trailing blank is no new search and
// a field of blanks is no search at all (its clear button stays hidden). Closing the row empties the field,
// so the list shows everything again; the text typed stays through a language switch, which turns only the
// tips and the placeholder.
//
// `TabbedListPage` makes it from its `Frame`; a page elsewhere may make one of its own.
#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tavro {

struct ListSearchSetup {
  // The field's key; its clear button is keyed `key` + "-clear", the header's toggle `key` + "-toggle".
  QString key;
  // Around the field in its row.
  QMargins margins;
  // The row's fixed height; none when 0.
  int fixedHeight = 0;
};

// The header's toggle of the search keyed `key`, made into `page` before the header that shows it (so it takes
// its place in the keyboard's order among the header's keys); its icons take their colours at `page`.
QToolButton *listSearchToggle(const QString &key, QWidget *page);

class ListSearchRow final : public QWidget {
  Q_OBJECT

 public:
  // The row, made into `parent`, opened and closed by `toggle` (from listSearchToggle); the field's icons take
  // their colours at `page`.
  ListSearchRow(const ListSearchSetup &setup, QToolButton *toggle, QWidget *page, QWidget *parent);

  QToolButton *toggle() const { return toggle_; }
  QLineEdit *field() const { return field_; }
  QToolButton *clearButton() const { return clear_; }
  // What the list searches for: the text as typed, trimmed; empty while the row is closed.
  const QString &query() const { return query_; }
  bool isOpen() const { return !isHidden(); }

  // The toggle's tip, which is also its accessible name.
  void setToggleTip(const QString &tip);
  // The field's placeholder and the clear button's tip.
  void setTexts(const QString &placeholder, const QString &clearTip);
  // Opens the row (the field takes the focus) or closes it (the field is emptied), as the toggle does.
  void toggleOpen();

 signals:
  void queryChanged(const QString &query);
  // After the row opened or closed, and after a closing emptied the search.
  void openChanged(bool open);

 private:
  void edited(const QString &text);

  QWidget *page_ = nullptr;
  QToolButton *toggle_ = nullptr;
  QLineEdit *field_ = nullptr;
  QToolButton *clear_ = nullptr;
  QString query_;
};

}  // namespace tavro
