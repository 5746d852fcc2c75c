// The real program started on a copy of the generated data folder in which one
// file is truncated or garbage. It either starts without that optional medium
// (sound, cursor) or gives up with the start-up box; it never crashes. Run
// under the sanitizer build as well, where a bad read ends the program with
// a report instead.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/app_process.h"

namespace fs = std::filesystem;

namespace {

const char kFailedStart[] = "起動に失敗しました";

// NanVertices (for .msh files): the header and the subsets are kept, every
// word of the vertex data becomes a NaN.
enum Damage { Truncate, Garbage, NanVertices };
enum Outcome { Starts, FailsToStart };

struct Case {
    const char* file;  // under data/
    Damage damage;
    Outcome outcome;
};

const char* DamageName(Damage d) { return d == Truncate ? "truncated" : d == Garbage ? "garbage" : "nan_vertices"; }

void PrintTo(const Case& c, std::ostream* os) { *os << c.file << " " << DamageName(c.damage); }

// The program with a data folder of its own beside it, sharing every file of
// the generated folder but the damaged one.
class DamagedData : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        root = AppMakeTempFolder("kairomi_damaged");
        ASSERT_FALSE(root.empty());
        fs::create_directories(root + "/home");
        fs::create_directories(root + "/run");
        chmod((root + "/run").c_str(), 0700);
        std::error_code error;
        fs::copy_file(std::string(KAIROMI_BIN_DIR) + "/kairomi", root + "/kairomi", error);
        ASSERT_FALSE(error) << error.message();
        const fs::path data(KAIROMI_DATA_DIR);
        fs::create_directories(root + "/data");
        for (auto it = fs::recursive_directory_iterator(data); it != fs::recursive_directory_iterator(); ++it) {
            fs::path target = fs::path(root) / "data" / fs::relative(it->path(), data);
            if (it->is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(it->path(), target);
        }
    }
    void TearDown() override { AppRemoveFolder(root); }

    void Damage(const Case& c) {
        fs::path target = fs::path(root) / "data" / c.file;
        std::vector<char> bytes;
        {
            std::ifstream in(target, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_FALSE(bytes.empty()) << c.file;
        fs::remove(target);
        if (c.damage == Truncate) {
            bytes.resize(bytes.size() / 3);
        } else if (c.damage == NanVertices) {
            ASSERT_GE(bytes.size(), 16u);
            uint32_t dataSize = 0;
            std::memcpy(&dataSize, bytes.data() + 4, 4);
            ASSERT_LE(16u + dataSize, bytes.size());
            const uint32_t nan = 0x7FC00000u;
            for (size_t at = 16; at + 4 <= 16u + dataSize; at += 4) std::memcpy(bytes.data() + at, &nan, 4);
        } else {
            // Keep the first bytes (the header a reader checks first) and
            // scramble the rest, so counts and sizes read later lie.
            unsigned state = 12345;
            for (size_t i = 8; i < bytes.size(); ++i) {
                state = state * 1103515245u + 12345u;
                bytes[i] = (char)(state >> 16);
            }
        }
        std::ofstream out(target, std::ios::binary);
        out.write(bytes.data(), (std::streamsize)bytes.size());
    }

    std::string root;
};

TEST_P(DamagedData, StartsWithoutItOrFailsCleanly) {
    const Case& c = GetParam();
    Damage(c);
    std::vector<std::string> env = {"XDG_DATA_HOME=" + root + "/home", "XDG_RUNTIME_DIR=" + root + "/run",
                                    "PLATFORM_NONINTERACTIVE=1", "SDL_AUDIODRIVER=dummy",
                                    "SDL_VIDEODRIVER=offscreen"};
    // A program still running after a few seconds has started; the limit ends it.
    AppProcessResult r = RunAppProcess(root + "/kairomi", env, 8000);
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.signaled) << c.file << "\n" << r.output;
    if (c.outcome == Starts) {
        EXPECT_TRUE(r.timedOut) << c.file << " should not stop the start\n" << r.output;
    } else {
        EXPECT_FALSE(r.timedOut) << c.file;
        EXPECT_EQ(r.exitCode, 1) << r.output;  // a failed start is not a success
        EXPECT_NE(r.output.find(kFailedStart), std::string::npos) << c.file << "\n" << r.output;
        // stderr names the file that stopped the start.
        EXPECT_NE(r.output.find(std::string("/data/") + c.file + ": "), std::string::npos) << r.output;
    }
}

const Case kCases[] = {
    {"periphery/periphery.dat", Truncate, FailsToStart},
    {"periphery/periphery.dat", Garbage, FailsToStart},
    // The code table is a plain list of codes: a shorter one is still a
    // table, and the glyphs past its end draw as the blank cell.
    {"periphery/fid.dat", Truncate, Starts},
    {"fish/fish.dat", Garbage, FailsToStart},
    {"fish/fh00.fh", Truncate, FailsToStart},
    {"fish/fn00.msh", Garbage, FailsToStart},
    {"aqua/aqua.msh", Truncate, FailsToStart},
    // Read as it stands, the tank would be drawn as a wash across the screen.
    {"aqua/aqua.msh", NanVertices, FailsToStart},
    {"aqua/ground.x", Garbage, FailsToStart},
    {"rock/hli01.x", Truncate, FailsToStart},
    {"snd/bgm.wav", Truncate, Starts},
    {"snd/scoin.wav", Garbage, Starts},
    {"cursor.tga", Garbage, Starts},
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.file;
    for (char& ch : name)
        if (!isalnum((unsigned char)ch)) ch = '_';
    return name + "_" + DamageName(info.param.damage);
}

INSTANTIATE_TEST_SUITE_P(EachKindOfFile, DamagedData, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
