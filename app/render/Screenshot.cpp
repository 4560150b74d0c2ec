#include "app/render/Screenshot.hpp"

#include <SDL.h>
#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace Render {
namespace {

// libdeflate's fastest level: a rendered frame is mostly flat colour, which it finds as well without row
// filters, and it compresses such a frame in two thirds of zlib's fastest time to a file a tenth smaller.
constexpr int kCompressionLevel = 1;
// Longest IDAT chunk written; a picture's data is split into as many as it needs.
constexpr size_t kChunkBytes = size_t{1} << 20;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// What a screenshot keeps between shots on its thread: the filtered rows, the compressed stream and the
// compressor's own tables, so a run of shots allocates nothing after the first.
struct Buffers {
    std::vector<uint8_t> rows, compressed;
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor{libdeflate_alloc_compressor(kCompressionLevel)};
};

void PutBigEndian(uint8_t* out, uint32_t v) {
    out[0] = static_cast<uint8_t>(v >> 24), out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8), out[3] = static_cast<uint8_t>(v);
}

// One PNG chunk: length, type, data and the CRC of type and data.
bool WriteChunk(std::FILE* file, const char (&type)[5], const uint8_t* data, size_t size) {
    uint8_t head[8];
    PutBigEndian(head, static_cast<uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uint32_t crc = libdeflate_crc32(0, head + 4, 4);
    if (size) crc = libdeflate_crc32(crc, data, size);
    uint8_t tail[4];
    PutBigEndian(tail, crc);
    return std::fwrite(head, 1, 8, file) == 8 && (size == 0 || std::fwrite(data, 1, size, file) == size) &&
           std::fwrite(tail, 1, 4, file) == 4;
}

// An opaque 8-bit RGB picture whose rows, each led by its filter byte, are compressed in `zlib`.
bool WritePng(std::FILE* file, int width, int height, const uint8_t* zlib, size_t size) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t header[13];
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;    // bits per channel
    header[9] = 2;    // RGB
    header[10] = 0;   // deflate
    header[11] = 0;   // adaptive filtering (every row says "none")
    header[12] = 0;   // not interlaced
    if (std::fwrite(kSignature, 1, sizeof kSignature, file) != sizeof kSignature) return false;
    if (!WriteChunk(file, "IHDR", header, sizeof header)) return false;
    for (size_t at = 0; at < size; at += kChunkBytes)
        if (!WriteChunk(file, "IDAT", zlib + at, std::min(kChunkBytes, size - at))) return false;
    return WriteChunk(file, "IEND", nullptr, 0);
}

}  // namespace

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w < 1 || h < 1) {
        error = "no picture to save";
        return false;
    }
    thread_local Buffers buffers;
    if (!buffers.compressor) {
        error = "cannot write " + path + ": out of memory";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    // Read as 24-bit RGB (screenshots are opaque, whatever alpha the drawing left behind) straight into the
    // rows PNG compresses: each row is led by its filter byte, so the rows lie one byte further apart.
    const size_t rowBytes = static_cast<size_t>(w) * 3 + 1;
    std::vector<uint8_t>& rows = buffers.rows;
    rows.resize(rowBytes * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rows.data() + 1, static_cast<int>(rowBytes)) != 0) {
        error = std::string("cannot read the picture: ") + SDL_GetError();
        return false;
    }
    for (size_t y = 0; y < static_cast<size_t>(h); ++y) rows[y * rowBytes] = 0;   // no filter
    std::vector<uint8_t>& compressed = buffers.compressed;
    compressed.resize(libdeflate_zlib_compress_bound(buffers.compressor.get(), rows.size()));
    const size_t size =
        libdeflate_zlib_compress(buffers.compressor.get(), rows.data(), rows.size(), compressed.data(), compressed.size());
    if (size == 0) {
        error = "cannot write " + path + ": the picture did not compress";
        return false;
    }

    // Written beside the target and renamed, so a reader never sees half a file.
    const std::string temp = path + ".part";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = WritePng(out, w, h, compressed.data(), size);
    if (!ok) error = "cannot write " + path + ": " + std::strerror(errno);
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        error = "cannot write " + path + ": " + std::strerror(errno);
    }
    if (ok) {
        std::filesystem::rename(temp, file, ec);
        if (ec) {
            ok = false;
            error = "cannot write " + path + ": " + ec.message();
        }
    }
    if (!ok) std::filesystem::remove(temp, ec);
    return ok;
}

}  // namespace Render
