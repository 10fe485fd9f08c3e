// Keeps a settings editor's unsaved edits from being thrown away unasked: while the editor is dirty, a
// back navigation or a go that would remove its page first asks "Discard changes?".
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace tavro {

class Router;

class UnsavedChangesGuard final : public QObject {
  Q_OBJECT
 public:
  // Watches `editor`, the page's editor widget; the guard belongs to it.
  explicit UnsavedChangesGuard(QWidget *editor);

  bool dirty() const { return dirty_; }
  void setDirty(bool dirty) { dirty_ = dirty; }

  // Back from the editor: pops the router at once when clean; else asks and pops on Discard, when the
  // router can pop.
  void requestBack(Router &router);

  // True when a dirty guard sits anywhere inside `page`.
  static bool pageHasUnsavedChanges(const QWidget *page);

 private:
  QWidget *editor_;
  bool dirty_ = false;
};

// The discard question over `context`'s window: "Keep editing" or a dismissal answers false, "Discard"
// true. The answer comes on a later turn of the event loop.
void confirmDiscard(QWidget *context, std::function<void(bool discard)> answer);

}  // namespace tavro
