#pragma once
// The maps a player can choose: the campus first, then every map file found
// in the given folders, by id. A file that cannot be read is left out with a
// line saying why; so is one whose id another map already has.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_log.hpp"
#include "game/map_layout.hpp"

namespace orvel {

struct ShelvedMap {
    std::shared_ptr<const MapLayout> layout;
    std::filesystem::path file;  // empty for the campus built into the game
};

struct MapShelf {
    std::vector<ShelvedMap> maps;       // never empty: the campus comes first
    std::vector<std::string> problems;  // "<file>: <what is wrong>", one per map left out

    // Null when no map has this id.
    const ShelvedMap* find(std::string_view id) const;
    // The map a log names, when it is on the shelf unchanged; else a line
    // saying that it is missing or changed.
    struct Found {
        std::shared_ptr<const MapLayout> layout;
        std::string refusal;
    };
    Found find(const MapStamp& stamp) const;
    // Gives a log read from a file the tables of the map it names; the line
    // find() says when that map is missing or changed.
    std::optional<std::string> attach_map(GameLog& log) const;
    // Adds a map read from elsewhere; false when another map has its id.
    bool add(std::shared_ptr<const MapLayout> layout, std::filesystem::path file);
};

// Map files are named "<anything>.json"; folders that do not exist are skipped.
MapShelf shelve_maps(const std::vector<std::filesystem::path>& folders);

// `--map NAME|FILE`: a map of the shelf by id, or a map file (a path with a
// '/' or ending in ".json"), which joins the shelf. On failure the layout is
// null and `refusal` says why in one line.
MapShelf::Found choose_map(MapShelf& shelf, std::string_view name_or_file);

}  // namespace orvel
