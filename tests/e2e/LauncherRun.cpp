/*
 * Starts the launcher as a child process, waits for it to end and hands back its exit status, its
 * output and the folder it wrote to. The output goes through a log file in that folder, which is
 * read once the child is gone, so the checks work on finished text. The folders made here are not
 * removed, so callers can still read screenshots and data files after the run.
 */
#include "tests/e2e/LauncherRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string LauncherRun::launcherPath() {
    return PHONICS_LAUNCHER;
}

std::string LauncherRun::makeTempDir() {
    char folder[] = "/tmp/phonics-e2e-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the template has to be a writable array and
    // not a string literal.
    return mkdtemp(folder) ? std::string(folder) : std::string();
}

std::string LauncherRun::makeReturningChildDataDir() {
    const std::string data = makeTempDir();
    if (!data.empty()) {
        std::ofstream(data + "/properties.txt")
            << "phonics-properties 1\nb\tvorn_service_agree\ttrue\ni\tphotointrocnt\t3\nend\t2\n";
    }
    return data;
}

LauncherResult LauncherRun::run(const std::vector<std::string>& args, const std::string& script,
                                const std::vector<std::string>& prefix) {
    LauncherResult result;
    result.outDir = makeTempDir();
    if (result.outDir.empty()) {
        // The exit code is still -1 here, so a check for status 0 fails.
        return result;
    }
    // The prefix goes in front: {"env", "A=1"} gives "env A=1 <launcher> ...", and the program
    // spawned is then env, found through PATH.
    std::vector<std::string> command = prefix;
    command.push_back(launcherPath());
    command.insert(command.end(), args.begin(), args.end());
    if (!script.empty()) {
        const std::string scriptPath = result.outDir + "/script.txt";
        std::ofstream(scriptPath) << script;
        command.insert(command.end(), {"--script", scriptPath});
    }
    command.insert(command.end(), {"--out", result.outDir});
    const std::string logPath = result.outDir + "/run.log";

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The actions run in the order they were added: stdout must already point at the log when
    // stderr is copied from it.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& word : command) {
        // These pointers lead into the strings of command, which must stay unchanged until the
        // spawn.
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        result.log = "cannot start " + command[0];
        return result;
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gets the shell's convention: signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.log = readFile(logPath);
    return result;
}

PngSize readPngSize(const std::string& path) {
    const std::string bytes = readFile(path);
    const std::string signature("\x89PNG\r\n\x1a\n", 8);
    // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each of width and height.
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return {};
    }
    const auto bigEndian = [&](size_t at) {
        int value = 0;
        for (size_t i = 0; i < 4; ++i) {
            // A plain char may be signed, and a byte such as 0x80 would then set the upper bits.
            // With the cast 00 00 02 80 gives 2 * 256 + 128 = 640.
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    return PngSize{bigEndian(16), bigEndian(20)};
}
