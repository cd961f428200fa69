/*
 * Counts holders around one effect id, where 0 means nothing to stop, so a surplus release() or
 * stop() does nothing.
 */
#include "core/EffectLoop.h"

#include "core/SoundEffect.h"
#include "engine/audio/AudioEngine.h"

void EffectLoop::hold() {
    if (holders_++ == 0)
        id_ = playEffect(path_, true);
}

void EffectLoop::release() {
    if (holders_ > 0 && --holders_ == 0)
        stop();
}

void EffectLoop::stop() {
    holders_ = 0;
    if (id_)
        engine::AudioEngine::getInstance()->stopEffect(id_);
    id_ = 0;
}
