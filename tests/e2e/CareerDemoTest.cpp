// The career demo on the real binary: the lines a newcomer reads and the run report.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Launcher.h"
#include "tests/support/TempFolder.h"

using haulway::testing::GameCommand;
using haulway::testing::TempFolder;

namespace {

// exitCode keeps its -1 when the pipe cannot be opened or the program ends by a signal, so a check
// for 0 fails in both cases. The lines are held without their newlines.
struct DemoRun {
    int exitCode = -1;
    std::vector<std::string> lines;
};

// Runs the command through the shell and collects what it prints on stdout. The arguments are
// pasted in unquoted, so a path with a space in it would split into two. What goes to stderr is
// dropped and never shows up among the lines.
DemoRun Demo(const std::string& arguments) {
    DemoRun run;
    FILE* pipe =
        ::popen((GameCommand() + " --headless --demo " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::string out;
    size_t n;
    // Reads to the end of the output before pclose, since a program still writing into a full pipe
    // would block. fread returning 0 ends the loop on end of file and on a read error alike.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not the exit code itself, so the code has to be unpacked from
    // it.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        run.lines.push_back(line);
    return run;
}

TEST(CareerDemo, APlayedCareerPrintsItsEventsWithTheClockAndASummaryAndReportsTheRun) {
    TempFolder work;
    const std::string report = (work / "r.json").string();
    const DemoRun run = Demo("--seed 1 --seconds 300 --report " + report);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GE(run.lines.size(), 3u);
    bool taken = false;
    // Starts at 1 because the first line is not held to the clock format. With rfind at position 0
    // the check is a plain "starts with".
    for (size_t i = 1; i < run.lines.size(); ++i) {
        EXPECT_EQ(run.lines[i].rfind("[0:", 0), 0u) << "the game clock first: " << run.lines[i];
        taken |= run.lines[i].find("] job taken: ") != std::string::npos;
    }
    EXPECT_TRUE(taken) << "a job within five minutes";
    EXPECT_NE(run.lines.back().find("summary: game time 0:05:00"), std::string::npos)
        << run.lines.back();

    std::ifstream in(report);
    // With exceptions off, a missing or broken report parses to a discarded value, which the
    // is_object check below turns into a test failure instead of a throw.
    const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object());
    EXPECT_NEAR(r["gameSeconds"].get<double>(), 300.0, 0.1);
    // Exact, unlike the seconds above: 300 s at 60 frames a second is 18000 frames.
    EXPECT_EQ(r["frames"], 300 * 60);
    for (const char* key : {"meanMs", "medianMs", "p99Ms", "worstMs"})
        EXPECT_GT(r["gameUpdate"][key].get<double>(), 0.0) << key;
    EXPECT_LE(r["gameUpdate"]["medianMs"], r["gameUpdate"]["worstMs"]);
    EXPECT_TRUE(r["worstFrame"]["what"].is_array());
    EXPECT_GT(r["kmDriven"].get<double>(), 1.0);
    EXPECT_EQ(r["cashStart"], 900);
    EXPECT_TRUE(r["cashEnd"].is_number());
    EXPECT_GT(r["trafficCars"]["max"].get<int>(), 0);
    EXPECT_GT(r["peakResidentMiB"].get<double>(), 10.0);

    // The same seed plays the same career.
    const DemoRun again = Demo("--seed 1 --seconds 300");
    // This run writes no report, so equal lines also show that asking for one leaves the career
    // alone. No measured time may get into the printed lines, or this would fail.
    EXPECT_EQ(again.lines, run.lines);
}

// The demo's first events when the tank is left with 30 of its 100 litres on the way to the
// first offers: short of what a job of 1.65 km takes at a city pace with the reserve.
TEST(CareerDemo, ATankThatWouldNotLastTheJobIsFilledBeforeTheOfferIsTaken) {
    struct Case {
        int cash;
        const char* first;  // the first event
        // The second event, or null when only the first one matters.
        const char* then;
    } const cases[] = {
        {3000, "refuel: ", "job taken: "},
        // A refuel it cannot pay for does not hold the career up.
        {900, "job taken: ", nullptr},
    };
    for (const Case& c : cases) {
        TempFolder work;
        const std::string script = (work / "low-tank.txt").string();
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the demo opens it.
        std::ofstream(script) << "set - DataContainer.userCash " << c.cash
                              << "\nwait 3\nset - TruckConditionMaster.fuelCurrent 30\nwait 150\n";
        const DemoRun run = Demo("--seed 1 --script " + script);
        ASSERT_EQ(run.exitCode, 0) << c.cash;
        std::vector<std::string> events;
        // Keeps the lines that open with a clock, except the summary, and cuts the clock off:
        // "[0:00:40] job taken: X" has "] " at 8, so the text from 10 on, "job taken: X", is kept.
        for (const std::string& line : run.lines)
            if (line.rfind("[", 0) == 0 && line.find("] summary: ") == std::string::npos)
                events.push_back(line.substr(line.find("] ") + 2));
        ASSERT_FALSE(events.empty()) << c.cash;
        EXPECT_EQ(events[0].rfind(c.first, 0), 0u) << c.cash << ": " << events[0];
        if (c.then) {
            ASSERT_GE(events.size(), 2u) << c.cash;
            EXPECT_EQ(events[1].rfind(c.then, 0), 0u) << c.cash << ": " << events[1];
        }
    }
}

}  // namespace
