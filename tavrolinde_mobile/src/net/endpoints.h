// Where the cloud API lives and which workspace addresses are valid. Every workspace is served by the same
// API origin; a slug only picks the tenant (the server reads it from the signed-in token).
#pragma once

#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace tavro {

// Every origin the program calls is a setting of the build with one place to change it: its environment
// variable replaces the built-in value when it names a bare origin (no path, no user) that is https, or
// plain http on loopback; anything else is ignored and the built-in value stays. A local server (the API
// stand-in, a developer's own) takes the place of the cloud by setting all of them.
enum class ServiceOrigin {
  api,                    // "TAVRO_API_ORIGIN": every workspace's API, the signed-out client, the version policy
  catalog,                // "TAVRO_CATALOG_ORIGIN": the catalogue's health check and the medicine pictures
  surgicalCatalogImages,  // "TAVRO_SURGICAL_IMAGE_ORIGIN": the surgical catalogue's pictures
  status,                 // "TAVRO_STATUS_ORIGIN": the status page of every business vertical
};
inline constexpr ServiceOrigin kServiceOrigins[] = {ServiceOrigin::api, ServiceOrigin::catalog,
                                                    ServiceOrigin::surgicalCatalogImages, ServiceOrigin::status};

// The environment variable of an origin.
const char *serviceOriginVariable(ServiceOrigin which);
// The origin its variable names, else `builtIn`. Read anew on every call.
QString configuredOrigin(ServiceOrigin which, const QString &builtIn);

// The one HTTPS API origin of this build (scheme and host, no path), for every workspace and business type.
// Also the origin of the signed-out client and of the version policy.
QString apiOrigin();
// The catalogue service's own origin (its health check is not on the API origin).
QString catalogOrigin();
QString surgicalCatalogImageOrigin();

// An API origin a workspace may be saved with: after trimming, an absolute URL with a host and no user
// information, on https; plain http only on localhost, 127.0.0.1 or ::1 (a developer's own server).
bool isTrustedWorkerUrl(const QString &url);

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
