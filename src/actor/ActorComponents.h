#pragma once
// Registers the component types that character templates and model assets carry (the
// character controller, shadow, model information, tag points, legacy animation,
// renderers, audio sources and the attachment components) with an engine, so that their
// templates and bundles can be read. Idempotent; main thread.
namespace engine {
class Engine;
}

void RegisterActorComponents(engine::Engine& eng);
