// Where the cloud API lives and which workspace addresses are valid. Every workspace is served by the same
// API origin; a slug only picks the tenant (the server reads it from the signed-in token).
#pragma once

#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace tavro {

// The one HTTPS API origin of this build (scheme and host, no path), for every workspace and business type.
// Also the origin of the signed-out client and of the version policy. The environment variable
// "TAVRO_API_ORIGIN" replaces it when it names a bare origin that is https, or plain http on loopback.
QString apiOrigin();

// A slug is 1 to 63 characters of lower-case ASCII letters, digits and hyphens that starts and ends with a
// letter or digit (a lower-case RFC 1035 label). The text is taken exactly as given: callers trim and
// lower-case what a user typed before asking. "shop\n" is not a slug.
bool isValidWorkspaceSlug(QStringView slug);

// A refused argument, named as the caller knows it.
struct InvalidArgument {
  QString name;
  QString message;
  QString value;  // as given

  bool operator==(const InvalidArgument &) const = default;
};

// The API origin of a workspace. The slug is trimmed first; one that still breaks the slug rule gives
// InvalidArgument{"slug", "invalid RFC-1035 subdomain", <the slug as given>}. The business type does not
// change the origin.
Result<QString, InvalidArgument> workerUrlForSlug(const QString &slug,
                                                  const std::optional<QString> &businessType = std::nullopt);

// The origin sign-up talks to: the API origin, whatever the business type.
QString signupWorkerBaseUrl(const QString &businessType);

// The build's business vertical key. The entry point calls setAppFlavorVertical() once before anything
// else; the pharmacy edition's key is "virarozi" (also the value before the call).
void setAppFlavorVertical();
QString appFlavorVertical();

}  // namespace tavro
