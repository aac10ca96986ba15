#pragma once

#include <array>
#include <string>

namespace haulway {

// The app's identity with the configuration server (its name, package name and token)
// and the identifiers of its ad units on the two networks: a deployment sets it, the
// ServerDataManager holds it, and the server's reply replaces part of it.
struct AdIdentity {
    std::string PrimaryAppId;
    std::string PrimaryIntId;
    std::string PrimaryVideoId;
    std::string PrimaryBnrId;
    std::string PrimaryNativeId;
    std::string PrimaryOpenAppId;
    std::string FallbackAppID;
    std::string FallbackIntID;
    std::string FallbackVideoID;
    std::string GameName;
    std::string PkgName;
    std::string TokenNum;

    // One text of the identity by the name the deployment file, the console and the dump
    // know it by.
    struct Text {
        const char* name;
        std::string AdIdentity::*member;
    };
    // The nine ad identifiers, in the order above.
    static const std::array<Text, 9>& AdIds();
    // The app's name, package name and token.
    static const std::array<Text, 3>& App();

    bool operator==(const AdIdentity&) const = default;
};

}  // namespace haulway
