#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/ads/AdIdentity.h"
#include "game/base/RegisteredInstance.h"

namespace haulway {

// The app's identity with the configuration server and the ad identifiers in
// force. On the first launch after installation it registers the app once by
// posting its name, package name and token; the server's reply to the query
// of APIManager replaces the identifiers.
// Its fields are those of the identity, by their own names.
class ServerDataManager : public hw::Behaviour, public AdIdentity {
  public:
    static RegisteredInstance<ServerDataManager> Instance;

    AdIdentity& identity() { return *this; }

    // The registration: one form post to the server's "/adddetails".
    hw::Routine Upload();

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override { Instance.claim(*this); }
    void Start() override;
};

}  // namespace haulway
