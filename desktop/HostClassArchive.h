#pragma once

#include <string>
#include <vector>

// The class-data archive of the host's start-up classes, "host.jsa" beside host.jar. The build makes it from
// one launcher run (cmake/HostClassArchive.cmake); with it the VM maps those classes in already parsed and
// verified, with their lambda classes made, instead of reading them from the jar.
//
// The archive is only an aid: one older than its host.jar (the jar was rebuilt since) is left out, and one
// the VM refuses (another JDK, a jar moved with it) costs nothing but the time it would have saved.
class HostClassArchive {
public:
    static constexpr const char* kFileName = "host.jsa";

    struct Choice {
        // What the VM is given: empty when there is no archive to use.
        std::vector<std::string> vmOptions;
        // Why, for the log: which archive is used or why the one there is not.
        std::string note;
    };

    static std::string pathFor(const std::string& hostJar);
    static Choice choose(const std::string& hostJar);
};
