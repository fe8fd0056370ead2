#pragma once
// The hall-of-fame record shown by the panel: the one definition lives with the
// hall-of-fame file code (plain data and file access, no platform library).

#include "app/hall_of_fame.hpp"
