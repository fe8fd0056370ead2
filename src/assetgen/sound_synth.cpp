/*
 * Computes each sound from sines and seeded noise, then stores it as a WAV file. synthesize_all
 * walks the recipe table, lets each recipe build a Signal from tone, noise_burst and mix, and
 * passes it to _write_wav; the tune takes the same path. _write_wav converts the samples to 16-bit
 * frames and has libsndfile encode them through the memory_ callbacks, which share one MemoryFile.
 * The file on disk is touched only after the encoder has closed without error.
 */
#include "assetgen/sound_synth.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/atomic_file.hpp"
#include "folders/folders.hpp"
#include "game/random.hpp"
#include "view/sound_table.hpp"

namespace orvel {

namespace {

// int(SR * dur), truncated; a negative duration gives no samples.
std::size_t sample_count(double dur) {
    // A part of a sample is dropped: 0.05 s gives 22050 * 0.05 = 1102.5, so 1102 samples.
    const double n = std::trunc(static_cast<double>(SR) * dur);
    return n > 0.0 ? static_cast<std::size_t>(n) : 0;
}

// The background tune: 32 beats over a four-note bass line, each first beat
// followed by a short octave blip.
constexpr double BGM_BASS[4] = {110, 130, 146, 164};
constexpr int BGM_BEATS = 32;

Signal background_tune() {
    Signal tune;
    for (int i = 0; i < BGM_BEATS; ++i) {
        const double f = BGM_BASS[i % 4];
        const Signal beat = tone(f, 0.18, 0.18, 10);
        tune.insert(tune.end(), beat.begin(), beat.end());
        // True for i = 0, 4 ... 28. The blip is appended, not mixed in, so eight blips of 0.09 s
        // stretch the 32 beats of 0.18 s from 5.76 s to about 6.48 s.
        if (i % 4 == 0) {
            const Signal blip = tone(2 * f, 0.09, 0.1, 16);
            tune.insert(tune.end(), blip.begin(), blip.end());
        }
    }
    return tune;
}

}  // namespace

Signal tone(double freq, double dur, double vol, double decay) {
    Signal out(sample_count(dur));
    for (std::size_t k = 0; k < out.size(); ++k) {
        const double t = static_cast<double>(k) / SR;
        // The sine starts at zero, so a tone begins without a jump. Its end is cut where the decay
        // has brought it: decay 20 over 0.08 s leaves e^-1.6, about a fifth of `vol`.
        out[k] = std::sin(2.0 * M_PI * freq * t) * std::exp(-decay * t) * vol;
    }
    return out;
}

Signal noise_burst(double dur, double vol) {
    RandomSource rng(42);  // fresh on every call: equal lengths give equal noise
    Signal out(sample_count(dur));
    for (std::size_t k = 0; k < out.size(); ++k) {
        const double t = static_cast<double>(k) / SR;
        const double u = rng.uniform() * 2.0 - 1.0;
        out[k] = u * std::exp(-6.0 * t) * vol;
    }
    return out;
}

Signal mix(const std::vector<Signal>& parts) {
    if (parts.empty()) return Signal(1, 0.0);
    std::size_t n = 0;
    for (const Signal& p : parts) n = std::max(n, p.size());
    Signal out(n, 0.0);
    // All parts start together, and a shorter one adds nothing after its end. The sum is not
    // limited here; _write_wav clips whatever passes 1.
    for (const Signal& p : parts)
        for (std::size_t k = 0; k < p.size(); ++k) out[k] += p[k];
    return out;
}

namespace {

// A WAV file built in memory through libsndfile's virtual I/O.
struct MemoryFile {
    std::string bytes;
    // The next byte to read or write, shared by all the callbacks; a seek may leave it past the
    // end of `bytes`.
    sf_count_t at = 0;
};

sf_count_t memory_length(void* file) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(file)->bytes.size()); }

sf_count_t memory_seek(sf_count_t offset, int whence, void* file) {
    auto* memory = static_cast<MemoryFile*>(file);
    const sf_count_t base = whence == SEEK_CUR ? memory->at
                            : whence == SEEK_END ? static_cast<sf_count_t>(memory->bytes.size())
                                                 : 0;
    // Stops at the start but not at the end: a later write past the end makes memory_write fill
    // the gap with zero bytes.
    memory->at = std::max<sf_count_t>(0, base + offset);
    return memory->at;
}

sf_count_t memory_read(void* out, sf_count_t count, void* file) {
    auto* memory = static_cast<MemoryFile*>(file);
    const auto size = static_cast<sf_count_t>(memory->bytes.size());
    // Near the end fewer bytes are given than asked: 100 bytes, position 90 and count 20 give 10.
    const sf_count_t n = std::clamp<sf_count_t>(size - memory->at, 0, count);
    std::copy_n(memory->bytes.data() + memory->at, n, static_cast<char*>(out));
    memory->at += n;
    return n;
}

sf_count_t memory_write(const void* in, sf_count_t count, void* file) {
    auto* memory = static_cast<MemoryFile*>(file);
    const auto end = static_cast<std::size_t>(memory->at + count);
    // Grows only when the write passes the end, so going back to rewrite the header keeps the
    // samples behind it.
    if (memory->bytes.size() < end) memory->bytes.resize(end);
    std::copy_n(static_cast<const char*>(in), count, memory->bytes.data() + memory->at);
    memory->at += count;
    return count;
}

sf_count_t memory_tell(void* file) { return static_cast<MemoryFile*>(file)->at; }

}  // namespace

void _write_wav(const std::filesystem::path& path, const Signal& samples, int sr) {
    // For example 0.5 becomes 16383 and -1.0 becomes -32767; -32768 never occurs.
    std::vector<short> frames(samples.size());
    std::transform(samples.begin(), samples.end(), frames.begin(), [](double s) {
        // Clip rather than wrap; the cast truncates toward zero.
        return static_cast<short>(std::clamp(s, -1.0, 1.0) * 32767.0);
    });

    SF_INFO info{};
    info.samplerate = sr;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // Built in memory and written whole: a full disk leaves the old file or none.
    SF_VIRTUAL_IO io{memory_length, memory_seek, memory_read, memory_write, memory_tell};
    // libsndfile keeps the pointer to this object and calls back through it until sf_close, so it
    // must outlive `file`.
    MemoryFile memory;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (file == nullptr) throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr));
    const auto count = static_cast<sf_count_t>(frames.size());
    // An empty signal skips the write and still yields a WAV, with a header and no frames.
    const sf_count_t written = frames.empty() ? 0 : sf_write_short(file, frames.data(), count);
    // Taken before sf_close, which frees the handle the text is asked from.
    const std::string write_error = written == count ? "" : sf_strerror(file);
    // Closed before either throw, so the handle is freed on failure too. Closing also completes
    // the header, so `bytes` is whole only after this.
    const int close_status = sf_close(file);
    if (written != count) throw std::runtime_error("cannot write " + path.string() + ": " + write_error);
    if (close_status != 0) {
        throw std::runtime_error("cannot write " + path.string() + ": " + sf_error_number(close_status));
    }
    // A bare file name has no parent, and there is no folder to create.
    if (path.has_parent_path()) make_folder(path.parent_path());
    write_file_atomically(path, memory.bytes);
}

namespace {

// How each effect is made: a missing one fails to compile.
struct SoundRecipe {
    Sound kind;
    Signal (*make)();
};
// The longest part sets an effect's length: explode lasts 0.35 s through its noise, though its 80
// Hz tone ends at 0.3 s.
constexpr auto SOUND_RECIPES = kind_table<Sound, SoundRecipe>({
    {Sound::shoot, [] { return mix({tone(880, 0.08, 0.25, 20), tone(1320, 0.06, 0.12, 25)}); }},
    {Sound::place, [] { return mix({tone(440, 0.1, 0.2, 10), tone(660, 0.12, 0.15, 12)}); }},
    {Sound::explode, [] { return mix({noise_burst(0.35, 0.4), tone(80, 0.3, 0.2, 6)}); }},
    {Sound::hit, [] { return mix({tone(220, 0.12, 0.3, 14), noise_burst(0.08, 0.15)}); }},
    {Sound::leak, [] { return mix({tone(160, 0.25, 0.35, 5), tone(120, 0.3, 0.25, 4)}); }},
    {Sound::wave, [] { return mix({tone(523, 0.15, 0.2, 8), tone(659, 0.15, 0.18, 8), tone(784, 0.2, 0.16, 6)}); }},
    {Sound::ui, [] { return tone(700, 0.05, 0.15, 18); }},
});

}  // namespace

void synthesize_all(const std::filesystem::path& out_dir, std::ostream& out) {
    const std::filesystem::path sfx = out_dir / "sfx";
    make_folder(sfx);
    // The kind's text is also the file name, so renaming a kind renames its file.
    for (const SoundRecipe& recipe : SOUND_RECIPES) _write_wav(sfx / (std::string(to_string(recipe.kind)) + ".wav"), recipe.make());
    _write_wav(sfx / BGM_FILE, background_tune());
    out << "Synthesized SFX → " << sfx.string() << '\n';
}

}  // namespace orvel
