/*
 * Keeps a line edit and a floating suggestion list in step. Typing, new options and setText all go
 * through refill, which works out the offered options, resets the highlight and reloads the list
 * if there is one. The list is created on first opening as a child of the window, not of this
 * widget, so it is placed and deleted by hand. The field keeps the keyboard focus, and its event
 * filter opens and closes the list and handles the arrow, Enter and Escape keys.
 */
#include "tavrolinde_mobile/src/widgets/gadget_suggest_field.h"

#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace tavro {

namespace {

constexpr int kSuggestRowsShown = 6;

}  // namespace

QStringList gadgetSuggestions(const QStringList &options, const QString &text) {
  const QString query = trimText(text).toLower();
  if (query.isEmpty()) return options;
  // An exact match brings back the whole list, so a field that already holds a value can still be
  // switched to another. With Black, Blue and Light Blue, "blue" offers all three and "lu" the
  // last two.
  for (const QString &option : options) {
    if (option.toLower() == query) return options;
  }
  QStringList offered;
  for (const QString &option : options) {
    if (option.toLower().contains(query)) offered.append(option);
  }
  return offered;
}

GadgetSuggestField::GadgetSuggestField(Props props, QWidget *parent) : QWidget(parent), props_(std::move(props)) {
  setObjectName(props_.key + QStringLiteral("-box"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  field_ = new QLineEdit(this);
  field_->setObjectName(props_.key);
  field_->setPlaceholderText(props_.hint);
  field_->setMinimumHeight(36);
  field_->setEnabled(props_.enabled);
  field_->installEventFilter(this);
  column->addWidget(props_.label.isEmpty() ? static_cast<QWidget *>(field_) : entryCaptioned(props_.label, field_, this));
  // textEdited is emitted for the user's edits and not for QLineEdit::setText, so setText and
  // choose do not pass through here.
  connect(field_, &QLineEdit::textEdited, this, [this](const QString &text) {
    refill();
    if (field_->hasFocus()) openList();
    if (props_.onChanged) props_.onChanged(text);
  });
}

// The window owns the list, which would otherwise outlive this field. If the window deleted it
// first, the QPointer is null and the delete does nothing.
GadgetSuggestField::~GadgetSuggestField() { delete list_.data(); }

void GadgetSuggestField::setText(const QString &text) {
  // Skipping an equal text keeps the cursor in place when the owner hands back what was just
  // typed.
  if (field_->text() != text) field_->setText(text);
  refill();
}

void GadgetSuggestField::setOptions(const QStringList &options) {
  // A refill resets the highlight, so the same options given again would lose a row reached with
  // the arrow keys.
  if (props_.options == options) return;
  props_.options = options;
  refill();
}

void GadgetSuggestField::setFieldEnabled(bool enabled) {
  props_.enabled = enabled;
  field_->setEnabled(enabled);
  if (!enabled) closeList();
}

QStringList GadgetSuggestField::shownSuggestions() const { return gadgetSuggestions(props_.options, field_->text()); }

bool GadgetSuggestField::isListOpen() const { return list_ && list_->isVisible(); }

void GadgetSuggestField::refill() {
  const QStringList offered = shownSuggestions();
  // The option the text already names stays highlighted, so Enter on a typed "Blue" keeps "Blue".
  const QString query = trimText(field_->text()).toLower();
  // Row 0 is the fallback when the text names no option; -1 means there is nothing to choose.
  highlighted_ = offered.isEmpty() ? -1 : 0;
  for (int n = 0; n < offered.size(); ++n) {
    if (offered[n].toLower() == query) {
      highlighted_ = n;
      break;
    }
  }
  if (!list_) return;
  list_->clear();
  list_->addItems(offered);
  if (highlighted_ >= 0) list_->setCurrentRow(highlighted_);
  if (offered.isEmpty()) {
    list_->hide();
  } else if (list_->isVisible()) {
    placeList();
  }
}

void GadgetSuggestField::placeList() {
  QWidget *host = window();
  if (!list_ || !host) return;
  // Ten options with 20-pixel rows and a 1-pixel frame give 6 × 20 + 2 = 122 pixels, and the other
  // rows scroll.
  const int rows = std::min<int>(list_->count(), kSuggestRowsShown);
  const int rowHeight = list_->sizeHintForRow(0) > 0 ? list_->sizeHintForRow(0) : field_->fontMetrics().height() + 8;
  const int height = rows * rowHeight + 2 * list_->frameWidth();
  // In window coordinates, as the list is the window's child. With the field's bottom at 500, its
  // height 36, a list of 122 and a window of 560, the list would end at 622, so its top moves to
  // 500 - 36 - 122 = 342.
  QPoint below = field_->mapTo(host, QPoint(0, field_->height()));
  // Above the field when the window has no room below it.
  if (below.y() + height > host->height() && below.y() - field_->height() - height >= 0) {
    below.setY(below.y() - field_->height() - height);
  }
  list_->setGeometry(below.x(), below.y(), field_->width(), height);
  list_->raise();
}

void GadgetSuggestField::openList() {
  if (props_.options.isEmpty() || !props_.enabled) return;
  QWidget *host = window();
  // The field may have moved to another window since the last opening. Deleting clears the
  // QPointer, so the test below builds a new list there.
  if (list_ && list_->parentWidget() != host) delete list_.data();
  if (!list_) {
    list_ = new QListWidget(host);
    list_->setObjectName(props_.key + QStringLiteral("-suggestions"));
    // Drawn as the program's other pop-ups are (a drop-down's list): the raised surface in its frame.
    list_->setProperty("popup", true);
    list_->setFrameShape(QFrame::StyledPanel);
    // If the list took the focus, a click on it would send FocusOut to the field, which closes the
    // list.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // text() returns a string of its own, which matters because the refill inside choose clears
    // the list and deletes the item.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(item->text()); });
  }
  refill();
  if (list_->count() == 0) return;
  list_->show();
  placeList();
}

void GadgetSuggestField::closeList() {
  if (list_) list_->hide();
}

void GadgetSuggestField::choose(const QString &option) {
  // No textEdited follows from setText, so the callback below reports the choice once. The text
  // now names an option, so refill offers the full list with that option highlighted.
  field_->setText(option);
  closeList();
  refill();
  if (props_.onChanged) props_.onChanged(option);
}

bool GadgetSuggestField::eventFilter(QObject *watched, QEvent *event) {
  if (watched != field_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      openList();
      break;
    case QEvent::FocusOut:
    case QEvent::Hide:
      closeList();
      break;
    case QEvent::Resize:
    case QEvent::Move:
      if (isListOpen()) placeList();
      break;
    case QEvent::KeyPress: {
      const auto *key = static_cast<QKeyEvent *>(event);
      const QStringList offered = shownSuggestions();
      if (offered.isEmpty()) break;
      if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
        // Opening comes before the step because openList refills and would reset the moved
        // highlight.
        if (!isListOpen()) openList();
        const int step = key->key() == Qt::Key_Down ? 1 : -1;
        // Stops at the first and last row instead of wrapping round.
        highlighted_ = std::clamp(highlighted_ + step, 0, int(offered.size()) - 1);
        if (list_) list_->setCurrentRow(highlighted_);
        return true;
      }
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && highlighted_ >= 0 && highlighted_ < offered.size()) {
        choose(offered[highlighted_]);
        return true;
      }
      // With the list closed, Escape is not consumed here and goes on to the field.
      if (key->key() == Qt::Key_Escape && isListOpen()) {
        closeList();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tavro
