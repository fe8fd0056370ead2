#include "tools/shipped_maps.hpp"

namespace orvel::tools {

// Shelves the maps of one folder, fixed at build time.
MapShelf shipped_maps() { return shelve_maps({ORVEL_MAPS_DIR}); }

}  // namespace orvel::tools
