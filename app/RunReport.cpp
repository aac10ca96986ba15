/*
 * Gathers the time of each frame as the run goes and turns it into a JSON report at the end.
 * frame() adds to a histogram of fixed size, a running total and the single worst frame; json()
 * reads the median and p99 back out of the histogram and adds process memory and the drive log's
 * tallies. write() puts that in a file.
 */
#include "app/RunReport.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <numeric>

#include "engine/core/Engine.h"
#include "game/career/DriveLog.h"

namespace haulway {

namespace {

// The memory the process holds now, in MiB.
double ResidentMiB() {
    // The second figure in statm is the resident size in pages: 25600 pages of 4096 bytes give 100
    // MiB. If the file cannot be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

}  // namespace

void RunReport::frame(double micros, const std::vector<std::string>& notes, double gameTime) {
    ++frames_;
    total_ += micros;
    // 1234.56 µs falls in step 12345; 25 ms would be step 250000 and is held to the last, 199999.
    ++counts_[std::min(Steps - 1, static_cast<size_t>(std::max(0.0, micros) / StepMicros))];
    // Adds at most one sample a call: the first at 3600 s, the next at 7200 s.
    if (gameTime >= 3600.0 * static_cast<double>(hourly_.size() + 1))
        hourly_.push_back(ResidentMiB());
    // worst_ starts at -1, so the first frame is taken even at 0 µs; of equal times the earliest
    // stays.
    if (micros > worst_) {
        worst_ = micros;
        worstFrame_ = frames_;
        worstTime_ = gameTime;
        worstNotes_ = notes;
    }
}

hw::Json RunReport::json(hw::Engine& engine, double wallSeconds) const {
    // The time below which `share` of the frames lie, in milliseconds.
    auto at = [&](double share) {
        // For the median of 101 frames wanted is 50.5, so the step holding the 51st frame is
        // chosen and its middle returned: step 12345 gives 1.23455 ms. Frames beyond 20 ms read as
        // just under 20 here.
        const double wanted = share * static_cast<double>(frames_);
        double seen = 0.0;
        for (size_t i = 0; i < Steps; ++i) {
            seen += counts_[i];
            if (seen > wanted) return (static_cast<double>(i) + 0.5) * StepMicros / 1000.0;
        }
        return worst_ / 1000.0;
    };
    const double gameSeconds = engine.time().time;
    hw::Json frames{{"meanMs", frames_ ? total_ / static_cast<double>(frames_) / 1000.0 : 0.0},
                    {"medianMs", frames_ ? at(0.5) : 0.0},
                    {"p99Ms", frames_ ? at(0.99) : 0.0},
                    {"worstMs", frames_ ? worst_ / 1000.0 : 0.0}};
    hw::Json worst{{"frame", worstFrame_}, {"gameSeconds", worstTime_}, {"what", worstNotes_}};
    rusage usage{};
    // Linux gives ru_maxrss in KiB, hence the single division by 1024 below.
    getrusage(RUSAGE_SELF, &usage);
    hw::Json j{{"gameSeconds", gameSeconds},
               {"frames", frames_},
               {"wallSeconds", wallSeconds},
               {"timesRealTime", wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0},
               {"gameUpdate", frames},
               {"worstFrame", worst},
               {"peakResidentMiB", static_cast<double>(usage.ru_maxrss) / 1024.0},
               {"residentMiBEachGameHour", hourly_}};
    // Without a drive log the keys below are absent, not zero.
    if (engine.find("DriveLog")) {
        const DriveLog& log = DriveLog::Of(engine);
        j["kmDriven"] = log.metres / 1000.0;
        j["deliveries"] = log.deliveries;
        j["cashStart"] = log.cashStart ? hw::Json(*log.cashStart) : hw::Json(nullptr);
        j["cashEnd"] = log.cashNow;
        j["earned"] = log.earned;
        j["spent"] = log.spent;
        j["crashes"] = log.crashes;
        j["tickets"] = log.tickets;
        j["stuck"] = log.stuck;
        j["putBackByTheGame"] = log.rescues;
        j["trafficCars"] = {
            {"mean", log.playFrames ? log.carFrames / static_cast<double>(log.playFrames) : 0.0},
            {"max", log.carsMost}};
    }
    return j;
}

bool RunReport::write(const std::string& path, hw::Engine& engine, double wallSeconds,
                      const hw::Json& render) const {
    hw::Json j = json(engine, wallSeconds);
    if (!render.is_null()) j["render"] = render;
    std::ofstream out(path);
    out << j.dump(2) << "\n";
    // One test after writing also covers a failed open, because a failed stream ignores output.
    if (!out) {
        std::cerr << "haulway: cannot write the report to " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace haulway
