#pragma once
// The sound listener, on OpenAL Soft. Coordinates arrive left-handed and are
// converted for OpenAL. Without an audio device every call does nothing.
namespace arbolux {

bool soundInit(int mixRate, int maxSoftwareChannels, unsigned flags);
void soundSetDistanceFactor(float factor);
void soundUpdate();
void soundSetListenerAttributes(const float* position, const float* velocity, float fx, float fy,
                                float fz, float tx, float ty, float tz);
bool soundAvailable();

}  // namespace arbolux
