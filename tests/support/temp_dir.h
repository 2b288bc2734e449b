// A directory of the test's own, removed with everything in it at the end.
#pragma once

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& GetPath() const { return Root; }

    // The full path of `name` inside the directory, in the platform's form.
    std::string PathOf(const std::string& name) const;

    // Writes `bytes` to `name` inside the directory and returns its path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const;

    // Copies the file `source` to `name` inside the directory, replacing what
    // is there, and returns the copy's path.
    std::string CopyIn(const std::string& source, const std::string& name) const;

    // Writes `bytes` to the file at `path`, which may be anywhere below.
    static void WriteFileAt(const std::string& path, const std::string& bytes);

private:
    std::string Root;
};

std::string ReadWholeFile(const std::string& path);
bool IsDirectoryPath(const std::string& path);
bool PathExists(const std::string& path);
