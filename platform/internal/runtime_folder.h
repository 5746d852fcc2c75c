// Where the layer keeps this user's single-instance lock and socket.
#pragma once

#include <string>

namespace platform {

// $XDG_RUNTIME_DIR when it is an owner-only folder of this user; else
// "kairomi" in $XDG_CACHE_HOME (else ~/.cache), made owner-only; else a
// folder of this user's own in the temporary folder. A folder that exists
// must be a real folder (not a link) owned by this user and closed to
// everyone else. Empty when no place is safe. `warning` (when given) gets a
// line to show when XDG_RUNTIME_DIR is set but not usable, else is emptied.
std::string ChooseRuntimeFolder(std::string* warning);

}  // namespace platform
