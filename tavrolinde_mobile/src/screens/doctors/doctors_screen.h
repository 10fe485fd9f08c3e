// The register of prescribing doctors ("/home/doctors"): the active doctors (or every doctor with "Show
// archived"), searched by the server as the text is typed, each card opening the doctor's form and offering
// archive or restore; the way to a new doctor and to the sales-by-doctor report.
#pragma once

#include <QString>

namespace tavro {

// The avatar's letter: the first character (a whole grapheme) of the trimmed name, "?" for a blank name.
QString doctorInitial(const QString &name);
// "/home/doctors/" and the id as one encoded path segment.
QString doctorLocation(const QString &id);

}  // namespace tavro
