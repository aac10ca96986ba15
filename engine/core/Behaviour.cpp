/*
 * Gives a behaviour its default frame passes and forwards its routines and timers to the engine,
 * which holds both. Routines and timers are registered with the behaviour as owner, so they can be
 * stopped or cancelled together. A pass that is not overridden runs the base version here, which
 * records on the instance that it has nothing to do.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace hw {

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

void Behaviour::Update() {
    leftEmpty(UpdatePass);
}

void Behaviour::LateUpdate() {
    leftEmpty(LatePass);
}

void Behaviour::FixedUpdate() {
    leftEmpty(FixedPass);
}

// Reached only through the base passes, so an override that calls its base version marks its own
// pass empty too.
void Behaviour::leftEmpty(Pass pass) {
    emptyPasses_ |= pass;
    engine().passesChanged_ = true;
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy()) {
        Log::Warning("Routine couldn't be started because the game object '" + gameObject().name() +
                     "' is inactive!");
        // 0 stands for no routine started; the routine passed in is dropped without running.
        return 0;
    }
    return engine().routines().start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
    engine().routines().stop(id);
}

void Behaviour::StopAllRoutines() {
    engine().routines().stopAll(*this);
}

void Behaviour::InvokeRepeating(const std::string& name, float first, float every,
                                std::function<void()> action) {
    engine().timers().add(*this, name, first, every, std::move(action));
}

void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> action) {
    // An interval of 0 makes this a single call, so InvokeRepeating with `every` 0 registers the
    // very same timer.
    engine().timers().add(*this, name, delay, 0.f, std::move(action));
}

void Behaviour::InvokeRepeating(const std::string& name, float first, float every) {
    const ExposedType* table = exposed();
    // An unknown name is refused here, before any timer exists.
    if (!table || !table->operation(name)) {
        Log::Error("Trying to invoke method " + std::string(typeName()) + "." + name +
                   " couldn't be called.");
        return;
    }
    // The operation is looked up by name again at each firing, with no arguments.
    InvokeRepeating(name, first, every, [this, name] {
        try {
            const ExposedType* table = exposed();
            table->call(table->target(this), name, {});
        } catch (const ExposureError& e) {
            Log::Error("Trying to invoke method " + std::string(typeName()) + "." + name +
                       " couldn't be called: " + e.what());
            // Ends the repetition after a failed call, which would otherwise log the same error at
            // every interval. Exceptions of other types pass through to the caller.
            CancelInvoke(name);
        }
    });
}

void Behaviour::CancelInvoke(const std::string& name) {
    engine().timers().cancel(*this, name);
}

void Behaviour::CancelInvoke() {
    engine().timers().cancelAll(*this);
}

bool Behaviour::IsInvoking(const std::string& name) const {
    return gameObject().engine().timers().active(*this, name);
}

}  // namespace hw
