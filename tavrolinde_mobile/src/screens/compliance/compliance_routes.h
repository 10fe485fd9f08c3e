// The pharmacy's compliance routes: the desk, its audits and the licence documents.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The desk, an audit by its tab, the licence documents, a new one, one document and its edit form.
void attachComplianceRoutes(std::vector<Route> &routes);

}  // namespace tavro
