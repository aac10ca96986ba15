#pragma once

#include <string>
#include <vector>

namespace hw {

// Opens web addresses in the system browser by starting the system's opener
// with the address as its one argument, never through a shell. Only http and
// https addresses are opened. Finished openers are collected by `reap`, so that
// they leave no zombie processes behind.
class UrlOpener {
  public:
    UrlOpener() = default;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;
    ~UrlOpener() { reap(); }

    std::string opener = "xdg-open";

    // True when the opener was started.
    bool open(const std::string& address);
    void reap();
    size_t running() const { return running_.size(); }

    // An http:// or https:// address with a host and no control characters.
    static bool IsWebAddress(const std::string& address);

  private:
    std::vector<int> running_;
};

}  // namespace hw
