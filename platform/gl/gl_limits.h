#pragma once
// What the current GL context can make at most.
namespace arbolux {

// The largest back buffer, side by side: the smallest of the renderbuffer,
// texture and viewport limits (the scenes draw into textures of the back
// buffer's size, with depth renderbuffers). Needs a current context.
void glSurfaceLimit(int* width, int* height);

}  // namespace arbolux
