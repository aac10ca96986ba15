#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace haulway {

// What the command line asks of one run of the game.
struct AppOptions {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::string dataDir;
    std::optional<uint32_t> seed;
    std::string scene = "Menu";
    std::string script;           // "-" for standard input
    std::string deployment;       // deployment settings file; empty: assets/deployment.json
    std::optional<bool> network;  // forces the network flag; empty: a route to the server
    bool realTime = false;        // headless frames keep to real time
    bool demo = false;            // the career demo plays by itself
    std::string report;           // a JSON report of the run is written here; empty: none
};

}  // namespace haulway
