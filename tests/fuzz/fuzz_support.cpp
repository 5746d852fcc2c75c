#include "tests/fuzz/fuzz_support.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

std::string g_folder;

void RemoveFolder() {
    std::error_code error;
    if (!g_folder.empty()) std::filesystem::remove_all(g_folder, error);
}

// A run that ends on a finding exits without atexit handlers; the folders of
// such runs (their process gone) are removed by the next run.
void RemoveFoldersOfEndedRuns(const std::string& base) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        std::string name = entry.path().filename().string();
        const std::string prefix = "kairomi_fuzz_";
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), error);
    }
}

}  // namespace

const std::string& FuzzFolder() {
    if (g_folder.empty()) {
        // Memory-backed when the machine has it: every run writes a file.
        struct stat st;
        std::string base = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
        RemoveFoldersOfEndedRuns(base);
        std::string pattern = base + "/kairomi_fuzz_" + std::to_string(getpid()) + "_XXXXXX";
        if (!mkdtemp(&pattern[0])) {
            std::perror("mkdtemp");
            std::abort();
        }
        g_folder = pattern + "/";
        std::atexit(RemoveFolder);
    }
    return g_folder;
}

std::string FuzzWriteFile(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = FuzzFolder() + name;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || (size && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

RecordingDevice* FuzzDevice() {
    static RecordingDevice* device = new RecordingDevice;  // lives for the run
    device->ClearRecords();
    return device;
}
