#pragma once

// Mounts a test makes inside its scratch folder, undone when the test ends,
// however it ends: a scratch folder removed with a mount still in it would
// lose the mounted files, or, for a bind mount, the folder it shows. A
// mount that a fault under test moved elsewhere below the scratch folder
// (with a folder renamed around it) is found there and undone too.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/mount.h>

namespace cftest {

class TTestMounts {
public:
    explicit TTestMounts(std::filesystem::path under) : under_(std::move(under)) {}
    ~TTestMounts()
    {
        for (auto it = points_.rbegin(); it != points_.rend(); ++it)
            ::umount2(it->c_str(), MNT_DETACH);
        // Whatever is still mounted below the scratch folder, deepest first.
        std::vector<std::string> left;
        std::ifstream mounts("/proc/self/mounts");
        for (std::string line; std::getline(mounts, line);) {
            std::istringstream fields(line);
            std::string device, point;
            fields >> device >> point;
            if (!under_.empty() && point.rfind(under_.string() + "/", 0) == 0)
                left.push_back(point);
        }
        std::sort(left.begin(), left.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        for (const auto& point : left)
            ::umount2(point.c_str(), MNT_DETACH);
    }
    TTestMounts(const TTestMounts&) = delete;
    TTestMounts& operator=(const TTestMounts&) = delete;

    // A new, empty memory file system at `point` (an existing folder);
    // false, with the reason in Why, when this machine does not let us.
    bool Tmpfs(const std::filesystem::path& point)
    {
        return Made(point, ::mount("chanforge-test", point.c_str(), "tmpfs", 0, "size=4m"));
    }
    // The folder `from` shown at `point` as well.
    bool Bind(const std::filesystem::path& from, const std::filesystem::path& point)
    {
        return Made(point, ::mount(from.c_str(), point.c_str(), nullptr, MS_BIND, nullptr));
    }
    void Unmount(const std::filesystem::path& point)
    {
        ::umount2(point.c_str(), MNT_DETACH);
        points_.erase(std::remove(points_.begin(), points_.end(), point), points_.end());
    }
    std::string Why;

private:
    bool Made(const std::filesystem::path& point, int result)
    {
        if (result != 0) {
            Why = std::string("this machine cannot mount here: ") + std::strerror(errno);
            return false;
        }
        points_.push_back(point);
        return true;
    }
    std::filesystem::path under_;
    std::vector<std::filesystem::path> points_;
};

} // namespace cftest
