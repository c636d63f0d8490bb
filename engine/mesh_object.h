#pragma once
// A scene object that owns a mesh with one material and one texture per subset.
// The mesh is released with the object; the textures are not owned.
#include <memory>
#include <vector>

#include "engine/scene_object.h"
#include "render/mesh.h"
#include "render/render_types.h"

namespace arbolux {

class Texture;

class MeshObject : public SceneObject {
 public:
  MeshObject() { isMeshObject_ = true; }
  ~MeshObject() override = default;

  // Where a builder stores the mesh it creates; the object owns it.
  std::unique_ptr<Mesh>& meshSlot() { return mesh; }
  bool isMeshReady() const { return meshReady; }
  void setMeshReady(bool ready) { meshReady = ready; }

  std::unique_ptr<Mesh> mesh;
  std::vector<Material> materials;
  std::vector<Texture*> textures;  // not owned; null where a subset has no texture
  bool meshReady = false;
};

}  // namespace arbolux
