/*
 * Turns folders of map files into one ordered list of maps and answers lookups against it, by id,
 * by a log's stamp or by a name typed by the player. shelve_maps builds the list, with at most one
 * map per id; choose_map may later append one more. Layouts are shared and const, so a log or
 * caller keeps its map alive without the shelf. Failures come back as text beside a null layout.
 */
#include "app/map_shelf.hpp"

#include <algorithm>
#include <system_error>

#include "app/map_file.hpp"
#include "lang/text_format.hpp"

namespace orvel {

namespace fs = std::filesystem;

// The pointer aims into `maps`, so a later add() may leave it dangling; copy the layout to keep
// it.
const ShelvedMap* MapShelf::find(std::string_view id) const {
    for (const ShelvedMap& map : maps)
        if (map.layout->id == id) return &map;
    return nullptr;
}

MapShelf::Found MapShelf::find(const MapStamp& stamp) const {
    const ShelvedMap* map = find(stamp.id);
    if (!map) return {nullptr, trf("지도 '{}'이(가) 없습니다", stamp.id)};
    // The id alone is not enough: an edited map keeps its id but no longer gives the stamp the log
    // holds.
    if (stamp_of(*map->layout) != stamp) return {nullptr, trf("지도 '{}'이(가) 기록 뒤에 바뀌었습니다", stamp.id)};
    return {map->layout, {}};
}

// Nothing returned means success. On a refusal the log is left as it was.
std::optional<std::string> MapShelf::attach_map(GameLog& log) const {
    Found found = find(log.map);
    if (!found.layout) return std::move(found.refusal);
    log.map_layout = std::move(found.layout);
    return std::nullopt;
}

// `layout` must not be null, as its id is read first.
bool MapShelf::add(std::shared_ptr<const MapLayout> layout, fs::path file) {
    if (find(layout->id)) return false;
    maps.push_back({std::move(layout), std::move(file)});
    return true;
}

MapShelf shelve_maps(const std::vector<fs::path>& folders) {
    MapShelf shelf;
    std::vector<ShelvedMap> found;
    std::vector<fs::path> seen;  // a build folder is the program's and the data folder at once
    for (const fs::path& folder : folders) {
        std::error_code ec;
        const fs::path canonical = fs::weakly_canonical(folder, ec);
        if (std::find(seen.begin(), seen.end(), canonical) != seen.end()) continue;
        seen.push_back(canonical);
        std::vector<fs::path> files;
        // A folder that cannot be opened sets `ec` and ends the loop at once, giving no files.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".json") files.push_back(it->path());
        // Sorting settles which file keeps a shared id: in one folder a.json wins over b.json, and
        // earlier folders win over later ones.
        std::sort(files.begin(), files.end());  // the folder's own order is no order
        for (const fs::path& file : files) {
            MapRead read = read_map_file(file);
            if (!read.layout) {
                shelf.problems.push_back(file.string() + ": " + read.error);
                continue;
            }
            const bool taken = std::any_of(found.begin(), found.end(),
                                           [&](const ShelvedMap& m) { return m.layout->id == read.layout->id; });
            if (taken) {
                shelf.problems.push_back(file.string() + ": id '" + read.layout->id + "' is taken by another map");
                continue;
            }
            found.push_back({std::make_shared<const MapLayout>(std::move(*read.layout)), file});
        }
    }
    // The campus leads, from its file when there is one.
    const auto campus = std::find_if(found.begin(), found.end(),
                                     [](const ShelvedMap& m) { return m.layout->id == campus_layout().id; });
    if (campus != found.end()) {
        // Copied before the erase, which invalidates `campus`.
        shelf.maps.push_back(*campus);
        found.erase(campus);
    } else {
        shelf.maps.push_back({std::make_shared<const MapLayout>(campus_layout()), {}});
    }
    std::sort(found.begin(), found.end(), [](const ShelvedMap& a, const ShelvedMap& b) { return a.layout->id < b.layout->id; });
    for (ShelvedMap& map : found) shelf.maps.push_back(std::move(map));
    return shelf;
}

MapShelf::Found choose_map(MapShelf& shelf, std::string_view name_or_file) {
    // "maps/x" and "a.json" are files; "x" is an id, and so is a bare ".json", being only 5
    // characters long.
    const bool is_file = name_or_file.find('/') != std::string_view::npos ||
                         (name_or_file.size() > 5 && name_or_file.substr(name_or_file.size() - 5) == ".json");
    if (!is_file) {
        if (const ShelvedMap* map = shelf.find(name_or_file)) return {map->layout, {}};
        std::string names;
        for (const ShelvedMap& map : shelf.maps) names += (names.empty() ? "" : ", ") + map.layout->id;
        return {nullptr, "no map named '" + std::string(name_or_file) + "' (maps: " + names + ")"};
    }
    const fs::path file{std::string(name_or_file)};
    MapRead read = read_map_file(file);
    if (!read.layout) return {nullptr, file.string() + ": " + read.error};
    auto layout = std::make_shared<const MapLayout>(std::move(*read.layout));
    if (const ShelvedMap* same = shelf.find(layout->id)) {
        // An equal layout gives back the shelf's own, so choosing a shelved map by its file adds
        // no second entry.
        if (*same->layout == *layout) return {same->layout, {}};
        return {nullptr, file.string() + ": id '" + layout->id + "' is taken by another map"};
    }
    // The id was just found free, so add() succeeds; `layout` is copied because it is returned
    // next.
    shelf.add(layout, file);
    return {layout, {}};
}

}  // namespace orvel
