// A scratch tree for the file calls of the layer: root/Data/Periphery/Pr.DDS
// in mixed case, so that lookups without case can be tried.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

class Win32Files : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        root_ = temp_.Path();
        root_.pop_back();  // the tests add "/..."
        ASSERT_EQ(mkdir((root_ + "/Data").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((root_ + "/Data/Periphery").c_str(), 0700), 0);
        Write(root_ + "/Data/Periphery/Pr.DDS", "picture");
    }
    static void Write(const std::string& path, const std::string& contents) {
        std::ofstream out(path, std::ios::binary);
        out << contents;
    }
    // The scratch root written the Windows way.
    std::string Win(const std::string& rest) const {
        std::string s = root_ + rest;
        for (char& c : s) {
            if (c == '/') c = '\\';
        }
        return s;
    }
    TempFolder temp_{"win32_files"};
    std::string root_;
};
