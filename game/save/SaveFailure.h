#pragma once

#include <string>
#include <system_error>

namespace haulway {

// Why the save file was not written: the reason in the player's words, shown under
// "GAME NOT SAVED", and the details for the log and the console.
struct SaveFailure {
    static constexpr const char* NotSaved = "GAME NOT SAVED";

    std::string reason;  // "NO SPACE LEFT ON THE DEVICE"
    std::string detail;  // "cannot write /data/GameData.dat.tmp12_ab: File too large"

    // A write the system refused, with its error code (none: no code was given).
    static SaveFailure OfSystem(std::error_code code, std::string detail);
    // A value of the record that breaks a rule, which the game never writes.
    static SaveFailure OfValue(std::string detail);

    // "GAME NOT SAVED: NO SPACE LEFT ON THE DEVICE (cannot write ...)", as the console
    // answers.
    std::string text() const;
};

}  // namespace haulway
