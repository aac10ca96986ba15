#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hw::render {

// Screenshots asked for now and taken from the next frame that is drawn,
// after the overlays and before the swap.
class FrameCapture {
  public:
    using Done = std::function<void(bool ok, const std::string& path)>;

    void request(std::string path, Done done = {});
    bool pending() const { return !requests_.empty(); }
    // Writes every pending screenshot from the frame just drawn.
    void takeFrom(int width, int height);

  private:
    struct Request {
        std::string path;
        Done done;
    };
    std::vector<Request> requests_;
};

}  // namespace hw::render
