/*
 * Turns a game's log into the bytes of a file and back. Writing lays the log out as one payload,
 * compresses it with zlib and puts a header in front; reading checks the header, unpacks the
 * payload and takes the fields in the same order. The payload carries no field names, so
 * payload_of and log_of, like write_fields and FieldReader, must change together, and a changed
 * layout needs a new format number if older files are still to be read. Inside the reader a bad
 * field throws Damaged, which parse_game_log turns into a reason for its caller.
 */
#include "app/game_log_file.hpp"

#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

#include <zlib.h>

#include "app/record_file.hpp"
#include "game/frame_time.hpp"

namespace orvel {

namespace {

constexpr std::string_view MAGIC = "ORVELLOG";
// The magic's 8 bytes, one for the format and four for the unpacked payload's size: 13 in all.
constexpr std::size_t HEADER_BYTES = 8 + 1 + 4;

// Texts in a log are short words and dates.
constexpr std::uint64_t MAX_TEXT_BYTES = 32;
// Positions far off the window are still read (a placement there is refused);
// these limits only keep the numbers tame.
constexpr double MAX_COORDINATE = 1e6;
// Limits the stored number, which is the place plus one: the highest place that can be read is
// 999,999, well within 32 bits.
constexpr std::uint64_t MAX_TARGET_PLACE = 1'000'000;
constexpr std::uint64_t MAX_WAVE = 1'000'000;
// A frame cut into ticks may round a hair above the tick limit.
constexpr double MAX_LOGGED_TICK_DT = MAX_TICK_DT * (1.0 + 1e-9);
// The game's own clock bounds what a tick costs. frame_ticks keeps a frame of
// up to MAX_TICK_DT whole and cuts a longer one into ticks of more than half
// that, and the frame clock gives no frame shorter than 1/FPS (16 ms, over half
// MAX_TICK_DT): no real game logs a shorter tick (a hair below, for rounding).
// Game time then pays for every tick, and a game's time ends with its waves.
constexpr double MIN_LOGGED_TICK_DT = MAX_TICK_DT / 2 * (1.0 - 1e-9);

// ---- writing ----

class Writer {
public:
    void byte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    // Seven bits to a byte, lowest first, with the top bit set while more follow. 300 leaves 44 in
    // its low seven bits and 2 above them, so it is written as AC 02; 0 still takes one byte.
    void varint(std::uint64_t value) {
        while (value >= 0x80) {
            byte(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        byte(static_cast<std::uint8_t>(value));
    }
    // Shifts put the low byte first whatever the machine's own byte order, so a log written on one
    // machine reads the same on another.
    void fixed64(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    // The exact bits are stored, not a decimal text, so a position comes back without rounding.
    void number(double value) { fixed64(std::bit_cast<std::uint64_t>(value)); }
    void text(std::string_view value) {
        varint(value.size());
        bytes_.append(value);
    }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

// A command's fields after its name: its key (a tower kind, an upgrade stat
// or a target mode), its position, then its target by place, plus one (0:
// none); each only where the command has it.
void write_target(Writer& out, const ListPlace& place) { out.varint(place ? std::uint64_t{*place} + 1 : 0); }
void write_fields(Writer& out, const PlaceTower& c) {
    out.text(c.kind);
    out.number(c.x);
    out.number(c.y);
}
void write_fields(Writer& out, const PlaceBarricade& c) {
    out.number(c.x);
    out.number(c.y);
}
// The stat goes out before the tower, although the command holds them the other way round in its
// initializer; the reader depends on this order.
void write_fields(Writer& out, const UpgradeTower& c) {
    out.text(to_string(c.stat));
    write_target(out, c.tower);
}
void write_fields(Writer& out, const SellTower& c) { write_target(out, c.tower); }
void write_fields(Writer& out, const UpgradeBarricade& c) { write_target(out, c.barricade); }
void write_fields(Writer& out, const RepairBarricade& c) { write_target(out, c.barricade); }
void write_fields(Writer& out, const SellBarricade& c) { write_target(out, c.barricade); }
// Nothing follows the name of such a command, but the overload must exist: the visit in payload_of
// compiles only if every kind of command has one.
void write_fields(Writer&, const StartWaveEarly&) {}
void write_fields(Writer& out, const SetTargetMode& c) {
    out.text(to_string(c.mode));
    write_target(out, c.tower);
}
void write_fields(Writer&, const TakeBack&) {}
void write_fields(Writer&, const ContinueEndless&) {}
void write_fields(Writer& out, const RefundTower& c) { write_target(out, c.tower); }
void write_fields(Writer& out, const RefundBarricade& c) { write_target(out, c.barricade); }

std::string payload_of(const GameLog& log) {
    Writer out;
    out.varint(log.simulation_version);
    out.fixed64(log.seed);
    out.text(to_string(log.difficulty));
    out.text(log.map.id);
    out.fixed64(log.map.hash);
    out.text(log.start_date);
    out.byte(log.result ? 1 : 0);
    if (log.result) {
        // A negative number turned unsigned would become huge and be refused on reading, so a
        // score of -5 is stored as 0.
        out.varint(static_cast<std::uint64_t>(std::max(0, log.result->score)));
        out.varint(static_cast<std::uint64_t>(std::max(0, log.result->wave)));
        out.byte(log.result->victory ? 1 : 0);
    }
    // Every distinct length once, in order of first use; the runs name them by
    // place. Found through a map: a log read from outside may hold millions of
    // runs over thousands of lengths.
    std::vector<std::uint64_t> lengths;
    std::map<std::uint64_t, std::uint64_t> index_of;  // by the length's bits
    std::vector<std::uint64_t> run_length_index;
    for (const TickRun& run : log.ticks) {
        // Compared by bits, so lengths count as equal only when they are exactly the same. Runs of
        // lengths A, B, A give the table A, B and the indexes 0, 1, 0; a new length gets the
        // table's size before it is appended, which is its place.
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(run.dt);
        const auto [at, added] = index_of.try_emplace(bits, lengths.size());
        if (added) lengths.push_back(bits);
        run_length_index.push_back(at->second);
    }
    out.varint(lengths.size());
    for (const std::uint64_t bits : lengths) out.fixed64(bits);
    out.varint(log.ticks.size());
    for (std::size_t i = 0; i < log.ticks.size(); ++i) {
        out.varint(run_length_index[i]);
        out.varint(log.ticks[i].count);
    }
    out.varint(log.commands.size());
    std::uint64_t previous_tick = 0;
    for (const LogCommand& logged : log.commands) {
        // Stored as steps: commands at ticks 100, 100 and 130 become 100, 0 and 30. They must be
        // in tick order, since a step backwards would wrap to a huge number.
        out.varint(logged.tick - previous_tick);
        previous_tick = logged.tick;
        out.text(to_string(kind_of(logged.command)));
        std::visit([&](const auto& command) { write_fields(out, command); }, logged.command);
    }
    return std::move(out.bytes());
}

// ---- reading ----

// Thrown inside the reader only; parse_game_log turns it into its error line.
struct Damaged {
    std::string why;
};

// Only views the bytes, so the payload must outlive the reader. Texts are copied out, and at_
// never moves past the end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::uint8_t byte() {
        if (at_ >= bytes_.size()) throw Damaged{"truncated"};
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            const std::uint64_t bits = b & 0x7f;
            // The tenth byte starts at bit 63 and has room for one bit. A larger value there, or a
            // sign that still more follows, ends in the throw below, so no bits are lost silently.
            if (shift == 63 && bits > 1) break;
            value |= bits << shift;
            if ((b & 0x80) == 0) return value;
        }
        throw Damaged{"a number is too long"};
    }
    std::uint64_t varint_at_most(std::uint64_t limit, const char* what) {
        const std::uint64_t value = varint();
        if (value > limit) throw Damaged{std::string(what) + " out of range"};
        return value;
    }
    std::uint64_t fixed64() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value |= std::uint64_t{byte()} << (8 * i);
        return value;
    }
    double number() { return std::bit_cast<double>(fixed64()); }
    std::string text(const char* what) {
        const std::uint64_t size = varint();
        if (size > MAX_TEXT_BYTES) throw Damaged{std::string(what) + " too long"};
        // Checked first because substr would quietly return a shorter piece when too few bytes
        // remain.
        if (size > bytes_.size() - at_) throw Damaged{"truncated"};
        std::string value(bytes_.substr(at_, size));
        at_ += size;
        return value;
    }
    bool flag(const char* what) {
        const std::uint8_t value = byte();
        if (value > 1) throw Damaged{std::string(what) + " is neither 0 nor 1"};
        return value == 1;
    }
    bool at_end() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Judges the shape alone, four digits, two and two with dashes between, not whether the calendar
// has such a day.
bool is_date(std::string_view text) {
    if (text.size() != 10) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return false;
    }
    return true;
}

// A command's fields after its name, as write_fields lays them out.
struct FieldReader {
    Reader& in;

    std::pair<double, double> position() {
        const double x = in.number();
        const double y = in.number();
        // Written as a negated "within limits" so that NaN is refused too: it fails every such
        // comparison, while a test for "greater than" would let it through.
        if (!(std::abs(x) <= MAX_COORDINATE && std::abs(y) <= MAX_COORDINATE)) {
            throw Damaged{"position out of range"};
        }
        return {x, y};
    }
    ListPlace target() {
        const std::uint64_t target = in.varint_at_most(MAX_TARGET_PLACE, "target");
        // 0 means no target and the rest are one above the place: 1 is place 0, 5 is place 4.
        if (target == 0) return std::nullopt;
        return static_cast<std::uint32_t>(target - 1);
    }
    // An upgrade stat or a target mode.
    template <class E>
    E key() {
        const std::optional<E> value = parse<E>(in.text("command key"));
        if (!value) throw Damaged{"unknown command key"};
        return *value;
    }

    Command command(CommandKind kind) {
        switch (kind) {
        case CommandKind::place_tower: {
            std::string tower_kind = in.text("command key");
            const auto [x, y] = position();
            return PlaceTower{std::move(tower_kind), x, y};
        }
        case CommandKind::place_barricade: {
            const auto [x, y] = position();
            return PlaceBarricade{x, y};
        }
        case CommandKind::upgrade_tower: {
            // Read in a statement of its own, because the file has the stat before the tower while
            // the braces below would read the tower first. The target mode further down is handled
            // alike.
            const UpgradeStat stat = key<UpgradeStat>();
            return UpgradeTower{target(), stat};
        }
        case CommandKind::sell_tower: return SellTower{target()};
        case CommandKind::upgrade_barricade: return UpgradeBarricade{target()};
        case CommandKind::repair_barricade: return RepairBarricade{target()};
        case CommandKind::sell_barricade: return SellBarricade{target()};
        case CommandKind::start_wave_early: return StartWaveEarly{};
        case CommandKind::set_target_mode: {
            const TargetMode mode = key<TargetMode>();
            return SetTargetMode{target(), mode};
        }
        case CommandKind::take_back: return TakeBack{};
        case CommandKind::refund_tower: return RefundTower{target()};
        case CommandKind::refund_barricade: return RefundBarricade{target()};
        case CommandKind::continue_endless: return ContinueEndless{};
        }
        throw Damaged{"unknown command"};
    }
};

GameLog log_of(std::string_view payload, std::uint8_t format) {
    Reader in(payload);
    GameLog log;
    log.simulation_version =
        static_cast<std::uint32_t>(in.varint_at_most(std::numeric_limits<std::uint32_t>::max(), "simulation version"));
    log.seed = in.fixed64();
    const std::optional<Difficulty> level = parse_difficulty(in.text("level"));
    if (!level) throw Damaged{"unknown level"};
    log.difficulty = *level;
    // The first format knew the campus only.
    if (format > FIRST_GAME_LOG_FORMAT) {
        // A log of the first format has no such fields; reading them there would take the date for
        // the map's id. Its map stays as GameLog sets it up.
        log.map.id = in.text("map id");
        if (!is_layout_id(log.map.id)) throw Damaged{"map id is not a map's name"};
        log.map.hash = in.fixed64();
    }
    log.start_date = in.text("start date");
    // An empty date is accepted as a log without one.
    if (!log.start_date.empty() && !is_date(log.start_date)) throw Damaged{"start date is not a date"};
    if (in.flag("result flag")) {
        GameResult result;
        result.score = static_cast<int>(in.varint_at_most(std::numeric_limits<int>::max(), "score"));
        result.wave = static_cast<int>(in.varint_at_most(MAX_WAVE, "wave"));
        result.victory = in.flag("victory");
        log.result = result;
    }

    const std::uint64_t length_count = in.varint_at_most(MAX_GAME_LOG_TICK_LENGTHS, "count of tick lengths");
    std::vector<double> lengths;
    for (std::uint64_t i = 0; i < length_count; ++i) {
        const double dt = in.number();
        // NaN fails both comparisons.
        if (!(dt >= 0.0 && dt <= MAX_LOGGED_TICK_DT)) throw Damaged{"tick length out of range"};
        // A length of exactly 0 passes here, but the ticks that use it are counted against a limit
        // of their own in the loop over the runs.
        if (dt != 0.0 && dt < MIN_LOGGED_TICK_DT) throw Damaged{"a tick shorter than the game's clock makes"};
        lengths.push_back(dt);
    }
    // Each run holds at least one tick, so the limit on ticks also bounds the number of runs.
    const std::uint64_t run_count = in.varint_at_most(MAX_GAME_LOG_TICKS, "count of tick runs");
    std::uint64_t ticks = 0;
    std::uint64_t zero_length_ticks = 0;
    for (std::uint64_t i = 0; i < run_count; ++i) {
        const std::uint64_t index = in.varint();
        if (index >= lengths.size()) throw Damaged{"tick length out of the table"};
        const std::uint64_t count = in.varint();
        if (count == 0) throw Damaged{"empty run of ticks"};
        // Compared with what is left, because adding a count near the 64-bit limit first could
        // wrap and pass. The total never exceeds the maximum, so the subtraction cannot wrap.
        if (count > MAX_GAME_LOG_TICKS - ticks) throw Damaged{"too many ticks"};
        ticks += count;
        if (lengths[index] == 0.0) {
            zero_length_ticks += count;
            if (zero_length_ticks > MAX_ZERO_LENGTH_TICKS) throw Damaged{"more ticks of no time than a clock makes"};
        }
        log.ticks.push_back({lengths[index], count});
    }

    const std::uint64_t command_count = in.varint_at_most(MAX_GAME_LOG_COMMANDS, "count of commands");
    std::uint64_t tick = 0;
    for (std::uint64_t i = 0; i < command_count; ++i) {
        const std::uint64_t step = in.varint();
        // A command may stand right at the end of the ticks but no later: with 500 ticks and the
        // last command at 480, a step of 20 is taken and 21 refused.
        if (step > ticks - tick) throw Damaged{"command after the last tick"};
        tick += step;
        const std::optional<CommandKind> kind = parse<CommandKind>(in.text("command"));
        if (!kind) throw Damaged{"unknown command"};
        log.commands.push_back({tick, FieldReader{in}.command(*kind)});
    }
    // Bytes left over mean the fields were not laid out as read, so the log is refused even though
    // each field passed.
    if (!in.at_end()) throw Damaged{"bytes after the end"};
    return log;
}

}  // namespace

namespace {

// A tenth of the best level's time for a few per cent more bytes; every level
// reads back the same.
constexpr int GAME_LOG_ZLIB_LEVEL = 6;

}  // namespace

// Gives the whole file's content: header, then packed payload. A game that cannot be replayed
// raises invalid_argument and a failed compression runtime_error.
std::string game_log_bytes(const GameLog& log) {
    if (!log.replayable) throw std::invalid_argument("a game without its own seed cannot be logged");
    const std::string payload = payload_of(log);
    // The most room zlib can need. compress2 replaces it with the size really used, and the buffer
    // is cut down to that afterwards.
    uLongf packed_size = compressBound(static_cast<uLong>(payload.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                  reinterpret_cast<const Bytef*>(payload.data()), static_cast<uLong>(payload.size()),
                  GAME_LOG_ZLIB_LEVEL) != Z_OK) {
        throw std::runtime_error("cannot compress the game log");
    }
    packed.resize(packed_size);

    std::string file(MAGIC);
    file.push_back(static_cast<char>(GAME_LOG_FORMAT));
    const auto size = static_cast<std::uint32_t>(payload.size());
    // Low byte first, as parse_game_log puts it together: a payload of 1000 bytes is written as E8
    // 03 00 00.
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>((size >> (8 * i)) & 0xff));
    return file + packed;
}

GameLogRead parse_game_log(std::string_view bytes) {
    // The length is tested first, so the format and size bytes read below are sure to exist.
    if (bytes.size() < HEADER_BYTES || bytes.substr(0, MAGIC.size()) != MAGIC) return {std::nullopt, "not a game log"};
    const auto format = static_cast<std::uint8_t>(bytes[MAGIC.size()]);
    if (format < FIRST_GAME_LOG_FORMAT || format > GAME_LOG_FORMAT) {
        return {std::nullopt, "log format " + std::to_string(format) + " is not known (this game reads format " +
                                  std::to_string(GAME_LOG_FORMAT) + ")"};
    }
    std::uint32_t size = 0;
    for (int i = 0; i < 4; ++i) size |= std::uint32_t{static_cast<std::uint8_t>(bytes[MAGIC.size() + 1 + i])} << (8 * i);
    // Refused before the buffer is made, so a false size cannot ask for more memory than the
    // limit.
    if (size > MAX_GAME_LOG_PAYLOAD) return {std::nullopt, "claims a size out of range"};

    std::string payload(size, '\0');
    uLongf unpacked = size;
    const std::string_view packed = bytes.substr(HEADER_BYTES);
    // A buffer of the claimed size: a stream that would unpack to more fails here.
    const int status = uncompress(reinterpret_cast<Bytef*>(payload.data()), &unpacked,
                                  reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
    // A stream that unpacks to less than claimed is refused as well: 900 bytes under a claim of
    // 1000 would leave 100 zero bytes to be read as fields.
    if (status != Z_OK || unpacked != size) return {std::nullopt, "damaged (the compressed data does not unpack)"};
    try {
        return {log_of(payload, format), {}};
    } catch (const Damaged& damaged) {
        return {std::nullopt, "damaged (" + damaged.why + ")"};
    }
}

GameLogRead read_game_log(const std::filesystem::path& path) {
    const RecordText file = read_record_file(path, MAX_GAME_LOG_FILE_BYTES);
    // A missing file is told apart from one that is there but cannot be read, so the caller can
    // show which it was.
    if (file.status == RecordStatus::missing) return {std::nullopt, "no such file"};
    if (file.status != RecordStatus::read) return {std::nullopt, "cannot read the file (unreadable, or over 1 MB)"};
    return parse_game_log(file.text);
}

void write_game_log(const std::filesystem::path& path, const GameLog& log) {
    // The test handed over accepts a text as a game log only if it parses in full, not by its
    // header alone.
    replace_record_file(path, game_log_bytes(log), [](std::string_view text) { return parse_game_log(text).log.has_value(); });
}

}  // namespace orvel
