// A settable app-link source (platform/app_links.h): the launch link a test chooses, and later links the
// test hands over with arrive().
#pragma once

#include "platform/app_links.h"

namespace tavro {

class FakeAppLinkSource final : public AppLinkSource {
 public:
  explicit FakeAppLinkSource(std::optional<QUrl> initialLink = std::nullopt) : initialLink_(std::move(initialLink)) {}
  std::optional<QUrl> initialLink() const override { return initialLink_; }
  void arrive(const QUrl &link) { emit linkReceived(link); }

 private:
  std::optional<QUrl> initialLink_;
};

}  // namespace tavro
