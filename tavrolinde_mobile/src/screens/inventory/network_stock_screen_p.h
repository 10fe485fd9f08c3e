// The network stock on a page of its own ("/home/inventory/network-stock"): a search field whose text is
// committed after 300 ms without typing, and the list across branches for the committed text; F5 or the
// refresh action asks again.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QLineEdit;

namespace tavro {

class NetworkStockView;
class ProviderContainer;
class Router;
class Timer;

class NetworkStockScreen final : public QWidget {
 public:
  static constexpr int kSearchDebounceMs = 300;

  NetworkStockScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~NetworkStockScreen() override;

  NetworkStockView *view() const { return view_; }
  const QString &committedText() const { return committed_; }
  // Asks again for the committed text.
  void refresh();

 private:
  void commit();

  ProviderContainer &container_;
  QLineEdit *search_ = nullptr;
  NetworkStockView *view_ = nullptr;
  std::unique_ptr<Timer> timer_;
  QString committed_;
};

}  // namespace tavro
