// Enforces the server's version policy around every page: a version below the hard limit gets a full-page
// "Update required" screen instead of the page; one below the recommended version a dismissible banner
// above it. Both lead to the edition's download page in the browser.
#pragma once

#include "tavrolinde_mobile/src/net/version_policy.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QWidget>

namespace tavro {

// True once the user dismissed the recommendation banner; kept for the run, never stored.
extern const StateProvider<bool> versionUpdateBannerDismissedProvider;

// "/download" on the edition's web origin.
QString versionDownloadUrl(BusinessVertical vertical);
// Asks the browser to open the download page; says so in a notice when it cannot.
void openVersionDownloadPage(QWidget *context, ProviderContainer &container, BusinessVertical vertical);

class VersionPolicyGate final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(Shown shown READ shown)

 public:
  // `child`, the page, becomes the gate's.
  VersionPolicyGate(ProviderContainer &container, QWidget *child, QWidget *parent = nullptr);

  QWidget *child() const { return child_; }
  // What shows now: the page alone, the page under the banner, or the required screen.
  enum class Shown { page, banner, required };
  Q_ENUM(Shown)
  Shown shown() const { return shown_; }

 private:
  void refresh();

  ProviderContainer &container_;
  QWidget *child_;
  QWidget *banner_ = nullptr;
  QWidget *required_ = nullptr;
  Shown shown_ = Shown::page;
};

}  // namespace tavro
