#include "tavrolinde_mobile/src/app/screen_dump.h"

#include "platform/secret_clipboard.h"
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/router/router.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <nlohmann/json.hpp>

namespace tavro {

namespace screen_dump_detail {

using Json = nlohmann::ordered_json;

std::string utf8(const QString &text) { return text.toStdString(); }

QString labelText(const QLabel &label) {
  const QString text = label.text();
  const bool rich = label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// What the widget itself shows as text, and a field's placeholder.
std::pair<QString, QString> shownText(const QWidget &widget) {
  if (const auto *label = qobject_cast<const QLabel *>(&widget)) return {labelText(*label), {}};
  if (const auto *button = qobject_cast<const QAbstractButton *>(&widget)) return {button->text(), {}};
  // As shown: a password field gives its dots, never what was typed.
  if (const auto *field = qobject_cast<const QLineEdit *>(&widget)) return {field->displayText(), field->placeholderText()};
  if (const auto *box = qobject_cast<const QComboBox *>(&widget)) return {box->currentText(), {}};
  if (const auto *edit = qobject_cast<const QPlainTextEdit *>(&widget)) return {edit->toPlainText(), edit->placeholderText()};
  if (const auto *edit = qobject_cast<const QTextEdit *>(&widget)) return {edit->toPlainText(), edit->placeholderText()};
  return {};
}

// The part of the widget inside its own and every parent's bounds, in its window's coordinates.
QRect shownPart(const QWidget &widget) {
  const QWidget *window = widget.window();
  QRect part(widget.mapTo(window, QPoint(0, 0)), widget.size());
  for (const QWidget *parent = widget.parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
    part &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
  }
  return part & window->rect();
}

// A tab bar paints its tabs: each one that shows is listed as a "tab" of the bar.
void describeTabs(const QTabBar &bar, int windowIndex, Json &out) {
  const QRect shown = shownPart(bar);
  for (int i = 0; i < bar.count(); ++i) {
    const QRect tab = QRect(bar.mapTo(bar.window(), bar.tabRect(i).topLeft()), bar.tabRect(i).size()) & shown;
    if (tab.isEmpty() || !bar.isTabVisible(i)) continue;
    const QPoint at = bar.window()->mapToGlobal(tab.topLeft());
    Json entry{{"window", windowIndex}, {"class", "tab"}, {"name", utf8(bar.objectName())}, {"text", utf8(bar.tabText(i))},
               {"x", at.x()}, {"y", at.y()}, {"w", tab.width()}, {"h", tab.height()}};
    if (i == bar.currentIndex()) entry["selected"] = true;
    if (!bar.isTabEnabled(i)) entry["disabled"] = true;
    out.push_back(std::move(entry));
  }
}

// A list paints its rows: each row of the first column that shows is listed as an "item" of the list, named
// after the drop-down it belongs to (an open drop-down's list is a window of its own).
void describeItems(const QAbstractItemView &view, int windowIndex, Json &out) {
  const QAbstractItemModel *model = view.model();
  if (!model) return;
  // A drop-down's list lies in a popup window whose parent is the drop-down itself.
  const QWidget *owner = &view;
  for (const QObject *up = view.parent(); up; up = up->parent()) {
    if (const auto *box = qobject_cast<const QComboBox *>(up)) {
      owner = box;
      break;
    }
  }
  const QRect shown = shownPart(*view.viewport());
  // Only the rows in view are measured: a long list is walked from its first shown row to its last.
  const QModelIndex first = view.indexAt(QPoint(0, 0));
  for (int row = first.isValid() ? first.row() : 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, 0);
    const QRect rect = view.visualRect(index);
    if (rect.top() >= view.viewport()->height()) break;
    const QRect cell = QRect(view.viewport()->mapTo(view.window(), rect.topLeft()), rect.size()) & shown;
    if (cell.isEmpty()) continue;
    const QPoint at = view.window()->mapToGlobal(cell.topLeft());
    Json entry{{"window", windowIndex}, {"class", "item"}, {"name", utf8(owner->objectName())},
               {"text", utf8(index.data(Qt::DisplayRole).toString())}, {"x", at.x()}, {"y", at.y()}, {"w", cell.width()},
               {"h", cell.height()}};
    if (view.currentIndex() == index) entry["selected"] = true;
    if (!(model->flags(index) & Qt::ItemIsEnabled)) entry["disabled"] = true;
    out.push_back(std::move(entry));
  }
}

void describeWidget(const QWidget &widget, int windowIndex, Json &out) {
  for (const QObject *child : widget.children()) {
    const auto *w = qobject_cast<const QWidget *>(child);
    if (!w || w->isWindow() || !w->isVisible()) continue;
    const QRect part = shownPart(*w);
    if (part.isEmpty()) continue;
    // A secret shown once is listed by its name alone, never its text.
    const bool secret = w->property(kSecretTextProperty).toBool();
    const auto [shown, placeholder] = shownText(*w);
    const QString text = secret ? QString() : shown;
    const QString accessible = secret ? QString() : w->accessibleName();
    const QString description = secret ? QString() : w->accessibleDescription();
    if (!w->objectName().isEmpty() || !text.isEmpty() || !accessible.isEmpty() || !description.isEmpty()) {
      const QPoint at = w->window()->mapToGlobal(part.topLeft());
      Json entry{{"window", windowIndex}, {"class", w->metaObject()->className()}};
      if (!w->objectName().isEmpty()) entry["name"] = utf8(w->objectName());
      if (secret) entry["secret"] = true;
      if (!text.isEmpty()) entry["text"] = utf8(text);
      if (!placeholder.isEmpty()) entry["placeholder"] = utf8(placeholder);
      if (!accessible.isEmpty()) entry["accessible"] = utf8(accessible);
      if (!description.isEmpty()) entry["description"] = utf8(description);
      entry["x"] = at.x();
      entry["y"] = at.y();
      entry["w"] = part.width();
      entry["h"] = part.height();
      if (!w->isEnabled()) entry["disabled"] = true;
      if (w->hasFocus()) entry["focus"] = true;
      out.push_back(std::move(entry));
    }
    if (const auto *tabs = qobject_cast<const QTabBar *>(w)) describeTabs(*tabs, windowIndex, out);
    if (const auto *list = qobject_cast<const QAbstractItemView *>(w)) describeItems(*list, windowIndex, out);
    describeWidget(*w, windowIndex, out);
  }
}

}  // namespace screen_dump_detail

void ScreenDump::startIfAsked(TavrolindeApp &root) {
  const QString path = qEnvironmentVariable(kVariable);
  if (!path.isEmpty()) new ScreenDump(path, root);
}

ScreenDump::ScreenDump(QString path, TavrolindeApp &root)
    : QObject(&root), path_(std::move(path)), root_(root), timer_(new QTimer(this)) {
  connect(timer_, &QTimer::timeout, this, [this] { tick(); });
  timer_->start(kIntervalMs);
}

QByteArray ScreenDump::describe() const {
  using namespace screen_dump_detail;
  QList<QWidget *> windows{root_.window()};
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (window != root_.window() && window->isVisible()) windows.append(window);
  }
  Json widgets = Json::array();
  for (int i = 0; i < windows.size(); ++i) describeWidget(*windows[i], i, widgets);
  const Json shown{{"route", utf8(root_.router().location())}, {"widgets", std::move(widgets)}};
  return QByteArray::fromStdString(shown.dump());
}

void ScreenDump::tick() {
  QByteArray now = describe();
  if (now == last_) return;
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return;
  // "seq" goes first: the rest is the description as compared.
  file.write("{\"seq\":" + QByteArray::number(++seq_) + ',' + now.mid(1));
  if (file.commit()) last_ = std::move(now);
}

}  // namespace tavro
