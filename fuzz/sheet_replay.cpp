// Runs the spreadsheet reader's checks on every file of the corpus folders
// named on the command line, then on a fixed series of files made by changing
// them (always the same ones: the random source has a constant seed): bytes
// changed, cut, repeated, or one of the characters that matter to a CSV file
// put in. A missing or empty corpus folder is an error.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::mt19937::result_type kSeed = 1200;
constexpr long kMadeUpFiles = 200000;

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What matters to the reader: quotes, separators, line ends, marks and the
// first bytes of multi-byte characters.
constexpr uint8_t kTelling[] = {'"',  ',',  ';',  '\t', '\r', '\n', ' ',  0xEF, 0xBB, 0xBF, 0xFF, 0xFE,
                                0x81, 0x30, 0xE5, 0xA4, 0x96, 0xCD, 0xE2, '(',  ')',  '0',  0x00};

Bytes Changed(Bytes bytes, std::mt19937& random) {
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
        const auto at = bytes.empty() ? 0 : random() % (bytes.size() + 1);
        switch (random() % 5) {
        case 0:
            bytes.insert(bytes.begin() + at, kTelling[random() % std::size(kTelling)]);
            break;
        case 1:
            if (at < bytes.size())
                bytes[at] = static_cast<uint8_t>(random());
            break;
        case 2:
            if (at < bytes.size())
                bytes.erase(bytes.begin() + at);
            break;
        case 3:
            bytes.resize(at);
            break;
        default: {
            const Bytes copy(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + 40));
            bytes.insert(bytes.end(), copy.begin(), copy.end());
        }
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) {
            if (entry.is_regular_file())
                seeds.push_back(ReadFile(entry.path()));
        }
        if (error) {
            std::fprintf(stderr, "cannot read the corpus folder %s\n", argv[i]);
            return 2;
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER... (with files in them)\n", argv[0]);
        return 2;
    }
    for (const Bytes& seed : seeds)
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
    std::mt19937 random(kSeed);
    for (long i = 0; i < kMadeUpFiles; ++i) {
        const Bytes file = Changed(seeds[random() % seeds.size()], random);
        LLVMFuzzerTestOneInput(file.data(), file.size());
    }
    std::printf("sheet_replay: %zu corpus files and %ld made-up files read, every promise kept\n", seeds.size(),
                kMadeUpFiles);
    return 0;
}
