// Making a workspace active in a test the way the program does: saved in the container's encrypted store and
// switched to through the workspaces notifier. The store must be the test's own (a temporary folder, as
// TempSecureStore gives): the saved list outlives the container and would leak into later tests. The helpers
// live with the test world; the workspaces' state and the task waits come with them for the tests that use
// them.
#pragma once

#include "tavrolinde_mobile/src/state/workspaces.h"

#include "tests/support/await_task.h"
#include "tests/support/test_world.h"
