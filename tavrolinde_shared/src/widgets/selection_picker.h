// A searchable single-choice list that also takes a value of the user's own. It opens through the adaptive
// draggable sheet (a dialog on wide windows) and completes with the tapped option's value, the trimmed
// free text, or nothing when dismissed. Free text comes back as the value, so values are texts.
#pragma once

#include "tavrolinde_shared/src/widgets/adaptive_modal.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

struct SelectionOption {
  QString value;  // returned when chosen; compared with the current value
  QString label;  // shown and searched

  bool operator==(const SelectionOption &) const = default;
};

// The options whose lower-cased label contains the trimmed, lower-cased query, in their given order; all of
// them for a blank query.
QList<SelectionOption> filterSelectionOptions(const QList<SelectionOption> &options, const QString &query);

class SelectionPickerSheet final : public QWidget {
 public:
  struct Setup {
    QString title;
    QList<SelectionOption> options;
    std::optional<QString> currentValue;
    QString searchHint;
    QString customHint;
    bool autofocusSearch = false;
  };
  using OnChosen = std::function<void(const QString &value)>;

  // `scroll` is the draggable sheet's scroll link (none in the dialog form).
  SelectionPickerSheet(Setup setup, OnChosen onChosen, DraggableSheetController *scroll = nullptr,
                       QWidget *parent = nullptr);

  QLineEdit *searchField() const { return search_; }
  QLineEdit *customField() const { return custom_; }
  QToolButton *customSubmitButton() const { return submit_; }
  QScrollArea *optionList() const { return list_; }
  // The options shown now, in order.
  const QList<SelectionOption> &shownOptions() const { return shown_; }
  bool showsNoResults() const;

 private:
  void rebuildRows();
  void submitCustom();

  Setup setup_;
  OnChosen onChosen_;
  QLineEdit *search_ = nullptr;
  QLineEdit *custom_ = nullptr;
  QToolButton *submit_ = nullptr;
  QScrollArea *list_ = nullptr;
  QWidget *rows_ = nullptr;
  QVBoxLayout *rowsLayout_ = nullptr;
  QLabel *noResults_ = nullptr;
  QList<SelectionOption> shown_;
};

QCoro::Task<std::optional<QString>> showSelectionPicker(QWidget *context, SelectionPickerSheet::Setup setup);

}  // namespace tavro
