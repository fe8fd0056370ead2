/*
 * Turns the hall of fame's records into the lines of one view. Places come from counting matching
 * entries in the order given, so the entries must already be sorted by ranks_ahead. A record just
 * made either carries an index into that list or stands outside it and gets a place of its own.
 */
#include "view/hof_panel.hpp"

#include "lang/language.hpp"

namespace orvel {

namespace {

}  // namespace

HofView hof_view_of(Difficulty level) {
    switch (level) {
    case Difficulty::easy: return HofView::easy;
    case Difficulty::normal: return HofView::normal;
    case Difficulty::hard: return HofView::hard;
    }
    return HofView::normal;
}

HofView next_hof_view(HofView view) {
    switch (view) {
    case HofView::easy: return HofView::normal;
    case HofView::normal: return HofView::hard;
    case HofView::hard: return HofView::all;
    case HofView::all: return HofView::easy;
    }
    return HofView::normal;
}

std::string_view hof_view_label(HofView view) {
    switch (view) {
    case HofView::easy: return tr("쉬움");
    case HofView::normal: return tr("보통");
    case HofView::hard: return tr("어려움");
    case HofView::all: return tr("전체");
    }
    return tr("전체");
}

std::vector<HofLine> hof_lines(const std::vector<HofEntry>& entries, HofView view,
                               const std::optional<HofFresh>& fresh, std::size_t shown,
                               std::optional<std::string_view> map) {
    const auto in_view = [&](const HofEntry& entry, HofView v) {
        if (map && entry.map != *map) return false;
        return v == HofView::all || hof_view_of(entry.difficulty) == v;
    };
    std::vector<HofLine> lines;
    std::optional<HofLine> fresh_line;
    std::size_t place = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!in_view(entries[i], view)) continue;
        ++place;
        const HofLine line{place, &entries[i], i, fresh && fresh->index == i};
        if (place <= shown) {
            lines.push_back(line);
        } else if (line.fresh) {
            // Counting goes on past the shown places to find this one: place 14 of a ten-line list
            // is kept here and added at the end.
            fresh_line = line;
        }
    }
    if (fresh && !fresh->index && in_view(fresh->entry, view)) {
        // Not kept in the list: its place is where it would have stood.
        std::size_t ahead = 0;
        // A tie counts as ahead, so the fresh record goes below its equals: against scores 900,
        // 500 and 500, a fresh 500 with the same wave and date gets place 4.
        for (const HofEntry& entry : entries) {
            if (in_view(entry, view) && !ranks_ahead(fresh->entry, entry)) ++ahead;
        }
        fresh_line = HofLine{ahead + 1, &fresh->entry, std::nullopt, true};
    }
    // Shown below the others when its place is past them or it was left out.
    if (fresh_line && (fresh_line->place > shown || !fresh_line->index)) lines.push_back(*fresh_line);
    return lines;
}

}  // namespace orvel
