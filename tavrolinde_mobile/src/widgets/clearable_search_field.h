// A list's search: a field with the magnifier inside its start and a clear button (an "x") inside its end,
// in a row the header's search toggle opens and closes. The clear button starts hidden; the screen shows it
// while there is text and decides what a press does.
#pragma once

#include <QString>

class QLineEdit;
class QToolButton;
class QWidget;

namespace tavro {

struct ClearableSearchField {
  QLineEdit *field = nullptr;
  QToolButton *clear = nullptr;
};

// The field is keyed `key`, its clear button `key` + "-clear". The icons take their colours at `iconContext`.
ClearableSearchField makeClearableSearchField(const QString &key, int minimumHeight, QWidget *parent,
                                              const QWidget *iconContext);

// The search toggle pressed: the row opens (the field takes the focus, the toggle shows an "x") or closes
// (the field is emptied, so the list shows everything again). True when the row is now open.
bool toggleSearchRow(QWidget *row, QLineEdit *field, QToolButton *toggle, const QWidget *iconContext);

}  // namespace tavro
