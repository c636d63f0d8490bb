// Puts a scene's rendering over the whole target with opacity alpha.
// The quad's corners are already at -1 and 1; the application blends with
// SRCALPHA / DESTALPHA onto a back buffer cleared to transparent black.
technique fade
pass
vertex
#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 2) in vec2 inTexCoord;
out vec2 uv;
void main() {
  uv = inTexCoord;
  gl_Position = vec4(inPosition, 1.0);
}
fragment
#version 330 core
uniform sampler2D sceneRendering;
uniform float alpha;
in vec2 uv;
out vec4 color;
void main() {
  // Rendered textures are stored bottom-up in GL while the quad's v is 0 at
  // the top, so the image is sampled at (u, 1 - v) to stay upright.
  color = vec4(texture(sceneRendering, vec2(uv.x, 1.0 - uv.y)).rgb, alpha);
}
end
