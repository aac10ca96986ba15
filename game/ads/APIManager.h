#pragma once

#include <functional>
#include <string>

#include "engine/platform/HttpRequest.h"
#include "game/base/Singleton.h"

namespace haulway {

// The configuration server's client. Once the device has a network connection
// it waits 2 seconds, asks the server for the registered games, finds the
// app's own entry by its token, takes the ad identifiers from it and sets the
// ads switch. It survives scene loads; every APIManager that starts runs its
// own query, once.
class APIManager : public Singleton<APIManager> {
  public:
    // The server's base address of `engine`, "http://host:8080/game"; empty when no host
    // is set.
    static std::string& endPointUrl(hw::Engine& engine);

    enum class Method { Post = 0, Get = 1 };
    using Callback = std::function<void(std::string)>;

    // Starts SendWebRequest with the same arguments as a routine of this object.
    void CallAPI(Method method, std::string function, hw::HttpForm formData, Callback OnSuccess,
                 Callback OnFailed);
    // Sends a GET or a form post to endPointUrl + "/" + function and hands the
    // body to OnSuccess, whatever the HTTP status; a request that fails at the
    // network level hands its error text to OnFailed.
    hw::Routine SendWebRequest(Method method, std::string function, hw::HttpForm formData,
                               Callback OnSuccess, Callback OnFailed);
    // The query: waits for a network connection, then 2 seconds, then asks.
    hw::Routine wait();
    // Reads the query's reply (see the .cpp for the rules).
    void GetSucssesResponse(std::string data);
    void GetFailResponse(std::string data);

    static const hw::ExposedType& Exposed();

  protected:
    // Replaces the base's registration: the instance is registered when it is
    // first asked for, and a second one is not destroyed.
    void Awake() override {}
    void Start() override;
};

}  // namespace haulway
