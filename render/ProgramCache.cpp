/*
 * Keeps linked program binaries in memory between one read of the cache file and one write of it.
 * The constructor parses the file for the given driver, find() and store() work on the map, and
 * save() writes it out and empties it, so it belongs after the last lookup. A file that is
 * missing, unreadable or rejected leaves the map empty, which callers see as plain misses.
 */
#include "render/ProgramCache.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace hw::render {
namespace {

constexpr char Magic[4] = {'H', 'W', 'P', 'C'};
constexpr uint32_t Version = 1;
constexpr size_t MaxDriver = 1024;

void Put(std::string& out, const void* data, size_t size) {
    out.append(static_cast<const char*>(data), size);
}

// Writes the value's bytes as they lie in memory, so the file follows the byte order of the
// machine.
template <class T>
void PutValue(std::string& out, T v) {
    Put(out, &v, sizeof v);
}

// Reads from the front of `in`, false when it holds too few bytes.
struct Reader {
    std::string_view in;
    bool take(void* out, size_t size) {
        // On failure nothing is consumed and `out` is left as it was.
        if (in.size() < size) return false;
        std::memcpy(out, in.data(), size);
        in.remove_prefix(size);
        return true;
    }
    template <class T>
    bool value(T& v) {
        return take(&v, sizeof v);
    }
};

}  // namespace

ProgramCache::ProgramCache(std::filesystem::path file, std::string driver)
    : file_(std::move(file)), driver_(std::move(driver)) {
    std::error_code ec;
    // With an error code given, a failing check counts as no file instead of throwing.
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return;
    std::string bytes, error;
    if (!ReadWholeFile(file_, bytes, &error)) {
        Log::Warning("The shader cache " + file_.string() + " cannot be read (" + error +
                     "); the shaders are compiled anew");
        return;
    }
    auto entries = Parse(bytes, driver_);
    if (!entries) {
        Log::Info("The shader cache " + file_.string() +
                  " is not this driver's or is damaged; the shaders are compiled anew");
        return;
    }
    entries_ = std::move(*entries);
}

uint64_t ProgramCache::Key(std::string_view label, bool gles, std::string_view vertex,
                           std::string_view fragment) {
    // FNV-1a over the parts, each ended by a byte no source holds.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::string_view part) {
        for (char c : part) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        // Without the end mark, "ab" followed by "c" would hash the same as "a" followed by "bc".
        h ^= 0xFF;
        h *= 1099511628211ull;
    };
    mix(label);
    mix(gles ? "es" : "gl");
    mix(vertex);
    mix(fragment);
    return h;
}

// The pointer is good until save() empties the map.
const ProgramCache::Binary* ProgramCache::find(uint64_t key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

// Drops silently what the reader would refuse. Once 64 entries are held, even a new binary for a
// known key is turned away.
void ProgramCache::store(uint64_t key, Binary binary) {
    if (file_.empty() || binary.bytes.empty() || binary.bytes.size() > MaxBinary ||
        entries_.size() >= MaxEntries)
        return;
    entries_[key] = std::move(binary);
    changed_ = true;
}

void ProgramCache::save() {
    if (changed_ && !file_.empty()) {
        std::string error;
        if (!WriteFileAtomically(file_, Serialize(driver_, entries_), &error))
            Log::Warning("The shader cache " + file_.string() + " cannot be written: " + error);
    }
    // Reset even when writing failed, so a failed write is not tried again.
    changed_ = false;
    entries_.clear();
}

// The order and widths here have to match Parse(). A driver string of 10 characters makes a header
// of 4 + 4 + 4 + 10 + 4 = 26 bytes; each entry then takes 16 bytes and its binary.
std::string ProgramCache::Serialize(const std::string& driver,
                                    const std::map<uint64_t, Binary>& entries) {
    std::string out;
    Put(out, Magic, sizeof Magic);
    PutValue(out, Version);
    PutValue(out, static_cast<uint32_t>(driver.size()));
    Put(out, driver.data(), driver.size());
    PutValue(out, static_cast<uint32_t>(entries.size()));
    for (const auto& [key, b] : entries) {
        PutValue(out, key);
        PutValue(out, b.format);
        PutValue(out, static_cast<uint32_t>(b.bytes.size()));
        Put(out, b.bytes.data(), b.bytes.size());
    }
    return out;
}

// All or nothing: one bad entry rejects the whole file, so no half-read map gets out.
std::optional<std::map<uint64_t, ProgramCache::Binary>> ProgramCache::Parse(
    std::string_view bytes, const std::string& driver) {
    Reader r{bytes};
    char magic[4] = {};
    uint32_t version = 0, driverSize = 0, count = 0;
    // Each check relies on those before it: the driver's length is tested against the bytes left
    // before it is used to cut them.
    if (!r.take(magic, sizeof magic) || std::memcmp(magic, Magic, sizeof Magic) != 0 ||
        !r.value(version) || version != Version || !r.value(driverSize) || driverSize > MaxDriver ||
        driverSize > r.in.size())
        return std::nullopt;
    if (r.in.substr(0, driverSize) != driver) return std::nullopt;
    r.in.remove_prefix(driverSize);
    if (!r.value(count) || count > MaxEntries) return std::nullopt;
    std::map<uint64_t, Binary> out;
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        uint32_t size = 0;
        Binary b;
        // The size is checked before it is used, so a damaged length neither reads past the end
        // nor asks for a huge buffer.
        if (!r.value(key) || !r.value(b.format) || !r.value(size) || size == 0 ||
            size > MaxBinary || size > r.in.size())
            return std::nullopt;
        b.bytes.assign(r.in.data(), r.in.data() + size);
        r.in.remove_prefix(size);
        out[key] = std::move(b);
    }
    // Bytes left over mean that the count and the contents disagree.
    if (!r.in.empty()) return std::nullopt;
    return out;
}

}  // namespace hw::render
