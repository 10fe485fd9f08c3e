// Small building blocks of the receiving entry views (the pack and bill-charge field groups and the
// supplier, purchase-order and product pickers): themed plain-text labels, a captioned field, a currency
// prefix inside a field, and the pickers' body, rows and failure notice.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QAbstractButton>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class DraggableSheetController;
class LineCappedLabel;
struct TextStyle;

// A word-wrapped plain-text label in a token colour (re-applied with the theme).
QLabel *entryText(const QString &text, const TextStyle &style, ColorToken tone, const QString &key = {},
                  QWidget *parent = nullptr);
// Gives an existing label the token colour; a second call replaces the first.
void setEntryTone(QLabel *label, ColorToken tone);
// As entryText, in the font's `weight` when given, its colour from the palette rather than a style sheet of
// its own: for the many rows of a long list, where parsing a style sheet per label was most of their cost.
QLabel *listRowText(const QString &text, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent,
                    std::optional<int> weight = std::nullopt);
// The field with its caption above it (the caption is also the field's accessible name).
QWidget *entryCaptioned(const QString &caption, QWidget *field, QWidget *parent = nullptr);
// Shows `prefix` (a currency symbol and a blank) inside the field before its text.
void setEntryPrefix(QLineEdit *field, const QString &prefix);
// Holds an outlined button at exactly `height` pixels, whatever the theme's minimum and its outline add.
void setEntryButtonHeight(QPushButton *button, int height);
// A one-line field with the leading search icon and a hint.
QLineEdit *entrySearchField(const QString &key, const QString &hint, QWidget *parent = nullptr);

// The body of a picker sheet: the sheet's own surface colour, a grab bar when shown as a dialog (the
// sheet form has the kit's own handle).
class PickSheetBody : public QWidget {
 public:
  PickSheetBody(const QString &key, bool asDialog, QWidget *parent = nullptr);

 protected:
  // The sheet's one scrolling column, whose scrolling drives the draggable sheet (`scroll`, none in the
  // dialog form), with `spacing` between its items.
  QVBoxLayout *makeColumn(DraggableSheetController *scroll, int spacing);
  void paintEvent(QPaintEvent *event) override;

 private:
  bool asDialog_;
};

// One tappable row of a picker: a leading icon, a title, an optional second line and an optional text at
// its end, each on one line cut with an ellipsis. It paints itself (no child widgets), so a list of many
// rows is made and laid out within a frame.
class PickSheetRow final : public QAbstractButton {
  Q_OBJECT

 public:
  struct Content {
    QString icon;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> trailing;
  };
  PickSheetRow(const QString &key, Content content, QWidget *parent = nullptr);

  const QString &title() const { return content_.title; }
  const std::optional<QString> &subtitle() const { return content_.subtitle; }
  const std::optional<QString> &trailing() const { return content_.trailing; }
  const QFont &titleFont() const { return titleFont_; }
  const QFont &subtitleFont() const { return subtitleFont_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;

 private:
  Content content_;
  QIcon icon_;
  QFont titleFont_;
  QFont subtitleFont_;
  QFont trailingFont_;
};

// The part of a picker that shows one of its states (a spinner, a message or the rows) at a time.
class PickSheetSlot {
 public:
  explicit PickSheetSlot(QVBoxLayout *layout) : layout_(layout) {}
  // Shows `body` in place of the one shown before. That one leaves the layout and the screen at once and is
  // deleted later, since its own button may be the one whose click got here.
  void replace(QWidget *body);

 private:
  QVBoxLayout *layout_;
  QPointer<QWidget> body_;
};

// A centred muted message keyed `key`; with `onRetry` a "Retry" button keyed `retryKey` under it.
QWidget *pickSheetMessage(const QString &text, const QString &key, bool bengali, const QString &retryKey = {},
                          std::function<void()> onRetry = {}, QWidget *parent = nullptr);
// A centred spinner keyed `key`.
QWidget *pickSheetSpinner(const QString &key, QWidget *parent = nullptr);

}  // namespace tavro
