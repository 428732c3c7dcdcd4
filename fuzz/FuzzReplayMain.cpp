// Runs a fuzz entry point without libFuzzer: every file of a corpus directory, then a number of
// deterministic mutations of them, so the normal test suite catches a regression on the known inputs.
#include <cstddef>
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

std::vector<std::string> readCorpus(const std::filesystem::path& directory) {
    std::vector<std::string> inputs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return inputs;
}

// Byte flips, insertions of JSON punctuation, deletions and splices: the damage a truncated download or
// a careless hand edit does to a document.
std::string mutate(const std::vector<std::string>& corpus, std::mt19937& random) {
    static const char kPunctuation[] = "{}[]\",:-0123456789.eEtfn \\";
    std::string input = corpus[random() % corpus.size()];
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < edits && !input.empty(); ++i) {
        const size_t at = random() % input.size();
        switch (random() % 4) {
            case 0:
                input[at] = static_cast<char>(random() & 0xFF);
                break;
            case 1:
                input.insert(at, 1, kPunctuation[random() % (sizeof kPunctuation - 1)]);
                break;
            case 2:
                input.erase(at, 1 + random() % 16);
                break;
            default: {
                const std::string& other = corpus[random() % corpus.size()];
                const size_t from = other.empty() ? 0 : random() % other.size();
                input.insert(at, other.substr(from, 1 + random() % 64));
                break;
            }
        }
    }
    return input;
}

void run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [MUTATIONS]\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> corpus = readCorpus(argv[1]);
    if (corpus.empty()) {
        std::fprintf(stderr, "no corpus files in %s\n", argv[1]);
        return 1;
    }
    const long mutations = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1000;
    for (const std::string& input : corpus) {
        run(input);
    }
    std::mt19937 random(20240611u);
    for (long i = 0; i < mutations; ++i) {
        run(mutate(corpus, random));
    }
    std::printf("replayed %zu corpus inputs and %ld mutations\n", corpus.size(), mutations);
    return 0;
}
