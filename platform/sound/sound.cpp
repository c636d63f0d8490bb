#include "platform/sound/sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace arbolux {
namespace {

constexpr float kSpeedOfSound = 343.3f;  // metres per second, OpenAL's default

struct SoundState {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  ~SoundState() {
    if (context) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

SoundState& state() {
  static SoundState sound;
  return sound;
}

// Opens the default device. The audio backends write their probing of absent
// sound cards to stderr; that text would bury the program's own messages.
ALCdevice* openQuietly() {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (saved >= 0 && sink >= 0) dup2(saved, STDERR_FILENO);
  if (sink >= 0) close(sink);
  if (saved >= 0) close(saved);
  return device;
}

}  // namespace

// The mixing rate becomes the context's output frequency; channel count and
// flags have no counterpart in OpenAL.
bool soundInit(int mixRate, int maxSoftwareChannels, unsigned flags) {
  (void)maxSoftwareChannels;
  (void)flags;
  SoundState& sound = state();
  if (sound.context) return true;
  sound.device = openQuietly();
  if (!sound.device) return false;
  const ALCint attributes[] = {ALC_FREQUENCY, mixRate, 0};
  sound.context = alcCreateContext(sound.device, attributes);
  if (!sound.context || !alcMakeContextCurrent(sound.context)) {
    if (sound.context) alcDestroyContext(sound.context);
    alcCloseDevice(sound.device);
    sound.context = nullptr;
    sound.device = nullptr;
    return false;
  }
  return true;
}

bool soundAvailable() { return state().context != nullptr; }

// factor scene units make one metre: the speed of sound in scene units scales with it.
void soundSetDistanceFactor(float factor) {
  if (!soundAvailable() || !(factor > 0.0f)) return;
  alSpeedOfSound(kSpeedOfSound * factor);
}

void soundUpdate() {
  if (soundAvailable()) alcProcessContext(state().context);
}

// OpenAL is right-handed: z turns round.
void soundSetListenerAttributes(const float* position, const float* velocity, float fx, float fy,
                                float fz, float tx, float ty, float tz) {
  if (!soundAvailable()) return;
  if (position) alListener3f(AL_POSITION, position[0], position[1], -position[2]);
  if (velocity) alListener3f(AL_VELOCITY, velocity[0], velocity[1], -velocity[2]);
  const ALfloat orientation[] = {fx, fy, -fz, tx, ty, -tz};
  alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace arbolux
