// A text field for a free-text device attribute (colour, storage, RAM, a variant axis) with suggestions
// from a list the embedding screen supplies. The field only filters them: while the trimmed text is empty
// or equals an option (letter case aside) every option is offered, otherwise the options containing the
// typed text. The list opens under the field while it has the focus; a click or Enter takes a suggestion.
// The value lives with the embedding screen: changes are only reported, through the callback.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;

namespace tavro {

// The options offered for `text`, in their given order.
QStringList gadgetSuggestions(const QStringList &options, const QString &text);

class GadgetSuggestField final : public QWidget {
  Q_OBJECT

 public:
  struct Props {
    QString label{};  // empty: no caption
    QString hint{};
    QStringList options;  // empty: a plain text field
    QString key;          // the inner text field's object name; the list is key + "-suggestions"
    bool enabled = true;
    // Every edit, and a chosen suggestion.
    std::function<void(const QString &)> onChanged{};
  };

  GadgetSuggestField(Props props, QWidget *parent = nullptr);
  ~GadgetSuggestField() override;

  QLineEdit *lineEdit() const { return field_; }
  // Sets the text without reporting it.
  void setText(const QString &text);
  // Offers these suggestions from now on (a linked catalogue model's values, say).
  void setOptions(const QStringList &options);
  void setFieldEnabled(bool enabled);
  // The suggestions on offer now and the highlighted one (-1 when none), as the list shows them.
  QStringList shownSuggestions() const;
  int highlighted() const { return highlighted_; }
  bool isListOpen() const;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void refill();
  void placeList();
  void openList();
  void closeList();
  void choose(const QString &option);

  Props props_;
  QLineEdit *field_ = nullptr;
  // Shown over the window, under the field, so it neither moves the form nor is cut by a card.
  QPointer<QListWidget> list_;
  int highlighted_ = -1;
};

}  // namespace tavro
