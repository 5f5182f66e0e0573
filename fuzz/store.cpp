// The key-value store loading any file: it never crashes, keeps what it could
// not read aside unchanged, and what it loads it saves and loads again alike.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/kv_store.h"
#include "fuzz_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Dir() {
    static const fs::path dir = [] {
        fuzz::SilenceLog();
        return fuzz::ScratchDir("store");
    }();
    return dir;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = Dir() / "prefs.json";
    const std::string content(reinterpret_cast<const char*>(data), size);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before Open reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    {
        eng::KeyValueStore store;
        store.Open(file);
        if (!store.SetAsideFile().empty()) {
            if (Slurp(store.SetAsideFile()) != content) std::abort();
        } else if (store.Set("fuzz", "value") && Slurp(file) != content) {  // written, not kept
            // A fresh store starts from the rewritten file, so this checks what Set put on disk.
            eng::KeyValueStore again;
            again.Open(file);
            if (!again.SetAsideFile().empty() || again.GetOr("fuzz", "") != "value") std::abort();
        }
    }
    // The stores are destroyed by now; emptying the directory keeps one input's files from
    // reaching the next.
    for (const auto& e : fs::directory_iterator(Dir())) fs::remove(e.path());
    return 0;
}
