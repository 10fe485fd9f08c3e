// A URL launcher (platform/url_launcher.h) that records what it was asked to open and answers as the test
// says, without starting anything.
#pragma once

#include "platform/url_launcher.h"

#include <QList>

namespace tavro {

class FakeUrlLauncher final : public UrlLauncher {
 public:
  // What launch() answers: whether the system took the URL.
  bool opens = true;
  QList<QUrl> launched;

  bool launch(const QUrl &url) override {
    launched.append(url);
    return opens;
  }
};

}  // namespace tavro
