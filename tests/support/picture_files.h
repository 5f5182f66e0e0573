#pragma once
// Picture files for screens that send them (the gallery picker answers with their paths), in a
// fresh folder whose path holds a blank: file names are sent exactly as given.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/file_load.h"
#include "engine/picture.h"
#include "support/temp_dir.h"

namespace testing_support {

struct PictureFiles {
    std::filesystem::path dir;
    // A folder of its own, never one a killed run left behind.
    PictureFiles() : dir(FreshTempDir("ludo pictures ")) {}
    ~PictureFiles() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A w x h PNG of one colour; returns its path.
    std::string Png(const std::string& name, int w = 40, int h = 30,
                    std::array<std::uint8_t, 3> rgb = {200, 60, 60}) {
        eng::Picture p;
        p.width = w;
        p.height = h;
        p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
            p.rgba[i] = rgb[0];
            p.rgba[i + 1] = rgb[1];
            p.rgba[i + 2] = rgb[2];
            p.rgba[i + 3] = 255;
        }
        return Write(name, eng::EncodePng(p));
    }
    // A PNG of random pixels: hardly compresses, so its size is about w x h x 4 bytes.
    std::string NoisePng(const std::string& name, int w, int h) {
        eng::Picture p;
        p.width = w;
        p.height = h;
        p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        std::mt19937 gen(7);
        for (auto& b : p.rgba) b = static_cast<std::uint8_t>(gen());
        return Write(name, eng::EncodePng(p));
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        auto path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    static std::string Read(const std::string& path) { return eng::ReadFileNow(path).bytes; }
};

}  // namespace testing_support
