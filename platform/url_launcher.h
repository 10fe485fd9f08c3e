// Opens a URL outside the program: the browser for sign-in and human verification, the dialer for a
// telephone link. Only these schemes are opened: https, http, tel and tg; anything else (file:, another
// program's scheme, a relative or malformed URL) is refused, so that a link from the server cannot start
// a local program. Callers that must show links of server text go through this launcher. Tests use
// FakeUrlLauncher (tests/support/fake_url_launcher.h).
#pragma once

#include <QUrl>

namespace tavro {

class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  // True when the system took the URL (a browser or other handler was started).
  virtual bool launch(const QUrl &url) = 0;
};

// Whether the launcher opens URLs of this kind at all.
bool isLaunchableUrl(const QUrl &url);

// The system's handler for the URL's scheme (QDesktopServices), for launchable URLs only.
class DesktopUrlLauncher final : public UrlLauncher {
 public:
  bool launch(const QUrl &url) override;
};

}  // namespace tavro
