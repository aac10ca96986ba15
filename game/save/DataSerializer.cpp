/*
 * Moves whole byte buffers between memory and disk, turning failures into SerializationError. A
 * write either appends through C stdio or replaces the file through the engine's atomic write. A
 * read takes the file in one piece, with MaxFileSize as its limit.
 */
#include "game/save/DataSerializer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/platform/DataFolder.h"

namespace haulway {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void FailIo(const std::string& what, const std::string& path) {
    // errno is copied first because building the message may change it; for the same reason
    // callers must come here straight after the failing call.
    const int code = errno;
    throw SerializationError(what + " " + path + ": " + std::strerror(code),
                             std::error_code(code, std::generic_category()));
}

void WriteAll(std::FILE* f, std::span<const std::uint8_t> bytes, const std::string& path) {
    // An empty span may have a null data pointer, so fwrite is skipped for it.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        FailIo("cannot write", path);
    // fwrite may only have filled the stream's buffer, so a full disk can show up first at this
    // flush. FileCloser drops the result of fclose, which makes this the last step that reports an
    // error.
    if (std::fflush(f) != 0) FailIo("cannot write", path);
}

// Appends to the file, or replaces it whole with the engine's atomic write.
void WriteFile(const std::string& path, std::span<const std::uint8_t> bytes, bool append) {
    if (append) {
        File f(std::fopen(path.c_str(), "ab"));
        if (!f) FailIo("cannot open", path);
        WriteAll(f.get(), bytes, path);
        return;
    }
    std::string error;
    std::error_code code;
    if (!hw::WriteFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            &error, &code))
        throw SerializationError(error, code);
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::string bytes, error;
    if (!hw::ReadWholeFile(path, bytes, &error, DataSerializer::MaxFileSize))
        throw SerializationError(error);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

void DataSerializer::WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                                bool append) {
    WriteFile(path, bytes, append);
}

std::vector<std::uint8_t> DataSerializer::ReadBytes(const std::string& path) {
    return ReadFile(path);
}

}  // namespace haulway
