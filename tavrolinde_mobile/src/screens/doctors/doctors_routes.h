// The pharmacy's doctors' register: the list, a new doctor, the sales by doctor and one doctor.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The doctors, a new doctor, the sales by doctor and one doctor.
void attachDoctorRoutes(std::vector<Route> &routes);

}  // namespace tavro
