// A saved tenant workspace, as the API client sees it. The session state owns the saved list and fills in
// the rest of a workspace's record; only the fields every caller needs are here.
#pragma once

#include <QString>

namespace tavro {

struct Workspace {
  // The workspace's address label; also the `workspace_id` bound into local rows. Empty counts as no
  // workspace.
  QString slug;
  // The workspace's API origin, the base of every request made for it.
  QString workerUrl;

  bool operator==(const Workspace &) const = default;
};

}  // namespace tavro
