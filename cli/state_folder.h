// Where tavrik-cli keeps what is the user's own rather than a project's:
// the simulated chip of a plain --sim.
#pragma once

#include <string>

namespace tavrik::cli {

// $XDG_STATE_HOME/tavrik/sim, or ~/.local/state/tavrik/sim when that is not
// set (or not an absolute path); "tavrik-sim" in the current folder where
// there is no home folder either.
std::string default_sim_folder();

} // namespace tavrik::cli
