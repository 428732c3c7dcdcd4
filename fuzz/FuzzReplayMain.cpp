// Runs a fuzz entry point without libFuzzer: every file of a corpus directory, then a number of
// deterministic mutations of them, so the normal test suite catches a regression on the known inputs.
//
//     <replay> CORPUS_DIR [MUTATIONS [DICTIONARY]]
//
// DICTIONARY is a file in libFuzzer's -dict format; its tokens are what mutations insert, so the same
// file steers both the fuzzer and the replay towards the syntax of one parser.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// False when a file could not be read whole: a seed that silently replays as empty tests nothing.
bool readFile(const std::filesystem::path& path, std::string& contents) {
    std::ifstream file(path, std::ios::binary);
    contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad() && file.is_open();
}

// Sorted by name, so the mutations (which pick seeds by index) do not depend on directory order.
std::optional<std::vector<std::string>> readCorpus(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (entry.is_regular_file()) {
            paths.push_back(entry.path());
        }
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> inputs(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!readFile(paths[i], inputs[i])) {
            std::fprintf(stderr, "cannot read %s\n", paths[i].c_str());
            return std::nullopt;
        }
    }
    return inputs;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// One dictionary line: [name=]"token", the token with \\, \" and \xNN escapes. Comments, blank lines
// and anything malformed give no token.
std::optional<std::string> parseDictionaryLine(const std::string& line) {
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open + 1) {
        return std::nullopt;
    }
    std::string token;
    for (size_t i = open + 1; i < close; ++i) {
        if (line[i] != '\\' || i + 1 >= close) {
            token += line[i];
        } else if (line[i + 1] == 'x' && i + 3 < close && hexDigit(line[i + 2]) >= 0 &&
                   hexDigit(line[i + 3]) >= 0) {
            token += static_cast<char>(hexDigit(line[i + 2]) * 16 + hexDigit(line[i + 3]));
            i += 3;
        } else {
            token += line[++i];
        }
    }
    return token;
}

std::optional<std::vector<std::string>> readDictionary(const char* path) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "cannot read dictionary %s\n", path);
        return std::nullopt;
    }
    std::vector<std::string> tokens;
    for (std::string line; std::getline(file, line);) {
        if (std::optional<std::string> token = parseDictionaryLine(line)) {
            tokens.push_back(*token);
        }
    }
    if (tokens.empty()) {
        std::fprintf(stderr, "no tokens in dictionary %s\n", path);
        return std::nullopt;
    }
    return tokens;
}

// JSON punctuation, for the targets that bring no dictionary of their own.
std::vector<std::string> defaultTokens() {
    static const char kPunctuation[] = "{}[]\",:-0123456789.eEtfn \\";
    std::vector<std::string> tokens;
    for (size_t i = 0; i + 1 < sizeof kPunctuation; ++i) {
        tokens.emplace_back(1, kPunctuation[i]);
    }
    return tokens;
}

// Byte flips, insertions of syntax tokens, deletions and splices: the damage a truncated download or
// a careless hand edit does to a document.
std::string mutate(const std::vector<std::string>& corpus, const std::vector<std::string>& tokens,
                   std::mt19937& random) {
    std::string input = corpus[random() % corpus.size()];
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < edits && !input.empty(); ++i) {
        const size_t at = random() % input.size();
        switch (random() % 4) {
            case 0:
                input[at] = static_cast<char>(random() & 0xFF);
                break;
            case 1:
                input.insert(at, tokens[random() % tokens.size()]);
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
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [MUTATIONS [DICTIONARY]]\n", argv[0]);
        return 2;
    }
    const std::optional<std::vector<std::string>> corpus = readCorpus(argv[1]);
    if (!corpus || corpus->empty()) {
        std::fprintf(stderr, "no readable corpus in %s\n", argv[1]);
        return 1;
    }
    const long mutations = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1000;
    const std::optional<std::vector<std::string>> tokens =
        argc > 3 ? readDictionary(argv[3]) : defaultTokens();
    if (!tokens) {
        return 1;
    }
    size_t replayed = 0;
    for (const std::string& input : *corpus) {
        run(input);
        ++replayed;
    }
    std::mt19937 random(20240611u);
    long mutated = 0;
    for (; mutated < mutations; ++mutated) {
        run(mutate(*corpus, *tokens, random));
    }
    // The suite matches this line, so a replay that quietly ran fewer inputs fails.
    std::printf("replayed %zu corpus inputs and %ld mutations\n", replayed, mutated);
    return 0;
}
