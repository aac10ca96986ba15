#pragma once

#include "engine/core/Exposure.h"

namespace hw {
class Engine;
class GameObject;
}  // namespace hw

namespace haulway {

struct Deployment;

// Hands the deployment's settings to an engine context: the configuration
// server's address, the host whose route is the network flag, the stand-in ad
// networks' behaviour and the promotional address; registers the managers with
// the console and adds the `ads` section to `dump`.
void RegisterMonetization(hw::Engine& engine, const Deployment& deployment);

// Adds monetization to the scene being built: the configuration client with
// the app's identity and the ads switch (once per run: they survive scene
// loads), and the ad placements of the scene, with the clock stopped and the
// sound muted while an advertisement is up.
void BuildMonetization(hw::Engine& engine, const Deployment& deployment);

// A promotional button under `parent`, hidden until ads are on, and its manager.
void BuildPromoButton(hw::GameObject& parent);

// The `ads` section of `dump`: the switch, the identifiers in force and what
// each network was asked for, loaded and showed.
hw::Json AdsDump(hw::Engine& engine);

}  // namespace haulway
