// A fresh folder for one test's files, removed with all it holds when the
// object goes.
#pragma once

#include <string>
#include <vector>

class TempFolder {
public:
    // "<TMPDIR or /tmp>/kairomi_<name>_XXXXXX"; Path() is empty when it
    // could not be made.
    explicit TempFolder(const std::string& name = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing '/'.
    const std::string& Path() const { return path_; }
    // The folder with a trailing backslash, as the program names folders.
    std::string Backslashed() const;
    // Makes a subfolder (and those above it); returns its path with a trailing '/'.
    std::string Folder(const std::string& name) const;
    // Writes a file (making the folders above it); returns its path, empty
    // when the file could not be written.
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const;
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};
