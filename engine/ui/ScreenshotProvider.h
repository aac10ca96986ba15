#pragma once

#include <string>

#include "engine/core/EngineSystem.h"

namespace hw {

// Implemented by the renderer's engine system; the automation console looks it
// up with Engine::system<ScreenshotProvider>(). Headless runs have none.
class ScreenshotProvider : public EngineSystem {
  public:
    // Draws a frame and writes it to `file` as PNG; false (and a log line) on failure.
    virtual bool takeScreenshot(const std::string& file) = 0;
};

}  // namespace hw
