// Runs the fuzz target over saved inputs, without libFuzzer, so the corpus
// is an ordinary test in every build. Arguments are files or folders.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// An input that cannot be read would otherwise pass as an empty one.
bool replay(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        std::fprintf(stderr, "dialogue_fuzz_replay: cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(stream), {}};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t replayed = 0;
    bool all_read = true;
    const auto replay_one = [&](const std::filesystem::path& file) {
        all_read = replay(file) && all_read;
        ++replayed;
    };
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file())
                    replay_one(entry.path());
            }
        } else {
            replay_one(path);
        }
    }
    if (!all_read)
        return 1;
    if (replayed == 0) {
        std::fprintf(stderr, "dialogue_fuzz_replay: no inputs given\n");
        return 1;
    }
    std::printf("replayed %zu inputs\n", replayed);
    return 0;
}
