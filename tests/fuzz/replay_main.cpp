// A fuzz target's inputs without libFuzzer, for a build that has none (the WebAssembly one):
// every seed of the corpus, then a fixed number of seeded mutations of them (bytes flipped,
// replaced, inserted and dropped, runs cut out and repeated). The target aborts on any broken
// rule, as under libFuzzer. Usage: replay CORPUS_DIR COUNT [MAX_LEN]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Input = std::vector<uint8_t>;

Input mutated(Input in, std::mt19937& random, size_t maxLength)
{
    const auto below = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
    const int changes = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < changes; ++i) {
        switch (random() % 6) {
        case 0: // flip a bit
            if (!in.empty())
                in[below(in.size())] ^= static_cast<uint8_t>(1u << (random() % 8));
            break;
        case 1: // any byte
            if (!in.empty())
                in[below(in.size())] = static_cast<uint8_t>(random());
            break;
        case 2: // a byte of the kind the readings care about
            if (!in.empty()) {
                static const char kInteresting[] = "0123456789.,-+Ee \t\r\n";
                in[below(in.size())] = static_cast<uint8_t>(kInteresting[below(sizeof kInteresting - 1)]);
            }
            break;
        case 3: // insert
            in.insert(in.begin() + static_cast<std::ptrdiff_t>(below(in.size() + 1)), static_cast<uint8_t>(random()));
            break;
        case 4: // drop a run
            if (!in.empty()) {
                const size_t at = below(in.size());
                const size_t n = 1 + below(std::min<size_t>(16, in.size() - at));
                in.erase(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + n));
            }
            break;
        case 5: // repeat a run
            if (!in.empty()) {
                const size_t at = below(in.size());
                const size_t n = 1 + below(std::min<size_t>(16, in.size() - at));
                const Input run(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + n));
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(below(in.size() + 1)), run.begin(), run.end());
            }
            break;
        }
    }
    if (in.size() > maxLength)
        in.resize(maxLength);
    return in;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR COUNT [MAX_LEN]\n", argv[0]);
        return 2;
    }
    std::vector<Input> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::ifstream file(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::sort(seeds.begin(), seeds.end()); // the directory's order is not fixed
    const long count = std::atol(argv[2]);
    const size_t maxLength = argc > 3 ? static_cast<size_t>(std::atol(argv[3])) : 600;
    for (const Input& seed : seeds)
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
    std::mt19937 random(20261216);
    for (long i = 0; i < count && !seeds.empty(); ++i) {
        const Input in = mutated(seeds[random() % seeds.size()], random, maxLength);
        LLVMFuzzerTestOneInput(in.data(), in.size());
    }
    std::printf("%zu seeds and %ld mutations passed\n", seeds.size(), count);
    return 0;
}
