// A fixture for the 2D media tests that read files: the recording device and
// a temporary data folder with its periphery subfolder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include "tests/support/media2d_fakes.h"
#include "tests/support/temp_folder.h"

class Media2dFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        dir_ = temp_.Path().substr(0, temp_.Path().size() - 1);
        mkdir((dir_ + "/periphery").c_str(), 0755);
        data_ = dir_ + "\\";
    }
    std::string Periphery(const char* name) const { return dir_ + "/periphery/" + name; }
    RecordingDevice device_ = Media2dDevice();
    TempFolder temp_{"media2d"};
    // The folder without its trailing slash, and as the program names it.
    std::string dir_, data_;
};
