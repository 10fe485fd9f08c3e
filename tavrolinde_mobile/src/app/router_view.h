// Shows the router's stack: a page outside the shell fills the window; the pages of the shell show inside
// one HomeShell, which keeps its own page stack. Pages are built when their stack entry appears and
// hidden when it goes, then destroyed once the event that made them go has returned; a go that would destroy a
// page with unsaved changes asks first.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QKeyEvent;
class QStackedLayout;

namespace tavro {

class HomeShell;
class ProviderContainer;
class Router;

class RouterView final : public QWidget {
 public:
  RouterView(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
  ~RouterView() override;

  // The shell while a page of it is on the stack, else null.
  HomeShell *shell() const;
  // The page of the top stack entry.
  QWidget *currentPage() const;

 protected:
  // A go-back key that no control of the page took presses the page's back control (pageBackControl).
  void keyPressEvent(QKeyEvent *event) override;

 private:
  struct Entry {
    quint64 serial;
    QPointer<QWidget> page;
  };
  void sync();
  // Hides a page whose entry left and takes it off its stack now; deletes it after the current event.
  void retire(QWidget *page);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QStackedLayout *outer_;
  QPointer<QWidget> shell_;
  std::vector<Entry> entries_;
};

}  // namespace tavro
