// A URL launcher (platform/url_launcher.h) that records what it was asked to open and answers as the test
// says, without starting anything.
#pragma once

#include "platform/url_launcher.h"

#include <QList>

#include <stdexcept>

namespace tavro {

class FakeUrlLauncher final : public UrlLauncher {
 public:
  // What launch() answers: whether the system took the URL.
  bool opens = true;
  // True: launch() throws instead of answering, as a platform call that failed outright would.
  bool throws = false;
  QList<QUrl> launched;

  bool launch(const QUrl &url) override {
    launched.append(url);
    if (throws) throw std::runtime_error("no handler for the payment page");
    return opens;
  }
};

}  // namespace tavro
