#pragma once
// A scene object that owns a mesh with one material and one texture per subset.
// The mesh is released with the object; the textures are not owned.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene_object.h"
#include "render/mesh.h"
#include "render/render_types.h"

namespace arbolux {

class Texture;

class MeshObject : public SceneObject {
 public:
  MeshObject() { setIsMeshObject(); }
  ~MeshObject() override = default;

  // Where a builder stores the mesh it creates; the object owns it. Asking
  // for the place counts as a change of the mesh (the scene judges the
  // cylinders it draws on their meshes).
  std::unique_ptr<Mesh>& meshSlot() {
    tellSceneMeshChanged();
    return mesh;
  }
  bool isMeshReady() const { return meshReady_; }
  void setMeshReady(bool ready) {
    if (ready == meshReady_) return;
    meshReady_ = ready;
    tellSceneMeshChanged();
  }

  std::unique_ptr<Mesh> mesh;  // replaced through meshSlot() only
  std::vector<Material> materials;
  std::vector<Texture*> textures;  // not owned; null where a subset has no texture

  // Where the scene's render list had this object when it was last made
  // (UINT32_MAX: never; check the list's entry before relying on it).
  uint32_t listSlot() const { return listSlot_; }

 private:
  bool meshReady_ = false;
  // Where the scene's render list had this object when it was last made
  // (the scene checks it is still so before using it).
  uint32_t listSlot_ = UINT32_MAX;
  friend class Scene;
};

}  // namespace arbolux
