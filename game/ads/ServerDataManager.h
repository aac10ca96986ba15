#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {

// The app's identity with the configuration server and the ad identifiers in
// force. On the first launch after installation it registers the app once by
// posting its name, package name and token; the server's reply to the query
// of APIManager replaces the identifiers.
class ServerDataManager : public hw::Behaviour {
  public:
    static RegisteredInstance<ServerDataManager> Instance;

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

    // The registration: one form post to the server's "/adddetails".
    hw::Routine Upload();

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override { Instance.take(*this); }
    void Start() override;
    void OnDestroy() override;
};

}  // namespace haulway
